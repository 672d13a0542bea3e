/*
 * Draws three panel clocks and turns clicks on them into tagged messages to a clock subsystem. The
 * helpers reuse the gauge's own message, whose responder the value fetch has found, so each
 * request overwrites the previous answer, and drawing stops early without a responder. Panel text
 * goes through handleTag, then readFinished moves the click areas to the gauge's position, which
 * hit tests depend on. A press stores its area in heldArea, drags add up time or collect captured
 * sound, and the release acts on that area and clears it. The recorder also starts playback from
 * within drawing, when the alert answer leaves zero.
 */
#include "cockpit/gauges/digitalclocks.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/sound/soundengine.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

// The tag selects the class in panel text and newObject creates it. The base record named here
// must follow the C++ derivation, which is why the basic clock below names this record and not the
// bitmap gauge's.
const SClassInfo CZylhawkDigitalClockGauge::classRecord("CZylhawkDigitalClockGauge", makeTag("cdcg"),
                                                        &newObject<CZylhawkDigitalClockGauge>,
                                                        &CBitmapGauge::classRecord, 0);
const SClassInfo CBasicDigitalClockGauge::classRecord("CBasicDigitalClockGauge", makeTag("bdcg"),
                                                      &newObject<CBasicDigitalClockGauge>,
                                                      &CZylhawkDigitalClockGauge::classRecord, 0);
const SClassInfo CRoverazDigitalClockGauge::classRecord("CRoverazDigitalClockGauge", makeTag("mdcg"),
                                                        &newObject<CRoverazDigitalClockGauge>,
                                                        &CBitmapGauge::classRecord, 0);

namespace {

// The subsystem's answers under one data tag, straight to the responder the gauge's value
// fetch found, with the connection as group.
void addressClock(CGauge& gauge, const char* dataTag) {
    // The tag stays in the gauge's message after the call, so each request sets its own before it
    // is sent.
    gauge.message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
}

// False without a text in the answer.
bool askClockText(CGauge& gauge, const char* dataTag, std::string& out) {
    addressClock(gauge, dataTag);
    // Cleared first, so that the text of an earlier answer cannot pass for the answer to this tag.
    gauge.message.setStringValue(nullptr);
    gauge.message.sendDirect(kMessageGetData, makeTag(gauge.connection), 0);
    const EventMessage& m = gauge.message;
    // On failure out keeps its former text. The drawing code reuses one string for several
    // requests and must therefore test the result before drawing it.
    if (!m.responder || m.dataType != msgtype::string || !m.value.pointer()) return false;
    // Copied at once, because the next request replaces the message's value.
    out = static_cast<const StringSB*>(m.value.pointer())->text();
    return true;
}

std::int32_t askClockInt(CGauge& gauge, const char* dataTag) {
    addressClock(gauge, dataTag);
    gauge.message.setIntValue(0);
    gauge.message.sendDirect(kMessageGetData, makeTag(gauge.connection), 0);
    // Starts at 0, so an answer that yields no number reads as 0. For "lmod" that is the mode that
    // marks all four labels.
    std::int32_t v = 0;
    gauge.message.getIntConverted(v);
    return v;
}

void sendClock(CGauge& gauge, const char* dataTag, std::int32_t v) {
    addressClock(gauge, dataTag);
    gauge.message.setIntValue(v);
    gauge.message.sendDirect(kMessageSetData, makeTag(gauge.connection), 0);
}

// The face, its picture and the overlay, read as the bitmap gauge reads them.
bool isClockPictureTag(const char* tagText) {
    const std::uint32_t tag = makeTag(tagText);
    return tag == makeTag("bmap") || tag == makeTag("imag") || tag == makeTag("over");
}

// The corners are stored as read, unsorted. A rectangle that was never read has equal left and
// right edges, which the Zylhawk clock takes as a text not to be shown.
void readClockRect(CStream& stream, SClockRect& rect) {
    readPanelInt(stream, rect.left);
    readPanelInt(stream, rect.top);
    readPanelInt(stream, rect.right);
    readPanelInt(stream, rect.bottom);
}

// Which of the labels UT, LT, FT, ET a lower-display mode marks; mode 0 marks all four.
bool clockModeMarks(std::int32_t mode, int label) {
    if (mode == 0) return true;
    // Modes 5 to 8 repeat the labels of 1 to 4: mode 6 gives (6 - 1) % 4 = 1, the LT label, just
    // as mode 2 does. The range test comes first, so a negative mode or one above 8 marks nothing.
    return mode >= 1 && mode <= 8 && (mode - 1) % 4 == label;
}

// Where areas overlap the earlier one in the list wins, so the order of the list is part of the
// behaviour.
CClickArea* firstClockAreaAt(std::initializer_list<CClickArea*> areas, std::int32_t px, std::int32_t py) {
    for (CClickArea* area : areas)
        if (area->contains(px, py)) return area;
    return nullptr;
}

void showClockHelp(CGauge& gauge, std::initializer_list<CClickArea*> areas, int px, int py) {
    // Unlike the hit test for clicks, this goes on to the next area when the one under the pointer
    // has no help, so an overlapped area can still show its own.
    for (CClickArea* area : areas) {
        StringSB text;
        if (area->contains(px, py) && area->showHelp(text)) {
            gauge.drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
            return;
        }
    }
    // The qualified call skips virtual dispatch. A plain showHelp would come back to the clock's
    // override and recurse without end.
    gauge.CGauge::showHelp(px, py);
}

int setClockCursor(CGauge& gauge, CClickArea* area, std::int32_t px, std::int32_t py) {
    // An area without a cursor of its own falls back to the gauge's cursor, again by a qualified
    // call to avoid recursion.
    if (area && area->setCursor(&gauge)) return 1;
    return gauge.CGauge::setCursor(px, py);
}

bool readClockArea(std::initializer_list<std::pair<const char*, CClickArea*>> areas, const char* tagText,
                   CStream& stream) {
    // Four characters are compared, so shorter names are padded with underscores, as in "rec_" and
    // "set_".
    for (const auto& [tag, area] : areas)
        if (std::strncmp(tagText, tag, 4) == 0) {
            area->readFrom(stream, 1);
            return true;
        }
    return false;
}

}  // namespace

