/*
 * Turns a heading into a strip of a wide ribbon picture and draws it. The tags supply the
 * picture's name and the pixel measures, and readFinished then loads the picture. Each drawing
 * asks the subsystem for its heading again and lets compassRibbonLeft choose the first column; the
 * help box asks in the same way.
 */
#include "cockpit/gauges/compass.h"

#include <cmath>
#include <cstdio>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CBasicCompassGauge::classRecord("CBasicCompassGauge", makeTag("comp"),
                                                 &newObject<CBasicCompassGauge>, &CBitmapGauge::classRecord, 0);

// North one turn right of the first is centred at heading 0; the window then moves back by a
// turn to the first north.
std::int32_t compassRibbonLeft(double heading, std::int32_t northOrigin, std::int32_t turnWidth,
                               std::int32_t windowWidth) {
    const double secondNorth = static_cast<double>(northOrigin) + turnWidth;
    // With north at 100, a turn of 720 and a window of 80, heading 90 gives 820 - 180 - 40 = 600.
    // The cast drops the fraction.
    auto left = static_cast<std::int32_t>(secondNorth - heading * turnWidth * (1.0 / 360.0) - windowWidth / 2);
    if (left < 0)
        left += turnWidth - windowWidth;
    else if (left + windowWidth / 2 >= secondNorth)
        left -= turnWidth;
    return left;
}

int CBasicCompassGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
        case makeTag("imag"):
        case makeTag("over"):
            return CBitmapGauge::handleTag(tagText, stream);
        case makeTag("comp"):
            stream.readString(ribbonName);
            return kHandled;
        case makeTag("wind"):
            stream.readInt(windowWidth);
            return kHandled;
        case makeTag("orgx"):
            stream.readInt(northOrigin);
            return kHandled;
        case makeTag("nton"):
            stream.readInt(turnWidth);
            return kHandled;
        default:
            // Tags not named above go straight to CGauge, past CBitmapGauge, so a picture tag of
            // the base needs its own case here.
            return CGauge::handleTag(tagText, stream);
    }
}

void CBasicCompassGauge::readFinished() {
    CBitmapGauge::readFinished();
    if (!ribbonName.isEmpty()) ribbon.loadPBM(ribbonName.text());
}

double CBasicCompassGauge::heading() {
    if (!message.responder) return 0.0;
    message.dispatch(kMessageGetData);
    // compassRibbonLeft expects [0, 360), and a subsystem may answer outside it: -90 becomes 270.
    return wrap360(message.realValue());
}

void CBasicCompassGauge::drawNeedles() {
    const std::int32_t left = compassRibbonLeft(heading(), northOrigin, turnWidth, windowWidth);
    ribbon.drawRegion(x + drawOffsetX, y + drawOffsetY, left, 0, left + windowWidth, ribbon.height);
}

void CBasicCompassGauge::showHelp(int, int) {
    char line[32];
    // Truncated rather than rounded, so 359.9 reads 359 and never 360.
    std::snprintf(line, sizeof line, "%d%c", static_cast<int>(heading()), 175);
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void CBasicCompassGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    if (!ribbonName.isEmpty()) findArtFile(ribbonName.text(), list);
}

void CBasicCompassGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    ribbon.setBrightness(getBrightness());
}
