/*
 * Draws two DME indicators and hands clicks on their knobs to the radio panel behind them. Each
 * gauge finds its panel in fetchValue by casting the message's responder; without one it shows no
 * readouts and clicks do nothing. Places come from the panel file relative to the gauge, and
 * readFinished gives the click areas the gauge's position once all tags are read. While drawing,
 * the panel supplies the text and the gauge sets it in place and adds the unit labels. Both gauges
 * share the helpers for text colour, cursors and art lists.
 */
#include "cockpit/gauges/dmegauges.h"

#include <cstring>

#include "cockpit/gauges/areagauge.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/object/registry.h"
#include "core/radio/dmepanel.h"
#include "engine/bitfont.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/uifonts.h"

const SClassInfo CDMEIndicatorGauge::classRecord("CDMEIndicatorGauge", makeTag("dmei"), &newObject<CDMEIndicatorGauge>,
                                                 &CGauge::classRecord, 0);
const SClassInfo CDME2IndicatorGauge::classRecord("CDME2IndicatorGauge", makeTag("dme2"),
                                                  &newObject<CDME2IndicatorGauge>, &CGauge::classRecord, 0);

namespace {

// The tag's presence is what turns a readout on: a field the panel file never names keeps shown
// false and is skipped in drawing, while one placed at 0, 0 is still drawn.
void readDMEField(CStream& stream, SDMEField& field) {
    stream.readInt(field.x);
    stream.readInt(field.y);
    field.shown = true;
}

// Texts without a decimal point stand 2 pixels further right, under the digits of one with it.
std::int64_t pointShift(const StringSB& text) { return std::strchr(text.text(), '.') ? 0 : 2; }

// The colour is set on the font class, not on one font, so it has to come before the texts are
// drawn and holds for digits and labels alike.
void setDMETextColour() { CBitFont::setTrueColor(215, 90, 0); }

// The first area in the list that contains the point decides, and only if it has a cursor of its
// own; otherwise the gauge's cursor is used.
int cursorOverAreas(CGauge& gauge, std::initializer_list<CClickArea*> areas, std::int32_t px, std::int32_t py) {
    CClickArea* area = firstAreaAt(areas, px, py);
    if (area && area->cursor) return area->setCursor(&gauge);
    // The qualified name is needed: the setCursor overrides of both gauges call this helper, so a
    // virtual call here would come straight back and recurse without end.
    return gauge.CGauge::setCursor(px, py);
}

void listAreaArt(CMouseCursor* cursor, std::initializer_list<CClickArea*> areas, StringList& list) {
    if (cursor) cursor->addDependencies(list);
    for (CClickArea* area : areas) area->findArtFiles(list);
}

}  // namespace

// ---- the first indicator ----

CDMEIndicatorGauge::CDMEIndicatorGauge() : digitFont(uiFontDigi), labelFont(uiFontTiny) {}

// The offset waits for the end of reading because <size>, which places the gauge, may stand after
// <knob> in the file.
void CDMEIndicatorGauge::readFinished() {
    CGauge::readFinished();
    knob.setOffset(x, y);
}

int CDMEIndicatorGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("dist"):
            readDMEField(stream, distanceField);
            return kHandled;
        case makeTag("sped"):
            readDMEField(stream, speedField);
            return kHandled;
        case makeTag("time"):
            readDMEField(stream, timeField);
            return kHandled;
        case makeTag("hold"):
            holdAllowed = true;
            return kHandled;
        case makeTag("knob"):
            knob.readFrom(stream, 1);
            return kHandled;
        case makeTag("tiny"):
            // Both fonts change together, so that the labels stay smaller than the digits they
            // stand beside.
            digitFont = uiFontTiny;
            labelFont = uiFontMicr;
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CDMEIndicatorGauge::fetchValue() {
    CGauge::fetchValue();
    // A responder of another class makes the cast null and so unbinds the panel; with no responder
    // at all the earlier binding stays.
    if (message.responder) dmePanel = dynamic_cast<CDMEPanel*>(message.responder);
}

