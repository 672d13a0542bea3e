/*
 * Runs the GPS head: update() looks the receiver up again on each call through the link read from
 * the panel, and drawing and mouse handling work on that pointer. Buttons 1 to 8 act on release,
 * the knob acts at once and repeats while dragged, and the power and page keys act on the press
 * alone. With no receiver, drawNeedles() and mouseDown() do nothing. A double click on the screen
 * area, or two quick presses on the bare face, open the GPS window.
 */
#include "cockpit/gauges/kinggps.h"

#include <cstdlib>

#include "core/input/mouse.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/situation.h"
#include "support/tag.h"
#include "ui/gps/gpswindow.h"
#include "ui/gps/kln89gps.h"

namespace {

// Areas in field order: 'ca01' to 'ca09', 'ca22', 'ca10' to 'ca21'.
constexpr std::uint8_t kKln89ButtonOrder[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kKln89Knob = 9;
constexpr int kKln89Power = 22;
constexpr int kKln89FirstPage = 10;
constexpr int kKln89LastPage = 20;
constexpr int kKln89Screen = 21;

// The receiver the link names: among the vehicle's radios, else among its subsystems (a
// receiver need not be in the radio list that the tuning heads use).
CKLN89GPSRadio* linkedReceiver(const SKingRadioLink& link, CVehicle* vehicle) {
    CRadio* found = link.find(vehicle);
    if (!found) found = findRadioSubsystem(vehicle, makeTag(link.uniqueId), link.unit);
    // The cast gives null both when nothing was found and when the radio found is of another
    // class, so one null test covers both.
    return dynamic_cast<CKLN89GPSRadio*>(found);
}

}  // namespace

CBKGPSKLN89Gauge::CBKGPSKLN89Gauge() : CKingAreaHead(22) {}

// The fields are listed by hand: one added to the class must be added here too, or copies get its
// default. knobTimer is not listed, so a copy starts at kKnobRest.
CBKGPSKLN89Gauge::CBKGPSKLN89Gauge(const CBKGPSKLN89Gauge& other)
    : CKingAreaHead(other),
      link(other.link),
      screenX(other.screenX),
      screenY(other.screenY),
      screenWidth(other.screenWidth),
      screenHeight(other.screenHeight) {
    radio = linkedReceiver(link, vehicle);
}

int CBKGPSKLN89Gauge::pressOrder(const std::uint8_t*& order) const {
    order = kKln89ButtonOrder;
    // The size in bytes is the count because the elements are single bytes. Areas 9 to 22 are left
    // out, so the base mouseDown() never takes them for buttons.
    return static_cast<int>(sizeof kKln89ButtonOrder);
}

void CBKGPSKLN89Gauge::classSignature(char (&out)[5]) const { kingHeadsSignature("kl89", out); }
void CBKGPSKLN89Gauge::addHelpLines(StringList& lines) const { kingHeadsHelpLines("CBKGPSKLN89Gauge", *this, lines); }

int CBKGPSKLN89Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("radi")) {
        // Just the link is stored here; radio follows at the next update().
        link.read(stream);
        return kHandled;
    }
    return CKingAreaHead::handleTag(tagText, stream);
}

void CBKGPSKLN89Gauge::update() {
    CGauge::update();
    radio = linkedReceiver(link, vehicle);
}

void CBKGPSKLN89Gauge::drawNeedles() {
    if (!radio) return;
    const bool on = radio->isActive() && radio->isPowerOn();
    for (int n = 1; n <= 8; ++n) drawArea(n, on ? 1 : 0);
    drawArea(kKln89Power, radio->isPowerOn() ? 1 : 0);
    if (!on) return;
    radio->setDisplaySize(CKLN89GPSRadio::kSmallDisplay);
    radio->drawAt(kingPlace(std::int64_t{x} + drawOffsetX + screenX),
                  kingPlace(std::int64_t{y} + drawOffsetY + screenY));
}

int CBKGPSKLN89Gauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    if (!radio) return 0;
    knobTimer = kKnobRest;
    if (CKingAreaHead::mouseDown(px, py, buttons, target)) return 1;
    if (CClickArea* knob = area(kKln89Knob); knob->contains(px, py)) {
        noteClick(knob);
        // The base did not set pressedArea, as the knob is not in pressOrder(). Left wins if both
        // buttons are down; another button holds the knob without sending a control.
        pressedArea = knob;
        if (buttons & 1)
            radio->command(CKLN89GPSRadio::kKnobLeft);
        else if (buttons & 2)
            radio->command(CKLN89GPSRadio::kKnobRight);
        if (target) *target = this;
        return 1;
    }
    if (CClickArea* power = area(kKln89Power); power->contains(px, py)) {
        noteClick(power);
        radio->command(CKLN89GPSRadio::kPowerSwitch);
        return 0;
    }
    for (int n = kKln89FirstPage; n <= kKln89LastPage; ++n) {
        if (!area(n)->contains(px, py)) continue;
        // Area 12 sends kFirstPageKey + 2, so the page controls must stay numbered in area order.
        radio->command(CKLN89GPSRadio::kFirstPageKey + n - kKln89FirstPage);
        return 0;
    }
    if (CClickArea* screen = area(kKln89Screen); screen->contains(px, py)) {
        noteClick(screen);
        return 0;
    }
    // Two quick presses on the bare face open the window as a double click on the screen does.
    const std::uint32_t now = kingHeadsNowMs();
    const std::uint32_t limit = situation && situation->mouseDevice ? situation->mouseDevice->doubleClickTime() : 0u;
    // A null lastClickedArea means the previous press hit the bare face. Without a mouse device
    // the limit is 0, and an unsigned difference is never below 0, so the window does not open
    // this way.
    if (!lastClickedArea && now - lastClickTime < limit) onDoubleClick(area(kKln89Screen));
    lastClickedArea = nullptr;
    lastClickTime = now;
    return 0;
}

int CBKGPSKLN89Gauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t) {
    const CClickArea* knob = area(kKln89Knob);
    if (!knob->contains(px, py)) return 1;
    knobTimer = kingHeadsAddStep(knobTimer);
    if (!radio || knobTimer <= kKnobInterval) return 1;
    // Restarting at 0 rather than kKnobRest makes the first wait just over 0.8125 s and the later
    // ones just over 0.1875 s.
    knobTimer = 0;
    const int d = knob->xFromCenter(px);
    const std::int32_t control = d <= 0 ? CKLN89GPSRadio::kKnobLeft : CKLN89GPSRadio::kKnobRight;
    // Integer division drops the remainder: 85 pixels send 2 controls, 39 send none and -40 sends
    // 1.
    for (int steps = std::abs(d / kKnobPixelsPerStep); steps > 0; --steps) radio->command(control);
    return 1;
}

int CBKGPSKLN89Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    const int pressed = areaNumber(pressedArea);
    // areaNumber() gives 0 for a null pointer, so pressedArea is followed only when it is a
    // button. This must come before the base mouseUp(), which clears it.
    if (radio && pressed >= 1 && pressed <= 8 && pressedArea->contains(px, py))
        radio->command(CKLN89GPSRadio::kFirstButton + pressed - 1);
    knobTimer = kKnobRest;
    return CKingAreaHead::mouseUp(px, py, buttons);
}

void CBKGPSKLN89Gauge::onDoubleClick(CClickArea* clicked) {
    if (radio && areaNumber(clicked) == kKln89Screen) openOrRaiseGPSWindow(*radio, vehicle);
}
