// The trainer's course indicator on the IZVA 24 approach, in the program's software frame at
// 1024 x 768: with the master on and the trainer put five miles out on the localizer 0.35
// degrees above the 3-degree glide path, the glide-slope needle stands below the centre (fly
// down) and the receiver gives a quarter-scale fly-down deviation (1.4 degrees full scale);
// 0.35 degrees below it the needle stands above; a degree right of the localizer course the
// localizer needle stands left of the centre (the course lies left). Each needle is found by
// the pixels that change when it alone is left out of the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/navigationgauge.h"
#include "core/math/position.h"
#include "core/navdb/ils.h"
#include "core/radio/navindication.h"
#include "core/radio/navradio.h"
#include "core/sim/vehicle.h"

namespace {

using program_window::panelGauge;
using program_window::SFrame;
using program_window::softwareFrame;
using program_window::userPanel;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The mean offset from the gauge's centre (x when `across`, else y) of the pixels that differ
// between the frame with the needle and without it; false when none differ.
bool needleOffset(CNavigationGauge& cdi, std::int32_t needle, bool across, double& offset) {
    const SFrame with = softwareFrame(true);
    const std::int32_t flags = cdi.needleFlags;
    cdi.needleFlags &= ~needle;
    const SFrame without = softwareFrame(true);
    cdi.needleFlags = flags;
    const program_window::SRect r = program_window::screenRect(cdi);
    const double centre = across ? (r.left + r.right) / 2.0 : (r.top + r.bottom) / 2.0;
    double sum = 0.0;
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(with.height, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(with.width, r.right); ++x)
            if (with.at(x, y) != without.at(x, y)) {
                sum += across ? x : y;
                ++n;
            }
    if (n == 0) return false;
    offset = sum / n - centre;
    return true;
}

// The trainer `feet` out from the localizer antenna on the approach, `degreesRight` of the
// course as it flies inbound, `degreesAbove` the glide path of the glide-slope antenna.
void putOnTheApproach(const CILS& localizer, const CBasicNavaid& glideSlope, double feet, double degreesRight,
                      double degreesAbove) {
    CVehicle* user = userVehicle();
    const double inbound = localizer.localizerCourse * kDegree;
    SPosition place;
    place.setFromCourseDistance(localizer.position, feet, inbound + 3.14159265358979323846 - degreesRight * kDegree);
    const double ground = greatCircleDistance(place, glideSlope.position);
    place.altitude = glideSlope.position.altitude + ground * std::tan((3.0 + degreesAbove) * kDegree);
    user->setPosition(place);
    user->setAngularPosition(SVector(0.0, inbound, 0.0));
}

void checkNeedles(CCockpit& panel) {
    auto* cdi = panelGauge<CNavigationGauge>(panel, "cdi1");
    auto* nav = cdi ? dynamic_cast<CNavRadio*>(cdi->radio) : nullptr;
    if (!nav || !cdi->glideSlopeFrames || !cdi->localizerFrames)
        return check(false, "the NAV 1 course indicator follows NAV 1 with both needles");
    const CILS* localizer = nav->ilsLocalizer();
    const CBasicNavaid* glideSlope = nav->glideSlopeSource();
    if (!localizer || !glideSlope) return check(false, "NAV 1 receives the IZVA localizer and glide slope");
    const double out = 5.0 * 6076.0 + 7200.0;

    putOnTheApproach(*localizer, *glideSlope, out, 0.0, 0.35);
    SNavIndication shown = cdi->computeIndication();
    std::fprintf(stderr, "0.35 above: glide slope %.3f (hidden %d), localizer %.3f\n", shown.glideSlopeDeviation,
                 shown.glideSlopeHidden, shown.lateralDeviation);
    check(shown.glideSlopeHidden == 0 && std::fabs(shown.glideSlopeDeviation + 0.25) < 0.03,
          "0.35 degrees above the path the receiver says a quarter scale fly down");
    double offset = 0.0;
    check(needleOffset(*cdi, CNavigationGauge::kGlideSlopeNeedle, false, offset) && offset > 4.0,
          "above the path the glide-slope needle stands below the centre");
    std::fprintf(stderr, "above: the glide-slope needle %.1f pixels below the centre\n", offset);

    putOnTheApproach(*localizer, *glideSlope, out, 0.0, -0.35);
    shown = cdi->computeIndication();
    check(shown.glideSlopeHidden == 0 && std::fabs(shown.glideSlopeDeviation - 0.25) < 0.03,
          "0.35 degrees below the path a quarter scale fly up");
    check(needleOffset(*cdi, CNavigationGauge::kGlideSlopeNeedle, false, offset) && offset < -4.0,
          "below the path the glide-slope needle stands above the centre");

    putOnTheApproach(*localizer, *glideSlope, out, 1.0, 0.0);
    shown = cdi->computeIndication();
    check(shown.lateralFlag == 0 && std::fabs(shown.lateralDeviation - 0.2) < 0.03,
          "a degree right of the course a fifth of full scale");
    check(needleOffset(*cdi, CNavigationGauge::kLocalizerNeedle, true, offset) && offset < -3.0,
          "right of the course the localizer needle stands left of the centre");
    std::fprintf(stderr, "right: the localizer needle %.1f pixels from the centre\n", offset);
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame - run.flightFrame != 3) return;
    CCockpit* panel = userPanel();
    if (!panel) {
        check(false, "the trainer has its panel");
    } else {
        check(program_window::subsystemInt("mstr", "st8t", 1, true) == 1, "the master switch goes on");
        for (int i = 0; i < 120; ++i) run.runUndrawnFrame();  // the radios warm up and tune
        checkNeedles(*panel);
    }
    quitRequested = 1;
}

int flyTheApproach() {
    if (const int failed = program_window::runInCockpit(run, onShell, program_window::resumeDefaultSituation))
        return failed;
    return run.failures;
}

TEST(CdiNeedlesWindow, OnTheApproachTheNeedlesShowWhereThePathAndTheCourseLie) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyTheApproach()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
