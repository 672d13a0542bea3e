// Feeds arbitrary bytes to the report decoder as the text of one report: it must end with a
// result of 0 or 12 and leave every text field of the record terminated within its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/weather/metar.h"
#include "core/weather/testing/metar_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    std::vector<char> text(data, data + size);
    text.push_back(0);
    SDecodedMetar record;
    const int result = decodeMetar(text.data(), record);
    if (result != 0 && result != 12) std::abort();
    if (!metarTextsTerminated(record)) std::abort();
    if (record.hasAltimeterInHg && record.hasAltimeterHpa) std::abort();  // one altimeter kind at a time
    return 0;
}
