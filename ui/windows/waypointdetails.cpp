/*
 * Shows a navigation point in its own window, where its leg, runways and radios can be worked.
 * openWaypointDetail picks the window by the waypoint's dynamic type; the base constructor enters
 * it in detailWindowList and subscribes it to the plan manager, and the destructor undoes both.
 * Refreshing runs the shared part first, then the derived one adds what its record holds. User
 * edits come in through eventNotice and go straight to the waypoint; leg and layover edits also
 * have the plan recalculate its times. Plan broadcasts come in through notify, which looks up the
 * neighbours again or closes the window.
 */
#include "ui/windows/waypointdetails.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "core/math/position.h"
#include "core/navdb/comm.h"
#include "core/navdb/database.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/freq.h"
#include "core/navdb/navaid.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/vehsfx/planesfx.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/plannerlayers.h"
#include "ui/windows/waypointdir.h"
#include "wincore/winmain.h"

namespace {

// Windows enter and leave this list in the CUIGeneralDetail constructor and destructor, so it
// holds plain pointers to the windows now open.
CUIGeneralDetailList detailWindowList;

constexpr int kScanLeftShift = 0x2A, kScanLeftAlt = 0x38, kScanRightAlt = 0x138;

bool altHeld() { return keyDown[kScanLeftAlt] || keyDown[kScanRightAlt]; }

// The leading integer after any blanks, with an optional sign; 0 without digits.
int leadingInteger(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    // The sign is noted before it is stepped over, and reading stops at the first character that
    // is no digit: " -250 ft" gives -250.
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value < 1000000000LL) value = value * 10 + (*text - '0');
    return static_cast<int>(negative ? -value : value);
}

// Fields of the airport and navaid records.
constexpr int kAirportElevation = 109, kAirportCountry = 63, kAirportState = 66;
// Byte offsets into the raw record. Each record type has its own layout, so an offset must only be
// used with the record it is named for.
constexpr int kNavaidKinds = 89, kNavaidElevation = 117, kNavaidCountry = 83, kNavaidState = 86;
constexpr int kWaypointCountry = 40, kWaypointState = 43;
constexpr int kCodeLength = 3;

// One bit of a navaid's kind field and the name shown for it.
struct SKindName {
    std::uint32_t bit;
    const char* name;
};
// navaidKindText walks this table from the front, so its order, not the bit values, decides the
// order of the names shown.
constexpr SKindName kKindNames[] = {{0x1, "VOR"},  {0x4, "TACAN"}, {0x8, "NDB"},   {0x40, "LOC"},
                                    {0x10, "DME"}, {0x80, "GS"},   {0x2000, "VOT"}};

// The buffer is zeroed and one character longer than a code, which leaves room for the terminator
// after a full three-letter code.
std::string codeAt(const unsigned char* record, int offset) {
    char text[kCodeLength + 1] = {};
    recordText(record, offset, kCodeLength, text);
    return text;
}

// Returns a string of its own; callers take c_str() inside the same expression, while that
// temporary still lives.
std::string timeText(const CQelTime& time) { return time.formatTime().text(); }

// The record's elevation and region, from the fields at those offsets.
void showRecordPlace(CUIGeneralDetail& window, const unsigned char* record, int elevation, int country, int state) {
    window.showElevation(static_cast<float>(recordInt(record, elevation)), true);
    window.showRegion(codeAt(record, country).c_str(), codeAt(record, state).c_str());
}

}  // namespace

CUIGeneralDetailList* generalDetailList = &detailWindowList;

const CUIGeneralDetailList& openDetailWindows() { return detailWindowList; }

// A waypoint that already has a window gets that window raised instead of a second one. Otherwise
// the new window enters itself in the list, which is why the results of new are not kept here.
// With ownsWaypoints set, the waypoint passes to the window.
void openWaypointDetail(CFPWaypoint* waypoint, bool ownsWaypoints, bool inPlan) {
    if (!waypoint) return;
    // The list counts from 1, as does the plan's waypoint list below.
    for (std::uint32_t i = 1; i <= generalDetailList->count(); ++i) {
        CUIGeneralDetail* window = generalDetailList->at(i);
        if (window->waypoint != waypoint) continue;
        if (window->parent) window->parent->bringToFront(window);
        return;
    }
    CFPWaypoint* previous = nullptr;
    CFPWaypoint* next = nullptr;
    if (inPlan) {
        if (CFlightPlan* plan = uiPlanManager->getFlightPlan()) {
            // Index 0 means the plan does not hold the waypoint, and the window then opens as one
            // outside the plan. In a plan of three, the waypoint at 3 gets number 2 as previous
            // and no next; the one at 1 gets no previous and number 2 as next.
            const std::uint32_t i = plan->waypoints.findIndex(waypoint);
            if (i == 0) {
                inPlan = false;
            } else {
                previous = i > 1 ? plan->waypoints.at(i - 1) : nullptr;
                next = i < plan->waypoints.count() ? plan->waypoints.at(i + 1) : nullptr;
            }
        }
    }
    if (dynamic_cast<CFPAirportWaypoint*>(waypoint))
        new CUIAirportDetail(waypoint, previous, next, ownsWaypoints, inPlan);
    else if (dynamic_cast<CFPNavaidWaypoint*>(waypoint))
        new CUINavaidDetail(waypoint, previous, next, ownsWaypoints, inPlan);
    else if (dynamic_cast<CFPWaypointWaypoint*>(waypoint))
        new CUIWaypointDetail(waypoint, previous, next, ownsWaypoints, inPlan);
    else if (dynamic_cast<CFPUserWaypoint*>(waypoint))
        new CUIUserWaypointDetail(waypoint, previous, next, ownsWaypoints, inPlan);
    else if (ownsWaypoints)
        delete waypoint;  // no window takes it
}

