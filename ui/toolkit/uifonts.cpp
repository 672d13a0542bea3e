#include "ui/toolkit/uifonts.h"

void initDesktopInput() {}
void loadUIFonts() {}
void unloadUIFonts() {}
