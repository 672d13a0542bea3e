#include "core/sim/damage.h"

#include <cmath>
#include <cstring>

#include "core/base/stream.h"
#include "support/tag.h"

int CDamageData::crashState = 0;

void SHourMeter::normalize() {
    // Whole hours move by division, however far the seconds are out: a long step or a big
    // repair takes one call, and a borrow is a plain borrow down to the last second.
    double hours = wholeHours;
    double rest = secs;
    if (!std::isfinite(rest)) rest = rest > 0.0 ? 2147483647.0 * 3600.0 : (rest < 0.0 ? -2147483648.0 * 3600.0 : 0.0);
    if (rest > 3600.0) {
        const double carry = std::ceil(rest / 3600.0) - 1.0;  // 3600 itself stays
        hours += carry;
        rest -= carry * 3600.0;
    } else if (rest < 0.0) {
        const double borrow = std::ceil(-rest / 3600.0);
        hours -= borrow;
        rest += borrow * 3600.0;
    }
    if (hours < 0.0) {  // the life is used up
        hours = 0.0;
        rest = 0.0;
    }
    if (hours > 2147483647.0) {
        hours = 2147483647.0;
        rest = 3600.0;
    }
    wholeHours = static_cast<std::int32_t>(hours);
    secs = static_cast<float>(rest);
}

void SHourMeter::setHours(double h) {
    // A life read from a file may be anything: past the meter's range it stops at its ends.
    if (!(h > 0.0)) h = 0.0;
    if (h > 2147483647.0) h = 2147483647.0;
    wholeHours = static_cast<std::int32_t>(h);
    secs = static_cast<float>((h - wholeHours) * 3600.0);
}

int CDamageData::handleTag(const char* tagText, CStream& stream) {
    const bool history = stream.getTag() && std::strncmp(stream.getTag(), "hist", 4) == 0;
    float value = 0.0f;
    switch (makeTag(tagText)) {
        case makeTag("perd"):
            if (history) return kNotHandled;
            stream.readFloat(value);
            ratedLife.setHours(value);
            return kHandled;
        case makeTag("rpar"):
            if (history) return kNotHandled;
            stream.readFloat(repairThreshold);
            return kHandled;
        case makeTag("nlvl"):
            if (history) return kNotHandled;
            stream.readInt(levelCount);
            return kHandled;
        case makeTag("timr"):
            stream.readFloat(value);
            lifeLeft.setHours(value);
            lifeLoaded = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CDamageData::writeBody(CStream& stream) {
    if (!stream.getTag() || std::strncmp(stream.getTag(), "hist", 4) != 0) return;
    stream.writeTag("timr", "-- Total Usage Time (hours) --");
    stream.writeFloat(static_cast<float>(lifeLeft.hours()));
}

void CDamageData::readFinished() {
    if (!lifeLoaded && enabled) lifeLeft = ratedLife;
}

void CDamageData::setWearFraction(float fraction) {
    if (!enabled) return;
    if (fraction < 0.0f) fraction = 0.0f;
    if (fraction > 1.0f) fraction = 1.0f;
    lifeLeft.setHours((1.0 - fraction) * ratedLife.hours());
}

void CDamageData::consumeSeconds(float seconds) {
    if (!enabled) return;
    lifeLeft.secs -= seconds;
    lifeLeft.normalize();
    if (lifeLeft.wholeHours < 0 || lifeLeft.hours() < 0.0) lifeLeft = SHourMeter{};
}

void CDamageData::consumeHours(float hours) {
    if (!enabled) return;
    // In double: an hour count beyond the meter's range cannot be taken as whole hours.
    lifeLeft.setHours(lifeLeft.hours() - static_cast<double>(hours));
}

void CDamageData::restoreSeconds(float seconds) {
    if (!enabled) return;
    lifeLeft.secs += seconds;
    lifeLeft.normalize();
    if (lifeLeft.hours() > ratedLife.hours()) lifeLeft.setHours(ratedLife.hours());
}
