// Feeds arbitrary bytes to a glass display's description: the dependent's tags and the four
// source links. The first byte picks text or binary mode; the rest is the stream. What was
// read is copied, connected on a vehicle with an autopilot panel, polled and asked for itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/glass/glassdisplay.h"
#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/radio/autopilotpanel.h"
#include "support/testing/fuzz_testing.h"

namespace {

void exerciseDisplay(CGlassDisplay& display, CVehicle& vehicle) {
    display.setOwner(&vehicle);
    display.connect();
    float step = 0.05f;
    display.poll(step);
    EventMessage asked;
    asked.group = display.unitId();
    display.receiveMessage(kMessageGetData, asked.group, asked);
    display.brighter();
    display.dimmer();
    (void)display.indicatedAirspeed();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("glassdisplay");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static COfferingVehicle vehicle;
    static CAutopilotPanel panel;
    static bool wired = false;
    if (!wired) {
        panel.setUnitId(makeTag("appl"));
        panel.setOwner(&vehicle);
        vehicle.addReceiver(&panel);
        wired = true;
    }
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    try {
        CGlassDisplay display(makeTag("cpfd"));
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, mode);
        display.readFrom(in, 1);
        std::unique_ptr<CDependent> copy(display.clone());
        exerciseDisplay(display, vehicle);
        if (auto* glass = dynamic_cast<CGlassDisplay*>(copy.get())) exerciseDisplay(*glass, vehicle);
    } catch (const fuzztesting::Fatal&) {
    }
    return 0;
}
