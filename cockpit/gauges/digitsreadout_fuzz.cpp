// Feeds arbitrary bytes to the digits readout as the display format of its panel file: the
// format is checked against an integer, a real and a text value and the readout text made
// with each, which must stay inside the readout's buffer whatever the format holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "cockpit/gauges/digitsreadout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string format(reinterpret_cast<const char*>(data), size);
    char text[CDigitsReadoutGauge::kTextSize + 1];
    for (EReadoutValue kind : {EReadoutValue::kInteger, EReadoutValue::kReal, EReadoutValue::kText}) {
        isReadoutFormatFor(format.c_str(), kind);
        text[CDigitsReadoutGauge::kTextSize] = '\x7F';
        formatReadout(text, CDigitsReadoutGauge::kTextSize, format.c_str(), kind, -2147483647 - 1, -1.0e308,
                      "readout");
        if (text[CDigitsReadoutGauge::kTextSize] != '\x7F' || std::strlen(text) >= CDigitsReadoutGauge::kTextSize)
            __builtin_trap();
    }
    return 0;
}
