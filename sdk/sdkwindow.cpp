#include "sdk/sdkwindow.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/sim/sim.h"
#include "sdk/sdkeventnotice.h"
#include "support/filelookup.h"
#include "ui/toolkit/attachmentkinds.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/windowsearch.h"

namespace {

// Every live plug-in window, so that a search looks at the few of them rather than at every
// component of every window on the desktop.
// Each with its component part, whose id a search reads without going through the window's
// virtual base.
struct SLiveSDKWindow {
    CZylSDKWindow* window;
    const CComponent* component;
};
std::vector<SLiveSDKWindow>& liveSDKWindows() {
    static std::vector<SLiveSDKWindow> windows;
    return windows;
}

// Whether the component lies under the container (in it, or in one of its children).
bool sdkLiesUnder(const CContainer* container, const CComponent* component) {
    for (const CComponent* at = component; at;) {
        const CContainer* up = at->parent;
        if (!up || static_cast<const CComponent*>(up) == at) return false;
        if (up == container) return true;
        at = up;
    }
    return false;
}

// The child positions from the container down to a component that lies under it.
std::vector<std::uint32_t> sdkPathFrom(const CContainer* container, const CComponent* component) {
    std::vector<std::uint32_t> path;
    for (const CComponent* at = component; at != container; at = at->parent)
        path.push_back(at->parent->childList.findIndex(const_cast<CComponent*>(at)));
    std::reverse(path.begin(), path.end());
    return path;
}

// Of the listed windows that pass the test and lie under the container, the first in the
// order of a depth-first walk (an enclosing window before the ones inside it). One match, the
// usual case, is the answer without working out where it lies.
template <class Test>
CZylSDKWindow* firstSDKWindowUnder(CContainer* container, Test test) {
    if (!container) return nullptr;
    CZylSDKWindow* best = nullptr;
    std::vector<std::uint32_t> bestPath;
    for (const SLiveSDKWindow& live : liveSDKWindows()) {
        if (!test(live) || live.component == container || !sdkLiesUnder(container, live.component)) continue;
        CZylSDKWindow* window = live.window;
        if (!best) {
            best = window;
            continue;
        }
        if (bestPath.empty()) bestPath = sdkPathFrom(container, best);
        std::vector<std::uint32_t> path = sdkPathFrom(container, window);
        if (path < bestPath) {
            best = window;
            bestPath.swap(path);
        }
    }
    return best;
}

}  // namespace

CZylSDKWindow::CZylSDKWindow(const char* templateName, SDLLObject* owner) : CZylWindow(templateName), owner_(owner) {
    liveSDKWindows().push_back({this, this});
    if (owner) new CZylSDKEventNotice(this, id, owner);  // deleted with the window
}

CZylSDKWindow::~CZylSDKWindow() {
    auto& windows = liveSDKWindows();
    std::erase_if(windows, [this](const SLiveSDKWindow& live) { return live.window == this; });
    handleNotice(this, kNoticeDead, 0);
}

CZylSDKWindow* findSDKWindowIn(CContainer* container, std::uint32_t windowId) {
    return firstSDKWindowUnder(container, [windowId](const SLiveSDKWindow& live) { return live.component->id == windowId; });
}

CZylSDKWindow* findSDKWindow(std::uint32_t windowId) { return findSDKWindowIn(desktop, windowId); }

CZylSDKWindow* findSDKWindowOfOwner(CContainer* container, const SDLLObject* owner) {
    if (!owner) return nullptr;
    return firstSDKWindowUnder(container, [owner](const SLiveSDKWindow& live) { return live.window->owner() == owner; });
}

CZylMenuBar* findZylMenuBarIn(CContainer* container, std::uint32_t barId) {
    return findWindowIn<CZylMenuBar>(container, barId);
}

CMenuBar* sdkMenuBar(std::int32_t windowId, std::int32_t componentId) {
    if (windowId == 0) return findZylMenuBarIn(desktop, static_cast<std::uint32_t>(componentId));
    return sdkWidget<CMenuBar>(windowId, componentId);
}

void closeSDKWindow(CZylSDKWindow* window) {
    if (!window) return;
    if (situation && deleteComponentAtNextPass(window)) return;
    delete window;
}

bool pluginArtFileOpens(const char* fileName) {
    std::FILE* file = fileName ? openPodFileStream("art", fileName, "rb") : nullptr;
    if (!file) return false;
    char header[8];
    const std::size_t got = std::fread(header, 1, sizeof header, file);
    closePodFileStream(file);
    return got == sizeof header;
}
