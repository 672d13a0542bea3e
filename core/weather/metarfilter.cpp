#include "core/weather/metarfilter.h"

namespace {

MetarFilterHook metarFilterHook = nullptr;

}  // namespace

MetarFilterHook setMetarFilterHook(MetarFilterHook hook) {
    const MetarFilterHook previous = metarFilterHook;
    metarFilterHook = hook;
    return previous;
}

void filterMetarFile(char* fileName, std::size_t capacity) {
    if (metarFilterHook && fileName && capacity > 0) metarFilterHook(fileName, capacity);
}
