/*
 * Checks the print file's name, its exact bytes and its line endings as a round trip through the
 * data folder. The fixture makes the process workstation 3, on which the expected name "fd3"
 * depends, and puts the former workstation back afterwards.
 */
#include "printing/file_stampa.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "testsupport/test_data_folder.h"

using namespace printing;

namespace {

class FileStampa : public ::testing::Test {
protected:
    void SetUp() override {
        prima_ = files::CurrentWorkstation();
        files::SetWorkstation({3, 0, ""});
    }
    void TearDown() override { files::SetWorkstation(prima_); }

    TestDataFolder data;

private:
    files::Workstation prima_;
};

}  // namespace

TEST_F(FileStampa, IsNamedAfterTheWorkstation) { EXPECT_EQ(NomeFileStampa(), "fd3"); }

TEST_F(FileStampa, LinesComeBackByteForByteWithCrLf) {
    // Some literals are split because a hex escape swallows the hex digits after it: "\xB3" joined
    // to the C of "Città" would be one longer escape.
    const std::vector<std::string> righe{
        "\xDA\xC4\xC4\xC2\xC4\xBF",  // box bytes of the PC character set
        "\xB3" "Città\xB3" "\xE7" "Roma\xE7\xB3",
        "",
        "\f",
        "\xC3\xA0",  // would read as UTF-8 "à" if the reader guessed
        "\x80 fine"};
    ASSERT_TRUE(ScriviFileStampa(righe));
    std::string atteso;
    for (const std::string& r : righe) atteso += r + "\r\n";
    EXPECT_EQ(files::ReadAll("fd3"), atteso);
    EXPECT_EQ(LeggiFileStampa(), righe);
}

TEST_F(FileStampa, ReplacesThePreviousReport) {
    ASSERT_TRUE(ScriviFileStampa({"uno", "due", "tre"}));
    ASSERT_TRUE(ScriviFileStampa({"solo"}));
    EXPECT_EQ(LeggiFileStampa(), std::vector<std::string>{"solo"});
    // Writing no lines still leaves a file, so the answer is an empty list and not nullopt.
    ASSERT_TRUE(ScriviFileStampa({}));
    EXPECT_EQ(LeggiFileStampa(), std::vector<std::string>{});
}

TEST_F(FileStampa, ReadsLinesEndedAnyWayAndMissingIsNone) {
    EXPECT_FALSE(LeggiFileStampa());
    ASSERT_TRUE(files::WriteAll("FD3", "a\nb\rc\r\n\r\nultima"));
    // CR LF counts as one end, so only the second pair makes an empty line.
    EXPECT_EQ(LeggiFileStampa(), (std::vector<std::string>{"a", "b", "c", "", "ultima"}));
}
