// XZVA's beacon in the default flight, drawn by the renderer and seen from a camera at the
// mast's foot: on every frame the program runs, the beacon turns its model's "light" node and
// the node calls the beacon's callback back exactly once (callbacks last one frame); and the
// beacon shows where it stands against the same frame without it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/testing/program_window.h"
#include "core/math/position.h"
#include "core/models/articmodel.h"
#include "core/models/modelmanager.h"
#include "core/sim/airportbeacon.h"
#include "core/sim/situation.h"

namespace {

using program_window::SFrame;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// Stands between the beacon and the node it found in its model: counts the node's calls of the
// beacon's callback and keeps the last heading the beacon turned it to.
class CCountingLightNode : public CArticNode {
public:
    explicit CCountingLightNode(CArticNode* inner) : inner_(inner) {}
    void setRotation(double pitch, double heading, double bank) override {
        lastHeading = heading;
        ++rotations;
        inner_->setRotation(pitch, heading, bank);
    }
    void addDrawCallback(const char* name, DrawCallback callback, void* user, int flags) override {
        callback_ = callback;
        user_ = user;
        inner_->addDrawCallback(name, &CCountingLightNode::counted, this, flags);
    }
    CArticNode* clone() const override { return inner_->clone(); }

    int calls = 0;
    int rotations = 0;
    double lastHeading = -1.0;

private:
    static void counted(void* self) {
        auto* node = static_cast<CCountingLightNode*>(self);
        ++node->calls;
        if (node->callback_) node->callback_(node->user_);
    }
    CArticNode* inner_;
    DrawCallback callback_ = nullptr;
    void* user_ = nullptr;
};

CAirportBeacon* beacon = nullptr;
CCountingLightNode* counter = nullptr;
CCamera* previousCamera = nullptr;
CWorldObject* previousCameraObject = nullptr;
CWorldObject* previousCurrentObject = nullptr;

CAirportBeacon* findBeacon() {
    CWorldObjectIter walker(situation->allObjects);
    while (CWorldObject* object = walker.getItem(true))
        if (auto* found = dynamic_cast<CAirportBeacon*>(object)) return found;
    return nullptr;
}

// The "light" node of the beacon's first level, as its model holds it.
CArticModel* modelLightNode() {
    CModelManager* models = beacon->activeModelManager();
    if (!models || models->getEntryCount() == 0) return nullptr;
    return CArticModelManager::findPartOf(models->entry(0)->model, "light");
}

// A plain camera on the beacon: the frame's view puts its eye 60 ft south of the mast's foot,
// looking north. The current and the camera objects would hand the current camera back to
// their own each frame, so the run has neither while it looks.
CCamera* beaconCamera = nullptr;

void lookAtTheBeacon() {
    if (!beaconCamera) beaconCamera = new CCamera;
    previousCamera = CCamera::currentCamera;
    previousCameraObject = gCameraObject;
    previousCurrentObject = gCurrentObject;
    gCameraObject = gCurrentObject = nullptr;
    beaconCamera->update(beacon);
    if (CVehicle* plane = userVehicle()) plane->clearGestalt(gestalt::visible);
}

void lookBack() {
    CCamera::currentCamera = previousCamera;
    gCameraObject = previousCameraObject;
    gCurrentObject = previousCurrentObject;
    if (CVehicle* plane = userVehicle()) plane->setGestalt(gestalt::visible);
    delete beaconCamera;
    beaconCamera = nullptr;
}

// Where the frame with the beacon differs from the frame without it, and how many of those
// pixels lie within the middle third of the frame's width (the mast stands ahead).
void checkTheBeaconShows() {
    const int before = counter->calls;
    const SFrame with = program_window::drawnFrame();
    check(counter->calls == before + 1, "a drawing of the beacon calls its light back once");
    beacon->clearGestalt(gestalt::visible);
    const SFrame without = program_window::drawnFrame();
    check(counter->calls == before + 1, "a drawing without the beacon calls nothing back");
    beacon->setGestalt(gestalt::visible);
    if (with.rgb.empty() || with.width != without.width) return check(false, "the renderer's frame can be read");
    int differ = 0, ahead = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (with.at(x, y) != without.at(x, y)) {
                ++differ;
                ahead += x > with.width / 3 && x < 2 * with.width / 3;
            }
    std::fprintf(stderr, "the beacon changes %d pixels, %d ahead\n", differ, ahead);
    check(differ > 100, "the beacon is drawn where it stands");
    check(ahead == differ, "the beacon stands ahead of the camera, in the middle of the frame");
}

constexpr int kFirstCounted = 5;
constexpr int kLastCounted = 15;
int callsBefore = 0;
double headingBefore = 0.0;
SVector orientationBefore;

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        beacon = findBeacon();
        if (!beacon || !beacon->lightNode() || !modelLightNode()) {
            check(false, "XZVA's beacon stands with the \"light\" node of its model");
            quitRequested = 1;
            return;
        }
        std::fprintf(stderr, "beacon %s, lens %d\n", beacon->getName().text(), beacon->getLensSequence());
        static CCountingLightNode node(beacon->lightNode());
        counter = &node;
        beacon->setLightNode(counter);
        lookAtTheBeacon();
        return;
    }
    if (f < kFirstCounted - 1 || !counter) return;
    CArticModel* light = modelLightNode();
    SVector orientation;
    if (light) light->getRelativeOrientation(orientation);
    if (f >= kFirstCounted) {
        // The frame before this trace ran the situation once: one turn, one call.
        std::fprintf(stderr, "frame %d: %d callback calls, heading %.4f\n", f, counter->calls - callsBefore,
                     counter->lastHeading);
        check(counter->calls - callsBefore == 1, "the \"light\" node calls the beacon back once every frame");
        check(counter->lastHeading != headingBefore, "the beacon turns its light every frame");
        check(counter->lastHeading == beacon->angle(), "the node turns to the beacon's angle");
        check(orientation.x != orientationBefore.x || orientation.y != orientationBefore.y ||
                  orientation.z != orientationBefore.z,
              "the model's \"light\" node turns");
    }
    callsBefore = counter->calls;
    headingBefore = counter->lastHeading;
    orientationBefore = orientation;
    if (f == kLastCounted) {
        checkTheBeaconShows();
        lookBack();
        quitRequested = 1;
    }
}

int lookAtTheBeaconOverFrames() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    program_window::resumeDefaultSituation();
    if (const int failed = program_window::openProgramWindow()) return failed;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    run.check(run.flightFrame >= 0 && run.frame - run.flightFrame >= kLastCounted, "the script ran to its end");
    return run.failures;
}

TEST(BeaconWindow, TheLightNodeCallsTheBeaconBackEveryFrameAndTheBeaconShows) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(lookAtTheBeaconOverFrames()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
