/*
 * Draws the receiver's start pages and passes control from one to the next by sending the receiver
 * the event that shows the following page. Timing comes from the receiver's pageTime: the power-on
 * and self-test pages compare it with their limits inside draw() and leave by themselves, while
 * the initialisation, database and fuel pages wait for enter. The fuel page ends the sequence by
 * setting status 4 before it asks for the first normal page. Drawing needs a bound receiver, and
 * without one the pages draw nothing of their own.
 */
#include "ui/gps/gpsstartpages.h"

#include <cstdio>

#include "ui/gps/gpsfont.h"
#include "ui/gps/gpsposfields.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"
#include "core/sim/airport.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "core/sound/soundhandles.h"

namespace {
// Columns run from 0 to 22; drawBand drops a band outside them, so the animation can let its bands
// run off both edges.
constexpr int kStartScreenColumns = 23;
// The power-on animation's time unit.
constexpr float kStartQuarter = 0.25f;

// Draws the characters of a text one by one; spaces leave what is there.
void startDrawOver(const CDrawSurface& surface, int row, int column, const char* text) {
    // Skipping spaces lets several animation steps share a row, each adding its letters between
    // those already drawn.
    for (int j = 0; text[j]; ++j)
        if (text[j] != ' ') gpsDigitCharDraw(surface, row, column + j, static_cast<unsigned char>(text[j]));
}

// "Ok?" and alike: blinking over an underline of `cells` while the cursor is on, plain otherwise.
void startDrawPrompt(const CGPSPage& page, const CKLN89GPSRadio& gps, int row, int column, const char* text,
                     int cells) {
    if (gps.cursorOn) {
        // The underline is drawn in both blink phases, so the prompt's place stays marked while
        // its text is dark. `cells` may be smaller than the text.
        if (gpsBlinkOn()) gpsDigitTextDraw(page, row, column, text);
        page.underlineCells(page, row, column, cells);
    } else {
        gpsDigitTextDraw(page, row, column, text);
    }
}

const SPosition* startAircraftPosition(const CKLN89GPSRadio& gps) {
    // Null when the receiver has no vehicle. Otherwise the pointer leads into the vehicle itself,
    // so it is used at once and not kept.
    const CVehicle* vehicle = gps.ownerVehicleOf();
    return vehicle ? &vehicle->position() : nullptr;
}

// The letters of the power-on animation by quarter seconds: rows 1 to 3 from column 8.
struct SStartLetters {
    // The step shows once the page time is past this many quarters: 4 means after 1.0 s, not at
    // it.
    int quarters;
    // Leading spaces place a letter: three spaces and a D put the D in column 8 + 3 = 11.
    const char* rows[3];
};
// Keep the steps in rising order of quarters, because drawLetters stops at the first one that is
// not yet due.
const SStartLetters kStartLetters[] = {
    {4, {"   D", "   L", ""}},
    {5, {"  N I", "  K N", "    G"}},
    {6, {" E   X", "      ", "     P"}},
    {7, {"B     /", "      8", "      S"}},
    {8, {"       K", "       9", ""}},
    {9, {"        I", "", ""}},
    {10, {"         N", "", ""}},
    {11, {"          G", "", ""}},
};
}  // namespace

// ---- power-on ----

void CGPSPagePowerOn::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    // The sound is only marked here and started by the next draw, which gives one ping for each
    // showing that gets drawn.
    if (code == kGPSEventPageShown) pingPending = 1;
    if (code == kGPSEventEnter) {
        sendEvent(CKLN89GPSRadio::kShowSelfTest);
        done = 0;
    }
}

void CGPSPagePowerOn::drawBand(int column) const {
    if (!owner || column < 0 || column >= kStartScreenColumns) return;
    // The large display plots every second pixel both ways, so seven lines span 14 pixels there
    // and 7 on the small one. On a small display 39 pixels high the band is a solid 7 by 37,
    // leaving the last two lines blank.
    const int step = gpsLargeDisplay(*owner) ? 2 : 1;
    const int bottom = owner->displayHeight() - (gpsLargeDisplay(*owner) ? 4 : 2);
    const int left = columnToX(column);
    for (int line = 0; line < 7; ++line)
        for (int py = 0; py < bottom; py += step) plot(left + line * step, py);
}

