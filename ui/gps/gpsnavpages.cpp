/*
 * Runs the receiver's active-waypoint page and its navigation page of four sub-pages. The first
 * embeds a page made for the active waypoint's kind and hands events and mouse notices on to it.
 * The second shows the fields of the current sub-page and rebuilds their texts at each draw. Its
 * update() does the timed work: it makes the map bitmap once, renews the reference VOR and, while
 * a plan leads, copies the plan's current and next waypoints into the receiver as origin and
 * active waypoint. Drawing reads that shared receiver state, so setOwner() must come first.
 */
#include "ui/gps/gpsnavpages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/qeltime.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/navaid.h"
#include "core/navdb/navdata.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "engine/drawsurface.h"
#include "support/gtfo.h"
#include "ui/gps/gpsaptpages.h"
#include "ui/gps/gpsfont.h"
#include "ui/gps/gpsmap.h"
#include "ui/gps/gpsposfields.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/gpswptpages.h"
#include "ui/gps/kln89gps.h"

namespace {
// Nautical miles, indexed by the range field's state: 0 is 1 nm and 20 is 500 nm.
constexpr int kGPSNavRanges[CGPSPageNAV::kRangeCount] = {1,  2,  3,  5,  7,   10,  12,  15,  17,  20, 25,
                                                         30, 40, 60, 80, 100, 120, 160, 240, 320, 500};
// Texts for the first three orientation states. The field has a fourth state without a text here,
// so the state must be checked before it is used as an index.
constexpr const char* kGPSNavOrientations[] = {"N!", "DTK!", "TK!"};
constexpr double kGPSNavReferenceSeconds = 60.0;
// The nearest VOR is looked for again once the aircraft has moved this far (0.05 nm) or the
// loaded navaids changed: a search walks every loaded navaid, and the answer cannot change
// standing still.
constexpr double kGPSNavResearchFeet = 304.0;

// Without a vehicle this gives a default position, which spares the callers a null check.
SPosition gpsnavAircraft(const CKLN89GPSRadio& gps) {
    const CVehicle* vehicle = gps.ownerVehicle();
    return vehicle ? vehicle->cgPosition() : SPosition{};
}

// Both ends of a time-to-go calculation pass through here, so a difference in height cannot enter
// into it.
SPosition gpsnavFlat(SPosition p) {
    p.altitude = 0.0;
    return p;
}

// Whole minutes of the day of a clock moved by a zone's hours, 0 to 1,439.
int gpsnavZoneMinutes(const CQelTime& time, int zoneHours) {
    // The remainder keeps the sign of the sum: 02:30 in a zone of -5 hours gives -3 * 60 + 30 =
    // -150.
    const int minutes = ((time.hour + zoneHours) * 60 + time.minute) % 1440;
    // Adding a day brings a negative result back into range: -150 becomes 1290, which is 21:30 of
    // the day before.
    return minutes < 0 ? minutes + 1440 : minutes;
}

}  // namespace

// ---- ACT ----

CGPSPageACT::CGPSPageACT() {
    firstSubPage = 1;
    currentSubPage = 1;
    subPageCount = 1;
    pageGroup = 5;
    name = "ACT";
}

// Detaches the embedded page while both pages are still whole; left to member destruction, it
// would die while still listed as a child.
CGPSPageACT::~CGPSPageACT() { clear(); }

// Takes over the page and replaces any earlier one. The page gets its owner before it joins the
// children, and clear() has blanked this page's name by then, so the label comes from the embedded
// page.
void CGPSPageACT::embed(std::unique_ptr<CGPSPage> page) {
    clear();
    waypointPage = std::move(page);
    waypointPage->setOwner(owner);
    addChild(waypointPage.get());
}

// The identifier must not point into this page's name or the embedded page, because embed() clears
// both before the text is read. The VOR and NDB versions follow the same steps and the same rule.
void CGPSPageACT::showAirport(const char* identifier, const SPosition& position) {
    auto page = std::unique_ptr<CGPSPageAPT>(new (std::nothrow) CGPSPageAPT);
    if (!page) GTFO_AT("core/gpspages", __LINE__, "ERROR: Unable to allocate CGPSPageAPT.");
    // The pointer is moved away in the next step; this reference stays good because waypointPage
    // then owns the same object.
    CGPSPageAPT& shown = *page;
    embed(std::move(page));
    shown.showWaypoint(identifier, position, 0);
    shown.setName("ACT");
    shown.refresh();
    noData = 0;
}

