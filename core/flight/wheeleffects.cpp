/*
 * Shows a wheel's effect as particles, keyed by the record's own address.
 */
#include "core/flight/wheeleffects.h"

#include "core/flight/wheel.h"
#include "core/sim/particles.h"

void showWheelEffect(const SVisualEffect& effect, int on) {
    showParticleEffect(&effect, effect.kind, effect.position, on);
}
