/*
 * Shows the receiver's flight plan as up to four rows of waypoints with a distance or course
 * column, and opens a waypoint's own page on a click. Knob events move a scroll offset; the draw
 * limits it, walks the whole plan adding up distances, and hands the visible waypoints to the row
 * drawing. The row drawing reads the positions and running distance left in members by that walk,
 * so it depends on being called from inside it. Clicks map a row back to a waypoint by the same
 * offset.
 */
#include "ui/gps/gpsfplpage.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ui/gps/gpsfont.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/sim/vehicle.h"
#include "support/gtfo.h"

namespace {
// The first three rows scroll; the fourth is kept for the plan's last waypoint.
constexpr int kFplRows = 4;

std::uint32_t fplNavaidFlags(const CFPNavaidWaypoint& navaid) {
    std::int32_t flags = 0;
    // The flags start at byte 89 of the raw record, which need not be aligned for a 32-bit read,
    // so they are copied out.
    std::memcpy(&flags, navaid.record + 89, sizeof flags);
    return static_cast<std::uint32_t>(flags);
}
}  // namespace

CGPSPageFPL::~CGPSPageFPL() {
    // The fields are members of the page and are destroyed after this body, so they leave the list
    // of children first.
    removeChild(&columnField);
    for (CGPSAlphaNumSpaceField& field : rowFields) removeChild(&field);
}

void CGPSPageFPL::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    setName("FPL");
    firstSubPage = 0;
    currentSubPage = 0;
    subPageCount = 1;
    pageGroup = 7;
    columnField.setOwner(receiver);
    columnField.setLength(3);
    columnField.setCell(0, 20);
    // State 1 shows the course between waypoints ("Dtk"), any other state the distance ("Dis").
    columnField.stateCount = 2;
    // The check of the parent lets this method run again for another receiver without adding a
    // field twice.
    if (columnField.getParent() != this) addChild(&columnField);
    for (int r = 0; r < kFplRows; ++r) {
        CGPSAlphaNumSpaceField& field = rowFields[r];
        field.setOwner(receiver);
        field.setLength(5);
        field.setCell(r, 11);
        // Rows stay hidden until a draw gives them a waypoint.
        field.setVisible(false);
        if (field.getParent() != this) addChild(&field);
    }
    // A usable plan that is already there when the page gets its receiver switches navigation to
    // following it.
    if (shownPlan()) owner->setNavigationMode(CKLN89GPSRadio::kFollowPlan);
}

CFlightPlan* CGPSPageFPL::shownPlan() const {
    CFlightPlan* plan = owner ? owner->flightPlan() : nullptr;
    // A plan needs at least two waypoints, one leg, to count. Drawing, scrolling and clicking all
    // ask here, so they agree on when there is a plan.
    return plan && plan->waypoints.count() > 1 ? plan : nullptr;
}

void CGPSPageFPL::clampOffset() {
    const CFlightPlan* plan = shownPlan();
    // Six waypoints give a last offset of 2: rows 0 to 2 show numbers 3 to 5 and the bottom row
    // number 6.
    const int last = plan ? static_cast<int>(plan->waypoints.count()) - kFplRows : 0;
    if (scrollOffset > last) scrollOffset = last;
    // This check has to come second, because a plan of two or three waypoints makes the last
    // offset negative.
    if (scrollOffset < 0) scrollOffset = 0;
}

void CGPSPageFPL::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (code == kGPSEventKnobRight) {
        ++scrollOffset;
        clampOffset();
    } else if (code == kGPSEventKnobLeft) {
        --scrollOffset;
        clampOffset();
    } else if (code == kGPSEventDirectTo) {
        if (owner) owner->offerActiveToDirectTo();
    } else if (code == kGPSEventPageShown) {
        if (const CFlightPlan* plan = shownPlan()) {
            // Opening the page brings the current waypoint to the top row: a current index of 3
            // gives offset 2. Near the end of the plan the offset is held back, and the draw
            // limits it again.
            const int most = static_cast<int>(plan->waypoints.count()) - 3;
            scrollOffset = plan->getCurrentIndex() - 1;  // the plan counts from 1
            if (scrollOffset > most) scrollOffset = most;
            if (scrollOffset < 0) scrollOffset = 0;
        }
    }
}