void CDMEIndicatorGauge::showHelp(int, int) {
    // Stays an empty string, not null, when there is no panel or its mode is none of the three
    // below.
    const char* second = "";
    if (dmePanel) {
        switch (dmePanel->getMode()) {
            case CDMEPanel::kNav1:
                second = translateText("NAV1");
                break;
            case CDMEPanel::kNav2:
                second = translateText("NAV2");
                break;
            case CDMEPanel::kHold:
                second = translateText("NAV Hold");
                break;
            default:
                break;
        }
    }
    drawHelpBox(helpText.text(), second, nullptr, nullptr, -1);
}

void CDMEIndicatorGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    listAreaArt(cursor, {&knob}, list);
}

int CDMEIndicatorGauge::setCursor(std::int32_t px, std::int32_t py) { return cursorOverAreas(*this, {&knob}, px, py); }

void CDMEIndicatorGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    knob.setBrightness(level);
}

// The readouts need an active panel and both fonts. The knob is drawn in any case, so an unpowered
// indicator still shows its selector.
void CDMEIndicatorGauge::drawNeedles() {
    // Widened before adding, so that a position plus a large draw offset cannot overflow 32 bits.
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY;
    if (dmePanel && dmePanel->isActive() && digitFont && labelFont) {
        StringSB distance, time, speed;
        dmePanel->distanceText(distance);
        dmePanel->timeText(time);
        dmePanel->speedText(speed);
        setDMETextColour();
        const std::int64_t w = digitFont->widestGlyph;
        if (distanceField.shown) {
            const std::int64_t fx = left + distanceField.x, fy = top + distanceField.y;
            // Only the digits are shifted. The label is measured from the unshifted fx, so "NM"
            // stays still when the decimal point comes and goes.
            drawGaugeText(digitFont, distance.text(), fx + pointShift(distance), fy);
            // The label stands three of the widest glyphs and one pixel to the right: with glyphs
            // 4 wide that is 3 * 4 + 1 = 13 pixels from the field.
            drawGaugeText(labelFont, "NM", fx + 3 * w + 1, fy + 7);
        }
        if (speedField.shown) {
            const std::int64_t fx = left + speedField.x, fy = top + speedField.y;
            drawGaugeText(digitFont, speed.text(), fx, fy);
            drawGaugeText(labelFont, "KT", fx + 3 * w + 1, fy + 7);
        }
        if (timeField.shown) {
            const std::int64_t fx = left + timeField.x, fy = top + timeField.y;
            drawGaugeText(digitFont, time.text(), fx, fy);
            // Room for two glyphs here, not three, so with the same font the label stands at 2 * 4
            // + 1 = 9.
            drawGaugeText(labelFont, "MIN", fx + 2 * w + 1, fy + 7);
        }
    }
    drawAreaFrame(knob, left, top);
}

// Returns 0 even when the knob was hit and leaves the target alone, so the press is not claimed
// for drags or a release. Buttons other than 1 and 2 turn nothing, but the frame is still matched
// to the mode.
int CDMEIndicatorGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler**) {
    if (!knob.contains(px, py) || !dmePanel) return 0;
    if (buttons == 1)
        dmePanel->knobLeft(holdAllowed ? 1 : 0);
    else if (buttons == 2)
        dmePanel->knobRight(holdAllowed ? 1 : 0);
    // Read after the turn, so the frame shows the new position. With hold allowed the knob's
    // frames run NAV1, hold, NAV2 as 0, 1, 2; without it NAV2 moves down to frame 1.
    switch (dmePanel->getMode()) {
        case CDMEPanel::kNav1:
            knob.setFrame(0);
            break;
        case CDMEPanel::kNav2:
            knob.setFrame(holdAllowed ? 2 : 1);
            break;
        case CDMEPanel::kHold:
            // If the panel is on hold but this gauge does not allow it, the knob keeps the frame
            // it had.
            if (holdAllowed) knob.setFrame(1);
            break;
        default:
            break;
    }
    return 0;
}

// ---- the second indicator ----

void CDME2IndicatorGauge::readFinished() {
    CGauge::readFinished();
    // Every area that mouseDown tests must be in this list, or its clicks would be looked for at
    // the wrong place.
    for (CClickArea* area : {&channelKnob, &selectKnob, &powerSwitch}) area->setOffset(x, y);
}

