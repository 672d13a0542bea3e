/*
 * Implements two altimeter dials, one with several needles and one with rolling digit drums, over
 * a shared base that owns the pressure setting, its knob and its window. Reading passes tags from
 * the dial to the base and on to CBitmapGauge, and readFinished attaches needles and sets offsets.
 * Drawing first asks for the altitude in updateNeedles, then spreads it over needles or drums. The
 * setting travels in settingMessage: fetchValue asks for it, the knob changes it, and the window
 * and help box print it.
 */
#include "cockpit/gauges/altimeter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cockpit/framework/gaugeunits.h"
#include "cockpit/gauges/askvalue.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "support/clone.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/uifonts.h"

// Both dials name CBitmapGauge as parent record, so the shared CKollsmanAltimeter does not appear
// in their class lineage.
const SClassInfo CAltimeterGauge::classRecord("CAltimeterGauge", makeTag("alti"), &newObject<CAltimeterGauge>,
                                              &CBitmapGauge::classRecord, 0);
const SClassInfo CRollingAltimeterGauge::classRecord("CRollingAltimeterGauge", makeTag("altr"),
                                                     &newObject<CRollingAltimeterGauge>, &CBitmapGauge::classRecord, 0);

namespace {

constexpr double kKollsmanStep = 0.01;

// The setting box moved whole into the clip window, left and top edges first.
void moveKollsmanBoxIntoClip(SGaugeBox& box) {
    moveGaugeBoxInsideClipSides(box);
    if (box.bottom > clipBottom) {
        // Top and bottom shift by the same amount to keep the height: with clipBottom at 479, a
        // box from 470 to 485 moves up 6, to 464 and 479.
        const int d = box.bottom - clipBottom;
        box.top -= d;
        box.bottom -= d;
    }
}

// The setting's current value, asked again of the subsystem that answered last.
void formatKollsmanSetting(EventMessage& setting, char (&text)[32]) {
    setting.dispatch(kMessageGetData);
    // The buffer comes in by reference to an array of 32, so sizeof gives its real size and longer
    // text is cut.
    std::snprintf(text, sizeof text, "%.2f", setting.realValue());
}

// The setting in the 10-point UI font, centred in a box filled with index 255 and framed in
// frameColour, the text textDrop pixels below its top; place lays the box out for the text's
// width and the font's line height.
template <typename Place>
void drawKollsmanSettingBox(EventMessage& setting, int frameColour, int textDrop, Place place) {
    char text[32];
    formatKollsmanSetting(setting, text);
    CBitFont* font = uiFontSmal;
    SGaugeBox box;
    // The value has to be formatted first because the box is sized from its text. Without a font
    // both measures are 0 and a small empty box is still drawn.
    place(font ? font->textWidth(text) : 0, font ? font->lineHeight : 0, box);
    moveKollsmanBoxIntoClip(box);
    drawFramedRect(box.left, box.top, box.right, box.bottom, 255, frameColour);
    // Uses the edges left by the clip step, so the text follows the box when it was pushed
    // inwards.
    if (font) font->drawTextCentered(box.left, box.right, box.top + textDrop, 0, -1, text);
}

// "<altitude> ft msl" in the user's distance unit.
void altitudeHelpLine(double feet, char (&line)[96]) {
    // Code 1 stands for feet, the unit the altitude arrives in. The converted figure is cut, not
    // rounded: 1999.9 shows as 1999.
    const std::int32_t shown = preferredUnitCode(1);
    std::snprintf(line, sizeof line, "%d %s %s", truncToInt32(convertUnits(feet, 1, shown)),
                  translateText(gaugeUnitSuffix(shown)), translateText("msl"));
}

// Each needle moves with the gauge by the gauge's own change of place.
void moveAltimeterNeedleBy(CNeedleGauge& needle, std::int32_t dx, std::int32_t dy) {
    // Takes a difference rather than a place, so a needle keeps its own offset from the gauge's
    // corner.
    needle.setPosition(needle.x + dx, needle.y + dy);
}

void addAltimeterCursorFiles(CMouseCursor* cursor, StringList& list) {
    if (cursor) cursor->addDependencies(list);
}

// The setting in the tiny font at the window's corner, in a grey that follows the gauge's
// light; nothing until the setting's subsystem has answered.
void printKollsmanSetting(const CGauge& gauge, EventMessage& setting, const CClickArea& window) {
    // The tiny font may be absent, in which case nothing is printed.
    if (!setting.responder || !uiFontMicr) return;
    char text[32];
    formatKollsmanSetting(setting, text);
    // Full brightness gives 192 and half gives 96, the same in red, green and blue.
    const int grey = truncToInt32(gauge.getBrightness() * 192.0f);
    CBitFont::setTrueColor(grey, grey, grey);
    uiFontMicr->drawText(text, window.left + gauge.x + gauge.drawOffsetX, window.top + gauge.y + gauge.drawOffsetY,
                         -2, -1);
}

}  // namespace