void CGPSPageACT::showVOR(const char* identifier, const SPosition& position) {
    auto page = std::unique_ptr<CGPSPageVOR>(new (std::nothrow) CGPSPageVOR);
    if (!page) GTFO_AT("core/gpspages", __LINE__, "ERROR: Unable to allocate CGPSPageVOR.");
    CGPSPageVOR& shown = *page;
    embed(std::move(page));
    shown.showWaypoint(identifier, position, 0);
    shown.setName("ACT");
    shown.refresh();
    noData = 0;
}

void CGPSPageACT::showNDB(const char* identifier, const SPosition& position) {
    auto page = std::unique_ptr<CGPSPageNDB>(new (std::nothrow) CGPSPageNDB);
    if (!page) GTFO_AT("core/gpspages", __LINE__, "ERROR: Unable to allocate CGPSPageNDB.");
    CGPSPageNDB& shown = *page;
    embed(std::move(page));
    shown.showWaypoint(identifier, position, 0);
    shown.setName("ACT");
    shown.refresh();
    noData = 0;
}

// Rebuilds the embedded page from the receiver's active waypoint. Kinds 1 to 3 each have a page, 5
// leaves the "No data" text, and any other kind leaves the "No active waypoints" text.
void CGPSPageACT::refresh() {
    if (!owner) return;
    const SGPSWaypoint& active = owner->activeWaypoint;
    switch (active.kind) {
    case 1:
        showAirport(active.name.text(), active.position);
        break;
    case 2:
        showVOR(active.name.text(), active.position);
        break;
    case 3:
        showNDB(active.name.text(), active.position);
        break;
    case 5:
        clearNoData();
        break;
    default:
        clear();
        break;
    }
}

void CGPSPageACT::clear() {
    if (waypointPage) {
        // The child list holds a plain pointer, so the page has to leave it before reset()
        // destroys the page.
        removeChild(waypointPage.get());
        waypointPage.reset();
    }
    currentSubPage = 0;
    // An empty name is what makes draw() leave out the label in the left column.
    name = "";
    noData = 0;
}

void CGPSPageACT::clearNoData() {
    clear();
    // Set after clear(), which resets it.
    noData = 1;
}

void CGPSPageACT::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (waypointPage) waypointPage->handleEvent(code);
}

void CGPSPageACT::mouseNotice(SMouseNotice& mouse) {
    CGPSPage::mouseNotice(mouse);
    if (waypointPage) waypointPage->mouseNotice(mouse);
}

void CGPSPageACT::draw() {
    if (!owner) return;
    setDimColour(*owner);
    // Once guidance has ended, the embedded page must go before the test below, or it would go on
    // showing a waypoint that no longer leads anywhere.
    if (owner->navigationMode == CKLN89GPSRadio::kNoGuidance) clear();
    // The embedded page is a child: it draws after this, over the same cells.
    if (!waypointPage) {
        CGPSPage::draw();
        setDimColour(*owner);
        if (noData) {
            gpsDigitTextDraw(*this, 1, 8, "No data for");
            gpsDigitTextDraw(*this, 2, 8, "active waypoint");
        } else {
            gpsDigitTextDraw(*this, 1, 10, "No active");
            gpsDigitTextDraw(*this, 2, 10, "waypoints");
        }
        pageNumberField.setVisible(false);
    }
    // A cleared page has no label: the column stops after the waypoint.
    drawLeftColumn(name.length() ? name.text() : nullptr, currentSubPage, 1);
}

// ---- NAV ----

CGPSPageNAV::CGPSPageNAV() {
    firstSubPage = 1;
    currentSubPage = 1;
    subPageCount = 4;
    pageGroup = 6;
    name = "NAV";
}

// The fields are members and die before the base class does, so they are taken out of its child
// list first. The bitmap buffer is freed only when the surface owns it.
CGPSPageNAV::~CGPSPageNAV() {
    for (CGPSPageField* field : fields()) removeChild(field);
    if (mapBitmap.ownsMemory) std::free(mapBitmap.buffer);
    mapBitmap.clear();
}

// The one list behind both hiding and detaching. A new field must be added here as well as to the
// placement table in setOwner(), or it stays visible on every sub-page and remains a child at
// destruction.
std::array<CGPSPageField*, 12> CGPSPageNAV::fields() {
    return {&cdiField,  &toFromField1, &presentPositionField, &referenceField, &toFromField2, &timeZoneField,
            &dataField, &rangeField,   &menuField,            &vorSwitch,      &aptSwitch,    &orientationField};
}

