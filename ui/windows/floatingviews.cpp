/*
 * Runs two floating windows over a flight: one renders the world a second time through cameras of
 * its own, the other shows a map through a viewer it may share with other windows. The renderer
 * and the cameras keep their state in globals, so the 3D window copies these before it draws and
 * writes them back at the end. Both windows store each move and resize in a static placement, from
 * which the next window of the same class opens. On the map, Shift and Control decide whether the
 * mouse pans, measures or re-centres.
 */
#include "ui/windows/floatingviews.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "core/input/controls.h"
#include "core/input/cursor.h"
#include "core/input/keys.h"
#include "core/models/camera.h"
#include "core/models/exteriorcamera.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "core/terrain/globe.h"
#include "engine/bitfont.h"
#include "engine/fixmatrix.h"
#include "engine/mini3d.h"
#include "ui/toolkit/uifonts.h"
#include "ui/windows/mapviewer.h"

SViewPlacement CCameraViewWindow::placement;
std::uint32_t CCameraViewWindow::rememberedCamera = makeTag("spot");
SViewPlacement CMapViewWindow::placement;

namespace {

constexpr std::uint32_t kNextCameraKey = makeTag("camn");
constexpr std::uint32_t kPreviousCameraKey = makeTag("camp");

// A key binding hands over a plain event handler, so the cast picks out the camera view; a target
// of another type is ignored. The result is 1 in either case.
int cameraViewNext(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* window = dynamic_cast<CCameraViewWindow*>(target)) window->nextCamera();
    return 1;
}

int cameraViewPrevious(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* window = dynamic_cast<CCameraViewWindow*>(target)) window->previousCamera();
    return 1;
}

// True asks for Shift, false for Control. Without a key manager neither counts as held, so the map
// then treats presses as unmodified.
bool modifierDown(bool shift) {
    if (!keyManager) return false;
    return shift ? keyManager->isShiftDown() : keyManager->isControlDown();
}

// What the window's camera changes for the whole frame: the main view's camera, zoom and view
// angles, the 3D layer's view and viewport, and the globe's eye. The window puts them back so
// the overlay, picking and the next draw still see the main view.
struct SMainViewState {
    // These member initialisers take the snapshot, so the object has to be constructed before
    // anything changes the view.
    CCamera* camera = CCamera::currentCamera;
    std::int32_t zoom = CCamera::currentZoom;
    std::int32_t pitchOffset = CCamera::viewPitchOffset;
    std::int32_t headingOffset = CCamera::viewHeadingOffset;
    std::int16_t rotation16[3] = {CCamera::viewRotation16[0], CCamera::viewRotation16[1], CCamera::viewRotation16[2]};
    std::int32_t fixedZoom = viewZoom;
    SMini3DMatrix view = *CMini3D::currentMatrix;
    float eye[3] = {CMini3D::eyePosition[0], CMini3D::eyePosition[1], CMini3D::eyePosition[2]};
    float angles[3] = {CMini3D::viewAngles[0], CMini3D::viewAngles[1], CMini3D::viewAngles[2]};
    float projection = CMini3D::projectionScale;
    float scale[4] = {CMini3D::scaleX, CMini3D::scaleY, CMini3D::inverseScaleX, CMini3D::inverseScaleY};
    float inverse[9] = {};
    float depth[2] = {CMini3D::depthNear, CMini3D::depthFar};
    float viewport[4] = {CMini3D::viewportLeft, CMini3D::viewportTop, CMini3D::viewportRight, CMini3D::viewportBottom};
    // Recorded separately because globeEye is only a default position when there was no globe.
    // Without this flag restore() could write that default into a globe created in between.
    bool hasGlobeEye = globe != nullptr;
    SPosition globeEye = globe ? globe->viewPosition() : SPosition{};

    // An array member can't be initialised from another array, so the inverse view is copied in
    // the body.
    SMainViewState() { std::copy(std::begin(CMini3D::inverseView), std::end(CMini3D::inverseView), inverse); }

    void restore() const {
        CCamera::currentCamera = camera;
        CCamera::currentZoom = zoom;
        CCamera::viewPitchOffset = pitchOffset;
        CCamera::viewHeadingOffset = headingOffset;
        std::copy(std::begin(rotation16), std::end(rotation16), CCamera::viewRotation16);
        viewZoom = fixedZoom;
        // The two setters run before the direct writes below, so whatever they change among those
        // fields, the saved values win.
        CMini3D::setDepthRange(depth[0], depth[1]);
        CMini3D::setViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        std::copy(std::begin(eye), std::end(eye), CMini3D::eyePosition);
        std::copy(std::begin(angles), std::end(angles), CMini3D::viewAngles);
        CMini3D::projectionScale = projection;
        CMini3D::scaleX = scale[0];
        CMini3D::scaleY = scale[1];
        CMini3D::inverseScaleX = scale[2];
        CMini3D::inverseScaleY = scale[3];
        std::copy(std::begin(inverse), std::end(inverse), CMini3D::inverseView);
        *CMini3D::currentMatrix = view;
        if (hasGlobeEye && globe) globe->setViewPosition(globeEye);
    }
};

