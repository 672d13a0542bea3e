// The KAP 140 autopilot head as a radio: it keeps the head's lateral mode and one on/off
// state and gives the lateral mode's annunciator text. It flies nothing: the autopilot is the
// KAP 140 panel, which the head's gauge connects to. Its kind bits are 0.
#pragma once

#include <cstdint>

#include "core/radio/radio.h"

class StringSB;

class CBKKAP140Radio : public CRadio {
public:
    static const SClassInfo classRecord;
    enum : std::int32_t { kHeading = 1, kNav = 2, kApproach = 3, kReverse = 4 };

    CBKKAP140Radio();
    explicit CBKKAP140Radio(CVehicle* owner);
    ~CBKKAP140Radio() override = default;
    CBKKAP140Radio(const CBKKAP140Radio&) = delete;
    CBKKAP140Radio& operator=(const CBKKAP140Radio&) = delete;

    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    CBKKAP140Radio* clone() const override;

    virtual void copyFrom(const CBKKAP140Radio& radio);
    // "HDG", "NAV", "APR" or "REV"; another mode leaves the text as it was.
    virtual void lateralModeText(StringSB& text) const;
    // The new state.
    virtual std::int32_t toggleEngaged() { return headEngaged_ = 1 - headEngaged_; }
    virtual void selectHeading() { lateralMode_ = kHeading; }
    virtual void selectNav() { lateralMode_ = kNav; }
    virtual void selectApproach() { lateralMode_ = kApproach; }
    virtual void selectReverse() { lateralMode_ = kReverse; }
    virtual std::int32_t engagedValue() const { return headEngaged_; }
    virtual std::int32_t lateralModeValue() const { return lateralMode_; }

private:
    std::int32_t headEngaged_ = 0;
    std::int32_t lateralMode_ = kHeading;
};