void CGPSPageFPL::draw() {
    CGPSPage::draw();
    if (!owner) return;
    const CFlightPlan* plan = shownPlan();
    if (!plan) {
        columnField.setVisible(false);
        for (CGPSAlphaNumSpaceField& field : rowFields) field.setVisible(false);
        setDimColour(*owner);
        gpsDigitTextDraw(*this, 1, 8, "No Flight Plan");
        drawLeftColumn(name.text(), 0, 1);
        return;
    }
    // The plan may have become shorter since the offset was last set.
    clampOffset();
    setDimColour(*owner);
    // All rows are hidden first, so a row that gets no waypoint in this draw does not keep its old
    // text on the screen.
    for (CGPSAlphaNumSpaceField& field : rowFields) field.setVisible(false);
    columnField.setFieldText(columnField.state == 1 ? "Dtk" : "Dis");

    const CVehicle* vehicle = owner->ownerVehicleOf();
    const SPosition aircraft = vehicle ? vehicle->position() : SPosition{};
    // The plan's current waypoint starts the leg flown; the one after it is the waypoint ahead.
    const CFPWaypoint* ahead = plan->getNextWaypoint();
    const int count = static_cast<int>(plan->waypoints.count());
    // Distances count from the aircraft to the waypoint ahead and then leg by leg. With 10 to that
    // waypoint and 15 on the next leg, the rows show 10 and 25. Waypoints already behind stay at
    // 0.
    bool reachedAhead = false;
    cumulativeDistance = 0.0f;
    int row = 0;
    // The walk covers the whole plan, not just the visible rows, since waypoints scrolled out of
    // view still add to the distance.
    for (int n = 0; n < count; ++n) {
        const CFPWaypoint* w = plan->waypoints.at(static_cast<std::uint32_t>(n + 1));
        if (!w) continue;
        previousPosition = n == 0 ? w->position : currentPosition;
        currentPosition = w->position;
        // This compares the object, not its place. If there is no waypoint ahead, nothing matches
        // and no distance is shown.
        if (w == ahead) {
            reachedAhead = true;
            cumulativeDistance +=
                static_cast<float>(CKLN89GPSRadio::distanceBetween(aircraft, w->position) * distanceFactor(*owner));
        } else if (reachedAhead) {
            cumulativeDistance += static_cast<float>(
                CKLN89GPSRadio::distanceBetween(previousPosition, currentPosition) * distanceFactor(*owner));
        }
        // With six waypoints and offset 1, numbers 2 to 4 fill rows 0 to 2, number 5 is passed
        // over and number 6 goes to row 3. A plan of three ends within the first three rows and
        // leaves the fourth empty.
        if (n >= scrollOffset && row <= 2)
            drawWaypoint(*w, row++, n + 1);
        else if (n == count - 1)
            drawWaypoint(*w, 3, count);
    }
    setDimColour(*owner);
    gpsDigitTextDraw(*this, 0, 19, ">");
    columnField.setVisible(true);
    drawLeftColumn(name.text(), 0, 1);
}

