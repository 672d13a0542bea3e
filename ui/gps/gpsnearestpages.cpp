/*
 * Runs the nearest-waypoint menu and the centre page it can open. One table of choices drives the
 * menu's layout and teardown, and a click searches from the aircraft, hands the result to the page
 * of that kind and then sends the event that shows it. A search that finds nothing restarts a
 * timer, which update advances and draw reads to decide whether the message box is visible.
 */
#include "ui/gps/gpsnearestpages.h"

#include <cstdio>
#include <cstring>

#include "core/navdb/navaid.h"
#include "core/sim/airport.h"
#include "core/sim/vehicle.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"

namespace {
struct SNearestChoice {
    CGPSBlinkField CGPSPageNRST::*field;
    int row, column;
    const char* text;
    bool child;
};
// The last value decides whether setOwner makes the field a child of the page. A row added here is
// laid out and detached without further code, but goNearest needs its own branch for it.
const SNearestChoice kNearestChoices[] = {
    {&CGPSPageNRST::airportChoice, 1, 7, "APT?", true},   {&CGPSPageNRST::vorChoice, 1, 12, "VOR?", true},
    {&CGPSPageNRST::ndbChoice, 1, 17, "NDB?", true},      {&CGPSPageNRST::userChoice, 2, 7, "USR?", false},
    {&CGPSPageNRST::centerChoice, 2, 12, "CTR?", false},
};

// With no vehicle this yields a default position, so callers need no null check.
SPosition nearestAircraftPosition(const CKLN89GPSRadio& gps) {
    const CVehicle* vehicle = gps.ownerVehicleOf();
    return vehicle ? vehicle->position() : SPosition{};
}
}  // namespace

// ---- NRST ----

CGPSPageNRST::CGPSPageNRST() {
    firstSubPage = 1;
    currentSubPage = 1;
    subPageCount = 1;
}

CGPSPageNRST::~CGPSPageNRST() {
    // The fields are members, so they must leave the container before its destructor deletes its
    // children.
    for (const SNearestChoice& c : kNearestChoices) removeChild(&(this->*c.field));
}

void CGPSPageNRST::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    currentSubPage = 1;
    setName("NRST");
    for (const SNearestChoice& c : kNearestChoices) {
        CGPSBlinkField& field = this->*c.field;
        field.setOwner(receiver);
        field.setLength(static_cast<int>(std::strlen(c.text)));
        field.setFieldText(c.text);
        field.setCell(c.row, c.column);
        // The parent test keeps a second setOwner call from adding the same field twice.
        if (c.child && field.getParent() != this) addChild(&field);
    }
}

void CGPSPageNRST::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (code == kGPSEventDirectTo && owner) owner->offerActiveToDirectTo();
    // Making the two times equal hides the box at once, since draw shows it only while 5 < 5 would
    // be true.
    if (code == kGPSEventPageChanged) failureTime = failureShowTime = 5.0f;
}

void CGPSPageNRST::update(float seconds) { failureTime += seconds; }

void CGPSPageNRST::draw() {
    CGPSPage::draw();
    if (!owner) return;
    setDimColour(*owner);
    drawText(0, 10, "NEAREST");
    drawLeftColumn(name.text(), -1, 1);
    drawDivider();
    if (failureTime < failureShowTime) drawNoNrst();
}

void CGPSPageNRST::mouseNotice(SMouseNotice& mouse) {
    CGPSPage::mouseNotice(mouse);
    goNearest(mouse);
}

// Clicks outside the five choices return early, so they never raise the message box.
void CGPSPageNRST::goNearest(SMouseNotice& mouse) {
    if (!owner || !mouse.isClick()) return;
    bool found = false;
    if (mouse.isFor(&airportChoice)) {
        const float length = static_cast<float>(owner->setPage.minimumRunwayLength.getValue());
        // State 0 asks for a hard runway, any other state accepts every surface.
        const int anySurface = owner->setPage.runwaySurface.state != 0 ? 1 : 0;
        if (CAirport* airport = owner->nearestAirport(length, anySurface)) {
            // The target page takes the waypoint before the event shows it, and the reference is
            // released only after both.
            owner->aptPage.showWaypoint(*airport, 1);
            sendEvent(kGPSEventShowAPT);
            airport->release();
            found = true;
        }
    } else if (mouse.isFor(&vorChoice) || mouse.isFor(&ndbChoice)) {
        const bool vor = mouse.isFor(&vorChoice);
        if (CNavaid* navaid = vor ? owner->nearestVOR() : owner->nearestNDB()) {
            if (vor)
                owner->vorPage.showWaypoint(*navaid, 1);
            else
                owner->ndbPage.showWaypoint(*navaid, 1);
            sendEvent(vor ? kGPSEventShowVOR : kGPSEventShowNDB);
            navaid->release();
            found = true;
        }
    } else if (mouse.isFor(&userChoice)) {
        // An empty list counts as not found, so no selection is attempted on it.
        if (owner->usrPage.waypoints.count() > 0) {
            owner->usrPage.selectNearestUserWaypoint(nearestAircraftPosition(*owner));
            sendEvent(kGPSEventShowUSR);
            found = true;
        }
    } else if (mouse.isFor(&centerChoice)) {
        owner->ctrPage.fillCenterPage(nearestAircraftPosition(*owner));
        sendEvent(kGPSEventShowCTR);
        found = true;
    } else {
        return;
    }
    if (!found) failureTime = 0.0f;
}

// ---- CTR ----

CGPSPageCTR::CGPSPageCTR() {
    firstSubPage = 1;
    currentSubPage = 1;
    subPageCount = 1;
}

void CGPSPageCTR::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    currentSubPage = 1;
    setName("CTR");
    pageNumberField.setVisible(false);
}

void CGPSPageCTR::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (code == kGPSEventDirectTo && owner) owner->offerActiveToDirectTo();
}

void CGPSPageCTR::fillCenterPage(const SPosition&) {
    centerName = "CENTER";
    // Gives 0, 100, 200, 300 and 400 MHz; draw shows the first three.
    for (int i = 0; i < 5; ++i) centerFrequencies[i] = CFreq(i * 100.0);
}

void CGPSPageCTR::draw() {
    CGPSPage::draw();
    if (!owner) return;
    if (currentSubPage == 1) {
        setDimColour(*owner);
        drawText(0, 7, centerName.text());
        for (int i = 0; i < 3; ++i) {
            char text[32];
            // Six cells with two decimals keep the points aligned: 0 prints as "  0.00", 100 as
            // "100.00".
            std::snprintf(text, sizeof text, "%6.2f", centerFrequencies[i].toMHz());
            drawText(1 + i, 13, text);
        }
    }
    drawDivider();
    drawLeftColumn(name.text(), currentSubPage, 1);
    pageNumberField.setVisible(false);
}
