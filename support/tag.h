// Four-character tags: 32-bit values with the first character in the top byte, so that the
// value of "bgno" is 0x62676E6F on every machine.
#pragma once
#include <cstdint>

constexpr std::uint32_t makeTag(char a, char b, char c, char d) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d));
}

// The value of the first four characters of a text ("freq" gives 0x66726571).
constexpr std::uint32_t makeTag(const char* text) { return makeTag(text[0], text[1], text[2], text[3]); }

// The four characters of a tag and a NUL.
constexpr void tagToString(std::uint32_t tag, char (&out)[5]) {
    out[0] = static_cast<char>(tag >> 24);
    out[1] = static_cast<char>(tag >> 16);
    out[2] = static_cast<char>(tag >> 8);
    out[3] = static_cast<char>(tag);
    out[4] = 0;
}
