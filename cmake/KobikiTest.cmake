# kobiki_add_test(<name> SOURCES <files...> LIBS <targets...>)
#
# One GoogleTest executable, its tests registered with CTest one by one,
# linked with the shared test kit (testing/).
# Every test sees KOBIKI_CORPUS_DIR (the shared archive corpus),
# KOBIKI_BINARY_DIR (the build folder, where kobiki-lha and kobiki live),
# KOBIKI_SOURCE_DIR and KOBIKI_VERSION (the project's, as the programs
# print it).
function(kobiki_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kobiki_testing GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KOBIKI_CORPUS_DIR="${KOBIKI_CORPUS_DIR}"
    KOBIKI_BINARY_DIR="${CMAKE_BINARY_DIR}"
    KOBIKI_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KOBIKI_VERSION="${PROJECT_VERSION}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${ARG_ENV}")
endfunction()
