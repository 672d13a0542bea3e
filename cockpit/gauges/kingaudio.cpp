/*
 * Draws an audio panel face and turns clicks on it into switch changes on the vehicle's audio
 * radio. The panel text names the radio through a link, update looks it up again on each call, and
 * drawing and clicks do nothing to a radio while the pointer is null. Areas 1 to 10 are source
 * buttons, 11 to 13 blinking marker lamps and 15 the selector knob. Drawing reads its light and
 * selector states from the radio, so a click shows up through the radio's answer and not through
 * state kept here; just the blink timers and phases belong to the gauge.
 */
#include "cockpit/gauges/kingaudio.h"

#include "core/base/framestep.h"
#include "core/object/registry.h"
#include "core/radio/audiopanel.h"
#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CBKAudioKMA26Gauge::classRecord("CBKAudioKMA26Gauge", makeTag("kma2"), &newObject<CBKAudioKMA26Gauge>,
                                                 &CBitmapGauge::classRecord, 0);

CBKAudioKMA26Gauge::CBKAudioKMA26Gauge() : CKingAreaHead(17) {}

namespace {

// The source buttons' switches in button order, each toggled by -1.
using AudioSourceToggle = void (CAudioPanelRadio::*)(std::int32_t);
// Entry n - 1 must act on the same switch whose bit sourceBit(n) gives, or a button would toggle
// one source and light for another.
constexpr AudioSourceToggle kAudioSourceToggles[10] = {&CAudioPanelRadio::selectCom1, &CAudioPanelRadio::selectCom2,
                                                       &CAudioPanelRadio::selectCom3, &CAudioPanelRadio::selectNav1,
                                                       &CAudioPanelRadio::selectNav2, &CAudioPanelRadio::selectMarker1,
                                                       &CAudioPanelRadio::selectDme1, &CAudioPanelRadio::selectAdf1,
                                                       &CAudioPanelRadio::selectAux,  &CAudioPanelRadio::selectMonitor};

}  // namespace

std::uint32_t CBKAudioKMA26Gauge::sourceBit(int n) {
    // The bits have gaps and do not rise steadily (button 8 gives 0x10000, button 9 gives 0x800),
    // so they come from a table and not from a shift. Numbers outside 1 to 10 give 0.
    static constexpr std::uint32_t kBits[10] = {0x2, 0x4, 0x8, 0x10, 0x20, 0x80, 0x200, 0x10000, 0x800, 0x1000};
    return n >= 1 && n <= 10 ? kBits[n - 1] : 0u;
}

int CBKAudioKMA26Gauge::selectorFrame(std::int32_t position) {
    switch (position) {
        case 2:
            return 1;
        case 4:
            return 2;
        case 8:
            return 3;
        case 16:
            return 4;
        default:
            return 0;
    }
}

int CBKAudioKMA26Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("radi")) {
        link.read(stream);
        return kHandled;
    }
    return CKingAreaHead::handleTag(tagText, stream);
}

void CBKAudioKMA26Gauge::update() {
    CGauge::update();
    // The cast leaves null when the link finds nothing or finds a radio of another kind.
    radio = dynamic_cast<CAudioPanelRadio*>(link.find(vehicle));
}

int CBKAudioKMA26Gauge::pressOrder(const std::uint8_t*& order) const {
    // Areas 11 to 13, the marker lamps, are left out. The entries are one byte each, which is why
    // sizeof gives their count.
    static constexpr std::uint8_t kOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17};
    order = kOrder;
    return static_cast<int>(sizeof kOrder);
}

void CBKAudioKMA26Gauge::drawNeedles() {
    if (!radio) return;
    for (int n = 1; n <= 10; ++n) drawArea(n, radio->light(sourceBit(n)) ? 1 : 0);
    static constexpr std::uint32_t kMarkerBits[3] = {CAudioPanelRadio::kOuterMarker, CAudioPanelRadio::kMiddleMarker,
                                                     CAudioPanelRadio::kInnerMarker};
    for (int lamp = 0; lamp < 3; ++lamp) {
        // The timers run whether or not a marker is lit, so a lamp that comes on joins its blink
        // at the current phase. The step past the limit is dropped, not carried over.
        blinkTimers[lamp] += frameStep;
        if (blinkTimers[lamp] > kBlinkLimits[lamp]) {
            blinkTimers[lamp] = 0;
            blinkPhases[lamp] ^= 1;
        }
    }
    for (int lamp = 0; lamp < 3; ++lamp)
        drawArea(11 + lamp, radio->light(kMarkerBits[lamp]) && blinkPhases[lamp] == 1 ? 1 : 0);
    drawArea(15, selectorFrame(radio->selectorPosition()));
}

int CBKAudioKMA26Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // The release point is not tested, so the pressed area acts wherever the button goes up. For
    // the knob, bit 0 of buttons steps down and any other value steps up.
    const int n = areaNumber(pressedArea);
    if (n != 0 && radio) {
        if (n <= 10) {
            (radio->*kAudioSourceToggles[n - 1])(-1);
        } else if (n == 15) {
            (buttons & 1) ? radio->selectorDown() : radio->selectorUp();
        }
    }
    return CKingAreaHead::mouseUp(px, py, buttons);
}

void CBKAudioKMA26Gauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBKAudioKMA26Gauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBKAudioKMA26Gauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }
