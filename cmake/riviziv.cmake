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

# riviziv_test(name SOURCES ... DEPS ...): one GoogleTest program per folder.
# Every test program links the table declarations and the test support.
function(riviziv_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} riviziv_schema GTest::gtest GTest::gmock GTest::gtest_main)
  if(TARGET testsupport)
    target_link_libraries(${name} PRIVATE testsupport)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${RIVIZIV_TEST_TIMEOUT})
endfunction()

# riviziv_server_tests(target filter): the tests of `target` matching the
# gtest filter run a second time with their data folders on the test server
# (RIVIZIV_TEST_SERVER; without it they are skipped). Named
# "<test> [server]", label "server".
function(riviziv_server_tests target filter)
  gtest_discover_tests(${target} TEST_SUFFIX " [server]" TEST_FILTER "${filter}"
                       DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${RIVIZIV_TEST_TIMEOUT} LABELS server ENVIRONMENT "RIVIZIV_TEST_BACKEND=server")
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/glob_folder.cmake)
