// Test support: a vehicle's cockpit manager that takes nothing it is handed, for tests to
// derive the calls they watch from, and the description of a vehicle that looks through a
// cockpit camera or a spot camera and makes its cockpit manager from the tag 'ckmg'.
#pragma once

#include <cstdint>

#include "core/sim/vehicleparts.h"

class CQuietCockpit : public CVehiclePart, public CVehicleCockpit {
public:
    void drawCockpit(int) override {}
    void update() override {}
    int mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler*&) override { return 0; }
    int mouseHeld(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
    int mouseMove(std::int32_t, std::int32_t) override { return 0; }
    int mouseUp(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
};

inline constexpr const char* kCockpitAndSpotVehicle =
    "<bgno>\n<cmgr>\n<bgno>\n<came>\ncock\n<bgno>\n<endo>\n<came>\nspot\n<bgno>\n<endo>\n<endo>\n"
    "<ckmg>\n<bgno>\n<endo>\n<endo>\n";
