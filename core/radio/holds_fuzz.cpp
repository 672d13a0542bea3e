// Feeds arbitrary bytes to the descriptions of the attitude, heading and vertical holds with
// their nested inner holds. The first byte picks the hold, text or binary mode and the caller;
// the rest is the stream. What was read is written and read back, then engaged and flown a
// few steps on a test airplane.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/radio/headinghold.h"
#include "core/radio/testing/ap_rig.h"
#include "core/radio/verticalholds.h"
#include "support/testing/fuzz_testing.h"

namespace {

CAirplaneAp* newFuzzedHold(int which) {
    switch (which) {
        case 0:
            return new CABankHold;
        case 1:
            return new CAPitchHold;
        case 2:
            return new CAHeadingHold;
        case 3:
            return new CALateralBeamSteering;
        case 4:
            return new CAVerticalRateHold;
        case 5:
            return new CAAltitudeHold;
        case 6:
            return new CAAGLHold;
        default:
            return new CAVerticalBeamSteering;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("holds");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int which = data[0] & 7;
    const int mode = (data[0] & 8) ? CStream::kBinaryMode : CStream::kTextMode;
    const char* caller = (data[0] & 16) ? "levl" : "sveh";
    std::vector<char> bytes(data + 1, data + size);
    try {
        ApTestRig<> rig;
        rig.plane.flyLevel(200.0);
        rig.plane.setAltitudes(3000.0, 500.0);
        CAirplaneAp* hold = newFuzzedHold(which);
        rig.manager.addModule(hold);
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), caller, 1, mode);
        hold->readFrom(in, 1);
        const std::unique_ptr<CAirplaneAp> back(hold->clone());
        writeAndReadBack(*hold, *back, caller, mode);
        CSegment path(SPosition(), rig.plane.position());
        rig.manager.engage(hold->classTag, 100.0);
        rig.manager.engageSegment(hold->classTag, path);
        for (int step = 0; step < 3; ++step) rig.manager.update();
        rig.manager.pitchCommand();
        rig.manager.bankCommand();
    } catch (const fuzztesting::Fatal&) {
    }
    return 0;
}