// An index outside the table is held to its ends, so -1 gives 1 nm and 99 gives 500 nm.
int CGPSPageNAV::rangeNm(int choice) { return kGPSNavRanges[std::clamp(choice, 0, kRangeCount - 1)]; }

int CGPSPageNAV::shownRange(int choice) const {
    const int nm = rangeNm(choice);
    if (owner && owner->distanceUnits == 1) return static_cast<int>(nm * 6076 * 0.0003048);
    return nm;
}

// The receiver must not be null. Binding also resets the field states, the range and the map
// switches, and puts the receiver on the large display.
void CGPSPageNAV::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPage::setOwner(receiver);
    name = "NAV";
    struct Place {
        CGPSPageField* field;
        int row, column, length;
    };
    // Fields of different sub-pages share cells, as the two to/from fields do at row 3, column 8.
    // That works only because subPageChanged() hides all of them before showing its own.
    const Place places[] = {{&toFromField1, 3, 8, 6},      {&presentPositionField, 0, 9, 12},
                            {&referenceField, 2, 15, 5},   {&toFromField2, 3, 8, 6},
                            {&timeZoneField, 0, 13, 3},    {&dataField, 3, 1, 5},
                            {&rangeField, 3, 7, 4},        {&menuField, 2, 7, 5},
                            {&vorSwitch, 0, 11, 3},        {&aptSwitch, 1, 11, 3},
                            {&orientationField, 3, 19, 4}, {&cdiField, 1, 8, 15}};
    for (const Place& place : places) {
        place.field->setOwner(receiver);
        place.field->setLength(place.length);
        place.field->setCell(place.row, place.column);
        // Binding again must not list a field twice among the children.
        if (place.field->getParent() != this) addChild(place.field);
    }
    presentPositionField.setFieldText("PRESENT POSN");
    menuField.setFieldText("Menu?");
    dataField.stateCount = 4;
    rangeField.stateCount = kRangeCount;
    rangeField.state = kInitialRange;
    vorSwitch.stateCount = aptSwitch.stateCount = 2;
    vorSwitch.state = aptSwitch.state = 1;
    orientationField.stateCount = 4;
    toFromField1.state = 1;
    syncFieldTexts();
    receiver->setDisplaySize(CKLN89GPSRadio::kLargeDisplay);
    // Comes last, when the fields are placed and have their texts, to leave visible just those of
    // the current sub-page.
    subPageChanged();
}

// Derives each text from its field's state and the receiver. Call it after a state changes; draw()
// also calls it, since speed and track move without any click.
void CGPSPageNAV::syncFieldTexts() {
    char text[CGPSPageField::kTextSize];
    std::snprintf(text, sizeof text, "%d", shownRange(rangeField.state));
    rangeField.setFieldText(text);
    vorSwitch.setFieldText(vorSwitch.state ? "on" : "off");
    aptSwitch.setFieldText(aptSwitch.state ? "on" : "off");
    orientationText(text, sizeof text);
    orientationField.setFieldText(text);
    dataFieldText(text, sizeof text);
    dataField.setFieldText(text);
}

void CGPSPageNAV::hideFields() {
    for (CGPSPageField* field : fields()) field->setVisible(false);
}

// Must run whenever currentSubPage changes. On the map sub-page the menu and its switches stay
// hidden here: the cursor key brings up the menu, and a click on that brings up the switches.
void CGPSPageNAV::subPageChanged() {
    hideFields();
    switch (currentSubPage) {
    case 1:
        cdiField.setVisible(true);
        toFromField1.setVisible(true);
        break;
    case 2:
        presentPositionField.setVisible(true);
        referenceField.setVisible(true);
        referenceField.setEnabled(false);
        toFromField2.setVisible(true);
        // Entering the sub-page drops an unfinished edit, so update() may choose the nearest VOR
        // again.
        referenceEdited = 0;
        break;
    case 3:
        timeZoneField.setVisible(true);
        break;
    case 4:
        orientationField.setVisible(true);
        rangeField.setVisible(true);
        break;
    default:
        break;
    }
}

void CGPSPageNAV::showFirstSubPage() {
    currentSubPage = 1;
    subPageChanged();
}

