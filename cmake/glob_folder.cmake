# riviziv_folder(name DEPS ... TEST_DEPS ...): a subsystem folder whose sources are
# every .cpp but its table declarations and tests, and whose test program is every
# *_tests.cpp. A folder with no sources yet is an empty interface library, so that
# callers can link it before its first window lands.
function(riviziv_folder name)
  cmake_parse_arguments(A "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER src EXCLUDE REGEX "(_tests|/tables[^/]*)\\.cpp$")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_tests.cpp)
  if(src)
    riviziv_library(${name} SOURCES ${src} DEPS ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
  if(tests)
    riviziv_test(${name}_tests SOURCES ${tests} DEPS ${name} platform_forms_headless ${A_TEST_DEPS})
  endif()
endfunction()
