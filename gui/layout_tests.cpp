// Every window of the program, opened through the Qt driver offscreen with the
// fonts the program uses, must read as a tidy form: nothing cut off, nothing on
// top of something else, nothing off the screen (tools/finestre.h says what is
// measured and how).
#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "testsupport/test_data_folder.h"
#include "tools/finestre.h"

namespace {

namespace fs = std::filesystem;

// Creates the one QApplication of the process, or leaves an existing one alone. It is never
// deleted, so that tests of both fixtures can share it. The platform variable must be set before
// the constructor, which reads it.
void EnsureQtApp() {
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals of this call.
    static int argc = 1;
    static char name[] = "layout_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Without this, closing a test's last window would ask the shared application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Runs once for each index into finestre::All(). Each run starts from reset globals and its own
// quiet driver, and hands back the driver it found.
class WindowLayout : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        EnsureQtApp();
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        previous_ = forms::App().SetDriver(&driver_);
    }
    void TearDown() override {
        // The forms go while driver_ is still the current driver. Deferred deletions are then sent
        // by hand, since processEvents() outside an event loop does not deliver them. Only after
        // that is the previous driver restored, so that the application keeps no pointer to a
        // member about to be destroyed.
        forms::App().DestroyForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::App().SetDriver(previous_);
        core::ResetGlobals();
    }

    TestDataFolder data_;
    finestre::QuietDriver driver_;
    forms::Driver* previous_ = nullptr;
};

// Opens the window modeless, lets Qt settle it and then measures it. The two ASSERTs stop a window
// that closed itself from being measured; the EXPECTs let one run report both unexpected boxes and
// layout faults.
TEST_P(WindowLayout, ReadsAsATidyForm) {
    const finestre::Window& w = finestre::All()[GetParam()];
    forms::Form& form = w.prepare();
    form.Show(forms::vbModeless);
    ASSERT_TRUE(form.IsLoaded() && form.IsVisible()) << w.name << " closed itself on opening";
    QWidget* window = driver_.window(form);
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    std::ostringstream boxes, faults;
    for (const std::string& s : driver_.shown) boxes << "\n  " << s;
    EXPECT_TRUE(driver_.shown.empty()) << "unexpected on opening:" << boxes.str();
    const auto found = finestre::LayoutFaults(driver_, form);
    for (const std::string& f : found) faults << "\n  " << f;
    EXPECT_TRUE(found.empty()) << w.name << ":" << faults.str();
}

