/*
 * Shows a number of hours as four digit pictures and a scrolling tenths strip. The description
 * gives two picture names, readFinished turns them into pictures got from the packed bitmap
 * manager, and drawNeedles asks for the value afresh and picks the parts to show. Both names must
 * be read before readFinished runs; while either picture is absent, nothing is drawn.
 */
#include "cockpit/gauges/hobbsmeter.h"

#include <cmath>
#include <cstdio>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "engine/bitmapmanager.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CHobbsMeterGauge::classRecord("CHobbsMeterGauge", makeTag("hobb"), &newObject<CHobbsMeterGauge>,
                                               &CGauge::classRecord, 0);

int CHobbsMeterGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("blak"):
            stream.readString(digitFramesName);
            return kHandled;
        case makeTag("whit"):
            stream.readString(tenthsStripName);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CHobbsMeterGauge::readFinished() {
    CGauge::readFinished();
    // Without the manager both pointers stay null, and drawNeedles then returns early.
    if (!packedBitmapManager) return;
    if (!digitFramesName.isEmpty()) digitFrames = packedBitmapManager->getBitmapSet(digitFramesName.text());
    if (!tenthsStripName.isEmpty()) tenthsStrip = packedBitmapManager->getBitmap(tenthsStripName.text());
}

void CHobbsMeterGauge::showHelp(int, int) {
    char line[64];
    std::snprintf(line, sizeof line, "%.1f %s", message.realValue(), translateText("hours"));
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void CHobbsMeterGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!digitFramesName.isEmpty()) findArtFile(digitFramesName.text(), list);
    if (!tenthsStripName.isEmpty()) findArtFile(tenthsStripName.text(), list);
}

void CHobbsMeterGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    const float shown = getBrightness();
    if (digitFrames) digitFrames->setBrightness(shown);
    if (tenthsStrip) tenthsStrip->setBrightness(shown);
}

void CHobbsMeterGauge::drawNeedles() {
    if (!message.responder || !digitFrames || digitFrames->count <= 0 || !digitFrames->frames || !tenthsStrip ||
        tenthsStrip->isEmpty())
        return;
    message.dispatch(kMessageGetData);
    double hours = message.realValue();
    // The counter only counts up: anything below 0 (or no number) shows 0000.
    if (!(hours > 0.0)) hours = 0.0;
    const double whole = std::trunc(hours);
    char digits[16];
    // Larger values are capped before the cast, which would be undefined for them. Four places is
    // a minimum, so 12345 prints five characters and the loop, reading the first four, shows 1234.
    std::snprintf(digits, sizeof digits, "%04d", whole < 2147483647.0 ? static_cast<int>(whole) : 2147483647);

    const int left = x + drawOffsetX, top = y + drawOffsetY;
    const int step = digitFrames->frames[0].width;
    for (int i = 0; i < 4; ++i) {
        const int digit = digits[i] - '0';
        // A set with fewer than ten pictures leaves a gap for each digit it lacks.
        if (digit < 0 || digit > 9 || digit >= digitFrames->count) continue;
        const CPackedBitmap& frame = digitFrames->frames[digit];
        frame.drawRegion(left + i * step, top, 0, 0, frame.width, frame.height);
    }

    const int stripHeight = tenthsStrip->height;
    const int cell = stripHeight / 11;
    // With a strip of 110 rows a cell is 10 rows, so a fraction of 0.5 starts at row 50, the top
    // of cell 5. The fraction is below 1, so the start stays under row 100 and the eleventh cell
    // can roll in after the 9.
    const int firstRow = static_cast<int>((hours - whole) * (stripHeight - cell));
    tenthsStrip->drawRegion(left + 4 * step, top, 0, firstRow, tenthsStrip->width, firstRow + cell);
}
