// Units of the gauges' help boxes: conversion between the codes of one kind and the user's
// preferred unit of each kind, and the check that keeps a value format from a file safe to
// hand to printf.
#pragma once

#include <cstdint>

// Unit codes: 1 feet, 2 metres, 3 inches, 4 centimetres, 10 nautical miles, 11 miles
// (distance); 5 gallons, 6 litres (volume); 7 Fahrenheit, 8 Celsius (temperature); 12 to 17
// speeds; 19 to 22 pressures; 25 angular degrees and 26 percent are never converted. 0 and the
// other codes have no kind.

// The value in unit `to`. Equal codes or a 0 code give the value unchanged; codes of two kinds
// are fatal ("Can't convert units that aren't the same type of unit"); two codes of no kind
// give 0.
double convertUnits(double value, std::int32_t from, std::int32_t to);
// convertUnits of an integer, truncated toward zero.
std::int32_t convertUnitsInt(std::int32_t value, std::int32_t from, std::int32_t to);

// The user's preferred unit of each kind (the SIM settings unitsFeet, unitsVolume, unitsTemp,
// unitsPressure and unitsSpeed), and of small lengths such as a vacuum in inches of mercury
// (unitsInch).
extern int unitsFeet;
extern int unitsVolume;
extern int unitsTemp;
extern int unitsPressure;
extern int unitsSpeed;
extern int unitsInch;

// The preferred code of the code's kind; the code itself for a code of no kind, 25 and 26.
std::int32_t preferredUnitCode(std::int32_t code);
// The value in the user's preferred unit of its code's kind.
double convertToPreferredUnits(double value, std::int32_t code);
// The preferred code of small lengths (inches or centimetres).
std::int32_t preferredSmallLengthCode();

// True when the text used as a printf format with one double argument reads nothing else: at
// most one conversion, of a floating type (f F e E g G a A, with flags, a width and a
// precision of up to three digits each, and at most an 'l'), and any number of "%%".
bool isSafeValueFormat(const char* format);
// The conversions of a printf format, each one of `conversions` (with flags, a width and a
// precision of up to three digits each, and an 'l' when allowed); "%%" is none. -1 for any
// other conversion or for no format.
int countFormatConversions(const char* format, const char* conversions, bool allowLong);
