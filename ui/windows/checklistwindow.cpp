/*
 * Shows the checklists of the user's vehicle as a table whose rows can be ticked. The constructor
 * finds the vehicle's checklist runner and copies names and items into rows. The runner is not
 * kept or told about ticks, so they live only in the cells and are lost when the window closes.
 * toggleChecklistWindow closes an open window or creates one.
 */
#include "ui/windows/checklistwindow.h"

#include <string>

#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "core/systems/checklist.h"
#include "core/systems/systems.h"
#include "support/stringsb.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/windowsearch.h"

namespace {

constexpr const char* kChecklistTemplate = "checklist.win";
constexpr int kTickColumn = 0, kTextColumn = 1;

const CCheckSetManager* userChecklistRunner() {
    auto* vehicle = situation ? dynamic_cast<CVehicle*>(situation->getUserVehicle()) : nullptr;
    if (!vehicle || !vehicle->systems()) return nullptr;
    auto* systems = dynamic_cast<CSystems*>(vehicle->systems()->eventHandler());
    return systems ? systems->checklists() : nullptr;
}

// An unticked row holds a space, and eventNotice reads the first character of that cell to tell it
// from "X".
void appendChecklistRow(CTableList& list, const std::string& text) {
    const int row = list.addRow(list.defaultRowHeight);
    list.setCellText(row, kTickColumn, " ");
    list.setCellText(row, kTextColumn, text.c_str());
}

}  // namespace

CChecklistWindow::CChecklistWindow() : CZylWindow(kChecklistTemplate) {
    list = dynamic_cast<CTableList*>(findById(makeTag("list")));
    const CCheckSetManager* runner = userChecklistRunner();
    // Without a runner the window still opens, with no columns or rows.
    if (!list || !runner) return;
    list->addColumn(15, nullptr, 1, 1);
    list->addColumn(-1, nullptr, 1, 1);
    fillFrom(*runner);
}

void CChecklistWindow::fillFrom(const CCheckSetManager& runner) {
    if (!list) return;
    StringList names;
    runner.listNames(names);
    // These lists count from 1, hence the <= in both loops.
    for (std::uint32_t i = 1; i <= names.count(); ++i) {
        const StringSB& name = *names.at(i);
        if (name.isEmpty()) continue;
        appendChecklistRow(*list, translateText(name.text()));
        StringList items;
        runner.listItemsOf(name, items);
        for (std::uint32_t k = 1; k <= items.count(); ++k) {
            const StringSB& item = *items.at(k);
            if (!item.isEmpty()) appendChecklistRow(*list, std::string("    ") + translateText(item.text()));
        }
    }
}

int CChecklistWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    // The selection count is tested before selectedRow(0) is read. Checklist names and items are
    // ticked alike, and a handled click does not reach the base class.
    if (event == kNoticeAction && list && source == list && list->selectionCount() > 0) {
        const int row = list->selectedRow(0);
        const bool ticked = list->getCellText(row, kTickColumn)[0] == 'X';
        list->setCellText(row, kTickColumn, ticked ? " " : "X");
        return 1;
    }
    CZylWindow::eventNotice(source, event, data);
    return 1;
}

CChecklistWindow* findChecklistWindow() { return findDesktopWindow<CChecklistWindow>(kChecklistWindowId); }

void toggleChecklistWindow() {
    if (CChecklistWindow* open = findChecklistWindow()) {
        delete open;
        return;
    }
    if (desktop) new CChecklistWindow;
}