// Tells whether a new search could give another answer. The owner must be set. The null test on
// the manager comes before its count is read, and without a manager the answer is true at every
// call.
bool CGPSPageNAV::referenceMayHaveChanged() const {
    if (!searched_ || gDBCache != searchedIn_ || !gDBCache || gDBCache->navaids.count() != searchedCount_) return true;
    return greatCircleDistance(gpsnavAircraft(*owner), searchedFrom_) > kGPSNavResearchFeet;
}

void CGPSPageNAV::chooseNearestReference() {
    referenceEdited = 0;
    if (!owner) return;
    // The conditions of the search are noted before its result is known, so a search that finds
    // nothing is not repeated at every update either.
    searched_ = 1;
    searchedIn_ = gDBCache;
    searchedCount_ = gDBCache ? gDBCache->navaids.count() : 0;
    searchedFrom_ = gpsnavAircraft(*owner);
    CNavaid* vor = owner->nearestVOR();
    if (!vor) {
        referenceText[0] = 0;
        referenceField.clearText();
        return;
    }
    setReference(vor->identifier.text(), vor->position);
    // The search hands over a reference that has to be given back. This comes after
    // setReference(), which has copied the identifier and the position by then.
    vor->release();
}

// Keeps its own copy of the identifier, cut to the buffer's size, because the field's text can be
// blanked by the clear key. A null identifier counts as empty.
void CGPSPageNAV::setReference(const char* identifier, const SPosition& position) {
    std::snprintf(referenceText, sizeof referenceText, "%s", identifier ? identifier : "");
    referencePosition = position;
    toFromField2.setTarget(position);
    restoreReferenceText();
    referenceEdited = 0;
}

void CGPSPageNAV::restoreReferenceText() {
    referenceField.clearText();
    referenceField.setFieldText(referenceText);
}

// The bitmap is sized for the small display, whatever is showing, from the width right of column
// 7. The size can only be asked of the current display, so the receiver is switched over for a
// moment and put back.
void CGPSPageNAV::makeMapBitmap() {
    const std::int32_t size = owner->displaySize();
    owner->setDisplaySize(CKLN89GPSRadio::kSmallDisplay);
    const int width = owner->displayWidth() - 7 * owner->cellWidth();
    const int height = owner->displayHeight();
    owner->setDisplaySize(size);
    // At least one pixel each way, so that a display narrower than the left column still gives a
    // valid surface.
    mapBitmap.create(std::max(width, 1), std::max(height, 1), 8, 1);
    mapMade = 1;
}

void CGPSPageNAV::update(float seconds) {
    if (!owner) return;
    if (!mapMade) makeMapBitmap();
    referenceTimer -= seconds;
    const bool timedOut = referenceTimer < 0.0f;
    // On sub-page 2 an unedited reference is checked at each update and the timer is wound back to
    // 60 s. On the other sub-pages, or during an edit, the timer runs down; when it passes zero a
    // search is forced, which also ends the edit.
    if ((currentSubPage == 2 && !referenceEdited) || timedOut) {
        if (timedOut || referenceMayHaveChanged()) chooseNearestReference();
        referenceTimer = static_cast<float>(kGPSNavReferenceSeconds);
    }
    const CFlightPlan* plan = owner->flightPlan();
    // A plan of two or more waypoints takes the lead whenever there is no guidance, so switching
    // guidance off lasts only until the next update while such a plan exists.
    if (owner->navigationMode == CKLN89GPSRadio::kNoGuidance && plan && plan->waypoints.count() > 1)
        owner->setNavigationMode(CKLN89GPSRadio::kFollowPlan);
    if (owner->navigationMode == CKLN89GPSRadio::kFollowPlan) followPlan();
}

