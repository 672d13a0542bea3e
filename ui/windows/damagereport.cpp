/*
 * Reads the user vehicle's damage and shows it as bars, a text and an icon, once on construction
 * and then from idle() whenever the timer is due. The severity is reduced to a level from 1 to 4,
 * and the text and icon are touched only when that level changes. The repair button moves the
 * vehicle to the nearest airport if there is one, repairs it and closes the window.
 */
#include "ui/windows/damagereport.h"

#include <algorithm>

#include "core/navdb/fpwaypoint.h"
#include "core/navdb/navdata.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/windows/loadwindows.h"
#include "ui/windows/placement.h"
#include "wincore/clock.h"

namespace {

struct SDamageLevel {
    const char* text;
    const char* icon;
};

// Ordered by level, with level 1 at index 0; the order has to match damageLevelOf().
constexpr SDamageLevel kDamageLevels[] = {
    {"No Damage", "UI\\Icons\\Zyl.PBM"},
    {"Minor Damage", "UI\\Icons\\NoteIcon.PBM"},
    {"Major Damage", "UI\\Icons\\WarnIcon.PBM"},
    {"Catastrophic Damage", "UI\\Icons\\StopIcon.PBM"},
};

// The fraction as percent on the bar; stored only when it changes it.
void showDamageOnBar(CContainer& window, const char* id, double fraction) {
    auto* bar = dynamic_cast<CSlider*>(window.findById(makeTag(id)));
    if (!bar) return;
    // A fraction of 0.3 becomes 30; anything outside the bar's range is held at its end.
    const float v = std::clamp(static_cast<float>(fraction * 100.0), bar->minimum, bar->maximum);
    if (v == bar->value) return;
    bar->value = v;
    bar->redraw();
}

}  // namespace

int damageLevelOf(const CVehicle& vehicle) {
    // A crash freezes the vehicle where it lies: that is the catastrophic case.
    if (vehicle.isFrozen()) return 4;
    // The worst case is tested first, and the limit is exclusive: exactly 0.25 falls through to
    // minor.
    if (vehicle.overallDamage() > 0.25) return 3;
    if (vehicle.isDamaged()) return 2;
    return 1;
}

CUIDamageReport::CUIDamageReport() : CZylWindow("damage.win") {
    armed = 1;
    lastFired = 0;
    period = 5.0f;
    refresh();
}

void CUIDamageReport::refresh() {
    CVehicle* vehicle = loadWindowVehicle();
    // Without a vehicle the window keeps what it last showed.
    if (!vehicle) return;
    // Shared by all five calls, so each has to write it even for a part the vehicle lacks;
    // otherwise the bar would repeat the part before.
    double value = 0.0;
    vehicle->propellerDamage(value);
    showDamageOnBar(*this, "prop", value);
    vehicle->rotorDamage(value);
    showDamageOnBar(*this, "roto", value);
    vehicle->engineDamage(value);
    showDamageOnBar(*this, "engn", value);
    vehicle->wingDamage(value);
    showDamageOnBar(*this, "wing", value);
    vehicle->wheelDamage(value);
    showDamageOnBar(*this, "whel", value);
    enableChild(makeTag("live"), vehicle->isDamaged());
    const int level = damageLevelOf(*vehicle);
    // shownLevel starts at 0, which is no level, so the first refresh with a vehicle sets text and
    // icon.
    if (level == shownLevel) return;
    shownLevel = level;
    const SDamageLevel& shown = kDamageLevels[level - 1];
    setChildText(makeTag("note"), translateText(shown.text));
    if (auto* icon = dynamic_cast<CPicture*>(findById(makeTag("icon")))) {
        icon->load(shown.icon);
        icon->redraw();
    }
}

void CUIDamageReport::idle() {
    CZylWindow::idle();
    const std::uint32_t now = readTicks();
    if (!isDue(now)) return;
    fire(now);
    refresh();
}

int CUIDamageReport::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event == kNoticeAction && source && source != this && isOrContains(source) && source->id == makeTag("live")) {
        repairAndRelocate();
        // The window must have been made with new, and nothing after this may touch a member.
        delete this;
    }
    return 1;
}

void CUIDamageReport::repairAndRelocate() {
    CVehicle* vehicle = loadWindowVehicle();
    if (!vehicle) return;
    double distance = 0.0;
    // Without a database or an airport the move is skipped and the vehicle is repaired where it
    // stands.
    if (CAirport* airport = gDBCache ? gDBCache->findNearestAirport(vehicle->position(), &distance, 0) : nullptr) {
        const CFPAirportWaypoint waypoint(airport->key.text(), "", "", "", "");
        teleportToAirport(waypoint, vehicle, true);
        // Gives back the airport obtained from the cache, after its key has been used.
        airport->release();
    }
    vehicle->repair();
    refresh();
}