void CGPSPagePowerOn::drawLetters(float t) const {
    // The steps already due are drawn again on each call, as nothing is remembered between frames.
    for (const SStartLetters& step : kStartLetters) {
        if (!(t > step.quarters * kStartQuarter)) break;
        for (int r = 0; r < 3; ++r) startDrawOver(*this, r + 1, 8, step.rows[r]);
    }
}

// Four nested chevrons left of the name, the outermost first; placed in cell widths both ways.
void CGPSPagePowerOn::drawEmblem(int parts) const {
    if (!owner) return;
    const int step = gpsLargeDisplay(*owner) ? 2 : 1;
    // The vertical start is also a column position, so the emblem keeps its proportions in cell
    // widths and does not follow the text rows.
    const int x0 = columnToX(3), y0 = columnToX(2);
    for (int part = 4; part > 4 - parts; --part) {
        // Part 4 reaches 12 steps: one arm runs from the upper right down to the left tip, the
        // other from the lower right up to it, and they meet at j = reach. Smaller parts start
        // from the same x0 and y0, which nests them.
        const int reach = part * 3;
        for (int j = 0; j <= reach; ++j) {
            plot(x0 + (reach - j) * step, y0 + j * step);
            plot(x0 + (reach - j) * step, y0 + (2 * reach - j) * step);
        }
    }
}

void CGPSPagePowerOn::draw() {
    CGPSPage::draw();
    if (!owner || done) return;
    if (pingPending) {
        if (CSoundHandleEngine* sounds = soundHandleEngine())
            sounds->playSound("gpsping.wav", owner->ownerVehicleOf(), kCockpitSoundCategory, 1);
        // Cleared even when there is no sound engine, so the ping is not made up for later in the
        // animation.
        pingPending = 0;
    }
    setDimColour(*owner);
    const float t = owner->pageTime;
    if (t < kStartQuarter) {
        drawBand(11);
    } else if (t < 2 * kStartQuarter) {
        for (int column = 10; column <= 12; ++column) drawBand(column);
    } else if (t >= duration) {
        // Showing the next page happens inside sendEvent, so done keeps this page from drawing or
        // sending again meanwhile. It is cleared afterwards so that the next power-on plays the
        // animation from the start, and the page time is zeroed first so that the self-test counts
        // from 0.
        done = 1;
        owner->pageTime = 0.0f;
        sendEvent(CKLN89GPSRadio::kShowSelfTest);
        done = 0;
    } else {
        drawLetters(t);
        int parts = 0;
        // Each threshold passed adds one chevron: at 2.3 s the marks at 2.0 and 2.25 s are behind,
        // which gives two. The fourth comes after 2.75 s.
        for (int quarters = 8; quarters <= 11; ++quarters) parts += t > quarters * kStartQuarter;
        drawEmblem(parts);
        // The cast cuts towards zero, so k stays 0 from 0.5 s up to 1.0 s, where rounding down
        // would start at -1. At 3.0 s k is 9 and the groups cover columns 0 to 2 and 20 to 22;
        // from k = 12, at 3.75 s, both are off the screen.
        const int k = static_cast<int>((t - 0.75f) * 4.0f);
        for (int j = 0; j < 3; ++j) {
            drawBand(9 + j - k);
            drawBand(11 + j + k);
        }
    }
}

// ---- self-test ----

CGPSPageSelfTest::~CGPSPageSelfTest() { removeChild(&deviation_); }

void CGPSPageSelfTest::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    deviation_.setOwner(receiver);
    // Binding may happen more than once, so the field is added only while it has another parent or
    // none.
    if (deviation_.getParent() != this) addChild(&deviation_);
    // Hidden as a child, because draw() calls drawDeviation itself during the test phase.
    deviation_.setVisible(false);
}


