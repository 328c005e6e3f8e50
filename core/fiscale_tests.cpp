#include <gtest/gtest.h>

#include "core/fiscale.h"

using namespace core;

namespace {

TEST(CtrlPartitaIva, AcceptsPublishedNumbersAndRefusesWrongOnes) {
    // VAT numbers published by large Italian companies, and the eleven points.
    for (const char* valida : {"00159560366", "00905811006", "00488410010", "00811720580", "00743110157",
                               "02438750586", "06363391001", "00000000000", "..........."})
        EXPECT_TRUE(CtrlPartitaIva(valida)) << valida;
    for (const char* errata : {"00159560367", "00905811005", "00488410011", "0015956036A", "..........",
                               " ...........", "0015956036", "001595603660", "", "0015956036 "})
        EXPECT_FALSE(CtrlPartitaIva(errata)) << errata;
}

TEST(CtrlPartitaIva, EveryWrongCheckDigitIsRefused) {
    std::string p = "00159560366";
    for (char c = '0'; c <= '9'; ++c) {
        p[10] = c;
        EXPECT_EQ(CtrlPartitaIva(p), c == '6') << p;
    }
}

TEST(CtrlCodiceFiscale, AcceptsPublishedCodesAndRefusesWrongOnes) {
    // The codes used in the public descriptions of the check algorithm.
    for (const char* valido : {"RSSMRA85T10A562S", "RSSMRA80A01H501U", "MRTMTT25D09F205Z",
                               "RSSMRA85T10A562S e altro",  // characters after the 16th are ignored
                               "RSSMRA85T10A56NH"})         // a digit swapped for its letter, check recomputed
        EXPECT_TRUE(CtrlCodiceFiscale(valido)) << valido;
    for (const char* errato : {"RSSMRA85T10A562T", "RSSMRA80A01H501V", "MRTMTT25D09F205A", "rssmra85t10a562s",
                               "RSSMRA85T10A562", "RSSMRA85T1-A562S", "RSSMRA85T10A56NS", ""})
        EXPECT_FALSE(CtrlCodiceFiscale(errato)) << errato;
}

}  // namespace
