// The situation's loading screen, its colour remapping and what a display change or a new
// flight does to the screen, the mouse and the windows.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/sim/displayservices.h"
#include "core/sim/frameservices.h"
#include "core/sim/screen/loadingscreen.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "core/input/mouse.h"
#include "core/terrain/globe.h"
#include "core/terrain/sceneryfile.h"
#include "engine/bitfont.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/packedbitmap.h"
#include "engine/renderer.h"
#include "support/translate.h"
#include "wincore/video.h"
#include "wincore/winmain.h"
#include "core/sim/situationworld.h"

namespace {

CDisplayServices defaultDisplayServices;

// The colour picture grows over the grey one as the loading advances; see loadingStep().
constexpr const char* kColourPicture = "ui\\Loading Screen\\loading.pbm";
constexpr const char* kGreyPicture = "ui\\Loading Screen\\loadingGS.pbm";

void tellObjectsDisplayChanged(CWorldObjectList* objects) {
    CWorldObjectIter walker(objects);
    while (CWorldObject* object = walker.getItem(true)) object->displayChanged();
}

// The viewport and clip a loading frame draws over the whole screen with, put back after it.
class CLoadingFrameScope {
public:
    // The clip's right and bottom edges are inclusive, hence the - 1, while the viewport is given
    // as a full width and height.
    CLoadingFrameScope() : clip_(0, 0, xSize - 1, ySize - 1) {
        CMini3D::getViewport(&viewport_[0], &viewport_[1], &viewport_[2], &viewport_[3]);
    }
    ~CLoadingFrameScope() { CMini3D::setViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]); }
    // A copy would put the viewport back a second time when it is destroyed.
    CLoadingFrameScope(const CLoadingFrameScope&) = delete;
    CLoadingFrameScope& operator=(const CLoadingFrameScope&) = delete;

private:
    CClipWindowScope clip_;
    float viewport_[4] = {};
};

}  // namespace

// Looked up anew on each call, so a change of world takes effect at once. Callers get a usable
// object even when the world offers none, but its loadingFont() may still be null and is checked
// where it is used.
CDisplayServices& displayServices() {
    CDisplayServices* services = situationWorld().displayServices();
    return services ? *services : defaultDisplayServices;
}

// Starts the count for `total` steps. Pictures still held from an earlier start are kept, and
// endLoadingScreen() frees them.
void CSituation::beginLoadingScreen(std::int32_t total) {
    loadingCount = 0;
    loadingTotal = total;
    loadingSpare[0] = 3;
    loadingSpare[1] = 0;
    loadingActive = 1;
    loadingPercentIndex = -1;
    if (!loadingColour) loadingColour = loadPicture(kColourPicture);
    if (!loadingGrey) loadingGrey = loadPicture(kGreyPicture);
    // A percent picture loaded here is number 0. One that was already held leaves the index at -1,
    // so the next drawn step replaces it, whatever it showed.
    if (!loadingPercent && (loadingPercent = loadPercentPicture(0))) loadingPercentIndex = 0;
    if (ySize > 0 && rowTable[0]) {
        CMini3D::lockFrame();
        CMini3D::clearFrame();
        CMini3D::unlockFrame();
    }
}

// A step with text counts and is drawn; one without text only draws the present state again. The
// check for a total of 0 also protects the division for the percent picture below.
void CSituation::loadingStep(const char* text) {
    if (!loadingActive || loadingTotal == 0) return;
    if (text && *text) {
        std::snprintf(loadingText, sizeof loadingText, "%s", text);
        // Steps beyond the announced total hold the count at the total and draw nothing more.
        if (++loadingCount > loadingTotal) {
            loadingCount = loadingTotal;
            return;
        }
    }
    // Nothing to draw into before the video layer has set a mode.
    if (ySize <= 0 || !rowTable[0]) return;
    // Declared after the early returns and before the device is opened, so the old viewport and
    // clip come back only once closeScreenDevice() has run.
    CLoadingFrameScope scope;
    CMini3D::setViewport(0.0f, 0.0f, static_cast<float>(xSize), static_cast<float>(ySize));
    openScreenDevice();
    CMini3D::beginScene();
    CMini3D::lockFrame();
    CMini3D::clearFrame();
    if (hasPixels(loadingColour)) {
        if (hasPixels(loadingGrey)) drawCentredPart(*loadingGrey, xSize, ySize);
        // The colour picture appears at step 4 and is full size three steps before the end. With a
        // total of 13, growing is 10: step 4 on a width of 800 gives f = 0.4, hw = 160 and a part
        // 320 wide. With a total of 3 or less it is never drawn.
        const int growing = loadingTotal - 3;
        if (loadingCount >= 4 && growing > 0) {
            const float f = static_cast<float>(std::min(loadingCount, growing)) / static_cast<float>(growing);
            const auto hw = static_cast<int>(f * static_cast<float>(xSize / 2));
            const auto hh = static_cast<int>(f * static_cast<float>(ySize / 2));
            drawCentredPart(*loadingColour, 2 * hw, 2 * hh);
        }
    }
    if (loadingPercent) {
        const float share = static_cast<float>(loadingCount) / static_cast<float>(loadingTotal);
        // Eleven pictures, 0 to 10: 5 of 10 steps give 5.5 and so picture 5, while 10 of 10 give
        // 11, which is held at 10.
        const int n = std::min(static_cast<int>(share * 11.0f), 10);
        // The picture only moves forward and is loaded only when its number changes, not at each
        // step.
        if (n > loadingPercentIndex) {
            delete loadingPercent;
            loadingPercent = loadPercentPicture(n);
            loadingPercentIndex = n;
        }
        if (hasPixels(loadingPercent)) {
            loadingPercent->drawRegionInclusive(xSize - loadingPercent->width, 0, 0, 0, loadingPercent->width - 1,
                                                loadingPercent->height - 1);
        }
    }
    if (CBitFont* font = displayServices().loadingFont()) {
        drawNewsLine(*font, translateText("Find the latest Zyl news and downloads at"), 0);
        drawNewsLine(*font, translateText(kNewsAddress), 28);
    }
    CMini3D::unlockFrame();
    CMini3D::endScene();
    frameServices().present();
    closeScreenDevice();
}

