# Helpers that give every module, test and benchmark the same shape.

function(dd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12 reports -Wrestrict inside libstdc++'s string concatenation at -O2 (GCC bug 105329):
  # a false positive in the library, not in our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(DD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# gcc's "undefined" leaves float-cast-overflow out: a float too large for the integer it is cast
# to is undefined behaviour too, so it is named on its own. signed-integer-overflow (a stored or
# loaded number that wraps round) is part of "undefined" in both gcc and clang, and trapping.
if(DD_SANITIZE OR DD_FUZZ)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
# Coverage for libFuzzer in every library; the fuzz targets link the fuzzer itself (tests/fuzz).
if(DD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  # Without the libraries' own branches (the list says which, and why).
  add_compile_options(-fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/tests/fuzz/coverage-ignore.txt)
endif()

# dd_module(NAME DEPS <targets...>): a static library of every .cpp in the current folder and in
# its detail/ folder (the module's internals). Headers are included by their path from the
# repository root: "engine/core/World.h".
function(dd_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
  if(NOT sources)  # a header-only (or not yet written) module
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  dd_warnings(${name})
endfunction()

# dd_test(NAME LIBS <targets...>): one GoogleTest executable of every .cpp in the current folder.
include(GoogleTest)
function(dd_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE DD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             DD_BINARY_DIR="${CMAKE_BINARY_DIR}")
  dd_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

# dd_bench(NAME LIBS <targets...>): a Google Benchmark executable from the given sources.
function(dd_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  foreach(source ${ARG_SOURCES})
    if(NOT EXISTS ${source})
      message(STATUS "benchmark ${name} skipped: ${source} does not exist yet")
      return()
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE DD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  dd_warnings(${name})
endfunction()
