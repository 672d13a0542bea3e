/*
 * Watches sixteen engine and drive-train values against caution and warning limits and answers
 * messages with what the cockpit should show. Preparing loads the limits, and connecting finds
 * engine 1 and asks each source once, which leaves the answering subsystem in the message. From
 * then on poll reads those subsystems directly, runs each indicator's monitor and picks the
 * temperature limits for the next frame. Messages read the results or switch all indicators to a
 * test or check, which takes effect at the next poll.
 */
#include "cockpit/gauges/bell407indicators.h"

#include <algorithm>
#include <iterator>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/subsystems/enginelink.h"
#include "core/subsystems/vehiclelink.h"
#include "support/gtfo.h"
#include "support/tag.h"

const SClassInfo C407DigitalIndicators::classRecord("C407DigitalIndicators", makeTag("x407"),
                                                    &newObjectAs<CSubsystem, C407DigitalIndicators>,
                                                    &CDependent::classRecord, 0);

namespace {

// The sixteen in record order: the first eight digital readouts, the rest scale indicators.
constexpr std::uint32_t kIndicatorTags[C407DigitalIndicators::kIndicatorCount] = {
    makeTag("sMGT"), makeTag("dMGT"), makeTag("sTRQ"), makeTag("dTRQ"), makeTag("sNG_"), makeTag("dNG_"),
    makeTag("sFQT"), makeTag("dFQT"), makeTag("sFPS"), makeTag("sAMP"), makeTag("sXOP"), makeTag("sXOT"),
    makeTag("sEOP"), makeTag("sEOT"), makeTag("sNP_"), makeTag("sNR_"),
};

// Places in the tag table of the readouts behind the MGTE, TRQE, NG_E and CHKI flags. The matching
// 'd' readout follows each one but has no part in the flags.
constexpr int kTemperature = 0, kTorque = 2, kGasProducer = 4;

// The first five are in the order setLimits takes them; delays are in seconds.
struct SLimits {
    float level, delay, immediate, warningDelay, warningImmediate, testValue;
};

// A temperature of 830 while starting gives a caution after 6 s and a warning 4 s later. While
// running it is already past 779.1, so the caution comes at once and the warning after 300 s.
constexpr SLimits kStartingTemperature = {826.0f, 6.0f, 926.1f, 4.0f, 927.9f, 81888.0f};
constexpr SLimits kRunningTemperature = {727.1f, 270.0f, 779.1f, 300.0f, 905.0f, 81888.0f};

// From the torque readouts on, in record order.
constexpr SLimits kOtherLimits[] = {
    {93.6f, 270.0f, 100.0f, 10.0f, 105.4f, 8188.8f},  {93.6f, 270.0f, 100.0f, 10.0f, 105.4f, 8188.8f},
    {105.1f, 0.0f, 105.1f, 10.0f, 106.1f, 8188.8f},   {105.1f, 0.0f, 105.1f, 10.0f, 106.1f, 8188.8f},
    {1200.0f, 0.0f, 1200.0f, 0.0f, 1200.0f, 81888.0f}, {1200.0f, 0.0f, 1200.0f, 0.0f, 1200.0f, 81888.0f},
    {30.0f, 0.0f, 30.0f, 0.0f, 30.0f, 30.0f},          {420.0f, 0.0f, 0.0f, 0.0f, 0.0f, 420.0f},
    {120.0f, 0.0f, 0.0f, 0.0f, 0.0f, 120.0f},          {150.0f, 0.0f, 0.0f, 0.0f, 0.0f, 150.0f},
    {210.0f, 0.0f, 0.0f, 0.0f, 0.0f, 210.0f},          {150.0f, 0.0f, 0.0f, 0.0f, 0.0f, 150.0f},
    {100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f},          {107.5f, 0.0f, 0.0f, 0.0f, 0.0f, 107.5f},
};
// The two temperature rows are kept apart because they change with the engine state, so row 0 here
// belongs to indicator 2.
static_assert(std::size(kOtherLimits) == C407DigitalIndicators::kIndicatorCount - 2);

// Relies on the kind the constructor has set: it decides which test value is filled, and
// testValue() reads the same one.
void apply(S407Indicator& indicator, const SLimits& limits) {
    indicator.setLimits(limits.level, limits.delay, limits.immediate, limits.warningDelay, limits.warningImmediate);
    if (indicator.kind == S407Indicator::kDigital)
        indicator.digitalTestValue = limits.testValue;
    else
        indicator.scaleTestValue = limits.testValue;
}

}  // namespace

// ---- S407Indicator ----

