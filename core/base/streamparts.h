// The pieces of line taking and file naming that the memory and file streams share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "core/base/stream.h"

namespace streamparts {

constexpr char kTab = '\t';
constexpr std::uint32_t kNoLimit = std::numeric_limits<std::uint32_t>::max();

// Joins texts into a buffer, cut rather than overrun (huge values need more than a line
// holds).
template <std::size_t N>
inline void joinCut(char (&line)[N], std::initializer_list<const char*> parts) {
    std::size_t used = 0;
    for (const char* part : parts)
        for (; *part && used < N - 1; ++part) line[used++] = *part;
    line[used] = 0;
}

inline int clampIndent(int level) { return level < 0 ? 0 : (level > CStream::kMaxIndent ? CStream::kMaxIndent : level); }

// Moves n bytes as memmove does. The short lines most files hold go through loads and stores
// of their own bytes only (a piece from each end, loaded before either is stored), without a
// call.
template <std::size_t Size>
struct Piece {
    unsigned char bytes[Size];
};

template <std::size_t Size>
inline void moveEnds(char* out, const char* in, std::uint32_t n) {
    Piece<Size> first, last;
    std::memcpy(&first, in, Size);
    std::memcpy(&last, in + n - Size, Size);
    std::memcpy(out, &first, Size);
    std::memcpy(out + n - Size, &last, Size);
}

inline void moveShort(char* out, const char* in, std::uint32_t n) {
    if (n > 32) {
        std::memmove(out, in, n);
    } else if (n >= 16) {
        moveEnds<16>(out, in, n);
    } else if (n >= 8) {
        moveEnds<8>(out, in, n);
    } else if (n >= 4) {
        moveEnds<4>(out, in, n);
    } else if (n > 0) {
        const char a = in[0], b = in[n / 2], c = in[n - 1];
        out[0] = a;
        out[n / 2] = b;
        out[n - 1] = c;
    }
}

// Copies a line to a reader's buffer: leading TABs dropped in text mode, at most maxLength
// characters, then a NUL.
inline void deliverLine(const char* line, std::uint32_t lineLength, bool text, char* buffer, std::uint32_t maxLength) {
    if (text)
        while (lineLength > 0 && *line == kTab) {
            ++line;
            --lineLength;
        }
    const std::uint32_t n = lineLength < maxLength ? lineLength : maxLength;
    moveShort(buffer, line, n);
    buffer[n] = 0;
}

// Builds the path of a file stream and the open mode given to the C library. False when
// the path was cut to fit.
inline bool fileStreamPath(const char* folder, const char* name, char (&path)[256]) {
    if (!name) name = "";
    const int n = !folder || !*folder || std::strchr(name, '\\')
                      ? std::snprintf(path, sizeof path, "%s", name)
                      : std::snprintf(path, sizeof path, "%s\\%s", folder, name);
    return n >= 0 && n < static_cast<int>(sizeof path);
}

// At most nine characters; a mode that reads has every 't' turned into 'b' so that the line
// reader sees every byte.
inline void fileStreamMode(const char* openMode, char (&mode)[10]) {
    std::snprintf(mode, sizeof mode, "%s", openMode ? openMode : "");
    if (std::strchr(mode, 'r'))
        for (char* p = mode; *p; ++p)
            if (*p == 't') *p = 'b';
}

inline bool writesText(const char* mode) {
    return (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')) && !std::strchr(mode, 'b');
}

}  // namespace streamparts
