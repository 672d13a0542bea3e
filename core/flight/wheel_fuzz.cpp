// Feeds arbitrary text to the wheel manager as a vehicle's ground-contact description and as a
// saved situation, then prepares it, runs contact sub-steps over flat ground, gear and brake
// commands with the visual updates that key the model's parts, prints its debug lines, lists
// its sound files, writes it, copies it and repairs it. A corrupt description can only end in
// the fatal report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/flight/testing/flat_ground.h"
#include "core/flight/wheel.h"
#include "core/object/alerthook.h"
#include "platform/testing/fuzz_folder.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "core/object/testing/object_world.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

void quietAlert(const char*) {}

class Discard : public CDebugTextTarget {
public:
    void appendText(const char*) override {}
};

const bool installed = [] {
    // A description may ask for the wheels' debug files: they go in a folder of the run's own.
    fuzztesting::enterWorkFolder("wheel_fuzz");
    useFatalHandler(&throwFatal);
    useAlertFunction(&quietAlert);
    return true;
}();

void read(CWheelManager& manager, const std::vector<char>& text, const char* type) {
    std::vector<char> bytes = text;
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
    manager.readFrom(stream, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    const std::vector<char> bytes(data, data + size);
    try {
        FlatGround ground;
        ground.altitude = 3.0;
        ground.velocity = SVector(0.0, 0.0, 50.0);
        ground.subSteps = 2;
        ground.largestRaise = 100.0;
        CWheelManager manager(&ground);
        read(manager, bytes, "sveh");
        manager.prepare();
        manager.setBrakes(0.5, 0);
        manager.retractGear();
        for (int i = 0; i < 8; ++i) {
            manager.step = 0.01;
            manager.weight = 2000.0;
            manager.bodyVelocity = SVector(1.0, -2.0, 40.0 - 5.0 * i);
            manager.worldVelocity = manager.bodyVelocity;
            manager.inertia = SVector(1000.0, 1000.0, 1000.0);
            manager.totalForce = manager.totalMoment = SVector();
            manager.computeForces();
            manager.animate(0.01);
            ground.altitude -= 0.2;
        }
        Discard lines;
        for (int i = 0; i <= manager.wheelCount(); ++i) manager.debugPrint(lines, i);
        manager.stopSounds();
        manager.resumeSounds();
        StringList files;
        manager.listFiles(files);
        read(manager, bytes, "hist");
        for (const char* type : {"sveh", "hist"}) {
            CCountingStream counting(type, 1, CStream::kTextMode);
            manager.writeTo(counting, nullptr, nullptr);
        }
        std::unique_ptr<CWheelManager> copy(manager.clone());
        copy->animate(0.01);
        manager.repairAll();
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
