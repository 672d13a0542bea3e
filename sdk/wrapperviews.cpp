// The wrappers a plug-in draws through (floating windows and views), its cameras, its input
// controls and its key-binding holders.
#include <cstring>

#include "core/base/framestep.h"
#include "core/input/keys.h"
#include "core/sim/modelobject.h"
#include "sdk/wrappers.h"

// ---- floating windows ----

CDLLWindow::CDLLWindow(SDLLObject* record, CDLLFile* library)
    : CFloatingWindow(makeTag("dllw")), binding_(record, library) {}

CDLLWindow::~CDLLWindow() {
    // However the window goes (its close box, the plug-in, the situation's end), its record
    // names it no more.
    if (SDLLObject* record = binding_.record())
        if (record->object == reinterpret_cast<std::intptr_t>(static_cast<CManagedWindow*>(this))) record->object = 0;
    // The record is edited above before this call because release() may have it freed through the
    // destroy slot. The word is cleared only if it holds this window's address as a CManagedWindow
    // pointer, so a record that already names another object keeps it. The surface is freed last
    // and still exists while a destroy callback runs.
    binding_.release();
    freePluginSurface(surface_);
}

// The base class runs first, to find the region and to take frame presses. In the client area only
// an answer of exactly 1 captures the mouse; other answers are returned without capture. Elsewhere
// a non-null capture marks the start of a frame drag.
int CDLLWindow::mouseDown(int screenX, int screenY, int buttons, CEventHandler*& capture) {
    const int region = CFloatingWindow::mouseDown(screenX, screenY, buttons, capture);
    if (region == kRegionClient) {
        // Drags and releases arrive without button state, so the press is remembered here and sent
        // again with both.
        heldButtons_ = buttons;
        const int answer = binding_.call(&SDLLCallbacks::DLLMouseHandler1, 0, binding_.record(), &surface_, screenX - x,
                                         screenY - y, buttons);
        if (answer == 1) capture = this;
        return answer;
    }
    if (capture) {
        frameDrag_ = true;
        return 1;
    }
    return 0;
}

// The flag set by the press decides the receiver for the whole gesture, so a frame drag that
// crosses the client area still doesn't reach the plug-in.
int CDLLWindow::mouseDrag(int screenX, int screenY) {
    if (frameDrag_) return CFloatingWindow::mouseDrag(screenX, screenY);
    return binding_.call(&SDLLCallbacks::DLLMouseHandler2, 0, binding_.record(), &surface_, screenX - x, screenY - y,
                         heldButtons_);
}

// Without a move handler the result is 0 and the frame isn't asked either. With one, an answer of
// 0 hands the choice to the frame.
int CDLLWindow::mouseOver(int screenX, int screenY) {
    if (!binding_.hasSlot(&SDLLCallbacks::DLLMouseHandler4)) return 0;
    const int answer =
        binding_.call(&SDLLCallbacks::DLLMouseHandler4, 0, binding_.record(), &surface_, screenX - x, screenY - y);
    return answer ? answer : CFloatingWindow::mouseOver(screenX, screenY);
}

int CDLLWindow::mouseUp(int screenX, int screenY) {
    if (frameDrag_) {
        frameDrag_ = false;
        CFloatingWindow::mouseUp(screenX, screenY);
        return 0;
    }
    binding_.call(&SDLLCallbacks::DLLMouseHandler3, 0, binding_.record(), &surface_, screenX - x, screenY - y,
                  heldButtons_);
    return 0;
}

void CDLLWindow::draw() {
    if (surface_.buffer && binding_.hasSlot(&SDLLCallbacks::DLLDrawObject)) {
        saveClip();
        // The corner is refreshed on each draw because the window may have moved. Saving and
        // restoring the clip keeps changes made by the plug-in away from the frame, which is drawn
        // afterwards over the client picture.
        surface_.x = x;
        surface_.y = y;
        binding_.callVoid(&SDLLCallbacks::DLLDrawObject, binding_.record(), &surface_);
        restoreClip();
    }
    CFloatingWindow::draw();
}

// The plug-in is asked wherever the point lies, so the coordinates it gets can be negative or
// beyond the client size.
int CDLLWindow::hitTest(int screenX, int screenY) {
    const int region = CFloatingWindow::hitTest(screenX, screenY);
    const int answer =
        binding_.call(&SDLLCallbacks::DLLHitTest, 0, binding_.record(), &surface_, screenX - x, screenY - y);
    return answer ? answer : region;
}

// If the size yields no buffer, the window still takes it, and draw() then shows the frame alone.
void CDLLWindow::setClientSize(int clientWidth, int clientHeight) {
    sizePluginSurface(surface_, clientWidth, clientHeight);
    setSize(clientWidth, clientHeight);
}

// Only the lowest bit of the value counts: 1 and 3 set the flag, 0 and 2 clear it.
void CDLLWindow::setFrameBit(std::uint8_t bit, std::int32_t on) {
    if (on & 1)
        frameFlags |= bit;
    else
        frameFlags &= static_cast<std::uint8_t>(~bit);
}

