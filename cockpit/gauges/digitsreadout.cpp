/*
 * Turns one subsystem value into text and draws it with a set of digit bitmaps or, when no such
 * set is loaded, with a panel font. The tags are read first, then readFinished loads the art and
 * takes the spacing from the font, and fetchValue sends the messages whose responders drawNeedles
 * later asks directly. A draw runs from the blanking checks through a fresh request for the value
 * and readoutText to drawDigits or drawText. A format from the panel file reaches snprintf only
 * after it has been checked against the type of the value at hand.
 */
#include "cockpit/gauges/digitsreadout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cockpit/framework/gaugeunits.h"
#include "cockpit/gauges/areagauge.h"
#include "cockpit/gauges/setframe.h"
#include "cockpit/gauges/switches.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "core/subsystems/dependent.h"
#include "engine/bitfont.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/uifonts.h"

const SClassInfo CDigitsReadoutGauge::classRecord("CDigitsReadoutGauge", makeTag("drog"),
                                                  &newObject<CDigitsReadoutGauge>, &CGauge::classRecord, 0);

namespace {

constexpr int kReadoutPointFrame = 10;

// Frame of one character; -1 for a character without one (it keeps its place, blank).
int readoutDigitFrame(char c) {
    if (c == '.') return kReadoutPointFrame;
    // '7' gives frame 7, while a minus sign, a space or the 'e' of an exponent gives -1.
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

}  // namespace

bool isReadoutFormatFor(const char* format, EReadoutValue kind) {
    // The letters allowed follow the C type that formatReadout passes: an int, a double or a char
    // pointer. A format with no conversion at all is refused too, since the count must be exactly
    // 1.
    const char* conversions = kind == EReadoutValue::kInteger ? "di" : kind == EReadoutValue::kReal ? "fFeEgG" : "s";
    return countFormatConversions(format, conversions, false) == 1;
}

// Only the argument that matches the kind is used, so callers pass 0, 0.0 or null for the other
// two. A null or zero-sized buffer is left untouched; otherwise the result is terminated and holds
// at most size - 1 characters.
void formatReadout(char* out, std::size_t size, const char* format, EReadoutValue kind, std::int32_t whole,
                   double real, const char* text) {
    if (!out || size == 0) return;
    const bool own = format && *format && isReadoutFormatFor(format, kind);
    // The format is checked above to take exactly this one argument.
    switch (kind) {
        case EReadoutValue::kInteger: std::snprintf(out, size, own ? format : "%d", whole); break;
        case EReadoutValue::kReal: std::snprintf(out, size, own ? format : "%.1f", real); break;
        // A null pointer given to %s is undefined behaviour, so a missing text is shown as an
        // empty one.
        case EReadoutValue::kText: std::snprintf(out, size, own ? format : "%s", text ? text : ""); break;
    }
}

// The stored 0 does not blank the gauge by itself, because drawNeedles looks at it only once the
// message has a responder.
CDigitsReadoutGauge::CDigitsReadoutGauge() : powerMessage(this) { powerMessage.setIntValue(0); }

// A case must take exactly the values that belong to its tag from the stream, or the next tag
// would be read from the wrong place. The font tags carry no value.
int CDigitsReadoutGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"): stream.readString(digitSetName); return kHandled;
        case makeTag("nbmp"): stream.readString(nightSetName); return kHandled;
        case makeTag("nbak"):
            stream.readString(nightBackgroundName);
            readPanelInt(stream, nightX);
            readPanelInt(stream, nightY);
            return kHandled;
        case makeTag("frgb"):
            stream.readInt(red);
            stream.readInt(green);
            stream.readInt(blue);
            return kHandled;
        case makeTag("mult"): stream.readDouble(multiplier); return kHandled;
        case makeTag("dfmt"): {
            // Kept whole: whether it fits is known only from the type of each answer.
            StringSB text;
            stream.readString(text);
            readoutFormat = translateText(text.text());
            // The inherited displayFormat is emptied when the general check refuses the format.
            // readoutText works from readoutFormat instead, which keeps the translated text either
            // way.
            displayFormat = isSafeValueFormat(readoutFormat.text()) ? readoutFormat.text() : "";
            return kHandled;
        }
        case makeTag("spac"): readPanelInt(stream, spacing); return kHandled;
        case makeTag("just"): {
            StringSB text;
            stream.readString(text);
            justification = std::strcmp(text.text(), "RIGHT") == 0    ? kRight
                            : std::strcmp(text.text(), "CENTER") == 0 ? kCentre
                                                                       : kLeft;
            return kHandled;
        }
        case makeTag("powr"):
            readMessage(&stream, &powerMessage);
            // Set after the message is read, so that the receiver is this gauge whatever the
            // reading left there.
            powerMessage.receiver = this;
            return kHandled;
        case makeTag("ft13"): fontChoice = kDigits13; return kHandled;
        case makeTag("micr"): fontChoice = kMicro5; return kHandled;
        case makeTag("smal"): fontChoice = kAscii10; return kHandled;
        case makeTag("tiny"): fontChoice = kTiny7; return kHandled;
        default: return CGauge::handleTag(tagText, stream);
    }
}