CWorldObject* mapViewUser() { return situation ? situation->getUserVehicle() : nullptr; }

}  // namespace

// ---- the camera view ----

CCameraViewWindow::CCameraViewWindow(CWorldObject* shown) : CFloatingWindow(kCameraViewWindowId) {
    keys->bind(kNextCameraKey, cameraViewNext);
    keys->bind(kPreviousCameraKey, cameraViewPrevious);
    cameras = new CCameraManager;
    // The order of this list is the order in which the next and previous commands step: spot,
    // fly-by, tower. The casts give the braced list a single element type.
    for (CCamera* camera : {static_cast<CCamera*>(new CSpotCam), static_cast<CCamera*>(new CFlyByCam),
                            static_cast<CCamera*>(new CTowerCam)}) {
        camera->setSecondView(true);
        cameras->addCamera(camera);
    }
    // A remembered tag that matches none of the three cameras falls back to the spot camera, so
    // the window doesn't open without a selected one.
    if (!cameras->selectCameraByTag(rememberedCamera)) cameras->selectCameraByTag(makeTag("spot"));
    target = shown;
    autoPlacement = 0;  // it places itself
    setMinimumSize(50, 50);
    placeWindow();
}

CCameraViewWindow::~CCameraViewWindow() {
    placement = SViewPlacement{x, y, width, height};
    // A tag of zero means no camera is current; the earlier remembered tag is then kept.
    if (const std::uint32_t current = cameras->getCurrentCameraTag()) rememberedCamera = current;
    delete cameras;
}

void CCameraViewWindow::placeWindow() {
    // Works from a copy, because setPosition() and setSize() write into the static placement while
    // they run.
    const SViewPlacement remembered = placement;
    setPosition(remembered.x, remembered.y);
    setSize(remembered.width, remembered.height);
    fitToScreen();
}

void CCameraViewWindow::setPosition(int newX, int newY) {
    CFloatingWindow::setPosition(newX, newY);
    // Stores the members as the base class left them, not the arguments, so an adjusted position
    // is what gets remembered.
    placement.x = x;
    placement.y = y;
}

void CCameraViewWindow::setSize(int newWidth, int newHeight) {
    CFloatingWindow::setSize(newWidth, newHeight);
    placement.width = width;
    placement.height = height;
}

void CCameraViewWindow::nextCamera() {
    // The command is announced before the step is tried, so input controls hear of it even if the
    // camera doesn't change.
    CControlManager::announceCommand(kNextCameraKey);
    if (cameras->nextCamera()) cameras->selectCamera(true);
}

void CCameraViewWindow::previousCamera() {
    CControlManager::announceCommand(kPreviousCameraKey);
    if (cameras->previousCamera()) cameras->selectCamera(true);
}

void CCameraViewWindow::updateCamera() {
    if (target) cameras->updateCurrentCamera(target);
}

void CCameraViewWindow::draw3DView() {
    if (!target) return;
    // Has to come before the first change to the view. Putting things back is an explicit
    // restore() call at the end, not a destructor, so an early return added further down would
    // leave the main view looking through this window's camera.
    const SMainViewState mainView;
    saveClip();
    push3DWindow(x, y, width, height);
    // The window's rectangle before the camera: it fits its target to this view and sets the
    // view's proportions from it.
    CMini3D::setDepthRange(0.5f, 1000000.0f);
    CMini3D::setViewport(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                         static_cast<float>(y + height));
    CMini3D::setEyePosition(0.0, 0.0, 0.0);
    CMini3D::translateTo(0.0, 0.0, 0.0);
    CMini3D::clearZBuffer();
    updateCamera();
    // The main view's objects were culled from its own eye.
    if (globe) globe->clearDisplayList();
    if (situation) situation->drawWorld();
    pop3DWindow();
    restoreClip();
    mainView.restore();
}