// Sets up what the four kinds of window share. Calling refresh is left to the derived
// constructors, since a call from here could not reach their versions.
CUIGeneralDetail::CUIGeneralDetail(const char* layout, CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next,
                                   bool longName, bool ownsWaypoints, bool inPlan)
    : CZylWindow(layout),
      inPlan(inPlan ? 1 : 0),
      ownsWaypoints(ownsWaypoints ? 1 : 0),
      longName(longName ? 1 : 0),
      waypoint(waypoint),
      next(next),
      previous(previous) {
    uiPlanManager->subscribe(this);
    generalDetailList->append(this);
    // Heights are the client area's, as the layout places its children.
    fullHeight = height - frameHeight();
    // The part above the separator is the compact form, shown for a waypoint outside the plan. A
    // layout without a separator has just one height.
    const CComponent* separator = findById(makeTag("sepr"));
    compactHeight = separator ? separator->y - 1 : fullHeight;
}

// Neighbours go with the waypoint when the window owns them; null ones do no harm to delete.
// Leaving the list and the plan manager is essential, as both would otherwise keep a pointer to a
// dead window.
CUIGeneralDetail::~CUIGeneralDetail() {
    if (ownsWaypoints) {
        delete waypoint;
        delete previous;
        delete next;
    }
    generalDetailList->remove(this);
    uiPlanManager->unsubscribe(this);
}

// The part of the window's height outside its client area. A hidden border or title takes no room,
// so the result depends on what is visible now.
int CUIGeneralDetail::frameHeight() const {
    return (isBorderVisible() ? topBorder + bottomBorder : 0) + (isTitleVisible() ? titleArea.height : 0);
}

// Looks the waypoint up again after the plan has changed, takes its present neighbours and
// redraws. Returns false when there is no plan or the waypoint has left it, and then changes
// nothing.
bool CUIGeneralDetail::findInPlan() {
    CFlightPlan* plan = uiPlanManager->getFlightPlan();
    if (!plan) return false;
    const std::uint32_t i = plan->waypoints.findIndex(waypoint);
    if (i == 0) return false;
    next = i < plan->waypoints.count() ? plan->waypoints.at(i + 1) : nullptr;
    previous = i > 1 ? plan->waypoints.at(i - 1) : nullptr;
    // The neighbours just taken belong to the plan, so the destructor must not delete them.
    ownsWaypoints = 0;
    refresh();
    return true;
}

// Windows outside the plan ignore its broadcasts. A window in it closes on 'gone', and on 'mckd'
// it closes if its waypoint can no longer be found.
void CUIGeneralDetail::notify(std::uint32_t first, std::uint32_t second, void*) {
    if (second != makeTag("plan") || !inPlan) return;
    // The sender's broadcast takes a receiver leaving in the middle of it.
    if (first == makeTag("gone")) {
        // No member may be touched once this has run, so nothing follows it on this path, nor
        // after the delete below.
        delete this;
    } else if (first == makeTag("mckd")) {
        if (!findInPlan()) delete this;
    }
}

// Handles what the window kinds have in common: finished entries in the two leg groups and the
// warp box. A leg box is known by its parent's id, because both groups use the same ids for their
// children.
int CUIGeneralDetail::eventNotice(CComponent* component, std::uint32_t notice, std::intptr_t data) {
    if (component && notice == makeTag("tent") && component->parent &&
        (component->parent->id == makeTag("odep") || component->parent->id == makeTag("oarr")))
        enterLeg(*component);
    else if (component && (notice == makeTag("chek") || notice == makeTag("uchk")) &&
             component->id == makeTag("warp") && waypoint)
        waypoint->warpGate = notice == makeTag("chek");
    CZylWindow::eventNotice(component, notice, data);
    return 1;
}

// Writes an entered altitude or speed to the waypoint behind the group: this window's own for
// 'odep', the previous one for 'oarr'. Without that waypoint the entry is dropped.
void CUIGeneralDetail::enterLeg(CComponent& box) {
    CFPWaypoint* edited = box.parent->id == makeTag("odep") ? waypoint : previous;
    if (!edited) return;
    char text[64] = {};
    box.getText(text, sizeof text);
    // An emptied box returns the value to unset, which differs from entering 0. Speeds are stored
    // scaled by 6076/3600, so 250 becomes about 421.9, and showLeg divides the factor out again
    // for display.
    if (box.id == makeTag("oalt"))
        edited->altitude = text[0] ? leadingInteger(text) : CFPWaypoint::kAltitudeUnset;
    else if (box.id == makeTag("ospd"))
        edited->speed = text[0] ? leadingInteger(text) * 6076.0 / 3600.0 : CFPWaypoint::kSpeedUnset;
    // A waypoint without neighbours has no leg whose times could change, so the plan is left
    // alone.
    if (!previous && !next) return;
    if (CFlightPlan* plan = uiPlanManager->getFlightPlan()) {
        plan->updateTimesAndNotify();
        plan->notifyChanged();
    }
}

// The order matters: updateLayout empties the leg texts and sets the window's height, and the
// calls after it fill in the present values.
void CUIGeneralDetail::refresh() {
    updateLayout();
    showWaypoint();
    showLeg(previous, makeTag("oarr"));
    showLeg(next, makeTag("odep"));
}

