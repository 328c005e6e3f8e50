/*
 * Checks that hashing is salted, that a hash accepts its own password alone, and that malformed
 * stored texts give false instead of an error.
 */
#include <gtest/gtest.h>

#include "core/password.h"

using namespace core;

TEST(CodicePassword, IsASaltedHashThatOnlyTheRightPasswordVerifies) {
    const std::string codice = CalcolaCodicePassword("SEGRETO´1");
    EXPECT_EQ(codice.find("SEGRETO"), std::string::npos) << "the password is not kept in clear";
    EXPECT_NE(codice, CalcolaCodicePassword("SEGRETO´1")) << "each hash has its own salt";
    EXPECT_TRUE(VerificaCodicePassword("SEGRETO´1", codice));
    EXPECT_FALSE(VerificaCodicePassword("SEGRETO´2", codice));
    EXPECT_FALSE(VerificaCodicePassword("1´OTERGES", codice)) << "order matters, unlike a sum of codes";
    EXPECT_FALSE(VerificaCodicePassword("segreto´1", codice));
}

TEST(CodicePassword, EmptyPasswordsAndForeignTextsAreHandled) {
    const std::string vuoto = CalcolaCodicePassword("");
    EXPECT_TRUE(VerificaCodicePassword("", vuoto));
    EXPECT_FALSE(VerificaCodicePassword("X", vuoto));
    // The empty text is refused by the size check; the others reach libsodium, which cannot parse
    // them. The empty password must not match any of them.
    for (const char* estraneo : {"", "0", "1234", "$argon2id$rotto"})
        EXPECT_FALSE(VerificaCodicePassword("", estraneo)) << estraneo;
}
