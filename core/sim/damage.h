// The wear record of every part that wears out: a rated life and the life left as hour
// meters, and a threshold below which the part is worn out. The owner consumes life while
// the part runs and restores it on repair; the history file keeps the life left.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"

struct SHourMeter {
    std::int32_t wholeHours = 0;
    float secs = 0.0f;

    double hours() const { return wholeHours + secs * (1.0 / 3600.0); }
    double seconds() const { return hours() * 3600.0; }
    void normalize();
    void setHours(double h);
};

class CDamageData : public CStreamableObject {
public:
    // Set while the user's vehicle lies crashed: every record then reads fully worn.
    static int crashState;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;

    double lifeFraction() const;
    double wearFraction() const;
    bool isWornOut() const;
    void setWearFraction(float fraction);
    void consumeSeconds(float seconds);
    void consumeHours(float hours);
    void restoreSeconds(float seconds);

    SHourMeter lifeLeft;
    SHourMeter ratedLife;
    float repairThreshold = 0.25f;
    std::int32_t levelCount = 10;
    std::int32_t lifeLoaded = 0;
    std::int32_t enabled = 1;
};