void CUIGeneralDetail::updateLayout() {
    for (const char* group : {"odep", "oarr"}) {
        auto* legs = dynamic_cast<CContainer*>(findById(makeTag(group)));
        if (!legs) continue;
        for (const char* id : {"onam", "oatm", "odtm"}) legs->setChildText(makeTag(id), "");
        // A first setting for both groups; showLeg, called later in refresh, sets these two boxes
        // again by whether its own neighbour exists.
        legs->enableChild(makeTag("ospd"), next != nullptr);
        legs->enableChild(makeTag("oalt"), next != nullptr);
    }
    enableChild(makeTag("rdep"), next != nullptr);
    enableChild(makeTag("Idep"), next != nullptr);
    enableChild(makeTag("rarr"), previous != nullptr);
    enableChild(makeTag("Iarr"), previous != nullptr);
    // Holding the left Shift key while the window refreshes gives the full height outside the plan
    // too.
    const int target = inPlan || keyDown[kScanLeftShift] ? fullHeight : compactHeight;
    // Both sides are client heights, so the frame is taken off before comparing, and a window that
    // already fits is not resized.
    if (target != height - frameHeight())
        setClientSize(isBorderVisible() ? width - leftBorder - rightBorder : width, target);
}

// Fills the fields that depend on the waypoint itself. The title repeats the name field, and
// longName adds the identifier in brackets to both.
void CUIGeneralDetail::showWaypoint() {
    if (!waypoint) return;
    StringSB name = longName ? StringSB(translateText("<<1>> (<<2>>)")) : StringSB("<<1>>");
    name.fill(waypoint->getName());
    if (longName) name.fill(waypoint->getIdentifier());
    setChildText(makeTag("name"), name.text());
    setTitle(name.text());
    StringSB text;
    formatLatitude(waypoint->position, text, false);
    setChildText(makeTag("latv"), text.text());
    formatLongitude(waypoint->position, text, false);
    setChildText(makeTag("lonv"), text.text());
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", waypoint->position.magneticVariation());
    setChildText(makeTag("mvar"), number);
    setChildText(makeTag("weta"), timeText(waypoint->arrivalTime).c_str());
    // The duration of the leg leading here is kept on the waypoint it starts from, so a waypoint
    // without a previous one shows a blank.
    setChildText(makeTag("wete"), previous ? previous->legTime.formatDuration().text() : "");
    enableChild(makeTag("warp"), next != nullptr);
    setChildValue(makeTag("warp"), waypoint->warpGate ? 1 : 0);
}

// Fills one leg group from a neighbour. A null neighbour blanks the group's texts and disables its
// two entry boxes, so one call serves both the present and the missing leg.
void CUIGeneralDetail::showLeg(const CFPWaypoint* shown, std::uint32_t groupId) {
    auto* legs = dynamic_cast<CContainer*>(findById(groupId));
    if (!legs) return;
    StringSB name;
    if (shown) name = StringSB(translateText("<<1>> (<<2>>)")).fill(shown->getName()).fill(shown->getIdentifier());
    legs->setChildText(makeTag("onam"), name.text());
    char number[32] = {};
    legs->enableChild(makeTag("ospd"), shown != nullptr);
    // Unset is a marker value, so it is tested before the conversion; the box then stays blank
    // instead of showing the marker as a number.
    if (shown && shown->effectiveSpeed != CFPWaypoint::kSpeedUnset)
        std::snprintf(number, sizeof number, "%d", static_cast<int>(shown->effectiveSpeed * 3600.0 / 6076.0));
    legs->setChildText(makeTag("ospd"), number);
    // The buffer is used twice. Without this reset, an unset altitude would show the speed written
    // above.
    number[0] = 0;
    legs->enableChild(makeTag("oalt"), shown != nullptr);
    if (shown && shown->effectiveAltitude != CFPWaypoint::kAltitudeUnset)
        std::snprintf(number, sizeof number, "%d", static_cast<int>(shown->effectiveAltitude));
    legs->setChildText(makeTag("oalt"), number);
    legs->setChildText(makeTag("odtm"), shown ? timeText(shown->departureTime).c_str() : "");
    legs->setChildText(makeTag("oatm"), shown ? timeText(shown->arrivalTime).c_str() : "");
}

// Rounds to the nearest whole foot, so 12.6 shows as 13. With show false the field is blanked,
// whatever the height given.
void CUIGeneralDetail::showElevation(float feet, bool show) {
    StringSB text;
    if (show) text = StringSB(translateText("<<1>> ft.")).fillInt(static_cast<std::int32_t>(std::lround(feet)));
    setChildText(makeTag("high"), text.text());
}

// Puts the state before the country, parted by a comma. Without a country code the field is
// blanked, even if a state code was given.
void CUIGeneralDetail::showRegion(const char* countryCode, const char* stateCode) {
    StringSB text;
    if (countryCode && *countryCode) {
        SDirectoryLocationNamer namer;
        StringSB country, state;
        namer.names(countryCode, stateCode ? stateCode : "", country, state);
        if (stateCode && *stateCode) text = state;
        // Testing the text instead of the code also covers a state for which the namer gave no
        // name, so no stray comma leads the line.
        if (!text.isEmpty()) text += ", ";
        text += country.text();
    }
    setChildText(makeTag("cnty"), text.text());
}

// ---- airports ----