// Called while the knob is held, it adds up frame time in heldTime, which the caller must keep
// between calls. Once the interval is passed it reads the setting, moves it one step and writes it
// back. Bit 1 lowers and bit 2 raises, with bit 1 winning if both are set.
void turnKollsmanKnob(CClickArea& knob, EventMessage& setting, std::int32_t& heldTime, std::int32_t buttons) {
    heldTime += frameStep;
    if (heldTime <= kKollsmanKnobInterval) return;
    // Cleared before the responder check, so a knob with nothing to set does not pile up time and
    // then step at once when an answer arrives.
    heldTime = 0;
    if (!setting.responder) return;
    // Reads afresh so the step applies to the current setting, which may have been changed
    // elsewhere since the last frame.
    setting.dispatch(kMessageGetData);
    if (buttons & 1) {
        setting.setRealValue(setting.realValue() - kKollsmanStep);
        setting.dispatch(kMessageSetData);
        // The picture turns together with the setting; with no responder the knob stays still.
        knob.previousFrame();
    } else if (buttons & 2) {
        setting.setRealValue(setting.realValue() + kKollsmanStep);
        setting.dispatch(kMessageSetData);
        knob.nextFrame();
    }
}

// ---- what both dials share ----

CKollsmanAltimeter::CKollsmanAltimeter() { settingMessage.receiver = this; }

CKollsmanAltimeter::CKollsmanAltimeter(const CKollsmanAltimeter& other)
    : CBitmapGauge(other),
      spareWidth(other.spareWidth),
      spareHeight(other.spareHeight),
      hundreds(other.hundreds),
      window(other.window),
      knob(other.knob),
      settingMessage(other.settingMessage) {
    // The copied message must report to this gauge, not to the one it was copied from.
    settingMessage.receiver = this;
}

// Takes the tags both dials share; each dial tries its own tags first and passes the rest here.
int CKollsmanAltimeter::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("ndl1"):
            hundreds.readFrom(stream, 1);
            return kHandled;
        case makeTag("kmsg"):
            readMessage(&stream, &settingMessage);
            return kHandled;
        case makeTag("knob"):
            knob.readFrom(stream, 1);
            return kHandled;
        case makeTag("koll"):
            window.readFrom(stream, 1);
            return kHandled;
        case makeTag("psiz"):
            stream.readInt(spareWidth);
            stream.readInt(spareHeight);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CKollsmanAltimeter::fetchValue() {
    CGauge::fetchValue();
    // The setting is asked for together with the altitude. Later reads use dispatch, which needs
    // the responder found by asking here.
    settingMessage.sendAction(kMessageGetData);
}

int CKollsmanAltimeter::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    if (!knob.contains(px, py)) return 0;
    // The press counts as one frame of holding, so the setting moves at once only if the added
    // time passes the interval.
    turnKollsmanKnob(knob, settingMessage, knobTime, buttons);
    if (target) *target = this;
    return 1;
}

