// The theme chooser: the themes the theme manager knows in a list and, for the chosen one, its
// alternative theme files in a popup; choosing a file loads it over that theme. Laid out from
// "Themes.win"; the shell's Alt+T shows the one window.
#pragma once

#include "ui/toolkit/uiobject.h"

class CUIThemeManager : public CZylWindow {
public:
    CUIThemeManager();
    ~CUIThemeManager() override;
    CUIThemeManager(const CUIThemeManager&) = delete;
    CUIThemeManager& operator=(const CUIThemeManager&) = delete;

    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) override;

    // The first chooser made; cleared when it goes.
    static CUIThemeManager* instance;
};

// Shows the chooser and brings it forward, making it when there is none.
CUIThemeManager* showThemeManager();
