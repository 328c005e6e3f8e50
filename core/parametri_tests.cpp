#include <gtest/gtest.h>

#include "core/testo.h"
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

}  // namespace
