// Workbook texts into 1252: nearest letters for the Latin letters 1252
// lacks, "?" (and a loss noted) only where no letter is near.
#include "guests/trascrizione.h"

#include <gtest/gtest.h>

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(Trascrizione, NearestLettersAndLosses) {
    const struct {
        std::string utf8;
        std::string atteso;
        bool perso;
    } casi[] = {
        {U8(u8"Łukasz Wąs"), "Lukasz Was", false},
        {U8(u8"Dvořák Ďurček Őry"), "Dvorák Durcek Ory", false},
        {U8(u8"İstanbul Şahin Ğ ı"), "Istanbul Sahin G i", false},
        {U8(u8"Ștefan Țurcanu"), "Stefan Turcanu", false},
        // The accent 1252 has is kept when the letter carries two marks.
        {U8(u8"Nguyễn Thị Ánh"), "Nguyên Thi Ánh", false},
        // A letter and its combining mark, as some programs store them.
        {U8(u8"Jose\u0301 Mu\u0308ller Wa\u0328s"), "José Müller Was", false},
        {U8(u8"Anna\u2011Maria\u00A0Rossi\u200B"), "Anna-Maria\xA0Rossi", false},
        {U8(u8"Œuvre Šarić €"), "Œuvre Šaric €", false},
        {U8(u8"Ελένη"), "?????", true},
        {U8(u8"Иван Петров"), "???? ??????", true},
        {U8(u8"Ivan 😀"), "Ivan ?", true},
        {"Chi? Io", "Chi? Io", false},  // a question mark of the text is no loss
        {"Citt\xE0", "Città", false},   // bytes that are not UTF-8 are 1252 already
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.utf8);
        bool perso = false;
        EXPECT_EQ(guests::Trascrivi1252(c.utf8, perso), c.atteso);
        EXPECT_EQ(perso, c.perso);
    }
}

}  // namespace
