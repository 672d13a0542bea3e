/*
 * Holds one picture in a global pointer and draws it centred, with text over it, on a cleared
 * frame. The quit flag picks both picture and text, but at different times: the picture when it is
 * loaded, the text at each draw. A picture loaded before the flag changes therefore stays until it
 * is freed.
 */
#include "app/loadingscreen.h"

#include "app/settings.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"
#include "support/translate.h"
#include "ui/toolkit/uifonts.h"
#include "ui/windows/shellwindows.h"
#include "ui/windows/versiontext.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

CPackedBitmap* loadingScreen = nullptr;

void showLoadingScreen() {
    if (loadingScreen) return;
    loadingScreen = new CPackedBitmap;
    loadingScreen->loadPBM(quitRequested ? "UI\\Loading Screen\\leaving.pbm" : "UI\\Loading Screen\\opening.pbm");
}

void showTitleText(int present) {
    // Nothing to draw into before the video layer has set a mode.
    if (ySize <= 0 || !rowTable[0]) return;
    CMini3D::lockFrame();
    CMini3D::clearFrame();
    // A picture larger than the frame either way is left out, and the text is still drawn. At 640
    // by 480, a 320 by 200 picture starts at (320 - 160, 240 - 100) = (160, 140).
    if (loadingScreen && loadingScreen->width <= xSize && loadingScreen->height <= ySize)
        loadingScreen->draw(xSize / 2 - loadingScreen->width / 2, ySize / 2 - loadingScreen->height / 2);
    // The title text is in the set's tall font: its 24-pixel line and shadow fill rows 28 to 53.
    if (CBitFont* font = uiFontTall) {
        auto centred = [font](const char* text, int y, int colour, int shift) {
            font->drawText(text, xSize / 2 - font->textWidth(text) / 2 + shift, y, colour, -1);
        };
        if (quitRequested) {
            centred(translateText("You are cleared for departure..."), ySize - 25, 255, 0);
        } else {
            StringSB version;
            versionText(version);
            StringSB line("Version ");
            line.appendText(version.text());
            // Drawn first, so the white text, one pixel up and left, covers it where they overlap.
            centred(line.text(), 29, 0, 1);  // the shadow
            centred(line.text(), 28, 255, 0);
            if (askUserForGraphicSettings == 0)
                centred(translateText("Press and hold the ALT key for graphic options"), ySize - 25, 255, 0);
        }
    }
    CMini3D::unlockFrame();
    if (present) showScreen();
}

void freeLoadingScreen() {
    delete loadingScreen;
    // Cleared so that the next showLoadingScreen loads again.
    loadingScreen = nullptr;
}
