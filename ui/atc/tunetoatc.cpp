/*
 * Runs the tuning dialogue as a small state machine shared by the window's choices and the frame
 * update. In step 0 the user picks a service, in step 1 a facility, in step 2 the radio is tuned,
 * and step 3 is the end. Choices only record what was picked and move the step; the next update
 * acts on it once the previous window is gone. The facility list holds a reference to each entry,
 * and the chosen facility is a borrowed pointer into that list.
 */
#include "ui/atc/tunetoatc.h"

#include <algorithm>
#include <cstdio>

#include "core/navdb/comm.h"
#include "core/navdb/navdata.h"
#include "core/object/eventmsg.h"
#include "core/radio/radio.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/atc/atcwindow.h"
#include "ui/toolkit/windowsearch.h"

namespace {

// 200 nautical miles at 6076 feet each, 1,215,200 feet, to compare with great circle distances.
constexpr double kCentreReachFeet = 200.0 * 6076.0;
// The one service without a facility list: update goes straight from the menu to the nearest
// centre.
constexpr std::uint32_t kCentreService = 64;

CATCWindow* openTuneWindow() { return findDesktopWindow<CATCWindow>(kATCWindowId); }

void addTranslated(StringList& list, const char* text) { list.append(new StringSB(translateText(text))); }

}  // namespace

CTuneToATC::~CTuneToATC() {
    clearFacilities();
    // The window may outlive this object until its queued close is carried out, so its receiver is
    // cleared first. A window that belongs to another receiver is left alone.
    if (CATCWindow* window = openTuneWindow(); window && window->receiver == this) {
        window->receiver = nullptr;
        window->queueClose();
    }
}

int CTuneToATC::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    std::int32_t value = 0;
    if (message.action != makeTag("none") || message.id != kATCWindowId || !message.getIntValue(value)) return 0;
    return takeChoice(value);
}

// The limit itself counts, and of two equally near centres the later one wins. The result carries
// no added reference, and it is null without navigation data or with no centre in reach.
CComm* CTuneToATC::findAirTrafficCenter(const SPosition& position) {
    if (!gDBCache) return nullptr;
    CComm* nearest = nullptr;
    double best = kCentreReachFeet;
    for (std::uint32_t i = 1; i <= gDBCache->centerComms.count(); ++i) {
        CComm* centre = gDBCache->centerComms.at(i);
        const double d = greatCircleDistance(position, centre->position);
        if (d <= best) {
            best = d;
            nearest = centre;
        }
    }
    return nearest;
}

bool CTuneToATC::offerFacilities(CVehicle& vehicle) {
    if (gDBCache)
        for (std::uint32_t i = 1; i <= gDBCache->airportComms.count(); ++i) {
            CComm* comm = gDBCache->airportComms.at(i);
            if (comm->flags & chosenService) facilities.push_back(comm->retain());
        }
    const SPosition& at = vehicle.position();
    // The stable sort keeps the database order for facilities at equal distances, so their lines
    // don't swap.
    std::stable_sort(facilities.begin(), facilities.end(), [&at](const CComm* a, const CComm* b) {
        return greatCircleDistance(at, a->position) < greatCircleDistance(at, b->position);
    });
    while (facilities.size() > 9) {
        facilities.back()->release();
        facilities.pop_back();
    }
    if (facilities.empty()) return false;
    StringList names;
    for (CComm* comm : facilities) {
        CAirport* airport = gDBCache ? gDBCache->findAirportByKey(comm->airportKey, 1) : nullptr;
        StringSB name;
        // An airport without a name shows its facility id. If there is no airport, or both are
        // empty, the line still gets a text.
        if (airport) name = airport->name.isEmpty() ? airport->facilityId : airport->name;
        if (name.isEmpty()) name = translateText("Name Unknown");
        names.append(new StringSB(name));
    }
    new CATCWindow(&names, this);
    return true;
}

