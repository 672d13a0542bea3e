// The decoder of METAR and SPECI reports: the body groups in the code form's fixed order, then
// the North American remarks after the first "RMK".
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/weather/weatherstatus.h"

// Splits `text` in place at white space and decodes it into `record`, which starts over at its
// missing values. Returns 8 for a null text, 12 when the station group is missing or malformed
// (the record keeps what came before it), else 0; a group it does not recognise is passed over.
int decodeMetar(char* text, SDecodedMetar& record);

// True when `text` begins with characters of the classes `pattern` lists, one per letter:
// a letter, c letter or digit, d digit, g printable non-blank, i lower case, u upper case,
// n control, p printable, t punctuation, w white space, s one blank, m a run of white space,
// 'x' the character x itself. White space in the pattern is skipped.
bool matchPattern(const char* text, const char* pattern);

// Decodes the tokens after the first "RMK" of a null-terminated token table into the
// record's remark fields; does nothing without an "RMK".
void decodeMetarRemarks(const char* const* tokens, SDecodedMetar& record);

// Helpers the body and the remarks share.
namespace metartext {

// Copies up to `length` characters of `from` into a field of `size` bytes, cut to fit, terminated.
void copyField(char* field, std::size_t size, const char* from, std::size_t length);
template <std::size_t N>
void copyField(char (&field)[N], const char* from, std::size_t length) {
    copyField(field, N, from, length);
}
template <std::size_t N>
void copyField(char (&field)[N], const char* from);

// The leading digits of `text`: how many there are, 0 when none, -1 when they go beyond int.
int leadingDigits(const char* text, std::int32_t& value);
// True when `length` characters of `text` are all digits, at least one, within int.
bool wholeNumber(const char* text, std::size_t length, std::int32_t& value);
bool wholeNumber(const char* text, std::int32_t& value);
// Digits "/" digits of `length` characters, the denominator not 0.
bool fraction(const char* text, std::size_t length, float& value);
bool fraction(const char* text, float& value);

// The value part of a visual range, after the "/" and without the closing "FT":
// [M|P]digits, optionally "V" [M|P]digits.
struct SRangeValue {
    bool isVariable = false;
    bool isBelow = false;
    bool isAbove = false;
    std::int32_t value = SDecodedMetar::kMissingInt;
    std::int32_t minValue = SDecodedMetar::kMissingInt;
    std::int32_t maxValue = SDecodedMetar::kMissingInt;
};
bool rangeValue(const char* text, std::size_t length, SRangeValue& out);

}  // namespace metartext

template <std::size_t N>
void metartext::copyField(char (&field)[N], const char* from) {
    std::size_t length = 0;
    while (from[length]) ++length;
    copyField(field, N, from, length);
}