// ---- views ----

CDLLView::CDLLView(SDLLObject* record, CDLLFile* library) : binding_(record, library) {}

CDLLView::~CDLLView() {
    binding_.release();
    freePluginSurface(surface_);
}

// Returns null when the size gives no buffer, and draw() then does nothing until a later size
// succeeds.
void* CDLLView::setSize(std::int32_t width, std::int32_t height) {
    sizePluginSurface(surface_, width, height);
    return surface_.buffer;
}

void CDLLView::draw(std::int32_t x, std::int32_t y) {
    if (!surface_.buffer || !binding_.hasSlot(&SDLLCallbacks::DLLDrawObject)) return;
    surface_.x = x;
    surface_.y = y;
    binding_.callVoid(&SDLLCallbacks::DLLDrawObject, binding_.record(), &surface_);
}

// The plug-in's answer is dropped for presses, drags and releases; of the mouse calls, only
// mouseMove() returns it.
int CDLLView::mouseDown(std::int32_t x, std::int32_t y, std::int32_t buttons) {
    binding_.call(&SDLLCallbacks::DLLMouseHandler1, 0, binding_.record(), &surface_, x, y, buttons);
    return 0;
}

int CDLLView::mouseDrag(std::int32_t x, std::int32_t y, std::int32_t buttons) {
    binding_.call(&SDLLCallbacks::DLLMouseHandler2, 0, binding_.record(), &surface_, x, y, buttons);
    return 0;
}

int CDLLView::mouseUp(std::int32_t x, std::int32_t y, std::int32_t buttons) {
    binding_.call(&SDLLCallbacks::DLLMouseHandler3, 0, binding_.record(), &surface_, x, y, buttons);
    return 0;
}

int CDLLView::mouseMove(std::int32_t x, std::int32_t y) {
    return binding_.call(&SDLLCallbacks::DLLMouseHandler4, 0, binding_.record(), &surface_, x, y);
}

// ---- cameras ----

CDLLCamera::CDLLCamera(SDLLObject* record, CDLLFile* library, std::uint32_t objectTag)
    : CCamera(objectTag), binding_(record, library) {}

CDLLCamera::~CDLLCamera() { binding_.release(); }

void CDLLCamera::readFinished() { binding_.callVoid(&SDLLCallbacks::DLLReadFinished, binding_.record()); }

void CDLLCamera::update(CWorldObject* target) {
    if (!binding_.hasSlot(&SDLLCallbacks::DLLUpdateCamera)) {
        // With no update slot the camera sits at the target and looks level; without a target the
        // eye isn't moved here.
        if (target) eye_ = target->position();
        setView(0.0, 0.0, 0.0);
        CCamera::update(target);
        return;
    }
    SPosition targetPosition;
    SVector targetAngles;
    if (target) {
        targetPosition = target->position();
        // Only model objects supply angles. For other targets, or none, the default vector is
        // sent.
        if (const auto* model = dynamic_cast<const CModelObject*>(target)) targetAngles = model->getAngularPosition();
    }
    const SDLLPosition inPosition{targetPosition.latitude, targetPosition.longitude.value, targetPosition.altitude};
    const SDLLVector inAngles{targetAngles.x, targetAngles.y, targetAngles.z};
    // Both outputs start at zero, so a callback that leaves them unwritten puts the eye at
    // position zero and not at its previous place.
    SDLLPosition outPosition{};
    SDLLVector outAngles{};
    // The frame step's seconds with the plug-in timer's factor.
    const float seconds = static_cast<float>(static_cast<double>(frameStep) * (1.0 / 65535.0));
    binding_.callVoid(&SDLLCallbacks::DLLUpdateCamera, binding_.record(), &inPosition, &inAngles, &outPosition,
                      &outAngles, seconds);
    eye_.latitude = outPosition.latitude;
    eye_.longitude = outPosition.longitude;
    eye_.altitude = outPosition.altitude;
    // Whole angle units (half a turn is 32768), truncated toward zero, then radians again.
    const std::int32_t first = radiansTo16(outAngles.x);
    const std::int32_t second = radiansTo16(outAngles.y);
    const std::int32_t third = radiansTo16(outAngles.z);
    // The plug-in's second and third angles change places here. For outputs of pi, -pi and 0.5,
    // setView() gets 32766 units first, those of 0.5 second and -32766 third, each as radians.
    setView(units16ToRadians(first), units16ToRadians(third), units16ToRadians(second));
    CCamera::update(target);
}

int CDLLCamera::isInteriorView() const {
    return binding_.call(&SDLLCallbacks::DLLIsInteriorCamera, 0, binding_.record());
}

void CDLLCamera::announce() {
    char name[64] = {};
    binding_.callVoid(&SDLLCallbacks::DLLGetCameraName, binding_.record(), name, 64);
    // The callback may fill all 64 bytes, so the last one is overwritten to end the string. An
    // empty name, also the result of an empty slot, announces nothing.
    name[63] = 0;
    if (name[0]) announceName(name);
}

