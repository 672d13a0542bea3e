/*
 * Runs the aircraft selection window and, once a choice is confirmed, puts the chosen vehicle in
 * place of the user's. The class popup decides which descriptions fillAircraft() puts into the
 * table and, in step, into rows, so a selected table row can be turned back into a description. A
 * confirmed choice only starts a countdown in beginSwitch(); idle() runs it down, calls
 * switchAircraft() and then deletes the window. The window must therefore live on the heap, and
 * nobody may use it after that last pass.
 */
#include "ui/windows/setupaircraft.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "core/models/camera.h"
#include "core/navdb/flightplan.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/fonttable.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/quickflight.h"

int alwaysCreateVehicle = 0;

namespace {

constexpr const char* kTrainerIcon = "ui\\vehicons\\zylhawk.pbm";

constexpr struct {
    const char* partFile;
    const char* icon;
} kBuiltInIcons[] = {
    {"bell407.nfo", "ui\\vehicons\\407.pbm"},     {"hawker.nfo", "ui\\vehicons\\hawker.pbm"},
    {"kingair.nfo", "ui\\vehicons\\kingair.pbm"}, {"mojave.nfo", "ui\\vehicons\\mojave.pbm"},
    {"zylhawk.nfo", "ui\\vehicons\\zylhawk.pbm"}, {"pilatus.nfo", "ui\\vehicons\\pilatus.pbm"},
    {"java.nfo", "ui\\vehicons\\java.pbm"},
};

constexpr int kAircraftRowHeight = 64;

CTableList* aircraftTable(CComponent& window) { return dynamic_cast<CTableList*>(window.findById(makeTag("crft"))); }
CPBGPopupMenu* typeMenu(CComponent& window) { return dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag("type"))); }

}  // namespace

// Steps run from the most specific to the most general, so a result always comes back: a
// description with no icon of its own whose file is hawker.nfo gets hawker.pbm, and one that
// matches no entry gets kTrainerIcon.
StringSB vehicleIconFile(const CVehicleInfo& info) {
    if (!info.iconFile().isEmpty()) return info.iconFile();
    for (const auto& entry : kBuiltInIcons)
        if (info.sameFileAs(entry.partFile)) return StringSB(entry.icon);
    return StringSB(kTrainerIcon);
}

CUISetupAircraft::CUISetupAircraft() : CZylWindow("SetupAir.win") {
    // Set before the fills below, because selectCurrent() compares the rows with this vehicle's
    // description.
    vehicle = situation ? dynamic_cast<CVehicle*>(situation->getUserVehicle()) : nullptr;
    if (CTableList* table = aircraftTable(*this)) {
        table->setFont(findUIFont("tath"));
        table->addColumn(-1, nullptr, 1, 1);
        table->defaultRowHeight = kAircraftRowHeight;
    }
    fillTypes();
    selectCurrent();
}

CUISetupAircraft::~CUISetupAircraft() { delete alert; }

// Each class name enters the popup once, under the one-based position of the first description
// that has it: if descriptions 1 and 3 share a class, the item's value is 1 and description 3 adds
// nothing. fillAircraft() tests the value only against 0 and filters by the item's text.
void CUISetupAircraft::fillTypes() {
    CPBGPopupMenu* menu = typeMenu(*this);
    if (!menu || !menu->getMenu()) {
        fillAircraft();
        return;
    }
    CComponentMenu* items = menu->getMenu();
    items->removeAllItems();
    items->addItem(translateText("All Types"), 0, 255);
    items->addItem("", -1, 255);
    std::vector<std::string> added;
    if (situation && situation->vehicleInfos) {
        CVehicleInfoList* list = situation->vehicleInfos;
        for (std::uint32_t p = 1; p <= list->count(); ++p) {
            const std::string text = vehicleClassText(list->at(p)->classification()).text();
            if (text.empty() || std::find(added.begin(), added.end(), text) != added.end()) continue;
            items->addItem(text.c_str(), static_cast<std::int32_t>(p), 255);
            added.push_back(text);
        }
    }
    menu->setValue(0);
    // Choosing tells the window, which fills the table; this is the first fill.
    fillAircraft();
}

// Rebuilds rows and table together from the descriptions that pass both the class filter and
// isEligibleVehicle(). Every push to rows is matched by one addRow(), so the two indexes stay
// equal; a skip placed between them would make switchAircraft() pick the wrong aircraft.
void CUISetupAircraft::fillAircraft() {
    rows.clear();
    CTableList* table = aircraftTable(*this);
    if (table) table->removeAllRows();
    std::string filter;
    if (CPBGPopupMenu* menu = typeMenu(*this)) {
        char text[128] = {};
        const std::int32_t value = menu->getSelection(text, sizeof text);
        if (value != 0) filter = text;
    }
    if (situation && situation->vehicleInfos) {
        CVehicleInfoList* list = situation->vehicleInfos;
        for (std::uint32_t p = 1; p <= list->count(); ++p) {
            CVehicleInfo* info = list->at(p);
            if (!filter.empty() && filter != vehicleClassText(info->classification()).text()) continue;
            if (!isEligibleVehicle(*info)) continue;
            rows.push_back(info);
            if (!table) continue;
            const int row = table->addRow(-1);
            // A description without a make shows its part file name instead; a null name becomes
            // an empty cell.
            const char* name = info->make().isEmpty() ? info->partFileName(1) : info->make().text();
            table->setCellText(row, 0, name ? name : "");
            table->setCellIcon(row, 0, vehicleIconFile(*info).text());
        }
    }
    selectCurrent();
}

