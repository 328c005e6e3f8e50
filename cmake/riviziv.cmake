include(GoogleTest)

# riviziv_library(name SOURCES ... DEPS ...)
function(riviziv_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()

# The gtest filter with which ctest's discovery asks a test program for its
# server runs: the program's main (testsupport/test_main.cpp) lists the tests
# its files registered with RIVIZIV_SERVER_TESTS (testsupport/server_tests.h).
set(RIVIZIV_SERVER_TESTS_FILTER "@server-tests")

# riviziv_test(name SOURCES ... DEPS ...): one GoogleTest program per folder.
# Every test program links the table declarations and the test support, and
# has the main of testsupport/test_main.cpp. Its tests run once as they are,
# and those its files register with RIVIZIV_SERVER_TESTS a second time with
# their data folders on the test server (RIVIZIV_TEST_SERVER; without it they
# are skipped), named "<test> [server]", label "server".
function(riviziv_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  # The tests of the program start from folders that hold its files, as its
  # first run leaves them; the platform's own tests from empty ones.
  set(avviate ${CMAKE_SOURCE_DIR}/testsupport/cartelle_avviate.cpp)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/platform/" piattaforma)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/testsupport/" supporto)
  if(NOT piattaforma EQUAL 0 AND NOT supporto EQUAL 0)
    list(APPEND A_SOURCES ${avviate})
  endif()
  add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/testsupport/test_main.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set_source_files_properties(${CMAKE_SOURCE_DIR}/testsupport/test_main.cpp PROPERTIES
                              COMPILE_DEFINITIONS "RIVIZIV_SERVER_TESTS_FILTER=\"${RIVIZIV_SERVER_TESTS_FILTER}\"")
  target_link_libraries(${name} PRIVATE ${A_DEPS} riviziv_schema GTest::gtest GTest::gmock)
  if(TARGET testsupport)
    target_link_libraries(${name} PRIVATE testsupport)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${RIVIZIV_TEST_TIMEOUT})
  gtest_discover_tests(${name} TEST_SUFFIX " [server]" TEST_FILTER "${RIVIZIV_SERVER_TESTS_FILTER}"
                       DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${RIVIZIV_TEST_TIMEOUT} LABELS server ENVIRONMENT "RIVIZIV_TEST_BACKEND=server")
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/glob_folder.cmake)