// The default case serves kDigits9. The result can be null, which both callers test for.
CBitFont* CDigitsReadoutGauge::font() const {
    switch (fontChoice) {
        case kDigits13: return uiFontDg13;
        case kMicro5: return uiFontMicr;
        case kAscii10: return uiFontSmal;
        case kTiny7: return uiFontTiny;
        default: return uiFontDigi;
    }
}

void CDigitsReadoutGauge::readFinished() {
    CGauge::readFinished();
    // Without a loaded font the spacing keeps the value that 'spac' gave it.
    if (const CBitFont* f = font()) {
        int widest = 0;
        for (int code = 0; code < 256; ++code) widest = std::max(widest, f->charWidth(code));
        spacing = widest;
    }
    // Whether digitSet holds frames afterwards decides between bitmap digits and font text in
    // drawNeedles.
    if (!digitSetName.isEmpty()) digitSet.load(digitSetName.text(), 1, 1);
    if (!nightSetName.isEmpty()) nightSet.load(nightSetName.text(), 1, 1);
    if (!nightBackgroundName.isEmpty()) nightBackground.loadPBM(nightBackgroundName.text());
}

void CDigitsReadoutGauge::fetchValue() {
    CGauge::fetchValue();
    // This sending is what finds the responder of the power message. If nobody answers,
    // drawNeedles has none to ask and the readout is not blanked by it.
    if (powerMessage.specified) powerMessage.sendAction(kMessageGetData);
}

void CDigitsReadoutGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    for (const StringSB* name : {&digitSetName, &nightSetName, &nightBackgroundName})
        if (!name->isEmpty()) findArtFile(name->text(), list);
}

void CDigitsReadoutGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    // The set gets the level the gauge reports after the base class has taken the new one, not the
    // raw argument.
    if (digitSet.count > 0) digitSet.setBrightness(getBrightness());
}

void CDigitsReadoutGauge::readoutText(char (&out)[kTextSize]) const {
    switch (message.dataType) {
        case msgtype::charPointer:
            formatReadout(out, sizeof out, readoutFormat.text(), EReadoutValue::kText, 0, 0.0,
                          static_cast<const char*>(message.value.pointer()));
            break;
        case msgtype::string: {
            // Here the pointer leads to a StringSB object and not to characters, so it needs its
            // own case beside charPointer.
            const auto* text = static_cast<const StringSB*>(message.value.pointer());
            formatReadout(out, sizeof out, readoutFormat.text(), EReadoutValue::kText, 0, 0.0,
                          text ? text->text() : "");
            break;
        }
        case msgtype::intType:
            // The product is made in floating point and then truncated: 1234 with a multiplier of
            // 0.1 is 123.4 and shows as 123.
            formatReadout(out, sizeof out, readoutFormat.text(), EReadoutValue::kInteger,
                          truncToInt32(message.intValue() * multiplier), 0.0, nullptr);
            break;
        default:
            formatReadout(out, sizeof out, readoutFormat.text(), EReadoutValue::kReal, 0,
                          multiplier * message.realValue(), nullptr);
            break;
    }
}

