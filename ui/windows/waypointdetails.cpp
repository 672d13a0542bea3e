#include "ui/windows/waypointdetails.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/math/position.h"
#include "core/navdb/database.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/navaid.h"
#include "core/navdb/freq.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/vehsfx/planesfx.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/waypointdir.h"
#include "wincore/winmain.h"

namespace {

CUIGeneralDetailList detailWindowList;

constexpr int kScanLeftShift = 0x2A, kScanLeftAlt = 0x38, kScanRightAlt = 0x138;

bool altHeld() { return keyDown[kScanLeftAlt] || keyDown[kScanRightAlt]; }

// The leading integer after any blanks, with an optional sign; 0 without digits.
int leadingInteger(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value < 1000000000LL) value = value * 10 + (*text - '0');
    return static_cast<int>(negative ? -value : value);
}

// Fields of the airport and navaid records.
constexpr int kAirportElevation = 109, kAirportCountry = 63, kAirportState = 66;
constexpr int kNavaidKinds = 89, kNavaidElevation = 117, kNavaidCountry = 83, kNavaidState = 86;
constexpr int kWaypointCountry = 40, kWaypointState = 43;
constexpr int kCodeLength = 3;

struct SKindName {
    std::uint32_t bit;
    const char* name;
};
constexpr SKindName kKindNames[] = {{0x1, "VOR"},  {0x4, "TACAN"}, {0x8, "NDB"},   {0x40, "LOC"},
                                    {0x10, "DME"}, {0x80, "GS"},   {0x2000, "VOT"}};

std::string codeAt(const unsigned char* record, int offset) {
    char text[kCodeLength + 1] = {};
    recordText(record, offset, kCodeLength, text);
    return text;
}

std::string timeText(const CQelTime& time) { return time.formatTime().text(); }

// The record's elevation and region, from the fields at those offsets.
void showRecordPlace(CUIGeneralDetail& window, const unsigned char* record, int elevation, int country, int state) {
    window.showElevation(static_cast<float>(recordInt(record, elevation)), true);
    window.showRegion(codeAt(record, country).c_str(), codeAt(record, state).c_str());
}

}  // namespace

CUIGeneralDetailList* generalDetailList = &detailWindowList;

const CUIGeneralDetailList& openDetailWindows() { return detailWindowList; }

void openWaypointDetail(CFPWaypoint* waypoint, bool ownsWaypoints, bool inPlan) {
    if (!waypoint) return;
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
}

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
    fullHeight = height;
    const CComponent* separator = findById(makeTag("sepr"));
    compactHeight = separator ? separator->y - 1 : fullHeight;
}

CUIGeneralDetail::~CUIGeneralDetail() {
    if (ownsWaypoints) {
        delete waypoint;
        delete previous;
        delete next;
    }
    generalDetailList->remove(this);
    uiPlanManager->unsubscribe(this);
}

bool CUIGeneralDetail::findInPlan() {
    CFlightPlan* plan = uiPlanManager->getFlightPlan();
    if (!plan) return false;
    const std::uint32_t i = plan->waypoints.findIndex(waypoint);
    if (i == 0) return false;
    next = i < plan->waypoints.count() ? plan->waypoints.at(i + 1) : nullptr;
    previous = i > 1 ? plan->waypoints.at(i - 1) : nullptr;
    ownsWaypoints = 0;
    refresh();
    return true;
}

void CUIGeneralDetail::notify(std::uint32_t first, std::uint32_t second, void*) {
    if (second != makeTag("plan") || !inPlan) return;
    // The sender's broadcast takes a receiver leaving in the middle of it.
    if (first == makeTag("gone")) {
        delete this;
    } else if (first == makeTag("mckd")) {
        if (!findInPlan()) delete this;
    }
}

int CUIGeneralDetail::eventNotice(CComponent* component, std::uint32_t notice, std::intptr_t data) {
    if (!component) return CZylWindow::eventNotice(component, notice, data);
    if (notice == makeTag("tent") && component->parent &&
        (component->parent->id == makeTag("odep") || component->parent->id == makeTag("oarr"))) {
        CFPWaypoint* edited = component->parent->id == makeTag("odep") ? waypoint : previous;
        if (!edited) return 1;
        char text[64] = {};
        component->getText(text, sizeof text);
        if (component->id == makeTag("oalt"))
            edited->altitude = text[0] ? leadingInteger(text) : CFPWaypoint::kAltitudeUnset;
        else if (component->id == makeTag("ospd"))
            edited->speed = text[0] ? leadingInteger(text) * 6076.0 / 3600.0 : CFPWaypoint::kSpeedUnset;
        if (previous || next) {
            if (CFlightPlan* plan = uiPlanManager->getFlightPlan()) {
                plan->updateTimesAndNotify();
                plan->notifyChanged();
            }
        }
        return 1;
    }
    if ((notice == makeTag("chek") || notice == makeTag("uchk")) && component->id == makeTag("warp")) {
        if (waypoint) waypoint->warpGate = notice == makeTag("chek");
        return 1;
    }
    CZylWindow::eventNotice(component, notice, data);
    return 1;
}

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
        legs->enableChild(makeTag("ospd"), next != nullptr);
        legs->enableChild(makeTag("oalt"), next != nullptr);
    }
    enableChild(makeTag("rdep"), next != nullptr);
    enableChild(makeTag("Idep"), next != nullptr);
    enableChild(makeTag("rarr"), previous != nullptr);
    enableChild(makeTag("Iarr"), previous != nullptr);
    const int target = inPlan || keyDown[kScanLeftShift] ? fullHeight : compactHeight;
    if (target != height) setClientSize(isBorderVisible() ? width - leftBorder - rightBorder : width, target);
}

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
    setChildText(makeTag("wete"), previous ? previous->legTime.formatDuration().text() : "");
    enableChild(makeTag("warp"), next != nullptr);
    setChildValue(makeTag("warp"), waypoint->warpGate ? 1 : 0);
}

