// Calls the zylsdk methods for script keys, the callback period and the flight checks with
// arguments decoded from arbitrary bytes, as the running script: key names of any length and
// characters, periods, targets and tolerances of any size. The host answers the user object's
// values with the input's own floats (infinities and NaNs too) and checks the key names it is
// handed fit their buffers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plugins/pyhost/pyflightchecks.h"
#include "plugins/pyhost/scripthost.h"
#include "plugins/pyhost/testing/fuzz_arguments.h"

namespace {

float hostValue = 0;

std::int32_t fuzzUser(SDLLObjectRef* out) {
    *out = {1, 2, 3};
    return 1;
}
std::int32_t fuzzValue(const SDLLObjectRef* ref, float* value) {
    if (ref == nullptr || value == nullptr) std::abort();
    *value = hostValue;
    return 1;
}
float fuzzWrap180(float angle) { return std::isfinite(angle) ? std::remainder(angle, 360.0f) : angle; }
void* fuzzDefineKey(std::int32_t, const char* name, std::int32_t, std::int32_t) {
    if (name == nullptr || std::strlen(name) > 126) std::abort();
    return nullptr;
}

PyCFunction kMethods[] = {
    zylSetCallbackRate, zylDefineKey,    zylDefineKeyEvent, zylRemoveKeyEvent,    zylAltitudeCheckAGL,
    zylAltitudeCheckMSL, zylHeadingCheck, zylAirspeedCheck, zylVerticalRateCheck,
};

// The record the methods act on: a script whose file is not there, kept for the run.
CPythonScript* script = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzHost({fuzzHostFake(kHostGetUserObject, fuzzUser), fuzzHostFake(kHostGetObjectAGL, fuzzValue),
                   fuzzHostFake(kHostGetObjectMSL, fuzzValue), fuzzHostFake(kHostGetObjectMagneticHeading, fuzzValue),
                   fuzzHostFake(kHostGetObjectSpeed, fuzzValue),
                   fuzzHostFake(kHostGetObjectAltitudeRate, fuzzValue), fuzzHostFake(kHostWrap180, fuzzWrap180),
                   fuzzHostFake(kHostDefineKey, fuzzDefineKey)});
    script = new CPythonScript("fuzz.py", "fuzz", false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 12) return 0;
    std::memcpy(&hostValue, data, size < sizeof hostValue ? size : sizeof hostValue);
    // every other input as no script at all
    setRunningScript(size % 2 == 0 ? script : nullptr);
    fuzzarguments::callWithInput(kMethods, data, size);
    setRunningScript(nullptr);
    script->release();
    return 0;
}