namespace {

// A rectangle in the canvas's own pixels.
class PUICoordinateSystem : public CUICoordinateSystem {
public:
    explicit PUICoordinateSystem(const SUIRect& rect) : rect_(rect) {}
    // Surface and object play no part: the fixed rectangle is both the place and the extent, so
    // panning or zooming the map does not move it.
    bool getRect(const CUIGOSurface&, const CUIGraphicObject&, SUIRect& rect, SUIRect& extent) const override {
        rect = extent = rect_;
        return true;
    }

private:
    SUIRect rect_;
};

// The box owns its placing.
class CCanvasBackground : public GUIBox {
public:
    // The base class gets a pointer to this object's own member. A copied box would go on pointing
    // at the first one's place, so the object must stay where it was made.
    explicit CCanvasBackground(const SUIRect& rect) : place_(rect) { coordinates = &place_; }

private:
    PUICoordinateSystem place_;
};

// Shared by every airport window: the row a highlight selects comes back as 'slct'.
bool highlightingRunway = false;

// One bit of a comm record's flags and the untranslated name for it.
struct SCommKind {
    std::uint32_t bit;
    const char* name;
};
// The order here is the order within a label and does not follow the bits: flags 0x120 give
// "CTAF\FSS", although FSS has the lower bit.
constexpr SCommKind kCommKinds[] = {{0x1, "TOWER"},      {0x2, "CLEARANCE"},  {0x4, "GROUND"}, {0x8, "APPROACH"},
                                    {0x10, "DEPARTURE"}, {0x80, "ATIS"},      {0x100, "CTAF"}, {0x200, "MULTICOM"},
                                    {0x20, "FSS"},       {0x400, "EMERGENCY"}};
constexpr int kRunwayLength = 24, kRunwayWidth = 28, kRunwayClosed = 57;
constexpr int kILSKinds = 74, kILSFrequency = 98;

// Null when the layout has no such child or the child is of another type, so callers test the
// result before use.
CTableList* tableChild(CComponent& window, const char* id) {
    return dynamic_cast<CTableList*>(window.findById(makeTag(id)));
}
CPBGPopupMenu* menuChild(CComponent& window, const char* id) {
    return dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag(id)));
}

// The item shown without telling the window, which would take it for the user's choice.
void showMenuItem(CPBGPopupMenu* menu, std::int32_t id) {
    if (menu) menu->selectedId = id;
}

// Row numbers in the 'freq' and 'runs' tables must match the entries of frequencyRows and
// runwayRows, so a row added here needs its entry appended there as well.
void addTwoCells(CTableList& list, const char* first, const char* second) {
    const int row = list.addRow(-1);
    list.setCellText(row, 0, first);
    list.setCellText(row, 1, second);
}

SDBSearchResult searchKey(CDatabase& database, const std::string& key) {
    return database.search(key.c_str(), static_cast<int>(key.size()), 0);
}

}  // namespace

// Adds the airport's runways to the canvas and fits the view round them. Positions are in seconds
// of arc, hence the division by 3600 before the cosine.
void drawAirportDiagram(CFPAirportWaypoint& airport, CUILatLonCanvas& canvas, const StringSB& highlightKey) {
    SUILatLon box;
    box.position1.latitude = -1.0;  // left as it is, no runway was placed
    StringSB key = highlightKey;
    const std::size_t before = canvas.objects().memberCount();
    buildRunwayDiagram(airport, canvas.objects(), box, key);
    // Nothing was added, so there are no bounds to fit and the canvas keeps its present view.
    if (canvas.objects().memberCount() == before) return;
    // Square pixels round the runways: the wider of the two spans decides.
    const double north = box.position1.latitude, south = box.position2.latitude;
    double west = box.position1.longitude.value, east = box.position2.longitude.value;
    const double latitudeSpan = north - south;
    // A canvas without a size counts as one pixel, which keeps the divisions below from dividing
    // by zero.
    const double width = canvas.width > 0 ? canvas.width : 1, height = canvas.height > 0 ? canvas.height : 1;
    // A second of longitude covers less ground than one of latitude, by the cosine of the
    // latitude. The lower limit keeps the division finite near the poles.
    const double cosine = std::max(0.01, std::cos(((north + south) / 2.0) / 3600.0 * std::numbers::pi / 180.0));
    double longitudeSpan = east - west;
    // The longitude span that matches the runways' height at square pixels. A latitude span of 60
    // on a 200 by 100 canvas with cosine 0.5 needs 60 * 2 / 0.5 = 240; a narrower span is widened
    // to that about its middle.
    const double wanted = latitudeSpan * width / height / cosine;
    if (wanted > longitudeSpan) {
        const double middle = (east + west) / 2.0;
        west = middle - wanted / 2.0;
        east = middle + wanted / 2.0;
        longitudeSpan = wanted;
    }
    // The same relation the other way. The 240 from above gives back a half height of 30, while
    // runways 400 wide give 50 and so leave room above and below.
    double halfLatitude = longitudeSpan * cosine * height / width / 2.0;
    // By the steps above the half height can fall short only through rounding; this keeps the
    // outermost runway ends inside the view.
    if (halfLatitude < latitudeSpan / 2.0) halfLatitude = latitudeSpan / 2.0;
    const double middleLatitude = (north + south) / 2.0;
    SPosition northWest, southEast;
    northWest.latitude = middleLatitude + halfLatitude;
    northWest.longitude = west;
    southEast.latitude = middleLatitude - halfLatitude;
    southEast.longitude = east;
    canvas.setViewBox(northWest, southEast);
}

