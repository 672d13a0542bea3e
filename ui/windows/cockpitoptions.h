// The cockpit options: four display settings of the cockpit and the main window, shown when
// the dialog opens and stored back only when it is confirmed ('butn').
#pragma once

#include "ui/toolkit/dialogs.h"

// The settings the dialog edits, owned by the libraries that read them.
struct SCockpitOptionValues {
    int* gaugeDetail = nullptr;               // 'gaug': "SIM", "gaugeDetail"
    int* mouseScrollingEnabled = nullptr;     // 'scrl': "Cockpit", "mouseScrollingEnabled"
    int* autoStretchMainWindow = nullptr;     // 'strt': "Cockpit", "autoStretchMainWindow"
    int* forceFullWidthMainWindow = nullptr;  // 'full': "Cockpit", "forceFullWidthMainWindow"
};

// "cockpit.win".
class CUICockpit : public CDialog {
public:
    explicit CUICockpit(const SCockpitOptionValues& values);

    // The confirming button stores the four values; the dialog may be gone after.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

private:
    SCockpitOptionValues values_;
};
