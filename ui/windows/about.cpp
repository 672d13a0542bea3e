#include "ui/windows/about.h"

#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/versiontext.h"

CUIAbout::CUIAbout() : CZylWindow("about.win") {
    // The label follows the program instead of a number written into the layout.
    StringSB version;
    if (findById(makeTag("vers"))) setChildText(makeTag("vers"), versionText(version).text());
}

CUIAbout* openAboutWindow() {
    return raiseOrOpenDesktopWindow<CUIAbout>(makeTag("abot"));
}
