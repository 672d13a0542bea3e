// The wheels' visual effects (touchdown, roll, skid, scrape, blowout) shown as particle
// generators at the contact point: what a wheel's effect record shows when it triggers.
#pragma once

struct SVisualEffect;

// Each effect record keeps one generator going while it triggers again and again (a skid
// sub-step after sub-step); 0 ends its emission.
void showWheelEffect(const SVisualEffect& effect, int on);
