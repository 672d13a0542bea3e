/*
 * Shows the flight plan as a table and turns button presses into changes to the plan. Edits go to
 * the plan's waypoint list and end in updateTimesAndNotify, whose notice comes back through notify
 * and refills the table, so the plan stays the only source of the rows. Table rows count from 0
 * and waypoints from 1, hence the conversions by one throughout. The delete question is a separate
 * dialog that watches the same notices and drops out when its waypoint is no longer in the plan.
 */
#include "ui/windows/navlog.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/navdb/flightplan.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/fpchecklist.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/waypointdir.h"

std::uint8_t navLogCompact = 0;

namespace {

constexpr double kFeetPerNauticalMile = 6076.0;
constexpr double kNavLogDegreesPerRadian = 180.0 / 3.14159265358979323846;
constexpr int kNavLogColumnWidths[] = {10, -1, 35, 35, 35, 35, 35, 40, 40};

std::string truncatedText(double value) { return std::to_string(static_cast<long long>(std::trunc(value))); }

void setCell(CTableList& list, int row, int column, const std::string& text) {
    list.setCellText(row, column, text.c_str());
}

// "Flight Plan Opened (9:05:03)": the translated text with the time in place of <<1>>.
StringSB timedText(const char* format, const CQelTime& time) {
    return StringSB(translateText(format)).fill(time.formatTime());
}

}  // namespace

// Feet per second to nautical miles per hour, cut and not rounded: 200 / 6076 * 3600 is 118.5 and
// gives 118.
int navLogKnots(double feetPerSecond) {
    return static_cast<int>(std::trunc(feetPerSecond / kFeetPerNauticalMile * 3600.0));
}

StringSB navLogVariationText(float degrees) {
    // The letter comes from the uncut value and the digits from the cut one, so -3.7 gives "3W"
    // and -0.4 gives "0W", not "0E".
    const auto whole = static_cast<std::int32_t>(std::trunc(degrees));
    return StringSB(degrees >= 0.0f ? "<<1>>E" : "<<1>>W").fillInt(std::abs(whole));
}

CUINavLog::CUINavLog() : CZylWindow(navLogCompact ? "fp_mininavlog.win" : "fp_navlog.win") {
    // Kept per window because the global may change later; the zoom button flips the layout of
    // this window, not whatever the global says by then.
    compact = navLogCompact;
    uiPlanManager->subscribe(this);
    // The columns must exist before updateFromPlan, which writes cells 0 to 8 of each row.
    if (CTableList* list = table())
        for (int width : kNavLogColumnWidths) list->addColumn(width, nullptr);
    updateFromPlan();
}

CTableList* CUINavLog::table() const {
    // Null when the layout has no such child or it is not a table, so callers test the result. The
    // const_cast is there only to call findById from a const method.
    return dynamic_cast<CTableList*>(const_cast<CUINavLog*>(this)->findById(makeTag("list")));
}

int CUINavLog::selectedRow() const {
    CTableList* list = table();
    return list && list->selectionCount() > 0 ? list->selectedRow(0) : -1;
}

// Rebuilds everything from the plan, or empties and disables it when there is none. Removing the
// rows drops the selection too, which is why the selection buttons are brought up to date last.
void CUINavLog::updateFromPlan() {
    CFlightPlan* plan = uiPlanManager->getFlightPlan();
    const bool hasPlan = plan != nullptr;
    enableChild(makeTag("list"), hasPlan);
    if (CTableList* list = table()) {
        list->removeAllRows();
        if (plan) fillTable(*list);
    }
    const std::int32_t status = plan ? plan->filingStatus : 0;
    // Status 2 means opened and then closed, so both boxes are ticked and both times shown; status
    // 1 ticks only the first, and other values tick neither. The plan is dereferenced for its
    // times only when one of these is true, which needs a plan.
    const bool opened = status == 1 || status == 2;
    const bool closed = status == 2;
    setChildValue(makeTag("open"), opened ? 1 : 0);
    setChildText(makeTag("open"), opened ? timedText("Flight Plan Opened (<<1>>)", plan->getOpenedTime()).text()
                                         : translateText("Flight Plan Not Opened"));
    setChildValue(makeTag("clos"), closed ? 1 : 0);
    setChildText(makeTag("clos"), closed ? timedText("Flight Plan Closed (<<1>>)", plan->getClosedTime()).text()
                                         : translateText("Flight Plan Not Closed"));
    enableChild(makeTag("addw"), hasPlan);
    enableChild(makeTag("delw"), hasPlan);
    updateSelectionButtons();
}

