// Feeds arbitrary bytes to the autopilot manager's description: its 'loop' entries with the
// modules' gains, limits and gain tables, and 'fcsf'. The first byte picks text or binary
// mode and the caller (a vehicle description or a situation); the rest is the stream. What
// was read is written and read back, copied, engaged and run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/radio/airplaneap.h"
#include "core/radio/testing/airplaneap_testing.h"
#include "support/testing/fuzz_testing.h"

namespace {

void writeApBack(CAirplaneApManager& manager, const char* caller, int mode) {
    CCountingStream counting(caller, 1, mode);
    manager.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, caller, 1, mode);
    manager.writeTo(out, nullptr, nullptr);
    out.rewind();
    CAirplaneApManager back;
    back.readFrom(out, 1);
    if (back.moduleCount() != (makeTag(caller) == makeTag("sveh") ? manager.moduleCount() : 0u)) std::abort();
}

void runAp(CAirplaneApManager& manager) {
    CSegment path;
    manager.engageHeadingHold(0.5);
    manager.engagePitchHold(0.1);
    manager.engageLateralBeam(path);
    manager.engageAltitudeHold(3000.0);
    manager.setHalfBank(1);
    manager.update();
    manager.pitchCommand();
    manager.bankCommand();
    manager.setSimplifiedMode();
    manager.engageHeadingHold(0.2);
    manager.update();
    manager.releaseChannels(2);
    manager.disengageByTag(makeTag("apit"));
    manager.toggleByTag(makeTag("aalt"), 10.0);
    manager.update();
    std::unique_ptr<CAirplaneApManager> copy(manager.clone());
    copy->update();
    copy->removeModules(1);
    manager.disengageAll();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("airplaneap");
    // A wrong class under 'ahdg' keeps the fatal path in reach.
    static ScopedApRegistry registry{
        {"ahdg", &newTestApModule<'a', 'y', 'a', 'w'>}, {"ayaw", &newTestApModule<'a', 'y', 'a', 'w'>},
        {"apit", &newTestApModule<'a', 'p', 'i', 't'>}, {"aalt", &newTestApModule<'a', 'a', 'l', 't'>},
        {"albs", &newTestApModule<'a', 'l', 'b', 's'>}, {"zhdg", &newTestApModule<'z', 'h', 'd', 'g'>},
        {"zpit", &newTestApModule<'z', 'p', 'i', 't'>}};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static CTestApVehicle vehicle;
    vehicle.setStep(0.05);
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const char* caller = (data[0] & 2) ? "levl" : "sveh";
    std::vector<char> bytes(data + 1, data + size);
    try {
        CAirplaneApManager manager;
        manager.setOwner(&vehicle);
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), caller, 1, mode);
        manager.readFrom(in, 1);
        writeApBack(manager, caller, mode);
        runAp(manager);
    } catch (const fuzztesting::Fatal&) {
    }
    return 0;
}
