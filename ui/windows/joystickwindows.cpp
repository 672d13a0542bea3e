/*
 * Runs two windows over the same joystick elements. The axis window polls from idle: it looks for
 * an axis that moved, binds it to the row picked in its list and redraws the list, while its
 * notices change the set, the table or the bindings. The test window builds rows from the chosen
 * device's axes and buttons, then copies live values into them on each idle pass. Holds are
 * counted, and a new window takes its own hold, if it wants one, before it deletes the other, so
 * the elements are not let go in between.
 */
#include "ui/windows/joystickwindows.h"

#include <cmath>

#include "core/flight/helicopter.h"
#include "core/input/joycontrol.h"
#include "core/sim/situation.h"
#include "engine/bitfont.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/tablelist.h"
#include "wincore/clock.h"
#include "wincore/joystick.h"

using Joystick::joystickManager;

namespace {

// Row n starts at 15 + 42n. Its label is 14 high and its slider runs from y + 16 to y + 40, which
// leaves 2 free before the next row.
constexpr int kJoyAxisRowTop = 15;
constexpr int kJoyAxisRowStep = 42;
constexpr const char* kDiagnosticsFile = "Zyl Controller Diagnostics.txt";

// Each holds the joystick elements while open: the other one goes first.
template <class Window>
void deleteOpenWindow(std::uint32_t windowId, const CComponent* keep) {
    // The id must match as well as the type, and the calling window passes itself as keep, so it
    // never deletes itself.
    if (!desktop) return;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<Window*>(child); window && window != keep && window->id == windowId) {
            // The walk ends with the delete, because the child list it runs over may have changed
            // by then.
            delete window;
            return;
        }
}

// Each call with true needs one later call with false from the same window; an extra one in either
// direction upsets the count for the other window.
void holdAllElements(bool flag) {
    if (joystickManager) joystickManager->holdAll(flag);
}

}  // namespace

// ---- axis assignment ----

bool CUISetupAxes::allAxes = false;

CUISetupAxes::CUISetupAxes() : CZylWindow("axes.win") {
    // The window is its own poll timer, with one second between looks. Looking for new devices has
    // a separate timer of 30 seconds.
    armed = 1;
    lastFired = 0;
    period = 1.0f;
    rescanTimer.armed = 1;
    rescanTimer.lastFired = 0;
    rescanTimer.period = 30.0f;
    // Fresh values must come before rememberAxes, which takes them as the starting point for the
    // first poll.
    if (joystickManager) joystickManager->update();
    if (auto* list = dynamic_cast<CTableList*>(findById(makeTag("list")))) {
        list->addColumn(-1, nullptr, 1, 1);
        list->addColumn(-1, nullptr, 1, 1);
    }
    // Only a helicopter changes the set here. Without a situation or a vehicle, or with any other
    // kind, it stays 0, and the ground set has to be picked in the popup.
    CWorldObject* vehicle = situation ? situation->getUserVehicle() : nullptr;
    if (dynamic_cast<CHelicopter*>(vehicle)) axisSet = 1;
    refreshList();
    if (CComponent* type = findById(makeTag("type"))) type->setValue(axisSet);
    // The hold comes before the other window is deleted: the count goes from 1 to 2 and back to 1,
    // so the simulation sees no live value during the change.
    holdAllElements(true);
    rememberAxes();
    deleteOpenWindow<CUITestControls>(makeTag("test"), this);
}

// Gives back the one hold the constructor took.
CUISetupAxes::~CUISetupAxes() { holdAllElements(false); }

