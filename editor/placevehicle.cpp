/*
 * Two editor windows build a new object, give it the user object's position and make it the
 * scenery editor's selection. The vehicle window lists the makes of suitable descriptions in the
 * situation and, on okay, finds the description again by the chosen row's text and clones it. The
 * tower window turns a kind and a height item into a model file for a new antenna object. Each
 * window records itself in a global while open and deletes itself on okay or cancel, so callers
 * must not use its pointer after either notice.
 */
#include "editor/placevehicle.h"

#include <cstring>

#include "core/flight/groundvehicle.h"
#include "core/sim/antenna.h"
#include "core/sim/editobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicleinfo.h"
#include "core/sim/worldobject.h"
#include "editor/sceneryeditor.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/tablelist.h"

CSEPlaceVehicleWindow* gSEPlaceVehicleWindow = nullptr;
CSEPlaceTowerWindow* gSEPlaceTowerWindow = nullptr;

namespace {

struct STowerModel {
    bool pole;
    const char* item;
    const char* file;
};

// Kind and height together form the key, since "100_", "200_" and "300_" occur under both kinds. A
// pole with "200_" gives tp200.bin and a tower with "200_" gives t200.bin, while a tower with
// "500_" has no row and gives null.
constexpr STowerModel kTowerModels[] = {
    {true, "100_", "tp100.bin"},   {true, "200_", "tp200.bin"},   {true, "300_", "tp300.bin"},
    {true, "400_", "tp400.bin"},   {true, "500_", "tp500.bin"},   {true, "750_", "tp750.bin"},
    {true, "1000", "tp1000.bin"},  {true, "1500", "tp1500.bin"},  {false, "100_", "t100.bin"},
    {false, "200_", "t200.bin"},   {false, "300_", "t300.bin"},
};

constexpr int kVehicleRowHeight = 14;

CWorldObject* placingUserObject() { return gCurrentObject; }

// The steps every placed object takes before it is selected: the user object's place, held
// by the editor.
void selectPlacedObject(CWorldObject* object) {
    clearSceneryEditorSelection();
    selectForEditing(object);
    // The tower window does not check for a situation itself, so without one its object is
    // selected but not added.
    if (situation) situation->addObject(object);
}

}  // namespace

const char* sceneryTowerModelFile(bool poleChosen, std::uint32_t heightItem) {
    for (const STowerModel& model : kTowerModels)
        if (model.pole == poleChosen && makeTag(model.item) == heightItem) return model.file;
    return nullptr;
}

bool isPlaceableGroundVehicle(std::uint32_t capability, std::uint32_t classification) {
    // One bit from each mask is enough, but both masks must be met: 0x4 with 0x2000 passes, while
    // 0x1 with 0x1000 fails because 0x1 & 0x6 is 0.
    return (capability & 0x6u) != 0 && (classification & 0x3000u) != 0;
}

// ---- vehicles ----

CSEPlaceVehicleWindow::CSEPlaceVehicleWindow() : CZylWindow("editpveh.win") {
    gSEPlaceVehicleWindow = this;
    list = dynamic_cast<CZylList*>(findById(makeTag("list")));
    if (!list) return;
    list->showVerticalScrollBar(true);
    list->addColumn(list->width, "");
    if (situation && situation->vehicleInfos) {
        CVehicleInfoIter walker(situation->vehicleInfos);
        // Skipped descriptions get no row, so a row number is not a position in vehicleInfos. This
        // is why placeSelected searches by text.
        while (CVehicleInfo* info = walker.getItem(true)) {
            if (!isPlaceableGroundVehicle(static_cast<std::uint32_t>(info->capabilities()), info->classification()))
                continue;
            const int row = list->addRow(kVehicleRowHeight);
            list->setCellText(row, 0, info->make().text() ? info->make().text() : "");
        }
    }
    if (list->rowCount() > 0) list->selectRow(0, false, false);
}

CSEPlaceVehicleWindow::~CSEPlaceVehicleWindow() {
    // The check keeps a window that closes late from clearing the pointer of one opened after it.
    if (gSEPlaceVehicleWindow == this) gSEPlaceVehicleWindow = nullptr;
}

