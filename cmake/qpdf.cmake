# libqpdf, as all that use it must compile it.
find_package(qpdf REQUIRED)
add_library(ravelo_qpdf INTERFACE)
target_link_libraries(ravelo_qpdf INTERFACE qpdf::libqpdf)
target_compile_definitions(ravelo_qpdf INTERFACE POINTERHOLDER_TRANSITION=4)
target_compile_options(ravelo_qpdf INTERFACE
  "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/qpdf_prelude.h")
