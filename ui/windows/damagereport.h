// The user vehicle's damage ("damage.win", 'ouch'): five bars for its parts, a severity line
// with its icon, and a button that repairs the vehicle on the nearest airport.
#pragma once

#include <cstdint>

#include "ui/toolkit/uiobject.h"
#include "ui/windows/welcome.h"

class CVehicle;

class CUIDamageReport : public CZylWindow, public CUITimer {
public:
    CUIDamageReport();

    // Bars, the button, then the severity text and icon when the level changed.
    void refresh();
    void idle() override;
    // 'live' repairs and relocates, then deletes the window.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void repairAndRelocate();

    // The level last shown, 0 before the first refresh.
    int shownLevel = 0;
};

// 4 catastrophic, 3 major (overall damage above 0.25), 2 minor, 1 none.
int damageLevelOf(const CVehicle& vehicle);
