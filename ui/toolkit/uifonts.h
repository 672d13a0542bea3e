// The UI's start-up and shut-down steps: the desktop's input (the desktop, its message hook and
// the selection cursor) and the UI font set.
#pragma once

class COSFont;

// The UI's text font: an OS font, null outside loadUIFonts .. unloadUIFonts or when the host
// has no such face.
extern COSFont* uiFont;

// Makes the desktop when there is none, installs its window-message hook once and loads the
// selection cursor.
void initDesktopInput();
void loadUIFonts();
void unloadUIFonts();
