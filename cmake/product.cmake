# The build tree has the shape of an installation, and both can be moved:
#
#   bin/          the command
#   lib/          the module and the platform layer
#   lib/ravelo/   the install folder: companions, resource modules and data
#
# The target `product` builds all of that and none of the tests.

set(RAVELO_INSTALL_FOLDER lib/ravelo)
add_custom_target(product)

# ravelo_ship(<target> <folder>): builds and installs a program or library into that folder.
function(ravelo_ship target folder)
  file(RELATIVE_PATH to_lib /${folder} /lib)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder}
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder}
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/${to_lib}")
  install(TARGETS ${target} DESTINATION ${folder})
  add_dependencies(product ${target})
endfunction()

# ravelo_ship_files(<folder> <file>...): copies data into a folder below the install folder.
function(ravelo_ship_files folder)
  set(destination "${RAVELO_INSTALL_FOLDER}/${folder}")
  foreach(file IN LISTS ARGN)
    get_filename_component(name "${file}" NAME)
    configure_file("${file}" "${PROJECT_BINARY_DIR}/${destination}/${name}" COPYONLY)
  endforeach()
  install(FILES ${ARGN} DESTINATION "${destination}")
endfunction()