// Keeps the receiver's origin and active waypoint equal to the plan's current and next waypoints,
// and rebuilds the leg only when an end, or the plan itself, has changed.
void CGPSPageNAV::followPlan() {
    CFlightPlan* plan = owner->flightPlan();
    if (!plan) {
        owner->setNavigationMode(CKLN89GPSRadio::kNoGuidance);
        return;
    }
    // An index before the first waypoint is moved to 1 and guidance rests for this update; the
    // next one takes the plan up again.
    if (plan->getCurrentIndex() < 1) {
        plan->setCurrentIndex(1);
        owner->setNavigationMode(CKLN89GPSRadio::kNoGuidance);
        return;
    }
    const CFPWaypoint* current = plan->getCurrentWaypoint();
    const CFPWaypoint* ahead = plan->getNextWaypoint();
    // At the end of the plan nothing lies ahead, so each update that takes the plan up ends here
    // without guidance.
    if (!current || !ahead) {
        owner->setNavigationMode(CKLN89GPSRadio::kNoGuidance);
        return;
    }
    // Compared before the origin is overwritten, since the answer is needed again below, where a
    // new origin alone also calls for a new leg.
    const bool originMoved =
        !CKLN89GPSRadio::samePlace(CKLN89GPSRadio::waypointRecord(*current).position, owner->origin.position);
    if (originMoved) owner->setOriginFromPlanWaypoint(*current);
    // A new active waypoint rebuilds the leg with the origin already in place, so one rebuild
    // covers a change at both ends.
    if (!CKLN89GPSRadio::samePlace(CKLN89GPSRadio::waypointRecord(*ahead).position, owner->activeWaypoint.position)) {
        owner->setActiveFromPlanWaypoint(*ahead);
        owner->makeLeg();
    } else if (originMoved) {
        owner->makeLeg();
    }
    // With a leg in hand and an unchanged plan the work is done. Otherwise both ends are copied
    // again, which picks up plan changes that the position tests above do not show.
    if (owner->heldLeg() && !owner->planChanged()) return;
    owner->setActiveFromPlanWaypoint(*ahead);
    owner->setOriginFromPlanWaypoint(*current);
    owner->makeLeg();
}

void CGPSPageNAV::handleEvent(std::int32_t code) {
    CGPSPage::handleEvent(code);
    if (!owner) return;
    if (code == CKLN89GPSRadio::kClearButton) {
        if (currentSubPage == 1 && cdiField.isScaleMode()) cdiField.cycleScale();
        if (currentSubPage == 2 && presentPositionField.state == 0) referenceField.clearText();
    } else if (code == CKLN89GPSRadio::kDirectToButton) {
        owner->offerActiveToDirectTo();
    } else if (code == CKLN89GPSRadio::kCursorButton && currentSubPage == 4) {
        // The base page has already handled the key, so this reads the cursor as it stands
        // afterwards.
        if (owner->cursorOn) {
            menuField.setVisible(true);
        } else {
            // Leaving cursor mode puts away the menu and the switches together, whichever of them
            // was showing.
            menuField.setVisible(false);
            vorSwitch.setVisible(false);
            aptSwitch.setVisible(false);
        }
    }
}

void CGPSPageNAV::mouseNotice(SMouseNotice& mouse) {
    CGPSPage::mouseNotice(mouse);
    // Reset by any notice, a plain move included, so the orientation's name shows only from a
    // click on the field until the next notice; then the track returns.
    orientationClicked = 0;
    if (!mouse.isClick()) return;
    if (mouse.target == &orientationField) orientationClicked = 1;
    if (mouse.target == &referenceField) referenceEdited = 1;
    // The menu gives way to the two map switches, which stay until the cursor is turned off or the
    // sub-page changes.
    if (mouse.target == &menuField && menuField.isEnabled()) {
        menuField.setVisible(false);
        vorSwitch.setVisible(true);
        aptSwitch.setVisible(true);
    }
    syncFieldTexts();
}

// ---- the lines ----

void CGPSPageNAV::groundSpeedText(char* out, std::size_t size) const {
    if (!size) return;
    if (!owner) {
        out[0] = 0;
        return;
    }
    // A speed that is not finite shows as 0, because converting such a value to int is undefined.
    const double speed = owner->groundSpeed() * speedFactor(*owner);
    std::snprintf(out, size, "%03d%s", std::isfinite(speed) ? static_cast<int>(speed) : 0, speedUnitText(*owner));
}

void CGPSPageNAV::clockText(char* out, std::size_t size) const {
    if (!size) return;
    const CQelTime now = situation ? situation->situationTime : CQelTime{};
    const int minutes = gpsnavZoneMinutes(now, timeZoneField.utcOffset());
    std::snprintf(out, size, "%02d%02d", minutes / 60, minutes % 60);
}

void CGPSPageNAV::departureText(char* out, std::size_t size) const {
    if (!size) return;
    // The four lines of the time sub-page end in the same column: this text, like the arrival and
    // flight time lines, is 15 characters wide with its time in the last four.
    if (!owner || owner->navigationMode == CKLN89GPSRadio::kNoGuidance) {
        std::snprintf(out, size, "Depart     ----");
        return;
    }
    const int minutes = gpsnavZoneMinutes(owner->departureTime, timeZoneField.utcOffset());
    std::snprintf(out, size, "Depart     %02d%02d", minutes / 60, minutes % 60);
}

