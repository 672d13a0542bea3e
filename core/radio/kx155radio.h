// The KX 155 nav/comm radio: one unit that is both a communication transceiver and a navigation
// receiver (kinds COM and NAV). It keeps its own COM and NAV active and standby frequencies (the
// base's active frequency stays 0.000), 32 COM memory channels with a channel mode, a digital
// OBS, a NAV mode with a count-up or count-down timer and the 25/50 kHz switches, joins ATC on
// its COM frequency and computes the localizer and glide slope deviations of a tuned ILS.
// It derives from the NAV receiver so that the heads that turn a receiver's knobs turn its own;
// every receiver operation is redirected onto its own NAV frequencies and the receiver's own
// stream tags and messages are left out.
#pragma once

#include <cstdint>

#include "core/base/qeltime.h"
#include "core/math/position.h"
#include "core/radio/navradio.h"

class CBKNavCommKX155Radio : public CNavRadio {
public:
    static const SClassInfo classRecord;
    static constexpr int kChannelCount = 32;
    // One nautical mile, squared: the distance flown before both stations are looked at again.
    static constexpr double kReSearchDistanceSquared = 6076.0 * 6076.0;
    // The radio's flags (`kxFlags`): bits 0 and 1 the head's transmit and receive lights, bit 2
    // COM hold (the head hides the standby), bit 3 NAV hold (the timer set-up), bit 4 the timer
    // counts down, bit 5 the powered state seen at the last update.
    enum : std::uint32_t {
        kTransmit = 1u,
        kReceive = 2u,
        kCommStandbyHidden = 4u,
        kTimerSetUp = 8u,
        kTimerCountsDown = 16u,
        kPoweredSeen = 32u
    };
    // Channel modes and the two channel flags the third mode switches between.
    enum : std::int32_t { kCommFrequencies = 0, kCommChannel = 1, kCommProgramming = 2 };
    enum : std::uint32_t { kChannelField = 1u, kFrequencyField = 2u };
    // NAV modes.
    enum : std::int32_t { kNavStandby = 0, kNavDeviation = 1, kNavBearingTo = 2, kNavRadialFrom = 3, kNavTimer = 4 };

    CBKNavCommKX155Radio();
    explicit CBKNavCommKX155Radio(CVehicle* owner);
    ~CBKNavCommKX155Radio() override = default;
    CBKNavCommKX155Radio(const CBKNavCommKX155Radio&) = delete;
    CBKNavCommKX155Radio& operator=(const CBKNavCommKX155Radio&) = delete;

