// Test support for the effects drawn through the pipeline's lit lists: a recording renderer
// that keeps every list with the texture bound and the render state it was drawn in, a
// 640 x 480 view looking north from an eye the test places. Everything is put back when the
// object goes.
#pragma once

#include <string>
#include <vector>

#include "core/math/viewpoint.h"
#include "core/weather/cloudlayer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"

struct SDrawnEffectList {
    std::vector<SLitVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::string texture;
    int depthFlags = 0;
    int destBlend = 0;
    int blending = 0;
};

class ScopedEffectDrawing {
public:
    explicit ScopedEffectDrawing(const SPosition& eye) : savedEye_(SViewPoint::eye) {
        lists().clear();
        bound().clear();
        rendererEntries.APIDLLpolyListD3DL = &record;
        rendererActive = 1;
        static const STextureCache cache = {&bind, [](STextureRef&, const void*, int, int, const void*) {},
                                            [](STextureRef&, const void*, int, int) {},
                                            [](STextureRef&) { return false; }};
        setTextureCache(&cache);
        SViewPoint::setEye(eye);
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1);
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const float angles[3] = {0, 0, 0};
        CMini3D::setViewRotation(identity, angles);
    }
    ~ScopedEffectDrawing() {
        setTextureCache(nullptr);
        SViewPoint::setEye(savedEye_);
    }
    ScopedEffectDrawing(const ScopedEffectDrawing&) = delete;
    ScopedEffectDrawing& operator=(const ScopedEffectDrawing&) = delete;

    static std::vector<SDrawnEffectList>& lists() {
        static std::vector<SDrawnEffectList> recorded;
        return recorded;
    }

private:
    static std::string& bound() {
        static std::string name;
        return name;
    }
    static int record(const SLitVertex* v, int n, const std::uint16_t* idx, int triangles, int) {
        lists().push_back({std::vector<SLitVertex>(v, v + n), std::vector<std::uint16_t>(idx, idx + triangles * 3),
                           bound(), CMini3D::depthFlags, CMini3D::destBlend, CMini3D::blendingEnabled});
        return 0;
    }
    static void* bind(STextureRef& ref, int) {
        bound() = ref.name;
        return nullptr;
    }

    ScopedDrawState state_;
    SPosition savedEye_;
};
