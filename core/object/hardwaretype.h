// The hardware types that address an event message to a subsystem, by index.
#pragma once

#include <cstdint>

// The index (0 to 7) of the name in SWITCH, LIGHT, FUSE, STATE, GAUGE, OTHER, CIRCUIT, RADIO,
// compared with case; 0 when the name is not in the list.
std::int32_t hardwareTypeIndex(const char* name);
