// Test support for the compass-rose displays: the receivers' world (radios, navaids, a running
// situation) on a vehicle that also answers for an autopilot panel ('appl') and a course
// selector ('navg'), a 32-bit frame to draw into, and the display on the vehicle.
#pragma once

#include <string>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "core/base/testing/streamtext.h"
#include "core/math/vector.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/testing/receiver_testing.h"
#include "core/subsystems/navigationgage.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"

template <class Display>
class RoseDisplayWorld : public ReceiverWorldOn<COfferingVehicle> {
protected:
    static constexpr int kFrameSize = 400;

    RoseDisplayWorld() {
        panel.setUnitId(makeTag("appl"));
        panel.setOwner(&vehicle);
        selector.setUnitId(makeTag("navg"));
        selector.setOwner(&vehicle);
        vehicle.addReceiver(&panel);
        vehicle.addReceiver(&selector);
        display.setOwner(&vehicle);
    }
    ~RoseDisplayWorld() override {
        vehicle.removeReceiver(&selector);
        vehicle.removeReceiver(&panel);
    }

    // A description entry linking a source tag to a unit id.
    static std::string link(const char* tag, const char* unitId) {
        return std::string("<") + tag + ">\n<bgno>\n<grou>\n'" + unitId + "'\n<endo>\n";
    }
    // Reads the links (all three when none are given), connects, and places a square surface.
    void connect(int size, const std::string& links = link("ap__", "appl") + link("obs_", "navg")) {
        readFromText(display, "<bgno>\n" + links + "<endo>\n");
        display.connect();
        display.surface.setViewport(0, 0, size, size, nullptr);
    }
    void headTo(double degrees) { vehicle.setAngularPosition(SVector{0.0, degrees * 3.1415926535898 / 180.0, 0.0}); }
    void update() {
        ++world().elapsedMs;
        display.updateTimers();
    }
    void clearFrame() { frame.bytes().assign(frame.bytes().size(), 0); }
    // Whether any pixel within a pixel of (x, y) is lit.
    bool litNear(int x, int y) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (frame.pixel(x + dx, y + dy)) return true;
        return false;
    }
    static CSituation& world() { return *situation; }
    static std::uint32_t pixelOf(int r, int g, int b) {
        CDrawSurface::setColor(r, g, b);
        return CDrawSurface::currentPixel();
    }

    ScopedDrawState state;
    MappedFrame frame{kFrameSize, kFrameSize, 32};
    CAutopilotPanel panel;
    CNavigationGage selector;
    Display display;
};
