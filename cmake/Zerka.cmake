# Shared build helpers: warnings, library kinds, tests and benchmarks.
include(GoogleTest)

set(ZERKA_WARNINGS -Wall -Wextra)
# GCC 12's optimiser reports an impossible overlap inside libstdc++'s operator+(const char*,
# std::string&&) wherever a literal is put before a temporary string (GCC bug 105651, mended
# in GCC 13): the warning says nothing about the code, so it is off for that compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ZERKA_WARNINGS -Wno-restrict)
  # GCC 12's optimiser also reports array subscripts far outside small objects inside libstdc++'s
  # inlined algorithms, on paths the code never takes: std::sort's heap fallback over the first n
  # numbers of a 3-number ticket, where n is at most 3 (one of the reports gathered under GCC's
  # -Warray-bounds meta-bug 56456; its twin for std::vector is bug 107852). Off for that compiler
  # alone, like -Wrestrict above.
  list(APPEND ZERKA_WARNINGS -Wno-array-bounds)
endif()
if(ZERKA_STRICT)
  list(APPEND ZERKA_WARNINGS -Werror)
  add_compile_definitions(_GLIBCXX_ASSERTIONS QT_FORCE_ASSERTS)
endif()

# Adds every immediate subfolder of the current folder that holds a CMakeLists.txt,
# so that a new subsystem only has to create its own folder.
function(zerka_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Exports the headers of the current folder to users of `target`, and to nothing else of src/:
# a folder in the build tree holds a link to each of them under the name its users write
# ("core/state.h" for src/core/state.h, "support/…" for tests/support, "tools/gen/…" for
# tools/gen). Headers in subfolders count too, except in a subfolder that is a library of its own
# (one with a CMakeLists.txt), so a library sees the headers of the libraries it links and no
# others. Libraries that share a folder share its links.
function(zerka_export_headers target)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${dir})
  if(name MATCHES "^(src|tests)/(.+)$")
    set(name ${CMAKE_MATCH_2})
  endif()
  string(REPLACE "/" "_" key ${name})
  set(root ${CMAKE_BINARY_DIR}/include/${key})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  get_property(done GLOBAL PROPERTY ZERKA_EXPORTED_FOLDERS)
  if(key IN_LIST done)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY ZERKA_EXPORTED_FOLDERS ${key})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.h)
  file(GLOB_RECURSE libraries RELATIVE ${dir} ${dir}/*/CMakeLists.txt)
  foreach(library IN LISTS libraries)
    get_filename_component(sub ${library} DIRECTORY)
    list(FILTER headers EXCLUDE REGEX "^${sub}/")
  endforeach()
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS headers)
    get_filename_component(parent ${root}/${name}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${dir}/${header} ${root}/${name}/${header} SYMBOLIC)
  endforeach()
endfunction()

# A logic library: plain C++, never linked with Qt.
function(zerka_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  zerka_export_headers(${name})
  target_compile_options(${name} PRIVATE ${ZERKA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ZERKA_LOGIC_TARGETS ${name})
endfunction()

# A forms or platform library that may use Qt.
function(zerka_qt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ZERKA_WITH_QT)
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  zerka_export_headers(${name})
  target_compile_options(${name} PRIVATE ${ZERKA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# A GoogleTest executable; QT marks a test that needs Qt (skipped in a build without it).
function(zerka_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_QT AND NOT ZERKA_WITH_QT)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${ZERKA_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    ZERKA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZERKA_SHARED_TESTDATA="${PROJECT_SOURCE_DIR}/../shared/testdata")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(NOT ARG_QT)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# A Google Benchmark executable, also run by CTest as a smoke run (label "bench").
function(zerka_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SMOKE_ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_compile_options(${name} PRIVATE ${ZERKA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.001 ${ARG_SMOKE_ARGS})
  set_tests_properties(${name}_smoke PROPERTIES LABELS bench ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZERKA_BENCH_SMOKE=1")
endfunction()