    // ---- the bases' operations ----
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Both actives are zeroed and applied again, so both are tuned anew.
    void prepareMessages() override;
    void poll(float& elapsed) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    CBKNavCommKX155Radio* clone() const override;
    int setFrequencyChecked(const CFreq& frequency, int which) override;
    int setActiveFrequency(const CFreq& frequency) override { return setFrequencyChecked(frequency, 0); }
    CFreq frequencyOfKind(std::uint32_t mask) const override { return frequencyOfKind(mask, 0); }
    CFreq frequencyOfKind(std::uint32_t mask, int which) const override;
    CFreq lowRangeCopy() const override { return navLow_; }
    CFreq highRangeCopy() const override { return comHigh_; }
    bool isWithinRange(const CFreq& frequency) const override { return frequency >= navLow_ && frequency <= comHigh_; }
    void setNavFrequency(const CFreq& frequency, int which) override;
    CFreq navFrequency(int which) const override;
    // "888.80" in test mode; else three whole and two fraction digits.
    void navFrequencyText(int which, StringSB& out) const override;
    void navWholeUp() override { navWholeUp(0); }
    void navWholeDown() override { navWholeDown(0); }
    void navFractionUp() override { navFractionUp(0); }
    void navFractionDown() override { navFractionDown(0); }
    void navSwap() override { navFlipFlop(); }
    void setComFrequencyAt(const CFreq& frequency, CComm* atcStation, int which) override {
        setComFrequencyAt(frequency, atcStation, which, -1);
    }
    void setComFrequency(const CFreq& frequency, int which) override { setComFrequency(frequency, which, -1); }
    CFreq comFrequency(int which) const override { return comFrequency(which, -1); }
    void comFrequencyText(int which, StringSB& out) const override { comFrequencyText(which, -1, out); }
    void comWholeUp() override { comWholeUp(0); }
    void comWholeDown() override { comWholeDown(0); }
    void comFractionUp() override { comFractionUp(0); }
    void comFractionDown() override { comFractionDown(0); }
    void comSwap() override { comFlipFlop(); }
    // The spacing switch.
    void comHook() override { toggleSpacing25(); }
    void audioSelectionChanged(int selected, float volume) override;
    void openRange() override;
    bool isListening(const CFreq& frequency, float& volume) const override;
    void reset() override;
    // The receiver's operations, on the KX 155's NAV frequencies.
    void wholeUp(int which) override { navWholeUp(which); }
    void wholeDown(int which) override { navWholeDown(which); }
    void fractionKnobUp(int which) override { navFractionUp(which); }
    void fractionKnobDown(int which) override { navFractionDown(which); }
    int tuneActive(const CFreq& frequency, CBasicNavaid*& station) override;
    CFreq standbyCopy() const override { return navFrequencies_[1]; }
    void setStandby(const CFreq& frequency) override { navFrequencies_[1] = frequency; }
    void swap() override { navFlipFlop(); }
    CFreq standbySeekUp(double step) override;
    CFreq standbySeekDown(double step) override;
    int setFrequency(const CFreq& frequency, int which) override { return navSetFrequency(frequency, which); }
    void standbyDigit3Up() override { turnStandbyDigit(3, true); }
    void standbyDigit3Down() override { turnStandbyDigit(3, false); }
    void standbyDigit2Up() override { turnStandbyDigit(2, true); }
    void standbyDigit2Down() override { turnStandbyDigit(2, false); }
    void standbyDigit1Up() override { turnStandbyDigit(1, true); }
    void standbyDigit1Down() override { turnStandbyDigit(1, false); }
    void standbyDigit0Up() override { turnStandbyDigit(0, true); }
    void standbyDigit0Down() override { turnStandbyDigit(0, false); }
    bool recheckStation() override { return navReSearch(); }

    // ---- frequencies: COM which 0 active, 1 standby, 2 the memory channel `index` (the selected
    // one when negative); NAV which 0 active, 1 standby ----
    virtual void setComFrequencyAt(const CFreq& frequency, CComm* atcStation, int which, int index);
    virtual void setComFrequency(const CFreq& frequency, int which, int index) {
        setComFrequencyAt(frequency, nullptr, which, index);
    }
    virtual CFreq comFrequency(int which, int index) const;
    virtual void comFrequencyText(int which, int index, StringSB& out) const;
    // The units of megahertz with carry, wrapping within the band (136 up gives 118).
    virtual void comWholeUp(int which) { stepComWhole(which, true); }
    virtual void comWholeDown(int which) { stepComWhole(which, false); }
    // 25 or 50 kHz by the spacing switch, within the same megahertz.
    virtual void comFractionUp(int which) { stepComFraction(which, true); }
    virtual void comFractionDown(int which) { stepComFraction(which, false); }
    virtual void navWholeUp(int which) { stepNavWhole(which, true); }
    virtual void navWholeDown(int which) { stepNavWhole(which, false); }
    virtual void navFractionUp(int which) { stepNavFraction(which, true); }
    virtual void navFractionDown(int which) { stepNavFraction(which, false); }