void CGPSPageSelfTest::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    // From 7 s on draw() sends the event itself, so enter counts only before that.
    if (code == kGPSEventEnter && owner && owner->pageTime < noticeTime + testTime)
        sendEvent(CKLN89GPSRadio::kShowInitialization);
}

void CGPSPageSelfTest::draw() {
    CGPSPage::draw();
    if (!owner) return;
    setDimColour(*owner);
    const float t = owner->pageTime;
    if (t < noticeTime) {
        gpsDigitTextDraw(*this, 0, 0, "KLN 89    GPS    ORS 02");
        if (gpsBlinkOn()) gpsDigitTextDraw(*this, 1, 1, "Self-Test in Progress");
        gpsDigitTextDraw(*this, 2, 2, "(c) Zylvane Avionics");
        gpsDigitTextDraw(*this, 3, 4, "Not for navigation");
    } else if (t < noticeTime + testTime) {
        deviation_.drawDeviation(0, 11, 0.5, CGPSCDIField::kFromForm);
        // Set again so that the texts below do not depend on the colour drawDeviation leaves
        // behind.
        setDimColour(*owner);
        char distance[CGPSPageField::kTextSize];
        // The fixed 34.5 nautical miles are turned into feet, which distanceFactor converts to the
        // chosen unit: 34.5nm, or 63.9km.
        std::snprintf(distance, sizeof distance, "%2.1f%s", 34.5 * 6076.0 * distanceFactor(*owner),
                      distanceUnitText(*owner));
        gpsDigitTextDraw(*this, 0, 0, distance);
        gpsDigitTextDraw(*this, 1, 0, "Baro:30.12^  Alt 1560ft");
        gpsDigitTextDraw(*this, 2, 0, "RMI 130^     OBS 210^");
        gpsDigitTextDraw(*this, 3, 0, "ANNUN ON     Pass");
        startDrawPrompt(*this, *owner, 3, 19, "Ok?", 3);
    } else {
        sendEvent(CKLN89GPSRadio::kShowInitialization);
    }
}

// ---- initialisation ----

CGPSPageInitialization::~CGPSPageInitialization() { takeReference(nullptr); }

void CGPSPageInitialization::takeReference(CAirport* airport) {
    // Takes over the reference the caller hands in and adds none of its own, so the argument must
    // already carry one for this page. Passing null just lets the old one go.
    if (reference_) reference_->release();
    reference_ = airport;
}

void CGPSPageInitialization::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    // Must come before the waypoint is read, since it is what sets it. The name and the reference
    // airport are taken at binding time; draw() does not refresh them as the aircraft moves.
    owner->directToNearest();
    // The nearest search sets the waypoint without building a leg, so its kind tells.
    firstWaypoint =
        owner->activeWaypoint.kind != CKLN89GPSRadio::kNoWaypoint ? owner->activeWaypoint.name.text() : "-----";
    takeReference(owner->nearestAirport());
}

void CGPSPageInitialization::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (code == kGPSEventEnter) sendEvent(CKLN89GPSRadio::kShowDatabase);
}

