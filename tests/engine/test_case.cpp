#include <gtest/gtest.h>

#include "generation/Case.h"

namespace {

TEST(Case, FoldsLatinAndRussianLettersOnly)
{
    // "Ёж-Zebra_ЯЩИК 7" in Windows-1251
    EXPECT_EQ(gen::foldCase("\xA8\xE6-Zebra_\xDF\xD9\xC8\xCA 7"), "\xB8\xE6-zebra_\xFF\xF9\xE8\xEA 7");
    // Ukrainian and Serbian letters, the euro sign and NUL stay as they are
    const std::string others("\x80\x81\xAA\xB2\xBD\x88\x00", 7);
    EXPECT_EQ(gen::foldCase(others), others);
}

TEST(Case, UpperAndLowerAreInverseOnLetters)
{
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        if (gen::lowerCase(byte) != byte) {
            EXPECT_EQ(gen::upperCase(gen::lowerCase(byte)), byte) << c;
        }
        if (gen::upperCase(byte) != byte) {
            EXPECT_EQ(gen::lowerCase(gen::upperCase(byte)), byte) << c;
        }
    }
    EXPECT_EQ(gen::upperCase(0xB8), 0xA8);  // ё
    EXPECT_EQ(gen::upperCase(0xFF), 0xDF);  // я
    EXPECT_EQ(gen::upperCase('q'), 'Q');
}

}  // namespace
