// The nav log ('navl'): the user's flight plan as a table, a row per waypoint with the leg's
// distance, courses, variation, speed and altitude, and the plan's opened and closed state with
// ATC. Waypoints are added through the waypoint directory, deleted after a question, moved up
// and down; the checklist and the detail windows open from here.
#pragma once
#include <cstdint>

#include "core/object/senderreceiver.h"
#include "support/stringsb.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/uiobject.h"

class CFPWaypoint;
class CTableList;

// Chooses the layout of the next nav log: "fp_mininavlog.win" when set, else "fp_navlog.win".
extern std::uint8_t navLogCompact;

class CUINavLog : public CZylWindow, public CReceiver {
public:
    CUINavLog();
    ~CUINavLog() override = default;
    CUINavLog(const CUINavLog&) = delete;
    CUINavLog& operator=(const CUINavLog&) = delete;

    void updateFromPlan();
    // After the selected row when it is not the last, else at the end; false (the caller
    // keeps the waypoint) without a table or a plan.
    bool insertWaypoint(CFPWaypoint* waypoint);

    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    CTableList* table() const;
    // The selected row, -1 for none.
    int selectedRow() const;

    std::uint8_t compact = 0;

private:
    void fillTable(CTableList& list);
    void moveSelected(int step);
    void updateSelectionButtons();
};

// Asks whether to delete a waypoint of the user's plan; OK removes and deletes it while it is
// still in the plan. It cancels itself once the waypoint leaves the plan some other way.
class CUIWaypointDeleteCheck : public COKCancel, public CReceiver {
public:
    explicit CUIWaypointDeleteCheck(CFPWaypoint* waypoint);
    CUIWaypointDeleteCheck(const CUIWaypointDeleteCheck&) = delete;
    CUIWaypointDeleteCheck& operator=(const CUIWaypointDeleteCheck&) = delete;

    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    CFPWaypoint* waypoint = nullptr;  // not owned

private:
    bool inPlan() const;
    bool removing_ = false;
};

// The plan waypoint's leg as the nav log writes it: truncated whole numbers.
int navLogKnots(double feetPerSecond);
// "3W", "12E": the truncated variation in degrees, west when negative.
StringSB navLogVariationText(float degrees);
