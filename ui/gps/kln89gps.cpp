/*
 * Runs a GPS receiver built from 22 page objects, of which one at a time is current and visible.
 * Button codes enter through command, which handles power and start-up codes itself and passes the
 * others to handleWithPower; from there they reach the current page or switch pages through
 * showPage. poll leads to update, which runs the pages, alert and timers, while drawAt paints the
 * current page. initialiseUnit must have run before command accepts anything. connect finds the
 * fuel and airspeed subsystems behind the two message links, and the readings fall back to fixed
 * values without them.
 */
#include "ui/gps/kln89gps.h"

#include <algorithm>
#include <cstring>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/fuelselect.h"
#include "core/subsystems/pitotstatic.h"
#include "engine/framebuffer.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/gps/gpsfield.h"
#include "ui/gps/gpsfont.h"

const SClassInfo CKLN89GPSRadio::classRecord("CKLN89GPSRadio", makeTag("gpsr"), nullptr, &CGPSRadio::classRecord, 0);

namespace {
constexpr float kGpsBlinkCycle = 1.2f;
// The alert is measured in time, not distance: at 200 ft/s it begins inside 7200 ft.
constexpr float kGpsAlertSeconds = 36.0f;
constexpr double kGpsStillSpeed = 1.0;     // ft/s
constexpr double kGpsMovingSpeed = 30.0;   // ft/s
constexpr int kGpsLargeWidth = 322, kGpsLargeHeight = 78;
// The small display is exactly half the large one in both directions.
constexpr int kGpsSmallWidth = 161, kGpsSmallHeight = 39;

// Indexed by `status`, 0 to 8. statusText carries the upper bound as a number, so a new entry must
// be allowed for there too.
const char* const kGpsStatusTexts[] = {"", "INIT", "ACQ", "TRAN", "NAV", "NAV A", "NAV D", "DEGRD", "FAILR"};
}  // namespace

CKLN89GPSRadio::CKLN89GPSRadio() : CKLN89GPSRadio(nullptr) {}

CKLN89GPSRadio::CKLN89GPSRadio(CVehicle* owner) : CGPSRadio(owner, makeTag("gpsr")) { resetState(); }

CKLN89GPSRadio::~CKLN89GPSRadio() {
    // The pages are members: the container must not delete them.
    for (CGPSPage* page : pagesInMemberOrder()) removeChild(page);
    // The links belong to this object and are deleted here. The subsystems found through them do
    // not, and are left alone.
    delete fuelComputerLink;
    delete airspeedLink;
}

// Clearing `ready` makes command ignore every code until initialiseUnit has run. The links are set
// to null once deleted, so a later reset or the destructor cannot delete them twice, and the
// subsystem pointers obtained through them are dropped as well.
void CKLN89GPSRadio::resetState() {
    status = 1;
    ready = 0;
    cursorOn = 1;
    kindBits_ = radiokind::kGPS;
    baroUnits = altitudeUnits = distanceUnits = fuelUnits = 0;
    delete fuelComputerLink;
    fuelComputerLink = nullptr;
    delete airspeedLink;
    airspeedLink = nullptr;
    airspeedIndicator = nullptr;
    fuelManagement = nullptr;
    powerOn = 1;
    selectedCourse = 0;
    clearActiveLegPath();
}

void CKLN89GPSRadio::classSignature(char (&out)[5]) const { std::memcpy(out, "gpsr", 5); }

void CKLN89GPSRadio::addHelpLines(StringList& lines) const {
    lines.append(new StringSB("CKLN89GPSRadio"));
    CGPSRadio::addHelpLines(lines);
}

// The array size must follow the list. With an entry too few the last element would be null, and
// update calls through every element.
std::array<CGPSPage*, 22> CKLN89GPSRadio::pagesInMemberOrder() {
    return {&powerOnPage, &selfTestPage, &initializationPage, &databasePage, &fuelOnBoardPage, &aptPage,
            &vorPage,     &ndbPage,      &intPage,            &usrPage,      &actPage,         &navPage,
            &fplPage,     &calPage,      &setPage,            &othPage,      &dupPage,         &altPage,
            &ctrPage,     &nrstPage,     &directToPage,       &msgPage};
}

