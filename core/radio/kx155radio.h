// The KX 155 nav/comm radio as its head drives it: a navigation receiver (the nav half, with
// its course, display modes and timer) and a communication transceiver with 32 programmed
// channels, volumes and the knob pull switches, in one unit (kinds NAV and COM).
#pragma once

#include <cstdint>

#include "core/radio/navradio.h"

class CBKNavCommKX155Radio : public CNavRadio {
public:
    static const SClassInfo classRecord;
    static constexpr int kChannelCount = 32;
    // Display flags.
    enum : std::uint32_t { kTransmit = 1u, kReceive = 2u, kCommStandbyHidden = 4u, kTimerSetUp = 8u };
    // Comm display modes and the programming fields of mode 2.
    enum : std::int32_t { kCommFrequencies = 0, kCommChannel = 1, kCommProgramming = 2 };
    enum : std::uint32_t { kChannelField = 1u, kFrequencyField = 2u };
    // Nav display modes.
    enum : std::int32_t { kNavStandby = 0, kNavDeviation = 1, kNavBearingTo = 2, kNavRadialFrom = 3, kNavTimer = 4 };

    CBKNavCommKX155Radio();
    explicit CBKNavCommKX155Radio(CVehicle* owner);
    ~CBKNavCommKX155Radio() override = default;
    CBKNavCommKX155Radio(const CBKNavCommKX155Radio&) = delete;
    CBKNavCommKX155Radio& operator=(const CBKNavCommKX155Radio&) = delete;

    // ---- the bases' operations ----
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    CBKNavCommKX155Radio* clone() const override;
    // The timer runs and the blink bit turns every half second.
    void poll(float& elapsed) override;

    // ---- comm: which 0 active, 1 standby, 2 the programmed channel's frequency ----
    virtual void commMHzUp(int which) { stepComm(which, 1000); }
    virtual void commMHzDown(int which) { stepComm(which, -1000); }
    virtual void commKHzUp(int which) { stepComm(which, 25); }
    virtual void commKHzDown(int which) { stepComm(which, -25); }
    // Refused outside 118.000 to 136.975; the active frequency when which is 0, else the standby.
    virtual int commTune(const CFreq& frequency, int which, int notify);
    virtual void nextChannel() { channel_ = (channel_ + 1) % kChannelCount; }
    virtual void previousChannel() { channel_ = (channel_ + kChannelCount - 1) % kChannelCount; }
    // Standby and active swap; in channel mode the channel's frequency becomes active.
    virtual void commFlipFlop();
    // Frequencies and channel display in turn, leaving programming.
    virtual void toggleChannelDisplay();

    // ---- nav: which 0 active, 1 standby ----
    virtual void navMHzUp(int which) { wholeUp(which); }
    virtual void navMHzDown(int which) { wholeDown(which); }
    virtual void navKHzUp(int which) { fractionKnobUp(which); }
    virtual void navKHzDown(int which) { fractionKnobDown(which); }
    virtual int navSetFrequency(const CFreq& frequency, int which) { return setFrequency(frequency, which); }
    virtual void navFlipFlop() { swap(); }
    // 0 to 4, wrapping; clears the timer set-up flag.
    virtual void nextNavDisplayMode();
    // Sets the timer set-up flag; in the timer mode also resets the timer.
    virtual void timerAction();
    virtual bool isTunedToLocalizer() const { return ilsLocalizer() != nullptr; }

    // ---- course, 0 to 359 ----
    virtual void courseUp() { course_ = (course_ + 1) % 360; }
    virtual void courseDown() { course_ = (course_ + 359) % 360; }
    virtual void courseHundredsUp() { stepCourseDigit(100, true); }
    virtual void courseHundredsDown() { stepCourseDigit(100, false); }
    virtual void courseTensUp() { stepCourseDigit(10, true); }
    virtual void courseTensDown() { stepCourseDigit(10, false); }
    virtual void courseUnitsUp() { stepCourseDigit(1, true); }
    virtual void courseUnitsDown() { stepCourseDigit(1, false); }

    // ---- timer pairs, each 0 to 59 ----
    virtual void timerFirstPairUp() { stepTimerPair(true, true); }
    virtual void timerFirstPairDown() { stepTimerPair(true, false); }
    virtual void timerSecondPairUp() { stepTimerPair(false, true); }
    virtual void timerSecondPairDown() { stepTimerPair(false, false); }

    // ---- volumes 0 to 100 and the switches ----
    virtual void commVolumeUp() { stepVolume(commVolume_, 1); }
    virtual void commVolumeDown() { stepVolume(commVolume_, -1); }
    virtual void navVolumeUp() { stepVolume(navVolume_, 1); }
    virtual void navVolumeDown() { stepVolume(navVolume_, -1); }
    virtual void toggleCommKnobPull() { commKnobPulled_ ^= 1; }
    virtual void toggleCourseSet() { courseSet_ ^= 1; }
    virtual void toggleCommVolumePull() { commVolumePulled_ ^= 1; }
    virtual void toggleNavVolumePull() { navVolumePulled_ ^= 1; }

    // ---- what the head shows ----
    const CFreq& commActive() const { return commActive_; }
    const CFreq& commStandby() const { return commStandby_; }
    const CFreq& channelFrequency(int index) const { return channels_[wrapChannel(index)]; }
    std::int32_t channel() const { return channel_; }
    std::int32_t commMode() const { return commMode_; }
    void setCommMode(std::int32_t mode) { commMode_ = mode; }
    std::uint32_t programmingFlags() const { return programmingFlags_; }
    void setProgrammingFlags(std::uint32_t flags) { programmingFlags_ = flags; }
    std::int32_t navMode() const { return navMode_; }
    std::int32_t course() const { return course_; }
    std::uint32_t displayFlags() const { return displayFlags_; }
    bool courseSetOn() const { return courseSet_ != 0; }
    bool blinkOn() const { return blink_ != 0; }
    // Seconds.
    std::int32_t timerSeconds() const { return timerSeconds_; }
    std::int32_t commVolume() const { return commVolume_; }

private:
    static int wrapChannel(int index) { return ((index % kChannelCount) + kChannelCount) % kChannelCount; }
    CFreq* commFrequency(int which);
    void stepComm(int which, int kHz);
    void stepCourseDigit(int weight, bool up);
    void stepTimerPair(bool first, bool up);
    static void stepVolume(std::int32_t& volume, int step);
    void copyKx155From(const CBKNavCommKX155Radio& other);

    CFreq commActive_;
    CFreq commStandby_;
    CFreq channels_[kChannelCount];
    std::int32_t channel_ = 0;
    std::int32_t commMode_ = kCommFrequencies;
    std::uint32_t programmingFlags_ = 0;
    std::int32_t navMode_ = kNavStandby;
    std::int32_t course_ = 0;
    std::uint32_t displayFlags_ = 0;
    std::int32_t courseSet_ = 0;
    std::int32_t blink_ = 0;
    float blinkTime_ = 0.0f;
    float timerRest_ = 0.0f;
    std::int32_t timerSeconds_ = 0;
    std::int32_t commVolume_ = 50;
    std::int32_t navVolume_ = 50;
    std::int32_t commKnobPulled_ = 0;
    std::int32_t commVolumePulled_ = 0;
    std::int32_t navVolumePulled_ = 0;
};
