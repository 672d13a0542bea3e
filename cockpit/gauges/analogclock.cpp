/*
 * Turns the simulation's time of day into two dial angles at each draw and hands them to the
 * needles of the two-needle base.
 */
#include "cockpit/gauges/analogclock.h"

#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "support/tag.h"

const SClassInfo CAnalogClockGauge::classRecord("CAnalogClockGauge", makeTag("aclk"), &newObject<CAnalogClockGauge>,
                                                &CTwoNeedleGauge::classRecord, 0);

SClockHands analogClockHands(int hours, int minutes, int seconds) {
    if (hours >= 12) hours -= 12;
    SClockHands hands;
    // Seconds do not move the hour hand: 23:59:30 gives 11 * 60 + 59 = 719 minutes, or 359.5
    // degrees.
    hands.hour = (hours * 60 + minutes) * (1.0 / 720.0) * 360.0;
    hands.minute = (minutes * 60 + seconds) * (1.0 / 3600.0) * 360.0;
    return hands;
}

void CAnalogClockGauge::drawNeedles() {
    // Without a situation both hands stand at 0.
    int hours = 0, minutes = 0, seconds = 0;
    if (situation) situation->situationTime.getTime(hours, minutes, seconds);
    const SClockHands hands = analogClockHands(hours, minutes, seconds);
    needle2.setValue(hands.hour);
    needle1.setValue(hands.minute);
    // Drawn first, so the minute hand lies over it.
    if (needle2.hasNeedleArt()) needle2.drawNeedles();
    if (needle1.hasNeedleArt()) needle1.drawNeedles();
}
