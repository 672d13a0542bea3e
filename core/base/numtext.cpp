#include "core/base/numtext.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t copyOut(const char* text, std::size_t length, char* out, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(out, text, n);
    out[n] = 0;
    return n;
}

// The exact decimal digits of a finite, non-zero magnitude: value = digits x 10^-shift.
// A double is m x 2^e; for e < 0 that is m x 5^-e / 10^-e. At most 767 significant digits
// (m x 5^1074), so fixed arrays serve and nothing is allocated.
constexpr std::size_t kMaxDigits = 800;

struct Digits {
    char text[kMaxDigits + 16];
    std::size_t count;
};

void exactDigits(double magnitude, Digits& out, int& shift) {
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction x 2^exponent
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    while (mantissa != 0 && (mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }

    // Limbs of nine decimal digits, least significant first.
    constexpr std::uint64_t kBase = 1000000000;
    std::uint64_t limbs[kMaxDigits / 9 + 2];
    std::size_t used = 0;
    for (std::uint64_t m = mantissa; m != 0; m /= kBase) limbs[used++] = m % kBase;
    auto multiply = [&limbs, &used](std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < used; ++i) {
            const std::uint64_t product = limbs[i] * factor + carry;
            limbs[i] = product % kBase;
            carry = product / kBase;
        }
        for (; carry != 0; carry /= kBase) limbs[used++] = carry % kBase;
    };

    shift = 0;
    if (exponent >= 0) {
        for (int left = exponent; left > 0; left -= 29) multiply(std::uint64_t{1} << (left < 29 ? left : 29));
    } else {
        shift = -exponent;
        int left = shift;
        for (; left >= 13; left -= 13) multiply(1220703125);  // 5^13
        std::uint64_t rest = 1;
        for (; left > 0; --left) rest *= 5;
        multiply(rest);
    }

    out.count = 0;
    for (std::size_t i = used; i-- > 0;) {
        char chunk[9];
        std::uint64_t limb = limbs[i];
        for (int d = 8; d >= 0; --d, limb /= 10) chunk[d] = static_cast<char>('0' + limb % 10);
        std::size_t from = 0;
        if (i + 1 == used)
            while (from < 8 && chunk[from] == '0') ++from;  // the leading limb has no leading zeros
        std::memcpy(out.text + out.count, chunk + from, 9 - from);
        out.count += 9 - from;
    }
}

}  // namespace

std::int32_t textToInt(const char* text, const char** end) {
    const char* p = text;
    while (isBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!isDigit(*p)) {
        if (end) *end = text;
        return 0;
    }
    std::int64_t value = 0;
    for (; isDigit(*p); ++p)
        if (value <= std::int64_t{1} << 32) value = value * 10 + (*p - '0');
    if (end) *end = p;
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

double textToDouble(const char* text, const char** end) {
    const char* p = text;
    while (isBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // One sign only: the parser below would take a second minus as its own.
    if (*p == '+' || *p == '-') {
        if (end) *end = text;
        return 0.0;
    }
    const char* last = p + std::strlen(p);
    double value = 0.0;
    const auto result = std::from_chars(p, last, value, std::chars_format::general);
    if (result.ptr == p) {
        if (end) *end = text;
        return 0.0;
    }
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: find on which side of 1 the number lies from
        // its digits and exponent.
        const char* q = p;
        long magnitude = 0;
        bool seenNonZero = false;
        for (; isDigit(*q); ++q)
            if (seenNonZero || *q != '0') {
                seenNonZero = true;
                ++magnitude;
            }
        if (*q == '.') {
            for (++q; isDigit(*q); ++q) {
                if (seenNonZero) break;
                if (*q != '0') {
                    seenNonZero = true;
                    break;
                }
                --magnitude;
            }
        }
        while (q < result.ptr && *q != 'e' && *q != 'E') ++q;
        if (q < result.ptr) magnitude += textToInt(q + 1);
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    }
    if (end) *end = result.ptr;
    return negative ? -value : value;
}

std::size_t formatDouble31(double value, char* out, std::size_t size) {
    constexpr int kDigits = 31;
    if (std::isnan(value)) return copyOut("nan", 3, out, size);
    if (std::isinf(value)) return value < 0 ? copyOut("-inf", 4, out, size) : copyOut("inf", 3, out, size);

    char text[48];
    std::size_t n = 0;
    if (std::signbit(value)) text[n++] = '-';
    if (value == 0.0) {
        text[n++] = '0';
        text[n++] = '.';
        return copyOut(text, n, out, size);
    }

    Digits exact;
    int shift = 0;
    exactDigits(std::fabs(value), exact, shift);
    char* digits = exact.text;
    std::size_t count = exact.count;
    int exponent = static_cast<int>(count) - 1 - shift;  // value = d.ddd x 10^exponent

    // Round half up at the 31st significant digit.
    if (count > static_cast<std::size_t>(kDigits)) {
        const bool up = digits[kDigits] >= '5';
        count = kDigits;
        if (up) {
            int i = kDigits - 1;
            for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';  // all nines became 1000...
                ++exponent;
            }
        }
    }
    while (count > 1 && digits[count - 1] == '0') --count;

    if (exponent >= -1 && exponent < kDigits) {
        if (exponent == -1) {
            text[n++] = '0';
            text[n++] = '.';
            for (std::size_t i = 0; i < count; ++i) text[n++] = digits[i];
        } else {
            for (int i = 0; i <= exponent; ++i) text[n++] = static_cast<std::size_t>(i) < count ? digits[i] : '0';
            text[n++] = '.';
            for (std::size_t i = static_cast<std::size_t>(exponent) + 1; i < count; ++i) text[n++] = digits[i];
        }
    } else {
        text[n++] = digits[0];
        text[n++] = '.';
        for (std::size_t i = 1; i < count; ++i) text[n++] = digits[i];
        text[n++] = 'e';
        text[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        text[n++] = static_cast<char>('0' + magnitude / 100);
        text[n++] = static_cast<char>('0' + magnitude / 10 % 10);
        text[n++] = static_cast<char>('0' + magnitude % 10);
    }
    return copyOut(text, n, out, size);
}

std::size_t formatFixed6(double value, char* out, std::size_t size) {
    if (std::isnan(value)) return copyOut(std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3, out, size);
    if (std::isinf(value)) return value < 0 ? copyOut("-inf", 4, out, size) : copyOut("inf", 3, out, size);
    char text[330];  // 309 integer digits, a sign, a point and six decimals
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return copyOut(text, static_cast<std::size_t>(result.ptr - text), out, size);
}