// The range excludes its end, so the indexes run from 0 to size - 1. It is evaluated when the
// tests are registered, before any SetUp, so All() cannot count on the fixture's work.
INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowLayout, ::testing::Range(size_t(0), finestre::All().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string n = finestre::All()[info.param].name;
                             // Test names may hold only letters, digits and underscores, and must
                             // stay unique after this change: "A-b" and "A b" would both become
                             // "A_b". The cast matters because isalnum is undefined for negative
                             // char values.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// A window with one fault of each kind the check knows, and a heading that runs on
// past its list as the list's lines do (no fault).
class Storta : public forms::Form {
public:
    forms::ControlArray& Label1 = Array("Label1", forms::Kind::Label);
    forms::ControlArray& Text1 = Array("Text1", forms::Kind::TextBox);
    forms::ControlArray& Tasto = Array("Tasto", forms::Kind::CommandButton);
    forms::ControlArray& Frame1 = Single("Frame1", forms::Kind::Frame);
    forms::ControlArray& List1 = Single("List1", forms::Kind::ListBox);
    Storta() : Form("Storta") {
        SetCaption("Una finestra stretta dal titolo lungo");
        // Sizes are in units of 1/15 pixel: 21000 by 4000 gives the 1400x267 px that the test
        // expects.
        Move(0, 0, 21000, 4000);
        Add(Label1, 0).Move(120, 120, 600, 240);
        Label1(0).SetCaption("Data di arrivo prevista");
        // Label1(0) runs from 120 to 720 and this box starts at 600, so they overlap by 120 units,
        // or 8 pixels.
        Add(Text1, 0).Move(600, 120, 1000, 285);
        Add(Tasto, 0).Move(120, 600, 500, 375);
        Tasto(0).SetCaption("&Registra");
        // The right edge falls at 20500 + 1000 = 21500, past the form's width of 21000.
        Add(Tasto, 1).Move(20500, 600, 1000, 375);
        Tasto(1).SetCaption("&Esci");
        Add(Frame1, 0).Move(120, 1200, 3000, 1200);
        Frame1->SetCaption("Scheda");
        // The position is relative to Frame1, so a top of 0 puts the box over the frame's caption.
        Add(Text1, 1, &Frame1(0)).Move(120, 0, 1000, 285);
        Add(Text1, 2).Move(3300, 1200, 1000, 150);
        const forms::Font mono{"Courier New", 8.25};
        // The heading that is no fault: it has the list's left edge, width and font, and ends at
        // 1200 + 240 = 1440, where the list begins.
        Add(Label1, 1).Move(4500, 1200, 1500, 240);
        Label1(1).SetFont(mono);
        Label1(1).SetCaption("Sigla  Descrizione                 Importo");
        Add(List1, 0).Move(4500, 1440, 1500, 900);
        List1->SetFont(mono);
    }
};

// Measures the form first and tears everything down before checking, so a failed expectation
// cannot leave the local driver installed. The faults are text and outlive the form.
TEST(LayoutCheck, NamesEachFault) {
    EnsureQtApp();
    finestre::QuietDriver driver;
    forms::Driver* previous = forms::App().SetDriver(&driver);
    auto& f = forms::App().Get<Storta>();
    f.Show(forms::vbModeless);
    const auto faults = finestre::LayoutFaults(driver, f);
    forms::App().DestroyForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forms::App().SetDriver(previous);

    // Counts the faults containing the text, so expecting 1 also catches a fault reported twice.
    auto has = [&](const std::string& part) {
        return std::count_if(faults.begin(), faults.end(),
                             [&](const std::string& s) { return s.find(part) != std::string::npos; });
    };
    EXPECT_EQ(has("the window is 1400x267 px"), 1);
    EXPECT_EQ(has("Storta.Label1(0) \"Data di arrivo prevista\": width"), 1);
    EXPECT_EQ(has("Storta.Label1(0) at 8,8 40x16 overlaps Storta.Text1(0)"), 1);
    EXPECT_EQ(has("Storta.Tasto(0) \"Registra\": width"), 1);
    EXPECT_EQ(has("Storta.Tasto(1) at"), 1) << "off the client area";
    EXPECT_EQ(has("Storta.Text1(1) covers the caption of Storta.Frame1"), 1);
    EXPECT_EQ(has("Storta.Text1(2) \"\": a line of its font"), 1);
    EXPECT_EQ(has("Label1(1)"), 0) << "a heading runs on as its list's lines";
    // The total catches any extra report that the searches above do not look for.
    EXPECT_EQ(faults.size(), 8u) << ::testing::PrintToString(faults);
}

// The names of the windows the sources declare: `: Form("Name")`, or the shared
// bases' `: FinestraScheda("Name")`, `: FinestraElenco("Name")` and `: FoglioArrangiamento("Name")`, in the
// program's own files, test files, test support and build folders left out.
std::set<std::string> WindowsInTheSources(const fs::path& root) {
    std::set<std::string> names;
    // The raw string needs its own delimiter because the pattern itself contains a parenthesis
    // followed by a quote. The colon, base and quoted name must stand on one line, and the name
    // must be the only argument.
    const std::regex declared(R"re(:\s*(?:Form|FinestraScheda|FinestraElenco|FoglioArrangiamento)\("(\w+)"\))re");
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string leaf = it->path().filename().string();
        if (it->is_directory()) {
            // A prefix test, so "build-debug" is left out as well as "build". Recursion has to be
            // disabled while the iterator still stands on the folder.
            if (leaf.rfind("build", 0) == 0 || leaf[0] == '.' || leaf == "testsupport" || leaf == "bench")
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        // This also keeps out the windows that tests declare for themselves, such as Storta above.
        if ((ext != ".cpp" && ext != ".h") || leaf.find("_tests.") != std::string::npos) continue;
        std::ifstream in(it->path());
        for (std::string line; std::getline(in, line);) {
            const auto code = line.find_first_not_of(" \t");
            if (code == std::string::npos || line.compare(code, 2, "//") == 0) continue;
            for (std::sregex_iterator m(line.begin(), line.end(), declared), end; m != end; ++m) names.insert((*m)[1]);
        }
    }
    return names;
}

// Compares the two sets both ways, so a new window missing from the list fails, and so does a
// listed one no longer declared. It uses w.form, the declared name, and entries sharing a form
// count once.
TEST(WindowLayoutList, HoldsEveryWindowOfTheProgram) {
    std::set<std::string> listed;
    for (const finestre::Window& w : finestre::All()) listed.insert(w.form);
    const std::set<std::string> declared = WindowsInTheSources(RIVIZIV_SOURCE_DIR);
    // Guards against a scan of the wrong folder, where an empty set would let the first loop pass
    // without checking anything.
    EXPECT_GE(declared.size(), 20u) << "the source scan found too few windows";
    for (const std::string& n : declared)
        EXPECT_TRUE(listed.count(n)) << n << " is a window of the program: add it to tools/finestre.cpp";
    for (const std::string& n : listed) EXPECT_TRUE(declared.count(n)) << n << " is listed but not declared";
}

}  // namespace
