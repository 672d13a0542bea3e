// The GPS window in the program's real window on the default flight: with the master on, N
// opens it over the trainer's receiver, whose screen shows amber; a click on the face's power
// knob, as SDL input, darkens the screen and a second relights it within a second. Enter on the
// face leads through the start-up pages; the NAV page's leg then runs from XZVA to ZLV, as the
// flight's plan does, and with the trainer put 2 nm right of it the course deviation needle
// leaves the centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/gps_face.h"
#include "app/testing/program_window.h"
#include "core/math/units.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "platform/testing/sdl_input.h"
#include "platform/window.h"
#include "ui/gps/gpscdifield.h"
#include "ui/gps/gpsnavpages.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/gpswindow.h"
#include "ui/gps/kln89gps.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun gpsRun;

void checkGps(bool ok, const char* what) { gpsRun.check(ok, what); }

void pressKey(SDL_Scancode scancode, SDL_Keycode sym) {
    platform::testing::pushKey(scancode, sym, true);
    platform::testing::pushKey(scancode, sym, false);
}

// The RGB the frame shows for a colour: its nearest entry of the program's palette.
std::uint32_t shownColour(const SGPSColour& c) {
    const int i = nearestPaletteIndex(c.red, c.green, c.blue, 0, 255);
    return (static_cast<std::uint32_t>(vgaPalette[i * 3]) << 16) | (vgaPalette[i * 3 + 1] << 8) | vgaPalette[i * 3 + 2];
}

std::uint32_t exactColour(const SGPSColour& c) {
    return static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 |
           static_cast<std::uint32_t>(c.blue);
}

// The screen area's pixels in the receiver's text colours, bright or dimmed, as presented.
int amberPixels(const CGPSWindow& window) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!platform::readPresentedFrame(mainWindow, pixels, width, height)) return -1;
    const CKLN89GPSRadio* gps = window.receiver();
    const SGPSColour brightText = brightColour(), dimText = gps ? dimColour(*gps) : brightText;
    // A frame of palette entries shows their nearest; a direct-colour frame the colours themselves.
    const std::uint32_t inks[] = {shownColour(brightText), shownColour(dimText), exactColour(brightText),
                                  exactColour(dimText)};
    int count = 0;
    const int left = window.absX() + CGPSWindow::kScreenX, top = window.absY() + CGPSWindow::kScreenY;
    for (int y = top; y < top + 78 && y < height; ++y)
        for (int x = left; x < left + 322 && x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
            count += std::find(std::begin(inks), std::end(inks), p) != std::end(inks);
        }
    return count;
}

// The trainer at the leg's middle, 2 nm (120 seconds of arc of a great circle) right of it and
// 2,000 ft above where it was, so that it falls clear of the ground for the frames that follow.
void putTrainerRightOfTheLeg(const CKLN89GPSRadio& gps) {
    CVehicle* user = userVehicle();
    if (!user) return;
    const SPosition& from = gps.origin.position;
    const SPosition& to = gps.activeWaypoint.position;
    const double middleLat = (from.latitude + to.latitude) / 2, middleLon = (from.longitude + to.longitude) / 2;
    const double shrink = std::cos(middleLat * RADIANS_PER_ARCSEC);
    const double north = to.latitude - from.latitude, east = (to.longitude - from.longitude) * shrink;
    const double length = std::hypot(north, east);
    if (length <= 0) return;
    // Right of the course: its direction turned a quarter clockwise.
    const double rightNorth = -east / length, rightEast = north / length;
    SPosition place = user->position();
    place.latitude = middleLat + 120.0 * rightNorth;
    place.longitude = middleLon + 120.0 * rightEast / shrink;
    place.altitude += 2000.0;
    user->setPosition(place);
}

// The master switch set through the vehicle's 'setd' message, as the panel's switch sets it.
bool masterOn() {
    EventMessage message;
    message.dataType = msgtype::intType;
    message.group = makeTag("mstr");
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("st8t")));
    message.setIntValue(1);
    CVehicle* user = userVehicle();
    if (!user) return false;
    user->receiveMessage(kMessageSetData, message.group, message);
    return message.responder != nullptr;
}

enum EPhase { kOpening, kLit, kDark, kRelit, kStartingUp, kOnNav, kRightOfLeg, kDone };
EPhase phase = kOpening;
int phaseFrame = 0;
program_window::CGPSFaceClicks face;

void next(EPhase to) {
    phase = to;
    phaseFrame = gpsRun.frame;
}