// ---- start-up ----

void CKLN89GPSRadio::start() {
    messageAnnouncer.setMessage(makeTag("gpsm"), messageInfo_);
    waypointAlertAnnouncer.setMessage(makeTag("gpsw"), messageInfo_);
    // An announcer already listed is skipped, so running start again does not add it twice.
    auto listOnce = [this](CAnnouncer* announcer) {
        if (std::find(announcers_.begin(), announcers_.end(), announcer) == announcers_.end()) addAnnouncer(announcer);
    };
    listOnce(&messageAnnouncer);
    listOnce(&waypointAlertAnnouncer);
    initialiseUnit();
    if (powerOn) {
        status = 1;
        showPage(&powerOnPage);
    } else {
        status = 0;
    }
}

// Puts the unit back to its start-up state and can be repeated. The current page is simply
// forgotten, without a page-left event, so the next showPage accepts any page, including the one
// that was showing.
void CKLN89GPSRadio::initialiseUnit() {
    loadDigitFont();
    setSize(kGpsLargeWidth, kGpsLargeHeight);
    ready = 1;
    setUpdatePeriod(0.1f);
    navigationMode = kNoGuidance;
    activeWaypoint.kind = kNoWaypoint;
    origin.kind = kNoWaypoint;
    pageTime = 0.0f;
    currentPage = nullptr;
    previousPage = nullptr;
    displaySize_ = kLargeDisplay;
    textSize_ = 1;
    gpsTextFlags = kGPSTextAttributes | kGPSTextLarge;
    // update counts the timer upward, so it starts out level with its limit.
    acquisitionTimer = acquisitionLimit = 5.0f;
    // The same 22 pages as in pagesInMemberOrder, in a different order: this one decides the order
    // in which owners are set and children added. A new page has to go into both lists.
    CGPSPage* const childOrder[] = {&aptPage,  &vorPage,      &ndbPage,      &intPage,      &usrPage,
                                    &actPage,  &navPage,      &fplPage,      &calPage,      &setPage,
                                    &othPage,  &ctrPage,      &dupPage,      &altPage,      &nrstPage,
                                    &directToPage, &msgPage,  &powerOnPage,  &selfTestPage, &initializationPage,
                                    &databasePage, &fuelOnBoardPage};
    for (CGPSPage* page : childOrder) {
        page->setOwner(this);
        if (!hasChild(page)) addChild(page);
    }
    status = 1;
    powerOn = 1;
    cursorOn = 1;
}

// ---- pages and events ----

void CKLN89GPSRadio::showPage(CGPSPage* page) {
    // The cursor and page time are reset even when the call then returns because the page is null
    // or already current. During start-up, status 1, the cursor is left on.
    if (status != 1) cursorOn = 0;
    pageTime = 0.0f;
    if (!page || page == currentPage) return;
    previousPage = currentPage;
    if (currentPage) {
        // The new page remembers where it was opened from: going from the VOR page to the message
        // page stores 7. The page-left event must be sent before `currentPage` changes, because
        // command delivers it to the current page.
        page->returnPageType = currentPage->pageType();
        command(kPageLeft);
    }
    // Hiding all the children first guarantees that only the new page is visible, whichever one
    // was showing before.
    setChildrenVisible(false);
    currentPage = page;
    page->setVisible(true);
    // Its fields find the mouse by where they are on the screen before the next frame places them.
    page->updateClip();
    command(kPageEntered);
}