void CGPSPageNAV::arrivalText(char* out, std::size_t size) const {
    if (!size) return;
    // The receiver gives feet per second and 1.689 of them make a knot, so the limit of 30 knots
    // lies at about 50.7 ft/s.
    const double knots = owner ? owner->groundSpeed() / 1.689 : 0.0;
    // Written as a negated comparison so that a speed that is not a number also gives dashes.
    if (!owner || owner->navigationMode == CKLN89GPSRadio::kNoGuidance || !(knots >= 30.0)) {
        std::snprintf(out, size, "ETA ------ ----");
        return;
    }
    std::int32_t hours = 0, minutes = 0, over = 0;
    CKLN89GPSRadio::eteParts(gpsnavFlat(gpsnavAircraft(*owner)), gpsnavFlat(owner->destinationPosition()),
                             owner->groundSpeed(), hours, minutes, over);
    const CQelTime now = situation ? situation->situationTime : CQelTime{};
    // Wraps past midnight: at 23:30 with 1 h 45 min to go, 1410 + 105 = 1515 leaves 75, shown as
    // 0115.
    const int arrival = (gpsnavZoneMinutes(now, timeZoneField.utcOffset()) + hours * 60 + minutes) % 1440;
    std::snprintf(out, size, "ETA %-5s  %02d%02d", owner->destinationName(), arrival / 60, arrival % 60);
}

void CGPSPageNAV::flightTimeText(char* out, std::size_t size) const {
    if (!size) return;
    if (!owner || !owner->moving) {
        std::snprintf(out, size, "Flight     -:--");
        return;
    }
    const CQelTime now = situation ? situation->situationTime : CQelTime{};
    const CQelTime& start = owner->departureTime;
    // The days between the dates carry a flight over midnight: from 23:50 to 00:10 the next day is
    // 1440 + 10 - 1430 = 20 minutes.
    const long long elapsed = static_cast<long long>(now.daysBetween(start)) * 1440 +
                              (now.hour * 60 + now.minute) - (start.hour * 60 + start.minute);
    // A clock set back before the departure counts as no time flown.
    const long long minutes = std::max(0LL, elapsed);
    std::snprintf(out, size, "Flight     %01d:%02d", static_cast<int>(std::min(9LL, minutes / 60)),
                  static_cast<int>(minutes % 60));
}

void CGPSPageNAV::orientationText(char* out, std::size_t size) const {
    if (!size) return;
    // The range test keeps the index inside the three texts; the remaining state falls through to
    // the desired track.
    if (orientationClicked && orientationField.state >= kNorthUp && orientationField.state <= kTrackUp) {
        std::snprintf(out, size, "%s", kGPSNavOrientations[orientationField.state]);
        return;
    }
    if (owner && owner->navigationMode != CKLN89GPSRadio::kNoGuidance)
        std::snprintf(out, size, "%03d^", owner->desiredTrack());
    else
        std::snprintf(out, size, "---^");
}

void CGPSPageNAV::dataFieldText(char* out, std::size_t size) {
    if (!size) return;
    out[0] = 0;
    if (!owner) return;
    const bool guided = owner->navigationMode != CKLN89GPSRadio::kNoGuidance;
    // The state picks what the field shows: desired track, ground speed, time to the active
    // waypoint or, for the last state, cross-track distance. Without guidance all but the speed
    // show dashes.
    switch (dataField.state) {
    case 0:
        if (guided)
            std::snprintf(out, size, "%s%3d", "}~", owner->desiredTrack());
        else
            std::snprintf(out, size, "%s---", "}~");
        break;
    case 1: {
        const double speed = owner->groundSpeed() * speedFactor(*owner);
        std::snprintf(out, size, "%3d%s", std::isfinite(speed) ? static_cast<int>(speed) : 0, speedUnitText(*owner));
        break;
    }
    case 2:
        if (guided) {
            StringSB ete;
            CKLN89GPSRadio::eteText(gpsnavFlat(gpsnavAircraft(*owner)), gpsnavFlat(owner->activeWaypoint.position),
                                    owner->groundSpeed(), ete);
            std::snprintf(out, size, "%s", ete.text());
        } else {
            std::snprintf(out, size, "--:--");
        }
        break;
    default:
        if (guided)
            cdiField.crossTrackText(out, size);
        else
            std::snprintf(out, size, "--.--");
        break;
    }
}

