// The automatic direction finder: a navigation receiver tuned in kilohertz to non-directional
// beacons, with the mode knob, BFO, a flight timer, an elapsed timer, and the annunciators and
// two text windows of a KR 87 head. Gauges draw the needle from the tuned station.
#pragma once

#include <cstdint>

#include "core/radio/navradio.h"

class CAutoDirectionFinder : public CNavRadio {
public:
    static const SClassInfo classRecord;
    enum : std::uint32_t {
        kPower = 1u << 0,
        kPoweredBefore = 1u << 1,
        kAdfMode = 1u << 2,  // else antenna mode
        kBfo = 1u << 3,
        kShowStandby = 1u << 4,      // FRQ: the second window shows the standby frequency
        kShowFlightTimer = 1u << 5,  // FLT
        kFlightTimerRuns = 1u << 6,
        kShowElapsedTimer = 1u << 7,  // ET
        kElapsedTimerRuns = 1u << 8,
        kTenths = 1u << 9,
        kTone = 1u << 10,
    };

    // Made by tag: power on, ADF mode, the flight timer shown, the elapsed timer running.
    CAutoDirectionFinder();
    explicit CAutoDirectionFinder(CVehicle* owner);
    ~CAutoDirectionFinder() override = default;
    CAutoDirectionFinder(const CAutoDirectionFinder&) = delete;
    CAutoDirectionFinder& operator=(const CAutoDirectionFinder&) = delete;

    // ---- the bases' operations ----
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    void prepareMessages() override;
    void poll(float& elapsed) override;
    CAutoDirectionFinder* clone() const override;
    using CRadio::activeText;
    virtual void activeText(int index, StringSB& out) const { navFrequencyText(index, out); }
    // Four whole digits, one decimal with tenths shown; "8888" (or "8888.8") in test mode.
    void navFrequencyText(int which, StringSB& out) const override;
    // The nearest beacon on the frequency, however far.
    int tuneActive(const CFreq& frequency, CBasicNavaid*& station) override;

    // ---- operations the ADF adds ----
    virtual void copyFromAdf(const CAutoDirectionFinder& other);
    virtual void frequencyText(StringSB& out) const;
    // The second window: the standby frequency, the flight or the elapsed timer.
    virtual void timerText(StringSB& out) const;
    virtual bool altitudeLight() const { return false; }
    virtual bool adfLight() const;
    virtual bool frqLight() const;
    virtual bool fltLight() const;
    virtual bool etLight() const;
    virtual bool bfoLight() const;
    virtual void adfButton();
    virtual void bfoButton();
    virtual void frqButton();
    virtual void fltEtButton();
    virtual void resetButton();
    virtual void modeDown();
    virtual void modeUp();
    virtual bool tenthsShown() const { return (adfFlags_ & kTenths) != 0; }

    // ---- plain ----
    // Back to the state at creation, the tenths flag kept: on power loss.
    void resetReceiver();
    std::int32_t adfMode() const { return adfMode_; }
    double flightTimer() const { return flightTimer_; }
    double elapsedTimer() const { return elapsedTimer_; }
    void setTimers(double flight, double elapsed) {
        flightTimer_ = flight;
        elapsedTimer_ = elapsed;
    }
    std::uint32_t adfFlags() const { return adfFlags_; }
    float volume() const { return volume_; }

protected:
    // Powered, with the power flag: the buttons and windows work.
    bool isSwitchedOn() const { return isPowered() && (adfFlags_ & kPower) != 0; }
    void setFlag(std::uint32_t bit, bool on) { adfFlags_ = on ? (adfFlags_ | bit) : (adfFlags_ & ~bit); }
    // The frequency as the windows show it: four whole digits, a decimal with tenths; "8888"
    // (or "8888.8") in test mode.
    void writeFrequency(const CFreq& frequency, StringSB& out) const;
    void applyModeFlags();
    // The flight timer starts once the gear was first retracted, at once without such gear.
    bool flightTimerMayRun() const;

    std::int32_t adfMode_ = 2;
    double flightTimer_ = 0.0;
    double elapsedTimer_ = 0.0;
    std::uint32_t adfFlags_ = 0;
    float volume_ = 1.0f;
};

// "01:02" for 3,725 s, "02:05" for 125 s, "59:59" from 60 hours on.
void formatAdfTimer(double seconds, char (&out)[8]);