// The inverse of each page's pageType for types 6 to 22. The five start-up pages have no entry;
// they and unknown types give null, for which showPage keeps the current page.
CGPSPage* CKLN89GPSRadio::pageByType(std::int32_t type) {
    switch (type) {
        case 6: return &aptPage;
        case 7: return &vorPage;
        case 8: return &ndbPage;
        case 9: return &intPage;
        case 10: return &usrPage;
        case 11: return &actPage;
        case 12: return &navPage;
        case 13: return &fplPage;
        case 14: return &calPage;
        case 15: return &setPage;
        case 16: return &othPage;
        case 17: return &altPage;
        case 18: return &nrstPage;
        case 19: return &directToPage;
        case 20: return &dupPage;
        case 21: return &msgPage;
        case 22: return &ctrPage;
        default: return nullptr;
    }
}

void CKLN89GPSRadio::command(std::int32_t code) {
    if (!ready) return;
    // Power is switched before the codes below are looked at. Switching on always re-enters
    // start-up with status 1, and switching off only changes the state here, leaving the page to
    // update.
    if (code == kPowerSwitch) {
        powerOn = powerOn ? 0 : 1;
        if (powerOn) {
            status = 1;
            showPage(&powerOnPage);
        } else {
            status = 0;
        }
    }
    // These codes work during start-up too, because they come before the status check below.
    switch (code) {
        case kEnterButton:
        case kPageEntered:
        case kPageLeft:
            if (currentPage) toPage(code);
            break;
        case kCursorButton:
            // The cursor is switched before the page hears of it, so the page sees the new state.
            cursorOn = cursorOn ? 0 : 1;
            if (currentPage) toPage(code);
            break;
        case kShowSelfTest: showPage(&selfTestPage); break;
        case kShowInitialization: showPage(&initializationPage); break;
        case kShowDatabase: showPage(&databasePage); break;
        case kShowFuelOnBoard: showPage(&fuelOnBoardPage); break;
        default: break;
    }
    // The remaining buttons need an active unit, a current page and a finished start-up.
    // handleWithPower relies on this check and does not test the page again.
    if (!isActive() || !currentPage || status == 1) return;
    handleWithPower(code);
}

void CKLN89GPSRadio::handleWithPower(std::int32_t code) {
    // The page buttons APT to OTH in their code order.
    CGPSPage* const pageKeys[] = {&aptPage, &vorPage, &ndbPage, &intPage, &usrPage, &actPage,
                                  &navPage, &fplPage, &calPage, &setPage, &othPage};
    switch (code) {
        case kKnobRight:
        case kKnobLeft:
        case kClearButton: toPage(code); break;
        case kMessageButton:
            if (currentPage == &msgPage)
                toPage(code);
            else
                showPage(&msgPage);
            break;
        case kAltButton:
            if (currentPage == &altPage)
                toPage(code);
            else
                showPage(&altPage);
            break;
        case kNearestButton: showPage(&nrstPage); break;
        case kDirectToButton:
            if (currentPage == &directToPage) break;
            // The page on show gets the code before it is replaced; after showPage the code would
            // go to the direct-to page instead.
            toPage(code);
            showPage(&directToPage);
            break;
        case kShowCTR: showPage(&ctrPage); break;
        case kShowDUP: showPage(&dupPage); break;
        case kFieldClicked:
            cursorOn = 1;
            toPage(code);
            break;
        default:
            // The code is the index into the table of eleven keys, so the key codes must be
            // consecutive and in the table's order.
            if (code >= kFirstPageKey && code <= kLastPageKey) showPage(pageKeys[code - kFirstPageKey]);
            break;
    }
}

// ---- the frame ----

void CKLN89GPSRadio::poll(float& elapsed) {
    CGPSRadio::poll(elapsed);
    update(elapsed);
}

