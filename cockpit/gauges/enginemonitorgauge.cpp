/*
 * Shows an engine monitor's readings on the panel and turns clicks into page choices or display
 * modes. handleTag collects the click areas, bitmap names and the temperature message,
 * readFinished then loads the bitmaps and places the areas, and fetchValue binds the two systems
 * by message. drawNeedles and mouseDown both depend on the bound monitor and meet in displayFlags:
 * a click changes the flags, and the next drawing reads them. The gauge keeps no copy of the
 * readings, so the monitor is asked again at each drawing.
 */
#include "cockpit/gauges/enginemonitorgauge.h"

#include <cstdio>
#include <cstring>

#include "cockpit/gauges/areagauge.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/object/registry.h"
#include "core/subsystems/indicators.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

const SClassInfo CRoverazEngineMonitorGauge::classRecord("CRoverazEngineMonitorGauge", makeTag("pmem"),
                                                         &newObject<CRoverazEngineMonitorGauge>, &CGauge::classRecord,
                                                         0);

namespace {

struct SMonitorButton {
    const char* tag;   // in the panel file
    const char* id;    // the click area's
    const char* page;  // the monitor page it selects; none for the display buttons
};
// Row order is the index into areas. Rows 0 to 5 have no page, while rows 6 to 15 must name one,
// because mouseDown passes it to makeTag without a null check.
constexpr SMonitorButton kMonitorButtons[CRoverazEngineMonitorGauge::kAreaCount] = {
    {"fuel", "fuel", nullptr}, {"inst", "inst", nullptr}, {"blk_", "blk ", nullptr}, {"fill", "fill", nullptr},
    {"pwr_", "pwr ", nullptr}, {"set_", "set ", nullptr}, {"MAP_", "MAP ", "gMAP"},  {"RPM_", "RPM ", "gRPM"},
    {"TIT_", "TIT ", "gTIT"},  {"FF__", "FF  ", "gFMS"},  {"OT__", "OT  ", "gOT_"},  {"OP__", "OP  ", "gOP_"},
    {"CHT_", "CHT ", "gCHT"},  {"VAC_", "VAC ", "gVAC"},  {"LQTY", "LQTY", "gLQY"},  {"RQTY", "RQTY", "gRQY"}};
constexpr int kBlankButton = 2;
constexpr int kOATButton = 4;
constexpr int kFirstPageButton = 6;

// The monitor's (row, column) of each text field, in field order.
constexpr int kMonitorFieldIndex[CRoverazEngineMonitorGauge::kFields][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};

// An empty bitmap, as when the panel names no file for that colour, or a point that
// gaugeScreenPoint rejects draws nothing.
void drawMonitorLight(const CPackedBitmap& light, std::int64_t x, std::int64_t y) {
    std::int32_t sx = 0, sy = 0;
    if (!light.isEmpty() && gaugeScreenPoint(x, y, sx, sy)) light.draw(sx, sy);
}

}  // namespace

CRoverazEngineMonitorGauge::CRoverazEngineMonitorGauge() {
    oatMessage.receiver = this;
    // Each id is exactly four characters, padded with spaces where needed, so this copy writes no
    // terminator.
    for (int i = 0; i < kAreaCount; ++i) std::strncpy(areas[i].name, kMonitorButtons[i].id, 4);
}

void CRoverazEngineMonitorGauge::readFinished() {
    CGauge::readFinished();
    if (!redLightName.isEmpty()) redLight.loadPBM(redLightName.text());
    if (!greenLightName.isEmpty()) greenLight.loadPBM(greenLightName.text());
    if (!yellowLightName.isEmpty()) yellowLight.loadPBM(yellowLightName.text());
    // The offset has to wait until here, when the gauge's own x and y have been read.
    for (CClickArea& area : areas) area.setOffset(x, y);
}

