// Feeds arbitrary bytes to the debug windows' layout readers. The first byte picks the file, the
// rest is its text: "UI\dbgSim.sav" (the control panel's layout and its five choices),
// "UI\dbgEngine1.sav" (a part window) or "UI\dbgVehicle.sav" (the vehicle window), read the way
// opening the window reads it. The panel's popups are then filled with three members, each
// choosing the stored selection as a user would. Closing writes the layout back; the written
// file must read again, to the same choices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/object/alerthook.h"
#include "core/object/testing/object_world.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"
#include "ui/windows/debugwindows.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void quietAlert(const char*) {}

constexpr const char* kFiles[] = {"UI/dbgSim.sav", "UI/dbgEngine1.sav", "UI/dbgVehicle.sav"};
constexpr const char* kPopups[CDebugSim::kKinds] = {"ngns", "susp", "wing", "rtrs", "fsys"};

void deleteWindows() {
    for (CComponent* child : desktop->children())
        if (dynamic_cast<CZylWindow*>(child)) delete child;
}

// Opens the window of the file and closes it again, which writes the file.
void openAndClose(int which, std::int32_t (&selections)[CDebugSim::kKinds], bool fill) {
    if (which == 0) {
        auto* sim = new CDebugSim;
        if (fill)
            for (int k = 0; k < CDebugSim::kKinds; ++k)
                if (CComponent* popup = sim->findById(makeTag(kPopups[k])))
                    sim->fillSelectionPopup(popup, 3, sim->selection[k]);
        std::memcpy(selections, sim->selection, sizeof selections);
        delete sim;
    } else if (which == 1) {
        delete new CDebugEngine(1);
    } else {
        delete new CDebugVehicle;
    }
    deleteWindows();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("debugwindows_fuzz");
    useAlertFunction(&quietAlert);
    std::filesystem::create_directories("UI/Templates");
    desktop = new CDesktop;
    desktop->setBounds(0, 0, 320, 240);
    keyManager->buildDefaultSets();
    controlEventManager = new CControlEventManager;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1 << 16) return 0;
    const int which = data[0] % 3;
    fuzztesting::writeWholeFile(kFiles[which], data + 1, size - 1);
    std::int32_t chosen[CDebugSim::kKinds] = {}, readBack[CDebugSim::kKinds] = {}, again[CDebugSim::kKinds] = {};
    openAndClose(which, chosen, true);
    openAndClose(which, readBack, false);
    check(std::memcmp(chosen, readBack, sizeof chosen) == 0);
    check(std::filesystem::file_size(kFiles[which]) > 0);
    openAndClose(which, again, false);
    check(std::memcmp(readBack, again, sizeof again) == 0);
    return 0;
}