void CKLN89GPSRadio::update(float dt) {
    if (!isActive()) {
        // With the current page cleared, showPage does not return early when the power-on page was
        // already showing, and no page-left event goes to the old page.
        currentPage = nullptr;
        if (powerOn) {
            status = 1;
            showPage(&powerOnPage);
        } else {
            status = 0;
        }
        pageTime = 0.0f;
        return;
    }
    if (status == 0) return;
    if (gpsBlinkTime() > kGpsBlinkCycle) setGPSBlinkTime(0.0f);
    // Cleared before the pages run, so a value set during their update lasts until the next one.
    messageAnnouncer.setValue(0);
    updateWaypointAlert();
    // Hidden pages are updated as well, not only the current one.
    for (CGPSPage* page : pagesInMemberOrder()) page->update(dt);
    acquisitionTimer += dt;
    const double speed = groundSpeed();
    // The departure time is taken when the speed rises past 30 ft/s, and again after each
    // slowdown: 29 to 31 stamps it, and falling to exactly 30 arms it for the next time. Without a
    // situation the old time stays.
    if (!moving && speed > kGpsMovingSpeed) {
        if (situation) departureTime = situation->situationTime;
        moving = 1;
    } else if (moving && speed <= kGpsMovingSpeed) {
        moving = 0;
    }
    advanceGPSBlink(dt);
    pageTime += dt;
}

void CKLN89GPSRadio::updateWaypointAlert() {
    if (navigationMode == kNoGuidance) return;
    waypointAlertAnnouncer.setValue(waypointAlert() ? 1 : 0);
}

bool CKLN89GPSRadio::waypointAlert() const {
    if (navigationMode == kNoGuidance) return false;
    const CVehicle* vehicle = ownerVehicle();
    if (!vehicle) return false;
    SPosition here = vehicle->position();
    SPosition there = activeWaypoint.position;
    // Both altitudes are set to zero so that only the distance over the ground counts.
    here.altitude = there.altitude = 0.0;
    const double speed = groundSpeed();
    // At 200 ft/s a waypoint 7000 ft away is 35 seconds off and alerts; at 7400 ft it is 37
    // seconds and does not. Standing still gives 0 seconds, which would pass the time limit, so
    // the minimum speed below is what keeps the alert off.
    const double seconds = speed > 0.0 ? greatCircleDistance(here, there) / speed : 0.0;
    return seconds < kGpsAlertSeconds && speed > kGpsStillSpeed;
}

double CKLN89GPSRadio::groundSpeed() const {
    const CVehicle* vehicle = ownerVehicle();
    return vehicle ? vehicle->velocityWorld().length() : 0.0;
}

bool CKLN89GPSRadio::blinkOn() const { return gpsBlinkOn(); }

// ---- drawing and the mouse ----

void CKLN89GPSRadio::drawAt(std::int32_t x, std::int32_t y) {
    // Only shown pages draw, and pages are shown between frames, so the hidden ones (most of
    // the tree) are left where they were until they are shown.
    setViewport(x, y, displayWidth(), displayHeight(), nullptr);
    // The child list is counted from 1.
    for (std::uint32_t i = 1; i <= childList.count(); ++i)
        if (CComponent* page = childList.at(i); page->isVisible()) page->updateClip();
    CComponent::x = x;
    CComponent::y = y;
    if (displaySize_ == kSmallDisplay) {
        // The small display is drawn only where its own area overlaps the clip area already in
        // force, so each edge takes the tighter of the two values.
        clipLeft = std::max(clipLeft, ::clipLeft);
        clipTop = std::max(clipTop, ::clipTop);
        clipRight = std::min(clipRight, ::clipRight);
        clipBottom = std::min(clipBottom, ::clipBottom);
    }
    if (isActive() && powerOn && currentPage) {
        CComponent::redraw();
        return;
    }
    setBlack();
    // The corners are inclusive, hence the width and height less one.
    fillRect(0, 0, CComponent::width - 1, CComponent::height - 1);
}

void CKLN89GPSRadio::dispatchMouse(SMouseNotice& mouse) {
    if (!isActive()) return;
    if (mouse.isMove())
        CContainer::dispatchMouseMotion(mouse);
    else
        CContainer::dispatchMouse(mouse);
}

// The text size follows the display size, so a different text size has to be set after this call.
// An unknown mode keeps the text size but makes the display width and height 0.
void CKLN89GPSRadio::setDisplaySize(std::int32_t mode) {
    displaySize_ = mode;
    if (mode == kLargeDisplay) setTextSize(1);
    if (mode == kSmallDisplay) setTextSize(0);
}

