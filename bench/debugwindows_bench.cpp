// Eight debug windows open over a twin-engined airplane: their per-frame refresh (each asks the
// vehicle for its text and puts it in its label) against building the same eight texts alone.
// "ratio" is the windows' time over the texts'; what the windows add is the label's work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "core/base/stream.h"
#include "core/flight/airplane.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "core/systems/fuelnetwork.h"
#include "core/systems/fuelsystem.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/windows/debugwindows.h"

namespace debugwindows_bench {

class CTwinEngines : public CEngineManager {
public:
    CTwinEngines() {
        for (int i = 0; i < 2; ++i) engines.push_back(new CEngine("test"));
    }
};

class CTwoCells : public CFuelSystem {
public:
    CTwoCells() {
        addSubsystem(new CFuelCell);
        addSubsystem(new CFuelCell);
    }
};

// Answers the two tags that the scene's vehicle text names; a null return means no part is made
// for the tag. The vehicle argument is not needed.
CVehiclePart* makeParts(std::uint32_t tag, CVehicle&) {
    if (tag == makeTag("engm")) return new CTwinEngines;
    if (tag == makeTag("fSys")) return new CTwoCells;
    return nullptr;
}

struct SShown {
    EDebugPart kind;
    std::int32_t index;
};

// Both sides of the measurement run from this table: the windows are opened from it and the bare
// texts are built from the same kinds and indexes.
constexpr SShown kShown[] = {
    {EDebugPart::kVehicle, 1}, {EDebugPart::kEngine, 0}, {EDebugPart::kEngine, 1}, {EDebugPart::kEngine, 2},
    {EDebugPart::kWheel, 0},   {EDebugPart::kWing, 0},   {EDebugPart::kFuel, 1},   {EDebugPart::kPilot, 1},
};

// Builds the airplane, makes it the current object and opens the windows over it. The globals it
// replaces are remembered and restored on destruction.
class CDebugScene {
public:
    CDebugScene() : previousDesktop_(desktop), previousUser_(gCurrentObject) {
        std::filesystem::create_directories("UI/Templates");
        // Overwriting lets the scene be built again in the same working folder, where a copy from
        // an earlier run would otherwise make this call throw.
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / "DebugDisplay.win",
                                   "UI/Templates/DebugDisplay.win", std::filesystem::copy_options::overwrite_existing);
        desktop = new CDesktop;
        desktop->setBounds(0, 0, 1024, 768);
        plane = new CAirplane;
        // Names an engine manager and a fuel system, each with an empty body, so their contents
        // come entirely from the constructors above.
        std::string text = "<bgno>\n<engm>\n<bgno>\n<endo>\n<fSys>\n<bgno>\n<endo>\n<endo>\n";
        // The stream is given the string's own buffer, so the string is declared first and
        // outlives it.
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
        plane->readFrom(in, 1);
        situation_.world().addObject(plane);
        gCurrentObject = plane;
        for (const SShown& shown : kShown) {
            CDebugDisplay* window = nullptr;
            // The vehicle and pilot windows are constructed directly and take no index; theirs in
            // the table is used only when the bare text is built.
            if (shown.kind == EDebugPart::kVehicle)
                window = new CDebugVehicle;
            else if (shown.kind == EDebugPart::kPilot)
                window = new CDebugPilot;
            else
                window = makeDebugDisplay(shown.kind, shown.index);
            windows.push_back(window);
        }
    }
    ~CDebugScene() {
        // Windows go first, while the desktop they were opened under still exists and the global
        // still points to it.
        for (CDebugDisplay* window : windows) delete window;
        delete desktop;
        desktop = previousDesktop_;
        gCurrentObject = previousUser_;
    }
    CDebugScene(const CDebugScene&) = delete;
    CDebugScene& operator=(const CDebugScene&) = delete;

    CAirplane* plane = nullptr;
    std::vector<CDebugDisplay*> windows;

private:
    // Members are initialised in declaration order, so the part maker and the situation are in
    // place before the constructor's body reads the airplane.
    ScopedVehiclePartMaker parts_{&makeParts};
    ScopedSituation situation_;
    CDesktop* previousDesktop_;
    CWorldObject* previousUser_;
};

void BM_DebugWindowsIdle(benchmark::State& state) {
    CDebugScene scene;
    // One string is reused for every text, so its storage can carry over from call to call.
    std::string text;
    std::size_t built = 0;
    sideBySide(
        state,
        [&] {
            for (const SShown& shown : kShown) {
                CDebugDisplay::buildText(shown.kind, scene.plane, shown.index, text);
                // Adding up the lengths gives the loop a result that depends on each text, which
                // keeps the compiler from dropping the work.
                built += text.size();
            }
            benchmark::DoNotOptimize(built);
        },
        [&] {
            for (CDebugDisplay* window : scene.windows) window->idle();
            // Makes the compiler treat the memory the windows wrote as read, so those writes are
            // not removed.
            benchmark::ClobberMemory();
        });
    state.counters["windows"] = static_cast<double>(scene.windows.size());
}
BENCHMARK(BM_DebugWindowsIdle)->UseManualTime();

}  // namespace debugwindows_bench
