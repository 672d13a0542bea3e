// Numbers in data-file text. The readers are held to the C library's reading of the same
// bytes (the value bit for bit, and where the number ends), through both ways of calling
// them; and every double the writer gives reads back as itself.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "core/base/numtext.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void fail(const char* what, const char* text) {
    std::fprintf(stderr, "%s differs for [%s]\n", what, text);
    std::abort();
}

// atof on the C locale by the C library's own conversion, past the sign rules of the readers.
double referenceDouble(const char* text, const char** end) {
    const char* p = text;
    while (isBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p == '+' || *p == '-') {
        *end = text;
        return 0.0;
    }
    double value = 0.0;
    const auto result = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    if (result.ptr == p) {
        *end = text;
        return 0.0;
    }
    if (result.ec == std::errc::result_out_of_range) value = outOfRangeMagnitude(p, result.ptr);
    *end = result.ptr;
    return negative ? -value : value;
}

// atoi clamped to 32 bits.
std::int32_t referenceInt(const char* text, const char** end) {
    const char* p = text;
    while (isBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!isDigit(*p)) {
        *end = text;
        return 0;
    }
    std::int64_t value = 0;
    for (; isDigit(*p); ++p) value = value > (std::int64_t{1} << 40) ? value : value * 10 + (*p - '0');
    *end = p;
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void checkText(const char* text, const char* readable) {
    const char* expectedEnd = nullptr;
    const double expected = referenceDouble(text, &expectedEnd);
    const char* end = nullptr;
    if (!sameBits(textToDouble(text, &end), expected) || end != expectedEnd) fail("textToDouble", text);
    end = nullptr;
    if (!sameBits(textToDouble(text, readable, &end), expected) || end != expectedEnd)
        fail("textToDouble with room", text);
    const std::int32_t expectedInt = referenceInt(text, &expectedEnd);
    if (textToInt(text, &end) != expectedInt || end != expectedEnd) fail("textToInt", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The text ends at its NUL; the readers may load up to the buffer's end and no further.
    std::vector<char> buffer(size + 1);
    std::memcpy(buffer.data(), data, size);
    buffer[size] = 0;
    const char* readable = buffer.data() + buffer.size();
    // From each of the first few characters too, so a number's every start is tried.
    for (std::size_t from = 0; from <= size && from < 8; ++from) checkText(buffer.data() + from, readable);

    // The writer's 31 digits read back exactly, whatever the double.
    if (size >= 8) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        char text[48];
        formatDouble31(value, text, sizeof text);
        const double back = textToDouble(text);
        if (std::isfinite(value) && !sameBits(back, value)) fail("formatDouble31 read back", text);
        if (std::isnan(value) != std::isnan(back)) fail("formatDouble31 of a NaN", text);
        char fixed[400];
        formatFixed6(value, fixed, sizeof fixed);
        char small[7];
        formatDouble31(value, small, sizeof small);
        formatFixed6(value, small, sizeof small);
    }
    return 0;
}