// ---- drawing ----

void CGPSPageNAV::draw() {
    if (!owner) return;
    CGPSPage::draw();
    // Texts are renewed before the sub-page draws, so the fields match the receiver's state in
    // this frame.
    syncFieldTexts();
    setDimColour(*owner);
    switch (currentSubPage) {
    case 1:
        drawCourse();
        break;
    case 2:
        drawPosition();
        break;
    case 3:
        drawTimes();
        break;
    case 4:
        drawMap();
        break;
    default:
        break;
    }
    // The course sub-page shows the ground speed where the identifier goes, and the map sub-page
    // its data field where the page name goes.
    drawLeftColumn(currentSubPage == 4 ? nullptr : name.text(), currentSubPage, currentSubPage == 1 ? 0 : 1);
    drawDivider();
    drawGroupMark(pageGroup);
}

void CGPSPageNAV::drawCourse() {
    gpsDigitTextDraw(*this, 1, 7, ">");
    gpsDigitTextDraw(*this, 3, 7, ">");
    const CFlightPlan* plan = owner->flightPlan();
    // The plan may have lost its next waypoint since the last update; guidance is dropped here so
    // that the branch below does not show an outdated leg.
    if (owner->navigationMode == CKLN89GPSRadio::kFollowPlan && (!plan || !plan->getNextWaypoint()))
        owner->setNavigationMode(CKLN89GPSRadio::kNoGuidance);
    char text[32];
    if (owner->navigationMode != CKLN89GPSRadio::kNoGuidance) {
        toFromField1.setTarget(owner->activeWaypoint.position);
        gpsDigitTextDraw(*this, 0, 17, owner->activeWaypoint.name.text());
        gpsDigitTextDraw(*this, 0, 8, owner->origin.name.text());
        std::snprintf(text, sizeof text, "DTK %3d^", owner->desiredTrack());
        gpsDigitTextDraw(*this, 2, 7, text);
        const CVehicle* vehicle = owner->ownerVehicle();
        // The -1 stands for "no vehicle" and leads to the same dashes as a negative or non-finite
        // heading. Other headings are brought below 360 and cut to whole degrees, so 359.7 shows
        // as 359.
        const double heading = vehicle ? vehicle->magneticHeading() : -1.0;
        if (heading < 0.0 || !std::isfinite(heading))
            std::snprintf(text, sizeof text, "TK ---^");
        else
            std::snprintf(text, sizeof text, "TK %3d^", static_cast<int>(std::fmod(heading, 360.0)));
        gpsDigitTextDraw(*this, 2, 16, text);
        StringSB ete;
        CKLN89GPSRadio::eteText(gpsnavFlat(gpsnavAircraft(*owner)), gpsnavFlat(owner->activeWaypoint.position),
                                owner->groundSpeed(), ete);
        gpsDigitTextDraw(*this, 3, 18, ete.text());
        // The alert mark stands between the origin at column 8 and the active waypoint at column
        // 17, and its shape tells plan guidance from the other guided modes.
        if (owner->waypointAlert())
            gpsDigitCharDraw(*this, 0, 14, owner->navigationMode == CKLN89GPSRadio::kFollowPlan ? '>' : kGPSDirectToGlyph);
    } else {
        // No target is set without guidance, so the to/from field must not go on showing the last
        // one.
        toFromField1.valid = 0;
        gpsDigitTextDraw(*this, 2, 7, "DTK ---^");
        gpsDigitTextDraw(*this, 2, 16, "TK ---^");
        gpsDigitTextDraw(*this, 3, 19, "-:--");
    }
    groundSpeedText(text, sizeof text);
    gpsDigitTextDraw(*this, 1, 1, text);
}

