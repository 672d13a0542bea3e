/*
 * Puts the receiver's live screen into a picture of the unit and turns clicks on the picture into
 * receiver events. Invisible components over the drawn buttons are the click targets, while a
 * point over the screen is converted to receiver pixels and handed to the receiver, which the
 * window doesn't own. The vehicle can go away while the window is open, so drawing, mouse handling
 * and hit testing first drop stale pointers. The free functions look for an open window before
 * making another.
 */
#include "ui/gps/gpswindow.h"

#include "core/input/cursor.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/screen/floatingwindows.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "engine/packedbitmap.h"
#include "support/tag.h"
#include "ui/gps/kln89gps.h"
#include "ui/toolkit/windowsearch.h"

namespace {

// A clickable rectangle of the face: the picture shows it, so it draws nothing itself.
class CGPSWindowArea : public CComponent {
public:
    CGPSWindowArea(CContainer* window, const CGPSWindow::SArea& area) {
        addTo(window, 0);
        // An SArea counts its right and bottom pixels as inside, setBounds does not: power's 52 to
        // 89 becomes 52 to 90, so a click at x 89 still hits.
        setBounds(area.left, area.top, area.right + 1, area.bottom + 1);
    }
    void draw() override {}
};

// Key 0 spans 107 to 135 and sends 15; key 10 spans 387 to 415 and sends 25. Neighbours share one
// pixel column, such as 135.
constexpr CGPSWindow::SArea gpsPageKey(int i) { return {107 + 28 * i, 108, 135 + 28 * i, 125, 15 + i}; }

std::unique_ptr<CPackedBitmap> gpsWindowPicture(const char* name) {
    // Without its art the window still works: it shows the screen alone.
    if (!artFileFound(name)) return nullptr;
    auto picture = std::make_unique<CPackedBitmap>();
    picture->loadPBM(name);
    return picture;
}

// The cast gives null when the radio found is of another class, so callers test the result.
CKLN89GPSRadio* gpsReceiverOf(const CVehicle* vehicle) {
    return dynamic_cast<CKLN89GPSRadio*>(findRadioSubsystem(vehicle, makeTag("gpsr"), 1));
}

}  // namespace

// The index here is also the index into buttonAreas_, which the constructor fills in the same
// order.
const std::array<CGPSWindow::SArea, CGPSWindow::kButtonCount> CGPSWindow::kButtons = {{
    {52, 96, 89, 153, 10},    // power
    {106, 130, 145, 153, 2},  // MSG
    {152, 130, 189, 153, 3},  // OBS
    {197, 130, 234, 153, 4},  // ALT
    {241, 130, 279, 153, 5},  // NRST
    {285, 130, 323, 153, 6},  // direct to
    {330, 130, 368, 153, 7},  // CLR
    {376, 130, 414, 153, 8},  // ENT
    {452, 37, 492, 60, 9},    // CRSR
    gpsPageKey(0), gpsPageKey(1), gpsPageKey(2), gpsPageKey(3), gpsPageKey(4), gpsPageKey(5),
    gpsPageKey(6), gpsPageKey(7), gpsPageKey(8), gpsPageKey(9), gpsPageKey(10),
}};

CGPSWindow::CGPSWindow(CKLN89GPSRadio* receiver, CVehicle* vehicle)
    : CZylWindow("gps.win"), receiver_(receiver), vehicle_(vehicle) {
    knobArea_ = new CGPSWindowArea(this, kKnob);
    for (int i = 0; i < kButtonCount; ++i) buttonAreas_[i] = new CGPSWindowArea(this, kButtons[i]);
    offPicture_ = gpsWindowPicture("gps_off.pbm");
    onPicture_ = gpsWindowPicture("gps_on.pbm");
    // Without a cursor manager this stays null, and mouseNotice then leaves the cursor alone.
    if (cursorManager) fingerCursor_ = cursorManager->findCursor("mpfinger.csr");
    if (receiver_) static_cast<CComponent*>(receiver_)->setPosition(kScreenX, kScreenY);
}

CGPSWindow::~CGPSWindow() {
    if (situation)
        if (CManagedWindow* handler = situation->findWindow("ehnd")) situation->removeFloatingWindow(handler, false);
    // The areas go with the client area; the pictures with their owners here. The receiver
    // is the vehicle's.
}

// Both the knob and the buttons send through here, so a window without a receiver simply drops the
// event.
void CGPSWindow::sendEvent(std::int32_t event) {
    if (receiver_) receiver_->command(event);
}

// A vehicle counts as gone when there is no situation at all, too. A window opened with a null
// vehicle returns at once and keeps its receiver.
void CGPSWindow::dropGoneVehicle() {
    // A flight loaded over this one takes the vehicle (and its receiver) away without closing
    // the vehicle's windows: the window then shows and sends nothing.
    if (!vehicle_ || (situation && situation->getUserVehicle() == vehicle_)) return;
    vehicle_ = nullptr;
    receiver_ = nullptr;
}

bool CGPSWindow::isOwnPart(const CComponent* component) const {
    return component == this || component == &clientArea || component == &titleArea;
}

