/*
 * Tests keyNameText through message words built from a scan code and two flags, covering the
 * choice between the tables, the merging of sides, and the buffer limits.
 */
#include "platform/keynames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Packs the word as keyNameText reads it: scan 0x48 with the extended flag gives 0x01480000.
std::int32_t word(std::uint32_t scan, bool extended, bool eitherSide) {
    return static_cast<std::int32_t>((scan << 16) | (extended ? 1u << 24 : 0u) | (eitherSide ? 1u << 25 : 0u));
}

std::string nameOf(std::int32_t messageWord) {
    char buffer[64];
    platform::keyNameText(messageWord, buffer, sizeof buffer);
    return buffer;
}

TEST(KeyNamesTest, ExtendedTwinsAndSidesHaveTheirOwnNames) {
    struct Case {
        std::uint32_t scan;
        bool extended, eitherSide;
        const char* name;
    };
    // Alt keeps its side even with eitherSide set, and the extended 0x1E, which has no extended
    // name, falls back to "A".
    const Case cases[] = {
        {0x48, false, false, "Num 8"},     {0x48, true, false, "Up"},       {0x1C, true, false, "Num Enter"},
        {0x1D, true, false, "Right Ctrl"}, {0x1D, true, true, "Ctrl"},      {0x36, false, false, "Right Shift"},
        {0x36, false, true, "Shift"},      {0x38, true, true, "Right Alt"}, {0x1E, true, false, "A"},
        {0x58, false, false, "F12"},       {0x76, false, false, "F24"},     {0x5D, false, false, "Application"},
    };
    for (const Case& c : cases) EXPECT_EQ(nameOf(word(c.scan, c.extended, c.eitherSide)), c.name) << c.scan;
}

TEST(KeyNamesTest, UnknownKeysAreEmptyAndLongNamesAreCut) {
    // Filled beforehand, so the empty text below proves that a NUL was written.
    char buffer[5] = "xxxx";
    EXPECT_EQ(platform::keyNameText(word(0x7F, false, false), buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(platform::keyNameText(word(0x0E, false, false), buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "Back");
    // A size of 0 must copy nothing.
    EXPECT_EQ(platform::keyNameText(word(0x0E, false, false), buffer, 0), 0);
}

}  // namespace
