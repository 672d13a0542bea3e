// How a gauge takes the mouse and the keys: the panel's mouse entries, its cursor, the hold and
// the key bindings that plug-in gauges receive through the plug-in host.
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gauge.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/sim/situation.h"

namespace {

// Stands in while no callback is set, so onKey can call through the pointer without a null test.
void silentGaugeKeyCallback(std::uint32_t, std::uint32_t, std::int32_t, std::intptr_t) {}

GaugeKeyCallback gaugeKeyCallback = &silentGaugeKeyCallback;

// A bound key fired: the binding's target is the gauge's handler part. A binding whose user
// value is 0 is called without its key, so the running event gives it.
int gaugeKeyBinding(CEventHandler* target, SCallbackItem* item, std::intptr_t user) {
    auto* gauge = dynamic_cast<CGauge*>(target);
    if (!gauge) return 0;
    CZylKey* key = static_cast<CZylKey*>(item);
    if (!key && controlEventManager && controlEventManager->currentEvent()) key = controlEventManager->currentEvent()->key;
    gauge->onKey(key, user);
    return 1;
}

// Packs the low four modifier bits above the 16-bit key code: code 0x41 with modifiers 2 gives
// 0x20041. Binding and unbinding both go through here, so the same pair names the same key.
std::uint32_t gaugeKeyOf(std::uint32_t code, std::uint32_t modifiers) {
    return ((modifiers & 0xFu) << 16) | (code & 0xFFFFu);
}

}  // namespace

void setGaugeKeyCallback(GaugeKeyCallback callback) {
    gaugeKeyCallback = callback ? callback : &silentGaugeKeyCallback;
}

// ---- the mouse ----

int CGauge::mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler**) { return 0; }

// By default a drag counts as another press. It passes a null target, so an override of mouseDown
// must test the pointer before writing to it.
int CGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    return mouseDown(px, py, buttons, nullptr);
}

// Applies the panel's scroll before the virtual mouseDrag: with a scroll of (30, 10), the point
// (100, 200) becomes (130, 190). Note the opposite signs for x and y; mouseUpEntry does the same.
int CGauge::mouseDragEntry(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (panel) {
        int scrollX = 0, scrollY = 0;
        panel->getScroll(scrollX, scrollY);
        px += scrollX;
        py -= scrollY;
    }
    return mouseDrag(px, py, buttons);
}

int CGauge::mouseMove(std::int32_t px, std::int32_t py) { return setCursor(px - drawOffsetX, py - drawOffsetY); }

int CGauge::mouseUpEntry(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (panel) {
        int scrollX = 0, scrollY = 0;
        panel->getScroll(scrollX, scrollY);
        px += scrollX;
        py -= scrollY;
    }
    return mouseUp(px, py, buttons);
}

int CGauge::pointerDownFrom(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler*) {
    return mouseDown(px, py, buttons, nullptr);
}

// Goes through the drag path, with the scroll applied, and reaches mouseDown only where mouseDrag
// is not overridden. pointerDownFrom calls mouseDown directly with the point as given.
int CGauge::pointerDown(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    return mouseDragEntry(px, py, buttons);
}

int CGauge::pointerOver(std::int32_t px, std::int32_t py) { return mouseMove(px, py); }

int CGauge::pointerUp(std::int32_t px, std::int32_t py, std::int32_t buttons) { return mouseUpEntry(px, py, buttons); }

// Reports 1 whenever the gauge has a cursor, even if there is no situation to show it in.
int CGauge::setCursor(std::int32_t, std::int32_t) {
    if (!cursor) return 0;
    if (situation) situation->setWindowCursor(cursor, this);
    return 1;
}

// ---- hold and activity ----

void CGauge::startHold() {
    holdBindings->setActive(holdBindings);
    stateFlags |= kHolding;
}

void CGauge::stopHold() {
    holdBindings->setActive(nullptr);
    stateFlags &= ~kHolding;
}

// Switching off also ends the attention marker; switching on does not bring it back.
void CGauge::setActive(int on) {
    keyBindings->setActive(on ? keyBindings : nullptr);
    if (!on) stopHighlight();
}

// ---- keys ----

void CGauge::refreshKeyBindings() {
    if (!keyBindings->attached()) return;
    keyBindings->setActive(nullptr);
    keyBindings->setActive(keyBindings);
}

// `user` comes back unchanged through gaugeKeyBinding and onKey to the plug-in callback.
void CGauge::bindKey(std::uint32_t keyId, std::intptr_t user) {
    keyBindings->bindSdkKey(keyId, &gaugeKeyBinding, user);
    refreshKeyBindings();
}

void CGauge::bindKeyCode(std::uint32_t code, std::uint32_t modifiers, std::intptr_t user) {
    bindKey(gaugeKeyOf(code, modifiers), user);
}

void CGauge::unbindKey(std::uint32_t keyId) {
    keyBindings->unbind(keyId);
    refreshKeyBindings();
}

void CGauge::unbindKeyCode(std::uint32_t code, std::uint32_t modifiers) { unbindKey(gaugeKeyOf(code, modifiers)); }

void CGauge::onKey(CZylKey* key, std::intptr_t user) {
    if (!key) return;
    gaugeKeyCallback(key->idValue(), key->code() & 0xFFFFu, 0, user);
}
