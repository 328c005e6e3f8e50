#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/avvio.h"
#include "core/testo.h"
#include "platform/files/files.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"

using namespace core;

namespace {

TEST(LeggiParametro, MissingFileReadsNOnEveryLine) {
    TestDataFolder data;
    for (int riga : {-1, 0, 1, 31, 86}) EXPECT_EQ(LeggiParametro(riga), "N") << riga;
}

TEST(LeggiParametro, ReadsTheTrimmedLineOrTheLastOne) {
    TestDataFolder data;
    data.writeText("Parametri.txt", {"S", " N ", "X"});
    EXPECT_EQ(LeggiParametro(1), "S");
    EXPECT_EQ(LeggiParametro(2), "N");
    EXPECT_EQ(LeggiParametro(3), "X");
    EXPECT_EQ(LeggiParametro(9), "X") << "a shorter file gives its last line";
    EXPECT_EQ(LeggiParametro(0), "");
    EXPECT_EQ(LeggiParametro(-4), "");

    data.writeText("PARAMETRI.TXT", {"N", "S"});  // read again at each call, name case ignored
    EXPECT_EQ(LeggiParametro(2), "S");
    data.writeText("Parametri.txt", {});
    EXPECT_EQ(LeggiParametro(1), "") << "an empty file reads no line";
}

// A save asks for a dozen lines: within one action of the user the file is
// read once. What another workstation writes meanwhile counts from the next
// action; what the action writes itself, at once.
TEST(LeggiParametro, WithinAnActionTheFileIsReadOnceUnlessTheActionWritesIt) {
    TestDataFolder data;
    data.writeText("Parametri.txt", {"S", "N"});
    {
        files::Azione azione;
        const long long prima = files::FileReads();
        for (int riga : {1, 2, 1, 9, 2}) (void)LeggiParametro(riga);
        EXPECT_EQ(files::FileReads() - prima, 1);
        EXPECT_EQ(LeggiParametro(1), "S");

        ASSERT_EQ(InChild([] { return files::WriteLines("Parametri.txt", {"X", "Y"}) ? 0 : 1; }), 0);
        EXPECT_EQ(LeggiParametro(1), "S") << "another workstation's change waits for the next action";

        ASSERT_TRUE(files::WriteLines("parametri.TXT", {"N", "S", "Z"}));
        EXPECT_EQ(LeggiParametro(3), "Z") << "the action's own change counts at once";
        EXPECT_EQ(LeggiParametro(1), "N");
    }
    files::Azione dopo;
    EXPECT_EQ(LeggiParametro(3), "Z");
    ASSERT_TRUE(files::Delete("Parametri.txt"));
    EXPECT_EQ(LeggiParametro(1), "N") << "a deleted file reads N";
}

// Between two actions another workstation edits the file in place, writes
// it anew, removes it, or puts it back under another spelling: the next
// action reads what is there then, whatever the previous one kept.
TEST(LeggiParametro, AnotherWorkstationsChangeBetweenTwoActionsCountsInTheNext) {
    struct Caso {
        const char* cosa;
        std::vector<std::string> prima;  // empty: no file
        std::function<bool()> altra;     // run by the other workstation
        std::string riga1, riga2;
    };
    const Caso casi[] = {
        {"the same length edited in place", {"S", "N"},
         [] {
             std::fstream f("Parametri.txt", std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(0);
             f << "N\r\nS\r\n";
             return static_cast<bool>(f.flush());
         },
         "N", "S"},
        {"written anew", {"S", "N"}, [] { return files::WriteLines("Parametri.txt", {"N", "S", "X"}); }, "N", "S"},
        {"removed", {"S", "S"}, [] { return files::Delete("Parametri.txt"); }, "N", "N"},
        {"put back under another spelling", {"S", "N"},
         [] { return files::Delete("Parametri.txt") && files::WriteLines("PARAMETRI.TXT", {"N", "S"}); }, "N", "S"},
        {"made where there was none", {}, [] { return files::WriteLines("parametri.txt", {"S", "S"}); }, "S", "S"},
    };
    for (const Caso& c : casi) {
        TestDataFolder data;
        if (!c.prima.empty()) data.writeText("Parametri.txt", c.prima);
        {
            files::Azione una;
            (void)LeggiParametro(1);
            (void)LeggiParametro(2);
            EXPECT_FALSE(files::Exists("parametri.bak"));  // the folder listed for the action
        }
        ASSERT_EQ(InChild([&] { return c.altra() ? 0 : 1; }), 0) << c.cosa;
        files::Azione dopo;
        EXPECT_EQ(LeggiParametro(1), c.riga1) << c.cosa;
        EXPECT_EQ(LeggiParametro(2), c.riga2) << c.cosa;
    }
}

// The arrival-date question reads line 8; line 31 switches nothing.
TEST(LeggiParametro, TheLaterYearQuestionIsLine8) {
    TestDataFolder data;
    data.writeParametri({{8, "S"}, {31, "N"}});
    EXPECT_EQ(LeggiParametro(ParametroAnnoInCorso), "S");
}

// The standard arrival hour goes into a numeric field of every new booking:
// what is not an hour is left out.
TEST(OraArrivoStandard, AnythingButAnHourIsLeftOut) {
    TestDataFolder data;
    EXPECT_EQ(LeggiOraArrivoStandard(), "20") << "no file";
    const std::pair<const char*, const char*> casi[] = {
        {"14", "14"}, {" 9 ", "9"}, {"07", "07"}, {"0", "0"}, {"23", "23"}, {"  ", "20"},
        {"24", ""},   {"-1", ""},   {"20:30", ""}, {"7,5", ""}, {"venti", ""}, {"99999999999", ""}, {"020", ""},
    };
    for (const auto& [riga, attesa] : casi) {
        data.writeText("OraArrivoStd.txt", {riga});
        EXPECT_EQ(LeggiOraArrivoStandard(), attesa) << '"' << riga << '"';
    }
}

}  // namespace