    // ---- operations the head adds ----
    virtual void copyFrom(const CBKNavCommKX155Radio& head);
    virtual void obsUp() { obsSetting_ = obsSetting_ >= 359 ? 0 : obsSetting_ + 1; }
    virtual void obsDown() { obsSetting_ = obsSetting_ <= 0 ? 359 : obsSetting_ - 1; }
    virtual void obsHundredsUp();
    virtual void obsTensUp();
    virtual void obsUnitsUp();
    virtual void obsHundredsDown();
    virtual void obsTensDown();
    virtual void obsUnitsDown();
    // Each within 0 to 59 without wrapping; milliseconds 0; the timer then counts down.
    virtual void timerMinutesUp() { stepTimer(true, 1); }
    virtual void timerMinutesDown() { stepTimer(true, -1); }
    virtual void timerSecondsUp() { stepTimer(false, 1); }
    virtual void timerSecondsDown() { stepTimer(false, -1); }
    virtual int toggleSpacing25() { return spacing25_ ^= 1; }
    virtual int toggleSpacing50() { return spacing50_ ^= 1; }
    virtual void comFlipFlop();
    virtual void navFlipFlop();
    virtual void channelButton();
    virtual void navModeButton();
    virtual void holdCom() { kxFlags_ |= kCommStandbyHidden; }
    virtual void holdNav();
    virtual void toggle1Switch() { toggle1_ ^= 1; }
    virtual void levelAUp() { stepLevel(levelA_, 1); }
    virtual void levelADown() { stepLevel(levelA_, -1); }
    virtual void toggle2Switch() { toggle2_ ^= 1; }
    virtual void levelBUp() { stepLevel(levelB_, 1); }
    virtual void levelBDown() { stepLevel(levelB_, -1); }
    // Degrees off the localizer course; the flag 1 within 18 nm, 2 there beyond 90 degrees (the
    // back course). True when an ILS is tuned and flagged.
    virtual bool localizerDeviation(double& deviation, int& flag) const;
    // Degrees off the glide path; the flag (1 front, 2 back) within 0.7 degrees. True when the
    // ILS and its glide slope are both there.
    virtual bool glideSlopeDeviation(double& deviation, int& flag) const;
    bool hasStation() const override { return tunedStation_ != nullptr; }
    virtual bool hasNavStation() const { return tunedStation_ != nullptr; }
    virtual bool hasILS() const { return tunedILS_ != nullptr; }
    virtual void channelUp();
    virtual void channelDown();
    virtual CQelTime navTimerCopy() const { return navTimer_; }
    virtual void comReSearch();
    virtual bool navReSearch();

    // ---- plain ----
    std::uint32_t kxFlags() const { return kxFlags_; }
    int spacing25() const { return spacing25_; }
    int spacing50() const { return spacing50_; }
    std::int32_t channelMode() const { return channelMode_; }
    std::uint32_t channelFlags() const { return channelFlags_; }
    std::int32_t memoryChannel() const { return memoryChannel_; }
    std::int32_t obsSetting() const { return obsSetting_; }
    void setObsSetting(std::int32_t degrees) { obsSetting_ = ((degrees % 360) + 360) % 360; }
    std::int32_t levelA() const { return levelA_; }
    std::int32_t levelB() const { return levelB_; }
    bool blinkPhase() const { return blinkPhase_ != 0; }
    const SPosition& comSearchPosition() const { return comSearchPosition_; }
    const SPosition& navSearchPosition() const { return navSearchPosition_; }

