// Feeds arbitrary bytes to the turbine sound sets as their descriptions. The first byte picks
// text or binary mode and the set; the rest is the stream. The set is then bound and run through
// engine, propeller and auxiliary unit starts and shutdowns, every sound recorded, not played.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/vehsfx/jetsfx.h"
#include "core/vehsfx/testing/sfx_testing.h"
#include "core/vehsfx/turbopropsfx.h"
#include "core/vehsfx/unifiedsfx.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

std::unique_ptr<CVehicleSfx> makeTurbineFuzzSet(int kind, CSfxVehicle& vehicle) {
    switch (kind) {
        case 0:
            return std::make_unique<CSingleEngineTurboPropSfx>(vehicle);
        case 1:
            return std::make_unique<CDualEngineTurboPropSfx>(vehicle);
        case 2:
            return std::make_unique<CDualEngineJetSfx>(vehicle);
        default:
            return std::make_unique<CUnifiedVehicleSfx>(vehicle);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("turbinesfx_fuzz");
    // A fatal error raised while the bytes are read or run then unwinds to the catch below instead
    // of ending the process.
    useFatalHandler(&fuzztesting::throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    // Bits 1 and 2 choose the set and higher bits are ignored: 0x05 gives text mode from bit 0,
    // and 5 >> 1 = 2 selects the twin jet.
    const int kind = (data[0] >> 1) % 4;
    std::vector<char> bytes(data + 1, data + size);
    CRecordingSfxSound sound;
    CScriptedSfxEngine left, right, apu;
    left.apu = &apu;
    CScriptedSfxVehicle vehicle;
    vehicle.engines = {&left, &right};
    // At half a second a frame, the 2 second pitch ramp takes four updates and the 3 second
    // propeller fade takes six.
    vehicle.step = 0.5;
    try {
        std::unique_ptr<CVehicleSfx> set = makeTurbineFuzzSet(kind, vehicle);
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sfxd", 1, mode);
        set->readFrom(in, 1);
        set->bind(SfxCamera{true});
        set->activate();
        // Running and off each come twice in a row, so frames without a state change are stepped
        // too. Starting straight after stopping is a relight.
        const int states[] = {kSfxEngineMotoring, kSfxEngineStarting, kSfxEngineRunning, kSfxEngineRunning,
                              kSfxEngineStopping, kSfxEngineStarting, kSfxEngineOff,      kSfxEngineOff};
        int frame = 0;
        for (int state : states) {
            left.status = right.status = apu.status = state;
            // The factor climbs from 0 to 0.4 x 7 = 2.8. As turbopropPitch() maps 1 to the low
            // pitch and 2 to the high one, the run goes past both ends of the range.
            left.spool = right.spool = apu.spool = 0.4 * frame;
            left.soundSpeed = right.soundSpeed = 0.2f * static_cast<float>(frame);
            left.propSpeed = right.propSpeed = 0.1f * static_cast<float>(frame);
            sound.playbackSample = 300 * frame;
            set->update();
            // Ending the newest voice makes the next frame meet one that stopped by itself, which
            // is the path that restarts sounds.
            if (!sound.started.empty()) sound.endVoice(sound.started.back());
            ++frame;
        }
        StringList files;
        set->listFiles(files);
        set->viewChanged(SfxCamera{false});
        set->update();
        set->silence();
    } catch (const fuzztesting::Fatal&) {
        // The unwinding has already destroyed the set here; the sound, engines and vehicle are
        // declared outside the try, so they outlive it.
        resetGtfoForTests();
    }
    return 0;
}