void CKLN89GPSRadio::setTextSize(std::int32_t mode) {
    textSize_ = mode;
    // One size bit is cleared as the other is set, so the two are never on together after a
    // change; the remaining flags are kept.
    if (mode == 1) gpsTextFlags = static_cast<std::uint8_t>((gpsTextFlags & ~kGPSTextSmall) | kGPSTextLarge);
    if (mode == 0) gpsTextFlags = static_cast<std::uint8_t>((gpsTextFlags & ~kGPSTextLarge) | kGPSTextSmall);
}

std::int32_t CKLN89GPSRadio::displayWidth() const {
    return displaySize_ == kLargeDisplay ? kGpsLargeWidth : displaySize_ == kSmallDisplay ? kGpsSmallWidth : 0;
}

std::int32_t CKLN89GPSRadio::displayHeight() const {
    return displaySize_ == kLargeDisplay ? kGpsLargeHeight : displaySize_ == kSmallDisplay ? kGpsSmallHeight : 0;
}

std::int32_t CKLN89GPSRadio::cellWidth() const {
    return textSize_ == 1 ? kGPSLargeGlyphWidth : textSize_ == 0 ? kGPSSmallGlyphWidth : 0;
}

std::int32_t CKLN89GPSRadio::cellHeight() const {
    return textSize_ == 1 ? kGPSLargeGlyphHeight : textSize_ == 0 ? kGPSSmallGlyphHeight : 0;
}

const char* CKLN89GPSRadio::statusText() const {
    return status >= 1 && status <= 8 ? kGpsStatusTexts[status] : kGpsStatusTexts[0];
}

// ---- the description ----

int CKLN89GPSRadio::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("arpt"): aptPage.readFrom(stream, 1); return kHandled;
        case makeTag("usrp"): usrPage.readFrom(stream, 1); return kHandled;
        case makeTag("mFMS"): EventMessage::readSpec(this, stream, fuelComputerLink); return kHandled;
        case makeTag("mSpd"): EventMessage::readSpec(this, stream, airspeedLink); return kHandled;
        default: return CGPSRadio::handleTag(tagText, stream);
    }
}

void CKLN89GPSRadio::writeBody(CStream& stream) {
    CGPSRadio::writeBody(stream);
    // The links and the two pages are written only for a caller tagged "levl". The tags must match
    // those in handleTag, and a link that is null is left out altogether.
    if (!stream.callerIs("levl")) return;
    if (fuelComputerLink) {
        stream.writeTag("mFMS", "-- Fuel Management System --");
        writeMessageObject(stream, fuelComputerLink);
    }
    if (airspeedLink) {
        stream.writeTag("mSpd", "-- Airspeed Indicator --");
        writeMessageObject(stream, airspeedLink);
    }
    stream.writeTag("arpt", "-- Airport Page --");
    aptPage.writeTo(stream, nullptr, nullptr);
    stream.writeTag("usrp", "-- User Page --");
    usrPage.writeTo(stream, nullptr, nullptr);
}

void CKLN89GPSRadio::connect() {
    CGPSRadio::connect();
    // The old pointers are cleared first, so a link that is missing now leaves none behind. A
    // responder of another type also gives null through the cast, and the readings then use their
    // fallbacks.
    fuelManagement = nullptr;
    airspeedIndicator = nullptr;
    if (fuelComputerLink) {
        fuelComputerLink->sendAction(kMessageGetData);
        fuelManagement = dynamic_cast<CFuelManagement*>(fuelComputerLink->responder);
    }
    if (airspeedLink) {
        airspeedLink->sendAction(kMessageGetData);
        airspeedIndicator = dynamic_cast<CAirspeedIndicator*>(airspeedLink->responder);
    }
}

// ---- copies ----

