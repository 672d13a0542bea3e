// Feeds arbitrary bytes to the altitude display: the first byte picks text or binary mode, the
// next sixteen are the owner's altitude and climb (two doubles, feet and feet per second), the
// rest is the display's description. What was read is copied, connected on a vehicle with an
// autopilot panel, polled and drawn into a memory frame, the copy too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "cockpit/glass/collinsad.h"
#include "cockpit/glass/testing/fuzz_vehicle.h"
#include "core/base/stream.h"
#include "engine/testing/draw_state.h"
#include "support/testing/fuzz_testing.h"

namespace {

void drawAltitudeDisplay(CCollinsAD& display, CVehicle& vehicle) {
    display.setOwner(&vehicle);
    display.connect();
    float step = 0.05f;
    display.poll(step);
    display.drawingSurface().setViewport(10, 20, 120, 100, nullptr);
    display.draw();
    display.setBaro(display.baro() + 0.01f);
    display.setSelectedAltitude(display.selectedAltitude() + 100);
    display.setVerticalSpeed(display.verticalSpeed() - 10.0f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("collinsad");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 17) return 0;
    COfferingVehicle& vehicle = glassFuzzVehicle();
    double altitude = 0.0, climb = 0.0;
    std::memcpy(&altitude, data + 1, sizeof altitude);
    std::memcpy(&climb, data + 9, sizeof climb);
    SPosition at = vehicle.position();
    at.altitude = altitude;
    vehicle.setPosition(at);
    vehicle.setVelocityWorld(SVector{0.0, climb, 0.0});

    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 17, data + size);
    ScopedDrawState state;
    MappedFrame frame(160, 140, 32);
    try {
        CCollinsAD display;
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, mode);
        display.readFrom(in, 1);
        std::unique_ptr<CDependent> copy(display.clone());
        drawAltitudeDisplay(display, vehicle);
        if (auto* glass = dynamic_cast<CCollinsAD*>(copy.get())) drawAltitudeDisplay(*glass, vehicle);
    } catch (const fuzztesting::Fatal&) {
    }
    return 0;
}
