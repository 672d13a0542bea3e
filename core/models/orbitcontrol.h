// The model viewer's eye, orbiting a target point: turned, raised, moved in and out, panned
// and zoomed with keys at a speed that follows the frame time, and handed to the 3D pipeline.
#pragma once

// The components the operations take, as mask bits.
inline constexpr int kOrbitPitch = 1;
inline constexpr int kOrbitHeading = 2;
inline constexpr int kOrbitDistance = 4;
inline constexpr int kOrbitPan = 8;
inline constexpr int kOrbitZoom = 16;
inline constexpr int kOrbitAll = 31;

class COrbitControl {
public:
    // The defaults a reset returns to.
    float defaultDistance = 12.0f, defaultZoom = 1.0f, defaultPitch = 0.0f, defaultHeading = 0.0f;
    float defaultPanX = 0.0f, defaultPanY = 0.0f;
    double target[3] = {0.0, 0.0, 0.0};
    // Radians for the angles.
    float pitch = 0.0f, heading = 0.0f, distance = 12.0f, panX = 0.0f, panY = 0.0f, zoom = 1.0f;

    void reset(int mask);
    // Applies this frame's keys (keyState) to the masked components, then clampLimits.
    void handleKeys(int mask);
    // Heading into -pi .. pi, pitch into -pi/2 .. pi/2, distance 0.1 .. 10000, zoom 0.01 .. 100.
    void clampLimits();
    // Any output may be null: the eye (three doubles), the angles (pitch, heading, 0) and the
    // pipeline's zoom (18 times the control's).
    void computeView(double* position, double* angles, float* zoomOut) const;
    // Sets the pipeline's zoom, eye and view angles from computeView.
    void apply() const;
};

// The one instance, alive for the whole run.
extern COrbitControl* orbitControl;
