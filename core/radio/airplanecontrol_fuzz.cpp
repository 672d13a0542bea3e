// Feeds arbitrary bytes to the airplane's autopilot command set as its description ('apAI'):
// the holds it engages with given or current targets and the modules of its manager ('atop').
// The first byte picks text or binary mode and the caller; the rest is the stream. What was
// read is then run integrated and animated, pressed through every key command and copied.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/testing/airplaneap_testing.h"
#include "core/radio/testing/ap_airplane.h"
#include "support/testing/fuzz_testing.h"

namespace {

constexpr const char* kFuzzedCommandKeys[] = {"hovr", "pttr", "mxvr", "zvrt", "mvrt", "aagl", "ahld", "hhld", "phld",
                                              "bhld", "shld", "vrhl", "aabu", "aabd", "albu", "albd", "hdbu", "hdbd",
                                              "ptbu", "ptbd", "bnbu", "bbdn", "spbu", "spbd", "vrbu", "vrbd"};

void runCommandSet(CAirplaneControl& control, CApTestAirplane& plane) {
    plane.setPhysicsMode();
    control.update();
    for (const char* key : kFuzzedCommandKeys) {
        control.keyCommand(makeTag(key));
        control.keyCommand(makeTag(key));
    }
    control.update();
    std::unique_ptr<CVehiclePart> copy(control.clone());
    plane.setAnimatedMode();
    control.update();
    control.holdHeading(0.5);
    control.holdAltitude(3000.0);
    control.update();
    control.removeUnownedModules();
    control.reset();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("airplanecontrol");
    static ScopedApRegistry registry{
        {"aagl", &newTestApModule<'a', 'a', 'g', 'l'>}, {"aalt", &newTestApModule<'a', 'a', 'l', 't'>},
        {"ahdg", &newTestApModule<'a', 'h', 'd', 'g'>}, {"apit", &newTestApModule<'a', 'p', 'i', 't'>},
        {"ayaw", &newTestApModule<'a', 'y', 'a', 'w'>}, {"aspd", &newTestApModule<'a', 's', 'p', 'd'>},
        {"avrh", &newTestApModule<'a', 'v', 'r', 'h'>}, {"zhdg", &newTestApModule<'z', 'h', 'd', 'g'>},
        {"zalt", &newTestApModule<'z', 'a', 'l', 't'>}};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static CApTestAirplane plane;
    plane.setStep(0.05);
    plane.setAltitudes(3000.0, 200.0);
    plane.setAngles(0.05, 1.0, -0.1);
    plane.flyLevel(150.0);
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const char* caller = (data[0] & 2) ? "levl" : "sveh";
    std::vector<char> bytes(data + 1, data + size);
    try {
        CAirplaneControl control;
        control.setAirplane(&plane);
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), caller, 1, mode);
        control.readFrom(in, 1);
        runCommandSet(control, plane);
    } catch (const fuzztesting::Fatal&) {
    }
    return 0;
}