// The background and both widths must be set before refresh runs, because refresh redraws the
// diagram and picks one of the widths.
CUIAirportDetail::CUIAirportDetail(CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next, bool ownsWaypoints,
                                   bool inPlan)
    : CUIGeneralDetail("details-airport.win", waypoint, previous, next, true, ownsWaypoints, inPlan),
      runwayRows(false),
      frequencyRows(false) {
    canvas = dynamic_cast<CUILatLonCanvas*>(findById(makeTag("canv")));
    if (canvas) {
        canvas->sizeImageToComponent();
        SUIRect rect;
        rect.right = canvas->width;
        rect.bottom = canvas->height;
        background = new CCanvasBackground(rect);
        // The toolkit's grey (half of white) at three quarters.
        constexpr auto kChannel = static_cast<std::uint16_t>(32767 * 0.75);
        background->fill = SUIColor{0, kChannel, kChannel, kChannel};
        background->outline = background->fill;
        canvas->addObject(background);
    }
    fullWidth = width;
    const CComponent* line = findById(makeTag("rlin"));
    // The narrow form ends just past the 'rlin' line and hides what lies to its right. Without
    // that line the two widths are the same.
    narrowWidth = line ? line->x + 5 : fullWidth;
    refresh();
}

// The background belongs to this window, not to the canvas. It must leave the canvas's objects
// before it is deleted, or the canvas would be left with a dangling pointer.
CUIAirportDetail::~CUIAirportDetail() {
    if (canvas) canvas->objects().remove(background);
    delete background;
}

void CUIAirportDetail::refresh() {
    CUIGeneralDetail::refresh();
    auto* airport = dynamic_cast<CFPAirportWaypoint*>(waypoint);
    if (!airport) return;
    showRecordPlace(*this, airport->airportRecord, kAirportElevation, kAirportCountry, kAirportState);
    const SDuration& layover = airport->stopOver;
    char minutes[32] = {};
    // Hours and minutes are joined into minutes, so 1 hour 30 shows as 90. A layover with all its
    // fields zero leaves the box blank.
    if (layover.ms || layover.seconds || layover.minutes || layover.hours || layover.days || layover.months ||
        layover.years)
        std::snprintf(minutes, sizeof minutes, "%lld",
                      static_cast<long long>(layover.hours) * 60 + static_cast<long long>(layover.minutes));
    setChildText(makeTag("layo"), minutes);
    enableChild(makeTag("layo"), inPlan && previous);
    // Frequencies come before runways: fillFrequencies empties the 'freq' table, and fillRunways
    // then adds the localizers to it. In the other order they would be lost.
    fillFrequencies();
    fillRunways();
    // Needed although fillRunways can redraw too, since it does so only when a chosen runway is
    // found to highlight.
    redrawDiagram();
    showChild(makeTag("show"), !inPlan);
    // Every refresh returns the window to its usual width, undoing a widening by the 'show' box
    // outside the plan.
    const int target = inPlan ? fullWidth : narrowWidth;
    if (target != width) setSize(target, height);
}

void CUIAirportDetail::redrawDiagram() {
    auto* airport = dynamic_cast<CFPAirportWaypoint*>(waypoint);
    if (!canvas || !airport) return;
    // Taking the background out first keeps removeAll from reaching it. It then goes back in ahead
    // of the runways.
    if (background) canvas->objects().remove(background);
    canvas->objects().removeAll();
    if (background) canvas->addObject(background);
    drawAirportDiagram(*airport, *canvas, highlightedRunwayKey);
    canvas->repaint(true);
}

void CUIAirportDetail::fillFrequencies() {
    // Emptied together with the table, since tuneFrequency uses the row number to find the entry.
    frequencyRows = SFreqInfoList(false);
    CTableList* list = tableChild(*this, "freq");
    if (!list || !waypoint) return;
    list->removeAllRows();
    // Columns outlive removeAllRows, so they are added on the first fill alone; a refresh would
    // otherwise double them.
    if (list->columnCount() == 0) {
        list->addColumn(-1, nullptr);
        list->addColumn(50, nullptr);
    }
    CDatabase database("comm", 0, makeTag("comm"), nullptr, 0);
    if (!database.isOpen()) return;
    SCommRecordArray records(database, searchKey(database, waypoint->databaseKey.text()));
    for (std::int32_t i = 0; i < records.count(); ++i) {
        CComm* comm = new CComm(records.at(i));
        std::string label;
        for (const SCommKind& kind : kCommKinds) {
            if (!(comm->flags & kind.bit)) continue;
            if (!label.empty()) label += '\\';
            label += translateText(kind.name);
        }
        // A record with none of the listed bits goes by its own name.
        if (label.empty()) label = comm->name.text();
        for (const CFreq& frequency : comm->frequencies) {
            const auto mhz = static_cast<float>(frequency.toMHz());
            // Written as a negated test so that a value that is not a number is skipped along with
            // zero and negative ones.
            if (!(mhz > 0.0f)) continue;
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(mhz));
            addTwoCells(*list, label.c_str(), text);
            // One entry for each table row, in the same order. The kind is what tuneFrequency
            // hands to findRadioByKind: 1 here, 2 for the localizers.
            auto* row = new SFreqInfo;
            row->frequency.setMHz(mhz);
            row->kind = 1;
            frequencyRows.append(row);
        }
        comm->release();
    }
}

