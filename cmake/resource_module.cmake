# ravelo_resource_module(<target> <file name> [<type> <id> <file>]...)
#
# Ships a module that holds nothing but files, which platform/resources.h finds by type and id.
function(ravelo_resource_module target file_name)
  set(rest ${ARGN})
  set(index 0)
  while(rest)
    list(POP_FRONT rest type id file)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND files ${file})
    string(APPEND embedded "RAVELO_EMBED(resource${index}, \"${file}\")\n")
    string(APPEND entries "    {\"${type}\", ${id}, resource${index}, resource${index}_end},\n")
    math(EXPR index "${index} + 1")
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