void CGPSPageInitialization::draw() {
    CGPSPage::draw();
    if (!owner) return;
    setDimColour(*owner);
    // One buffer serves the texts in turn, so each is drawn before the next is formatted.
    char text[40];
    const CQelTime now = situation ? situation->situationTime : CQelTime{};
    dateOf(now).formatDate(text, sizeof text);
    gpsDigitTextDraw(*this, 0, 0, text);
    timeOfDay(now).formatHourMinute(text, sizeof text, 0);
    gpsDigitTextDraw(*this, 0, 12, text);
    gpsDigitTextDraw(*this, 0, 17, "UTC");
    std::snprintf(text, sizeof text, "WPT: %.8s", firstWaypoint.text());
    gpsDigitTextDraw(*this, 1, 0, text);
    if (reference_)
        std::snprintf(text, sizeof text, "Ref %.8s", airportIdentifier(*reference_));
    else
        std::snprintf(text, sizeof text, "Ref ----");
    gpsDigitTextDraw(*this, 1, 13, text);

    const SPosition* aircraft = startAircraftPosition(*owner);
    // Without a vehicle a default position stands in, and the page shows zero degrees rather than
    // dashes.
    const SPosition here = aircraft ? *aircraft : SPosition{};
    SGPSAngle(SGPSAngle::kLatitude, here.latitude).formatLatitude(text, sizeof text);
    gpsDigitTextDraw(*this, 2, 0, text);
    SGPSAngle(SGPSAngle::kLongitude, here.longitude.value).formatLongitude(text, sizeof text);
    gpsDigitTextDraw(*this, 3, 0, text);
    if (reference_) {
        // The radial is cut to whole degrees, not rounded.
        std::snprintf(text, sizeof text, "%d^Fr", static_cast<int>(owner->radialFrom(reference_->position())));
        gpsDigitTextDraw(*this, 2, 15, text);
        formatDistance(here, reference_->position(), text, sizeof text);
        gpsDigitTextDraw(*this, 3, 15, text);
    } else {
        gpsDigitTextDraw(*this, 2, 15, "---^Fr");
        gpsDigitTextDraw(*this, 3, 15, "0");
        gpsDigitTextDraw(*this, 3, 18, distanceUnitText(*owner));
    }
    startDrawPrompt(*this, *owner, 3, 12, "Ok?", 3);
}

// ---- database ----

void CGPSPageDatabase::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (code == kGPSEventEnter) sendEvent(CKLN89GPSRadio::kShowFuelOnBoard);
}

void CGPSPageDatabase::draw() {
    CGPSPage::draw();
    if (!owner) return;
    setDimColour(*owner);
    gpsDigitTextDraw(*this, 0, 0, "WORLD WIDE   Data Base");
    gpsDigitTextDraw(*this, 1, 5, "Never Expires");
    gpsDigitTextDraw(*this, 2, 0, "GPS Approaches Disabled");
    if (gpsBlinkOn()) gpsDigitTextDraw(*this, 3, 6, "Acknowledge?");
    // Underlined whatever the cursor state, unlike the "Ok?" prompts of the other pages.
    underlineCells(*this, 3, 6, 12);
}

// ---- fuel on board ----

CGPSPageFuelOnBoard::~CGPSPageFuelOnBoard() { removeChild(&fuelUnitsField); }

void CGPSPageFuelOnBoard::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    fuelUnitsField.setOwner(receiver);
    // Column 13 follows directly on the four digits that draw() puts in columns 9 to 12.
    fuelUnitsField.setCell(1, 13);
    if (fuelUnitsField.getParent() != this) addChild(&fuelUnitsField);
}

void CGPSPageFuelOnBoard::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (code == kGPSEventEnter && owner) {
        // The status comes first because page keys are ignored until the start sequence is over,
        // and the event sent next is one of them.
        owner->setStatus(4);
        sendEvent(CKLN89GPSRadio::kFirstPageKey);
    }
}

void CGPSPageFuelOnBoard::draw() {
    CGPSPage::draw();
    if (!owner) return;
    setDimColour(*owner);
    gpsDigitTextDraw(*this, 0, 5, "Total Fuel OB");
    char text[24];
    const double fuel = owner->fuelOnBoardReading() * fuelFactor(*owner);
    // Converting a double outside the range of int is undefined, so the value is limited first;
    // both limits print as eight characters. The cast then drops the fraction: 36.9 shows as 0036.
    const double shown = fuel > 99999999.0 ? 99999999.0 : fuel < -9999999.0 ? -9999999.0 : fuel;
    std::snprintf(text, sizeof text, "%04d", static_cast<int>(shown));
    gpsDigitTextDraw(*this, 1, 9, text);
    gpsDigitTextDraw(*this, 2, 5, "Full?");
    startDrawPrompt(*this, *owner, 3, 15, "Ok?", 2);
}
