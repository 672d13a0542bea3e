// Feeds arbitrary bytes to a glass display's description: the dependent's tags and the
// source links. The first byte picks text or binary mode (bit 0) and the display (bits 1-2:
// the glass base, the multifunction navigation display, the navigation display); the rest is
// the stream. What was read is copied, connected on a vehicle with an autopilot panel, a course
// selector and a weather radar, polled through every format, its controls worked, and asked
// for itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/glass/collinsmnd.h"
#include "cockpit/glass/collinsnd.h"
#include "cockpit/glass/glassdisplay.h"
#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/radio/autopilotpanel.h"
#include "core/subsystems/navigationgage.h"
#include "core/subsystems/weatherradar.h"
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
    if (auto* mnd = dynamic_cast<CCollinsMND*>(&display)) {
        for (int format = 0; format < 5; ++format) {
            mnd->format = format;
            mnd->updateTimers();
            mnd->headingUp(7);
            mnd->courseDown(400);
        }
    }
    if (auto* nd = dynamic_cast<CCollinsND*>(&display)) {
        for (int source = 0; source < 6; ++source) {
            nd->setCourseSource(source);
            nd->setBearingSource(source);
            nd->updateTimers();
        }
        nd->setCourse(nd->getCourse() + 1);
        nd->setBearing(nd->getBearing() - 1);
    }
}

CGlassDisplay* makeFuzzedDisplay(int kind) {
    switch (kind) {
        case 1:
            return new CCollinsMND;
        case 2:
            return new CCollinsND;
        default:
            return new CGlassDisplay(makeTag("cpfd"));
    }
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
    static CNavigationGage selector;
    static CWeatherRadar radar;
    static bool wired = false;
    if (!wired) {
        panel.setUnitId(makeTag("appl"));
        selector.setUnitId(makeTag("navg"));
        radar.setUnitId(makeTag("wrdr"));
        for (CDependent* source : {static_cast<CDependent*>(&panel), static_cast<CDependent*>(&selector),
                                   static_cast<CDependent*>(&radar)}) {
            source->setOwner(&vehicle);
            vehicle.addReceiver(source);
        }
        wired = true;
    }
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const int kind = (data[0] >> 1) & 3;
    std::vector<char> bytes(data + 1, data + size);
    try {
        std::unique_ptr<CGlassDisplay> display(makeFuzzedDisplay(kind));
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, mode);
        display->readFrom(in, 1);
        std::unique_ptr<CDependent> copy(display->clone());
        exerciseDisplay(*display, vehicle);
        if (auto* glass = dynamic_cast<CGlassDisplay*>(copy.get())) exerciseDisplay(*glass, vehicle);
    } catch (const fuzztesting::Fatal&) {
    }
    return 0;
}
