/*
 * Both dialogs act by polling: the base class's idle pass runs first, and a non-zero resultId
 * after it means the dialog has ended. Only the 'butn' result touches the situation; another
 * result goes straight to the delete.
 */
#include "ui/windows/situationfiles.h"

#include "core/sim/situation.h"
#include "support/tag.h"
#include "support/translate.h"

CLoadSituation::CLoadSituation()
    : COpenFile("", ".SIT", "", translateText("Saved Simulations\\"), false, true, false) {}

void CLoadSituation::idle() {
    COpenFile::idle();
    if (resultId == 0) return;
    if (resultId == makeTag("butn")) {
        show(false);
        StringSB path;
        getChosenPath(path);
        // The loading screen idles the desktop while it shows: this dialog is done by then.
        resultId = 0;
        if (situation) {
            situation->resetWorld(true);
            situation->loadSituationFile(path.text(), nullptr);
        }
    }
    // No member may be touched after this, and whoever called idle() must not use the pointer
    // again.
    delete this;
}

CSaveSituation::CSaveSituation()
    : CSaveFile("", ".SIT", "", translateText("Saved Simulations\\"), false, true, false) {}

void CSaveSituation::idle() {
    CSaveFile::idle();
    if (resultId == 0) return;
    if (resultId == makeTag("butn")) {
        StringSB path;
        getChosenPath(path);
        if (situation) situation->saveSituation(path.text());
    }
    delete this;
}