void CUISetupAircraft::selectCurrent() {
    CTableList* table = aircraftTable(*this);
    if (table) table->clearSelection();
    if (!vehicle) return;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r] == vehicle->vehicleInfo()) {
            if (table) table->selectRow(static_cast<int>(r), false, false);
            break;
        }
    enableChild(makeTag("doit"), table && table->selectionCount() > 0);
}

int CUISetupAircraft::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t) {
    if (!source) return 1;
    CTableList* table = aircraftTable(*this);
    if (event == kNoticeSelect) {
        if (source->id == makeTag("crft")) enableChild(makeTag("doit"), table && table->selectionCount() > 0);
        if (source->id == makeTag("type")) fillAircraft();
    } else if (event == kNoticeAction) {
        // An action on the table itself counts the same as the button.
        if (source->id == makeTag("crft") || source->id == makeTag("doit")) beginSwitch();
        if (source->id == makeTag("fix!")) {
            if (vehicle) vehicle->repair();
            enableChild(makeTag("fix!"), vehicle && vehicle->isDamaged());
        }
    }
    return 1;
}

void CUISetupAircraft::beginSwitch() {
    CTableList* table = aircraftTable(*this);
    if (!table || table->selectionCount() == 0) return;
    // Set to 4, the count takes three idle passes to reach 1, and the fourth makes the change.
    countdown = kSwitchPasses;
    delete alert;
    // Allocation may fail and leave alert null; the change then goes ahead without a message.
    alert = new (std::nothrow) CAlert(translateText("Switching aircraft.  One moment please..."), 2, true);
    if (alert) alert->setIcon(2);
    show(false);
}

void CUISetupAircraft::idle() {
    CZylWindow::idle();
    if (countdown == 0) return;
    if (countdown == 1) {
        // Cleared before the change, so that an idle pass arriving during it would not start a
        // second one.
        countdown = 0;
        switchAircraft();
        // The destructor also takes the alert down. No member may be touched after this, hence the
        // immediate return.
        delete this;
        return;
    }
    --countdown;
}

// Does nothing when no row is selected, the situation is gone or the chosen aircraft is already
// flown; idle() deletes the window in those cases too.
void CUISetupAircraft::switchAircraft() {
    CTableList* table = aircraftTable(*this);
    const int row = table && table->selectionCount() > 0 ? table->selectedRow(0) : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || !situation) return;
    CVehicleInfo* target = rows[static_cast<std::size_t>(row)];
    if (vehicle && vehicle->vehicleInfo() == target) return;
    closeVehicleWindows();

    // The new vehicle opens with the camera the old one was using, or with this one when no camera
    // manager can be asked.
    std::uint32_t camera = makeTag("cock");
    if (vehicle)
        if (auto* user = dynamic_cast<CModelObject*>(situation->getUserVehicle()))
            if (CCameraManager* cameras = user->getCameraManager()) camera = cameras->getCurrentCameraTag();

    if (alwaysCreateVehicle) target->createVehicle(false);
    // Takes a vehicle the description already holds, if there is one; the block below builds one
    // only when this yields none.
    CVehicle* chosen = target->releaseVehicle(false);
    if (!chosen) {
        target->createVehicle(false);
        chosen = target->releaseVehicle(false);
    }
    // Up to here the user's vehicle has not been touched, so a failed build leaves it flying.
    if (!chosen) return;
    CVehicle* old = vehicle;
    vehicle = chosen;
    situation->addObject(chosen);
    chosen->setVehicleInfo(target);

    CVehiclePart* plan = nullptr;
    // Slewing is off while the vehicles change places and gets its earlier state back at the end.
    const bool wasSlewing = situation->isSlewCurrent() != 0;
    situation->setSlewing(false);
    if (old) {
        // The plan has to leave the old vehicle before removeObject(), since it is handed on to
        // the new one below.
        plan = old->releaseFlightPlanPart();
        // Repair comes first, so that the state copied from the old vehicle is not altered by it.
        chosen->repair();
        chosen->copyStateFrom(*old);
        old->makeCurrent(0, 1);
        situation->removeObject(old, 1);
    }
    chosen->setGestalt(gestalt::user);
    chosen->Prepare();
    chosen->markState2();
    chosen->setStateBits(CWorldObject::kStatePrepared);
    chosen->makeCurrent(1, 1);
    chosen->selectCameraByTag(camera);
    if (plan) {
        chosen->setFlightPlanPart(plan);
        if (CFlightPlan* flightPlan = vehicleFlightPlan(*chosen)) flightPlan->notifyChanged();
    }
    situation->setSlewing(wasSlewing);
    enableChild(makeTag("fix!"), chosen->isDamaged());
}
