// The text encodings of the multiplayer protocol: every token of a line is a run of printable
// characters without white space. The formatter builds each sent line, the token reader undoes
// its escapes, and the value accessors read received values.
#pragma once
#include <bit>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/math/position.h"

// A node on the network: ip holds the four octets in the order the socket layer stores them
// (first octet in the lowest byte in memory); port in host order. 0 means none.
struct SNetAddress {
    std::uint32_t ip = 0;
    std::uint16_t port = 0;

    bool operator==(const SNetAddress& o) const { return ip == o.ip && port == o.port; }
    bool operator!=(const SNetAddress& o) const { return !(*this == o); }
};

// One tagged value of a batch. The protocol makes only text values (kind 0); the accessors
// read every kind.
struct SNetValue {
    enum Kind : std::int32_t { kText = 0, kInt = 1, kFloat = 2, kDouble = 3, kPosition = 4, kVector = 5, kAngles = 6 };

    std::int32_t tag = 0;  // four characters, the first in the most significant byte
    std::int32_t kind = kText;
    union {
        char* text;
        std::int32_t intValue;
        float floatValue;
        double doubleValue;
        SPosition position;
        double vector[3];
        double angles[3];
    };

    SNetValue() : text(nullptr) {}

    bool asText(char* buffer, int size) const;
    bool asInt(int* out) const;
    bool asPosition(SPosition* out) const;
    bool asAngles(double* a0, double* a1, double* a2) const;
};

// White space between tokens: the blank and the control characters tab to carriage return.
inline bool isNetWhite(unsigned char c) { return c <= ' ' && ((1ull << c) & 0x100003E00ull); }

// The 64 digits of the number alphabet ('I', 'O' and 'l' left out).
extern const char netDigits[65];

// Builds a line: at most size - 1 characters and a terminating zero. Conversions: %x (8 hex
// digits), %q (tag bytes), %d, %s (escaped text), %r (raw text), %a (SNetAddress), %p
// (SPosition), %v (three doubles, "%g,%g,%g"), %e (three angles). Returns the length, or -1
// when the format holds a control character or '_', an unknown conversion, or does not fit.
int formatNetMessage(char* buffer, int size, const char* format, va_list args);
int formatNetText(char* buffer, int size, const char* format, ...);

// Reads one token from `text` into `destination` up to white space or the end, undoing the
// escapes of %s. Each character written and the terminator cost one unit of *budget, which is
// decreased; a character that would take the last unit fails. Returns the position after the
// token, or null on failure.
const char* parseNetToken(const char* text, char* destination, int* budget);
// The same without a budget, for the line reader, eight bytes at a time: at least seven
// readable bytes follow the text's terminating zero, and `out` has room for the rest of the
// text and eight bytes more. `out` is left past the token's terminator, and the position
// returned is past the white space character that ended the token, if one did.
inline const char* parseNetToken(const char* text, char*& out);
// The character that the escape at p ("%%", or '%' and two hexadecimal digits) stands for,
// and its length in *used; -1 when it cannot be read.
int readNetEscape(const char* p, int* used);
// The character that a token's byte at p stands for, '_' being a blank and '%' beginning an
// escape, and how many bytes it takes in *used; -1 when an escape cannot be read.
inline int readNetTokenChar(const char* p, int* used) {
    *used = 1;
    if (*p == '_') return ' ';
    if (*p == '%') return readNetEscape(p, used);
    return static_cast<unsigned char>(*p);
}

void encodeNetAddress(const SNetAddress& address, char* buffer /* 9 */);
bool decodeNetAddress(const char* text, SNetAddress* address);  // null only validates

void encodeNetPosition(const SPosition& position, char* buffer /* 29 */);
bool decodeNetPosition(SPosition* position, const char* text);

// The six characters of an angle triple, written in the order a0, a2, a1 (buffer of 7).
void encodeNetAngles(double a0, double a1, double a2, char* buffer);
bool decodeNetAngles(const char* text, double* a0, double* a1, double* a2);

// Four printable characters other than white space, '%' and '_'; with requireEnd the fifth
// must end the text. 0 when invalid.
std::uint32_t readNetTag(const char* text, bool requireEnd);

// A tag from its four characters, the first most significant.
constexpr std::uint32_t netTag(const char (&t)[5]) {
    return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
           (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

// A hexadecimal digit's value, in either case; -1 for any other byte.
inline int netHexValue(char c) {
    const int folded = c | 0x20;
    if (c >= '0' && c <= '9') return c - '0';
    if (folded >= 'a' && folded <= 'f') return folded - 'a' + 10;
    return -1;
}

static_assert(std::endian::native == std::endian::little, "the token reader reads words first byte lowest");

// Eight bytes at once: a mark in the top bit of every byte that may end a token or needs
// undoing (anything below '!', '_' and '%'). The lowest mark is exact; the ones above it may
// be borrows.
inline std::uint64_t netTokenStops(std::uint64_t x) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t low = (x - kOnes * '!') & ~x;
    const std::uint64_t u = x ^ (kOnes * '_');
    const std::uint64_t pc = x ^ (kOnes * '%');
    return (low | ((u - kOnes) & ~u) | ((pc - kOnes) & ~pc)) & kHigh;
}

inline const char* parseNetToken(const char* text, char*& out) {
    const char* p = text;
    for (;;) {
        // A run of plain characters is copied whole; what follows the stop is written again.
        std::uint64_t x;
        std::memcpy(&x, p, 8);
        std::memcpy(out, &x, 8);
        const std::uint64_t stops = netTokenStops(x);
        if (!stops) {
            p += 8;
            out += 8;
            continue;
        }
        const int n = std::countr_zero(stops) / 8;
        p += n;
        out += n;
        const char c = static_cast<char>(x >> (8 * n));
        if (!c || isNetWhite(static_cast<unsigned char>(c))) {
            *out++ = 0;
            return c ? p + 1 : p;
        }
        // '_', an escape or one of the other control characters, which are ordinary ones
        int used;
        const int v = readNetTokenChar(p, &used);
        if (v < 0) return nullptr;
        *out++ = static_cast<char>(v);
        p += used;
    }
}