void onGpsShell(const char* what) {
    if (!gpsRun.followShell(what) || !gpsRun.flightBegun()) return;
    const int f = gpsRun.frame - gpsRun.flightFrame, since = gpsRun.frame - phaseFrame;
    if (f > 1500) {
        checkGps(false, "the script ends in time");
        quitRequested = 1;
        return;
    }
    // The default flight starts with the master off: the radio bus powers the receiver.
    if (f == 2) checkGps(masterOn(), "the master switch goes on");
    if (f < 4) return;
    CGPSWindow* window = openGPSWindow();
    if (phase != kOpening && !window) {
        checkGps(false, "the GPS window stays open");
        quitRequested = 1;
        return;
    }
    CKLN89GPSRadio* gps = window ? window->receiver() : nullptr;
    switch (phase) {
        case kOpening:
            if (f == 4) {
                checkGps(window == nullptr, "no GPS window before N");
                pressKey(SDL_SCANCODE_N, SDLK_n);
            }
            if (f == 8) {
                checkGps(window != nullptr, "N opened the GPS window");
                if (!window) quitRequested = 1;
                next(kLit);
            }
            return;
        case kLit: {
            // The radio bus comes up with the master within the first second.
            const int amber = amberPixels(*window);
            if (amber <= 50 && since < 60) return;
            std::fprintf(stderr, "amber pixels on the screen: %d after %d frames\n", amber, since);
            checkGps(gps && gps->isPowerOn(), "for the trainer's receiver, on");
            checkGps(amber > 50, "the receiver's screen shows amber");
            face.powerKnob(*window);
            next(kDark);
            return;
        }
        case kDark:
            if (since < 4) return;
            if (since == 4) {
                checkGps(gps && !gps->isPowerOn(), "the power knob switched the unit off");
                checkGps(amberPixels(*window) == 0, "the dark unit's screen is black");
            }
            if (!face.clickedLongAgo()) return;
            face.powerKnob(*window);
            next(kRelit);
            return;
        case kRelit:
            // Within a second at the fixed 1/60 s step.
            if (since != 30) return;
            checkGps(gps && gps->isPowerOn(), "a second click switches it on");
            checkGps(amberPixels(*window) > 50, "and the screen is lit again within a second");
            next(kStartingUp);
            return;
        case kStartingUp:
            // Enter on each start-up page: power-on, self-test, initialisation, database, fuel.
            if (gps && gps->status == 4) {
                checkGps(gps->currentPage == gps->pageByType(6), "enter on the fuel page shows the APT page");
                face.pageKey(*window, 6);
                next(kOnNav);
                return;
            }
            if (since > 300) {
                checkGps(false, "enter leads through the start-up pages");
                quitRequested = 1;
                return;
            }
            if (since % 4 == 0 && face.clickedLongAgo()) face.enter(*window);
            return;
        case kOnNav: {
            if (since != 6 || !gps) return;
            checkGps(gps->currentPage == &gps->navPage, "the NAV button shows the NAV page");
            const char* from = gps->origin.name.text() ? gps->origin.name.text() : "";
            const char* to = gps->activeWaypoint.name.text() ? gps->activeWaypoint.name.text() : "";
            std::fprintf(stderr, "leg %s to %s\n", from, to);
            checkGps(std::string(from) == "XZVA", "the leg starts at XZVA");
            // The plan's waypoint "ZLV" (a VOR, shown by its name) is the leg's end.
            const CFlightPlan* plan = gps->flightPlan();
            const CFPWaypoint* zlv = nullptr;
            if (plan)
                for (std::uint32_t i = 1; i <= plan->waypoints.count(); ++i)
                    if (const CFPWaypoint* w = plan->waypoints.at(i);
                        w->databaseKey.text() && std::string(w->databaseKey.text()) == "ZLV")
                        zlv = w;
            checkGps(zlv && CKLN89GPSRadio::samePlace(gps->activeWaypoint.position, zlv->position), "and runs to ZLV");
            char text[32];
            gps->navPage.cdiField.crossTrackText(text, sizeof text);
            checkGps(std::fabs(gps->navPage.cdiField.crossTrack) < 0.2, "on the runway the needle is centred");
            putTrainerRightOfTheLeg(*gps);
            next(kRightOfLeg);
            return;
        }
        case kRightOfLeg: {
            if (since != 4 || !gps) return;
            CGPSCDIField& cdi = gps->navPage.cdiField;
            char text[32];
            cdi.crossTrackText(text, sizeof text);
            std::fprintf(stderr, "cross track %s\n", text);
            checkGps(std::fabs(cdi.crossTrack - 2.0) < 0.2, "2 nm right of the leg");
            // Right of the leg the needle shows the course to the left.
            checkGps(cdi.needleX(0, -cdi.crossTrack / cdi.scale) < cdi.needleX(0, 0.0), "the needle leaves the centre");
            next(kDone);
            quitRequested = 1;
            return;
        }
        case kDone:
            return;
    }
}

int openTheGpsWindow() {
    return program_window::runFlightScript(gpsRun, onGpsShell, 50, program_window::openOnTheDefaultFlight);
}

TEST(GPSWindow, NOpensTheReceiverWhosePowerKnobSwitchesTheScreenAndWhoseNavPageFollowsThePlansLeg) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openTheGpsWindow()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
