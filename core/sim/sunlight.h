// The colours the sun lights models with, by its elevation: warm near the horizon by day,
// blue-tinged at night, white high in the sky. The first colour goes with the main light, the
// second (whose red is always 1) with the ambient.
#pragma once

struct SSunLightColours {
    float r1 = 1.0f, g1 = 1.0f, b1 = 1.0f;
    float g2 = 1.0f, b2 = 1.0f;
};

// Elevation in degrees. Between -6 and -3 degrees the night colours fade out linearly, so the
// colours run on without a step from the night rows into the twilight ones.
SSunLightColours sunLightColours(float elevationDegrees);