// ---- input controls ----

CDLLControl::CDLLControl(SDLLObject* record, CDLLFile* library)
    : CControl(makeTag("dlli")), binding_(record, library) {}

CDLLControl::~CDLLControl() { binding_.release(); }

int CDLLControl::isKeyDown(const CZylKey*) { return 0; }

int CDLLControl::isCommandDown(std::uint32_t) { return 0; }

// The axis and button slots get no record, so controls of one library can't be told apart by them.
bool CDLLControl::hasAxis(int index, SAxisAccess&) {
    return binding_.call(&SDLLCallbacks::DLLControlHasAxis, 0, index) != 0;
}

float CDLLControl::getAxis(int index, SAxisAccess&) {
    return binding_.call(&SDLLCallbacks::DLLControlAxisValue, 0.0f, index);
}

int CDLLControl::getButtonCount() { return binding_.call(&SDLLCallbacks::DLLControlButtonCount, 0); }

StringSB CDLLControl::getButtonName(std::uint32_t id) {
    char name[256] = {};
    // The slot expects two buffers; the second is supplied for it to write to and its text is then
    // ignored.
    char second[256] = {};
    binding_.callVoid(&SDLLCallbacks::DLLControlKeyName, id, name, second);
    name[255] = 0;
    return StringSB(name);
}

void CDLLControl::load() { binding_.call(&SDLLCallbacks::DLLControlReset, 0); }

// ---- key-binding holders ----

namespace {

// The target must be a CDLLScript, since the cast is unchecked; the constructor ensures this by
// making the script the target of its own key manager. A missing event is passed on as null and
// dropped in forwardPluginKey().
int scriptKeyBinding(CEventHandler* target, SCallbackItem*, std::intptr_t data) {
    CControlEvent* event = controlEventManager ? controlEventManager->currentEvent() : nullptr;
    static_cast<CDLLScript*>(target)->keyPressed(event, data);
    return 1;
}

}  // namespace

CDLLScript::CDLLScript(SDLLObject* record, CDLLFile* library)
    : binding_(record, library), controls_(new CControlManager(0)) {
    controls_->setTarget(this);
}

// The script owns its key manager. Unlike the window, view, camera and control destructors, this
// one makes no release() call.
CDLLScript::~CDLLScript() { delete controls_; }

void CDLLScript::bindKey(std::uint32_t keyTag, std::intptr_t userWord) {
    controls_->bindSdkKey(keyTag, &scriptKeyBinding, userWord);
    // Activation goes to null and back after each change of the bindings, so the manager is
    // activated again with the new set.
    controls_->setActive(nullptr);
    controls_->setActive(controls_);
}

void CDLLScript::unbindKey(std::uint32_t keyTag) {
    controls_->unbind(keyTag);
    controls_->setActive(nullptr);
    controls_->setActive(controls_);
}

void CDLLScript::keyPressed(CControlEvent* event, std::intptr_t data) { forwardPluginKey(event, data); }

void forwardPluginKey(CControlEvent* event, std::intptr_t data) {
    if (!event || !event->key) return;
    // A code stored on the event wins over the key's own. The low 16 bits are the key and the next
    // four the modifiers: 0x5001E gives key 0x1E and modifiers 5.
    const std::uint32_t word = event->code ? event->code : event->key->code();
    // The user word of a binding made for a plug-in object is that object's record.
    if (dllManager)
        dllManager->keyCallback(static_cast<std::int32_t>(event->key->idValue()),
                                static_cast<std::int32_t>(word & 0xFFFFu),
                                static_cast<std::int32_t>((word >> 16) & 0xFu), reinterpret_cast<SDLLObject*>(data));
}

// ---- the host objects of new plug-in objects ----

CStreamableObject* makeDLLHostObject(std::int32_t classTag, SDLLObject* record, const char* objectTag) {
    // The record is read at once, so it must not be null. The caller owns the returned object, and
    // null means either an unknown class tag or failed memory.
    auto* library = static_cast<CDLLFile*>(record->library);
    // Only the camera and the subsystem use this tag; a null string gives them 0.
    const std::uint32_t object = objectTag ? makeTag(objectTag) : 0;
    switch (static_cast<std::uint32_t>(classTag)) {
        case makeTag("gage"):
            return new (std::nothrow) CDLLGauge(record, library);
        case makeTag("cont"):
            return new (std::nothrow) CDLLControl(record, library);
        case makeTag("came"):
            return new (std::nothrow) CDLLCamera(record, library, object);
        case makeTag("subs"): {
            auto* dependent = new (std::nothrow) CDLLDependent(record, library, object);
            // The conversion names CSubsystem to fix which base the returned pointer goes through;
            // callers cast back the same way.
            return dependent ? static_cast<CSubsystem*>(dependent) : nullptr;
        }
        case makeTag("wobj"):
            return new (std::nothrow) CDLLObject(record, library);
        case makeTag("view"):
            return new (std::nothrow) CDLLView(record, library);
        default:
            return nullptr;
    }
}
