// The situation as the first receiver of the pointer: the floating windows top-most first,
// window drags by the frame, the capture while a press is held, the cursor, and picking what
// lies under the pointer in the 3D view.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/input/cursor.h"
#include "core/input/mouse.h"
#include "core/math/intersect.h"
#include "core/models/camera.h"
#include "core/sim/airport.h"
#include "core/sim/frameservices.h"
#include "core/sim/modelobject.h"
#include "core/sim/navaidmodel.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"

namespace {

constexpr double kPickRange = 528000.0;    // ft: 100 miles
constexpr double kGroundRange = 105600.0;  // ft: 20 miles
constexpr double kAirportHeightTolerance = 5.0;
// Includes the terrain bit, so a pick can also end on bare ground with no object; `pickAt` needs
// that to find airports and to place points for the editor.
constexpr int kAllKinds = 7;
constexpr int kTerrainOnly = 1;

// The range test relies on the size box and the edge codes being consecutive values.
bool startsDrag(int code) { return code == kRegionTitle || (code >= kRegionSizeBox && code <= kRegionBottomEdge); }

// Clearing the low two bits rounds down to a multiple of 4: 103 becomes 100, and -1 becomes -4.
int snapped(int value, bool snap) { return snap ? value & ~3 : value; }

// The view object's vehicle when its cockpit panel covers the point.
bool panelClaims(CWorldObject* object, int x, int y) {
    // A null object is allowed, as the cast then gives null and the answer is false.
    auto* vehicle = dynamic_cast<CVehicle*>(object);
    return vehicle && vehicle->cockpitPanelAt(x, y);
}

// The segment from the scene camera's eye through the screen point, `range` long; false
// without a camera or a direction.
bool viewRay(int x, int y, double range, SPosition& from, SPosition& to) {
    CCamera* camera = CCamera::currentCamera;
    if (!camera) return false;
    float point[3];
    CMini3D::screenToWorld(static_cast<float>(x), static_cast<float>(y), point);
    SVector eye;
    CMini3D::getEyePosition(eye);
    // The direction comes from two points in the renderer's own frame, then is applied to the
    // camera's eye as a world position. Mixing the two eyes would shift the ray.
    SVector direction{point[0] - eye.x, point[1] - eye.y, point[2] - eye.z};
    if (direction.length() <= 0.0) return false;
    direction.setLength(range);
    camera->getEyePosition(from);
    to = addVector(from, direction);
    return true;
}

}  // namespace

// ---- the device ----

CMouseInputDevice* CSituation::createMouseDevice() {
    // Safe to repeat: an existing device is returned as it is, without recentring the pointer.
    if (mouseDevice) return mouseDevice;
    mouseDevice = new CWinMouseInputDevice;
    currentMouseDevice = mouseDevice;
    mouseDevice->acquire();
    mouseDevice->setPosition(xSize / 2, ySize / 2);
    return mouseDevice;
}

void CSituation::releaseMouseDevice() {
    if (!mouseDevice) return;
    // A held press is ended first, while the device still exists to supply its buttons.
    if (mouseCapture) {
        viewPointerUp(mouseX, mouseY, mouseDevice->buttons);
        mouseCapture = 0;
    }
    mouseDevice->unacquire();
    // The global is cleared only if it still names this device, so another one made current
    // meanwhile is left alone.
    if (currentMouseDevice == mouseDevice) currentMouseDevice = nullptr;
    delete mouseDevice;
    mouseDevice = nullptr;
}

bool CSituation::isMouseButtonDown() { return mouseDevice && mouseDevice->buttons != 0; }

// ---- routing ----