void CDigitsReadoutGauge::drawNeedles() {
    // A power message with a responder decides alone: when it answers non-zero the readout is
    // drawn even if the subsystem is inactive. The subsystem's own state counts only when there is
    // no such responder.
    if (powerMessage.responder) {
        powerMessage.sendDirectStored();
        if (powerMessage.intValue() == 0) return;
    } else if (const auto* dependent = dynamic_cast<const CDependent*>(message.responder)) {
        if (!dependent->isActive()) return;
    }
    // The value is asked for again at each draw that gets past the blanking checks, so a value
    // stored in the message beforehand is replaced by the responder's answer.
    if (message.responder) message.dispatch(kMessageGetData);
    char text[kTextSize] = {};
    readoutText(text);
    // The sums are made in 64 bits so that large panel coordinates cannot overflow.
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY;
    // Day phase 1 is day and every other phase counts as night; without a situation it is day.
    const bool night = situation && situation->getDayPhase() != 1;
    // Drawn before the characters so that they lie on top of it.
    if (night) drawBitmapAt(nightBackground, left + nightX, top + nightY);
    if (digitSet.count > 0)
        drawDigits(text, left, top);
    else
        drawText(text, left, top);
}

// The caller must have checked that digitSet has frames, because frame 0 is read here for its
// width.
void CDigitsReadoutGauge::drawDigits(const char* text, std::int64_t left, std::int64_t top) {
    const bool night = situation && situation->getDayPhase() != 1;
    const CPackedBitmapSet& set = night && nightSet.count > 0 ? nightSet : digitSet;
    const std::int64_t frameWidth = set.frames[0].width;
    const std::int64_t step = std::int64_t{spacing} + frameWidth;
    const auto length = static_cast<std::int64_t>(std::strlen(text));
    const auto drawAt = [&](char c, std::int64_t at) { drawSetFrame(set, readoutDigitFrame(c), at, top); };
    if (justification == kRight) {
        // The start is the day set's even at night: the night art is drawn to match it.
        std::int64_t at = left + width - digitSet.frames[0].width;
        // Runs backwards from the last character. With the gauge at 10, 40 wide, digits 4 wide and
        // a spacing of 1, "12.5" puts '5' at 46, '.' at 41, '2' at 36 and '1' at 31.
        for (std::int64_t i = length - 1; i >= 0; --i, at -= step) drawAt(text[i], at);
        return;
    }
    std::int64_t at = left;
    // No gap follows the last character, so four digits with a step of 5 and a spacing of 1 are 4
    // * 5 - 1 = 19 wide and start (40 - 19) / 2 = 10 pixels in. A text wider than the gauge gives
    // a negative offset and sticks out on both sides.
    if (justification == kCentre && length > 0) at += (width - (length * step - spacing)) / 2;
    for (std::int64_t i = 0; i < length; ++i, at += step) drawAt(text[i], at);
}

void CDigitsReadoutGauge::drawText(const char* text, std::int64_t left, std::int64_t top) {
    CBitFont* f = font();
    if (!f) return;
    if (hasLight()) {
        // The components are truncated: a red of 215 at level 0.5 becomes 107. The colour is set
        // on the font class and not on this font, so it is set before every text.
        const float level = getBrightness();
        CBitFont::setTrueColor(static_cast<int>(red * level), static_cast<int>(green * level),
                               static_cast<int>(blue * level));
    } else {
        CBitFont::setTrueColor(red, green, blue);
    }
    if (justification == kRight)
        drawGaugeTextRight(f, text, left + width, top);
    else
        drawGaugeText(f, text, justification == kCentre ? left + width / 2 : left, top);
}