CKLN89GPSRadio* CKLN89GPSRadio::clone() const { return cloneUnit(); }

CKLN89GPSRadio* CKLN89GPSRadio::cloneUnit() const {
    auto* copy = new CKLN89GPSRadio;
    copy->CGPSRadio::setOwner(owner_);
    copy->copyFrom(*this);
    return copy;
}

void CKLN89GPSRadio::copyFrom(const CGPSRadio& other) {
    // Another unit of this type takes the full copy, and any other receiver only the common part.
    if (const auto* unit = dynamic_cast<const CKLN89GPSRadio*>(&other))
        copyFrom(*unit);
    else
        CGPSRadio::copyFrom(other);
}

void CKLN89GPSRadio::copyFrom(const CKLN89GPSRadio& other) {
    if (&other == this) return;
    // The qualified call is needed: an ordinary one on the base type would come back to the
    // overload above and recurse.
    CGPSRadio::copyFrom(other);
    // Each unit deletes its own links, so they are copied rather than shared. The subsystem
    // pointers are not taken over; connect looks them up for the copy.
    EventMessage::replaceWithCopy(this, fuelComputerLink, other.fuelComputerLink);
    EventMessage::replaceWithCopy(this, airspeedLink, other.airspeedLink);
    messageAnnouncer = other.messageAnnouncer;
    waypointAlertAnnouncer = other.waypointAlertAnnouncer;
}

// ---- readings of the linked subsystems ----

double CKLN89GPSRadio::trueAirspeed() const {
    // -1 means that no indicator is connected, which keeps it apart from a true reading of 0. The
    // fuel readings below give 0 instead.
    return airspeedIndicator ? airspeedIndicator->getTrueAirspeed() : -1.0;
}

double CKLN89GPSRadio::indicatedAirspeed() const {
    return airspeedIndicator ? airspeedIndicator->getIndicatedAirspeed() : -1.0;
}

double CKLN89GPSRadio::fuelOnBoardReading() const { return fuelManagement ? fuelManagement->getFuelOnboard() : 0.0; }
double CKLN89GPSRadio::fuelFlowReading() const { return fuelManagement ? fuelManagement->getTotalFuelFlow() : 0.0; }
double CKLN89GPSRadio::fuelTimeReading() const { return fuelManagement ? fuelManagement->getEndurance() : 0.0; }

// ---- the navigation database around the aircraft ----

namespace {
constexpr int kGpsAirportFilter = 3;
constexpr std::uint32_t kGpsVORKinds = 1;
constexpr std::uint32_t kGpsNDBKinds = 8;
}  // namespace

CAirport* CKLN89GPSRadio::nearestAirport() const {
    const CVehicle* vehicle = ownerVehicle();
    if (!gDBCache || !vehicle) return nullptr;
    double distance = 0.0;
    return gDBCache->findNearestAirport(vehicle->position(), &distance, kGpsAirportFilter);
}

CAirport* CKLN89GPSRadio::nearestAirport(float minimumLength, int anySurface) const {
    const CVehicle* vehicle = ownerVehicle();
    if (!gDBCache || !vehicle) return nullptr;
    return gDBCache->findNearestAirportWithRunway(vehicle->position(), minimumLength, anySurface, kGpsAirportFilter);
}

CNavaid* CKLN89GPSRadio::nearestVOR() const {
    const CVehicle* vehicle = ownerVehicle();
    // Without a database or a vehicle there is no nearest navaid, so callers must expect null. The
    // distance is required by the search but not used here.
    if (!gDBCache || !vehicle) return nullptr;
    double distance = 0.0;
    return gDBCache->findNearestNavaid(vehicle->position(), &distance, kGpsVORKinds);
}

CNavaid* CKLN89GPSRadio::nearestNDB() const {
    const CVehicle* vehicle = ownerVehicle();
    if (!gDBCache || !vehicle) return nullptr;
    double distance = 0.0;
    return gDBCache->findNearestNavaid(vehicle->position(), &distance, kGpsNDBKinds);
}
