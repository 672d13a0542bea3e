// Feeds arbitrary text to the rotor manager's reader (rotor entries with their tables,
// controls, part lists and wear records), or to one rotor's, as a description, a saved state
// or a history; then prepares, steps the rotor system, writes it in every mode and clones it.
// A corrupt description can only end in the fatal report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/propulsion/rotor.h"
#include "core/propulsion/rotormanager.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

const bool installed = [] {
    fuzztesting::enterWorkFolder("rotormanager_fuzz");
    useFatalHandler(&throwFatal);
    return true;
}();

const char* const kRotorFuzzTypes[] = {"sveh", "levl", "hist"};

void stepRotors(CRotorManager& manager) {
    manager.prepare();
    manager.setTimeStep(0.02f);
    for (int i = 0; i < 20; ++i) {
        manager.addTorque(500.0f);
        manager.setAirDensity(0.002f);
        manager.setMotion({1, -2, 30}, {0, -2, 30}, {0.1, 0.2, 0.3});
        manager.setHeightAboveGround(5.0f);
        manager.setClimbRate(-2.0f);
        manager.update();
        // The file's part lists and pitch and flap ranges key the parts.
        manager.animateAll(0.02f);
    }
    manager.animateAll(0.0f);
    (void)manager.sumForces();
    (void)manager.sumMoments();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    if (size == 0) return 0;
    const char* type = kRotorFuzzTypes[data[0] % 3];
    const bool oneRotor = (data[0] / 3) % 2 == 1;
    std::vector<char> bytes(data + 1, data + size);
    try {
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
        CRotorManager manager;
        if (oneRotor) {
            auto* rotor = new CRotor;
            manager.addRotor(rotor);
            rotor->readFrom(stream, 1);
        } else {
            manager.readFrom(stream, 1);
        }
        std::unique_ptr<CRotorManager> copy(manager.clone());
        stepRotors(manager);
        for (const char* out : kRotorFuzzTypes) {
            CCountingStream counting(out, 1, CStream::kTextMode);
            manager.writeTo(counting, nullptr, nullptr);
        }
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
