/*
 * Passes a writable file name to the weather world's filter, ignoring a null name or zero
 * capacity.
 */
#include "core/weather/metarfilter.h"

#include "core/weather/weatherworld.h"

void filterMetarFile(char* fileName, std::size_t capacity) {
    if (fileName && capacity > 0) weatherWorld().filterMetarFile(fileName, capacity);
}