void CGPSPageFPL::drawWaypoint(const CFPWaypoint& waypoint, int row, int number) {
    setDimColour(*owner);
    const StringSB text = CKLN89GPSRadio::waypointText(waypoint);
    char cell[24];
    // A waypoint without a usable name is written as plain text. Its field stays hidden, so a
    // click on that row opens nothing.
    if (std::strcmp(text.text(), "???") == 0) {
        std::snprintf(cell, sizeof cell, "%2d:???", number);
        gpsDigitTextDraw(*this, row, 8, cell);
    } else {
        std::snprintf(cell, sizeof cell, "%2d:", number);
        gpsDigitTextDraw(*this, row, 8, cell);
        rowFields[row].setFieldText(text.text());
        rowFields[row].setVisible(true);
    }
    // Row 0 has the column's heading at the right, so it gets no value.
    if (row >= 1) {
        if (columnField.state == 1) {
            std::snprintf(cell, sizeof cell, "%3d^", CKLN89GPSRadio::courseBetween(previousPosition, currentPosition));
            // A distance of 0 belongs to a waypoint before the one ahead, and its column stays
            // empty.
            gpsDigitTextDraw(*this, row, 19, cell);
        } else if (cumulativeDistance > 0.0f) {
            // The value is capped and then rounded up, so 12.1 shows as 13 and the number never
            // needs more than four places.
            const double shown = std::ceil(std::fmin(cumulativeDistance, 9999.0f));
            std::snprintf(cell, sizeof cell, "%4d", static_cast<int>(shown));
            gpsDigitTextDraw(*this, row, 19, cell);
        }
    }
    const SPosition& at = waypoint.position;
    if (owner->navigationMode == CKLN89GPSRadio::kFollowPlan) {
        // Places are compared, not objects. The active waypoint is tested first, so it wins if the
        // origin is at the same place.
        if (CKLN89GPSRadio::samePlace(at, owner->activeWaypoint.position)) {
            // Without an alert the mark is steady; during one it follows the shared blink.
            if (!owner->waypointAlert() || gpsBlinkOn()) gpsDigitTextDraw(*this, row, 7, "%");
        } else if (CKLN89GPSRadio::samePlace(at, owner->origin.position)) {
            gpsDigitTextDraw(*this, row, 7, "#");
        }
    } else if (owner->navigationMode == CKLN89GPSRadio::kDirectTo) {
        if (CKLN89GPSRadio::samePlace(at, owner->activeWaypoint.position)) gpsDigitTextDraw(*this, row, 7, "\\");
    }
}

void CGPSPageFPL::mouseNotice(SMouseNotice& mouse) {
    CGPSPage::mouseNotice(mouse);
    // The base class has already handled the notice by now. Clicks after the first of a series are
    // ignored, so a double click opens the page once.
    if (!owner || !mouse.isClick() || mouse.clicks > 1) return;
    const CFlightPlan* plan = shownPlan();
    if (!plan) return;
    for (int r = 0; r < kFplRows; ++r) {
        CGPSAlphaNumSpaceField& field = rowFields[r];
        if (!field.isVisible()) continue;
        int width = 0, height = 0;
        field.getSize(width, height);
        // The page hears the notice in its parent's coordinates, its fields in the page's.
        const int px = mouse.x - x, py = mouse.y - y;
        // The right and lower edges are outside the field.
        if (px < field.x || py < field.y || px >= field.x + width || py >= field.y + height) continue;
        const int count = static_cast<int>(plan->waypoints.count());
        // The reverse of the draw's layout: with offset 2, row 1 is index 3, which the plan's
        // list, counting from 1, calls number 4.
        const int index = r < 3 ? scrollOffset + r : count - 1;
        if (index >= 0 && index < count)
            if (const CFPWaypoint* w = plan->waypoints.at(static_cast<std::uint32_t>(index + 1))) openWaypoint(*w);
        return;
    }
}

// The target page is given its waypoint before the event that shows it is sent. The owner must not
// be null, which the mouse handler has checked. Waypoints that are neither airport nor navaid do
// nothing.
void CGPSPageFPL::openWaypoint(const CFPWaypoint& waypoint) {
    if (const auto* airport = dynamic_cast<const CFPAirportWaypoint*>(&waypoint)) {
        owner->aptPage.showWaypoint(CKLN89GPSRadio::waypointText(*airport).text(), airport->position, 0);
        sendEvent(kGPSEventShowAPT);
    } else if (const auto* navaid = dynamic_cast<const CFPNavaidWaypoint*>(&waypoint)) {
        const std::uint32_t flags = fplNavaidFlags(*navaid);
        const StringSB id = navaid->getIdentifier();
        // Bit 1 is tested before bit 8, so a navaid with both opens the VOR page. One with neither
        // is a fatal error.
        if (flags & 1u) {
            owner->vorPage.showWaypoint(id.text(), navaid->position, 0);
            sendEvent(kGPSEventShowVOR);
        } else if (flags & 8u) {
            owner->ndbPage.showWaypoint(id.text(), navaid->position, 0);
            sendEvent(kGPSEventShowNDB);
        } else {
            GTFO_AT("core/gpspages", 0, "ERROR: This identifier should have never made it here.");
        }
    }
}
