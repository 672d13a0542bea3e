// The window tests' look at the trainer's panel: the user vehicle's current cockpit panel, its
// gauges by unique id, and the program run from its copied folders in that cockpit, drawn by
// the software frame.
#pragma once

#include <cstdint>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitmanager.h"
#include "cockpit/framework/gauge.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"

namespace program_window {

// None until the flight has its panel.
inline CCockpit* userPanel() {
    CVehicle* user = userVehicle();
    auto* cockpits = user ? dynamic_cast<CCockpitManager*>(user->cockpitManager()) : nullptr;
    return cockpits ? cockpits->current() : nullptr;
}

// The gauge with that unique id as a G; none when there is none or it is no G.
template <class G = CGauge>
G* panelGauge(CCockpit& panel, const char* id) {
    for (std::uint32_t i = 1; i <= panel.gauges.count(); ++i) {
        CGauge* gauge = panel.gauges.at(i);
        if (makeTag(gauge->uniqueId) == makeTag(id)) return dynamic_cast<G*>(gauge);
    }
    return nullptr;
}

// The program's run from start-up to shut-down with the shell's trace going to `trace`:
// 0, or the code the window could not be opened with. `prepare` may change the copied
// program folder before start-up.
inline int runInCockpit(SWindowRun& run, ShellTrace trace, void (*prepare)() = nullptr) {
    CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    chooseRendererLibrary(false);  // the frame read is the software one
    if (prepare) prepare();
    if (const int failed = openProgramWindow()) return failed;
    startUp(0, nullptr);
    run.keepCockpit = true;
    setShellTrace(trace);
    shellLoop();
    shutDown();
    return 0;
}

}  // namespace program_window
