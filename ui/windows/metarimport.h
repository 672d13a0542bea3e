// The METAR import dialog: a report file chosen from the program's "METAR" folder is loaded
// into the weather when the dialog closes with its import button, adding to the observations
// or replacing them; its other button goes on to the reports' download window.
#pragma once
#include <cstdint>

#include "support/safeptr.h"
#include "support/stringsb.h"
#include "ui/toolkit/dialogs.h"

class CFileDialog;
class CPBGCheckBox;

// "metar.win" ('metr').
class CUIImportMETAR : public CDialog {
public:
    CUIImportMETAR();
    ~CUIImportMETAR() override;
    CUIImportMETAR(const CUIImportMETAR&) = delete;
    CUIImportMETAR& operator=(const CUIImportMETAR&) = delete;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The first one ticks 'cler'; every one enables 'popm' only while the network client has
    // its master configuration.
    void idle() override;

    SafePtr<CFileDialog> fileDialog;
    StringSB path;
    CPBGCheckBox* clearBox = nullptr;

private:
    void openFileDialog();
    // The file dialog's answer taken; the dialog deleted at the next idle, not inside its own notice.
    void closeFileDialog();

    SafePtr<CFileDialog> finished_;
};

// Loads a program-folder path of the "METAR" folder into the weather, replacing every
// observation first when asked. False, the weather unchanged, for a path outside that folder
// or a file that is missing or cannot be read.
bool importMetarFile(const char* path, bool replace);
