#include "core/base/numtext.h"

#include <bit>
#include <cfloat>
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

double outOfRangeMagnitude(const char* p, const char* end) {
    // On which side of 1 the number lies, from its digits and exponent.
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
    while (q < end && *q != 'e' && *q != 'E') ++q;
    if (q < end) magnitude += textToInt(q + 1);
    return magnitude > 0 ? HUGE_VAL : 0.0;
}

namespace {

// Powers of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The C library's reading of the number at p (the sign already taken), over [p, last). No
// number at all is a plain 0, whatever sign came before.
[[gnu::noinline]] double parseGeneral(const char* p, const char* last, bool negative, const char* text,
                                      const char** end) {
    double value = 0.0;
    const auto result = std::from_chars(p, last, value, std::chars_format::general);
    if (result.ptr == p) {
        if (end) *end = text;
        return 0.0;
    }
    if (result.ec == std::errc::result_out_of_range) value = outOfRangeMagnitude(p, result.ptr);
    if (end) *end = result.ptr;
    return negative ? -value : value;
}

constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000,
                                          10000000000000000000u};

// Eight decimal digits as a little-endian word (the first character in the lowest byte):
// pairs, then fours, then the eight.
inline std::uint64_t eightDigits(std::uint64_t word) {
    word = ((word & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
    word = ((word & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
    return ((word & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
}

std::uint64_t loadWord(const char* text) {
    std::uint64_t word = 0;
    std::memcpy(&word, text, sizeof word);
    if constexpr (std::endian::native != std::endian::little) word = __builtin_bswap64(word);
    return word;
}

// Whether the eight bytes of a word are all decimal digits.
inline bool allDigits(std::uint64_t word) {
    const std::uint64_t offsets = word - 0x3030303030303030u;  // a byte below '0' sets its top bit
    return ((offsets | (offsets + 0x7676767676767676u)) & 0x8080808080808080u) == 0;
}

// How many of a word's bytes, from the first, are decimal digits (8: all). A byte below '0'
// borrows from the ones after it and one above '9' carries into them, which changes only
// what lies past the first that is not a digit.
inline int leadingDigits(std::uint64_t word) {
    const std::uint64_t offsets = word - 0x3030303030303030u;
    const std::uint64_t others = (offsets | (offsets + 0x7676767676767676u)) & 0x8080808080808080u;
    return others ? std::countr_zero(others) >> 3 : 8;
}

// The value of a word's first `count` bytes (fewer than eight) as decimal digits: moved to the
// top, the bytes below become leading zeros.
inline std::uint64_t digitsOfWord(std::uint64_t word, int count) {
    return count == 0 ? 0 : eightDigits(word << (8 * (8 - count)));
}

// The first character at p that is not a decimal digit: eight at a time while `readable`
// (null: nothing past the text's NUL) allows the loads.
inline const char* skipDigits(const char* p, const char* readable) {
    if (readable)
        while (readable - p >= 8) {
            const int digits = leadingDigits(loadWord(p));
            if (digits < 8) return p + digits;
            p += 8;
        }
    while (isDigit(*p)) ++p;
    return p;
}

// An exponent ("e", a sign, digits) at q into `exponent`; returns where the number ends, q
// itself when no digits follow the "e". Past 100000 the value no longer grows: any such
// exponent is out of a double's range already.
inline const char* readExponent(const char* q, int& exponent) {
    if (*q != 'e' && *q != 'E') return q;
    const char* r = q + 1;
    bool negativeExponent = false;
    if (*r == '+' || *r == '-') negativeExponent = *r++ == '-';
    if (!isDigit(*r)) return q;
    int written = 0;
    for (; isDigit(*r); ++r)
        if (written < 100000) written = written * 10 + (*r - '0');
    exponent = negativeExponent ? -written : written;
    return r;
}

// The value of `count` decimal digits (at most 19), eight at a time, then one by one.
inline std::uint64_t decimalDigits(const char* text, int count) {
    std::uint64_t value = 0;
    for (; count >= 8; count -= 8, text += 8) value = value * 100000000 + eightDigits(loadWord(text));
    for (; count > 0; --count, ++text) value = value * 10 + static_cast<std::uint64_t>(*text - '0');
    return value;
}

// 5^k for k <= 27, exact in 64 bits, and 2^e / 5^k cut to its top 64 bits for the negative
// powers of ten: 10^-k = (2^e / 5^k) x 2^(-e-k).
struct PowerOfFive {
    std::uint64_t significand;
    int shift;  // e for the inverse powers, 0 for the exact ones
};

constexpr int kMaxProductScale = 27;

constexpr PowerOfFive inversePowerOfFive(int k) {
    unsigned __int128 power = 1;
    for (int i = 0; i < k; ++i) power *= 5;
    int e = 0;
    while (((static_cast<unsigned __int128>(1) << e) / power) >> 63 == 0) ++e;
    return {static_cast<std::uint64_t>((static_cast<unsigned __int128>(1) << e) / power), e};
}

struct PowerTables {
    std::uint64_t exact[kMaxProductScale + 1];
    PowerOfFive inverse[kMaxProductScale + 1];
};

constexpr PowerTables makePowerTables() {
    PowerTables tables{};
    std::uint64_t power = 1;
    for (int k = 0; k <= kMaxProductScale; ++k, power *= 5) {
        tables.exact[k] = power;
        tables.inverse[k] = inversePowerOfFive(k);
    }
    return tables;
}

constexpr PowerTables kPowerTables = makePowerTables();
// The bound below adds one to a cut significand.
static_assert(kPowerTables.inverse[kMaxProductScale].significand != ~std::uint64_t{0});

// digits x 10^scale (digits not zero; truncated: the true digits lie in [digits, digits + 1))
// to the nearest double, when that is sure. The true value lies in an interval [low, high) of
// 128-bit products with a power of five. Rounding is monotonic and its steps lie on integers,
// so when low and high - 1 round alike every value between does; a tie can then only be low
// itself, which the true value reaches only when it is exact.
[[gnu::noinline]] bool nearestByProduct(std::uint64_t digits, int scale, bool truncated, double& out) {
    using U128 = unsigned __int128;
    if (scale < -kMaxProductScale || scale > kMaxProductScale) return false;
    U128 low = 0;
    U128 high = 0;
    int binaryExponent = 0;  // value = product x 2^binaryExponent
    bool lowMayBeExact = false;
    if (scale >= 0) {
        // Cut digits may all have been zeros.
        const std::uint64_t five = kPowerTables.exact[scale];
        low = static_cast<U128>(digits) * five;
        high = truncated ? low + five : low + 1;
        lowMayBeExact = true;
        binaryExponent = scale;
    } else {
        // 2^e / 5^k is no integer: the product lies above low.
        const PowerOfFive& inverse = kPowerTables.inverse[-scale];
        low = static_cast<U128>(digits) * inverse.significand;
        high = low + digits + (truncated ? inverse.significand + 1 : 0);
        binaryExponent = scale - inverse.shift;
    }
    const auto top = static_cast<std::uint64_t>(low >> 64);
    if (top >> 53) {
        // The rounding bits all lie in the top word (the most common case, 19 digits times an
        // inverse power): low = top x 2^64 + the low word, which only a tie can turn on.
        const int below = 11 - std::countl_zero(top);  // the top word's bits below the double's
        const auto rounded = [below](std::uint64_t word) { return (word >> below) + (word >> (below - 1) & 1); };
        std::uint64_t significand = rounded(top);
        if (rounded(static_cast<std::uint64_t>((high - 1) >> 64)) != significand) return false;
        const std::uint64_t half = std::uint64_t{1} << (below - 1);
        if (lowMayBeExact && static_cast<std::uint64_t>(low) == 0 && (top & ((half << 1) - 1)) == half) return false;
        int exponent = 64 + below + binaryExponent + 52;  // of the significand's top bit
        if (significand >> 53) {
            significand >>= 1;
            ++exponent;
        }
        if (exponent < -1022 || exponent > 1023) return false;
        out = std::bit_cast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52 |
                                    (significand & ((std::uint64_t{1} << 52) - 1)));
        return true;
    }
    const int bits = top ? 128 - std::countl_zero(top) : 64 - std::countl_zero(static_cast<std::uint64_t>(low));
    if (bits < 54) return false;  // small exact products: the ways above take them
    const int shift = bits - 53;  // the bits below the double's significand
    const U128 half = static_cast<U128>(1) << (shift - 1);
    std::uint64_t significand = static_cast<std::uint64_t>((low + half) >> shift);
    if (static_cast<std::uint64_t>((high - 1 + half) >> shift) != significand) return false;
    if (lowMayBeExact && (low & ((half << 1) - 1)) == half) return false;
    int exponent = shift + binaryExponent + 52;  // of the significand's top bit
    if (significand >> 53) {
        significand >>= 1;
        ++exponent;
    }
    if (exponent < -1022 || exponent > 1023) return false;
    const std::uint64_t word = static_cast<std::uint64_t>(exponent + 1023) << 52 | (significand & ((std::uint64_t{1} << 52) - 1));
    out = std::bit_cast<double>(word);
    return true;
}

}  // namespace

double textToDouble(const char* text, const char** end) { return textToDouble(text, nullptr, end); }

namespace {

// textToDouble past the blanks and the sign, when its quickest way has not read the number.
[[gnu::noinline]] double readNumber(const char* text, const char* p, bool negative, const char* readable,
                                    const char** end) {
    // Most numbers in data files have a few digits and no exponent: their value is taken in
    // the one pass that finds their end. Digits and power of ten exact in a double make the
    // nearest with one division, as below; anything else is read again below. A number whose
    // ninth to sixteenth characters are all digits is too long for it, and goes there at once.
    if (!readable || readable - p < 16 || !allDigits(loadWord(p + 8))) {
        const char* q = p;
        std::uint64_t digits = 0;
        int count = 0;
        for (; isDigit(*q) && count < 16; ++q, ++count) digits = digits * 10 + static_cast<std::uint64_t>(*q - '0');
        int fractionCount = 0;
        if (*q == '.') {
            ++q;
            for (; isDigit(*q) && count < 16; ++q, ++count, ++fractionCount)
                digits = digits * 10 + static_cast<std::uint64_t>(*q - '0');
        }
        if (count > 0 && count < 16 && (*q | 0x20) != 'e') {
            const double value = static_cast<double>(digits) / kExactPowers[fractionCount];
            if (end) *end = q;
            return negative ? -value : value;
        }
    }
    // The writer's own long numbers: a whole part of one to seven digits, the first no zero, or
    // a lone zero before a fraction whose first digit is none, a point and more digits than
    // the nineteen kept, maybe an exponent. Their nineteen digits are read a word at a time
    // straight from where they stand.
    if (readable && readable - p >= 48) {
        const std::uint64_t first = loadWord(p);
        const int wholeCount = leadingDigits(first);
        const bool zeroWhole = *p == '0';
        if (wholeCount > 0 && wholeCount < 8 && p[wholeCount] == '.' &&
            (!zeroWhole || (wholeCount == 1 && p[2] >= '1' && p[2] <= '9'))) {
            const int wholeDigits = zeroWhole ? 0 : wholeCount;
            const char* fraction = p + wholeCount + 1;
            const char* q = skipDigits(fraction, readable);
            const int kept = 19 - wholeDigits;  // of the fraction's digits
            if (q - fraction > kept) {
                int exponent = 0;
                const char* last = readExponent(q, exponent);
                // 12 to 19 digits: one or two words and what is left of a third.
                std::uint64_t digits = eightDigits(loadWord(fraction));
                int left = kept - 8;
                const char* next = fraction + 8;
                if (left >= 8) {
                    digits = digits * 100000000 + eightDigits(loadWord(next));
                    left -= 8;
                    next += 8;
                }
                digits = digits * kPowersOfTen[left] + digitsOfWord(loadWord(next), left);
                digits += digitsOfWord(first, wholeDigits) * kPowersOfTen[kept];
                double value = 0.0;
                if (nearestByProduct(digits, exponent - kept, true, value)) {
                    if (end) *end = last;
                    return negative ? -value : value;
                }
            }
        }
    }
    // The number's extent first; when its digits are few and its exponent small, they make
    // the value directly (both exact in a double, so the one rounding gives the nearest).
    const char* whole = p;
    const char* q = skipDigits(p, readable);
    const char* wholeEnd = q;
    const char* fraction = q;
    if (*q == '.') {
        fraction = q + 1;
        q = skipDigits(fraction, readable);
    }
    const char* fractionEnd = *wholeEnd == '.' ? q : wholeEnd;
    if (wholeEnd == whole && fractionEnd == fraction) {
        // No digits: "inf", "nan" or nothing at all.
        return parseGeneral(p, p + std::strlen(p), negative, text, end);
    }
    int exponent = 0;
    const char* last = readExponent(q, exponent);
    // Up to 19 significant digits make `digits`; value ~ digits x 10^scale.
    const char* first = whole;
    while (first < wholeEnd && *first == '0') ++first;
    const auto wholeCount = static_cast<int>(wholeEnd - first);
    const auto fractionCount = static_cast<int>(fractionEnd - fraction);
    const char* firstFraction = fraction;
    if (wholeCount == 0)
        while (firstFraction < fractionEnd && *firstFraction == '0') ++firstFraction;
    const auto zeros = static_cast<int>(firstFraction - fraction);
    const int significant = wholeCount + fractionCount - zeros;
    const int taken = significant < 19 ? significant : 19;
    const bool truncated = significant > taken;
    std::uint64_t digits = 0;
    int scale = exponent;
    if (taken <= wholeCount) {
        digits = decimalDigits(first, taken);
        scale += wholeCount - taken;
    } else {
        digits = decimalDigits(first, wholeCount);
        const int fromFraction = taken - wholeCount;
        digits = digits * kPowersOfTen[fromFraction] + decimalDigits(firstFraction, fromFraction);
        scale -= zeros + fromFraction;
    }
    double value = 0.0;
    constexpr std::uint64_t kExactDigits = std::uint64_t{1} << 53;
    if (digits == 0) {
        value = 0.0;  // every digit a zero, whatever the exponent
    } else if (!truncated && digits <= kExactDigits && scale >= -22 && scale <= 22) {
        const double mantissa = static_cast<double>(digits);
        value = scale < 0 ? mantissa / kExactPowers[-scale] : mantissa * kExactPowers[scale];
    } else if (!nearestByProduct(digits, scale, truncated, value)) {
        return parseGeneral(p, last, negative, text, end);
    }
    if (end) *end = last;
    return negative ? -value : value;
}

}  // namespace

double textToDouble(const char* text, const char* readable, const char** end) {
    const char* p = text;
    if (static_cast<unsigned char>(*p) <= ' ')
        while (isBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // One sign only: the parser below would take a second minus as its own.
    if (*p == '+' || *p == '-') {
        if (end) *end = text;
        return 0.0;
    }
    // Up to seven digits, a point and up to seven more, read eight bytes at a time, without
    // the frame the longer ways need.
    if (readable && readable - p >= 16 && !allDigits(loadWord(p + 8))) {
        const int wholeCount = leadingDigits(loadWord(p));
        if (wholeCount < 8) {
            const char* q = p + wholeCount;
            std::uint64_t digits = digitsOfWord(loadWord(p), wholeCount);
            int fractionCount = 0;
            if (*q == '.') {
                const std::uint64_t word = loadWord(q + 1);
                fractionCount = leadingDigits(word);
                digits = digits * kPowersOfTen[fractionCount] + digitsOfWord(word, fractionCount);
                q += 1 + fractionCount;
            }
            if (fractionCount < 8 && wholeCount + fractionCount > 0 && (*q | 0x20) != 'e') {
                const double value = static_cast<double>(digits) / kExactPowers[fractionCount];
                if (end) *end = q;
                return negative ? -value : value;
            }
        }
    }
    return readNumber(text, p, negative, readable, end);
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
