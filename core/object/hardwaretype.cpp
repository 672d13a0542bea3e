#include "core/object/hardwaretype.h"

#include <cstring>

namespace {

const char* const kHardwareTypes[] = {"SWITCH", "LIGHT", "FUSE", "STATE", "GAUGE", "OTHER", "CIRCUIT", "RADIO"};

}  // namespace

std::int32_t hardwareTypeIndex(const char* name) {
    if (!name) return 0;
    for (std::int32_t i = 0; i < 8; ++i)
        if (std::strcmp(name, kHardwareTypes[i]) == 0) return i;
    return 0;
}
