/*
 * Pins down the 128-bit hash: its text form, the builder's agreement with hashing the same bytes
 * at once, its dependence on order, and its fold to 32 bits.
 */
#include <cctype>

#include <gtest/gtest.h>

#include "engine/core/Hash128.h"

using Engine::Hash128;
using Engine::Hash128Builder;

TEST(Hash128, RendersAs32HexDigits) {
    std::string text = Hash128::Compute("mergeway").ToString();
    ASSERT_EQ(text.size(), 32u);
    for (char c : text)
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << text;
    // The second word is printed first, each padded to 16 digits.
    EXPECT_EQ((Hash128{0x1, 0xABCDEF}).ToString(), "0000000000abcdef0000000000000001");
}

TEST(Hash128, BuilderMatchesOneShotOverLittleEndianWords) {
    Hash128Builder builder;
    builder.Append(1).Append(-2);
    // -2 is 0xFFFFFFFE, stored lowest byte first.
    const char bytes[] = {1, 0, 0, 0, '\xFE', '\xFF', '\xFF', '\xFF'};
    EXPECT_EQ(builder.Digest(), Hash128::Compute(std::string_view(bytes, sizeof bytes)));
}

TEST(Hash128, DiffersWhenInputOrderDiffers) {
    Hash128Builder ab, ba;
    ab.Append(1).Append(2);
    ba.Append(2).Append(1);
    EXPECT_NE(ab.Digest(), ba.Digest());
    EXPECT_NE(ab.Digest().Fold32(), ba.Digest().Fold32());
}

TEST(Hash128, FoldsByXorOfItsFourWords) {
    // Each 32-bit word has its own bit, so leaving one out changes the result, 15.
    Hash128 hash{0x0000000100000002ull, 0x0000000400000008ull};
    EXPECT_EQ(hash.Fold32(), 1 ^ 2 ^ 4 ^ 8);
}