// ---- CZylhawkDigitalClockGauge ----

CZylhawkDigitalClockGauge::CZylhawkDigitalClockGauge() : colonGap(uiFontDigi ? uiFontDigi->widestGlyph : 0) {}

// Null when the chosen font is not loaded; both drawing methods that use it test for that.
CBitFont* CZylhawkDigitalClockGauge::valueFont() const { return largeFont ? uiFontDg13 : uiFontDigi; }

int CZylhawkDigitalClockGauge::handleTag(const char* tagText, CStream& stream) {
    if (readClockArea({{"bupp", &upperArea}, {"bsel", &selectArea}, {"bcon", &controlArea}, {"bbot", &bothArea}},
                      tagText, stream))
        return kHandled;
    // Just the three picture tags go to the bitmap gauge. The default case below passes the rest
    // straight to CGauge, bypassing whatever else CBitmapGauge::handleTag reads.
    if (isClockPictureTag(tagText)) return CBitmapGauge::handleTag(tagText, stream);
    switch (makeTag(tagText)) {
        case makeTag("oatd"):
            readClockRect(stream, upperRect);
            return kHandled;
        case makeTag("clkd"):
            readClockRect(stream, lowerRect);
            return kHandled;
        case makeTag("cgap"):
            readPanelInt(stream, colonGap);
            return kHandled;
        case makeTag("frgb"):
            // Red, green and blue, in the order setTrueColor takes them.
            for (std::int32_t& channel : textColour) stream.readInt(channel);
            return kHandled;
        case makeTag("ft13"):
            // Changes the font alone; colonGap keeps the value from the constructor or from
            // 'cgap'.
            largeFont = true;
            return kHandled;
        case makeTag("noco"):
            // Read only by the basic clock's drawing. Here the colon's fate depends on colonGap
            // instead.
            showColon = false;
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CZylhawkDigitalClockGauge::readFinished() {
    CBitmapGauge::readFinished();
    for (CClickArea* area : {&upperArea, &selectArea, &controlArea, &bothArea}) area->setOffset(x, y);
    // Adds the gauge's position in place, so it must run once per reading; a second run would
    // shift the texts again. Equal left and right edges stay equal, so a missing rectangle is
    // still recognised afterwards. The basic clock inherits this and must not add x and y to
    // lowerRect again.
    for (SClockRect* rect : {&upperRect, &lowerRect}) {
        rect->left += x;
        rect->right += x;
        rect->top += y;
        rect->bottom += y;
    }
}

CClickArea* CZylhawkDigitalClockGauge::areaAt(std::int32_t px, std::int32_t py) {
    return firstClockAreaAt({&upperArea, &selectArea, &controlArea, &bothArea}, px, py);
}

void CZylhawkDigitalClockGauge::drawNeedles() {
    CBitFont* font = valueFont();
    CBitFont* labels = uiFontTiny;
    if (!message.responder || !font || !labels) return;
    const std::int32_t dx = drawOffsetX, dy = drawOffsetY;
    std::string text;
    // Asked before the lower text, since both share the message and the string.
    const bool upper = askClockText(*this, "uppr", text);
    CBitFont::setTrueColor(textColour[0], textColour[1], textColour[2]);
    if (upper && upperRect.left != upperRect.right)
        font->drawTextRight(dx + upperRect.right, dy + upperRect.top, -2, 0, text.c_str());

    const SClockRect& r = lowerRect;
    if (askClockText(*this, "lowr", text) && r.left != r.right) {
        const int end = dx + r.right - 1, top = dy + r.top + 2;
        const std::size_t colon = text.find(':');
        // The colon is left out and replaced by a gap, working from the right. With end 50, a
        // minutes text 14 wide and a gap of 8, the minutes start at 50 - 14 + 1 = 37 and the hours
        // are right-aligned at 29. With a gap of 0, or no colon in the text, the whole text is
        // drawn as it came.
        if (colonGap != 0 && colon != std::string::npos) {
            const std::string before = text.substr(0, colon), after = text.substr(colon + 1);
            font->drawTextRight(end, top, -2, 0, after.c_str());
            const int afterStarts = end - font->textWidth(after.c_str()) + 1;
            font->drawTextRight(afterStarts - colonGap, top, -2, 0, before.c_str());
        } else {
            font->drawTextRight(end, top, -2, 0, text.c_str());
        }
    }

    const std::int32_t mode = askClockInt(*this, "lmod");
    // Top of the second row of labels, one pixel below the middle: a rectangle from 20 to 40 gives
    // 31.
    const int mid = (r.top + r.bottom) / 2 + 1;
    const struct {
        const char* text;
        int x, y;
    } marks[] = {
        {"UT", dx + r.left, dy + r.top},
        {"LT", dx + r.left + 10, dy + r.top},
        {"FT", dx + r.left, dy + mid},
        {"ET", dx + r.left + 10, dy + mid},
    };
    const int w = labels->widestGlyph, h = labels->tallestGlyph;
    colorIndex = 0;
    for (int label = 0; label < 4; ++label) {
        labels->drawText(marks[label].text, marks[label].x, marks[label].y, 0, 0);
        // The label is drawn in every mode; the mode decides only about the line under it.
        if (!clockModeMarks(mode, label)) continue;
        const int lineY = marks[label].y + h, x1 = marks[label].x, x2 = x1 + w;
        // Only a line strictly inside the clip rows that meets the clip columns.
        if (lineY <= clipTop || lineY >= clipBottom || x2 < clipLeft || x1 > clipRight) continue;
        hLine(x1, lineY, x2);
    }
}

int CZylhawkDigitalClockGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    // Stored even when null, so that a release after a miss sends nothing.
    heldArea = areaAt(px, py);
    if (!heldArea) return 0;
    // CONTROL is the one button sent on the press as well: 1 here and 0 on release, so the
    // subsystem can tell how long it is down.
    if (heldArea == &controlArea) sendClock(*this, "cont", 1);
    if (target) *target = this;
    return 1;
}

int CZylhawkDigitalClockGauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t) {
    // Time grows by one frame step per call, so the hold is measured correctly only if drags
    // arrive once a frame. Past the limit the test is sent again on each further call.
    heldTime += frameStep;
    if (heldArea == &selectArea && heldTime > kTestHold) sendClock(*this, "test", 1);
    return 1;
}

int CZylhawkDigitalClockGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // The pointer's position is ignored: the area pressed counts, even if the pointer has since
    // left it.
    if (heldArea == &bothArea)
        sendClock(*this, "both", 0);
    else if (heldArea == &controlArea)
        sendClock(*this, "cont", 0);
    else if (heldArea == &upperArea)
        sendClock(*this, "uppr", 0);
    else if (heldArea == &selectArea)
        sendClock(*this, askClockInt(*this, "test") != 0 ? "test" : "sele", 0);
    heldArea = nullptr;
    // Cleared here and not on the press, so the next hold starts from zero.
    heldTime = 0;
    return 0;
}

void CZylhawkDigitalClockGauge::showHelp(int px, int py) {
    showClockHelp(*this, {&upperArea, &selectArea, &controlArea, &bothArea}, px, py);
}

int CZylhawkDigitalClockGauge::setCursor(std::int32_t px, std::int32_t py) {
    return setClockCursor(*this, areaAt(px, py), px, py);
}

// ---- CBasicDigitalClockGauge ----

int CBasicDigitalClockGauge::handleTag(const char* tagText, CStream& stream) {
    // The tickX indices follow the label order of clockModeMarks: UT, LT, FT, ET.
    switch (makeTag(tagText)) {
        case makeTag("tkut"):
            readPanelInt(stream, tickX[0]);
            return kHandled;
        case makeTag("tklt"):
            readPanelInt(stream, tickX[1]);
            return kHandled;
        case makeTag("tkft"):
            readPanelInt(stream, tickX[2]);
            return kHandled;
        case makeTag("tket"):
            readPanelInt(stream, tickX[3]);
            return kHandled;
        case makeTag("tick"):
            readPanelInt(stream, tickY);
            readPanelInt(stream, tickLength);
            return kHandled;
        default:
            return CZylhawkDigitalClockGauge::handleTag(tagText, stream);
    }
}