void CTuneToATC::update(CVehicle& vehicle) {
    // While the radio is inactive nothing moves on, and the dialogue resumes from the same step
    // later.
    if (finished || !radio || !radio->isActive()) return;
    if (step == 0 && !openTuneWindow()) {
        StringList headings, choices;
        char heading[64];
        std::snprintf(heading, sizeof heading, translateText("Auto Tune Com Radio %d"), radioNumber);
        headings.append(new StringSB(heading));
        // Decided once, when the menu opens, and kept. takeChoice then reads the line by the menu
        // the user saw, even if the aircraft has lifted off since. Exactly 50 above the ground
        // still counts as on the ground.
        airborne = vehicle.position().altitude - vehicle.groundHeight() > 50.0 ? 1 : 0;
        static const char* const kAirborne[] = {"Tower", "Departure Control", "Center", "Approach Control",
                                                "ATIS", "Flight Service Station", "Multicom"};
        static const char* const kGround[] = {"Clearance Delivery", "Ground Control", "Tower", "ATIS",
                                              "Flight Service Station", "Multicom"};
        if (airborne)
            for (const char* text : kAirborne) addTranslated(choices, text);
        else
            for (const char* text : kGround) addTranslated(choices, text);
        new CATCWindow(&headings, &choices, this);
        return;
    }
    if (step == 1 && !openTuneWindow()) {
        if (chosenService != kCentreService) {
            if (offerFacilities(vehicle)) return;
            StringList none;
            addTranslated(none, "None found");
            new CATCWindow(&none, this);
            return;
        }
        // No return here: the centre is looked up and tuned in the same frame.
        step = 2;
    }
    if (step != 2) return;
    if (chosenService != kCentreService) {
        if (chosenComm) {
            chosenComm->flags &= chosenService;
            radio->setComFrequencyAt(chosenComm->frequencies[0], chosenComm, 0);
        }
    } else if (CComm* centre = findAirTrafficCenter(vehicle.position())) {
        radio->setComFrequencyAt(centre->frequencies[0], nullptr, 0);
    } else {
        StringList none;
        addTranslated(none, "None found");
        new CATCWindow(&none, this);
    }
    finished = 1;
    // Neither update nor takeChoice has a branch for step 3, so the dialogue stays ended.
    step = 3;
}

void CTuneToATC::clearFacilities() {
    for (CComm* comm : facilities) comm->release();
    facilities.clear();
    // It points into the list just released, so it must not outlive it.
    chosenComm = nullptr;
}

std::uint32_t CTuneToATC::serviceOfChoice(bool inAir, int choice) {
    static constexpr std::uint32_t kAirborne[] = {1, 16, 64, 8, 128, 32, 512};
    static constexpr std::uint32_t kGround[] = {2, 4, 1, 128, 32, 512};
    if (inAir) return choice >= 1 && choice <= 7 ? kAirborne[choice - 1] : 0;
    return choice >= 1 && choice <= 6 ? kGround[choice - 1] : 0;
}

int CTuneToATC::takeChoice(int value) {
    if (step == 0) {
        if (value == -1) {
            finished = 1;
            return 1;
        }
        const std::uint32_t service = serviceOfChoice(airborne != 0, value);
        if (!service) return 0;
        chosenService = service;
        step = 1;
        return 1;
    }
    if (step == 1) {
        // An empty list in step 1 means the window said that none was found, so any answer ends
        // the dialogue.
        if (facilities.empty()) {
            finished = 1;
            return 1;
        }
        // Cancel goes back to the service menu, which the next update opens once this window is
        // gone. The references are released here because the next service builds its own list.
        if (value == -1) {
            step = 0;
            clearFacilities();
            return 1;
        }
        // A line beyond the list is refused and the step stays: 3 with two facilities returns 0.
        if (value < 1 || value > 9 || static_cast<std::size_t>(value) > facilities.size()) return 0;
        chosenComm = facilities[static_cast<std::size_t>(value - 1)];
        step = 2;
        return 1;
    }
    return 0;
}
