// Distance ramps that fade terrain and taxiways in with distance: 0 nearer than `near`, 1
// beyond `far`, linear between (0 when the two are equal). Lengths come from a fast
// square-root estimate, not the exact root.
#pragma once

// The estimate: half the bit pattern of v plus half that of 1.0.
float fastSquareRoot(float v);
float lengthRamp(float x, float y, float near, float far);
