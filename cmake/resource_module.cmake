# ravelo_resource_module(<target> <file name> [<type> <id> <file>]...)
#
# Ships a module that holds nothing but files, which platform/resources.h reads as data.
function(ravelo_resource_module target file_name)
  set(rest ${ARGN})
  set(count 0)
  while(rest)
    list(POP_FRONT rest type id file)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND files ${file})
    # A type takes 16 bytes, one of them the zero that ends it.
    string(LENGTH "${type}" length)
    if(length GREATER 15)
      message(FATAL_ERROR "The resource type ${type} is longer than 15 characters")
    endif()
    math(EXPR padding "16 - ${length}")
    set(label ".Lresource${count}")
    string(APPEND entries "    \".ascii \\\"${type}\\\"\\n.zero ${padding}\\n.quad ${id}\\n\"\n"
                          "    \".quad ${label} - .Ltable\\n.quad ${label}_end - ${label}\\n\"\n")
    string(APPEND embedded "    \"${label}: .incbin \\\"${file}\\\"\\n${label}_end:\\n\"\n")
    math(EXPR count "${count} + 1")
  endwhile()

  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/resource_module.cpp.in ${source} @ONLY)
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${files}")
  add_library(${target} MODULE ${source})
  # A compiler cache cannot see the embedded files change.
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${file_name} CXX_COMPILER_LAUNCHER "")
  ravelo_ship(${target} ${RAVELO_INSTALL_FOLDER})
endfunction()
