// Feeds arbitrary bytes to the sound sets as their descriptions. The first byte picks text or
// binary mode and the set; the rest is the stream. The set is then bound and run for a few
// frames through an engine start and shutdown, with every sound recorded, not played.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/vehsfx/pistonsfx.h"
#include "core/vehsfx/testing/sfx_testing.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

// The caller passes 0 to 3, so the default case stands for 3. The set keeps a reference to the
// vehicle, which must outlive it.
std::unique_ptr<CVehicleSfx> makeFuzzedSet(int kind, CSfxVehicle& vehicle) {
    switch (kind) {
        case 0:
            return std::make_unique<CVehicleSfx>(vehicle);
        case 1:
            return std::make_unique<CPlaneSfx>(vehicle);
        case 2:
            return std::make_unique<CSingleEnginePlaneSfx>(vehicle);
        default:
            return std::make_unique<CDualEnginePlaneSfx>(vehicle);
    }
}

// Drives only the engine passed in, which is the left one; the right one keeps its initial state.
void runFuzzedSet(CVehicleSfx& set, CScriptedSfxVehicle& vehicle, CScriptedSfxEngine& engine,
                  CRecordingSfxSound& sound) {
    set.bind(SfxCamera{true});
    set.activate();
    const int states[] = {kSfxEngineStarting, kSfxEngineRunning, kSfxEngineRunning, kSfxEngineStopping,
                          kSfxEngineOff,      kSfxEngineMotoring, kSfxEngineOff};
    int frame = 0;
    for (int state : states) {
        engine.status = state;
        engine.rpm = 1.0 + 0.3 * frame;
        // Over the seven frames this gives 0, 0, 2, 2, 0, 0, 2: two touchdowns with a lift-off
        // between them.
        vehicle.contact = frame & 2;
        vehicle.flapSelected = frame;
        vehicle.flapIndication = frame;
        // Reaches 240 in the last frame, beyond the speeds at which update caps the roll and rain
        // volumes.
        vehicle.v = {40.0 * frame, 0.0, 0.0};
        set.update();
        // Ending the newest voice makes the next update meet a handle that no longer plays.
        if (!sound.started.empty()) sound.endVoice(sound.started.back());
        ++frame;
    }
    StringList files;
    set.listFiles(files);
    set.viewChanged(SfxCamera{false});
    set.update();
    set.silence();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("vehsfx_fuzz");
    // Turns a fatal error into an exception, which the catch below needs to end one input and go
    // on with the next.
    useFatalHandler(&fuzztesting::throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    // A first byte of 5 has bit 0 set, so text mode, and 5 >> 1 is 2, which picks the
    // single-engine set.
    const int kind = (data[0] >> 1) % 4;
    std::vector<char> bytes(data + 1, data + size);
    CRecordingSfxSound sound;
    CScriptedSfxEngine left, right;
    CScriptedSfxVehicle vehicle;
    vehicle.engines = {&left, &right};
    vehicle.hasPower = vehicle.hasFlapControl = vehicle.hasElt = true;
    vehicle.power = vehicle.elt = 1;
    vehicle.precipitation = true;
    // The value update compares with for rain, so the rain loop is reached.
    vehicle.precipKind = 0x2000;
    vehicle.radioState.audioPanel = vehicle.radioState.markerSelected = vehicle.radioState.outerLit = true;
    vehicle.radioState.adfSelected = true;
    vehicle.radioState.adfIdent = "AB1";
    try {
        // Owned inside the try block, so the set stops its voices before the recorder, engines and
        // vehicle go away, also when an exception unwinds.
        std::unique_ptr<CVehicleSfx> set = makeFuzzedSet(kind, vehicle);
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sfxd", 1, mode);
        set->readFrom(in, 1);
        runFuzzedSet(*set, vehicle, left, sound);
    } catch (const fuzztesting::Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