void CBasicDigitalClockGauge::drawNeedles() {
    CBitFont* font = valueFont();
    if (!message.responder || !font) return;
    const std::int32_t dx = drawOffsetX, dy = drawOffsetY;
    std::string text;
    if (askClockText(*this, "lowr", text)) {
        CBitFont::setTrueColor(textColour[0], textColour[1], textColour[2]);
        int penX = dx + lowerRect.left;
        const int top = dy + lowerRect.top;
        const std::size_t colon = text.find(':');
        // With the colon hidden, "12:34" is drawn as characters 0 and 1, then colonGap pixels,
        // then characters 3 and 4. The pen moves by what drawChar returns.
        if (showColon || colon == std::string::npos) {
            font->drawText(text.c_str(), penX, top, -2, 0);
        } else {
            for (std::size_t i = 0; i < colon; ++i)
                penX += font->drawChar(static_cast<unsigned char>(text[i]), penX, top, -2, 0);
            penX += colonGap;
            for (std::size_t i = colon + 1; i < text.size(); ++i)
                penX += font->drawChar(static_cast<unsigned char>(text[i]), penX, top, -2, 0);
        }
    }
    const std::int32_t mode = askClockInt(*this, "lmod");
    if (tickLength <= 0) return;
    colorIndex = 1;
    // tickX and tickY are still relative to the gauge, unlike lowerRect, so x and y are added
    // here.
    const int startY = dy + y + tickY;
    for (int label = 0; label < 4; ++label) {
        if (!clockModeMarks(mode, label)) continue;
        const int tickAt = dx + x + tickX[label];
        if (tickAt < clipLeft || tickAt > clipRight || startY < clipTop || startY > clipBottom) continue;
        // The end row is included, hence the - 1: length 4 from row 10 covers rows 10 to 13.
        vLine(tickAt, startY, startY + tickLength - 1);
    }
}

// ---- CRoverazDigitalClockGauge ----

CRoverazDigitalClockGauge::CRoverazDigitalClockGauge() : recording(new std::uint8_t[kRecordingBytes]()) {}

CRoverazDigitalClockGauge::~CRoverazDigitalClockGauge() {
    if (gSoundEngine) gSoundEngine->unloadSound(kRecordingName, 1);
}