void CSituation::routePointer(std::int32_t x, std::int32_t y, std::int32_t buttons) {
    buttons &= 7;
    // With button 1 held and the state going from 1 to 3, `pressed` is 2 and `released` is 0. The
    // new state is stored before any handler runs, because `mouseButtonDown` reads it.
    const std::int32_t pressed = buttons & ~routeButtons_;
    const std::int32_t released = routeButtons_ & ~buttons;
    const bool moved = x != routeX_ || y != routeY_;
    routeButtons_ = buttons;
    routeX_ = x;
    routeY_ = y;
    // Movement goes first, so a drag reaches its final point before the release ends it. Moving
    // with a button held but nothing captured reaches no handler.
    if (moved) {
        if (captureTarget || dragWindow)
            mouseMove(x, y, buttons);
        else if (!buttons)
            hoverMouse(x, y);
    }
    // Releasing any one button ends the capture or drag, even if others are still down. Done
    // before the press is looked at, it lets one call end a drag and begin another; a press during
    // a capture is dropped.
    if (released && (captureTarget || dragWindow)) mouseButtonUp(x, y, released);
    if (pressed && !captureTarget && !dragWindow) {
        CEventHandler* target = nullptr;
        mouseButtonDown(x, y, pressed, target);
    }
}

// Answers 1 when the press was taken and 0 otherwise. The region hit decides whether a window is
// dragged by its frame or handles the press itself.
int CSituation::mouseButtonDown(int x, int y, int button, CEventHandler*& target) {
    target = nullptr;
    // The windows, top-most first; the list's last is the top.
    for (std::uint32_t i = floatingWindows.count(); i >= 1; --i) {
        CManagedWindow* window = floatingWindows.at(i);
        const int code = window->hitTest(x, y);
        if (code == kRegionOutside) {
            if (window->isActive()) window->setActive(false);
            continue;
        }
        if (!window->isActive()) {
            // A popup may close itself on losing the focus: walk a copy, and skip what left.
            std::vector<CManagedWindow*> open;
            for (std::uint32_t k = 1; k <= floatingWindows.count(); ++k) open.push_back(floatingWindows.at(k));
            for (CManagedWindow* other : open)
                if (floatingWindows.findIndex(other) != 0 && other->isActive()) other->setActive(false);
            // Index 0 means not in the list: the clicked window may itself have gone while the
            // others lost the focus, and must not be touched then.
            if (floatingWindows.findIndex(window) == 0) return 0;
            floatingWindows.remove(window);
            floatingWindows.append(window);
            window->setActive(true);
        }
        int left = 0, top = 0, width = 0, height = 0;
        window->getBounds(left, top, width, height);
        if (startsDrag(code)) {
            dragWindow = window;
            dragMode = code;
            // The grip point within the window is kept, so the window does not jump its corner to
            // the pointer on the first move.
            dragOffsetX = x - left;
            dragOffsetY = y - top;
            return 1;
        }
        CEventHandler* taken = nullptr;
        // A refusal ends the press here; it does not fall through to whatever lies beneath the
        // window.
        if (window->mouseDown(x, y, button, taken) == 0) return 0;
        // The handler that took the press decides who gets the moves: a managed window becomes the
        // drag window, any other handler the capture target, and with none named the clicked
        // window is used. `code` is no frame region here, so `mouseMove` passes the drag on to
        // `mouseDrag`.
        if (auto* other = dynamic_cast<CManagedWindow*>(taken)) {
            dragWindow = other;
            dragMode = code;
        } else if (taken) {
            captureTarget = taken;
            target = taken;
        } else {
            dragWindow = window;
            dragMode = code;
        }
        return 1;
    }

    // A desktop window under the pointer has it.
    if (frameServices().windowAtPoint(x, y)) return 0;

    // The view object: its cockpit follows the held buttons and the release itself (see
    // passPointerToViewObject), so no capture is kept for it here.
    CWorldObject* viewed = viewObject();
    if (viewed) {
        viewButtons |= button & 7;
        if (viewed->pointerDownFrom(x, y, routeButtons_ | (button & 7), this)) return 1;
    }
    // A press on the panel that the vehicle did not take stops here, so it cannot pick scenery
    // hidden behind the panel.
    if (panelClaims(viewed, x, y)) return 0;

    CManagedWindow* main = mainManagedWindow();
    const int code = main ? main->hitTest(x, y) : kRegionClient;
    if (startsDrag(code)) {
        int left = 0, top = 0, width = 0, height = 0;
        main->getBounds(left, top, width, height);
        dragWindow = main;
        dragMode = code;
        dragOffsetX = x - left;
        dragOffsetY = y - top;
        return 1;
    }
    if (code == kRegionClient) pickAt(x, y);
    return 0;
}

