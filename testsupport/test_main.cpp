// The main of every test program: gtest's own, but that the filter
// RIVIZIV_SERVER_TESTS_FILTER ("@server-tests", from cmake/riviziv.cmake)
// stands for the tests registered with RIVIZIV_SERVER_TESTS
// (testsupport/server_tests.h). ctest's discovery lists
// the server runs with it; by hand,
//   RIVIZIV_TEST_BACKEND=server RIVIZIV_TEST_SERVER=... prog --gtest_filter=@server-tests
// runs them all.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/server_tests.h"

namespace testsupport {
namespace {

struct Modello {
    std::string testo;
    bool togli = false;  // after "-": taken out of every other pattern
    const char* file = "";
};

std::vector<Modello>& Registrati() {
    static std::vector<Modello> modelli;
    return modelli;
}

// gtest's filter patterns: '*' any text, '?' any one character.
bool Corrisponde(std::string_view modello, std::string_view nome) {
    std::size_t m = 0, n = 0, stella = std::string_view::npos, dopoStella = 0;
    while (n < nome.size()) {
        if (m < modello.size() && (modello[m] == '?' || modello[m] == nome[n])) {
            ++m;
            ++n;
        } else if (m < modello.size() && modello[m] == '*') {
            stella = m++;
            dopoStella = n;
        } else if (stella != std::string_view::npos) {
            m = stella + 1;
            n = ++dopoStella;
        } else {
            return false;
        }
    }
    while (m < modello.size() && modello[m] == '*') ++m;
    return m == modello.size();
}

void Aggiungi(std::string_view parte, bool togli, const char* file) {
    while (!parte.empty()) {
        const std::size_t fine = parte.find(':');
        const std::string_view uno = parte.substr(0, fine);
        if (!uno.empty()) Registrati().push_back({std::string(uno), togli, file});
        if (fine == std::string_view::npos) break;
        parte.remove_prefix(fine + 1);
    }
}

std::vector<std::string> NomiDeiTest() {
    std::vector<std::string> nomi;
    const testing::UnitTest& tutto = *testing::UnitTest::GetInstance();
    for (int i = 0; i < tutto.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *tutto.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            nomi.push_back(std::string(suite.name()) + "." + suite.GetTestInfo(j)->name());
    }
    return nomi;
}

// The gtest filter of the server runs; false, naming them on stderr, when a
// pattern matches no test of the program.
bool FiltroDeiTestSulServer(std::string& filtro) {
    const std::vector<std::string> nomi = NomiDeiTest();
    std::string prendi, togli;
    bool bene = true;
    for (const Modello& m : Registrati()) {
        bool trovato = false;
        for (const std::string& nome : nomi) trovato = trovato || Corrisponde(m.testo, nome);
        if (!trovato) {
            std::fprintf(stderr, "RIVIZIV_SERVER_TESTS in %s: \"%s\" matches no test of this program\n", m.file,
                         m.testo.c_str());
            bene = false;
        }
        std::string& lista = m.togli ? togli : prendi;
        if (!lista.empty()) lista += ':';
        lista += m.testo;
    }
    if (prendi.empty()) filtro = "-*";  // no server run
    else filtro = togli.empty() ? prendi : prendi + "-" + togli;
    return bene;
}

}  // namespace

bool RegisterServerTests(const char* filter, const char* file) {
    const std::string_view f(filter);
    const std::size_t meno = f.find('-');
    // Unlike gtest's own filter, one with only patterns to take out ("-X.*")
    // adds no test: it takes its own out of another file's "*".
    Aggiungi(f.substr(0, meno), false, file);
    if (meno != std::string_view::npos) Aggiungi(f.substr(meno + 1), true, file);
    return true;
}

}  // namespace testsupport

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(filter) == RIVIZIV_SERVER_TESTS_FILTER) {
        std::string filtro;
        if (!testsupport::FiltroDeiTestSulServer(filtro)) return 1;
        GTEST_FLAG_SET(filter, filtro);
    }
    return RUN_ALL_TESTS();
}