int CKollsmanAltimeter::setCursor(std::int32_t px, std::int32_t py) {
    if (knob.contains(px, py)) return knob.setCursor(this);
    return CGauge::setCursor(px, py);
}

// Over the knob the setting box appears, with the knob's help if it has any, and the altitude line
// is left out. Over the window the box comes with the usual help, and elsewhere the help stands
// alone. The dials supply drawKollsmanBox, since each places the box differently.
void CKollsmanAltimeter::showHelp(std::int32_t px, std::int32_t py) {
    if (knob.contains(px, py)) {
        StringSB knobHelp;
        if (knob.showHelp(knobHelp)) drawHelpBox(knobHelp.text(), nullptr, nullptr, nullptr, -1);
        drawKollsmanBox();
        return;
    }
    char line[96];
    altitudeHelpLine(value, line);
    if (window.contains(px, py)) drawKollsmanBox();
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

// ---- the three-pointer dial ----

CAltimeterGauge::CAltimeterGauge(const CAltimeterGauge& other)
    : CKollsmanAltimeter(other),
      thousands(other.thousands),
      tenThousands(other.tenThousands),
      rightCursorName(other.rightCursorName),
      leftCursorName(other.leftCursorName),
      boxX(other.boxX),
      boxY(other.boxY) {
    // Inside a constructor this calls the class's own version, which finds the cursors by name and
    // attaches this gauge's needles. The pointers in members_ are left out of the list above,
    // since those of other would lead to other's needles.
    readFinished();
}

CAltimeterGauge::~CAltimeterGauge() = default;

int CAltimeterGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("ndl2"):
            thousands.readFrom(stream, 1);
            return kHandled;
        case makeTag("ndl3"):
            tenThousands.readFrom(stream, 1);
            return kHandled;
        case makeTag("kpxy"):
            // An offset from the gauge's corner; 0,0 counts as not given and readFinished replaces
            // it.
            stream.readInt(boxX);
            stream.readInt(boxY);
            return kHandled;
        case makeTag("csrl"):
            stream.readString(leftCursorName);
            return kHandled;
        case makeTag("csrr"):
            stream.readString(rightCursorName);
            return kHandled;
        default:
            return CKollsmanAltimeter::handleTag(tagText, stream);
    }
}

void CAltimeterGauge::readFinished() {
    CBitmapGauge::readFinished();
    // Without a cursor manager the names are kept but no cursor is looked up.
    if (cursorManager) {
        if (!leftCursorName.isEmpty()) leftCursor = cursorManager->findCursor(leftCursorName.text());
        if (!rightCursorName.isEmpty()) rightCursor = cursorManager->findCursor(rightCursorName.text());
    }
    for (CNeedleGauge* needle : members_) needle->attachToParent(this);
    if (boxX == 0 && boxY == 0) {
        // The default place is the right edge at half height: a gauge 40 by 40 gets 40,20.
        boxX = width;
        boxY = height / 2;
    }
    // Moving to the present place shifts the needles by 0 but gives the window and knob their
    // offsets, which nothing earlier here has done.
    setPosition(x, y);
}

void CAltimeterGauge::connect(CVehicle* newVehicle, CCockpit* newPanel) {
    CGauge::connect(newVehicle, newPanel);
    for (CNeedleGauge* needle : members_) needle->connect(newVehicle, newPanel);
}

void CAltimeterGauge::findArtFiles(StringList& list) {
    addAltimeterCursorFiles(cursor, list);
    CBitmapGauge::findArtFiles(list);
    for (CNeedleGauge* needle : members_) needle->findArtFiles(list);
    knob.findArtFiles(list);
}

void CAltimeterGauge::findExtraFiles(StringList& list) {
    for (CNeedleGauge* needle : members_) needle->findExtraFiles(list);
}

void CAltimeterGauge::findSharedFiles(StringList& list) {
    for (CNeedleGauge* needle : members_) needle->findSharedFiles(list);
}