std::int32_t S407Indicator::evaluate(float v, float dt) {
    // One frame below the caution level clears both timers, so interrupted stretches never add up.
    if (v < cautionLevel) {
        cautionTimer = warningTimer = 0.0f;
        return kNormal;
    }
    cautionTimer += dt;
    if (cautionTimer < cautionDelay && v < cautionImmediate) return kNormal;
    // Held at the full delay, also when the immediate limit was what triggered it. A torque of 101
    // that falls back to 95 therefore stays in caution and does not wait 270 s again.
    cautionTimer = cautionDelay;
    warningTimer += dt;
    // The warning delay counts from the caution, not from the first excess: a torque of 93.6 warns
    // after 270 + 10 s. With a delay of 0 this holds in the same frame, so caution is passed over.
    if (warningTimer >= warningDelay || v >= warningImmediate) {
        // Holds the warning until the value drops below the caution level, even if it falls back
        // under the immediate warning limit.
        warningTimer = warningDelay;
        return kWarning;
    }
    return kCaution;
}

// One evaluation a frame serves both the peak and the state, so every delay runs its length.
void S407Indicator::update(float v, float dt) {
    // Runs in every mode, so timers and peak go on during a test or check while the state, and
    // with it the lights, stays as it was.
    const std::int32_t result = evaluate(v, dt);
    if (result == kWarning && v > peakValue) peakValue = v;
    shownValue = v;
    if (mode == kNormalMode) state = result;
    // A running display test cannot be cancelled or replaced.
    if (testTimer > 0.0f && testTimer < 8.0f) mode = kDisplayTest;
    // A timer at exactly 8 is idle until the mode starts it. The first test frame takes it below
    // 8, and from then on the check above restores the mode until the time is up.
    if (mode == kDisplayTest) {
        if (testTimer > 0.0f) {
            testTimer -= dt;
            if (testTimer <= 0.0f) {
                testTimer = 0.0f;
                // The phase turns from 1 to 0 here, which sends this same frame back to normal
                // mode with the live value.
                testPhase = testPhase ? 0 : 1;
            }
        }
        if (testPhase)
            shownValue = testValue();
        else
            mode = kNormalMode;
    }
    if (mode == kInstrumentCheck && kind == kDigital) shownValue = std::max(v, peakValue);
    if (mode == kNormalMode && kind == kScale && state == kCaution) {
        blinkTimer += dt;
        if (blinkTimer > blinkPeriod) {
            blinkOn = blinkOn ? 0 : 1;
            // Subtracting the period keeps the remainder, so the blink rate does not depend on the
            // frame length.
            blinkTimer -= blinkPeriod;
        }
        if (blinkOn) shownValue = 0.0f;
    }
}

void S407Indicator::setLimits(float level, float delay, float immediate, float warnDelay, float warnImmediate) {
    cautionLevel = level;
    cautionDelay = delay;
    cautionImmediate = immediate;
    warningDelay = warnDelay;
    warningImmediate = warnImmediate;
}

void S407Indicator::copyFigures(const S407Indicator& other) {
    // Each indicator deletes its own source through the unit, so the pointer must not be shared by
    // the assignment.
    EventMessage* keep = source;
    *this = other;
    source = keep;
}

// ---- C407DigitalIndicators ----

C407DigitalIndicators::C407DigitalIndicators() : CDependent(makeTag("x407")) {
    setHardware(kGaugeHardware);
    for (int i = 0; i < kIndicatorCount; ++i)
        indicators[i].kind = i < 8 ? S407Indicator::kDigital : S407Indicator::kScale;
}

C407DigitalIndicators::~C407DigitalIndicators() {
    for (S407Indicator& indicator : indicators) {
        delete indicator.source;
        indicator.source = nullptr;
    }
}

int C407DigitalIndicators::indicatorOf(std::uint32_t dataTag) {
    for (int i = 0; i < kIndicatorCount; ++i)
        if (kIndicatorTags[i] == dataTag) return i;
    return -1;
}

int C407DigitalIndicators::handleTag(const char* tagText, CStream& stream) {
    // The same sixteen tags serve twice: in the unit's text they name a value's source, in a
    // message they ask for the value shown.
    const int index = indicatorOf(makeTag(tagText));
    if (index < 0) return CDependent::handleTag(tagText, stream);
    EventMessage::readSpec(this, stream, indicators[index].source);
    return kHandled;
}

void C407DigitalIndicators::writeBody(CStream& stream) { CDependent::writeBody(stream); }

void C407DigitalIndicators::setTemperatureLimits(bool starting) {
    for (int i : {kTemperature, kTemperature + 1})
        apply(indicators[i], starting ? kStartingTemperature : kRunningTemperature);
}

