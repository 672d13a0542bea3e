/*
 * Reads four small gauges from tagged panel text and passes one value between a subsystem and the
 * screen or the mouse. While the file is read, handleTag stores names, places and limits;
 * readFinished then loads the picture sets or shifts the click areas, so drawing depends on it
 * having run. To draw, a gauge dispatches a get-data message to its responder and turns the reply
 * into picture frames. The hot spot works the other way, sending a set-data message on press and
 * another on release. Tags a class doesn't take itself go on to a base class.
 */
#include "cockpit/gauges/readouts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "cockpit/gauges/areagauge.h"
#include "cockpit/gauges/setframe.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/enginebound.h"
#include "support/tag.h"

// Each record ties a four-letter tag to a creator and to the record of the direct base class,
// which for the brake dial is the two-needle gauge rather than the bitmap gauge.
const SClassInfo CDigitalReadoutGauge::classRecord("CDigitalReadoutGauge", makeTag("dgrg"),
                                                   &newObject<CDigitalReadoutGauge>, &CBitmapGauge::classRecord, 0);
const SClassInfo CMomentaryHotSpotGauge::classRecord("CMomentaryHotSpotGauge", makeTag("hspt"),
                                                     &newObject<CMomentaryHotSpotGauge>, &CBitmapGauge::classRecord, 0);
const SClassInfo CPropSyncFanGauge::classRecord("CPropSyncFanGauge", makeTag("sync"), &newObject<CPropSyncFanGauge>,
                                                &CBitmapGauge::classRecord, 0);
const SClassInfo CBrakePressureGauge::classRecord("CBrakePressureGauge", makeTag("brpg"),
                                                  &newObject<CBrakePressureGauge>, &CTwoNeedleGauge::classRecord, 0);

namespace {

// A set that the panel file never named stays unloaded, so these pictures are optional.
void loadReadoutSet(CPackedBitmapSet& set, const StringSB& name) {
    if (!name.isEmpty()) set.load(name.text(), 0, 1);
}

}  // namespace

StringSB digitalReadoutText(double value, bool whole, bool padZeros, std::int32_t digits) {
    // The readout's room: eleven characters; a longer text is cut, never overrun.
    char text[12] = {};
    // Whole numbers are truncated, not rounded, so 42.9 gives "42", and a value too big for 32
    // bits stops at the limit: 1e12 gives "2147483647". The other form rounds to one decimal, so
    // 7.26 gives "7.3".
    if (whole)
        std::snprintf(text, sizeof text, "%d", truncToInt32(value));
    else
        std::snprintf(text, sizeof text, "%.1f", value);
    // The length is taken after any cut and counts the point too: 7.26 padded to 4 becomes "07.3".
    // Text already as long as the wanted width is left whole, so 12345 with 4 digits stays
    // "12345".
    const std::size_t length = std::strlen(text);
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(digits, 0, CDigitalReadoutGauge::kMaxDigits));
    StringSB out;
    if (padZeros && length < wanted) out.appendText(std::string(wanted - length, '0').c_str());
    out.appendText(text);
    return out;
}

// ---- the digit readout ----

int CDigitalReadoutGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("wdig"):
            stream.readString(wholeSetName);
            return kHandled;
        case makeTag("fdig"):
            stream.readString(decimalSetName);
            return kHandled;
        case makeTag("digX"): {
            std::int32_t count = 0;
            stream.readInt(count);
            // The clamp keeps the loop inside digitX. A negative count reads no places, and places
            // beyond a short count keep the value they had, 0 by default.
            count = std::clamp(count, 0, kMaxDigits);
            for (int i = 0; i < count; ++i) stream.readInt(digitX[i]);
            return kHandled;
        }
        case makeTag("digY"):
            stream.readInt(digitY);
            return kHandled;
        case makeTag("maxd"):
            // This is only the width to pad to. It doesn't limit how many digits are drawn, and it
            // has no effect unless 'padz' is given too.
            stream.readInt(maxDigits);
            maxDigits = std::clamp(maxDigits, 0, kMaxDigits);
            return kHandled;
        case makeTag("whol"):
            readoutFlags |= kWhole;
            return kHandled;
        case makeTag("padz"):
            readoutFlags |= kPadZeros;
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CDigitalReadoutGauge::readFinished() {
    CBitmapGauge::readFinished();
    loadReadoutSet(wholeSet, wholeSetName);
    loadReadoutSet(decimalSet, decimalSetName);
}

void CDigitalReadoutGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    // Lists the names and not the loaded sets, so it needs no picture to have been loaded.
    for (const StringSB* name : {&wholeSetName, &decimalSetName})
        if (!name->isEmpty()) findArtFile(name->text(), list);
}

void CDigitalReadoutGauge::drawNeedles() {
    // The cast gives null both for an unbound message and for a responder that isn't a CDependent.
    // Those cases and an inactive subsystem draw no digits at all, instead of a zero.
    const auto* subsystem = dynamic_cast<const CDependent*>(message.responder);
    if (!subsystem || !subsystem->isActive()) return;
    message.dispatch(kMessageGetData);
    const StringSB text =
        digitalReadoutText(message.realValue(), readoutFlags & kWhole, readoutFlags & kPadZeros, maxDigits);
    const char* chars = text.text();
    // The sums are made in 64 bits because the places come from the panel file and could overflow
    // 32 bits when added.
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY + digitY;
    int index = 0;
    // Walks from the last character to the first, since digitX[0] is the rightmost place. For
    // "7.3" the 3 goes to place 0 from the decimal set, the point is skipped without using a
    // place, and the 7 goes to place 1 from the whole set. The limit on index keeps digitX in
    // bounds, as the text can hold eleven characters.
    for (std::size_t at = std::strlen(chars); at-- > 0 && index < kMaxDigits;) {
        const char c = chars[at];
        if (c == '.') continue;
        const bool firstDecimal = at > 0 && chars[at - 1] == '.';
        const CPackedBitmapSet& set = firstDecimal ? decimalSet : wholeSet;
        // A character without a frame (a minus sign) keeps its place blank.
        if (c >= '0' && c <= '9') drawSetFrame(set, c - '0', left + digitX[index], top);
        ++index;
    }
}

// ---- the hot spot ----

int CMomentaryHotSpotGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("on__"):
            stream.readInt(pressValue);
            return kHandled;
        case makeTag("off_"):
            stream.readInt(releaseValue);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

// The value has to be in the message before the dispatch, which is what carries it to the
// responder.
void CMomentaryHotSpotGauge::sendValue(std::int32_t v) {
    message.setIntValue(v);
    message.dispatch(kMessageSetData);
}

int CMomentaryHotSpotGauge::mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler** target) {
    // Without a responder the press is refused and the caller's target is left untouched.
    if (!message.responder) return 0;
    sendValue(pressValue);
    if (target) *target = this;
    return 1;
}

int CMomentaryHotSpotGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    if (message.responder) sendValue(releaseValue);
    return 0;
}

// ---- the synchroniser's fan ----

int CPropSyncFanGauge::handleTag(const char* tagText, CStream& stream) {
    // This class takes 'bmap' for itself, so the base class never sees that tag. The name, x and y
    // must be read in this order to stay in step with the stream.
    if (makeTag(tagText) == makeTag("bmap")) {
        stream.readString(fanSetName);
        stream.readInt(fanX);
        stream.readInt(fanY);
        return kHandled;
    }
    return CBitmapGauge::handleTag(tagText, stream);
}

void CPropSyncFanGauge::readFinished() {
    CBitmapGauge::readFinished();
    loadReadoutSet(fanSet, fanSetName);
}

void CPropSyncFanGauge::fetchValue() {
    CGauge::fetchValue();
    // Null when the responder is of another type. The fan still turns then, because drawNeedles
    // goes by the message's responder and not by this pointer.
    synchroniser = dynamic_cast<CSynchrophaser*>(message.responder);
}

void CPropSyncFanGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    if (fanSet.count > 0) fanSet.setBrightness(level);
}

void CPropSyncFanGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    if (!fanSetName.isEmpty()) findArtFile(fanSetName.text(), list);
}

