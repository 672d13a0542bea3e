// The transponder: a radio whose frequency is the four-digit octal reply code. It holds the
// active and a standby code, the mode switch and the operating mode that follows it through
// the power-up display of the aircraft address, the reply light with its ident timer, and the
// altitude it reports. The KT 76 head derives from it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/object/eventmsg.h"
#include "core/radio/radio.h"

class CTransponder : public CRadio {
public:
    static const SClassInfo classRecord;
    enum EMode : std::int32_t {
        kOff = 0,
        kAddressFirst = 1,
        kAddressSecond = 2,
        kStandby = 3,
        kTest = 4,
        kOn = 5,
        kAltitude = 6,
    };
    // Timers count 1/65536 s.
    static constexpr std::int32_t kPhaseTime = 4 * 65536;
    static constexpr std::int32_t kIdentTime = 22 * 65536;
    static constexpr std::int32_t kPowerUpReplyTime = 16 * 65536;

    // Made by tag: the reply light starts with the ident time.
    CTransponder();
    // For clones and the KT 76: the reply light starts with the power-up time.
    CTransponder(CVehicle* owner, std::uint32_t classTag);
    ~CTransponder() override = default;
    CTransponder(const CTransponder&) = delete;
    CTransponder& operator=(const CTransponder&) = delete;

    // ---- the bases' operations ----
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    void poll(float& elapsed) override;
    CTransponder* clone() const override;
    bool isPowered() const override;
    int setFrequencyChecked(const CFreq& code, int which) override;
    int setActiveFrequency(const CFreq& code) override;
    using CRadio::activeCopy;
    using CRadio::activeText;
    virtual CFreq activeCopy(int index) const;
    // "8888" in test mode, else the code's four digits.
    virtual void activeText(int index, StringSB& out) const;
    bool isWithinRange(const CFreq& code) const override;
    int hookA() override { return 0; }
    // One unit up (down) with carry: 1277 becomes 1300, 7777 becomes 0000 and back.
    double seekIncrementUp() override;
    double seekIncrementDown() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // ---- operations the transponder adds ----
    virtual void copyFrom(const CTransponder& other);
    virtual std::int32_t code() const { return static_cast<std::int32_t>(activeFrequency_.whole); }
    virtual std::int32_t setCode(std::int32_t value);
    virtual void modeSwitchUp();
    virtual void modeSwitchDown();
    // Feet: the altitude message's answer when a description gave one, else the owner's.
    virtual double reportedAltitude();
    virtual void altitudeText(StringSB& out);
    virtual void codeText(StringSB& out) const;
    virtual std::int32_t displayMode() const;
    virtual void setOperatingMode(std::int32_t mode) { operatingMode_ = mode; }
    virtual std::int32_t modeSwitchSetting() const { return modeSwitch_; }
    virtual void setModeSwitch(std::int32_t value) { modeSwitch_ = value; }
    // Called by every key and knob of a head.
    virtual void keyPressed() {}
    virtual bool onLight() const;
    virtual bool standbyLight() const;
    virtual bool replyLight() const;
    virtual bool altitudeLight() const;
    virtual bool flightLevelLight() const { return altitudeLight(); }
    // Digit 1 to 4 counted from the left of code `index`, without carry.
    virtual void digitUp(int digit, int index);
    virtual void digitDown(int digit, int index);
    virtual std::int32_t ident();
    virtual void clear() { keyPressed(); }
    virtual void selectVFR();
    virtual std::int32_t activeCodeIndex() const { return activeCodeIndex_; }

    // ---- plain ----
    std::int32_t operatingMode() const { return operatingMode_; }
    std::int32_t phaseTimer() const { return phaseTimer_; }
    std::int32_t replyTimer() const { return replyTimer_; }
    const CFreq& storedCode(int index) const { return codes_[index & 1]; }

protected:
    void resetAltitudeMessage();
    void stepCodeDigit(int digit, int index, bool up);
    double stepUnit(bool up);

    std::int32_t operatingMode_ = kAddressFirst;
    std::int32_t modeSwitch_ = kStandby;
    std::int32_t phaseTimer_ = kPhaseTime;
    std::int32_t replyTimer_ = kIdentTime;
    std::int32_t aircraftAddress_ = 12345678;
    std::int32_t lowerAirspeedLimit_ = 0;
    std::int32_t upperAirspeedLimit_ = 75;
    CFreq codes_[2];
    std::int32_t activeCodeIndex_ = 0;
    std::unique_ptr<EventMessage> altitudeMessage_;
    bool altitudeMessageSet_ = false;
};