// The first pick is only remembered; a second within the double-click time opens the detail
// window.
void CSituation::pickAt(int x, int y) {
    SPosition from, to;
    if (!viewRay(x, y, kPickRange, from, to)) return;
    CWorldObject* viewed = viewObject();
    auto* viewedModel = viewed && viewed->isModelObject() ? static_cast<CModelObject*>(viewed) : nullptr;
    // With the camera inside the viewed model, the ray would start within that model and could hit
    // it first.
    CWorldObject* excluded = viewedModel && viewedModel->isCameraInside() ? viewed : nullptr;
    SSegmentHit hit;
    clearSegmentHit(hit);
    if (!intersectSegment(from, to, kAllKinds, hit, excluded, 0) || !hit.hasHit) return;

    CFrameServices& services = frameServices();
    const bool editing = isSceneryEditorActive();
    CWorldObject* candidate = nullptr;
    if (auto* object = static_cast<CWorldObject*>(hit.object); object && object->isModelObject()) {
        candidate = object;
    } else if (!hit.object && !editing && airportObjects) {
        CWorldObjectIter walker(airportObjects);
        while (CWorldObject* object = walker.getItem(true)) {
            auto* airport = dynamic_cast<CAirport*>(object);
            // A ground hit counts as the airport only within 5 ft of its altitude: with the
            // airport at 1000, a hit at 1003 does and one at 1005 does not.
            if (airport && airport->contains(hit.position) &&
                std::fabs(airport->position().altitude - hit.position.altitude) < kAirportHeightTolerance) {
                candidate = airport;
                break;
            }
        }
    }
    if (!candidate) {
        // Picking nothing forgets the first pick, so a later press starts a new pair.
        lastPicked = nullptr;
        lastPickTime = 0;
        if (editing) services.sceneryEditorPoint(hit.position);
        return;
    }
    if (editing && candidate->isModelObject()) services.sceneryEditorSelect(candidate);

    const std::int32_t interval = mouseDevice ? static_cast<std::int32_t>(mouseDevice->doubleClickTime()) : 0;
    // A time of 0 means no first pick is waiting. With an interval of 500 ms, a gap of exactly 500
    // still counts as a double.
    if (lastPickTime == 0 || elapsedMs - lastPickTime > interval) {
        lastPicked = candidate;
        lastPickTime = elapsedMs;
        return;
    }
    // Cleared so that a third quick press begins a new pair and does not open the window again.
    lastPickTime = 0;
    if (dynamic_cast<CVehicle*>(candidate))
        services.openVehicleDetail(candidate);
    else if (dynamic_cast<CAirport*>(candidate))
        showAirportDetail(candidate, 0, 0);
    else if (auto* navaid = dynamic_cast<CNavaidModelObject*>(candidate))
        showNavaidDetail(navaid->navaid, 0, 0);
    if (editing && candidate->isModelObject()) services.sceneryEditorSecondPick(candidate);
}

int CSituation::mouseMove(int x, int y, int buttons) {
    // A captured handler gets the raw point; only window drags are clamped to the screen below.
    if (captureTarget) return captureTarget->pointerDown(x, y, buttons);
    CManagedWindow* window = dragWindow;
    if (!window) return 0;
    // The inner `max` keeps the upper bound from falling below 0 when the size is 0, which
    // `std::clamp` does not allow.
    x = std::clamp(x, 0, std::max(xSize - 1, 0));
    y = std::clamp(y, 0, std::max(ySize - 1, 0));
    int left = 0, top = 0, width = 0, height = 0;
    window->getBounds(left, top, width, height);
    const bool snap = window->snapsToGrid();
    const int screenRight = xSize - 1, screenBottom = ySize - 1;
    switch (dragMode) {
        case kRegionTitle:
            if (window->isMovable())
                window->moveWindowTo(snapped(x - dragOffsetX, snap), snapped(y - dragOffsetY, snap));
            break;
        case kRegionSizeBox:
            if (window->isResizable()) {
                const int w = snapped(std::min(width + (x - dragOffsetX - left), screenRight - left), snap);
                const int h = snapped(std::min(height + (y - dragOffsetY - top), screenBottom - top), snap);
                window->resizeTo(w, h);
                // The grip follows the size really applied, so what snapping cut off is not lost.
                // With left 100, width 200, grip 195 and x 305, the width wanted is 210, snapped
                // to 208, and the grip becomes 203; the same x then gives 210 again.
                dragOffsetX += w - width;
                dragOffsetY += h - height;
            }
            break;
        case kRegionRightEdge:
            window->resizeTo(std::min(x - left, screenRight - left), height);
            break;
        case kRegionLeftEdge:
            // Keeps the right edge still: left 100 and width 200 with x at 90 give width 210 from
            // 90, still ending at 300.
            window->resizeTo(left + width - x, height);
            window->moveWindowTo(x, top);
            break;
        case kRegionBottomEdge:
            window->resizeTo(width, std::min(y - top, screenBottom - top));
            break;
        default:
            window->mouseDrag(x, y);
            break;
    }
    return 1;
}