// Needs a plan: the caller checks for one, this method does not.
void CUINavLog::fillTable(CTableList& list) {
    CFlightPlan* plan = uiPlanManager->getFlightPlan();
    CFPWaypointList& waypoints = plan->waypoints;
    const int current = plan->getCurrentIndex();
    for (std::uint32_t i = 1; i <= waypoints.count(); ++i) {
        const CFPWaypoint* w = waypoints.at(i);
        // Null for the last waypoint, which has no onward course and leaves column 4 empty.
        const CFPWaypoint* next = waypoints.at(i + 1);
        const int row = list.addRow(-1);
        // Marks the waypoints up to and including the current one: with current index 2, rows 0
        // and 1 get the X.
        setCell(list, row, 0, static_cast<int>(i) <= current ? "X" : "");
        list.setCellText(row, 1, w->getName().text());
        list.setCellText(row, 2, w->getIdentifier().text());
        setCell(list, row, 3, truncatedText(w->legDistance / kFeetPerNauticalMile));
        setCell(list, row, 4, next ? truncatedText(w->position.courseTo(next->position) * kNavLogDegreesPerRadian) : "");
        list.setCellText(row, 5, navLogVariationText(w->getVariation()).text());
        setCell(list, row, 6, truncatedText(w->getLegMagneticCourse()));
        setCell(list, row, 7,
                w->effectiveSpeed == CFPWaypoint::kSpeedUnset ? "" : std::to_string(navLogKnots(w->effectiveSpeed)));
        setCell(list, row, 8,
                w->effectiveAltitude == CFPWaypoint::kAltitudeUnset ? "" : truncatedText(w->effectiveAltitude));
    }
}

void CUINavLog::updateSelectionButtons() {
    const bool on = uiPlanManager->getFlightPlan() && selectedRow() >= 0;
    for (const char* id : {"info", "mvup", "mvdn"}) enableChild(makeTag(id), on);
}

// Takes ownership only when it returns true. With rows A, B, C and row 0 selected the new waypoint
// goes after waypoint 1, giving A, X, B, C; with row 2 or nothing selected it is appended.
bool CUINavLog::insertWaypoint(CFPWaypoint* waypoint) {
    CTableList* list = table();
    CFlightPlan* plan = uiPlanManager->getFlightPlan();
    if (!list || !plan || !waypoint) return false;
    const int row = selectedRow();
    if (row >= 0 && row < list->rowCount() - 1)
        plan->waypoints.insertAfter(static_cast<std::uint32_t>(row + 1), waypoint);
    else
        plan->waypoints.append(waypoint);
    plan->updateTimesAndNotify();
    return true;
}

void CUINavLog::moveSelected(int step) {
    CFlightPlan* plan = uiPlanManager->getFlightPlan();
    const int row = selectedRow();
    if (!plan || row < 0) return;
    CFPWaypointList& waypoints = plan->waypoints;
    const auto index = static_cast<std::uint32_t>(row + 1);
    // The first row cannot go up nor the last one down. This is checked before removal, so a
    // refused move leaves the plan untouched.
    if (step < 0 ? row == 0 : index >= waypoints.count()) return;
    // From here the waypoint is in no list until it is inserted again. Moving B of A, B, C takes
    // out index 2 and leaves A, C: going up inserts at 1 for B, A, C, going down inserts after 2
    // for A, C, B.
    CFPWaypoint* moving = waypoints.removeAt(index);
    if (!moving) return;
    if (step < 0)
        waypoints.insertAt(index - 1, moving);
    else
        waypoints.insertAfter(index, moving);
    plan->updateTimesAndNotify();  // refills the table
    // The refill lost the selection, so the moved waypoint is selected at its new row and can be
    // moved again straight away.
    if (CTableList* list = table()) list->selectRow(row + step, false, false);
}

