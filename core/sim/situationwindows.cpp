// The situation as the manager of the floating windows, the cursor and the mouse capture.
#include <algorithm>

#include "core/input/cursor.h"
#include "core/input/mouse.h"
#include "core/sim/screen/floatingwindows.h"
#include "core/sim/screen/screenworld.h"
#include "core/sim/situation.h"
#include "core/sim/situationworld.h"
#include "engine/framebuffer.h"
#include "support/tag.h"

namespace {

constexpr std::int32_t kFullRedrawFrames = 8;

// Identifiers compare as tags of their first four characters; a shorter text is padded with
// zeros rather than read past its end.
std::uint32_t windowIdTag(const char* id) {
    char text[4] = {};
    for (int i = 0; id && i < 4 && id[i]; ++i) text[i] = id[i];
    return makeTag(text);
}

// The screen's world as the situation fills it: a destroyed window leaves the running
// situation's lists, and the main window is the situation world's.
class CSituationScreenWorld : public CScreenWorld {
public:
    void windowDestroyed(CManagedWindow* window) override {
        if (situation) situation->forgetFloatingWindow(window);
    }
    CMainWindowLink* makeMainWindow() override { return situationWorld().makeMainWindow(); }
};

CSituationScreenWorld situationScreenWorld;

}  // namespace

CSituation::SScreenWorldInstall::SScreenWorldInstall() : before(setScreenWorld(&situationScreenWorld)) {}

CSituation::SScreenWorldInstall::~SScreenWorldInstall() { setScreenWorld(before); }

void CSituation::removeFloatingWindow(CManagedWindow* window, bool activateNext) {
    if (!window) return;
    floatingWindows.remove(window);
    if (window->isRadioWindow()) numberRadioWindows();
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
    if (focusWindow == window) focusWindow = nullptr;
    removeFloatingWindow(window, activateNext);
    windowsBeingClosed.erase(std::find(windowsBeingClosed.begin(), windowsBeingClosed.end(), window));
    if (window->deleteOnClose()) delete window;
}

void CSituation::forgetFloatingWindow(CManagedWindow* window) {
    floatingWindows.remove(window);
    if (openMenu == window) openMenu = nullptr;
    if (captureTarget == window) captureTarget = nullptr;
    if (focusWindow == window) focusWindow = nullptr;
    // A queued window deleted some other way is not deleted again.
    closingWindows.erase(std::remove(closingWindows.begin(), closingWindows.end(), window), closingWindows.end());
    if (dragWindow == window) {
        dragWindow = nullptr;
        dragMode = 0;
    }
}

void CSituation::deleteFloatingWindows() {
    deleteClosingWindows();
    openMenu = nullptr;
    while (CManagedWindow* window = floatingWindows.removeAt(floatingWindows.count())) delete window;
}

void CSituation::invalidateMainWindow() {
    if (mainWindow) mainWindow->markChanged();
}

bool CSituation::isModalWindow(const CEventHandler* window) const {
    return window && (window == focusWindow || window == captureTarget);
}

CManagedWindow* CSituation::addWindow(CManagedWindow* window, bool cascade, bool activate) {
    if (!window) return nullptr;
    if (cascade && window->wantsAutoPlacement()) {
        const SWindowPlace place = cascadePlace(static_cast<int>(floatingWindows.count()), xSize, ySize);
        window->moveWindowTo(place.x, place.y);
    }
    if (activate) {
        DSTypedIter<CManagedWindow> walker(&floatingWindows);
        while (CManagedWindow* other = walker.getItem(true))
            if (other->isActive()) other->setActive(false);
    }
    floatingWindows.append(window);
    if (window->isRadioWindow()) numberRadioWindows();
    if (activate) {
        window->setActive(true);
        stepped = 0;
    }
    return window;
}

void CSituation::queueWindowClose(CManagedWindow* window) {
    if (!window) return;
    if (std::find(closingWindows.begin(), closingWindows.end(), window) == closingWindows.end())
        closingWindows.push_back(window);
}

void CSituation::deleteClosingWindows() {
    // Taken out of the queue and the stack before it goes, so nothing is deleted twice even
    // when the window's own farewell reaches another situation.
    while (!closingWindows.empty()) {
        CManagedWindow* window = closingWindows.front();
        forgetFloatingWindow(window);
        delete window;
    }
}

// Closing one window may close others (its menus): each window of the snapshot is closed
// only while it is still listed.
void CSituation::closeWindowsWithId(const char* id) {
    const std::uint32_t tag = windowIdTag(id);
    for (CManagedWindow* window : listedWindows())
        if (hasWindow(window) && window->windowTag() == tag) closeFloatingWindow(window, true);
}