    // ---- the names the panel head calls ----
    virtual void commMHzUp(int which) { comWholeUp(which); }
    virtual void commMHzDown(int which) { comWholeDown(which); }
    virtual void commKHzUp(int which) { comFractionUp(which); }
    virtual void commKHzDown(int which) { comFractionDown(which); }
    // A typed frequency; 0 when outside the COM band.
    virtual int commTune(const CFreq& frequency, int which, int notify);
    virtual void nextChannel() { channelUp(); }
    virtual void previousChannel() { channelDown(); }
    virtual void commFlipFlop() { comFlipFlop(); }
    virtual void toggleChannelDisplay() { channelButton(); }
    virtual void navMHzUp(int which) { navWholeUp(which); }
    virtual void navMHzDown(int which) { navWholeDown(which); }
    virtual void navKHzUp(int which) { navFractionUp(which); }
    virtual void navKHzDown(int which) { navFractionDown(which); }
    virtual int navSetFrequency(const CFreq& frequency, int which);
    virtual void nextNavDisplayMode() { navModeButton(); }
    virtual void timerAction() { holdNav(); }
    virtual bool isTunedToLocalizer() const { return ilsLocalizer() != nullptr; }
    virtual void courseUp() { obsUp(); }
    virtual void courseDown() { obsDown(); }
    virtual void courseHundredsUp() { obsHundredsUp(); }
    virtual void courseHundredsDown() { obsHundredsDown(); }
    virtual void courseTensUp() { obsTensUp(); }
    virtual void courseTensDown() { obsTensDown(); }
    virtual void courseUnitsUp() { obsUnitsUp(); }
    virtual void courseUnitsDown() { obsUnitsDown(); }
    virtual void timerFirstPairUp() { timerMinutesUp(); }
    virtual void timerFirstPairDown() { timerMinutesDown(); }
    virtual void timerSecondPairUp() { timerSecondsUp(); }
    virtual void timerSecondPairDown() { timerSecondsDown(); }
    virtual void commVolumeUp() { levelAUp(); }
    virtual void commVolumeDown() { levelADown(); }
    virtual void navVolumeUp() { levelBUp(); }
    virtual void navVolumeDown() { levelBDown(); }
    // The head's knob pulls: the course-set pull decides what the NAV knob turns.
    virtual void toggleCommKnobPull() { commKnobPulled_ ^= 1; }
    virtual void toggleCourseSet() { courseSet_ ^= 1; }
    virtual void toggleCommVolumePull() { commVolumePulled_ ^= 1; }
    virtual void toggleNavVolumePull() { navVolumePulled_ ^= 1; }
    const CFreq& commActive() const { return comFrequencies_[0]; }
    const CFreq& commStandby() const { return comFrequencies_[1]; }
    const CFreq& channelFrequency(int index) const { return comMemory_[wrapChannel(index)]; }
    std::int32_t channel() const { return memoryChannel_; }
    std::int32_t commMode() const { return channelMode_; }
    void setCommMode(std::int32_t mode) { channelMode_ = mode; }
    std::uint32_t programmingFlags() const { return channelFlags_; }
    void setProgrammingFlags(std::uint32_t flags) { channelFlags_ = flags & (kChannelField | kFrequencyField); }
    std::int32_t navMode() const { return navMode_; }
    std::int32_t course() const { return obsSetting_; }
    std::uint32_t displayFlags() const { return kxFlags_; }
    bool courseSetOn() const { return courseSet_ != 0; }
    bool blinkOn() const { return blinkPhase_ != 0; }
    std::int32_t timerSeconds() const { return navTimer_.hour * 3600 + navTimer_.minute * 60 + navTimer_.second; }
    std::int32_t commVolume() const { return levelA_; }

private:
    static int wrapChannel(int index) { return ((index % kChannelCount) + kChannelCount) % kChannelCount; }
    void resetHead();
    bool inComBand(const CFreq& frequency) const { return frequency >= comLow_ && frequency <= comHigh_; }
    bool inNavBand(const CFreq& frequency) const { return frequency >= navLow_ && frequency <= navHigh_; }
    void stepComWhole(int which, bool up);
    void stepComFraction(int which, bool up);
    void stepNavWhole(int which, bool up);
    void stepNavFraction(int which, bool up);
    void stepTimer(bool minutes, int step);
    static void stepLevel(std::int32_t& level, int step);
    void setObsDigits(int hundreds, int tens, int units);
    void publishTune();
    bool ownerMovedFrom(const SPosition& from) const;
    void runNavTimer(float elapsed);
    void turnStandbyDigit(int position, bool up);

    CFreq comFrequencies_[2];
    CFreq navFrequencies_[2];
    CFreq comMemory_[kChannelCount];
    std::int32_t obsSetting_ = 0;
    std::uint32_t kxFlags_ = kPoweredSeen;
    std::int32_t spacing25_ = 1;
    std::int32_t spacing50_ = 0;
    std::int32_t toggle2_ = 0;
    std::int32_t toggle1_ = 0;
    double comStep50_ = 0.05;
    double comStep25_ = 0.025;
    double navStep_ = 0.05;
    std::int32_t channelMode_ = kCommFrequencies;
    std::uint32_t channelFlags_ = 0;
    std::int32_t memoryChannel_ = 0;
    std::int32_t channelMark_ = 0;
    double channelTimer_ = 0.0;
    std::int32_t navMode_ = kNavStandby;
    std::int32_t levelA_ = 100;
    std::int32_t levelB_ = 100;
    std::int32_t levelC_ = 255;
    std::int32_t levelD_ = 100;
    CQelTime navTimer_;
    double blinkTimer_ = 0.0;
    std::int32_t blinkPhase_ = 0;
    SPosition navSearchPosition_;
    SPosition comSearchPosition_;
    CFreq comLow_;
    CFreq comHigh_;
    CFreq navLow_;
    CFreq navHigh_;
    std::int32_t commKnobPulled_ = 0;
    std::int32_t courseSet_ = 0;
    std::int32_t commVolumePulled_ = 0;
    std::int32_t navVolumePulled_ = 0;
};
