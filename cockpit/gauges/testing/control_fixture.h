// Test support for panel controls (buttons, knobs, switches): a world of their own, a sound
// recorder and one subsystem of a group on a vehicle that offers it their messages; a gauge
// read from a description at a place of the test's choosing, and what its drawing leaves at a
// point of a small 8-bit frame. Frame sets whose frame k reads back as palette index k + 1 come
// from ScopedGaugeArt::writeNeedleFrames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cockpit/framework/gauge.h"
#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

class ControlGaugeTest : public ::testing::Test {
protected:
    // The subsystem answers `group`; gauges read `size` ("x y width height") before their body.
    ControlGaugeTest(const char* group, const char* size) : subsystem(group), size_(size) {
        vehicle.below.push_back(&subsystem);
    }

    std::string describe(const std::string& body) const { return "<bgno>\n<size>\n" + size_ + body + "<endo>\n"; }
    void connectAndRead(CGauge& gauge, const std::string& body) {
        readPanelObject(gauge, describe(body));
        gauge.connect(&vehicle, nullptr);
        gauge.update();
    }
    // The palette index the gauge's needle pass leaves at (px, py); 0 for nothing.
    int drawnFrame(CGauge& gauge, int px = 11, int py = 11) {
        return drawnBy([&gauge] { gauge.drawNeedles(); }, px, py);
    }
    // The same for the panel's pass of one layer.
    int drawnLayer(CGauge& gauge, int drawnLayer) {
        return drawnBy([&gauge, drawnLayer] { gauge.drawLayer(drawnLayer); }, 11, 11);
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    CGaugeSoundRecorder sounds;
    CValueTestSubsystem subsystem;
    CGaugeTestVehicle vehicle;

private:
    template <class Draw>
    int drawnBy(Draw draw, int px, int py) {
        MappedFrame frame(64, 160, 8);
        setClipWindow(0, 0, 63, 159);
        draw();
        return static_cast<int>(frame.pixel(px, py));
    }

    std::string size_;
};