void CSituation::closeAllWindows() {
    for (CManagedWindow* window : listedWindows())
        if (hasWindow(window)) closeFloatingWindow(window, true);
}

void CSituation::closeVehicleFloatingWindows() {
    for (CManagedWindow* window : listedWindows()) {
        if (!hasWindow(window) || !window->isVehicleWindow()) continue;
        window->aboutToClose();
        closeFloatingWindow(window, true);
    }
}

std::vector<CManagedWindow*> CSituation::listedWindows() const {
    std::vector<CManagedWindow*> listed;
    for (std::uint32_t i = 1; i <= floatingWindows.count(); ++i)
        if (CManagedWindow* window = floatingWindows.at(i); window) listed.push_back(window);
    return listed;
}

void CSituation::numberRadioWindows() {
    int index = 0;
    DSTypedIter<CManagedWindow> walker(&floatingWindows);
    while (CManagedWindow* window = walker.getItem(true))
        if (window->isRadioWindow()) window->setRadioIndex(index++);
}

void CSituation::bringWindowToFront(CManagedWindow* window) {
    if (!window || !hasWindow(window)) return;
    floatingWindows.remove(window);
    floatingWindows.append(window);
}

void CSituation::sendWindowToBack(CManagedWindow* window) {
    if (!window || !hasWindow(window)) return;
    floatingWindows.remove(window);
    floatingWindows.insertAt(1, window);
}

CManagedWindow* CSituation::activeWindow() const {
    for (std::uint32_t i = 1; i <= floatingWindows.count(); ++i)
        if (CManagedWindow* window = floatingWindows.at(i); window && window->isActive()) return window;
    return mainWindow ? mainWindow->managedWindow() : nullptr;
}

CManagedWindow* CSituation::findWindow(const char* id) const {
    const std::uint32_t tag = windowIdTag(id);
    for (std::uint32_t i = 1; i <= floatingWindows.count(); ++i)
        if (CManagedWindow* window = floatingWindows.at(i); window && window->windowTag() == tag) return window;
    return nullptr;
}

bool CSituation::hasWindow(const CManagedWindow* window) const {
    for (std::uint32_t i = 1; i <= floatingWindows.count(); ++i)
        if (CManagedWindow* listed = floatingWindows.at(i); listed && listed == window) return true;
    return false;
}

int CSituation::countWindowsWithId(const char* id) const {
    const std::uint32_t tag = windowIdTag(id);
    int count = 0;
    for (std::uint32_t i = 1; i <= floatingWindows.count(); ++i)
        if (CManagedWindow* window = floatingWindows.at(i); window && window->windowTag() == tag) ++count;
    return count;
}

void CSituation::activateWindow(CManagedWindow* window) {
    // A popup menu going inactive closes and may delete itself: the active window is not
    // deactivated to be activated again.
    CManagedWindow* current = activeWindow();
    if (current && current != window) current->setActive(false);
    if (window) window->setActive(true);
}

void CSituation::refreshMainWindow(bool updateViewport) {
    if (!mainWindow) return;
    if (mainWindow->isPartial()) fullRedrawFrames = kFullRedrawFrames;
    if (updateViewport) mainWindow->updateViewport(false);
}

CManagedWindow* CSituation::showModalWindow(CManagedWindow* window) {
    showArrowCursor();
    CManagedWindow* added = addWindow(window, false, false);
    focusWindow = window;
    return added;
}

bool CSituation::isMouseCaptured() const { return captureTarget != nullptr || mouseCapture != 0; }

void CSituation::setCursor(CMouseCursor* cursor) {
    if (isMouseCaptured()) return;
    if (CMouseInputDevice* device = mouseDevice ? mouseDevice : currentMouseDevice) device->setCursor(cursor);
}

void CSituation::setWindowCursor(CMouseCursor* cursor, CEventHandler* owner) {
    // The owner of the capture keeps choosing the cursor while it holds the pointer.
    if (mouseCapture != 0 || (captureTarget && captureTarget != owner)) return;
    // While a modal window is up, only it chooses the cursor.
    if (focusWindow && owner != static_cast<CEventHandler*>(focusWindow)) return;
    if (CMouseInputDevice* device = mouseDevice ? mouseDevice : currentMouseDevice) device->setCursor(cursor);
}

void CSituation::showArrowCursor() { setCursor(arrowCursor); }

bool CSituation::floatingWindowAt(int x, int y) {
    DSTypedIter<CManagedWindow> walker(&floatingWindows);
    while (CManagedWindow* window = walker.getItem(true))
        if (window->hitTest(x, y) != 0) return true;
    return false;
}