void CUIAirportDetail::addLocalizers(const char* designator) {
    CTableList* list = tableChild(*this, "freq");
    if (!list || !waypoint) return;
    CDatabase database("ils", 0, makeTag("ils "), nullptr, 0);
    if (!database.isOpen()) return;
    // The airport's key with the runway end appended finds the records of that end alone, so
    // fillRunways calls this once for each end.
    SILSRecordArray records(database, searchKey(database, std::string(waypoint->databaseKey.text()) + designator));
    for (std::int32_t i = 0; i < records.count(); ++i) {
        const CFreq frequency(recordDouble(records.at(i), kILSFrequency));
        const auto kinds = static_cast<std::uint32_t>(recordInt(records.at(i), kILSKinds));
        // Bit 0x40 marks a localizer and 0x10 a DME, as in kKindNames. Kinds 0x50 show as
        // "loc/dme", 0x40 as "localizer", and 0x90 is skipped for want of the localizer bit.
        if (frequency.toMHz() == 0.0 || !(kinds & 0x40)) continue;
        StringSB label(translateText("Runway <<1>> (<<2>>)"));
        label.fill(designator).fill(translateText(kinds & 0x10 ? "loc/dme" : "localizer"));
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", frequency.toMHz());
        addTwoCells(*list, label.text(), text);
        auto* row = new SFreqInfo;
        row->frequency = frequency;
        row->kind = 2;
        frequencyRows.append(row);
    }
}

// Fills the runway table and both runway menus in one pass over the records. Record j becomes
// table row j, menu item j and entry j + 1 of runwayRows, and the selection handlers rely on that
// match.
void CUIAirportDetail::fillRunways() {
    runwayRows = SRunwayInfoList(false);
    CTableList* list = tableChild(*this, "runs");
    auto* airport = dynamic_cast<CFPAirportWaypoint*>(waypoint);
    if (!list || !airport) return;
    list->removeAllRows();
    if (list->columnCount() == 0) {
        list->addColumn(-1, nullptr);
        list->addColumn(-1, nullptr);
    }
    CPBGPopupMenu* departure = menuChild(*this, "rdep");
    CPBGPopupMenu* arrival = menuChild(*this, "rarr");
    CComponentMenu* departureItems = departure ? departure->getMenu() : nullptr;
    CComponentMenu* arrivalItems = arrival ? arrival->getMenu() : nullptr;
    if (departureItems) {
        departureItems->removeAllItems();
        // Negative ids stand for choices that are no runway: -1 for the active one and, in the
        // arrival menu, -2 for not landing. They can't clash with record indexes, which start at
        // 0.
        departureItems->addItem(translateText("Use Active"), -1, 255);
    }
    if (arrivalItems) {
        arrivalItems->removeAllItems();
        arrivalItems->addItem(translateText("Use Active"), -1, 255);
        arrivalItems->addItem(translateText("Don't Land"), -2, 255);
    }
    // Not landing needs a neighbour on both sides. The first and last waypoint count as landing
    // whatever stopFlag holds.
    const bool lands = !(airport->stopFlag == 0 && previous && next);
    showMenuItem(departure, -1);
    if (!lands) enableChild(makeTag("rdep"), false);
    showMenuItem(arrival, lands ? -1 : -2);
    if (!lands) enableChild(makeTag("rarr"), false);

    CDatabase database("runway", "runway", 0, makeTag("rnwy"), nullptr, 0);
    highlightedRunway = -1;
    if (database.isOpen()) {
        SRunwayRecordArray records(database, searchKey(database, airport->databaseKey.text()));
        for (std::int32_t j = 0; j < records.count(); ++j) {
            const unsigned char* record = records.at(j);
            const SRunwayShape shape = SRunwayShape::fromRecord(record);
            StringSB ends("<<1>>-<<2>>");
            ends.fill(shape.end1).fill(shape.end2);
            if (departureItems) departureItems->addItem(ends.text(), j, 255);
            if (arrivalItems) arrivalItems->addItem(ends.text(), j, 255);
            StringSB size;
            if (record[kRunwayClosed])
                size = translateText("closed");
            else
                size = StringSB("<<1>> x <<2>>")
                           .fillInt(recordInt(record, kRunwayLength))
                           .fillInt(recordInt(record, kRunwayWidth));
            addTwoCells(*list, ends.text(), size.text());
            runwayRows.append(new SRunwayInfo{shape.key, shape.end1, shape.end2});
            if (airport->departureRunwayKey == shape.key) {
                showMenuItem(departure, j);
                // The first runway in record order that is chosen for either use gets the
                // highlight; later matches still set their menu.
                if (highlightedRunway == -1) highlightedRunway = j;
            }
            if (airport->arrivalRunwayKey == shape.key) {
                showMenuItem(arrival, j);
                if (highlightedRunway == -1) highlightedRunway = j;
            }
            addLocalizers(shape.end1.text());
            addLocalizers(shape.end2.text());
        }
    }
    const int highlight = highlightedRunway;
    highlightedRunway = -1;  // so the highlight below takes it
    highlightRunway(highlight, true);
}

// Does nothing for the row already highlighted, for a negative index, or while another highlight
// is under way. selectRow is false when the user clicked the row, which is then selected already.
void CUIAirportDetail::highlightRunway(int index, bool selectRow) {
    if (index == highlightedRunway || index < 0 || highlightingRunway) return;
    auto* airport = dynamic_cast<CFPAirportWaypoint*>(waypoint);
    if (!airport) return;
    // Selecting the row below sends a notice that leads back into this method; the flag makes that
    // inner call return at once.
    highlightingRunway = true;
    highlightedRunway = index;
    CDatabase database("runway", "runway", 0, makeTag("rnwy"), nullptr, 0);
    if (database.isOpen()) {
        SRunwayRecordArray records(database, searchKey(database, airport->databaseKey.text()));
        // The records are read again, so the index is checked against their count. If it no longer
        // fits, the earlier key stays.
        if (index < records.count()) highlightedRunwayKey = SRunwayShape::fromRecord(records.at(index)).key;
    }
    redrawDiagram();
    if (selectRow)
        if (CTableList* list = tableChild(*this, "runs")) list->selectRow(index, false, false);
    highlightingRunway = false;
}

