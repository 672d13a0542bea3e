// The VOR/localizer receiver: an active and a standby frequency as on a NAV head. It keeps the
// nearest receivable navaid or ILS on the active frequency, looked up again whenever the active
// frequency changes and after every nautical mile flown; the instruments read the station and
// compute their deviations themselves. The ADF derives from it.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/radio/radio.h"

class CNavRadio : public CRadio {
public:
    static const SClassInfo classRecord;
    // One nautical mile, squared: the straight-line distance flown before the station is
    // looked at again.
    static constexpr double kRecheckDistanceSquared = 6076.0 * 6076.0;

    // No owner, the tag `navi`.
    CNavRadio();
    // For clones and the receivers derived from this one.
    CNavRadio(CVehicle* owner, std::uint32_t classTag);
    ~CNavRadio() override = default;
    CNavRadio(const CNavRadio&) = delete;
    CNavRadio& operator=(const CNavRadio&) = delete;

    // ---- the bases' operations ----
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // 'navi': the radio heads take a receiver by it.
    void classSignature(char (&out)[5]) const override;
    void poll(float& elapsed) override;
    CNavRadio* clone() const override;
    int setFrequencyChecked(const CFreq& frequency, int which) override;
    int setActiveFrequency(const CFreq& frequency) override;
    using CRadio::frequencyOfKind;
    CFreq frequencyOfKind(std::uint32_t mask) const override { return frequencyOfKind(mask, 0); }
    virtual CFreq frequencyOfKind(std::uint32_t mask, int which) const;
    CFreq navFrequency(int which) const override;
    // "888.80" in test mode; else three whole and two fraction digits.
    void navFrequencyText(int which, StringSB& out) const override;
    void navWholeUp() override { wholeUp(0); }
    void navWholeDown() override { wholeDown(0); }
    void navFractionUp() override { fractionKnobUp(0); }
    void navFractionDown() override { fractionKnobDown(0); }
    void navSwap() override { swap(); }
    bool isListening(const CFreq& frequency, float& volume) const override;
    void assign(const CRadio& other) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // ---- operations the receiver adds ----
    // The whole MHz wraps from 117 to 108 and back whatever the range; the range then refuses.
    virtual void wholeUp(int which);
    virtual void wholeDown(int which);
    // 25 or 50 kHz by the step flag; the fraction wraps within the whole MHz.
    virtual void fractionKnobUp(int which);
    virtual void fractionKnobDown(int which);
    // Takes the frequency as active and looks its station up; the whole MHz when a receivable
    // station was found, else 0 (the frequency stays set either way).
    virtual int tuneActive(const CFreq& frequency, CBasicNavaid*& station);
    virtual CFreq standbyCopy() const { return standbyFrequency_; }
    virtual void setStandby(const CFreq& frequency) { standbyFrequency_ = frequency; }
    virtual void swap();
    // The excess past either end of the range carries over to the other end.
    virtual CFreq standbySeekUp(double step);
    virtual CFreq standbySeekDown(double step);
    // Within the range: which 0 the active, 1 the standby; another which changes nothing.
    virtual int setFrequency(const CFreq& frequency, int which);
    virtual void standbyDigit3Up() { stepStandbyDigit(3, true); }
    virtual void standbyDigit3Down() { stepStandbyDigit(3, false); }
    virtual void standbyDigit2Up() { stepStandbyDigit(2, true); }
    virtual void standbyDigit2Down() { stepStandbyDigit(2, false); }
    virtual void standbyDigit1Up() { stepStandbyDigit(1, true); }
    virtual void standbyDigit1Down() { stepStandbyDigit(1, false); }
    virtual void standbyDigit0Up() { stepStandbyDigit(0, true); }
    virtual void standbyDigit0Down() { stepStandbyDigit(0, false); }
    virtual void standbyFractionUp();
    virtual void standbyFractionDown();
    // Keeps the station while it is receivable and still the nearest on the frequency, else
    // tunes anew; remembers where it looked. True when a station is tuned.
    virtual bool recheckStation();

    // ---- plain ----
    bool stepsOf25kHz() const { return (navFlags_ & 1) != 0; }
    const SPosition& lastCheckPosition() const { return lastCheckPosition_; }
    // The straight-line distance from the last check, height included, passed one mile.
    bool movedPastRecheck() const;

protected:
    // The reception test at the owner's position.
    bool isReceivable(CBasicNavaid& station) const;
    // The frequency a knob turns: which 1 the standby, else the active one, in MHz.
    double knobFrequency(int which) const { return which == 1 ? standbyFrequency_.toMHz() : activeFrequency_.toMHz(); }
    double fractionKnobStep() const { return stepsOf25kHz() ? 0.025 : 0.05; }
    // `tune` with the kind bits, to the receivers.
    void publishTune();
    void stepStandbyDigit(int position, bool up);

    CFreq standbyFrequency_;
    std::uint32_t navFlags_ = 0;
    SPosition lastCheckPosition_;
};

// Whether two station records are the same station: identifier, type, class and frequency.
bool isSameStation(const CBasicNavaid& a, const CBasicNavaid& b);
