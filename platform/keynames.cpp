#include "platform/keynames.h"

#include <cstring>

namespace platform {

namespace {

// Keys without the extended flag, by scan code.
constexpr const char* kPlainNames[0x80] = {
    nullptr,     "Esc",       "1",          "2",           "3",        "4",         "5",          "6",
    "7",         "8",         "9",          "0",           "-",        "=",         "Backspace",  "Tab",
    "Q",         "W",         "E",          "R",           "T",        "Y",         "U",          "I",
    "O",         "P",         "[",          "]",           "Enter",    "Ctrl",      "A",          "S",
    "D",         "F",         "G",          "H",           "J",        "K",         "L",          ";",
    "'",         "`",         "Shift",      "\\",          "Z",        "X",         "C",          "V",
    "B",         "N",         "M",          ",",           ".",        "/",         "Right Shift", "Num *",
    "Alt",       "Space",     "Caps Lock",  "F1",          "F2",       "F3",        "F4",         "F5",
    "F6",        "F7",        "F8",         "F9",          "F10",      "Pause",     "Scroll Lock", "Num 7",
    "Num 8",     "Num 9",     "Num -",      "Num 4",       "Num 5",    "Num 6",     "Num +",      "Num 1",
    "Num 2",     "Num 3",     "Num 0",      "Num Del",     "Sys Req",  nullptr,     "\\",         "F11",
    "F12",       nullptr,     nullptr,      "Left Windows", "Right Windows", "Application", nullptr, nullptr,
    nullptr,     nullptr,     nullptr,      nullptr,       "F13",      "F14",       "F15",        "F16",
    "F17",       "F18",       "F19",        "F20",         "F21",      "F22",       "F23",        nullptr,
    nullptr,     nullptr,     nullptr,      nullptr,       nullptr,    nullptr,     "F24",        nullptr,
    nullptr,     nullptr,     nullptr,      nullptr,       nullptr,    nullptr,     nullptr,      nullptr,
};

struct SExtendedName {
    int scanCode;
    const char* name;
};

// Keys with the extended flag whose names differ from their plain twins.
constexpr SExtendedName kExtendedNames[] = {
    {0x1C, "Num Enter"}, {0x1D, "Right Ctrl"},  {0x35, "Num /"},         {0x37, "Prnt Scrn"},
    {0x38, "Right Alt"}, {0x45, "Num Lock"},    {0x46, "Break"},         {0x47, "Home"},
    {0x48, "Up"},        {0x49, "Page Up"},     {0x4B, "Left"},          {0x4D, "Right"},
    {0x4F, "End"},       {0x50, "Down"},        {0x51, "Page Down"},     {0x52, "Insert"},
    {0x53, "Delete"},    {0x5B, "Left Windows"}, {0x5C, "Right Windows"}, {0x5D, "Application"},
};

constexpr std::uint32_t kExtendedBit = 1u << 24;
constexpr std::uint32_t kDontCareBit = 1u << 25;

const char* nameOf(std::uint32_t word) {
    const int scan = static_cast<int>((word >> 16) & 0xFF);
    const bool extended = (word & kExtendedBit) != 0;
    const bool eitherSide = (word & kDontCareBit) != 0;
    if (eitherSide && scan == 0x36 && !extended) return "Shift";
    if (extended) {
        if (eitherSide && scan == 0x1D) return "Ctrl";
        for (const SExtendedName& e : kExtendedNames)
            if (e.scanCode == scan) return e.name;
    }
    return scan < 0x80 ? kPlainNames[scan] : nullptr;
}

}  // namespace

int keyNameText(std::int32_t messageWord, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const char* name = nameOf(static_cast<std::uint32_t>(messageWord));
    if (!name) name = "";
    int n = static_cast<int>(std::strlen(name));
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, name, static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

}  // namespace platform