void CGPSPageNAV::drawPosition() {
    gpsDigitTextDraw(*this, 0, 8, ">");
    char text[32];
    // In this state the aircraft's coordinates use rows 2 and 3, where the reference and its
    // to/from field sit, so both are hidden; the other path shows them again.
    if (presentPositionField.state == 1) {
        const SPosition aircraft = gpsnavAircraft(*owner);
        SGPSAngle(SGPSAngle::kLatitude, aircraft.latitude).formatLatitude(text, sizeof text);
        gpsDigitTextDraw(*this, 2, 10, text);
        SGPSAngle(SGPSAngle::kLongitude, aircraft.longitude.value).formatLongitude(text, sizeof text);
        gpsDigitTextDraw(*this, 3, 10, text);
        referenceField.setVisible(false);
        toFromField2.setVisible(false);
        return;
    }
    // While the identifier is being edited or is blank, no distance is given, since
    // referencePosition still belongs to the last reference set.
    if (referenceEdited || referenceField.isBlank()) {
        std::snprintf(text, sizeof text, "----%s", distanceUnitText(*owner));
        gpsDigitTextDraw(*this, 3, 15, text);
        if (gpsBlinkOn()) gpsDigitTextDraw(*this, 2, 0, "{|");
    } else {
        formatDistance(gpsnavAircraft(*owner), referencePosition, text, sizeof text);
        gpsDigitTextDraw(*this, 3, 15, text);
    }
    referenceField.setVisible(true);
    toFromField2.setVisible(true);
    gpsDigitTextDraw(*this, 2, 8, "Ref:");
}

void CGPSPageNAV::drawTimes() {
    char text[48];
    gpsDigitTextDraw(*this, 0, 7, "Time");
    clockText(text, sizeof text);
    gpsDigitTextDraw(*this, 0, 18, text);
    departureText(text, sizeof text);
    gpsDigitTextDraw(*this, 1, 7, text);
    arrivalText(text, sizeof text);
    gpsDigitTextDraw(*this, 2, 7, text);
    flightTimeText(text, sizeof text);
    gpsDigitTextDraw(*this, 3, 7, text);
}

// Builds the view from scratch at each call. It does nothing until update() has made the bitmap,
// so the first draws may come without a map.
void CGPSPageNAV::drawMapBitmap() {
    if (!mapMade || !owner) return;
    SGPSMapView view;
    view.centre = gpsnavAircraft(*owner);
    // Always in nautical miles, even when the field shows kilometres, because the drawer's scale
    // is defined in them.
    view.rangeNm = rangeNm(rangeField.state);
    view.radiusPixels = mapBitmap.width / 2;
    view.showVORs = vorSwitch.state != 0;
    view.showAirports = aptSwitch.state != 0;
    const CSegment* leg = owner->activeLeg();
    // A leg needs both a built segment and guidance; its ends are then taken from the receiver's
    // waypoints, not from the segment.
    view.hasLeg = leg != nullptr && owner->navigationMode != CKLN89GPSRadio::kNoGuidance;
    view.legFrom = owner->origin.position;
    view.legTo = owner->activeWaypoint.position;
    switch (orientationField.state) {
    case kDesiredTrackUp:
    case kShowDesiredTrack:
        // The course comes in radians and the view wants degrees. Without a leg north stays up.
        view.upCourse = view.hasLeg ? view.legFrom.courseTo(view.legTo) * 180.0 / M_PI : 0.0;
        break;
    case kTrackUp:
        // The view is turned by a true course, so the magnetic heading is converted first; without
        // a vehicle north stays up.
        if (const CVehicle* vehicle = owner->ownerVehicle())
            view.upCourse = vehicle->magneticToTrue(vehicle->magneticHeading());
        break;
    default:
        break;
    }
    gpsMapDrawer().drawMap(mapBitmap, view);
}

void CGPSPageNAV::drawMap() {
    drawMapBitmap();
    // Drawn in (215, 90, 0), plotted in the dimmed colour like the rest of the page.
    setDimColour(*owner);
    const bool large = gpsLargeDisplay(*owner);
    // The bitmap has the small display's size, so each of its pixels is stretched by two on the
    // large one: 112 pixels across cover 224.
    const int step = large ? 2 : 1;
    const int left = columnToX(7) + 1;
    const int top = rowToY(0) + 1;
    // The mask is plotted before the labels, so they stay readable on top of the map.
    if (mapBitmap.layer) plotMask(left, top, mapBitmap.width, mapBitmap.height, mapBitmap.layer, mapBitmap.pitch, step);
    if (vorSwitch.isVisible()) gpsDigitTextDraw(*this, 0, 7, "VOR:");
    if (aptSwitch.isVisible()) gpsDigitTextDraw(*this, 1, 7, "APT:");
    gpsDigitTextDraw(*this, 3, 0, ">");
    // Shown here because subPageChanged() does not list it; the next change of sub-page hides it
    // with the others.
    dataField.setVisible(true);
}
