// The program's version number as text, for the loading screen and the graphics options.
#pragma once
#include <cstdint>

class StringSB;

// Major number in the first byte, minor in the second, build in the upper 16 bits.
inline constexpr std::uint32_t kProgramVersion = 0x00010002;

// "major.minor.build"; returns the string.
StringSB& versionText(StringSB& out);