// The pointers are cleared after the delete, so a second call does no harm and the next
// beginLoadingScreen() loads the pictures again.
void CSituation::endLoadingScreen() {
    loadingActive = 0;
    loadingPercentIndex = -1;
    delete loadingColour;
    delete loadingGrey;
    delete loadingPercent;
    loadingColour = loadingGrey = loadingPercent = nullptr;
}

// Returns 1 only when the mode really changed in state 1 or 2 and the objects were told;
// displayModeChanged() relies on the 0 to do that work itself.
int CSituation::remapColours(int mode) {
    if ((situationState != 1 && situationState != 2) || mode == colourMode) return 0;
    colourMode = mode;
    CDisplayServices& services = displayServices();
    services.reloadInterfaceFonts();
    if (ySize > 0 && rowTable[0]) {
        CMini3D::lockFrame();
        CMini3D::clearFrame();
        if (CBitFont* font = services.loadingFont()) {
            const char* notice = translateText(mode == 0 ? "Please wait...remapping to 256 colors."
                                                         : "Please wait...remapping to hi-color mode.");
            font->drawText(notice, xSize / 2 - font->textWidth(notice) / 2, ySize / 2, 255, -1);
        }
        CMini3D::unlockFrame();
        frameServices().present();
    }
    tellObjectsDisplayChanged(allObjects);
    return 1;
}

void CSituation::displayModeChanged() {
    releaseMouseDevice();
    // The mouse device is made anew for the new mode, put at the middle of the screen and read at
    // once, so the stored position matches the new size.
    if (CMouseInputDevice* device = prepareMouseInput()) {
        device->setPosition(xSize / 2, ySize / 2);
        device->getState(mouseX, mouseY, mouseButtons);
    }
    if (rendererActive && mouseDevice) mouseDevice->hideCursor();
    updateFogColour();
    // When remapColours() has done its work, the screen is cleared and the objects are told
    // already; this branch covers a display change that leaves the colour mode as it was.
    if (!remapColours(1) && (situationState == 1 || situationState == 2)) {
        if (ySize > 0 && rowTable[0]) {
            CMini3D::lockFrame();
            CMini3D::clearFrame();
            CMini3D::unlockFrame();
            frameServices().present();
        }
        tellObjectsDisplayChanged(allObjects);
    }
    // The window list counts from 1, so the last index is count() itself.
    for (std::uint32_t i = 1; i <= floatingWindows.count(); ++i) floatingWindows.at(i)->displayChanged();
    if (mainWindow) mainWindow->screenSizeChanged();
    setColorTable16();
}

void CSituation::enterSituation(const char* name, bool atPosition) {
    prepareMouseInput();
    // With the flag set, the video mode is set up again and the file is not read, so the situation
    // in memory stays; restoreSituation() uses this way.
    if (reloadFlag) {
        CMini3D::reinitVideoMode();
    } else {
        // No start position is handed over from here: the file's own is taken.
        (void)atPosition;
        loadSituationFile(name, nullptr);
    }
    // Read after the load, so the time the load took lies before the stored tick value.
    lastTicks = static_cast<std::int32_t>(readFrameClock());
    if (mouseDevice) {
        mouseDevice->setPosition(xSize / 2, ySize / 2);
        mouseDevice->clearEvents();
    }
    CMini3D::setProjectionScale(0.5f);
    if (mainWindow) mainWindow->screenSizeChanged();
    if (ySize > 0 && rowTable[0]) {
        CMini3D::lockFrame();
        CMini3D::clearFrame();
        CMini3D::unlockFrame();
    }
    fullRedrawFrames = 8;
    clearKeyBuffer();
    startObjectSounds();
    // The pictures are freed here at the end, also when no loading screen was started, since
    // deleting null pointers does nothing.
    endLoadingScreen();
    holderObject = nullptr;
}

void CSituation::restoreSituation() {
    // Must come before remapColours(), which refuses to work in states other than 1 and 2.
    situationState = 1;
    remapColours(1);
    if (isLoaded()) {
        reloadFlag = 1;
        enterSituation(fileName.text(), false);
    }
    displayServices().resetAtcSites();
    // The scenery areas around the eye are mounted again for the restored display.
    if (currentSceneryManager && globe) currentSceneryManager->UpdateSceneryPods(globe->viewPosition());
    // Objects with the second-pass bit are left out; all the others are marked.
    CWorldObjectIter walker(allObjects);
    while (CWorldObject* object = walker.getItem(true))
        if (!object->testStateBits(CWorldObject::kStateSecondPass)) object->markState2();
}

void CSituation::drawMainWindowFrame() {
    // Set before the window draws, and set to null when there is no main window, so no older
    // window stays current.
    currentMainWindow = mainWindow;
    if (mainWindow) mainWindow->drawFrame();
}