int CRoverazDigitalClockGauge::handleTag(const char* tagText, CStream& stream) {
    if (readClockArea({{"mode", &modeArea},
                       {"powr", &powerArea},
                       {"play", &playArea},
                       {"rec_", &recordArea},
                       {"set_", &setArea}},
                      tagText, stream))
        return kHandled;
    if (isClockPictureTag(tagText)) return CBitmapGauge::handleTag(tagText, stream);
    switch (makeTag(tagText)) {
        case makeTag("clkd"):
            readClockRect(stream, lowerRect);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CRoverazDigitalClockGauge::readFinished() {
    CBitmapGauge::readFinished();
    // lowerRect is left relative to the gauge, so drawNeedles adds x and y itself.
    for (CClickArea* area : {&modeArea, &powerArea, &playArea, &recordArea, &setArea}) area->setOffset(x, y);
}

CClickArea* CRoverazDigitalClockGauge::areaAt(std::int32_t px, std::int32_t py) {
    return firstClockAreaAt({&modeArea, &powerArea, &playArea, &recordArea, &setArea}, px, py);
}

void CRoverazDigitalClockGauge::drawNeedles() {
    if (!message.responder) return;
    const std::int32_t left = drawOffsetX + x + lowerRect.left, top = drawOffsetY + y + lowerRect.top;
    std::string text;
    if (askClockText(*this, "lowr", text) && !text.empty() && uiFontDigi)
        uiFontDigi->drawTextRight(drawOffsetX + x + lowerRect.right - 1, top, 0, 0, text.c_str());
    const std::int32_t mode = askClockInt(*this, "lmod");
    // Modes other than 1, 2, 5 and 6 show no label.
    const char* label = mode == 1 || mode == 5 ? "UT" : mode == 2 || mode == 6 ? "LT" : nullptr;
    if (label && uiFontTiny) uiFontTiny->drawText(label, left + 2, top + 1, 0, 0);
    const std::int32_t alert = askClockInt(*this, "flsh");
    // Plays once each time the alert rises. Answers of 0, 1, 1, 0, 1 play on the second and the
    // fifth, because the zero between them rearms it. This runs only while the gauge is drawn.
    if (alert != 0 && alertSeen == 0) {
        alertSeen = 1;
        playRecording();
    } else {
        alertSeen = alert;
    }
}

void CRoverazDigitalClockGauge::playRecording() {
    if (!gFlightSoundEngine) return;
    // Done before the length test, so an empty recording also removes the sound last made under
    // this name.
    gFlightSoundEngine->unloadSound(kRecordingName, 1);
    if (recordedLength <= 0) return;
    if (gFlightSoundEngine->createMemorySound(kRecordingName, recording.get(), recordedLength, 8, kRecordingRate))
        gFlightSoundEngine->playSound(kRecordingName);
}

void CRoverazDigitalClockGauge::collectRecording() {
    if (!gFlightSoundEngine) return;
    void* pieces[2] = {};
    int sizes[2] = {};
    if (gFlightSoundEngine->getRecordingBuffer() &&
        gFlightSoundEngine->readRecording(&pieces[0], &sizes[0], &pieces[1], &sizes[1])) {
        // The input hands its data out in up to two pieces, appended in order. The room is worked
        // out anew for each: at length 98000 with pieces of 200 and 300 bytes, the first fits
        // whole and the second is cut to 103, ending at 98303.
        for (int i = 0; i < 2; ++i) {
            const std::int32_t room = kLongestRecording - recordedLength;
            // A negative size becomes 0 here; cast to size_t it would be enormous.
            const std::int32_t take = std::min(std::max(sizes[i], 0), room);
            if (!pieces[i] || take <= 0) continue;
            std::memcpy(recording.get() + recordedLength, pieces[i], static_cast<std::size_t>(take));
            recordedLength += take;
        }
    }
    // Reached even when nothing was read or no room was left.
    gFlightSoundEngine->releaseRecording();
}

int CRoverazDigitalClockGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    const std::int32_t mode = askClockInt(*this, "lmod");
    CClickArea* area = areaAt(px, py);
    // Playing happens on the press and takes no drag or release, so heldArea is not set.
    if (area == &playArea) {
        playRecording();
        return 0;
    }
    heldArea = area;
    if (!area) return 0;
    // In mode 6 this button does not record; its release sends "cont" instead.
    if (area == &recordArea && mode != 6) {
        recordedLength = 0;
        // The rate and the 8 must agree with those playRecording passes to createMemorySound, or
        // the bytes would be played back in another format.
        if (gFlightSoundEngine && gFlightSoundEngine->setRecordingFormat(kRecordingRate, kRecordingRate, 8, 1))
            gFlightSoundEngine->startRecording();
    }
    if (target) *target = this;
    return 1;
}

int CRoverazDigitalClockGauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t) {
    const std::int32_t mode = askClockInt(*this, "lmod");
    heldTime += frameStep;
    // Collecting during the drag moves sound into the buffer as it is captured, leaving only the
    // remainder for the release.
    if (heldArea == &recordArea && mode != 6) collectRecording();
    return 1;
}

// What the input captured is read before capture stops: a stopped capture hands out nothing.
int CRoverazDigitalClockGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    const std::int32_t mode = askClockInt(*this, "lmod");
    if (heldArea == &modeArea) {
        // Mode 2 switches to UT and any other mode to LT, with the current mode sent as the value.
        sendClock(*this, mode == 2 ? "UT__" : "LT__", mode);
    } else if (heldArea == &recordArea) {
        if (mode == 6) {
            sendClock(*this, "cont", mode);
        } else {
            collectRecording();
            if (gFlightSoundEngine) gFlightSoundEngine->stopRecording();
        }
    } else if (heldArea == &setArea) {
        sendClock(*this, mode == 6 ? "LT__" : "LTST", mode);
    }
    // Cleared last, since the branches above compare against it.
    heldArea = nullptr;
    heldTime = 0;
    return 0;
}

void CRoverazDigitalClockGauge::showHelp(int px, int py) {
    showClockHelp(*this, {&modeArea, &powerArea, &playArea, &recordArea, &setArea}, px, py);
}

int CRoverazDigitalClockGauge::setCursor(std::int32_t px, std::int32_t py) {
    return setClockCursor(*this, areaAt(px, py), px, py);
}