void CPropSyncFanGauge::drawNeedles() {
    if (fanSet.count <= 0) return;
    std::int64_t frame = 0;
    if (message.responder) {
        // The value is truncated to a frame number and the nearest existing frame is drawn: with
        // four frames, 2.7 shows frame 2, 9 shows frame 3 and -3 shows frame 0. An unbound fan
        // rests on frame 0.
        message.dispatch(kMessageGetData);
        frame = truncToInt32(message.realValue());
    }
    drawNearestSetFrame(fanSet, frame, std::int64_t{x} + drawOffsetX + fanX, std::int64_t{y} + drawOffsetY + fanY);
}

// ---- the brake pressure dial ----

int CBrakePressureGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("ndl1"):
        case makeTag("ndl2"):
            // Only the two needle tags reach the two-needle class; the default case goes past it,
            // straight to the bitmap gauge.
            return CTwoNeedleGauge::handleTag(tagText, stream);
        case makeTag("left"):
            leftArea.readFrom(stream, 1);
            return kHandled;
        case makeTag("rght"):
            rightArea.readFrom(stream, 1);
            return kHandled;
        case makeTag("supp"):
            supplyArea.readFrom(stream, 1);
            return kHandled;
        case makeTag("mnmx"):
            stream.readDouble(supplyMin);
            stream.readDouble(supplyMax);
            return kHandled;
        case makeTag("smsg"):
            readMessage(&stream, &supplyMessage);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CBrakePressureGauge::readFinished() {
    CTwoNeedleGauge::readFinished();
    // The areas are given relative to the gauge, so they can be moved into place only once its own
    // position has been read.
    for (CClickArea* area : {&leftArea, &rightArea, &supplyArea}) area->setOffset(x, y);
}

void CBrakePressureGauge::fetchValue() {
    CTwoNeedleGauge::fetchValue();
    // The supply has a message of its own, apart from the one the base class fetches, and it is
    // sent only if it was specified.
    if (supplyMessage.specified) supplyMessage.send(kMessageGetData, supplyMessage.group, supplyMessage.system);
}

void CBrakePressureGauge::findArtFiles(StringList& list) {
    CTwoNeedleGauge::findArtFiles(list);
    for (CClickArea* area : {&leftArea, &rightArea, &supplyArea}) area->findArtFiles(list);
}

void CBrakePressureGauge::showHelp(std::int32_t px, std::int32_t py) {
    // The areas are asked first; the gauge's general help appears only when none of them answers.
    if (showAreaHelp(*this, {&leftArea, &rightArea, &supplyArea}, px, py)) return;
    CTwoNeedleGauge::showHelp(px, py);
}

void CBrakePressureGauge::drawNeedles() {
    CTwoNeedleGauge::drawNeedles();
    const int frames = supplyArea.frameCount();
    if (frames <= 0) return;
    // Without a responder the last supplyValue is kept and still clamped below.
    if (supplyMessage.responder) {
        supplyMessage.dispatch(kMessageGetData);
        supplyValue = supplyMessage.realValue();
    }
    // Written as a negated comparison so that a value that is not a number also falls to the
    // minimum. The clamped value is stored back in the field.
    if (!(supplyValue >= supplyMin)) supplyValue = supplyMin;
    if (supplyValue > supplyMax) supplyValue = supplyMax;
    std::int64_t frame = 0;
    // An empty or reversed range stays on frame 0, which also avoids dividing by zero. With five
    // frames over 0 to 4000, 2000 gives 4 * 2000 / 4000 = frame 2, 1999 gives 1.999 and so frame
    // 1, and only the full 4000 reaches frame 4.
    if (supplyMax > supplyMin)
        frame = static_cast<std::int64_t>((frames - 1) * (supplyValue - supplyMin) / (supplyMax - supplyMin));
    drawAreaFrame(supplyArea, std::int64_t{x} + drawOffsetX, std::int64_t{y} + drawOffsetY,
                  static_cast<int>(std::clamp<std::int64_t>(frame, 0, frames - 1)));
}