int CDME2IndicatorGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("left"):
            stream.readInt(leftX);
            stream.readInt(leftY);
            return kHandled;
        case makeTag("rght"):
            stream.readInt(rightX);
            stream.readInt(rightY);
            return kHandled;
        case makeTag("hold"):
            holdAllowed = 1;
            return kHandled;
        case makeTag("ch__"):
            channelKnob.readFrom(stream, 1);
            return kHandled;
        case makeTag("sel_"):
            selectKnob.readFrom(stream, 1);
            return kHandled;
        case makeTag("pwr_"):
            powerSwitch.readFrom(stream, 1);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CDME2IndicatorGauge::fetchValue() {
    CGauge::fetchValue();
    // The two panel classes are told apart here: a responder that is not a CDME2Panel gives null,
    // and the gauge stays blank.
    if (message.responder) dmePanel = dynamic_cast<CDME2Panel*>(message.responder);
}

void CDME2IndicatorGauge::showHelp(int px, int py) {
    // The gauge's own help appears only when no area under the pointer supplied any.
    if (!showAreaHelp(*this, {&channelKnob, &selectKnob, &powerSwitch}, px, py)) CGauge::showHelp(px, py);
}

void CDME2IndicatorGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    listAreaArt(cursor, {&channelKnob, &selectKnob, &powerSwitch}, list);
}

int CDME2IndicatorGauge::setCursor(std::int32_t px, std::int32_t py) {
    return cursorOverAreas(*this, {&channelKnob, &selectKnob, &powerSwitch}, px, py);
}

void CDME2IndicatorGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    // The areas take the level the gauge reports after the base class has handled it, not the raw
    // argument.
    for (CClickArea* area : {&channelKnob, &selectKnob, &powerSwitch}) area->setBrightness(getBrightness());
}

void CDME2IndicatorGauge::drawNeedles() {
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY;
    const bool on = dmePanel && dmePanel->isActive();
    CBitFont* digits = uiFontDigi;
    CBitFont* labels = uiFontTiny;
    if (on && digits && labels) {
        static const char* const kChannelLabels[] = {"1", "1H", "2", "2H"};
        static const char* const kSelectLabels[] = {"GS", "MIN", "ID"};
        // Height of a text row plus one pixel of space: glyphs 9 high put the labels 10 below the
        // digits.
        const std::int64_t h = digits->tallestGlyph + 1;
        const std::int64_t lx = left + leftX, ly = top + leftY;
        const std::int64_t rx = left + rightX, ry = top + rightY;
        setDMETextColour();
        StringSB distance, selected;
        dmePanel->distanceText(distance);
        drawGaugeText(digits, distance.text(), lx + pointShift(distance), ly);
        const std::int32_t mode = dmePanel->getMode();
        // The range test guards the table, since modes count from 1 and the array from 0: mode 2
        // draws "1H", and mode 6 draws no channel label but leaves "NM" in place.
        if (mode >= 1 && mode <= 4) drawGaugeText(labels, kChannelLabels[mode - 1], lx, ly + h);
        drawGaugeText(labels, "NM", lx + 12, ly + h);
        dmePanel->selectedText(selected);
        drawGaugeText(digits, selected.text(), rx + 2, ry);
        const std::int32_t select = dmePanel->getSelect();
        // The same guard for the right readout: select 1 to 3 maps to entries 0 to 2, and anything
        // else leaves the text without a label.
        if (select >= 1 && select <= 3) drawGaugeText(labels, kSelectLabels[select - 1], rx + 12, ry + h);
    }
    // Outside the test above on purpose of order: the areas are drawn in frame 1 on an active
    // panel and in frame 0 otherwise, including when no panel is bound.
    for (CClickArea* area : {&channelKnob, &selectKnob, &powerSwitch}) drawAreaFrame(*area, left, top, on ? 1 : 0);
}

// Any button works, and where areas overlap the first test wins. Whether the panel is active is
// not asked, because the power switch has to work while it is off. The press is never claimed.
int CDME2IndicatorGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler**) {
    if (!dmePanel) return 0;
    if (channelKnob.contains(px, py))
        dmePanel->stepMode(holdAllowed);
    else if (selectKnob.contains(px, py))
        dmePanel->stepSelect();
    else if (powerSwitch.contains(px, py))
        dmePanel->togglePower();
    return 0;
}