// The number in an entry is the index into the map from currentMap, not the row. Loops over a
// table stop at the entry with a null name, so each table has to end with one.
const CUISetupAxes::SAxisName* CUISetupAxes::currentTable() const {
    static constexpr SAxisName kAllAxes[] = {
        {0, "Aileron"},        {1, "Elevator"},   {2, "Rudder"},     {3, "Trim"},       {4, "Right Toe-brake"},
        {5, "Left Toe-brake"}, {6, "Throttle 1"}, {7, "Throttle 2"}, {8, "Throttle 3"}, {9, "Throttle 4"},
        {10, "Mixture 1"},     {11, "Mixture 2"}, {12, "Mixture 3"}, {13, "Mixture 4"}, {14, "Prop 1"},
        {15, "Prop 2"},        {16, "Prop 3"},    {17, "Prop 4"},    {-1, nullptr}};
    // The three engine groups use the number of their first engine in the full table: 6, 10 and
    // 14. An axis picked as "Prop" in row 8 is therefore found again as "Prop 1" in row 14 of the
    // full table.
    static constexpr SAxisName kGroupedAxes[] = {
        {0, "Aileron"},        {1, "Elevator"}, {2, "Rudder"},   {3, "Trim"},  {4, "Right Toe-brake"},
        {5, "Left Toe-brake"}, {6, "Throttle"}, {10, "Mixture"}, {14, "Prop"}, {-1, nullptr}};
    // Listed in display order, so rows and numbers part here: row 3 is axis 5, row 4 is axis 3 and
    // row 5 is axis 4.
    static constexpr SAxisName kHelicopterAxes[] = {{0, "Roll Cyclic"}, {1, "Pitch Cyclic"}, {2, "Tail Rotor"},
                                                    {5, "Collective"},  {3, "Trim"},         {4, "Throttle"},
                                                    {-1, nullptr}};
    static constexpr SAxisName kGroundAxes[] = {{0, "Steering"}, {1, "Throttle"}, {2, "Brake"}, {-1, nullptr}};
    switch (axisSet) {
        case 0:
            return allAxes ? kAllAxes : kGroupedAxes;
        case 1:
            return kHelicopterAxes;
        case 2:
            return kGroundAxes;
        default:
            // A set number outside 0 to 2 is a fatal error. The return after it gives this path a
            // valid table too.
            GTFO("Unsupported axis set");
            return kGroupedAxes;
    }
}

// Has to follow the same numbering as currentTable, because the axis numbers of that table index
// this map. It returns a reference, so an assignment changes the shared map itself.
SAxisAccess& CUISetupAxes::currentMap() const {
    switch (axisSet) {
        case 0:
            return aircraftAxes;
        case 1:
            return helicopterAxes;
        case 2:
            return groundAxes;
        default:
            GTFO("Unsupported axis set");
            return aircraftAxes;
    }
}

void CUISetupAxes::refreshList() {
    auto* list = dynamic_cast<CTableList*>(findById(makeTag("list")));
    if (!list) return;
    // Emptying the list clears its selection; the axis picked stays picked.
    refreshing_ = true;
    // Everything is rebuilt from the table and the map, so a caller changes those first and then
    // calls this.
    list->removeAllRows();
    SAxisAccess& map = currentMap();
    for (const SAxisName* entry = currentTable(); entry->name; ++entry) {
        const int row = list->addRow(-1);
        list->setCellText(row, 0, translateText(entry->name));
        if (currentJoystickControl && joystickManager)
            if (const Joystick::SElement* element = map.element(entry->axis)) {
                StringSB label;
                joystickManager->elementLabel(element, label);
                list->setCellText(row, 1, label.text());
            }
        // The pick is found by axis number, not by row. If the table lacks that number, as with 8
        // in the grouped one, no row is selected but selectedAxis keeps its value. The number also
        // carries over to another set: 1 is Elevator, Pitch Cyclic or Throttle.
        if (entry->axis == selectedAxis) list->selectRow(row, false, false);
    }
    // Cleared only after the rows are in, so that selecting the picked row above is not taken for
    // a choice by the user either.
    refreshing_ = false;
}

void CUISetupAxes::rememberAxes() {
    remembered_.clear();
    if (!joystickManager) return;
    for (std::int32_t i = 0;; ++i) {
        const Joystick::SAxis* axis = joystickManager->axisAt(i);
        // A null from axisAt marks the end of the list; there is no separate count.
        if (!axis) break;
        remembered_[axis] = axis->current;
    }
}

// Stops at the first axis that moved. Those behind it keep their older remembered value, so if two
// move together the second can still be reported by the next poll.
Joystick::SElement* CUISetupAxes::findMovedAxis() {
    if (!joystickManager) return nullptr;
    for (std::int32_t i = 0;; ++i) {
        Joystick::SAxis* axis = joystickManager->axisAt(i);
        if (!axis) return nullptr;
        // An axis that came with a rescan starts from where it is.
        const auto [entry, added] = remembered_.try_emplace(axis, axis->current);
        const double before = entry->second, now = axis->current;
        // Stored at each look, whether or not the axis moved far enough. Movement is thus measured
        // between two polls, and a slow drift that stays under an eighth each time is never
        // reported.
        entry->second = axis->current;
        if (added) continue;
        // For a range of 0 to 65,535 this is 8,191.875: a move of 8,000 falls short, one of 8,200
        // counts. The cast comes before the subtraction so that a wide range cannot overflow an
        // integer.
        const double eighth = (static_cast<double>(axis->max) - axis->min) * 0.25 * 0.5;
        if (now <= before - eighth || now >= before + eighth) return axis;
    }
}

