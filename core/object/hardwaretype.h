// The hardware kinds of subsystems (bus, switch, light, battery ...): the HARDWARE word of a
// message addressed to a subsystem, and the kind names written in descriptions and wires.
#pragma once

#include <cstdint>

inline constexpr std::int32_t kHardwareKindCount = 21;

namespace hardware {
enum : std::int32_t {
    UNKNOWN,
    BUS,
    SWITCH,
    LIGHT,
    FUSE,
    STATE,
    GAUGE,
    OTHER,
    CIRCUIT,
    RADIO,
    FLAP,
    HILIFT,
    GEAR,
    BATTERY,
    ALTERNATOR,
    ANNUNCIATOR,
    GENERATOR,
    CONTACTOR,
    SOUNDFX,
    FLASHER,
    INVERTER
};
}  // namespace hardware

// The index of the first kind whose name equals the text exactly (with case); 0 (UNKNOWN)
// when none does.
std::int32_t hardwareKindFromName(const char* name);
// The kind's name; an empty text for an index outside 0 to 20.
const char* hardwareKindName(std::int32_t index);
