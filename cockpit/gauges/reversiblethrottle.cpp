/*
 * Switches one lever between two behaviours by the state of the engine's reverser. Reading the
 * panel collects the second picture and range, readFinished settles their defaults, and fetchValue
 * finds the reverser through its message. Drawing, clicks and help then ask reverserActive afresh
 * and hand the work to the push-pull base when it says no.
 */
#include "cockpit/gauges/reversiblethrottle.h"

#include <algorithm>
#include <cstdio>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "core/subsystems/enginebound.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CReversibleThrottleKnob::classRecord("CReversibleThrottleKnob", makeTag("revt"),
                                                      &newObject<CReversibleThrottleKnob>,
                                                      &CPushPullKnobGauge::classRecord, 0);

int CReversibleThrottleKnob::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("rbmp"):
            stream.readString(reverserArtName);
            return kHandled;
        case makeTag("rtop"):
            readPanelInt(stream, reverserTop);
            return kHandled;
        case makeTag("rbtm"):
            readPanelInt(stream, reverserBottom);
            return kHandled;
        case makeTag("rvsr"):
            readMessage(&stream, &reverserMessage);
            return kHandled;
        default:
            return CPushPullKnobGauge::handleTag(tagText, stream);
    }
}

void CReversibleThrottleKnob::readFinished() {
    CPushPullKnobGauge::readFinished();
    if (!reverserArtName.isEmpty()) reverserArt.load(reverserArtName.text(), 1, 1);
    // Both limits are filled while still relative to the gauge, then shifted by y. With y 10,
    // height 100, no picture and no tags, -1 and -1 become 0 and 100, then 10 and 110. A second
    // call would shift them again.
    if (reverserTop < 0) reverserTop = 0;
    if (reverserBottom < 0)
        reverserBottom = reverserArt.count > 0 && reverserArt.frames ? reverserArt.frames[0].height : height;
    reverserTop += y;
    reverserBottom += y;
}

bool CReversibleThrottleKnob::reverserActive() const {
    if (!reverser) return false;
    const std::int32_t state = reverser->getReverserState();
    return state == CThrustReverseControl::kDeploying || state == CThrustReverseControl::kDeployed;
}

void CReversibleThrottleKnob::fetchValue() {
    CGauge::fetchValue();
    reverserMessage.sendAction(kMessageGetData);
    // Null both without a responder and with one of another class; reverserActive is then false
    // and the lever stays a push-pull knob.
    reverser = dynamic_cast<CThrustReverseControl*>(reverserMessage.responder);
}

void CReversibleThrottleKnob::drawNeedles() {
    if (!reverserActive()) {
        CPushPullKnobGauge::drawNeedles();
        return;
    }
    const int n = reverserArt.count;
    if (n <= 0 || !reverserArt.frames) return;
    // This path never reaches the base's drawing, so a polled lever asks for its value here.
    if ((knobFlags & kPoll) && message.responder) {
        message.dispatch(kMessageGetData);
        knobValue = static_cast<float>(message.realValue());
    }
    std::int64_t k = 0;
    if (!bands.empty()) {
        // A value in no band gives an index one past the last band, which the clamp below brings
        // into the frames.
        const SBand* band = bandOfValue();
        k = band ? band - bands.data() : static_cast<std::int64_t>(bands.size());
    } else {
        // The fraction is cut off: with four frames, 0.5 gives 1.5 and so frame 1, while 7.0 gives
        // 21 and the clamp takes frame 3.
        k = truncToInt32(static_cast<double>(n - 1) * knobValue);
    }
    reverserArt.frames[std::clamp<std::int64_t>(k, 0, n - 1)].drawRegion(x + drawOffsetX, y + drawOffsetY, 0, 0,
                                                                          width, height);
}

int CReversibleThrottleKnob::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons,
                                       CEventHandler** target) {
    if (!reverserActive()) return CPushPullKnobGauge::mouseDown(px, py, buttons, target);
    if (bands.empty()) {
        double v = lowValue;
        // With the range 10 to 110, limits 0.2 and 1, and py 60, the value is 0.2 + 0.5 * 0.8 =
        // 0.6. The divisor is positive whenever it is used, since py then lies between two limits
        // that differ.
        if (py > reverserBottom) {
            v = highValue;
        } else if (py >= reverserTop && reverserBottom != reverserTop) {
            v = lowValue + static_cast<double>(py - reverserTop) / (reverserBottom - reverserTop) *
                               (static_cast<double>(highValue) - lowValue);
        }
        if (message.responder) {
            message.setRealValue(v);
            message.sendDirect(kMessageSetData, makeTag(connection), 0);
        }
        if (links.count > 0 && (buttons & 1)) links.send(v);
    }
    if (target) *target = this;
    return 1;
}

void CReversibleThrottleKnob::showHelp(int helpX, int helpY) {
    // The percentage line is kept for the exact range 0 to 1, where 0.75 reads as 75%.
    if (!reverserActive() || lowValue != 0.0f || highValue != 1.0f) {
        CPushPullKnobGauge::showHelp(helpX, helpY);
        return;
    }
    char line[96] = {};
    if (bands.empty())
        std::snprintf(line, sizeof line, "%.f%% (%s)", static_cast<double>(knobValue) * 100.0,
                      translateText("Reverser"));
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void CReversibleThrottleKnob::findArtFiles(StringList& list) {
    CPushPullKnobGauge::findArtFiles(list);
    if (!reverserArtName.isEmpty()) findArtFile(reverserArtName.text(), list);
}

void CReversibleThrottleKnob::setBrightness(float level) {
    CGauge::setBrightness(level);
    if (frames.count > 0) frames.setBrightness(getBrightness());
    if (reverserArt.count > 0) reverserArt.setBrightness(getBrightness());
}