// Returns 1 for the notices handled here, even if they change nothing, and leaves the others to
// the base class.
int CUISetupAxes::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    const std::uint32_t from = source ? source->id : 0;
    if ((event == kNoticeCheck || event == kNoticeUncheck) && from == makeTag("alla")) {
        allAxes = event == kNoticeCheck;
        refreshList();
    } else if (event == kNoticeSelect && from == makeTag("list") && !refreshing_) {
        const auto row = static_cast<int>(data);
        // The row is turned into an axis number by walking the table. A negative row, or one past
        // the end, leaves -1, which means that no axis is picked.
        selectedAxis = -1;
        int index = 0;
        for (const SAxisName* entry = currentTable(); entry->name && row >= 0; ++entry, ++index)
            if (index == row) selectedAxis = entry->axis;
    } else if (event == kNoticeSelect && from == makeTag("type")) {
        axisSet = static_cast<int>(data);
        refreshList();
    } else if (event == kNoticeAction && from == makeTag("clra")) {
        // Without a picked axis there is nothing to clear.
        if (currentJoystickControl && selectedAxis >= 0)
            currentJoystickControl->assignAxis(selectedAxis, currentMap(), nullptr);
        // Redraws all rows from the map, so the cleared one loses its label.
        refreshList();
    } else if (event == kNoticeAction && from == makeTag("defa")) {
        if (currentJoystickControl) {
            currentJoystickControl->makeDefaultAxes();
            if (joystickManager) joystickManager->writeFile();
            refreshList();
        }
    } else if (event == kNoticeAction && from == makeTag("test")) {
        // Goes through the menu command instead of opening the window here; without a desktop or a
        // menu bar nothing happens. If the command opens the test window, its constructor deletes
        // this one, so no member may be used after the call.
        if (auto* bar = desktop ? dynamic_cast<CMenuBar*>(desktop->findById(makeTag("MBar"))) : nullptr)
            bar->chooseItem(static_cast<std::int32_t>(makeTag("tstc")));
    } else {
        return CZylWindow::eventNotice(source, event, data);
    }
    return 1;
}

void CUISetupAxes::idle() {
    CZylWindow::idle();
    const std::uint32_t now = readTicks();
    // The rescan comes before the poll, so a poll in the same pass already works with the new list
    // of axes.
    if (rescanTimer.isDue(now)) {
        rescanTimer.fire(now);
        if (joystickManager)
            for (Joystick::CJoyInterface* face = joystickManager->interfaces; face; face = face->next)
                face->refreshDevices(true);
        // Elements of devices that went are gone: forget them before an address comes back.
        std::unordered_map<const Joystick::SElement*, std::int32_t> kept;
        // Copies the entries whose axis is still listed. Old addresses are only compared, not
        // followed. New axes are not entered here, because findMovedAxis does that and skips them
        // once.
        if (joystickManager)
            for (std::int32_t i = 0; const Joystick::SAxis* axis = joystickManager->axisAt(i); ++i)
                if (auto it = remembered_.find(axis); it != remembered_.end()) kept.emplace(*it);
        remembered_.swap(kept);
    }
    // Most passes end here; the rest runs once a second.
    if (!isDue(now)) return;
    fire(now);
    if (!currentJoystickControl) return;
    // Called even when no row is picked, so the remembered values keep up and a move made earlier
    // does not bind to a row picked later.
    Joystick::SElement* moved = findMovedAxis();
    // An axis moved with no row picked has nowhere to go.
    if (!moved || selectedAxis < 0) return;
    currentJoystickControl->assignAxis(selectedAxis, currentMap(), moved);
    // The whole list is redrawn, since the axis may have left another row of the same set.
    refreshList();
}

// ---- controller test ----

bool CUITestControls::lockFlag = true;

