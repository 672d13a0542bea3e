// The plug-ins' filter of observation report files: before the weather reads a file of METAR
// reports, every plug-in may rewrite the file, and its name in place (through
// `CWeatherWorld::filterMetarFile`, weatherworld.h); without plug-ins the name stays as it is.
#pragma once
#include <cstddef>

// The name is the caller's writable text of `capacity` bytes; it stays terminated within it.
void filterMetarFile(char* fileName, std::size_t capacity);
