set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Werror)
# Records are filled by designated initialisers that rely on the other fields being zero.
add_compile_options(-Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 sees overlapping copies inside std::string where there are none (GCC bug 105329).
  add_compile_options(-Wno-restrict)
endif()
add_link_options(LINKER:--as-needed)

set(RAVELO_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize")
if(RAVELO_SANITIZE)
  add_compile_options(-fsanitize=${RAVELO_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${RAVELO_SANITIZE})
else()
  add_link_options(LINKER:--no-undefined)
endif()

# ravelo_use_mimalloc(<program>): replaces its allocator, unless a sanitizer brings its own, and
# makes its operator new throw when memory runs out.
function(ravelo_use_mimalloc target)
  if(NOT RAVELO_SANITIZE)
    find_package(mimalloc REQUIRED)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/throwing_new.cpp)
    target_link_libraries(${target} PRIVATE mimalloc)
  endif()
endfunction()
