// Numbers in data-file text, independent of the process locale: the decimal readers behave
// like the C library's atoi and atof on the C locale, and the double writer gives the 31
// significant digits that tagged streams store.
#pragma once
#include <cstddef>
#include <cstdint>

// Leading blanks, an optional sign, then digits; no digits gives 0. Values beyond the 32-bit
// range are clamped to it. `end`, when given, receives the first character not used.
std::int32_t textToInt(const char* text, const char** end = nullptr);
// Leading blanks, then a decimal number with optional fraction and exponent (or inf/nan);
// no number gives 0.
double textToDouble(const char* text, const char** end = nullptr);
// The same for a text in a buffer that may be read up to `readable` (past the text's NUL),
// which lets the digits be scanned several at a time.
double textToDouble(const char* text, const char* readable, const char** end);
// The value of a decimal number from p to end (its exponent included) too large or too small
// for a double: infinity when it lies above 1, else 0.
double outOfRangeMagnitude(const char* p, const char* end);

// The value rounded to 31 significant digits: fixed notation for decimal exponents from -1 to
// 30, else a mantissa, 'e', a sign and three exponent digits. Trailing zeros of the fraction
// are dropped but the point stays ("1.", "0.5", "1.e-002"). Returns the text length; the
// output is always terminated and needs at most 40 bytes to be whole.
std::size_t formatDouble31(double value, char* out, std::size_t size);

// printf's "%f": six decimals.
std::size_t formatFixed6(double value, char* out, std::size_t size);
