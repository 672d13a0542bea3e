#include "ui/windows/floatingviews.h"

#include <new>

#include "core/input/controls.h"
#include "core/input/cursor.h"
#include "core/input/keys.h"
#include "core/models/camera.h"
#include "core/models/exteriorcamera.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "engine/bitfont.h"
#include "engine/fixmatrix.h"
#include "ui/toolkit/uifonts.h"
#include "ui/windows/mapviewer.h"

SViewPlacement CCameraViewWindow::placement;
std::uint32_t CCameraViewWindow::rememberedCamera = makeTag("spot");
SViewPlacement CMapViewWindow::placement;

namespace {

constexpr std::uint32_t kNextCameraKey = makeTag("camn");
constexpr std::uint32_t kPreviousCameraKey = makeTag("camp");

int cameraViewNext(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* window = dynamic_cast<CCameraViewWindow*>(target)) window->nextCamera();
    return 1;
}

int cameraViewPrevious(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* window = dynamic_cast<CCameraViewWindow*>(target)) window->previousCamera();
    return 1;
}

bool modifierDown(bool shift) {
    if (!keyManager) return false;
    return shift ? keyManager->isShiftDown() : keyManager->isControlDown();
}

CWorldObject* mapViewUser() { return situation ? situation->getUserVehicle() : nullptr; }

}  // namespace

// ---- the camera view ----

CCameraViewWindow::CCameraViewWindow(CWorldObject* shown) : CFloatingWindow(kCameraViewWindowId) {
    keys->bind(kNextCameraKey, cameraViewNext);
    keys->bind(kPreviousCameraKey, cameraViewPrevious);
    cameras = new CCameraManager;
    cameras->addCamera(new CSpotCam);
    cameras->addCamera(new CFlyByCam);
    cameras->addCamera(new CTowerCam);
    if (!cameras->selectCameraByTag(rememberedCamera)) cameras->selectCameraByTag(makeTag("spot"));
    target = shown;
    autoPlacement = 0;  // it places itself
    setMinimumSize(50, 50);
    placeWindow();
}

CCameraViewWindow::~CCameraViewWindow() {
    placement = SViewPlacement{x, y, width, height};
    if (const std::uint32_t current = cameras->getCurrentCameraTag()) rememberedCamera = current;
    delete cameras;
}

void CCameraViewWindow::placeWindow() {
    const SViewPlacement remembered = placement;
    setPosition(remembered.x, remembered.y);
    setSize(remembered.width, remembered.height);
    fitToScreen();
}

void CCameraViewWindow::setPosition(int newX, int newY) {
    CFloatingWindow::setPosition(newX, newY);
    placement.x = x;
    placement.y = y;
}

void CCameraViewWindow::setSize(int newWidth, int newHeight) {
    CFloatingWindow::setSize(newWidth, newHeight);
    placement.width = width;
    placement.height = height;
}

void CCameraViewWindow::nextCamera() {
    if (cameras->nextCamera()) cameras->selectCamera(true);
}

void CCameraViewWindow::previousCamera() {
    if (cameras->previousCamera()) cameras->selectCamera(true);
}

void CCameraViewWindow::updateCamera() {
    if (target) cameras->updateCurrentCamera(target);
}

void CCameraViewWindow::draw3DView() {
    if (!target) return;
    saveClip();
    push3DWindow(x, y, width, height);
    updateCamera();
    if (situation) situation->drawWorld();
    pop3DWindow();
    restoreClip();
}

void CCameraViewWindow::setActive(bool on) {
    CFloatingWindow::setActive(on);
    auto* model = target && target->isModelObject() ? static_cast<CModelObject*>(target) : nullptr;
    if (!model) return;
    if (on) {
        if (CCamera* own = model->currentCamera()) own->setActive(false);
        cameras->selectCamera(true);
    } else {
        cameras->selectCamera(false);
        model->selectCamera(1);
    }
}

// ---- the map view ----