int CSituation::mouseButtonUp(int x, int y, int button) {
    int answer = 0;
    if (captureTarget) answer = captureTarget->pointerUp(x, y, button);
    CManagedWindow* window = dragWindow;
    // The drag state is cleared before the window hears of the release, so code run from `mouseUp`
    // finds no drag in progress.
    captureTarget = nullptr;
    dragWindow = nullptr;
    dragMode = 0;
    if (window) {
        // The answer is now the region code the window reports, which selects closing or
        // minimising below.
        answer = window->mouseUp(x, y);
        // Only the listed windows close or go: the main window is not theirs to delete.
        const bool listed = floatingWindows.findIndex(window) != 0;
        if (listed && answer == kRegionCloseBox)
            closeFloatingWindow(window, true);
        else if (listed && answer == kRegionMinimiseBox)
            removeFloatingWindow(window, true);
    }
    return answer;
}

int CSituation::hoverMouse(int x, int y) {
    if (captureTarget) return captureTarget->pointerOver(x, y);
    // A modal window takes the hover alone, wherever the pointer is.
    if (focusWindow) return focusWindow->mouseOver(x, y);
    for (std::uint32_t i = floatingWindows.count(); i >= 1; --i) {
        CManagedWindow* window = floatingWindows.at(i);
        // Unlike a press, hovering leaves the active window as it is.
        if (window->hitTest(x, y) == kRegionOutside) continue;
        if (window->mouseOver(x, y)) return 1;
        // The top-most window under the pointer ends the search even if it declines, so nothing
        // beneath it reacts.
        showArrowCursor();
        return 0;
    }
    if (frameServices().windowAtPoint(x, y)) return 0;
    CWorldObject* viewed = viewObject();
    if (viewed && viewed->pointerOver(x, y)) return 1;
    if (CManagedWindow* main = mainManagedWindow(); main && main->mouseOver(x, y)) return 1;
    setCursor(pickHelp ? rangeCursor : crossCursor);
    return 0;
}

// ---- what the pointer is over ----

int CSituation::pickGroundPoint(int x, int y, SPosition& out) {
    // `out` is written only on success; a point over the panel, the main window's frame or no
    // terrain within range answers 0.
    if (panelClaims(viewObject(), x, y)) return 0;
    CManagedWindow* main = mainManagedWindow();
    if ((main ? main->hitTest(x, y) : kRegionClient) != kRegionClient) return 0;
    SPosition from, to;
    if (!viewRay(x, y, kGroundRange, from, to)) return 0;
    SSegmentHit hit;
    clearSegmentHit(hit);
    if (!intersectSegment(from, to, kTerrainOnly, hit, nullptr, 0) || !hit.hasHit) return 0;
    out = hit.position;
    return 1;
}

bool CSituation::isMouseOverWorldView() {
    return !floatingWindowAt(mouseX, mouseY) && !panelClaims(viewObject(), mouseX, mouseY);
}

void CSituation::showAirportDetail(CWorldObject* airport, int, int) { frameServices().openAirportDetail(airport); }

void CSituation::showNavaidDetail(CBasicNavaid* navaid, int, int) { frameServices().openNavaidDetail(navaid); }
