// The about box: whatever "about.win" holds. The main menu's about command raises the open
// one (a CUIAbout of id 'abot') instead of opening a second.
#pragma once

#include "ui/toolkit/uiobject.h"

class CUIAbout : public CZylWindow {
public:
    // Built from "about.win"; its 'vers' label, when it has one, shows the version text.
    CUIAbout();
};

// Brings the open about window to the front, else opens a new one.
CUIAbout* openAboutWindow();
