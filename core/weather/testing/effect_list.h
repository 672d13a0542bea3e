// Test support: the display list as the scene or an engine hands it down to the effects, keeping
// every item listed.
#pragma once

#include <vector>

#include "core/math/matrix.h"
#include "core/math/position.h"
#include "core/weather/cloudlayer.h"

class CRecordingEffectList : public CEffectDisplayList {
public:
    struct SObject {
        EffectDrawFunction draw;
        void* data;
        SPosition position;
        int value;
    };
    struct SBox {
        EffectDrawFunction draw;
        void* data;
        SPosition position;
        SVector boxMin, boxMax;
        int kind;
    };
    bool addBox(EffectDrawFunction draw, void* data, const SPosition& position, const SFloatMatrix3x3&,
                const SVector& boxMin, const SVector& boxMax, int kind) override {
        boxes.push_back({draw, data, position, boxMin, boxMax, kind});
        return true;
    }
    bool addObject(EffectDrawFunction draw, void* data, const SPosition& position, int value) override {
        objects.push_back({draw, data, position, value});
        return true;
    }

    std::vector<SObject> objects;
    std::vector<SBox> boxes;
};
