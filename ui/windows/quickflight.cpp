/*
 * Puts the user into a chosen aircraft at a chosen airport, and runs the dialog that makes those
 * choices. The choices live in the startup variables: the dialog's constructor shows them, its
 * destructor writes them back when one of two buttons closed it, and startQuickFlight reads
 * nothing else, so storing has to come before starting. A start loads a situation if none is
 * loaded, swaps the user's vehicle for a new one, moves it to the airport and then sets view and
 * engines.
 */
#include "ui/windows/quickflight.h"

#include <memory>
#include <new>
#include <vector>

#include "core/input/controls.h"
#include "core/math/position.h"
#include "core/navdb/fpwaypoint.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "core/sim/vehicleparts.h"
#include "core/systems/systems.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/windows/placement.h"
#include "ui/windows/waypointdir.h"

// These arrays must keep the size of 256 that storeText takes by reference; another size does not
// compile.
char startupAircraft[256] = "zylhawk.nfo";
char startupAirport[256] = "US10802";
char startupRunway[256] = "3EB1C30D";
char startupRunwayEnd[256] = "28R";
int startupEngine = 1;

namespace {

// The caller owns the result, which is null when memory runs out.
CFPAirportWaypoint* storedAirport() {
    return new (std::nothrow) CFPAirportWaypoint(startupAirport, startupRunway, startupRunwayEnd, "", "");
}

// The first eligible description that flies the stored file, else the first eligible one.
CVehicleInfo* chosenVehicleInfo() {
    // Positions in this list start at 1, here and in the dialog's menu. The caller has already
    // checked that the situation and its list exist.
    CVehicleInfoList* list = situation->vehicleInfos;
    for (std::uint32_t i = 1; i <= list->count(); ++i) {
        CVehicleInfo* info = list->at(i);
        if (isEligibleVehicle(*info) && info->sameFileAs(startupAircraft)) return info;
    }
    for (std::uint32_t i = 1; i <= list->count(); ++i)
        if (isEligibleVehicle(*list->at(i))) return list->at(i);
    return nullptr;
}

// Null without a situation, without a user vehicle, or when the user's object is not a CVehicle.
CVehicle* userVehicleOfSituation() {
    return situation ? dynamic_cast<CVehicle*>(situation->getUserVehicle()) : nullptr;
}

// The airports the dialogs held: a detail window opened from a dialog keeps referring to its
// airport, so they live on until the program ends.
CFPAirportWaypoint* holdAirport(CFPAirportWaypoint* airport) {
    // Takes ownership and never lets go before the program ends, so an airport the dialog has
    // replaced stays valid too. Null is passed through without being kept.
    static std::vector<std::unique_ptr<CFPAirportWaypoint>> held;
    if (airport) held.emplace_back(airport);
    return airport;
}

// Keeps at most 255 characters and always ends with a zero, so a text of 300 is cut to 255. Null
// stores an empty text.
void storeText(char (&out)[256], const char* text) {
    std::size_t n = 0;
    for (; text && text[n] && n + 1 < sizeof out; ++n) out[n] = text[n];
    out[n] = 0;
}

}  // namespace

bool isEligibleVehicle(const CVehicleInfo& info) {
    return (static_cast<std::uint32_t>(info.capabilities()) & 0x80000000u) != 0;
}

void closeVehicleWindows() {
    if (situation) situation->closeVehicleWindows();  // the situation's own part: its floating windows and script
    if (!desktop) return;
    // Several windows can share an id, so each id is searched again until none is found. The loop
    // ends because a deleted window no longer turns up under the desktop.
    for (const char* id : {"ckpt", "clst", "gpsw", "insR"})
        while (CComponent* window = desktop->findById(makeTag(id))) {
            // The search may return the desktop itself, which must not be deleted.
            if (window == desktop) break;
            delete window;
        }
}

void returnToUserVehicle() {
    if (situation) situation->homeViewVehicle();
}

void autoStartEngines() {
    CVehicle* vehicle = userVehicleOfSituation();
    if (!vehicle || vehicle->allEnginesRunning()) return;
    // The flag is raised only for the length of the start, fallback included, and then gets its
    // former value back.
    const int previous = QuickStarts;
    QuickStarts = 1;
    const bool taken = controlEventManager && controlEventManager->sendKeyId("aeng") != 0;
    // Until a vehicle takes the command itself its engines start at once here.
    if (!taken) {
        if (CVehiclePart* engines = vehicle->engineManager()) engines->setEnginesRunning(1);
        vehicle->setEnginesRunning(1);
    }
    QuickStarts = previous;
}