// The receiver is not among the window's children, so its fields need the second test.
bool CGPSWindow::isOverWindow(const CComponent* component) const {
    if (!component) return false;
    if (isOrContains(component)) return true;
    return receiver_ && static_cast<const CComponent&>(*receiver_).isOrContains(component);
}

void CGPSWindow::draw() {
    CZylWindow::draw();
    dropGoneVehicle();
    if (!vehicle_) {
        hoverChanged = 0;
        return;
    }
    const int left = absX(), top = absY();
    if (offPicture_) offPicture_->draw(left, top);
    // Looked up again because the vehicle's radio may have changed since the last frame; mouse
    // handling then uses this pointer until the next draw.
    receiver_ = gpsReceiverOf(vehicle_);
    if (receiver_) {
        if (receiver_->isActive() && receiver_->isPowerOn() && onPicture_) onPicture_->draw(left, top);
        receiver_->setDisplaySize(0);
        receiver_->drawAt(left + kScreenX, top + kScreenY);
    }
    hoverChanged = 0;
}

void CGPSWindow::mouseNotice(SMouseNotice& mouse) {
    dropGoneVehicle();
    // Set for moves and presses as well as clicks. The screen's reach, x 102 to 627 and y 24 to
    // 187, covers the buttons, so without this flag their notices would also go to the receiver.
    bool hit = false;
    if (mouse.isFor(knobArea_)) {
        hit = true;
        if (mouse.isLeftClick()) sendEvent(kKnob.event);
        if (mouse.isRightClick()) sendEvent(kKnobRightEvent);
    }
    for (int i = 0; i < kButtonCount && !hit; ++i) {
        if (!mouse.isFor(buttonAreas_[i])) continue;
        hit = true;
        if (mouse.isClick()) sendEvent(kButtons[i].event);
    }
    const bool over = isOverWindow(mouse.target);
    if (over && mouse.isMove()) {
        if (!isOwnPart(mouse.target)) hoverChanged = 1;
        if (situation && fingerCursor_) situation->setCursor(fingerCursor_);
    }
    if (over && !hit && receiver_) {
        // Window pixels, then screen pixels: the fields take the point from the screen's corner.
        const int screenX = mouse.x - x - clientArea.x - kScreenX, screenY = mouse.y - y - clientArea.y - kScreenY;
        if (screenX >= 0 && screenX <= kScreenReachX && screenY >= 0 && screenY <= kScreenReachY) {
            // A field's handler may close this window. The guard tells whether it still exists
            // before another member is touched.
            CComponentGuard guard(this);
            CComponent& unit = *receiver_;
            SMouseNotice inner = mouse;
            // Adding the receiver's own position cancels out wherever it was last placed. Window
            // point (157, 49) is screen point (55, 25) in either case. The shift is made on a
            // copy, since the base class below needs the notice unchanged.
            inner.x = unit.x + screenX;
            inner.y = unit.y + screenY;
            unit.dispatchMouse(inner);
            if (!guard.alive) return;
        }
    }
    CZylWindow::mouseNotice(mouse);
}

CComponent* CGPSWindow::componentAtPoint(int px, int py) {
    dropGoneVehicle();
    CComponent* found = CZylWindow::componentAtPoint(px, py);
    // A button found by the base class wins; the receiver's fields are tried just where the bare
    // window was hit.
    if (!receiver_ || !isOwnPart(found)) return found;
    CComponent& unit = *receiver_;
    const int screenX = px - clientArea.x - kScreenX, screenY = py - clientArea.y - kScreenY;
    if (!unit.containsPoint(screenX, screenY)) return found;
    CComponent* field = unit.componentAtPoint(screenX, screenY);
    return field ? field : found;
}

// Looks at the desktop's direct children, whereas findGPSWindow also searches inside containers.
CGPSWindow* openGPSWindow() {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<CGPSWindow*>(child)) return window;
    return nullptr;
}

// The new window's pointer isn't kept: the window puts itself on the desktop, where the next call
// finds it.
void toggleGPSWindow() {
    if (CGPSWindow* open = openGPSWindow()) {
        delete open;
        return;
    }
    CVehicle* vehicle = situation ? dynamic_cast<CVehicle*>(situation->getUserVehicle()) : nullptr;
    if (CKLN89GPSRadio* receiver = gpsReceiverOf(vehicle)) new CGPSWindow(receiver, vehicle);
}

CGPSWindow* findGPSWindow(std::uint32_t identifier, CContainer& container) {
    return findWindowIn<CGPSWindow>(&container, identifier);
}

// A window already open keeps the receiver and vehicle it has; the arguments serve a new one. It
// is raised within its own parent, which need not be the desktop.
void openOrRaiseGPSWindow(CKLN89GPSRadio& receiver, CVehicle* vehicle) {
    if (!desktop) return;
    if (CGPSWindow* open = findGPSWindow(makeTag("gpsw"), *desktop)) {
        if (CContainer* holder = open->getParent()) holder->bringToFront(open);
        return;
    }
    new CGPSWindow(&receiver, vehicle);
}
