// Where a cascading add places a floating window, the windows' shared chrome images, and a
// destroyed window's word to the window manager.
#include "core/sim/screen/floatingwindows.h"

#include <cstdio>

#include "core/base/podset.h"
#include "core/sim/screen/screenworld.h"
#include "support/filelookup.h"

SFloatingWindowImages* floatingWindowImages = nullptr;

bool artFileFound(const char* name) {
    std::FILE* file = openPodFileStream("art", name, "rb");
    if (!file) return false;
    closePodFileStream(file);
    return true;
}

namespace {

constexpr int kCascadeStep = 16;
// The room a cascaded window keeps to the right and below it.
constexpr int kCascadeWidth = 200;
constexpr int kCascadeHeight = 150;

}  // namespace

SWindowPlace cascadePlace(int openWindows, int screenWidth, int screenHeight) {
    int x = kCascadeStep * (openWindows + 1);
    int y = x;
    // A screen too small for any place would wrap for ever: after a bounded walk the first
    // place is taken.
    const int limit = (screenWidth / kCascadeStep + 2) * (screenHeight / kCascadeStep + 2) + openWindows + 2;
    for (int tries = 0; !(x + kCascadeWidth < screenWidth && y + kCascadeHeight < screenHeight); ++tries) {
        if (tries == limit) return {kCascadeStep, kCascadeStep};
        if (x + kCascadeWidth >= screenWidth) {
            x = kCascadeStep;
            y += kCascadeStep;
        }
        if (y + kCascadeHeight >= screenHeight) {
            x += kCascadeStep;
            y = kCascadeStep;
        }
    }
    return {x, y};
}

CManagedWindow::~CManagedWindow() { screenWorld().windowDestroyed(this); }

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
