/*
 * Turns the face of an FMS unit into drawing and key events. One table of areas serves both: index
 * 0 is the screen, the rest are keys, and a key's index alone decides which event it sends.
 * Reading the panel fills the rectangles, readFinished gives them the gauge's position, and
 * fetchValue then looks up the FMS that drawing and clicks use. While none is found, clicks do
 * nothing and only the key frames are drawn.
 */
#include "cockpit/gauges/fmsgauge.h"

#include <algorithm>
#include <cstring>

#include "cockpit/gauges/areagauge.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/systems/fms.h"
#include "support/tag.h"

const SClassInfo CUniversalFMSGauge::classRecord("CUniversalFMSGauge", makeTag("ufms"), &newObject<CUniversalFMSGauge>,
                                                 &CBitmapGauge::classRecord, 0);

namespace {

// The order is the key map: moving an entry changes the event its key sends.
constexpr const char* kFmsAreaTags[CUniversalFMSGauge::kAreaCount] = {
    "scrn", "l1__", "l2__", "l3__", "l4__", "l5__", "r1__", "r2__", "r3__", "r4__", "r5__", "data", "nav_",
    "vnav", "dto_", "list", "prev", "fuel", "fpl_", "perf", "tune", "menu", "next", "back", "msg_", "dim_",
    "+-__", "entr", "1___", "2___", "3___", "4___", "5___", "6___", "7___", "8___", "9___", "0___", "A___",
    "B___", "C___", "D___", "E___", "F___", "G___", "H___", "I___", "J___", "K___", "L___", "M___", "N___",
    "O___", "P___", "Q___", "R___", "S___", "T___", "U___", "V___", "W___", "X___", "Y___", "Z___"};

constexpr int kFirstLineArea = 1;
constexpr int kFirstFunctionArea = kFirstLineArea + CUniversalFMSGauge::kLineKeys;
constexpr int kFirstDigitArea = kFirstFunctionArea + CUniversalFMSGauge::kFunctionKeys;
constexpr int kFirstLetterArea = kFirstDigitArea + CUniversalFMSGauge::kDigitKeys;

// Area rectangles come from the panel file; kept within this reach their sums stay in range.
constexpr std::int32_t kFmsReach = 1 << 20;

// Needs an area of 1 or more, since 0 is the screen and would come out as line key -1. Area 28
// gives digit (0 + 1) % 10 = 1, area 37 gives 10 % 10 = 0, and area 63 gives letter 25.
void sendFmsKey(CFMSys& fms, int area) {
    if (area < kFirstFunctionArea) {
        fms.lineKey(area - kFirstLineArea);
    } else if (area < kFirstDigitArea) {
        fms.functionKey(area - kFirstFunctionArea);
    } else if (area < kFirstLetterArea) {
        // '1___' to '9___', then '0___'.
        fms.digitKey((area - kFirstDigitArea + 1) % 10);
    } else {
        fms.letterKey(area - kFirstLetterArea);
    }
}

}  // namespace

CUniversalFMSGauge::CUniversalFMSGauge() {
    for (int i = 0; i < kAreaCount; ++i) std::memcpy(areas[i].name, kFmsAreaTags[i], 4);
}

int CUniversalFMSGauge::handleTag(const char* tagText, CStream& stream) {
    if (readNamedArea(areas, kAreaCount, tagText, stream, kFmsReach)) return kHandled;
    return readPictureOrGaugeTag(*this, tagText, stream);
}

void CUniversalFMSGauge::readFinished() {
    CBitmapGauge::readFinished();
    // Clamped before the areas take the position, so that they and the drawing work from the same
    // bounded origin.
    x = std::clamp(x, -kFmsReach, kFmsReach);
    y = std::clamp(y, -kFmsReach, kFmsReach);
    for (CClickArea& each : areas) each.setOffset(x, y);
}

void CUniversalFMSGauge::fetchValue() {
    CGauge::fetchValue();
    // A responder of another type casts to null and counts as no FMS.
    fms = message.responder ? dynamic_cast<CFMSys*>(message.responder) : nullptr;
    if (!fms) return;
    const CClickArea& screen = areas[0];
    const std::int32_t w = screen.right - screen.left, h = screen.bottom - screen.top;
    // Every page clears the block it draws in: a new one only when the size changes.
    if (!fms->pixelBuffer() || fms->width != w || fms->height != h) fms->setLayout(w, h);
}

void CUniversalFMSGauge::drawNeedles() {
    // The area edges are relative to the gauge, so its position is added here.
    const std::int32_t x0 = x + std::clamp(drawOffsetX, -kFmsReach, kFmsReach);
    const std::int32_t y0 = y + std::clamp(drawOffsetY, -kFmsReach, kFmsReach);
    if (fms && fms->isActive()) fms->blitTo(x0 + areas[0].left, y0 + areas[0].top);
    for (int i = 1; i < kAreaCount; ++i) areas[i].drawFrame(x0, y0, 0);
}

int CUniversalFMSGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler**) {
    if (!fms) return 0;
    for (int i = 1; i < kAreaCount; ++i)
        if (areas[i].contains(px, py)) sendFmsKey(*fms, i);
    return 0;
}

// The panel offers a held button to the gauge under the pointer every frame: one press is one
// key, however long it is held.
int CUniversalFMSGauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t) { return 0; }

void CUniversalFMSGauge::showHelp(int px, int py) {
    StringSB text;
    for (const CClickArea& each : areas) {
        // An area without help text of its own does not end the search; a later one under the
        // point may still answer.
        if (!each.contains(px, py) || !each.showHelp(text)) continue;
        drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
        return;
    }
    CGauge::showHelp(px, py);
}

int CUniversalFMSGauge::setCursor(std::int32_t px, std::int32_t py) {
    for (const CClickArea& each : areas)
        if (each.contains(px, py)) return each.setCursor(this);
    return CGauge::setCursor(px, py);
}

void CUniversalFMSGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (const CClickArea& each : areas) each.findArtFiles(list);
}
