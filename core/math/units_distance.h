// Distance constants of the spherical earth: one nautical mile is 6076 ft and one arc-minute
// of a great circle. Files that need nothing else include this shorter header.
#pragma once

inline constexpr double NM_PER_FOOT = 1.0 / 6076.0;
inline constexpr double MILES_PER_FOOT = 1.0 / 5280.0;
inline constexpr double EARTH_CIRCUMFERENCE_MILES = MILES_PER_FOOT * 6076.0 * 21600.0;
inline constexpr double QUARTER_MERIDIAN_MILES = 1.0 * EARTH_CIRCUMFERENCE_MILES * 0.25;
inline constexpr double QUARTER_MERIDIAN_FEET = 5280.0 * QUARTER_MERIDIAN_MILES;
inline constexpr double EARTH_CIRCUMFERENCE_FEET = 5280.0 * EARTH_CIRCUMFERENCE_MILES;
inline constexpr double LATITUDE_DEGREES_PER_FOOT = 90.0 / QUARTER_MERIDIAN_FEET;
inline constexpr double LONGITUDE_DEGREES_PER_FOOT = 360.0 / EARTH_CIRCUMFERENCE_FEET;
inline constexpr double FEET_PER_LATITUDE_DEGREE = QUARTER_MERIDIAN_FEET * (1.0 / 90.0);
inline constexpr double FEET_PER_LONGITUDE_DEGREE = EARTH_CIRCUMFERENCE_FEET * (1.0 / 360.0);
