/*
 * Turns the message word of a key into its display name. keyNameText hands the word to nameOf,
 * which takes out the scan code and flags and searches the extended table first, then the plain
 * one; the name found is then cut to fit the caller's buffer. The tables are constant and nothing
 * is kept between calls.
 */
#include "platform/keynames.h"

#include <cstring>

namespace platform {

namespace {

// One table row. A scan code may stand in both tables, as 0x48 does for "Num 8" and "Up", so a
// code alone does not settle the name.
struct SKeyName {
    int scanCode;
    const char* name;
};

// Keys without the extended flag.
constexpr SKeyName kPlainNames[] = {
    {0x01, "Esc"},
    {0x02, "1"},
    {0x03, "2"},
    {0x04, "3"},
    {0x05, "4"},
    {0x06, "5"},
    {0x07, "6"},
    {0x08, "7"},
    {0x09, "8"},
    {0x0A, "9"},
    {0x0B, "0"},
    {0x0C, "-"},
    {0x0D, "="},
    {0x0E, "Backspace"},
    {0x0F, "Tab"},
    {0x10, "Q"},
    {0x11, "W"},
    {0x12, "E"},
    {0x13, "R"},
    {0x14, "T"},
    {0x15, "Y"},
    {0x16, "U"},
    {0x17, "I"},
    {0x18, "O"},
    {0x19, "P"},
    {0x1A, "["},
    {0x1B, "]"},
    {0x1C, "Enter"},
    {0x1D, "Ctrl"},
    {0x1E, "A"},
    {0x1F, "S"},
    {0x20, "D"},
    {0x21, "F"},
    {0x22, "G"},
    {0x23, "H"},
    {0x24, "J"},
    {0x25, "K"},
    {0x26, "L"},
    {0x27, ";"},
    {0x28, "'"},
    {0x29, "`"},
    {0x2A, "Shift"},
    {0x2B, "\\"},
    {0x2C, "Z"},
    {0x2D, "X"},
    {0x2E, "C"},
    {0x2F, "V"},
    {0x30, "B"},
    {0x31, "N"},
    {0x32, "M"},
    {0x33, ","},
    {0x34, "."},
    {0x35, "/"},
    {0x36, "Right Shift"},
    {0x37, "Num *"},
    {0x38, "Alt"},
    {0x39, "Space"},
    {0x3A, "Caps Lock"},
    {0x3B, "F1"},
    {0x3C, "F2"},
    {0x3D, "F3"},
    {0x3E, "F4"},
    {0x3F, "F5"},
    {0x40, "F6"},
    {0x41, "F7"},
    {0x42, "F8"},
    {0x43, "F9"},
    {0x44, "F10"},
    {0x45, "Pause"},
    {0x46, "Scroll Lock"},
    {0x47, "Num 7"},
    {0x48, "Num 8"},
    {0x49, "Num 9"},
    {0x4A, "Num -"},
    {0x4B, "Num 4"},
    {0x4C, "Num 5"},
    {0x4D, "Num 6"},
    {0x4E, "Num +"},
    {0x4F, "Num 1"},
    {0x50, "Num 2"},
    {0x51, "Num 3"},
    {0x52, "Num 0"},
    {0x53, "Num Del"},
    {0x54, "Sys Req"},
    {0x56, "\\"},
    {0x57, "F11"},
    {0x58, "F12"},
    {0x5B, "Left Windows"},
    {0x5C, "Right Windows"},
    {0x5D, "Application"},
    {0x64, "F13"},
    {0x65, "F14"},
    {0x66, "F15"},
    {0x67, "F16"},
    {0x68, "F17"},
    {0x69, "F18"},
    {0x6A, "F19"},
    {0x6B, "F20"},
    {0x6C, "F21"},
    {0x6D, "F22"},
    {0x6E, "F23"},
    {0x76, "F24"},
};

// Keys with the extended flag whose names differ from their plain twins.
constexpr SKeyName kExtendedNames[] = {
    {0x1C, "Num Enter"}, {0x1D, "Right Ctrl"},   {0x35, "Num /"},         {0x37, "Prnt Scrn"},
    {0x38, "Right Alt"}, {0x45, "Num Lock"},     {0x46, "Break"},         {0x47, "Home"},
    {0x48, "Up"},        {0x49, "Page Up"},      {0x4B, "Left"},          {0x4D, "Right"},
    {0x4F, "End"},       {0x50, "Down"},         {0x51, "Page Down"},     {0x52, "Insert"},
    {0x53, "Delete"},    {0x5B, "Left Windows"}, {0x5C, "Right Windows"}, {0x5D, "Application"},
};

// Flag bits of the message word, just above the scan code's bits 16..23.
constexpr std::uint32_t kExtendedBit = 1u << 24;
constexpr std::uint32_t kDontCareBit = 1u << 25;

// Returns a string constant, or null when neither table has the code. For 0x01480000 the scan code
// is 0x48 with the extended flag set, which gives "Up"; without the flag, 0x00480000 gives "Num
// 8".
const char* nameOf(std::uint32_t word) {
    const int scan = static_cast<int>((word >> 16) & 0xFF);
    const bool extended = (word & kExtendedBit) != 0;
    const bool eitherSide = (word & kDontCareBit) != 0;
    // Has to come before the tables, where 0x36 is "Right Shift". Left Shift is plain "Shift"
    // already, so both sides now agree.
    if (eitherSide && scan == 0x36 && !extended) return "Shift";
    if (extended) {
        // Right Ctrl is the extended 0x1D; the plain one is already "Ctrl". Alt has no such case,
        // so the extended 0x38 stays "Right Alt" even with the bit set.
        if (eitherSide && scan == 0x1D) return "Ctrl";
        for (const SKeyName& e : kExtendedNames)
            if (e.scanCode == scan) return e.name;
    }
    // Extended keys without a row of their own end up here too: an extended 0x1E is still "A".
    for (const SKeyName& e : kPlainNames)
        if (e.scanCode == scan) return e.name;
    return nullptr;
}

}  // namespace

// The cast to unsigned keeps the shifts in nameOf clear of the sign, which is set when bit 31 of
// the word is.
int keyNameText(std::int32_t messageWord, char* buffer, int size) {
    // With no room even for the NUL, the buffer is left untouched.
    if (!buffer || size <= 0) return 0;
    const char* name = nameOf(static_cast<std::uint32_t>(messageWord));
    if (!name) name = "";
    int n = static_cast<int>(std::strlen(name));
    // Keeps one byte for the NUL: "Backspace" has 9 characters, so a size of 5 copies 4 and leaves
    // "Back".
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, name, static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

}  // namespace platform