void startQuickFlight(bool startEngines) {
    if (!situation) return;
    if (!situation->isLoaded()) {
        situation->resetWorld(true);
        // Stays all zero if the airport could not be made; the situation is then loaded there.
        SPosition start{};
        if (CFPAirportWaypoint* airport = storedAirport()) {
            positionAtAirport(*airport, nullptr, start, false);
            delete airport;
        }
        situation->loadSituationFile("", &start);
    }
    const bool wasSlewing = situation->isSlewCurrent() != 0;
    situation->setSlewing(false);
    if (!situation->vehicleInfos) return;
    closeVehicleWindows();

    // Chosen before the old vehicle is removed, so a list without an eligible entry leaves the
    // user's vehicle in place.
    CVehicleInfo* info = chosenVehicleInfo();
    if (!info) {
        gtfo("Cannot find aircraft to create");
        return;
    }
    // The new vehicle first takes the old one's position and keeps it if the airport cannot be
    // made.
    SPosition place{};
    if (CWorldObject* old = situation->getUserVehicle()) {
        place = old->position();
        old->makeCurrent(0, 1);
        situation->removeObject(old, 1);
    }
    // Asks for a vehicle the description already has, and creates one only when that gives none.
    CVehicle* vehicle = info->releaseVehicle(false);
    if (!vehicle) {
        info->createVehicle(false);
        vehicle = info->releaseVehicle(false);
    }
    if (!vehicle) return;
    vehicle->setVehicleInfo(info);
    vehicle->setPosition(place);
    situation->addObject(vehicle);
    if (CFPAirportWaypoint* airport = storedAirport()) {
        teleportToAirport(*airport, vehicle, false);
        delete airport;
    }

    vehicle->setGestalt(0x80);
    vehicle->Prepare();
    vehicle->markState2();
    vehicle->setStateBits(CWorldObject::kStatePrepared);
    vehicle->makeCurrent(1, 1);
    returnToUserVehicle();
    if (auto* user = dynamic_cast<CModelObject*>(situation->getUserVehicle())) user->selectCameraByTag(makeTag("cock"));
    // autoStartEngines looks the vehicle up through the situation, so the new one must already be
    // the user's by now.
    if (startEngines && startupEngine == 1) autoStartEngines();
    situation->setSlewing(wasSlewing);
}

// ---- the dialog ----

CQuickFlight::CQuickFlight() : CDialog("quickflight.win") {
    auto* menu = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("airc")));
    // No list position is -1, so the destructor keeps the stored aircraft if the menu is left like
    // this.
    int preselected = -1;
    if (situation && situation->vehicleInfos) {
        CVehicleInfoList* list = situation->vehicleInfos;
        for (std::uint32_t p = 1; p <= list->count(); ++p) {
            CVehicleInfo* info = list->at(p);
            // Skipped entries still count, so an item's value is its position in the full list:
            // with only entries 1 and 3 eligible, the menu holds 1 and 3. The destructor uses that
            // value to find the entry again.
            if (!isEligibleVehicle(*info)) continue;
            if (info->sameFileAs(startupAircraft)) preselected = static_cast<int>(p);
            if (menu && menu->getMenu())
                menu->getMenu()->addItem(info->make().text(), static_cast<std::int32_t>(p), 255);
        }
    }
    if (menu) menu->setValue(preselected);
    airport = holdAirport(storedAirport());
    if (airport) showAirport();
}

// Needs an airport: the constructor tests for one, and notify has just set one.
void CQuickFlight::showAirport() {
    setChildText(makeTag("name"), airport->getName().text());
    setChildValue(makeTag("engn"), startupEngine);
}

int CQuickFlight::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeAction && source && source != this && isOrContains(source)) {
        if (source->id == makeTag("detl")) {
            // The detail window takes over what it is handed, while the dialog must keep its
            // airport: until that window can refer to the dialog's own, nothing opens.
            return 1;
        }
        if (source->id == makeTag("slct")) {
            // The choice comes back later through notify, which is why the dialog subscribes.
            if (auto* directory = new (std::nothrow) CUIWaypointDirectory) directory->subscribe(this);
            return 1;
        }
    }
    return CDialog::eventNotice(source, event, data);
}

void CQuickFlight::notify(std::uint32_t event, std::uint32_t subject, void* datum) {
    if (event != makeTag("wsel") || subject != makeTag("selw") || !datum) return;
    auto* directory = static_cast<CUIWaypointDirectory*>(datum);
    // The waypoint belongs to this method: an airport goes to holdAirport, anything else is
    // deleted, and deleting null does nothing.
    CFPWaypoint* chosen = directory->getSelectedWaypoint(true);
    if (auto* chosenAirport = dynamic_cast<CFPAirportWaypoint*>(chosen)) {
        airport = holdAirport(chosenAirport);
        showAirport();
    } else {
        delete chosen;
    }
}

CQuickFlight::~CQuickFlight() {
    // Both buttons store the choices, but only "zyl!" also starts the flight. Any other result
    // leaves the stored values alone.
    const bool store = resultId == makeTag("butn") || resultId == makeTag("zyl!");
    if (store && airport) {
        storeText(startupAirport, airport->databaseKey.text());
        storeText(startupRunway, airport->departureRunwayKey.text());
        storeText(startupRunwayEnd, airport->departureRunwayEnd.text());
        // Reduced to 0 or 1, because startQuickFlight compares with exactly 1.
        startupEngine = getChildValue(makeTag("engn")) != 0 ? 1 : 0;
        // Only a listed position is stored: with no aircraft chosen the stored one stays.
        if (situation && situation->vehicleInfos) {
            const int p = getChildValue(makeTag("airc"));
            CVehicleInfoList* list = situation->vehicleInfos;
            if (p >= 1 && static_cast<std::uint32_t>(p) <= list->count())
                if (const char* file = list->at(static_cast<std::uint32_t>(p))->partFileName(1))
                    storeText(startupAircraft, file);
        }
    }
    // Comes last, since the start reads the variables stored just above.
    if (resultId == makeTag("zyl!")) startQuickFlight(true);
}
