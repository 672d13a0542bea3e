// The trainer's flaps in the default flight's first spot view, drawn by the renderer: with
// the master switch on, the flap lever taken to its last detent moves the flap channel, the
// wing sections key the model's flap parts to 1, and the wing's pixels differ from the same
// frame with the flaps keyed at 0.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/testing/program_window.h"
#include "core/flight/airplane.h"
#include "core/models/modelmanager.h"
#include "core/object/eventmsg.h"
#include "core/subsystems/flapcontrol.h"
#include "support/tag.h"

namespace {

using program_window::drawnFrame;
using program_window::SFrame;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr const char* kFlaps[] = {"FlapLeft", "FlapRight"};

float flapKey(CKeyframeModelManager& models) {
    float visibility = 0.0f, key = -1.0f;
    models.getPartState(kFlaps[0], visibility, key, makeTag("comp"));
    return key;
}

// The frame with and without the airplane: where they differ is the airplane.
struct SPlaneView {
    SFrame with, without;
};

SPlaneView viewPlane(CVehicle& plane) {
    SPlaneView v;
    v.with = drawnFrame();
    plane.clearGestalt(gestalt::visible);
    v.without = drawnFrame();
    plane.setGestalt(gestalt::visible);
    return v;
}

void checkFlaps() {
    auto* plane = dynamic_cast<CAirplane*>(userVehicle());
    if (!plane) return check(false, "the trainer flies");
    auto* models = dynamic_cast<CKeyframeModelManager*>(plane->activeModelManager());
    auto* lever = dynamic_cast<CFlapControl*>(plane->control(CAeroControlAccess::kFlap));
    if (!models || !lever) return check(false, "the trainer has its keyframe model and its flap lever");
    check(flapKey(*models) == 0.0f, "flaps up key the flap parts at 0");

    // The flap motor runs on the bus the master switch feeds.
    EventMessage master(plane);
    master.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("st8t")));
    master.setIntValue(1);
    master.send(kMessageSetData, makeTag("mstr"), 0);
    lever->fullFlaps();
    for (int i = 0; i < 1200 && lever->getFlapFraction() < 1.0; ++i) run.runUndrawnFrame();
    check(lever->getFlapFraction() >= 1.0, "the flaps run down to their last detent");
    // The mixer hands the surfaces the lever's value of the step before.
    for (int i = 0; i < 5; ++i) run.runUndrawnFrame();
    check(flapKey(*models) == 1.0f, "flaps at 30 key the flap parts at 1");
    const SPlaneView down = viewPlane(*plane);
    // The same moment with the flaps keyed up: nothing but the flaps differs.
    for (const char* part : kFlaps) models->setPartKey(part, 1.0f, 0.0f);
    const SPlaneView up = viewPlane(*plane);
    if (down.with.rgb.empty() || down.with.width != up.with.width)
        return check(false, "the renderer's frame can be read");

    int planePixels = 0, moved = 0;
    for (int y = 0; y < down.with.height; ++y)
        for (int x = 0; x < down.with.width; ++x) {
            const bool drawn = down.with.at(x, y) != down.without.at(x, y) || up.with.at(x, y) != up.without.at(x, y);
            planePixels += drawn;
            moved += drawn && down.with.at(x, y) != up.with.at(x, y);
        }
    check(planePixels > 200, "the airplane shows");
    check(moved > 20, "the flaps down change the wing's pixels");
    check(moved < planePixels / 2, "only the flaps change");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame != run.flightFrame + 3) return;
    checkFlaps();
    quitRequested = 1;
}

TEST(TrainerSurfacesWindow, FlapsAtThirtyChangeTheWingsPixelsInTheSpotView) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(program_window::runFlightScript(run, onShell, 3, program_window::openProgramWindow)),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
