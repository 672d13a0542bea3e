#include "ui/toolkit/uifonts.h"

#include "ui/toolkit/theme.h"
#include "ui/toolkit/winfont.h"

COSFont* uiFont = nullptr;

void loadUIFonts() {
    if (!uiFont) uiFont = new CWinFont("Arial", 14, 0, 0);
    if (!themeManager) loadThemes();
}

void unloadUIFonts() {
    delete uiFont;
    uiFont = nullptr;
    unloadThemes();
}
