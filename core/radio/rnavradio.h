// The area-navigation receiver: a navigation receiver with the three readouts of a DME
// (distance to the tuned station, ground speed towards or away from it, minutes to it) as the
// texts a radio head shows. Here the readouts are held and shown; computing them from the
// change of distance comes with the receiver's update.
#pragma once

#include <cstdint>

#include "core/radio/navradio.h"

class StringSB;

class CRNavRadio : public CNavRadio {
public:
    static const SClassInfo classRecord;

    // No owner, the tag `rnav`.
    CRNavRadio();
    explicit CRNavRadio(CVehicle* owner);
    ~CRNavRadio() override = default;
    CRNavRadio(const CRNavRadio&) = delete;
    CRNavRadio& operator=(const CRNavRadio&) = delete;

    // ---- the bases' operations ----
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    // The navigation receiver's copy; the readouts start at 0.
    CRNavRadio* clone() const override;

    // ---- operations the receiver adds ----
    // With a DME station: below 100 nm "%2.1f" written over "00.0" (5.3 shows as "05.3"), up
    // to 999 the whole miles as "%03d", else "---". Without one "---".
    virtual void distanceText(StringSB& out) const;
    // With a DME station and at most 999 kt: "%03d" of the knots truncated (a negative speed
    // keeps its sign); else "---".
    virtual void groundSpeedText(StringSB& out) const;
    // With a DME station and at most 99 minutes: "%02d"; else "--".
    virtual void timeText(StringSB& out) const;

    // True when the tuned station carries a DME.
    bool receivesDME() const;

    // ---- data, in order ----
    double previousDistance = 0.0;  // feet
    double dmeDistance = 0.0;       // nautical miles
    double dmeSpeed = 0.0;          // knots, positive while the distance grows
    std::int32_t dmeMinutes = 0;
    double dmeClock = 0.0;  // seconds towards the next computation
};
