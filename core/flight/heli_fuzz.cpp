// Feeds arbitrary text to the helicopter as its description and as its history (the saved
// preferences), then steps its keys, runs a force step, writes its history and copies it; and
// to the hook subsystem as its description, then writes and copies it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/flight/helicopter.h"
#include "core/flight/hooksubsystem.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

// Initialised once per process, so the work folder and the throwing fatal handler serve all
// inputs.
const bool installed = [] {
    fuzztesting::enterWorkFolder("heli_fuzz");
    useFatalHandler(&throwFatal);
    return true;
}();

class FuzzHelicopter : public CHelicopter {
public:
    // Supplies by hand the step state that computeForces reads. Mass and weight match: 77.7 *
    // 32.174 is about 2,500.
    void evaluate() {
        subStep_ = 0.02;
        totalMass_ = 77.7;
        totalWeight_ = 2500.0;
        airVelocityBody_ = SVector(1.0, -2.0, 40.0);
        computeForces();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    // The frame step is a global; it is put back below on both paths, whether or not a fatal
    // report cut the run short.
    const std::int32_t step = frameStep;
    try {
        FuzzHelicopter vehicle;
        for (const char* type : {"sveh", "hist"}) {
            // The stream wants writable memory and the input is const, so each pass gets its own
            // copy.
            std::vector<char> bytes(data, data + size);
            CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
            vehicle.readFrom(stream, 1);
        }
        vehicle.bindControls();
        // One more than the repeat threshold, so a single press of a step key is enough to move
        // its control.
        frameStep = 8193;
        for (const char* key : {"fcyc", "rcyT", "upcl", "actr", "acta", "hmat", "hmit", "mfcy"})
            vehicle.helicopterKey(makeTag(key));
        (void)vehicle.angleOfAttack();
        (void)vehicle.sideslipAngle();
        CMemoryStream out(1 << 16, "hist", 1, CStream::kTextMode);
        vehicle.writeHistoryBody(out);
        std::unique_ptr<CWorldObject> copy(vehicle.clone());
        vehicle.evaluate();

        CHookSubsystem hook;
        std::vector<char> bytes(data, data + size);
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, CStream::kTextMode);
        hook.readFrom(stream, 1);
        CMemoryStream written(1 << 16, "sveh", 1, CStream::kTextMode);
        hook.writeBody(written);
        std::unique_ptr<CDependent> hookCopy(hook.clone());
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    frameStep = step;
    // These sums are shared by all helicopters; a remainder would make the next input's result
    // depend on this one.
    CHelicopter::resetRepeatAccumulators();
    return 0;
}
