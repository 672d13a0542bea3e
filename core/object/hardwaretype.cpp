/*
 * Turns hardware kind names into numbers and back through one table.
 */
#include "core/object/hardwaretype.h"

#include <cstring>

namespace {

// The order must follow the enum in the header: "GEAR" stands at index 12, so hardware::GEAR has
// to be 12.
const char* const kHardwareKindNames[kHardwareKindCount] = {
    "UNKNOWN",    "BUS",         "SWITCH",    "LIGHT",     "FUSE",    "STATE",   "GAUGE",
    "OTHER",      "CIRCUIT",     "RADIO",     "FLAP",      "HILIFT",  "GEAR",    "BATTERY",
    "ALTERNATOR", "ANNUNCIATOR", "GENERATOR", "CONTACTOR", "SOUNDFX", "FLASHER", "INVERTER"};

}  // namespace

std::int32_t hardwareKindFromName(const char* name) {
    // Null is treated like an unknown name.
    if (!name) return 0;
    for (std::int32_t i = 0; i < kHardwareKindCount; ++i)
        if (std::strcmp(name, kHardwareKindNames[i]) == 0) return i;
    return 0;
}

const char* hardwareKindName(std::int32_t index) {
    return index >= 0 && index < kHardwareKindCount ? kHardwareKindNames[index] : "";
}
