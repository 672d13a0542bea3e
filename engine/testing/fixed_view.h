// Test support: the software 3D layer's fixed-point view, stacks and light are global state;
// a test starts from their program-start values and puts them back when it ends.
#pragma once
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/fixmatrix.h"
#include "engine/vertexlight.h"

// Saves the globals as raw bytes, one after another in a single vector, and puts them back by
// walking the same list of blocks.
class ScopedFixedView {
public:
    ScopedFixedView() {
        for (const SBlock& b : blocks()) saved_.insert(saved_.end(), b.where, b.where + b.bytes);
        initSineTables();
        resetFixedViewState();
        resetVertexLightState();
    }
    ~ScopedFixedView() {
        // Comes before the copying, so that saved values such as the light vector win over
        // anything the reset writes.
        resetVertexLightState();
        const unsigned char* from = saved_.data();
        for (const SBlock& b : blocks()) {
            std::memcpy(b.where, from, b.bytes);
            from += b.bytes;
        }
    }
    ScopedFixedView(const ScopedFixedView&) = delete;
    ScopedFixedView& operator=(const ScopedFixedView&) = delete;

private:
    struct SBlock {
        unsigned char* where;
        std::size_t bytes;
    };
    template <typename T>
    static SBlock block(T& value) {
        return {reinterpret_cast<unsigned char*>(&value), sizeof value};
    }
    // Both the saving and the restoring use this list, so its order must be the same on each call.
    // A global added here is covered in both directions; its type must be one that can be copied
    // byte by byte.
    static std::vector<SBlock> blocks() {
        return {block(viewMatrix16),   block(inverseViewMatrix16), block(eyeOffset),        block(modelOrigin3D),
                block(lightVector16),  block(eyePosition3D),       block(viewAngles3D),     block(viewZoom),
                block(aspectFactor),   block(matrixStackDepth),    block(windowStackDepth), block(ambientIntensity),
                block(specularEnabled),  block(detailLevel3D)};
    }
    std::vector<unsigned char> saved_;
};