bool CSEPlaceVehicleWindow::placeSelected() {
    if (!list || !situation || !situation->vehicleInfos) return false;
    const int row = list->selectedRow(0);
    if (row < 0) return false;
    const char* text = list->getCellText(row, 0);
    if (!text) return false;
    CVehicleInfo* chosen = nullptr;
    CVehicleInfoIter walker(situation->vehicleInfos);
    while (CVehicleInfo* info = walker.getItem(true)) {
        // A missing make is read as an empty string, just as when the rows were filled, so both
        // sides compare alike.
        const char* make = info->make().text() ? info->make().text() : "";
        if (std::strcmp(make, text) == 0) {
            chosen = info;
            break;
        }
    }
    if (!chosen) return false;
    deselectSceneryObject();
    chosen->createVehicle(false);
    CVehicle* clone = chosen->cloneVehicle(false);
    auto* wheeled = dynamic_cast<CWheeledVehicle*>(clone);
    // The cast gives null for a null clone as well as for another vehicle type, and deleting null
    // does nothing, so one branch serves both.
    if (!wheeled) {
        delete clone;
        return false;
    }
    // The position is set before followGround is called, so that call works from the new place.
    if (CWorldObject* user = placingUserObject()) wheeled->setPosition(user->position());
    wheeled->Prepare();
    wheeled->setStateBits(1);
    wheeled->followGround();
    wheeled->setGestalt(gestalt::editor1);  // placed by the editor
    wheeled->setHolder(gEditObject);
    selectPlacedObject(wheeled);
    return true;
}

int CSEPlaceVehicleWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeAction || !source || source == this) return 1;
    if (source->id == makeTag("okay")) {
        // The result is ignored: the window closes whether or not a vehicle was placed.
        placeSelected();
        // No member may be touched after this, and only a constant is returned.
        delete this;
    } else if (source->id == makeTag("canc")) {
        delete this;
    }
    return 1;
}

// ---- towers ----

CSEPlaceTowerWindow::CSEPlaceTowerWindow() : CZylWindow("editptwr.win") {
    gSEPlaceTowerWindow = this;
    pole = dynamic_cast<CPBGRadioButton*>(findById(makeTag("pole")));
    tower = dynamic_cast<CPBGRadioButton*>(findById(makeTag("towr")));
    poleHeight = findById(makeTag("phei"));
    towerHeight = findById(makeTag("thei"));
    choosePole(true);
    // A menu's value is the item's four-character tag held as an int, which placeTower casts back.
    // Both kinds have a "100_" row, so okay works without touching a menu.
    if (poleHeight) poleHeight->setValue(static_cast<int>(makeTag("100_")));
    if (towerHeight) towerHeight->setValue(static_cast<int>(makeTag("100_")));
}

CSEPlaceTowerWindow::~CSEPlaceTowerWindow() {
    if (gSEPlaceTowerWindow == this) gSEPlaceTowerWindow = nullptr;
}

void CSEPlaceTowerWindow::choosePole(bool poleOn) {
    // Set one by one: a grouped button given any state would select itself.
    if (pole) pole->changeState(poleOn ? 1 : 0);
    if (tower) tower->changeState(poleOn ? 0 : 1);
}

void CSEPlaceTowerWindow::placeTower() {
    const bool poleChosen = pole && pole->getValue() != 0;
    // Only the chosen kind's menu is read. A missing menu or an unlisted height leaves file null,
    // and placeTower returns before the old selection is dropped.
    CComponent* menu = poleChosen ? poleHeight : towerHeight;
    const char* file = menu ? sceneryTowerModelFile(poleChosen, static_cast<std::uint32_t>(menu->getValue())) : nullptr;
    if (!file) return;
    deselectSceneryObject();
    auto* placed = new CAntennaObject;
    placed->setGestalt(gestalt::scenery);
    placed->loadModel(file, makeTag("comp"), 0, -1);
    placed->Prepare();
    placed->setStateBits(1);
    if (CWorldObject* user = placingUserObject()) placed->setPosition(user->position());
    placed->followGround();
    placed->setHolder(gEditObject);
    selectPlacedObject(placed);
}

int CSEPlaceTowerWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeAction || !source || source == this) return 1;
    const std::uint32_t id = source->id;
    if (id == makeTag("okay")) {
        placeTower();
        delete this;
    } else if (id == makeTag("canc")) {
        delete this;
    } else if (id == makeTag("pole") || id == makeTag("towr")) {
        // Pressing either button sets both, and the window stays open.
        choosePole(id == makeTag("pole"));
    }
    return 1;
}
