// Feeds arbitrary text to the engine manager's reader as a description, then the same text
// as a saved state, with every engine class registered: engine entries, control sets and
// their engine numbers. Then the manager is prepared, its sets built and applied, its engines
// stepped, written and copied. A corrupt description can only end in the fatal report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/object/alerthook.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/pistonengine.h"
#include "core/propulsion/simplejets.h"
#include "core/propulsion/tablejets.h"
#include "core/propulsion/testing/fakevehicle.h"
#include "core/propulsion/turbineapu.h"
#include "core/propulsion/turbofan.h"
#include "core/propulsion/turboprop.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"
#include "core/object/testing/object_world.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

void quietAlert(const char*) {}

// Every axis present, so the automatic sets are built and applied.
class FuzzManager : public CEngineManager {
public:
    FuzzManager() {
        for (int i = 0; i < 18; ++i) axes[i] = static_cast<float>(i) / 17.0f;
    }
    const float* axisValues() const override { return axes; }
    float axes[18];
};

CZylInstance registry;

const bool installed = [] {
    fuzztesting::enterWorkFolder("enginemanager_fuzz");
    useFatalHandler(&throwFatal);
    useAlertFunction(&quietAlert);
    registry.registerClass(category::engn, makeTag("engP"), &newObject<CPlaneEngine>);
    registry.registerClass(category::engn, makeTag("engC"), &newObject<CCarEngine>);
    registry.registerClass(category::engn, makeTag("Tprp"), &newObject<CTurbopropEngine>);
    registry.registerClass(category::engn, makeTag("Tfan"), &newObject<CTurbofanEngine>);
    registry.registerClass(category::engn, makeTag("eZnJ"), &newObject<CEzJetEngine>);
    registry.registerClass(category::engn, makeTag("Tapu"), &newObject<CTurbineAPU>);
    registry.registerClass(category::engn, makeTag("JetA"), &newObject<CJet_A_Engine>);
    registry.registerClass(category::engn, makeTag("JetB"), &newObject<CJet_B_Engine>);
    gZylInstance = &registry;
    return true;
}();

void read(CEngineManager& manager, std::vector<char> bytes, const char* type) {
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
    manager.readFrom(stream, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    const std::vector<char> bytes(data, data + size);
    try {
        FuzzManager manager;
        FakeEngineVehicle environment;  // the table jets need a vehicle to prepare
        environment.velocity = SVector{3.0, 1.0, 150.0};
        read(manager, bytes, "sveh");
        manager.setEngineVehicle(&environment);
        manager.prepare();
        read(manager, bytes, "levl");
        manager.updateControls();
        manager.updateEngines(0.02f);
        manager.postUpdateAll();
        for (const char* out : {"sveh", "levl"}) {
            CCountingStream counting(out, 1, CStream::kTextMode);
            manager.writeTo(counting, nullptr, nullptr);
        }
        std::unique_ptr<CVehiclePart> copy(manager.clone());
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
