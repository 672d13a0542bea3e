// SViewPoint: the bridge between the whole earth and the flat, eye-centred frames both 3D
// pipelines draw in. It keeps the eye's world position and the current model origin; placing
// an origin hands its offset from the eye to the float pipeline (CMini3D's translation) and
// to the fixed-point layer (its eye offset, 1/256 ft) at once.
#pragma once
#include "core/math/position.h"

struct SMini3DMatrix;

struct SViewPoint {
    static SPosition eye;
    static SPosition modelOrigin;

    static void setEye(const SPosition& position);
    static void getEye(SPosition& out);
    // Returns CMini3D's current matrix entry, now translated to the origin.
    static SMini3DMatrix* setModelOrigin(const SPosition& position);
    // The origin straight under or over the eye at this altitude (sky dome, cloud layers).
    static void setOriginAboveEye(float altitude);
    // Places the origin, then makes vertex-list entry index the origin itself.
    static void setOriginAndTransform(int index, const SPosition& position);
};