void CUIAirportDetail::setDepartureRunway(int id) {
    auto* airport = dynamic_cast<CFPAirportWaypoint*>(waypoint);
    if (!airport) return;
    // Menu ids start at 0 and the list at 1, so id 0 takes entry 1. A negative id finds no row and
    // clears the key, which means the active runway.
    SRunwayInfo* row = id >= 0 ? runwayRows.at(static_cast<std::uint32_t>(id) + 1) : nullptr;
    airport->departureRunwayKey = row ? row->key : StringSB();
    redrawDiagram();
}

void CUIAirportDetail::setArrivalRunway(int id) {
    auto* airport = dynamic_cast<CFPAirportWaypoint*>(waypoint);
    if (!airport) return;
    SRunwayInfo* row = id >= 0 ? runwayRows.at(static_cast<std::uint32_t>(id) + 1) : nullptr;
    airport->arrivalRunwayKey = row ? row->key : StringSB();
    // Choosing not to land clears stopFlag, and any other choice, the active runway included, sets
    // it.
    airport->stopFlag = id == -2 ? 0 : 1;
    // A departure runway makes sense at the first waypoint, or at a landing with a leg after it. A
    // last waypoint and one flown over get the menu disabled.
    enableChild(makeTag("rdep"), !previous || (next && airport->stopFlag == 1));
    redrawDiagram();
}

void CUIAirportDetail::setLayover() {
    auto* airport = dynamic_cast<CFPAirportWaypoint*>(waypoint);
    if (!airport) return;
    char text[64] = {};
    getChildText(makeTag("layo"), text, sizeof text);
    // The box counts in minutes. Text without digits reads as 0 and so removes the layover.
    airport->stopOver = SDuration(0, 0, 0, 0, leadingInteger(text), 0, 0);
    if (CFlightPlan* plan = uiPlanManager->getFlightPlan()) plan->updateTimesAndNotify();
}

void CUIAirportDetail::tuneFrequency() {
    CVehicle* user = CUIPlanManager::getUserVehicle();
    CTableList* list = tableChild(*this, "freq");
    if (!user || !radioManagerOf(user) || !list || list->selectionCount() == 0) return;
    // Table rows count from 0 and frequencyRows from 1, hence the added one. The row holds the
    // frequency itself, so the shown text need not be parsed.
    const int r = list->selectedRow(0);
    SFreqInfo* row = r >= 0 ? frequencyRows.at(static_cast<std::uint32_t>(r) + 1) : nullptr;
    if (!row) return;
    if (CRadio* radio = findRadioByKind(user, static_cast<std::uint32_t>(row->kind), altHeld() ? 2 : 1))
        radio->setActiveFrequency(row->frequency);
}

// Acts on what belongs to the airport window and then passes the notice on, because the leg boxes
// and the warp box are handled in the base class.
int CUIAirportDetail::eventNotice(CComponent* component, std::uint32_t notice, std::intptr_t data) {
    if (!component) return CUIGeneralDetail::eventNotice(component, notice, data);
    const std::uint32_t source = component->id;
    const auto fromHere = [&](const char* id) { return source == makeTag(id); };
    if (notice == kNoticeSelect && fromHere("rarr")) {
        setArrivalRunway(static_cast<int>(data));
    } else if (notice == kNoticeSelect && fromHere("rdep")) {
        setDepartureRunway(static_cast<int>(data));
    } else if (notice == kNoticeSelect && fromHere("runs")) {
        // A selection notice can also mean the row was deselected, so the table is asked what is
        // selected now.
        if (CTableList* list = tableChild(*this, "runs"); list && list->selectionCount() > 0)
            highlightRunway(list->selectedRow(0), false);
    } else if ((notice == makeTag("chek") || notice == makeTag("uchk")) && fromHere("show")) {
        setSize(notice == makeTag("chek") ? fullWidth : narrowWidth, height);
    } else if (notice == makeTag("actn") && fromHere("Iarr")) {
        // The plan keeps its waypoints, so the new window must not own them. A missing neighbour
        // is null, which openWaypointDetail ignores.
        openWaypointDetail(previous, false, true);
    } else if (notice == makeTag("actn") && fromHere("Idep")) {
        openWaypointDetail(next, false, true);
    } else if (notice == makeTag("actn") && (fromHere("freq") || fromHere("tune"))) {
        tuneFrequency();
    } else if (notice == makeTag("tent") && fromHere("layo")) {
        setLayover();
    }
    return CUIGeneralDetail::eventNotice(component, notice, data);
}

// ---- navaids ----

StringSB morseIdentifierText(const char* identifier) {
    std::string text = identifier ? identifier : "";
    if (text.empty()) return StringSB();
    text += " (";
    // Builds the codes behind the plain identifier, each followed by a blank. For "AB" the text
    // ends in the code of B and one blank, and that last blank is then overwritten by the closing
    // bracket.
    for (const char* c = identifier; *c; ++c) {
        // Every character takes its blank, a blank or a hyphen too, so the codes stay apart.
        if (const char* code = morseCode(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))))) text += code;
        text += ' ';
    }
    text.back() = ')';
    return StringSB(text.c_str());
}