CUITestControls::CUITestControls() : CZylWindow("testcontrols.win") {
    // The narrow first column takes the "X" of a pressed button, the second its name.
    if (auto* buttons = dynamic_cast<CTableList*>(findById(makeTag("butn")))) {
        buttons->addColumn(10, nullptr);
        buttons->addColumn(-1, nullptr);
    }
    deviceIndex = 0;
    fillDeviceMenu();
    // Setting the popup's value may already have built the rows. Both functions drop the old rows
    // first, so building them again leaves one set.
    buildButtonRows();
    buildAxisRows();
    if (lockFlag) {
        holdAllElements(true);
        // Records the hold of this window, apart from lockFlag, which outlives it. The destructor
        // and the lock notice go by this flag.
        holding_ = true;
    }
    // Set after holding_, so a notice that comes back from the box finds both equal and takes no
    // second hold.
    setChildValue(makeTag("lock"), lockFlag ? 1 : 0);
    deleteOpenWindow<CUISetupAxes>(makeTag("axes"), this);
}

CUITestControls* openTestControlsWindow() {
    if (!joystickManager || joystickManager->deviceCount() == 0) {
        new CAlert(translateText("No devices found.  Please connect a compatible controller."), 0, false);
        return nullptr;
    }
    return new CUITestControls;
}

CUITestControls::~CUITestControls() {
    // With the lock off the hold has already been given back, so releasing here again would be one
    // too many.
    if (holding_) holdAllElements(false);
    if (joystickManager) joystickManager->writeFile();
    // The rows' components are children of 'axes' and go with the window.
    axisRows.clear();
    buttonRows.clear();
}

void CUITestControls::fillDeviceMenu() {
    auto* devices = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("devc")));
    if (!devices || !joystickManager) return;
    const std::int32_t count = joystickManager->deviceCount();
    if (CComponentMenu* menu = devices->getMenu()) {
        menu->removeAllItems();
        for (std::int32_t i = 0; i < count; ++i) {
            const Joystick::SDevice* device = joystickManager->deviceAt(i);
            const char* name = device && device->getName() ? device->getName() : translateText("unknown");
            // The item number is the device index; it comes back as the data of the popup's notice
            // and becomes deviceIndex.
            menu->addItem(name, i, 255);
        }
    }
    // The chosen device may be gone: index 1 with one device left falls back to 0.
    if (deviceIndex >= count) deviceIndex = 0;
    devices->setValue(deviceIndex);  // reported like a choice: the rows follow
}

void CUITestControls::buildButtonRows() {
    // Emptied before the checks below, so that idle does not go on reading the former device's
    // buttons if there is no new one.
    buttonRows.clear();
    Joystick::SDevice* device = joystickManager ? joystickManager->deviceAt(deviceIndex) : nullptr;
    auto* table = dynamic_cast<CTableList*>(findById(makeTag("butn")));
    if (!device || !table) return;
    table->removeAllRows();
    for (Joystick::SElement* button = device->buttons; button; button = button->next) {
        const int row = table->addRow(-1);
        table->setCellText(row, 0, " ");
        table->setCellText(row, 1, button->getName() ? button->getName() : "");
        buttonRows.push_back({row, -1, button});
    }
}

// Needed while the window stays open, because the box would otherwise keep showing the components
// of the former device.
void CUITestControls::clearAxisRows() {
    for (const SAxisMap& row : axisRows) {
        delete row.slider;
        delete row.label;
        delete row.swap;
    }
    axisRows.clear();
}

void CUITestControls::buildAxisRows() {
    clearAxisRows();
    Joystick::SDevice* device = joystickManager ? joystickManager->deviceAt(deviceIndex) : nullptr;
    auto* box = dynamic_cast<CContainer*>(findById(makeTag("axes")));
    if (!device || !box) return;
    const char* swapText = translateText("swap");
    // A longer translation moves the box to the left: a text 30 wide puts it at x 150.
    const int swapWidth = getFont() ? getFont()->textWidth(swapText) : 0;
    int n = 0;
    for (Joystick::SElement* element = device->axes; element; element = element->next, ++n) {
        const int y = kJoyAxisRowTop + kJoyAxisRowStep * n;
        auto* label = new CLabel("Label");
        label->addTo(box, 0);
        label->setFont(getFont());
        label->setPosition(5, y);
        label->setSize(200, 14);
        label->setText(element->getName() ? element->getName() : "");
        auto* slider = new CSlider("Slider");
        slider->addTo(box, 0);
        slider->setFont(getFont());
        slider->setPosition(5, y + 16);
        slider->setSize(200, 24);
        slider->minimum = static_cast<float>(element->min);
        slider->maximum = static_cast<float>(element->max);
        slider->snap = 1;
        slider->step = (slider->maximum - slider->minimum) * 0.01f;
        // Starts with the value the simulation sees; the next idle pass replaces it with the live
        // one.
        slider->value = static_cast<float>(element->holdCount > 0 ? element->heldValue : element->current);
        auto* swap = new CPBGCheckBox("CheckBox");
        swap->addTo(box, 0);
        swap->setFont(getFont());
        swap->setPosition(180 - swapWidth, y);
        swap->setSize(200, 14);
        swap->setLabel(swapText);
        // An element in this list that is not an SAxis has no swap flag, so its box is shown but
        // disabled.
        auto* axis = dynamic_cast<Joystick::SAxis*>(element);
        swap->setState(axis && axis->swap ? 1 : 0);
        if (!axis) swap->setEnabled(false);
        axisRows.push_back({slider, label, swap, element});
    }
}