CMapViewWindow::CMapViewWindow() : CFloatingWindow(kMapViewWindowId) {
    menu = new CPopupMenu(this, makeTag("mapo"), "Map Options");
    for (const char* item : {"Auto-Center", "-", "Opaque", "Dark Blend", "Light Blend"}) menu->addItem(item, 0, 0, 0);
    if (artFileFound("popmenu.pbm")) menuButton.loadPBM("popmenu.pbm");
    if (situation && situation->mapViewer) {
        viewer = situation->mapViewer;
        if (CWorldObject* user = mapViewUser()) viewer->selectMapFor(user->position());
    } else {
        viewer = new CMapViewer;
        ownsViewer = true;
    }
    handCursor = cursorManager ? cursorManager->findCursor("mphand.csr") : nullptr;
    autoPlacement = 0;
    setMinimumSize(150, 150);
    placeWindow();
}

CMapViewWindow::~CMapViewWindow() {
    placement = SViewPlacement{x, y, width, height};
    if (ownsViewer) delete viewer;
    delete menu;
}

void CMapViewWindow::placeWindow() {
    const SViewPlacement remembered = placement;
    setPosition(remembered.x, remembered.y);
    setSize(remembered.width, remembered.height);
    fitToScreen();
}

void CMapViewWindow::setPosition(int newX, int newY) {
    CFloatingWindow::setPosition(newX, newY);
    placement.x = x;
    placement.y = y;
}

void CMapViewWindow::setSize(int newWidth, int newHeight) {
    CFloatingWindow::setSize(newWidth, newHeight);
    placement.width = width;
    placement.height = height;
}

void CMapViewWindow::draw() {
    if (viewer) {
        saveClip();
        viewer->setViewRect(x, y, x + width - 1, y + height - 1);
        CWorldObject* user = mapViewUser();
        const int drawn = user ? viewer->draw(user->position()) : 0;
        if (!drawn) {
            clearWindow();
            if (uiFontSmal) {
                const int middle = y + height / 2, line = uiFontSmal->lineHeight;
                uiFontSmal->drawTextCentered(x, x + width - 1, middle - line - 2, 255, 0, "NO");
                uiFontSmal->drawTextCentered(x, x + width - 1, middle, 255, 0, "MAP");
                uiFontSmal->drawTextCentered(x, x + width - 1, middle + line + 2, 255, 0, "AVAILABLE");
            }
        }
        restoreClip();
    }
    CFloatingWindow::draw();
}

void CMapViewWindow::setActive(bool on) {
    CFloatingWindow::setActive(on);
    if (viewer) viewer->setKeysActive(on ? 1 : 0);
}

void CMapViewWindow::regionDoubleClicked(int region, int screenX, int screenY) {
    if (region != kRegionClient || !viewer) return;
    if (modifierDown(false))
        viewer->setAutoCentre(1);
    else
        viewer->clickAt(screenX - x, screenY - y);
}

int CMapViewWindow::mouseDown(int screenX, int screenY, int unused, CEventHandler*& capture) {
    const int region = CFloatingWindow::mouseDown(screenX, screenY, unused, capture);
    if (!viewer) return 0;
    if (region != kRegionClient) return region;
    if (modifierDown(true)) {
        pressX = screenX;
        pressY = screenY;
        viewer->getScroll(pressScrollX, pressScrollY);
        viewer->setAutoCentre(0);
    } else if (!modifierDown(false)) {
        viewer->beginMeasure(screenX - x, screenY - y);
    }
    return region;
}

int CMapViewWindow::mouseDrag(int screenX, int screenY) {
    if (viewer) {
        if (modifierDown(true))
            viewer->setScroll(pressScrollX + pressX - screenX, pressScrollY + pressY - screenY);
        else
            viewer->updateMeasure(screenX - x, screenY - y);
    }
    return CFloatingWindow::mouseDrag(screenX, screenY);
}

int CMapViewWindow::mouseUp(int screenX, int screenY) {
    if (viewer) viewer->endMeasure();
    return CFloatingWindow::mouseUp(screenX, screenY);
}

int CMapViewWindow::mouseOver(int screenX, int screenY) {
    if (viewer && active && hitTest(screenX, screenY) == kRegionClient && modifierDown(true) && viewer->hasMap()) {
        if (handCursor && situation) situation->setWindowCursor(handCursor, this);
        return 1;
    }
    return CFloatingWindow::mouseOver(screenX, screenY);
}
