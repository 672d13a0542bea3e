/*
 * Lets the user choose a METAR file and loads it into the weather. The window only gathers a path
 * and the replace flag; the import runs in its destructor, if the import button closed it. The
 * file dialog answers through eventNotice, which stores the path and has closeFileDialog park the
 * dialog in finished_. The next idle deletes it, since it may not be destroyed while it is still
 * sending its notice.
 */
#include "ui/windows/metarimport.h"

#include <cstdio>
#include <string>

#include "core/net/network.h"
#include "core/weather/weather.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/filedialog.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/mpmotd.h"

namespace {

constexpr std::uint32_t kChoose = makeTag("slct");
constexpr std::uint32_t kFileText = makeTag("file");
constexpr std::uint32_t kReplace = makeTag("cler");
constexpr std::uint32_t kDownload = makeTag("popm");
constexpr std::uint32_t kImport = makeTag("butn");
constexpr int kMasterConfigured = 3;

// The reports' folder as a disk path; false when it cannot be named.
bool metarFolder(std::string& disk) { return platform::resolvePath(translateText("METAR"), disk); }

}  // namespace

// Returns false, with nothing loaded, for a missing weather object, an empty path, a folder, or a
// file outside the reports' folder.
bool importMetarFile(const char* path, bool replace) {
    if (!weather || !path || !*path) return false;
    std::string folder, found;
    platform::FileStatus status;
    if (!metarFolder(folder) || !platform::findFile(path, found, status) || !status.isFile) return false;
    // The dialog's folder popup reaches the whole program folder: only the reports' folder is read.
    if (!platform::liesInsideFolder(found, folder)) return false;
    // Opened and closed only to learn that it can be read.
    std::FILE* file = platform::openDataFile(found, "rb");
    if (!file) return false;
    std::fclose(file);
    return weather->loadObservations(path, replace);
}

// Import stays disabled until eventNotice has stored a path that is not empty.
CUIImportMETAR::CUIImportMETAR() : CDialog("metar.win") {
    enableChild(kImport, false);
    setChildText(kFileText, translateText("No file selected"));
}

CUIImportMETAR::~CUIImportMETAR() {
    delete fileDialog;
    delete finished_;
    if (resultId != kImport || path.isEmpty()) return;
    // clearBox is still null if idle never ran; the value is then read by tag.
    const int replace = clearBox ? clearBox->getValue() : getChildValue(kReplace);
    importMetarFile(path.text(), replace != 0);
}

void CUIImportMETAR::idle() {
    CDialog::idle();
    if (CFileDialog* done = finished_) {
        finished_ = nullptr;
        delete done;
    }
    // Looked up once, so the starting value of 1 does not overwrite the user's later choice.
    if (!clearBox) {
        clearBox = dynamic_cast<CPBGCheckBox*>(findById(kReplace));
        if (clearBox) clearBox->setValue(1);
    }
    char status[256];
    // Asked again on each idle, so the button follows the connection's state.
    enableChild(kDownload, CNetwork::getInternetStatus(status) == kMasterConfigured);
}

void CUIImportMETAR::openFileDialog() {
    if (CFileDialog* open = fileDialog) {
        if (CContainer* holder = open->getParent()) holder->bringToFront(open);
        return;
    }
    if (std::string folder; metarFolder(folder)) platform::makeFolder(folder);  // an existing one is left alone
    const std::string folder = std::string(translateText("METAR")) + "\\";
    auto* dialog = new COpenFile(translateText("Load METAR File"), "TXT", "", folder.c_str(), false, true, true);
    dialog->addEventNotice(this);
    fileDialog = dialog;
}

void CUIImportMETAR::closeFileDialog() {
    CFileDialog* dialog = fileDialog;
    // Cleared before hiding, so a notice sent meanwhile is not taken for another answer.
    fileDialog = nullptr;
    if (!dialog) return;
    dialog->removeEventNotice(this);
    dialog->show(false);
    delete finished_;  // an earlier answered one, not the one telling now
    finished_ = dialog;
}

int CUIImportMETAR::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CFileDialog* dialog = fileDialog;
    if (dialog && source == dialog && event == kNoticeDialogOk) {
        StringSB chosen;
        dialog->getChosenPath(chosen);
        path = chosen;
        setChildText(kFileText, path.text());
        if (!path.isEmpty()) enableChild(kImport, true);
        closeFileDialog();
        return 1;
    }
    if (dialog && source == dialog && event == kNoticeDialogCancel) {
        closeFileDialog();
        return 1;
    }
    // The test for null matters: without a dialog, a null source would match it.
    if (source == dialog && dialog) return 1;  // its other notices are its own
    const bool child = source && source != this && isOrContains(source);
    if (child && event == kNoticeAction && source->id == kDownload) {
        raiseOrOpenDesktopWindow<CMetarDownloadTestWindow>(makeTag("mtdn"));
        // Nothing of this object may be touched after this, so the method returns at once.
        delete this;
        return 1;
    }
    if (child && event == kNoticeAction && source->id == kChoose) {
        openFileDialog();
        return 1;
    }
    return CDialog::eventNotice(source, event, data);
}
