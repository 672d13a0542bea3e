// Distance ramps that fade terrain and taxiways in with distance: 0 nearer than `near`, 1
// beyond `far`, linear between (0 when the two are equal). Lengths come from a fast
// square-root estimate, not the exact root.
#pragma once

struct SPosition;

// The estimate: half the bit pattern of v plus half that of 1.0.
float fastSquareRoot(float v);
float lengthRamp(float x, float y, float near, float far);
// The ramp of the horizontal distance from the eye to the position (height ignored).
float eyeDistanceRamp(const SPosition& position, float near, float far);
// A vertex of the 3D layer's list, 0 .. 65535 over the globe's medium-detail fade by its
// horizontal view distance; 65535 while the globe shows nothing far (visibility 0) or there
// is no globe.
int vertexFade(int vertexIndex);