void CCameraViewWindow::setActive(bool on) {
    CFloatingWindow::setActive(on);
    // Only a model object has cameras of its own to hand over; for other targets, or none, the
    // focus change ends with the base class.
    auto* model = target && target->isModelObject() ? static_cast<CModelObject*>(target) : nullptr;
    if (!model) return;
    if (on) {
        // The model's camera is switched off before the window's is selected. Losing the focus
        // runs the other way round: the window's camera goes first, then the model selects its own
        // again.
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
    // The dash is added like the other entries, so the menu counts five items.
    for (const char* item : {"Auto-Center", "-", "Opaque", "Dark Blend", "Light Blend"}) menu->addItem(item, 0, 0, 0);
    // Without the art file nothing is loaded, which is why draw() tests the bitmap's size first.
    if (artFileFound("popmenu.pbm")) menuButton.loadPBM("popmenu.pbm");
    // A shared viewer leaves ownsViewer false, so the destructor doesn't delete it. The window
    // keeps the bare pointer, so the viewer must outlive the window.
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
    // Reads the size back after the base class has applied the minimum: asking for 20 x 20 gives a
    // width of 150, and that is what is remembered.
    placement.width = width;
    placement.height = height;
}

void CMapViewWindow::draw() {
    if (viewer) {
        saveClip();
        // The right and bottom edges are inclusive, hence the minus one: a window at x 100 with
        // width 200 covers 100 to 299.
        viewer->setViewRect(x, y, x + width - 1, y + height - 1);
        CWorldObject* user = mapViewUser();
        // No user vehicle and a viewer that draws nothing end in the same message.
        const int drawn = user ? viewer->draw(user->position()) : 0;
        if (!drawn) {
            clearWindow();
            if (uiFontSmal) {
                // The three lines are spaced around the middle. With y 100, height 160 and a line
                // height of 10, the middle is 180 and the texts start at 168, 180 and 192.
                const int middle = y + height / 2, line = uiFontSmal->lineHeight;
                uiFontSmal->drawTextCentered(x, x + width - 1, middle - line - 2, 255, 0, "NO");
                uiFontSmal->drawTextCentered(x, x + width - 1, middle, 255, 0, "MAP");
                uiFontSmal->drawTextCentered(x, x + width - 1, middle + line + 2, 255, 0, "AVAILABLE");
            }
        }
        restoreClip();
    }
    CFloatingWindow::draw();
    // The "Map Options" button at the top left, as the close box stands at the top right.
    if (menuButton.width > 0 && menuButton.height > 0) {
        saveClip();
        // Source bounds are inclusive too. For a window at 100,120 a 12 x 10 button fills 104 to
        // 115 across and 122 to 131 down.
        menuButton.drawRegionInclusive(x + 4, y + 2, 0, 0, menuButton.width - 1, menuButton.height - 1);
        restoreClip();
    }
}

void CMapViewWindow::setActive(bool on) {
    CFloatingWindow::setActive(on);
    // The flag lives in the viewer, so when windows share one, the last focus change decides it.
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
    // The base class goes first: it names the region pressed and may set the capture.
    const int region = CFloatingWindow::mouseDown(screenX, screenY, unused, capture);
    if (!viewer) return 0;
    if (region != kRegionClient) return region;
    if (modifierDown(true)) {
        // Panning is measured from this press, so both the pointer and the scroll at that moment
        // are kept for mouseDrag().
        pressX = screenX;
        pressY = screenY;
        viewer->getScroll(pressScrollX, pressScrollY);
        viewer->setAutoCentre(0);
    } else if (!modifierDown(false)) {
        // Reached only with neither modifier. A Control press starts nothing, which leaves it free
        // for the double click that re-centres.
        viewer->beginMeasure(screenX - x, screenY - y);
    }
    return region;
}

int CMapViewWindow::mouseDrag(int screenX, int screenY) {
    if (viewer) {
        // The scroll is worked out from the press, not from the previous move, so nothing
        // accumulates. Pressed at 150,160 with scroll 5,7 and dragged to 140,150, the map scrolls
        // to 15,17.
        if (modifierDown(true))
            viewer->setScroll(pressScrollX + pressX - screenX, pressScrollY + pressY - screenY);
        else
            viewer->updateMeasure(screenX - x, screenY - y);
    }
    return CFloatingWindow::mouseDrag(screenX, screenY);
}

int CMapViewWindow::mouseUp(int screenX, int screenY) {
    // Sent on every release, after a pan as well, so the viewer has to accept an end without a
    // beginning.
    if (viewer) viewer->endMeasure();
    return CFloatingWindow::mouseUp(screenX, screenY);
}

int CMapViewWindow::mouseOver(int screenX, int screenY) {
    if (viewer && active && hitTest(screenX, screenY) == kRegionClient && modifierDown(true) && viewer->hasMap()) {
        // A missing hand cursor or situation leaves the cursor unset, but the move still counts as
        // handled and the base class isn't asked.
        if (handCursor && situation) situation->setWindowCursor(handCursor, this);
        return 1;
    }
    return CFloatingWindow::mouseOver(screenX, screenY);
}
