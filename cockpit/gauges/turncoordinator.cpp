/*
 * Draws a turn coordinator and a slip indicator by turning a value into a frame number and drawing
 * that frame at an offset on the gauge. handleTag() gathers names, offsets and message tags from
 * the panel file, and readFinished() then loads the frame sets, so nothing can be drawn from a set
 * before that call. On each draw the turn coordinator asks one message twice, for the turn rate
 * and for the ball, whereas the slip indicator asks once and keeps the answer as its value. Both
 * share slipBallFrame() and the small helpers for reading, copying and tinting a set.
 */
#include "cockpit/gauges/turncoordinator.h"

#include <algorithm>
#include <cstring>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "engine/bitmapmanager.h"
#include "support/tag.h"

const SClassInfo CTurnCoordinatorGauge::classRecord("CTurnCoordinatorGauge", makeTag("turn"),
                                                    &newObject<CTurnCoordinatorGauge>,
                                                    &CBitmapGauge::classRecord, 0);
const SClassInfo CSlipIndicatorGauge::classRecord("CSlipIndicatorGauge", makeTag("slip"),
                                                  &newObject<CSlipIndicatorGauge>, &CBitmapGauge::classRecord,
                                                  0);

namespace {

void readTurnFrames(CStream& stream, STurnFrames& into) { stream.readString(into.name); }

void readTurnOffset(CStream& stream, STurnFrames& into) {
    stream.readInt(into.x);
    stream.readInt(into.y);
}

// Leaves frames and count out on purpose: the copy gets them from load(), which the caller must
// run afterwards through readFinished().
void copyTurnFrames(STurnFrames& to, const STurnFrames& from) {
    to.name = from.name;
    to.x = from.x;
    to.y = from.y;
}

void tintTurnFrames(STurnFrames& set, float level) {
    if (set.frames) set.frames->setBrightness(level);
}

void listTurnFrames(const STurnFrames& set, StringList& list) {
    if (!set.name.isEmpty()) findArtFile(set.name.text(), list);
}

// Frame k at the gauge's corner plus the set's offset, the source cut to both the gauge's
// size and the frame's.
void drawTurnFrame(const CGauge& gauge, const STurnFrames& set, std::int32_t k) {
    // count is a copy taken when the set was loaded, so k is held against both it and the set's
    // own count before the array is indexed.
    if (k < 0 || k >= set.count || !set.frames || k >= set.frames->count) return;
    const CPackedBitmap& frame = set.frames->frames[k];
    frame.drawRegion(gauge.x + gauge.drawOffsetX + set.x, gauge.y + gauge.drawOffsetY + set.y, 0, 0,
                     std::min(gauge.width, frame.width), std::min(gauge.height, frame.height));
}

}  // namespace

// Clears the old set first, so an empty name, no bitmap manager or a failed lookup all end with a
// null pointer and a count of 0, which the drawing code takes as nothing to show.
void STurnFrames::load() {
    frames = nullptr;
    count = 0;
    if (name.isEmpty() || !packedBitmapManager) return;
    frames = packedBitmapManager->getBitmapSet(name.text());
    count = frames ? frames->count : 0;
}

// The result is cut toward zero, so with 9 frames b = 0 gives 4 and b = 0.3 gives 2.8, shown as 2.
// Callers must hold b to -1..1 and make sure n is not 0.
std::int32_t slipBallFrame(std::int32_t n, double b) {
    return static_cast<std::int32_t>((2.0 - (b + 1.0)) * 0.5 * (n - 1));
}

// ---- the turn coordinator ----

int CTurnCoordinatorGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("plan"):
            readTurnFrames(stream, airplane);
            return 1;
        case makeTag("ball"):
            readTurnFrames(stream, ball);
            return 1;
        case makeTag("poff"):
            readTurnOffset(stream, airplane);
            return 1;
        case makeTag("boff"):
            readTurnOffset(stream, ball);
            return 1;
        case makeTag("Ltrn"):
            stream.readInt(leftFrame);
            return 1;
        case makeTag("Rtrn"):
            stream.readInt(rightFrame);
            return 1;
        case makeTag("pcon"):
            tagToString(stream.readCode(), turnTag);
            return 1;
        case makeTag("bcon"):
            tagToString(stream.readCode(), ballTag);
            return 1;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

// The frame limits can be applied only after load() has set the count. The upper limit is the
// count itself, so 40 with 21 frames becomes 21; airplaneFrame() cuts its result again to the last
// frame. With no airplane set both become 0.
void CTurnCoordinatorGauge::readFinished() {
    CBitmapGauge::readFinished();
    airplane.load();
    ball.load();
    leftFrame = std::clamp(leftFrame, 0, airplane.count);
    rightFrame = std::clamp(rightFrame, 0, airplane.count);
}

// Finds who will answer. A message described in the panel file goes out as it stands; otherwise
// the turn tag itself is sent as the group, with the gauge's two user numbers as the address.
void CTurnCoordinatorGauge::fetchValue() {
    if (message.specified) {
        message.sendAction(kMessageGetData);
        return;
    }
    message.setRealValue(0.0);
    message.setAddress(user1, user2);
    message.send(kMessageGetData, makeTag(turnTag), 0);
}

