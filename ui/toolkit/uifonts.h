// The UI's start-up and shut-down steps: the desktop's input (its message hook and the
// selection cursor) and the UI font set. The desktop and the bitmap fonts have not joined
// yet, so these hold no objects.
#pragma once

class COSFont;

// The UI's text font: an OS font, null outside loadUIFonts .. unloadUIFonts or when the host
// has no such face.
extern COSFont* uiFont;

void initDesktopInput();
void loadUIFonts();
void unloadUIFonts();