void CUITestControls::fitToAxes() {
    CComponent* box = findById(makeTag("axes"));
    if (!box) return;
    int boxWidth = 0, boxHeight = 0, clientWidth = 0, clientHeight = 0;
    box->getSize(boxWidth, boxHeight);
    clientArea.getSize(clientWidth, clientHeight);
    const int top = box->y;
    // The space below the box is measured before anything grows and is added again under the new
    // height.
    const int margin = clientHeight - top - boxHeight;
    if (!axisRows.empty()) {
        const CSlider* last = axisRows.back().slider;
        int sliderWidth = 0, sliderHeight = 0;
        last->getSize(sliderWidth, sliderHeight);
        // With eight axes the last slider starts at 15 + 42 * 7 + 16 = 325 and ends at 349. The
        // box height is only ever raised, so a device with fewer axes does not shrink the window.
        if (last->y + sliderHeight > boxHeight) boxHeight = last->y + sliderHeight;
    }
    if (clientHeight < top + boxHeight) {
        setClientSize(clientWidth, top + boxHeight + margin);
        box->setSize(boxWidth, boxHeight);  // the rows below its old edge show
    }
}

void CUITestControls::idle() {
    CZylWindow::idle();
    if (joystickManager) joystickManager->update();
    auto* table = dynamic_cast<CTableList*>(findById(makeTag("butn")));
    for (SButtonMap& row : buttonRows) {
        const int pressed = row.element->current != 0 ? 1 : 0;
        // Cells are written only on a change. The initial -1 matches neither state, so the first
        // pass writes them all.
        if (pressed == row.shown) continue;
        if (table) table->setCellText(row.row, 0, pressed ? "X" : " ");
        row.shown = pressed;
    }
    // Live values even while the simulation sees the held ones.
    for (SAxisMap& row : axisRows) {
        // The limits are read again on each pass, as they may differ from those at the time the
        // row was built.
        row.slider->minimum = static_cast<float>(row.element->min);
        row.slider->maximum = static_cast<float>(row.element->max);
        row.slider->step = (row.slider->maximum - row.slider->minimum) * 0.01f;
        row.slider->value = static_cast<float>(row.element->current);
    }
}

int CUITestControls::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    const std::uint32_t from = source ? source->id : 0;
    const bool check = event == kNoticeCheck, uncheck = event == kNoticeUncheck;
    if (event == kNoticeAction && from == makeTag("dump")) {
        if (joystickManager) joystickManager->writeDump(translateText(kDiagnosticsFile));
        new CAlert(translateText("Current values saved in the file \"Zyl Controller Diagnostics.txt\"."), 0, false);
        return 1;
    }
    if ((check || uncheck) && from == makeTag("lock")) {
        lockFlag = check;
        // Only a real change touches the count. A repeated check would otherwise add a hold that
        // the destructor, which releases one, leaves behind.
        if (check != holding_) holdAllElements(check);
        holding_ = check;
        return 1;
    }
    if (check || uncheck)
        for (SAxisMap& row : axisRows)
            if (row.swap == source) {
                // The swap boxes are told apart by pointer, as they get no id of their own. The
                // change is saved at once instead of when the window closes.
                if (auto* axis = dynamic_cast<Joystick::SAxis*>(row.element)) {
                    axis->swap = check ? 1 : 0;
                    if (joystickManager) joystickManager->writeFile();
                }
                return 1;
            }
    if (event == kNoticeSelect && from == makeTag("devc")) {
        // Has to be set first, since both build functions read it; fitToAxes comes last because it
        // measures the last new slider.
        deviceIndex = static_cast<int>(data);
        buildAxisRows();
        buildButtonRows();
        fitToAxes();
        return 1;
    }
    return CZylWindow::eventNotice(source, event, data);
}
