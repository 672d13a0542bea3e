// The flight-plan checklist ('fpck'): four tick boxes kept in the user's plan, the main menu's
// planner, fuel, weight and environment windows, a move to the departure airport and the start
// of the plan.
#pragma once
#include <cstdint>

#include "core/object/senderreceiver.h"
#include "ui/toolkit/uiobject.h"

// Chooses the layout of the next checklist: "fp_minicheck.win" when set, else "fp_checklist.win".
extern std::uint8_t checklistCompact;

// The main menu bar's command ('MBar' on the desktop); nothing without a bar.
void runMainMenuCommand(std::uint32_t command);

class CUIFPChecklist : public CZylWindow, public CReceiver {
public:
    CUIFPChecklist();
    ~CUIFPChecklist() override = default;
    CUIFPChecklist(const CUIFPChecklist&) = delete;
    CUIFPChecklist& operator=(const CUIFPChecklist&) = delete;

    // Boxes enabled unless the plan is opened with ATC, ticked by the plan's items.
    void updateFromPlan();

    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    std::uint8_t compact = 0;
};
