// Feeds arbitrary text to both aero managers as a description (airfoils, elements, surfaces,
// tables and coefficients), then the same text to the section manager as a saved state; then
// each is prepared, bound to a mixer with every channel name, stepped, written and copied. A
// corrupt description can only end in the fatal report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/flight/aeromanager.h"
#include "core/object/alerthook.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "core/object/testing/object_world.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

void quietAlert(const char*) {}

// Knows every channel name; each reads 15 degrees, half travel.
class AnyMixer : public CControlMixerLink {
public:
    int findChannel(const char*) const override { return 1; }
    float rawValue(int) const override { return 15.0f; }
    float value(int) const override { return 0.5f; }
};

// The managers without their dump files, which would land in the caller's folder.
template <class Manager>
class Quiet : public Manager {
public:
    void readFinished() override {
        this->outputMode = 0;
        Manager::readFinished();
    }
};

const bool installed = [] {
    fuzztesting::enterWorkFolder("aeromanager_fuzz");
    useFatalHandler(&throwFatal);
    useAlertFunction(&quietAlert);
    return true;
}();

void read(CAeroBaseManager& manager, std::vector<char> bytes, const char* type) {
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
    manager.readFrom(stream, 1);
}

void step(CAeroBaseManager& manager) {
    manager.prepare();
    manager.placeElements(SVector(0.0, 0.0, -1.0));
    manager.velocity = SVector(1.0, -5.0, 120.0);
    manager.angularRate = SVector(0.1, 0.0, -0.1);
    manager.updateAirflow(0.02f);
    manager.setHeightAboveGround(5.0f);
    manager.computeCoefficients();
    manager.computeForces();
    (void)manager.totalForce();
    (void)manager.totalMoment();
    (void)manager.maxLiftFactor();
    manager.stepTurbulence(5.0f, 1.0f, 0.02f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    const std::vector<char> bytes(data, data + size);
    static const AnyMixer mixer;
    try {
        Quiet<CWingSectionManager> sections;
        read(sections, bytes, "sveh");
        sections.bindControlMixer(&mixer);
        step(sections);
        read(sections, bytes, "levl");
        for (const char* out : {"sveh", "hist"}) {
            CCountingStream counting(out, 1, CStream::kTextMode);
            sections.writeTo(counting, nullptr, nullptr);
        }
        std::unique_ptr<CAeroBaseManager> copy(sections.clone());
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    try {
        Quiet<CAeroCenterManager> centres;
        read(centres, bytes, "sveh");
        double flap = 0.3;
        centres.setFlapSource(&flap);
        step(centres);
        std::unique_ptr<CAeroBaseManager> copy(centres.clone());
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
