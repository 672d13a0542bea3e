// The situation as the manager of the floating windows, the cursor and the mouse capture, and
// the windows' shared chrome images.
#include "core/sim/floatingwindows.h"

#include <algorithm>
#include <cstdio>

#include "core/base/podset.h"
#include "core/input/cursor.h"
#include "core/input/mouse.h"
#include "core/sim/situation.h"
#include "support/filelookup.h"
#include "support/stringsb.h"

SFloatingWindowImages* floatingWindowImages = nullptr;

namespace {

// Missing chrome draws nothing for its part, so a missing file is no error here.
bool artFileFound(const char* name) {
    std::FILE* file = openPodFileStream("art", name, "rb");
    if (!file) return false;
    closePodFileStream(file);
    return true;
}

}  // namespace

CManagedWindow::~CManagedWindow() {
    if (situation) situation->forgetFloatingWindow(this);
}

void loadFloatingWindowImages() {
    if (!floatingWindowImages) floatingWindowImages = new SFloatingWindowImages;
    SFloatingWindowImages& images = *floatingWindowImages;
    if (artFileFound(kTitleBarImage)) images.titleBar.loadPBM(kTitleBarImage);
    if (artFileFound(kSizeBoxImage)) images.sizeBox.loadPBM(kSizeBoxImage);
    if (artFileFound(kCloseBoxImage)) images.closeBox.load(kCloseBoxImage, 0, 1);
}

void freeFloatingWindowImages() {
    delete floatingWindowImages;
    floatingWindowImages = nullptr;
}

void listFloatingWindowImages(StringList& list) {
    for (const char* name : {kTitleBarImage, kSizeBoxImage, kCloseBoxImage}) findArtFile(name, list);
}

// ---- the situation's side ----

void CSituation::removeFloatingWindow(CManagedWindow* window, bool activateNext) {
    if (!window) return;
    floatingWindows.remove(window);
    // A menu may close (and delete) itself as it goes inactive: the window is not touched
    // after this.
    if (window->isActive()) window->setActive(false);
    if (activateNext && floatingWindows.count() != 0) {
        CManagedWindow* next = floatingWindows.last();
        if (!next->isActive()) next->setActive(true);
    }
}

void CSituation::closeFloatingWindow(CManagedWindow* window, bool activateNext) {
    if (!window) return;
    // A menu closing itself from its deactivation, while this close runs, is closed already.
    if (std::find(windowsBeingClosed.begin(), windowsBeingClosed.end(), window) != windowsBeingClosed.end()) return;
    windowsBeingClosed.push_back(window);
    if (openMenu == window) openMenu = nullptr;
    removeFloatingWindow(window, activateNext);
    windowsBeingClosed.erase(std::find(windowsBeingClosed.begin(), windowsBeingClosed.end(), window));
    if (window->deleteOnClose()) delete window;
}

void CSituation::forgetFloatingWindow(CManagedWindow* window) {
    floatingWindows.remove(window);
    if (openMenu == window) openMenu = nullptr;
    if (captureTarget == window) captureTarget = nullptr;
    if (dragWindow == window) {
        dragWindow = nullptr;
        dragMode = 0;
    }
}

void CSituation::deleteFloatingWindows() {
    openMenu = nullptr;
    while (CManagedWindow* window = floatingWindows.removeAt(floatingWindows.count())) delete window;
}

bool CSituation::isMouseCaptured() const { return captureTarget != nullptr || mouseCapture != 0; }

void CSituation::setCursor(CMouseCursor* cursor) {
    if (isMouseCaptured()) return;
    if (CMouseInputDevice* device = mouseDevice ? mouseDevice : currentMouseDevice) device->setCursor(cursor);
}

void CSituation::setWindowCursor(CMouseCursor* cursor, CEventHandler* owner) {
    // The owner of the capture keeps choosing the cursor while it holds the pointer.
    if (mouseCapture != 0 || (captureTarget && captureTarget != owner)) return;
    if (CMouseInputDevice* device = mouseDevice ? mouseDevice : currentMouseDevice) device->setCursor(cursor);
}

void CSituation::showArrowCursor() { setCursor(arrowCursor); }

bool CSituation::floatingWindowAt(int x, int y) {
    DSTypedIter<CManagedWindow> walker(&floatingWindows);
    while (CManagedWindow* window = walker.getItem(true))
        if (window->hitTest(x, y) != 0) return true;
    return false;
}
