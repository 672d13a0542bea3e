// The VHF communication transceiver: an active and a standby frequency, and the aircraft's
// connection to air traffic control. Tuning, power and the audio panel's selection join or
// leave the ATC site behind the active frequency; messages then arrive in the incoming queue.
#pragma once

#include <cstdint>

#include "core/radio/radio.h"

class CCommRadio : public CRadio {
public:
    static const SClassInfo classRecord;
    enum : std::uint32_t {
        kSteps25kHz = 1,     // the fraction knob steps 25 kHz, else 50 kHz
        kPoweredBefore = 2,  // powered at the last update
    };

    // No owner, the tag `comm`.
    CCommRadio();
    CCommRadio(CVehicle* owner, std::uint32_t classTag);
    ~CCommRadio() override = default;
    CCommRadio(const CCommRadio&) = delete;
    CCommRadio& operator=(const CCommRadio&) = delete;

    // ---- the bases' operations ----
    const SClassInfo* classInfo() const override { return &classRecord; }
    // 'comm': the radio heads take a transceiver by it.
    void classSignature(char (&out)[5]) const override;
    void poll(float& elapsed) override;
    // The standby is not copied: a clone's is 118.000.
    CCommRadio* clone() const override;
    int setFrequencyChecked(const CFreq& frequency, int which) override;
    // Refuses a frequency outside the range; rejoins ATC when the frequency changed or the
    // radio has no subscription. 1 when the frequency was taken.
    int setActiveFrequency(const CFreq& frequency) override;
    using CRadio::frequencyOfKind;
    CFreq frequencyOfKind(std::uint32_t mask) const override { return frequencyOfKind(mask, 0); }
    virtual CFreq frequencyOfKind(std::uint32_t mask, int which) const;
    void setComFrequency(const CFreq& frequency, int which) override { setFrequency(frequency, which); }
    CFreq comFrequency(int which) const override;
    // "888.80" in test mode; else three whole and two fraction digits.
    void comFrequencyText(int which, StringSB& out) const override;
    void comWholeUp() override { wholeUp(0); }
    void comWholeDown() override { wholeDown(0); }
    void comFractionUp() override { fractionKnobUp(0); }
    void comFractionDown() override { fractionKnobDown(0); }
    void comSwap() override { swap(); }
    void comHook() override { toggleStepSize(); }
    void audioSelectionChanged(int selected, float volume) override;
    bool isListening(const CFreq& frequency, float& volume) const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // ---- operations the radio adds ----
    // Within the range: which 0 the active, 1 the standby; another which changes nothing.
    virtual int setFrequency(const CFreq& frequency, int which);
    virtual void wholeUp(int which);
    virtual void wholeDown(int which);
    virtual void fractionKnobUp(int which);
    virtual void fractionKnobDown(int which);
    // The flags as they were.
    virtual std::uint32_t toggleStepSize();
    virtual CFreq standbyCopy() const { return standbyFrequency_; }
    virtual void setStandby(const CFreq& frequency) { standbyFrequency_ = frequency; }
    virtual void swap();
    // Past either end of the range the standby lands exactly on the other end.
    virtual CFreq standbySeekUp(double step);
    virtual CFreq standbySeekDown(double step);
    virtual void standbyFractionUp();
    virtual void standbyFractionDown();

    std::uint32_t commFlags() const { return commFlags_; }

protected:
    // The frequency a knob turns: which 1 the standby, else the active one, in MHz.
    double knobFrequency(int which) const { return which == 1 ? standbyFrequency_.toMHz() : activeFrequency_.toMHz(); }
    double fractionKnobStep() const { return (commFlags_ & kSteps25kHz) ? 0.025 : 0.05; }

    CFreq standbyFrequency_;
    std::uint32_t commFlags_ = kSteps25kHz | kPoweredBefore;
};