int CRoverazEngineMonitorGauge::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // Tags are compared as packed 32-bit numbers, and the button table is searched before the
    // gauge's other tags.
    for (int i = 0; i < kAreaCount; ++i)
        if (tag == makeTag(kMonitorButtons[i].tag)) {
            areas[i].readFrom(stream, 1);
            return kHandled;
        }
    switch (tag) {
        case makeTag("rlit"):
            stream.readString(redLightName);
            return kHandled;
        case makeTag("glit"):
            stream.readString(greenLightName);
            return kHandled;
        case makeTag("ylit"):
            stream.readString(yellowLightName);
            return kHandled;
        case makeTag("oatM"):
            readMessage(&stream, &oatMessage);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CRoverazEngineMonitorGauge::fetchValue() {
    CGauge::fetchValue();
    // A responder of another class gives null, which turns off drawing and clicks. With no
    // responder the earlier pointer stays.
    if (message.responder) monitor = dynamic_cast<CEngineMonitor*>(message.responder);
    if (!oatMessage.specified) return;
    oatMessage.send(kMessageGetData, oatMessage.group, oatMessage.system);
    if (oatMessage.responder) oatSystem = dynamic_cast<CDigitalClockOATSystem*>(oatMessage.responder);
}

void CRoverazEngineMonitorGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (cursor) cursor->addDependencies(list);
    for (const StringSB* name : {&redLightName, &greenLightName, &yellowLightName})
        if (!name->isEmpty()) findArtFile(name->text(), list);
}

int CRoverazEngineMonitorGauge::setCursor(std::int32_t px, std::int32_t py) {
    // Where areas overlap, the first in table order sets the cursor.
    for (CClickArea& area : areas)
        if (area.contains(px, py)) return area.setCursor(this);
    return 0;
}

void CRoverazEngineMonitorGauge::drawNeedles() {
    // An inactive monitor shows neither text nor lights, yet mouseDown tests just for null, so the
    // buttons still work then.
    if (!monitor || !monitor->isActive()) return;
    // Sums are taken in 64 bits so that large panel coordinates cannot overflow before
    // gaugeScreenPoint makes 32-bit ones.
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY;
    CBitFont* digits = uiFontDigi;
    CBitFont* small = uiFontTiny;
    if (!(displayFlags & kBlanked) && digits) {
        CBitFont::setTrueColor(215, 90, 0);
        // Labels start one pixel below the tallest digit: with a 9-pixel font, a value at row 15
        // has its label at row 25.
        const std::int64_t labelDrop = std::int64_t{digits->tallestGlyph} + 1;
        for (int f = 0; f < kFields; ++f) {
            StringSB value, label;
            // Without a bound clock the flag has no effect and the fourth field keeps the
            // monitor's own reading.
            if (f == kFields - 1 && (displayFlags & kShowOAT) && oatSystem) {
                char text[32];
                // The cast drops the fraction towards zero, so -0.5 shows as "0 C".
                std::snprintf(text, sizeof text, "%d C", static_cast<int>(oatSystem->temperature(8)));
                value = text;
                label = "OAT";
            } else {
                monitor->getField(kMonitorFieldIndex[f][0], kMonitorFieldIndex[f][1], value, label);
            }
            const std::int64_t fx = left + fieldPositions[f].x, fy = top + fieldPositions[f].y;
            drawGaugeText(digits, value.text(), fx, fy);
            drawGaugeText(small, label.text(), fx, fy + labelDrop);
        }
    }
    // The monitor counts light pairs from 1, the position table from 0.
    for (int k = 1; k <= kLightPairs; ++k) {
        const SPoint& green = lightPositions[k - 1][0];
        const SPoint& red = lightPositions[k - 1][1];
        if (monitor->firstLight(k)) drawMonitorLight(greenLight, left + green.x, top + green.y);
        if (monitor->secondLight(k)) drawMonitorLight(redLight, left + red.x, top + red.y);
    }
}

int CRoverazEngineMonitorGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler**) {
    if (!monitor) return 0;
    for (int i = 0; i < kFirstPageButton; ++i) {
        if (!areas[i].contains(px, py)) continue;
        // Clearing the other flag first keeps the two modes exclusive, and the XOR toggles this
        // one. From kShowOAT (1), blank gives 2, and a second press gives 0, not the temperature
        // again.
        if (i == kBlankButton)
            displayFlags = (displayFlags & ~kShowOAT) ^ kBlanked;
        else if (i == kOATButton)
            displayFlags = (displayFlags & ~kBlanked) ^ kShowOAT;
        else
            displayFlags = 0;
    }
    for (int i = kFirstPageButton; i < kAreaCount; ++i)
        if (areas[i].contains(px, py)) {
            // A page choice ends blanking and the temperature display, so the chosen page's text
            // is visible at once.
            displayFlags = 0;
            monitor->selectGauge(makeTag(kMonitorButtons[i].page), 1);
            break;
        }
    return 0;
}
