/*
 * Shows the flight plan's checklist and turns its buttons into actions. The ticks live in the
 * user's plan, so the window reads them when it opens and on a plan notice, and writes a tick back
 * when a box changes. The other buttons choose main menu commands, start the plan, move to the
 * departure airport or swap the window for its other layout. The window deletes itself in several
 * of these paths, so it must be allocated with new.
 */
#include "ui/windows/fpchecklist.h"

#include "core/navdb/flightplan.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/windows/placement.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/windowsworld.h"

std::uint8_t checklistCompact = 0;

namespace {

constexpr const char* kChecklistBoxes[] = {"ck01", "ck02", "ck03", "ck04"};

// The checklist item a box's id names: 1 to 4 from its last character, 0 for any other id.
int checklistItemOf(std::uint32_t id) {
    // A tag holds its first character in the top byte, so "ck03" gives 'c', 'k' and '3', hence
    // item 3. The third character isn't looked at.
    const char first = static_cast<char>(id >> 24), second = static_cast<char>(id >> 16);
    const char last = static_cast<char>(id & 0xff);
    if (first != 'c' || second != 'k' || last < '1' || last > '4') return 0;
    return last - '0';
}

}  // namespace

void runMainMenuCommand(std::uint32_t command) {
    if (!desktop) return;
    if (auto* bar = dynamic_cast<CMenuBar*>(desktop->findById(makeTag("MBar"))))
        bar->chooseItem(static_cast<std::int32_t>(command));
}

CUIFPChecklist::CUIFPChecklist() : CZylWindow(checklistCompact ? "fp_minicheck.win" : "fp_checklist.win") {
    // Each window remembers its own layout, since the global may change while it is open.
    compact = checklistCompact;
    updateFromPlan();
    uiPlanManager->subscribe(this);
}

void CUIFPChecklist::updateFromPlan() {
    CFlightPlan* plan = uiPlanManager->getFlightPlan();
    // Having no plan counts as locked: the boxes are then disabled and cleared.
    const bool unlocked = plan && plan->filingStatus != 1;
    for (int i = 1; i <= 4; ++i) {
        const std::uint32_t id = makeTag(kChecklistBoxes[i - 1]);
        enableChild(id, unlocked);
        // The plan's items are indexed from 1 to 4, the array of box ids from 0.
        setChildValue(id, plan && plan->checklistDone[i] == 1 ? 1 : 0);
    }
}

void CUIFPChecklist::notify(std::uint32_t event, std::uint32_t subject, void* /*datum*/) {
    if (subject != makeTag("plan")) return;
    // Nothing may touch the object after this.
    if (event == makeTag("gone"))
        delete this;
    else if (event == makeTag("mckd"))
        updateFromPlan();
}

int CUIFPChecklist::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (!source || source == this || !isOrContains(source)) return 1;
    const std::uint32_t id = source->id;
    if (event == kNoticeCheck || event == kNoticeUncheck) {
        const int item = checklistItemOf(id);
        CFlightPlan* plan = item ? uiPlanManager->getFlightPlan() : nullptr;
        // Only the plan's tick changes; its subscribers hear nothing.
        if (plan) plan->checklistDone[item] = event == kNoticeCheck ? 1 : 0;
        return 1;
    }
    if (event != kNoticeAction) return 1;
    if (id == makeTag("ZOOM")) {
        // The global is switched first because the replacement's constructor reads it to choose
        // its layout. The position is handed over before this window goes.
        checklistCompact = compact ? 0 : 1;
        auto* replacement = new CUIFPChecklist;
        replacement->setPosition(x, y);
        delete this;
    } else if (id == makeTag("begn")) {
        // A start that fails keeps the window open.
        if (windowsWorld().startFlightPlan()) delete this;
    } else if (id == makeTag("plan")) {
        runMainMenuCommand(makeTag("sfpl"));
    } else if (id == makeTag("fuel")) {
        runMainMenuCommand(makeTag("sful"));
    } else if (id == makeTag("hevy")) {
        runMainMenuCommand(makeTag("sbag"));
    } else if (id == makeTag("envr")) {
        runMainMenuCommand(makeTag("envo"));
    } else if (id == makeTag("goto")) {
        CFlightPlan* plan = uiPlanManager->getFlightPlan();
        // Only a first waypoint that is an airport will do; with a navaid there, or no plan,
        // nothing moves.
        if (auto* airport = plan ? dynamic_cast<CFPAirportWaypoint*>(plan->getFirstWaypoint()) : nullptr)
            teleportToAirport(*airport);
    }
    return 1;
}
