// The menu's situation load and save dialogs over "Saved Simulations\". Each looks at its end
// in its idle pass: accepted, the load replaces the running situation and the save writes it;
// however it ended, the dialog then deletes itself.
#pragma once

#include "ui/toolkit/filedialog.h"

class CLoadSituation : public COpenFile {
public:
    CLoadSituation();
    void idle() override;
};

class CSaveSituation : public CSaveFile {
public:
    CSaveSituation();
    void idle() override;
};
