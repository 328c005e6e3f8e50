// The mail hand-over file: its layouts, and the mail sender started after it.
#include "printing/posta.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

using namespace printing;

namespace {

// Tests run as workstation 3, hence "e-mail3.txt". The destructor's body runs before the members
// are destroyed, so the previous workstation is back in place while `data` and `ui` still exist.
class Posta : public ::testing::Test {
protected:
    Posta() : prima_(files::CurrentWorkstation()) { files::SetWorkstation({3, 0, ""}); }
    ~Posta() override { files::SetWorkstation(prima_); }

    // The one launch expected: the sender by bare name, without arguments. Comparing the whole
    // list also proves that nothing else was started.
    std::vector<process::RecordingLauncher::Call> mittente() const {
        return {{process::RecordingLauncher::Kind::Program, ProgrammaPosta, {}}};
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;

private:
    files::Workstation prima_;
};

}  // namespace

TEST_F(Posta, LayoutsLineByLine) {
    EXPECT_EQ(NomeFilePosta(), "e-mail3.txt");
    // The empty cases matter as much as the full ones: an empty text or address keeps its line
    // end, so the number of lines does not shrink. The two-line text already ends in CR LF and
    // gains a second one.
    const struct {
        const char* caso;
        std::string contenuto, atteso;
    } casi[] = {
        {"lista di tre voci", PostaDaLista({"uno", "", "\f"}), "<oggetto>\r\n<destinatario>\r\nuno\r\n\r\n\f\r\n"},
        {"lista vuota", PostaDaLista({}), "<oggetto>\r\n<destinatario>\r\n"},
        {"testo di due righe", PostaDaTesto("riga 1\r\nriga 2\r\n"), "OGGETTO\r\nriga 1\r\nriga 2\r\n\r\n"},
        {"testo vuoto", PostaDaTesto(""), "OGGETTO\r\n\r\n"},
        {"indirizzo", PostaDaIndirizzo("rossi@esempio.it"), "<oggetto>\r\nrossi@esempio.it\r\n<testo del messaggio>\r\n"},
        {"indirizzo vuoto", PostaDaIndirizzo(""), "<oggetto>\r\n\r\n<testo del messaggio>\r\n"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(c.contenuto, c.atteso);
    }
}

TEST_F(Posta, WritesTheFileAnewThenStartsTheSender) {
    // The earlier mail is longer than the new one, so a file not fully replaced would keep its
    // tail.
    ASSERT_TRUE(files::WriteAll("e-mail3.txt", "una mail precedente, molto più lunga\r\n"));
    EXPECT_TRUE(InviaPosta(PostaDaLista({"Città: Roma"})));
    EXPECT_EQ(files::ReadAll("e-mail3.txt"), "<oggetto>\r\n<destinatario>\r\nCittà: Roma\r\n");
    EXPECT_EQ(ui.started(), mittente());
}

TEST_F(Posta, MissingSenderIsToldAndTheFileStays) {
    // The name without extension and in lower case is enough to make the start of "Veride.exe"
    // fail.
    ui.launcher().missingPrograms = {"veride"};
    ui.expectMsgBox(process::ProgramNotFoundMessage(ProgrammaPosta, ""), "E-mail",
                    forms::vbOK, forms::vbExclamation);
    EXPECT_FALSE(InviaPosta(PostaDaTesto("ciao\r\n")));
    ui.verifyAllExpectationsMet();
    // The mail was written before the failed start and is still complete.
    EXPECT_EQ(files::ReadAll("e-mail3.txt"), "OGGETTO\r\nciao\r\n\r\n");
}

TEST_F(Posta, UnwritableFileIsToldAndTheSenderNotStarted) {
    std::filesystem::create_directory(data.path() / "e-mail3.txt");  // a folder where the file should go
    ui.expectMsgBox("Impossibile scrivere il file e-mail3.txt per l'invio della e-mail.", "E-mail", forms::vbOK,
                    forms::vbExclamation);
    EXPECT_FALSE(InviaPosta(PostaDaIndirizzo("a@b.it")));
    ui.verifyAllExpectationsMet();
    // The failed write returns from AvviaPosta before the launcher is reached.
    EXPECT_TRUE(ui.started().empty());
}
