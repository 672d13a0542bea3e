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

    // Read by every part each step: kept where the callers can inline them.
    double lifeFraction() const {
        if (crashState) return 0.0;
        return ratedLife.hours() > 0.0 ? lifeLeft.hours() / ratedLife.hours() : 1.0;
    }
    double wearFraction() const {
        if (crashState) return 1.0;
        return ratedLife.hours() > 0.0 ? 1.0 - lifeLeft.hours() / ratedLife.hours() : 0.0;
    }
    bool isWornOut() const { return enabled && ratedLife.hours() > 0.0 && lifeFraction() < repairThreshold; }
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