void CAltimeterGauge::setPosition(std::int32_t newX, std::int32_t newY) {
    // Must come before the base call, which replaces the x and y that the difference is taken
    // from.
    for (CNeedleGauge* needle : members_) moveAltimeterNeedleBy(*needle, newX - x, newY - y);
    CGauge::setPosition(newX, newY);
    window.setOffset(newX, newY);
    knob.setOffset(newX, newY);
}

void CAltimeterGauge::setDrawOffset(std::int32_t dx, std::int32_t dy) {
    CGauge::setDrawOffset(dx, dy);
    for (CNeedleGauge* needle : members_) needle->setDrawOffset(dx, dy);
}

void CAltimeterGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    for (CNeedleGauge* needle : members_) needle->setBrightness(level);
    knob.setBrightness(level);
}

CGauge* CAltimeterGauge::clone() const { return cloneOf(*this); }

void CAltimeterGauge::updateNeedles() {
    // Kept before the new altitude overwrites it.
    previousValue = value;
    // This dial works in single precision.
    value = static_cast<float>(askGaugeValue(*this, message, makeTag(connection)));
    const double altitude = value;
    const std::int32_t whole = truncToInt32(altitude);
    // The integer division drops the full thousands: at 12,945 ft this needle gets 945 and the
    // next one 2945. Both divisions cut towards zero, so -1250 gives -250 here.
    hundreds.setValue(altitude - 1000.0 * (whole / 1000));
    thousands.setValue(altitude - 10000.0 * (whole / 10000));
    // Counted in tens of thousands, with the fraction kept, so 12,945 ft gives 1.2945 and the
    // needle creeps between marks.
    tenThousands.setValue(altitude * 0.0001);
}

void CAltimeterGauge::drawNeedles() {
    // The needles below draw the values set here, so this has to come first.
    updateNeedles();
    // The setting shows in the dial's window as the drum dial prints it, under the needles.
    if (window.right > window.left) printKollsmanSetting(*this, settingMessage, window);
    for (CNeedleGauge* needle : members_)
        if (needle->hasNeedleArt()) needle->drawNeedles();
    knob.drawFrame(x + drawOffsetX, y + drawOffsetY, -1);
}

void CAltimeterGauge::drawKollsmanBox() {
    // The frame has the same colour index as the filling, so this dial's box shows no border.
    drawKollsmanSettingBox(settingMessage, 255, 0, [this](int textWidth, int lineHeight, SGaugeBox& box) {
        box.left = boxX + x + drawOffsetX;
        box.right = box.left + textWidth - 1;
        // Centres the box on the given height: a middle of 100 and a line height of 11 give 95 to
        // 105, both rows included.
        box.top = boxY + y + drawOffsetY - (lineHeight - 1) / 2;
        box.bottom = box.top + lineHeight - 1;
    });
}

// ---- the drum dial ----

CRollingAltimeterGauge::CRollingAltimeterGauge(const CRollingAltimeterGauge& other)
    : CKollsmanAltimeter(other),
      zeroStripName(other.zeroStripName),
      digitStripName(other.digitStripName),
      tenThousandsStripName(other.tenThousandsStripName),
      drumY(other.drumY),
      stripWidth(other.stripWidth),
      digitHeight(other.digitHeight) {
    for (int i = 0; i < kDrumCount; ++i) drumX[i] = other.drumX[i];
    // The strips are not copied; this loads them again from the copied names and attaches the
    // needle to the new gauge.
    readFinished();
}

CRollingAltimeterGauge::~CRollingAltimeterGauge() = default;

int CRollingAltimeterGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("digx"):
            // Takes kDrumCount numbers in the order drawNeedles uses, the ten-thousands drum
            // first.
            for (std::int32_t& drum : drumX) stream.readInt(drum);
            return kHandled;
        case makeTag("digy"):
            stream.readInt(drumY);
            return kHandled;
        case makeTag("dsiz"):
            stream.readInt(stripWidth);
            // Also the height of one digit cell, by which drumOffsets scales its results.
            stream.readInt(digitHeight);
            return kHandled;
        case makeTag("zdig"):
            stream.readString(zeroStripName);
            return kHandled;
        case makeTag("ndig"):
            stream.readString(digitStripName);
            return kHandled;
        case makeTag("tdig"):
            stream.readString(tenThousandsStripName);
            return kHandled;
        default:
            return CKollsmanAltimeter::handleTag(tagText, stream);
    }
}

void CRollingAltimeterGauge::loadStrips() {
    // A strip without a name is not loaded and stays empty; setBrightness passes over empty
    // strips.
    if (!zeroStripName.isEmpty()) zeroStrip.loadPBM(zeroStripName.text());
    if (!digitStripName.isEmpty()) digitStrip.loadPBM(digitStripName.text());
    if (!tenThousandsStripName.isEmpty()) tenThousandsStrip.loadPBM(tenThousandsStripName.text());
}

void CRollingAltimeterGauge::readFinished() {
    CBitmapGauge::readFinished();
    loadStrips();
    hundreds.attachToParent(this);
    window.setOffset(x, y);
    knob.setOffset(x, y);
}

void CRollingAltimeterGauge::connect(CVehicle* newVehicle, CCockpit* newPanel) {
    CGauge::connect(newVehicle, newPanel);
    hundreds.connect(newVehicle, newPanel);
}

void CRollingAltimeterGauge::findArtFiles(StringList& list) {
    addAltimeterCursorFiles(cursor, list);
    CBitmapGauge::findArtFiles(list);
    hundreds.findArtFiles(list);
    knob.findArtFiles(list);
    for (const StringSB* name : {&zeroStripName, &digitStripName, &tenThousandsStripName})
        if (!name->isEmpty()) findArtFile(name->text(), list);
}

void CRollingAltimeterGauge::findExtraFiles(StringList& list) { hundreds.findExtraFiles(list); }

void CRollingAltimeterGauge::findSharedFiles(StringList& list) { hundreds.findSharedFiles(list); }

void CRollingAltimeterGauge::setPosition(std::int32_t newX, std::int32_t newY) {
    // Needs the old x and y, so it comes before the base call.
    moveAltimeterNeedleBy(hundreds, newX - x, newY - y);
    CGauge::setPosition(newX, newY);
    window.setOffset(newX, newY);
    knob.setOffset(newX, newY);
}

void CRollingAltimeterGauge::setDrawOffset(std::int32_t dx, std::int32_t dy) {
    CGauge::setDrawOffset(dx, dy);
    hundreds.setDrawOffset(dx, dy);
}

void CRollingAltimeterGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // Read back after the base call has taken the new level, so the needle and strips match the
    // gauge's resulting brightness.
    const float lit = getBrightness();
    hundreds.setBrightness(lit);
    knob.setBrightness(level);
    for (CPackedBitmap* strip : {&zeroStrip, &digitStrip, &tenThousandsStrip})
        if (!strip->isEmpty()) strip->setBrightness(lit);
}

CGauge* CRollingAltimeterGauge::clone() const { return cloneOf(*this); }

void CRollingAltimeterGauge::updateNeedles() {
    previousValue = value;
    value = askGaugeValue(*this, message, makeTag(connection));
    const std::int32_t whole = truncToInt32(value);
    // As on the other dial, the needle gets what is left below a full thousand.
    hundreds.setValue(value - 1000.0 * (whole / 1000));
}