void CUINavLog::notify(std::uint32_t event, std::uint32_t subject, void* datum) {
    if (subject == makeTag("plan") && event == makeTag("gone")) {
        delete this;
    } else if (subject == makeTag("plan") && event == makeTag("mckd")) {
        updateFromPlan();
    } else if (subject == makeTag("selw") && event == makeTag("wsel")) {
        auto* directory = static_cast<CUIWaypointDirectory*>(datum);
        // Asking with true takes the waypoint over from the directory, so it has to end up in the
        // plan or be deleted here.
        CFPWaypoint* made = directory ? directory->getSelectedWaypoint(true) : nullptr;
        if (made && !insertWaypoint(made)) delete made;
    }
}

int CUINavLog::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    // Only notices from controls inside this window are handled; its own and foreign ones stop
    // here.
    if (!source || source == this || !isOrContains(source)) return 1;
    const std::uint32_t id = source->id;
    if (event == kNoticeSelect) {
        if (id == makeTag("list")) updateSelectionButtons();
        return 1;
    }
    if (event != kNoticeAction) return 1;
    CFlightPlan* plan = uiPlanManager->getFlightPlan();
    const int row = selectedRow();
    // Null without a plan or a selection. The delete button is enabled by the plan alone, so the
    // branches below must test this.
    CFPWaypoint* chosen = plan && row >= 0 ? plan->waypoints.at(static_cast<std::uint32_t>(row + 1)) : nullptr;
    if (id == makeTag("ZOOM")) {
        navLogCompact = compact ? 0 : 1;
        // The replacement reads the flipped global while it is constructed, and takes its position
        // from this window, so this window is deleted last and not touched again.
        auto* replacement = new CUINavLog;
        replacement->setPosition(x, y);
        delete this;
    } else if (id == makeTag("addw")) {
        auto* directory = new CUIWaypointDirectory;
        directory->subscribe(this);
    } else if (id == makeTag("bye!")) {
        delete this;
    } else if (id == makeTag("chek")) {
        runMainMenuCommand(makeTag("fpck"));
    } else if (id == makeTag("delw")) {
        if (chosen) new CUIWaypointDeleteCheck(chosen);
    } else if (id == makeTag("info") || id == makeTag("list")) {
        // The detail window owns what it is given: a copy, never the plan's own waypoint.
        if (chosen) openWaypointDetail(chosen->clone(), 1, nullptr, nullptr);
    } else if (id == makeTag("mvup")) {
        moveSelected(-1);
    } else if (id == makeTag("mvdn")) {
        moveSelected(1);
    }
    return 1;
}

CUIWaypointDeleteCheck::CUIWaypointDeleteCheck(CFPWaypoint* waypoint)
    : COKCancel(StringSB(translateText("Are you sure that you want to delete the waypoint <<1>>?"))
                    .fill(waypoint->getName())
                    .text(),
                false),
      waypoint(waypoint) {
    setText(StringSB(translateText("Delete <<1>>?")).fill(waypoint->getName()).text());
    setIcon(0);
    uiPlanManager->subscribe(this);
}

// Searches by pointer and never looks inside the waypoint, so it may be asked about one that has
// left the plan. An index of 0 means not found.
bool CUIWaypointDeleteCheck::inPlan() const {
    CFPWaypointList* list = uiPlanManager->getWaypointList();
    return list && waypoint && list->findIndex(waypoint) != 0;
}

void CUIWaypointDeleteCheck::notify(std::uint32_t event, std::uint32_t subject, void* /*datum*/) {
    if (subject != makeTag("plan") || removing_) return;
    if (event == makeTag("gone")) {
        cancel();
    } else if (event == makeTag("mckd") && !inPlan()) {
        cancel();
    }
}

int CUIWaypointDeleteCheck::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (source == this && event == kNoticeDialogOk && inPlan()) {
        // The plan's own notice must not cancel the dialog that is answering.
        removing_ = true;
        CFlightPlan* plan = uiPlanManager->getFlightPlan();
        plan->waypoints.remove(waypoint);
        // The manager's selection has to be cleared before the waypoint is freed, or it would keep
        // pointing at deleted memory.
        if (uiPlanManager->getSelectedWaypoint() == waypoint) uiPlanManager->selectWaypoint(nullptr);
        plan->updateTimesAndNotify();
        delete waypoint;
        waypoint = nullptr;
        return 1;
    }
    return COKCancel::eventNotice(source, event, data);
}
