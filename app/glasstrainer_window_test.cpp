// The glass trainer in the program, drawn in its software frame at 1024 x 768 on the default
// flight: once the master has powered the avionics, the primary flight display shows sky above
// ground, banks either way tilt its horizon opposite ways by about the bank's slope, and the
// navigation display draws its compass rose over the panel art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gauge.h"
#include "core/object/eventmsg.h"
#include "core/sim/simobject.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"

namespace {

using program_window::bareFrame;
using program_window::panelGauge;
using program_window::screenRect;
using program_window::SFrame;
using program_window::SRect;
using program_window::softwareFrame;
using program_window::userPanel;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// The flight starts with the glass trainer instead of the trainer.
void chooseGlassTrainer() { program_window::setProgramSetting("startupAircraft", "zylhawkg.nfo"); }

bool setMaster(std::int32_t value) {
    EventMessage message;
    message.dataType = msgtype::intType;
    message.group = makeTag("mstr");
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("st8t")));
    message.setIntValue(value);
    CVehicle* user = userVehicle();
    if (!user) return false;
    user->receiveMessage(kMessageSetData, message.group, message);
    return message.responder != nullptr;
}

int channel(std::uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }
// The display's sky is blue, its ground brown (red over green over blue, green above half the
// red), whatever the brightness; the aircraft symbol's red and yellow are neither.
bool isSkyPixel(std::uint32_t p) { return channel(p, 0) > channel(p, 16) + 40; }
bool isGroundPixel(std::uint32_t p) {
    const int r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
    return r > 40 && r > g && g > b && 2 * g > r && 10 * g < 9 * r;
}

// The horizon in a column of the display: the lowest sky pixel when ground lies below it (the
// ladder's marks and digits sit inside the sky and ground, the horizon line between); -1 when
// the column does not cross the sphere's horizon.
int horizonRow(const SFrame& f, const SRect& r, int x) {
    int lowestSky = -1;
    for (int y = r.top; y < r.bottom; ++y)
        if (isSkyPixel(f.at(x, y))) lowestSky = y;
    if (lowestSky < 0) return -1;
    int ground = 0;
    for (int y = lowestSky + 1; y < r.bottom; ++y) ground += isGroundPixel(f.at(x, y));
    return ground >= 5 ? lowestSky : -1;
}

// The horizon's slope in rows per column over every column of the display that crosses it: the
// median of the slopes between columns at least 8 apart, so that columns where a digit or the
// aircraft symbol hides the horizon do not bend it. `columns` tells how many crossed.
double horizonSlope(const SFrame& f, const SRect& r, int& columns) {
    std::vector<std::pair<int, int>> points;
    for (int x = r.left; x < r.right; ++x)
        if (const int y = horizonRow(f, r, x); y >= 0) points.emplace_back(x, y);
    columns = static_cast<int>(points.size());
    std::vector<double> slopes;
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j)
            if (points[j].first - points[i].first >= 8)
                slopes.push_back(static_cast<double>(points[j].second - points[i].second) /
                                 (points[j].first - points[i].first));
    if (slopes.empty()) return 0.0;
    std::nth_element(slopes.begin(), slopes.begin() + static_cast<std::ptrdiff_t>(slopes.size() / 2), slopes.end());
    return slopes[slopes.size() / 2];
}

// The frame with the user vehicle banked by `bank` radians, its attitude put back after.
SFrame bankedFrame(double bank) {
    auto* vehicle = dynamic_cast<CSimulatedObject*>(userVehicle());
    if (!vehicle) return {};
    double pitch = 0.0, heading = 0.0, level = 0.0;
    vehicle->getAngularPositionParts(pitch, heading, level);
    vehicle->setOrientation(SVector{pitch, heading, bank});
    SFrame frame = softwareFrame(true);
    vehicle->setOrientation(SVector{pitch, heading, level});
    return frame;
}

void checkPfd(CCockpit& panel) {
    CGauge* pfd = panelGauge(panel, "cpfd");
    if (!pfd) return check(false, "the glass trainer's panel has its flight display");
    const SRect r = screenRect(*pfd);
    const SFrame level = bankedFrame(0.0);
    if (level.width != 1024) return check(false, "the 1024 x 768 software frame can be read");
    int columns = 0;
    const double levelSlope = horizonSlope(level, r, columns);
    check(columns > 30, "the level sphere shows sky above ground across it");
    check(std::fabs(levelSlope) < 0.08, "the level horizon lies level");

    // A bank of 20 degrees either way tilts the horizon, one way for each.
    double slope[2] = {};
    for (int side = 0; side < 2; ++side) {
        const SFrame banked = bankedFrame(side == 0 ? 0.349 : -0.349);
        slope[side] = horizonSlope(banked, r, columns);
        check(columns > 30, "the banked sphere shows its horizon across it");
    }
    check(slope[0] * slope[1] < 0, "banks either way tilt the horizon opposite ways");
    // tan 20 degrees is 0.36; the pixel steps of a 40-pixel sphere and the marks over it leave
    // the fit within a few hundredths of a step per column.
    for (double s : slope) check(std::fabs(s) > 0.2 && std::fabs(s) < 0.5, "the horizon tilts by about the bank");
}

// The navigation display's rose: white ticks and letters over the screen, which the bare
// panel art does not have.
void checkNd(CCockpit& panel) {
    CGauge* nd = panelGauge(panel, "cnvd");
    if (!nd) return check(false, "the glass trainer's panel has its navigation display");
    const SRect r = screenRect(*nd);
    auto whiteCount = [&r](const SFrame& f) {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const std::uint32_t p = f.at(x, y);
                count += channel(p, 16) > 180 && channel(p, 8) > 180 && channel(p, 0) > 180;
            }
        return count;
    };
    const SFrame shown = softwareFrame(true);
    const SFrame bare = bareFrame(panel);
    check(whiteCount(shown) > whiteCount(bare) + 100, "the navigation display draws its white rose");
}

enum EPhase { kPowering, kLooking, kDone };
EPhase phase = kPowering;
int phaseFrame = 0;

void onShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(run, what, step, "the glass trainer has its panel");
    if (!panel) return;
    switch (phase) {
        case kPowering:
            check(setMaster(1), "the master switch goes on");
            for (int i = 0; i < 60; ++i) run.runUndrawnFrame();
            phase = kLooking;
            phaseFrame = run.frame;
            return;
        case kLooking:
            if (run.frame - phaseFrame < 2) return;
            checkPfd(*panel);
            checkNd(*panel);
            phase = kDone;
            quitRequested = 1;
            return;
        case kDone:
            return;
    }
}

int flyTheGlassTrainer() {
    if (const int failed = program_window::runInCockpit(run, onShell, chooseGlassTrainer)) return failed;
    check(phase == kDone, "the run reaches the displays");
    return run.failures;
}

TEST(GlassTrainerWindow, TheFlightDisplayTiltsItsHorizonWithTheBankAndTheNavigationDisplayShowsItsRose) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheGlassTrainer()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
