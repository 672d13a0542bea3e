#include "ui/windows/mapwindow.h"

#include <algorithm>
#include <new>

#include "core/base/stream.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "ui/toolkit/uifonts.h"
#include "ui/windows/mapviewer.h"

namespace {

CZylUIObject* makeMapControl(CStream& stream, CContainer* container) {
    return new (std::nothrow) CZylMap(stream, container);
}

CMapViewer* makeMapViewer() { return new CMapViewer; }
void destroyMapViewer(CMapViewer* viewer) { delete viewer; }
const SMapViewerMaker kMapViewerMaker = {makeMapViewer, destroyMapViewer};

CUIMapWindow* openMapWindow() {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<CUIMapWindow*>(child); window && window->id == makeTag("mapw")) return window;
    return nullptr;
}

}  // namespace

CZylMap::CZylMap(CStream& stream, CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("map_"));
    readFrom(stream, 1);
}

CMapViewer* CZylMap::viewer() const { return situation ? situation->mapViewer : nullptr; }

void CZylMap::draw() {
    CMapViewer* shown = viewer();
    CWorldObject* user = situation ? situation->getUserVehicle() : nullptr;
    const int right = originX + width - 1, bottom = originY + height - 1;
    // The tiles keep inside the global clip window's interior: it is the control's for the while.
    const int saved[4] = {::clipLeft, ::clipTop, ::clipRight, ::clipBottom};
    setClipWindow(std::max(originX, clipLeft) - 1, std::max(originY, clipTop) - 1, std::min(right, clipRight) + 1,
                  std::min(bottom, clipBottom) + 1);
    int drawn = 0;
    if (shown && user) {
        shown->setViewRect(originX, originY, right, bottom);
        drawn = shown->draw(user->position());
    }
    setClipWindow(saved[0], saved[1], saved[2], saved[3]);
    if (drawn) return;
    ::fillRect(std::max(originX, clipLeft), std::max(originY, clipTop), std::min(right, clipRight),
               std::min(bottom, clipBottom), 0);
    if (!uiFontSmal) return;
    const int m = originY + height / 2, h = uiFontSmal->lineHeight;
    uiFontSmal->drawTextCentered(originX, right, m - h - 2, 255, 0, "NO");
    uiFontSmal->drawTextCentered(originX, right, m, 255, 0, "MAP");
    uiFontSmal->drawTextCentered(originX, right, m + h + 2, 255, 0, "AVAILABLE");
}

void CZylMap::mouseNotice(SMouseNotice& mouse) {
    CComponent::mouseNotice(mouse);
    CMapViewer* shown = viewer();
    if (!shown || !mouse.isFor(this)) return;
    const int localX = mouse.x - x, localY = mouse.y - y;
    if (mouse.isLeftDown()) {
        dragged_ = false;
        shown->beginMeasure(localX, localY);
    } else if (mouse.isLeftDrag()) {
        dragged_ = true;
        shown->updateMeasure(localX, localY);
    } else if (mouse.isLeftUp()) {
        shown->endMeasure();
    } else if (mouse.isLeftClick() && !dragged_) {
        shown->clickAt(localX, localY);
    }
}

CUIMapWindow::CUIMapWindow() : CZylWindow("rastrmap.win") {
    map = dynamic_cast<CZylMap*>(findById(makeTag("map_")));
    if (map && map->viewer() && situation && situation->getUserVehicle())
        map->viewer()->selectMapFor(situation->getUserVehicle()->position());
}

CUIMapWindow::~CUIMapWindow() {
    if (map && map->viewer()) map->viewer()->setKeysActive(0);
}

void CUIMapWindow::activateControls() {
    CZylWindow::activateControls();
    if (map && map->viewer()) map->viewer()->setKeysActive(1);
}

void CUIMapWindow::deactivateControls() {
    CZylWindow::deactivateControls();
    if (map && map->viewer()) map->viewer()->setKeysActive(0);
}

void toggleMapWindow(bool alwaysNew) {
    if (!alwaysNew) {
        if (CUIMapWindow* open = openMapWindow()) {
            delete open;
            return;
        }
    }
    new CUIMapWindow;
}

void installMapWindows() {
    setMapViewerMaker(&kMapViewerMaker);
    registerUIObjectClass(makeTag("zmap"), makeMapControl);
}

void removeMapWindows() {
    setMapViewerMaker(nullptr);
    registerUIObjectClass(makeTag("zmap"), nullptr);
}
