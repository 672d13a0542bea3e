// Test support: the software 3D layer's fixed-point view, stacks and light are global state;
// a test starts from their program-start values and puts them back when it ends.
#pragma once
#include <cstring>

#include "engine/fixmatrix.h"
#include "engine/vertexlight.h"

class ScopedFixedView {
public:
    ScopedFixedView() {
        std::memcpy(matrix_, viewMatrix16, sizeof matrix_);
        std::memcpy(inverse_, inverseViewMatrix16, sizeof inverse_);
        std::memcpy(eye_, eyeOffset, sizeof eye_);
        std::memcpy(origin_, modelOrigin3D, sizeof origin_);
        std::memcpy(light_, lightVector16, sizeof light_);
        std::memcpy(eyePosition_, eyePosition3D, sizeof eyePosition_);
        std::memcpy(angles_, viewAngles3D, sizeof angles_);
        zoom_ = viewZoom;
        aspect_ = aspectFactor;
        matrixDepth_ = matrixStackDepth;
        windowDepth_ = windowStackDepth;
        ambient_ = ambientIntensity;
        specular_ = specularEnabled;
        initSineTables();
        resetFixedViewState();
        resetVertexLightState();
    }
    ~ScopedFixedView() {
        std::memcpy(viewMatrix16, matrix_, sizeof matrix_);
        std::memcpy(inverseViewMatrix16, inverse_, sizeof inverse_);
        std::memcpy(eyeOffset, eye_, sizeof eye_);
        std::memcpy(modelOrigin3D, origin_, sizeof origin_);
        std::memcpy(lightVector16, light_, sizeof light_);
        std::memcpy(eyePosition3D, eyePosition_, sizeof eyePosition_);
        std::memcpy(viewAngles3D, angles_, sizeof angles_);
        viewZoom = zoom_;
        aspectFactor = aspect_;
        matrixStackDepth = matrixDepth_;
        windowStackDepth = windowDepth_;
        resetVertexLightState();
        ambientIntensity = ambient_;
        specularEnabled = specular_;
    }
    ScopedFixedView(const ScopedFixedView&) = delete;
    ScopedFixedView& operator=(const ScopedFixedView&) = delete;

private:
    std::int32_t matrix_[9], inverse_[9], eye_[3], origin_[3], light_[3], eyePosition_[3], angles_[3];
    std::int32_t zoom_, aspect_, ambient_, specular_;
    int matrixDepth_, windowDepth_;
};