// Joins the names of the set bits with backslashes, so 0x11 gives "VOR\DME". Bits without a name
// are passed over, and 0 gives an empty text.
StringSB navaidKindText(std::uint32_t bits) {
    std::string text;
    for (const SKindName& kind : kKindNames) {
        if (!(bits & kind.bit)) continue;
        if (!text.empty()) text += '\\';
        text += kind.name;
    }
    return StringSB(text.c_str());
}

CUINavaidDetail::CUINavaidDetail(CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next, bool ownsWaypoints,
                                 bool inPlan)
    : CUIGeneralDetail("details-navaid.win", waypoint, previous, next, false, ownsWaypoints, inPlan) {
    refresh();
}

void CUINavaidDetail::refresh() {
    CUIGeneralDetail::refresh();
    auto* navaid = dynamic_cast<CFPNavaidWaypoint*>(waypoint);
    if (!navaid) return;
    const unsigned char* record = navaid->record;
    showRecordPlace(*this, record, kNavaidElevation, kNavaidCountry, kNavaidState);
    const StringSB identifier = navaid->getIdentifier();
    if (!identifier.isEmpty()) setChildText(makeTag("nvid"), morseIdentifierText(identifier.text()).text());
    setChildText(makeTag("type"), navaidKindText(static_cast<std::uint32_t>(recordInt(record, kNavaidKinds))).text());
    char frequency[32];
    std::snprintf(frequency, sizeof frequency, "%.2f KHz", navaid->getFrequency());
    setChildText(makeTag("freq"), frequency);
}

void CUINavaidDetail::tuneNavaid() {
    CVehicle* user = CUIPlanManager::getUserVehicle();
    CRadio* nav = findRadioByKind(user, radiokind::kNav, 1);
    if (!nav || !waypoint) return;
    const CFreq frequency(waypoint->getFrequency());
    CRadio* radio = nav;
    // The navigation receiver comes first, and the ADF is tried when the frequency lies outside
    // its range. If neither covers it, nothing is tuned.
    if (!nav->isWithinRange(frequency)) {
        radio = findRadioByKind(user, radiokind::kADF, 1);
        if (!radio || !radio->isWithinRange(frequency)) return;
    }
    radio->setFrequencyChecked(frequency, altHeld() ? 2 : 1);
}

int CUINavaidDetail::eventNotice(CComponent* component, std::uint32_t notice, std::intptr_t data) {
    if (component && notice == makeTag("actn") && component->id == makeTag("tune")) tuneNavaid();
    return CUIGeneralDetail::eventNotice(component, notice, data);
}

// ---- database and user waypoints ----

CUIWaypointDetail::CUIWaypointDetail(CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next,
                                     bool ownsWaypoints, bool inPlan)
    : CUIGeneralDetail("details-waypoint.win", waypoint, previous, next, false, ownsWaypoints, inPlan) {
    refresh();
}

void CUIWaypointDetail::refresh() {
    CUIGeneralDetail::refresh();
    // No elevation is read for these waypoints, so the field is blanked rather than left with the
    // layout's text.
    setChildText(makeTag("high"), "");
    auto* fix = dynamic_cast<CFPWaypointWaypoint*>(waypoint);
    if (!fix) return;
    showRegion(codeAt(fix->record, kWaypointCountry).c_str(), codeAt(fix->record, kWaypointState).c_str());
}

CUIUserWaypointDetail::CUIUserWaypointDetail(CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next,
                                             bool ownsWaypoints, bool inPlan)
    : CUIGeneralDetail("details-userwaypt.win", waypoint, previous, next, false, ownsWaypoints, inPlan) {
    refresh();
}

void CUIUserWaypointDetail::refresh() {
    CUIGeneralDetail::refresh();
    setChildText(makeTag("high"), "");
    // A user's own point has no record to take a region from, so this field is blanked as well.
    setChildText(makeTag("cnty"), "");
}

int CUIUserWaypointDetail::eventNotice(CComponent* component, std::uint32_t notice, std::intptr_t data) {
    // The name follows the typing: each change goes to the waypoint and the title. The box itself
    // is not written back, as it already holds the text.
    if (component && notice == makeTag("delt") && component->id == makeTag("name") && waypoint) {
        char text[256] = {};
        component->getText(text, sizeof text);
        waypoint->setName(StringSB(text));
        setTitle(text);
    }
    return CUIGeneralDetail::eventNotice(component, notice, data);
}

// ---- opened by a pick ----

void openAirportDetail(const char* airportKey) {
    if (!airportKey || !*airportKey) return;
    auto* waypoint = new CFPAirportWaypoint(airportKey, "", "", "", "");
    // The records must be loaded before the window is made, because its constructor refreshes from
    // them. The waypoint is made for this window alone, which therefore owns it, and it has
    // neither neighbours nor a place in the plan.
    waypoint->loadRecords();
    new CUIAirportDetail(waypoint, nullptr, nullptr, true, false);
}

void openNavaidDetail(const CBasicNavaid* navaid) {
    // Without a key there is no record to load, so no window opens. Otherwise this runs as for
    // airports, with the window owning the new waypoint.
    if (!navaid || navaid->key.isEmpty()) return;
    auto* waypoint = new CFPNavaidWaypoint(navaid->key.text());
    waypoint->loadRecords();
    new CUINavaidDetail(waypoint, nullptr, nullptr, true, false);
}