// Turns an altitude into the distance, in strip rows, that each drum has rolled. The altitude is
// split into ten thousands, thousands, hundreds and a rest; a higher drum stands still until the
// drums below it are about to carry. With 20-row cells, 12,945 ft splits into 10,000, 2000, 900
// and 45 and gives offsets of 20, 49 and, for the last three drums, 189.
void CRollingAltimeterGauge::drumOffsets(double altitude, double cellHeight, double (&offsets)[kDrumCount]) {
    // The drums have no sign: -250 ft reads like 250 ft.
    double feet = std::fabs(altitude);
    // Keeps the ten-thousands digit at 9 or below, as there is no drum for a further place.
    if (feet > 99999.0) feet = 99999.0;
    const std::int32_t tenThousandsFeet = std::abs(10000 * (truncToInt32(feet) / 10000));
    const double belowTenThousand = feet - tenThousandsFeet;
    const std::int32_t thousandsFeet = std::abs(1000 * (truncToInt32(belowTenThousand) / 1000));
    const double belowThousand = belowTenThousand - thousandsFeet;
    const std::int32_t hundredsFeet = std::abs(100 * (truncToInt32(belowThousand) / 100));
    const double belowHundred = belowThousand - hundredsFeet;
    // Drops the fraction of a foot, so the drums move in whole-foot steps.
    const std::int32_t rest = std::abs(truncToInt32(belowHundred));

    const double rolling = (rest + hundredsFeet) * 0.01;
    offsets[0] = tenThousandsFeet * 0.0001 * cellHeight;
    // This drum rolls during the last hundred feet before a full ten thousand: at 9950 ft with
    // 20-row cells it is half a cell on, at 10.
    if (thousandsFeet == 9000 && hundredsFeet == 900) offsets[0] += rest * 0.01 * cellHeight;
    offsets[1] = thousandsFeet * 0.001 * cellHeight;
    // Likewise in the last hundred feet of each thousand: at 2945 ft the rest of 45 adds 9 rows to
    // the 40 for the digit 2.
    if (hundredsFeet == 900) offsets[1] += rest * 0.01 * cellHeight;
    // These drums share one offset and roll together without pausing. It reaches 9.99 cells, so a
    // strip needs one more cell after its tenth for the turn back to the start.
    offsets[2] = offsets[3] = offsets[4] = rolling * cellHeight;
}

void CRollingAltimeterGauge::drawNeedles() {
    updateNeedles();

    double offsets[kDrumCount];
    drumOffsets(value, digitHeight, offsets);
    // The order must match drumX and the offsets; the thousands and hundreds drums share one
    // strip, and the last two share the other.
    const CPackedBitmap* strips[kDrumCount] = {&tenThousandsStrip, &digitStrip, &digitStrip, &zeroStrip, &zeroStrip};
    const int left = x + drawOffsetX;
    const int top = drumY + y + drawOffsetY + 1;
    for (int i = 0; i < kDrumCount; ++i) {
        const std::int32_t first = truncToInt32(offsets[i]);
        // Moves with the first row so that the window keeps its height: an offset of 49 with
        // 20-row digits gives rows 49 and 67.
        const std::int32_t last = truncToInt32(offsets[i] + digitHeight - 2);
        strips[i]->drawRegion(left + drumX[i], top, 0, first, stripWidth, last);
    }

    // Printed before the needle, so the needle passes over the figures.
    printKollsmanSetting(*this, settingMessage, window);

    if (hundreds.hasNeedleArt()) hundreds.drawNeedles();
    knob.drawFrame(x + drawOffsetX, y + drawOffsetY, -1);
}

void CRollingAltimeterGauge::drawKollsmanBox() {
    // Unlike the other dial's box this one is framed in index 0, and the extra width and height
    // leave room for that frame.
    drawKollsmanSettingBox(settingMessage, 0, 2, [this](int textWidth, int lineHeight, SGaugeBox& box) {
        box.left = x + width + drawOffsetX;
        box.right = box.left + textWidth + 4;
        // Centres the box on the gauge beside its right edge: with height 40, y at 20 and a line
        // height of 10, the middle is 40 and the box runs from 34 to 46.
        box.top = (height + 2 * (y + drawOffsetY)) / 2 - (lineHeight + 2) / 2;
        box.bottom = box.top + lineHeight + 2;
    });
}