void CUIGeneralDetail::showLeg(const CFPWaypoint* shown, std::uint32_t groupId) {
    auto* legs = dynamic_cast<CContainer*>(findById(groupId));
    if (!legs) return;
    StringSB name;
    if (shown) name = StringSB(translateText("<<1>> (<<2>>)")).fill(shown->getName()).fill(shown->getIdentifier());
    legs->setChildText(makeTag("onam"), name.text());
    char number[32] = {};
    legs->enableChild(makeTag("ospd"), shown != nullptr);
    if (shown && shown->effectiveSpeed != CFPWaypoint::kSpeedUnset)
        std::snprintf(number, sizeof number, "%d", static_cast<int>(shown->effectiveSpeed * 3600.0 / 6076.0));
    legs->setChildText(makeTag("ospd"), number);
    number[0] = 0;
    legs->enableChild(makeTag("oalt"), shown != nullptr);
    if (shown && shown->effectiveAltitude != CFPWaypoint::kAltitudeUnset)
        std::snprintf(number, sizeof number, "%d", static_cast<int>(shown->effectiveAltitude));
    legs->setChildText(makeTag("oalt"), number);
    legs->setChildText(makeTag("odtm"), shown ? timeText(shown->departureTime).c_str() : "");
    legs->setChildText(makeTag("oatm"), shown ? timeText(shown->arrivalTime).c_str() : "");
}

void CUIGeneralDetail::showElevation(float feet, bool show) {
    StringSB text;
    if (show) text = StringSB(translateText("<<1>> ft.")).fillInt(static_cast<std::int32_t>(std::lround(feet)));
    setChildText(makeTag("high"), text.text());
}

void CUIGeneralDetail::showRegion(const char* countryCode, const char* stateCode) {
    StringSB text;
    if (countryCode && *countryCode) {
        SDirectoryLocationNamer namer;
        StringSB country, state;
        namer.names(countryCode, stateCode ? stateCode : "", country, state);
        if (stateCode && *stateCode) text = state;
        if (!text.isEmpty()) text += ", ";
        text += country.text();
    }
    setChildText(makeTag("cnty"), text.text());
}

// ---- airports ----

CUIAirportDetail::CUIAirportDetail(CFPWaypoint* waypoint, CFPWaypoint* previous, CFPWaypoint* next, bool ownsWaypoints,
                                   bool inPlan)
    : CUIGeneralDetail("details-airport.win", waypoint, previous, next, true, ownsWaypoints, inPlan) {
    refresh();
}

void CUIAirportDetail::refresh() {
    CUIGeneralDetail::refresh();
    auto* airport = dynamic_cast<CFPAirportWaypoint*>(waypoint);
    if (!airport) return;
    showRecordPlace(*this, airport->airportRecord, kAirportElevation, kAirportCountry, kAirportState);
}

// ---- navaids ----

StringSB morseIdentifierText(const char* identifier) {
    std::string text = identifier ? identifier : "";
    if (text.empty()) return StringSB();
    text += " (";
    for (const char* c = identifier; *c; ++c) {
        const char* code = morseCode(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
        if (!code) continue;
        text += code;
        text += ' ';
    }
    if (text.back() == ' ')
        text.back() = ')';
    else
        text += ')';
    return StringSB(text.c_str());
}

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
    setChildText(makeTag("cnty"), "");
}

int CUIUserWaypointDetail::eventNotice(CComponent* component, std::uint32_t notice, std::intptr_t data) {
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
    waypoint->loadRecords();
    new CUIAirportDetail(waypoint, nullptr, nullptr, true, false);
}

void openNavaidDetail(const CBasicNavaid* navaid) {
    if (!navaid || navaid->key.isEmpty()) return;
    auto* waypoint = new CFPNavaidWaypoint(navaid->key.text());
    waypoint->loadRecords();
    new CUINavaidDetail(waypoint, nullptr, nullptr, true, false);
}
