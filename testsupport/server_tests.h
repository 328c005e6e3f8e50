#pragma once
// Tests that run a second time with their data folders on the test server.
//
// A test file names, at namespace scope, those of its own tests that also
// run with the server backend, as a gtest filter:
//
//   #include "testsupport/server_tests.h"
//   RIVIZIV_SERVER_TESTS("Registrazione.*:RegistrazioneAllotment.*");
//
// ctest registers each of them again as "<test> [server]" (label "server",
// RIVIZIV_TEST_BACKEND=server; skipped without RIVIZIV_TEST_SERVER): its
// discovery lists the test program with the filter "@server-tests"
// (cmake/riviziv.cmake), which the program's main (testsupport/test_main.cpp)
// turns into the patterns registered. A pattern after "-" takes its tests
// out of the other files' patterns too: "-CatalogoPg.*" beside tests that
// reach the server in their first run already, where another file of the
// program registers "*". A pattern that matches no test of its program
// fails the listing, naming the file that registered it: a renamed suite
// never loses its server run unseen.
namespace testsupport {

// Registers the patterns; the value is only for the static initialiser.
bool RegisterServerTests(const char* filter, const char* file);

}  // namespace testsupport

#define RIVIZIV_SERVER_TESTS_NAME2(line) kRivizivServerTests_##line
#define RIVIZIV_SERVER_TESTS_NAME(line) RIVIZIV_SERVER_TESTS_NAME2(line)
#define RIVIZIV_SERVER_TESTS(filter)                                                  \
    [[maybe_unused]] static const bool RIVIZIV_SERVER_TESTS_NAME(__LINE__) =          \
        ::testsupport::RegisterServerTests(filter, __FILE__)