void C407DigitalIndicators::prepareMessages() {
    CDependent::prepareMessages();
    // The starting limits hold until the first poll has looked at the engine.
    setTemperatureLimits(true);
    for (int i = 2; i < kIndicatorCount; ++i) apply(indicators[i], kOtherLimits[i - 2]);
}

float C407DigitalIndicators::sourceValue(const S407Indicator& indicator) {
    if (!indicator.source) return 0.0f;
    // The number in the answer itself is not used, only who gave it. An answerer that is no
    // CDependent counts as 0, as does a source nobody has answered.
    const auto* node = dynamic_cast<const CDependent*>(indicator.source->responder);
    return node ? node->getIndication() : 0.0f;
}

void C407DigitalIndicators::poll(float& elapsed) {
    for (S407Indicator& indicator : indicators) indicator.update(sourceValue(indicator), elapsed);
    // Set after the updates, so a change of engine state reaches the limits one frame later.
    // Without an engine the running limits apply.
    setTemperatureLimits(engine1 && engine1->getEngineState() == CEngineLink::kStarting);
}

void C407DigitalIndicators::connect() {
    CDependent::connect();
    if (!owner()) GTFO("C407DigitalIndicators: Invalid Vehicle");
    CEngineManagerLink* engines = owner() ? vehicleLink().engineManager(owner()) : nullptr;
    if (!engines) GTFO("C407DigitalIndicators: No Engine");
    engine1 = engines ? engines->getEngine(1) : nullptr;
    if (!engine1) GTFO("C407DigitalIndicators: Must Define Engine 1");
    // This ask fills in the responder that sourceValue reads. Subsystems must be linked by now,
    // since poll sends nothing.
    for (S407Indicator& indicator : indicators)
        if (indicator.source) indicator.source->sendAction(kMessageGetData);
}

// Timers, peaks and modes go along and each source is duplicated, but engine1 stays null: the copy
// needs its own connect.
C407DigitalIndicators* C407DigitalIndicators::clone() const {
    auto* copy = new C407DigitalIndicators();
    copy->CDependent::operator=(*this);
    for (int i = 0; i < kIndicatorCount; ++i) {
        copy->indicators[i].copyFigures(indicators[i]);
        EventMessage::replaceWithCopy(copy, copy->indicators[i].source, indicators[i].source);
    }
    return copy;
}

void C407DigitalIndicators::setAllModes(std::int32_t mode) {
    for (S407Indicator& indicator : indicators) indicator.mode = mode;
}

int C407DigitalIndicators::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId() || (id != kMessageGetData && id != kMessageSetData))
        return CDependent::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    // Set and get are answered alike here: setting a readout's tag changes nothing and returns the
    // value shown.
    if (const int index = indicatorOf(dataTag); index >= 0) {
        message.replyFloat(this, indicators[index].shownValue);
        return 1;
    }
    const auto stateOf = [this](int index) { return indicators[index].state; };
    switch (dataTag) {
        case makeTag("MGTE"):
            message.replyInt(this, stateOf(kTemperature) == S407Indicator::kWarning);
            return 1;
        case makeTag("TRQE"):
            message.replyInt(this, stateOf(kTorque) == S407Indicator::kWarning);
            return 1;
        case makeTag("NG_E"):
            message.replyInt(this, stateOf(kGasProducer) == S407Indicator::kWarning);
            return 1;
        case makeTag("CHKI"):
            // Counts warnings as well as cautions, so it is 1 whenever one of the three flags
            // above is.
            message.replyInt(this, stateOf(kTemperature) != S407Indicator::kNormal ||
                                       stateOf(kTorque) != S407Indicator::kNormal ||
                                       stateOf(kGasProducer) != S407Indicator::kNormal);
            return 1;
        case makeTag("TEST"):
        case makeTag("ICHK"): {
            const bool test = dataTag == makeTag("TEST");
            const std::int32_t mode = test ? S407Indicator::kDisplayTest : S407Indicator::kInstrumentCheck;
            std::int32_t on = 0;
            if (id == kMessageSetData) {
                message.getIntConverted(on);
                // Switching off either function puts all sixteen in normal mode, whichever was on.
                // A running test takes its mode back at the next update.
                setAllModes(on ? mode : S407Indicator::kNormalMode);
                if (on && test)
                    for (S407Indicator& indicator : indicators) {
                        // Setting TEST again during a test starts the full time over.
                        indicator.testTimer = kTestSeconds;
                        indicator.testPhase = 1;
                    }
            }
            // The first indicator speaks for all, since messages set the modes together. The reply
            // shows the mode just set, so it can say 0 while a test is still running.
            message.replyInt(this, indicators[0].mode == mode);
            return 1;
        }
        default:
            return CDependent::receiveMessage(id, group, message);
    }
}
