#include "app/loadingscreen.h"

#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/packedbitmap.h"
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
    if (loadingScreen && loadingScreen->width <= xSize && loadingScreen->height <= ySize)
        loadingScreen->draw(xSize / 2 - loadingScreen->width / 2, ySize / 2 - loadingScreen->height / 2);
    // The version and hint texts join with the UI font.
    CMini3D::unlockFrame();
    if (present) showScreen();
}

void freeLoadingScreen() {
    delete loadingScreen;
    loadingScreen = nullptr;
}