// Asks for one value in one of three ways. A described message keeps its group and has its data
// tag replaced, and without a responder the answer is 0. An undescribed message puts the tag in
// the group, going straight to a known responder or else being sent out to find one. Both values
// are asked of the same responder once there is one.
double CTurnCoordinatorGauge::askTurnValue(const char (&tag)[5]) {
    const std::uint32_t t = makeTag(tag);
    if (message.specified) {
        if (!message.responder) return 0.0;
        message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(t));
        message.dispatch(kMessageGetData);
    } else if (message.responder) {
        message.sendDirect(kMessageGetData, t, 0);
    } else {
        message.setRealValue(0.0);
        message.setAddress(user1, user2);
        message.send(kMessageGetData, t, 0);
    }
    double answer = 0.0;
    return message.getRealValue(answer) ? answer : 0.0;
}

double CTurnCoordinatorGauge::turnRate() { return askTurnValue(turnTag); }

double CTurnCoordinatorGauge::ballPosition() { return askTurnValue(ballTag); }

std::int32_t CTurnCoordinatorGauge::airplaneFrame(float rate) const {
    const std::int32_t m = airplane.count;
    // A standard-rate frame of 0 counts as not given, and then -2..2 is spread evenly over the
    // set: with 21 frames, rate 0 gives 10 and rate 2 gives 20.
    if (leftFrame == 0 || rightFrame == 0) return static_cast<std::int32_t>((rate + 2.0f) * 0.25f * (m - 1));
    // With both frames given, the scale runs from the middle frame through the given one at rate
    // 1. For 21 frames with 3 and 17, a rate of 0.5 gives 10 + 7 * 0.5 = 13.5, shown as 13, and a
    // rate of -1 gives 3.
    const std::int32_t c = m / 2;
    std::int32_t frame = c;
    if (rate > 0.0f)
        frame = static_cast<std::int32_t>(c + (rightFrame - c) * rate);
    else if (rate < 0.0f)
        frame = static_cast<std::int32_t>(c - (leftFrame - c) * rate);
    // Rates beyond 1 can run off the set: a rate of 2 gives 10 + 14 = 24, cut to 20. The clamp
    // needs m to be at least 1, which drawNeedles() checks first.
    return std::clamp(frame, 0, m - 1);
}

void CTurnCoordinatorGauge::drawNeedles() {
    const float rate = std::clamp(static_cast<float>(turnRate()), -2.0f, 2.0f);
    const double position = std::clamp(ballPosition(), -1.0, 1.0);
    // The ball goes down first so that the airplane covers it where they overlap.
    if (ball.count != 0) drawTurnFrame(*this, ball, slipBallFrame(ball.count, position));
    if (airplane.count != 0) drawTurnFrame(*this, airplane, airplaneFrame(rate));
}

void CTurnCoordinatorGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    tintTurnFrames(airplane, getBrightness());
    tintTurnFrames(ball, getBrightness());
}

void CTurnCoordinatorGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    listTurnFrames(airplane, list);
    listTurnFrames(ball, list);
}

CGauge* CTurnCoordinatorGauge::clone() const {
    auto* copy = new CTurnCoordinatorGauge;
    // Assigns the base part alone; the members of this class follow one by one, and readFinished()
    // must come last because it loads the sets by the copied names.
    static_cast<CBitmapGauge&>(*copy) = *this;
    std::memcpy(copy->spare, spare, sizeof spare);
    copyTurnFrames(copy->airplane, airplane);
    copyTurnFrames(copy->ball, ball);
    copy->leftFrame = leftFrame;
    copy->rightFrame = rightFrame;
    std::memcpy(copy->turnTag, turnTag, sizeof turnTag);
    std::memcpy(copy->ballTag, ballTag, sizeof ballTag);
    copy->readFinished();
    return copy;
}

// ---- the slip indicator ----

int CSlipIndicatorGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("ball"):
            readTurnFrames(stream, ball);
            return 1;
        case makeTag("boff"):
            readTurnOffset(stream, ball);
            return 1;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CSlipIndicatorGauge::readFinished() {
    CBitmapGauge::readFinished();
    ball.load();
}

void CSlipIndicatorGauge::drawNeedles() {
    // Asks only a responder already found by fetchValue(). If the answer is not a real number,
    // value stays as it was and the ball keeps its place.
    if (message.responder) message.dispatch(kMessageGetData);
    // The answer stays in the message; the gauge keeps it as its value.
    double answer = 0.0;
    if (message.getRealValue(answer)) value = answer;
    if (ball.count == 0) return;
    const std::int32_t k = slipBallFrame(ball.count, std::clamp(value, -1.0, 1.0));
    if (!ball.frames || k < 0 || k >= ball.frames->count) return;
    const CPackedBitmap& frame = ball.frames->frames[k];
    frame.drawRegion(x + drawOffsetX + ball.x, y + drawOffsetY + ball.y, 0, 0, frame.width - 1, frame.height - 1);
}

void CSlipIndicatorGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    tintTurnFrames(ball, getBrightness());
}

void CSlipIndicatorGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    listTurnFrames(ball, list);
}

CGauge* CSlipIndicatorGauge::clone() const {
    auto* copy = new CSlipIndicatorGauge;
    static_cast<CBitmapGauge&>(*copy) = *this;
    copyTurnFrames(copy->ball, ball);
    copy->readFinished();
    return copy;
}
