// Test support: the span fillers read the bound texture, its tables and the shading words
// as global state; a test or benchmark that sets them puts them back. Also builds the
// reciprocal table the fillers divide by.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "engine/spanfill.h"
#include "engine/texturecache.h"

// Shares the flag word, alpha level and blend word with ScopedDrawState. The two can be used
// together because scopes end in reverse order: the inner one puts back what it found, then the
// outer one its own older values.
class ScopedFillerState {
public:
    ScopedFillerState()
        : pixels_(currentTexturePixels),
          opacity_(currentTextureOpacity),
          pixels32_(currentTexturePixels32),
          is32_(currentTextureIs32),
          shadeKind_(shadeKind),
          faceLight_(faceLight),
          flagWord_(renderFlagWord),
          alphaLevel_(alphaLevel),
          destBlend_(destBlendWord) {
        std::memcpy(sizeWords_, textureSizeWords, sizeof sizeWords_);
        std::memcpy(t32_, textureColorTable32, sizeof t32_);
        std::memcpy(t16_, textureColorTable16, sizeof t16_);
        std::memcpy(reciprocals_, reciprocalTable, sizeof reciprocals_);
        std::memcpy(quickMap_, quickMap, sizeof quickMap_);
        // Runs after the old table has been copied, since it overwrites that table. The bound
        // texture and the shading words are left as found, so a test sets those it depends on.
        buildReciprocalTable();
    }
    ~ScopedFillerState() {
        currentTexturePixels = pixels_;
        currentTextureOpacity = opacity_;
        currentTexturePixels32 = pixels32_;
        currentTextureIs32 = is32_;
        shadeKind = shadeKind_;
        faceLight = faceLight_;
        renderFlagWord = flagWord_;
        alphaLevel = alphaLevel_;
        destBlendWord = destBlend_;
        std::memcpy(textureSizeWords, sizeWords_, sizeof sizeWords_);
        std::memcpy(textureColorTable32, t32_, sizeof t32_);
        std::memcpy(textureColorTable16, t16_, sizeof t16_);
        std::memcpy(reciprocalTable, reciprocals_, sizeof reciprocals_);
        std::memcpy(quickMap, quickMap_, sizeof quickMap_);
    }
    ScopedFillerState(const ScopedFillerState&) = delete;
    ScopedFillerState& operator=(const ScopedFillerState&) = delete;

private:
    // Saves the addresses of the bound texture, not its texels; that memory has to outlive this
    // object for the restored binding to be usable.
    const std::uint8_t* pixels_;
    const std::uint8_t* opacity_;
    const std::uint32_t* pixels32_;
    int is32_;
    std::int32_t shadeKind_, faceLight_, flagWord_, alphaLevel_, destBlend_;
    // Each memcpy takes its length from these arrays, so their sizes must match the globals they
    // mirror.
    std::int32_t sizeWords_[6];
    std::uint32_t t32_[256];
    std::uint16_t t16_[256];
    std::uint32_t reciprocals_[1920];
    std::uint8_t quickMap_[32768];
};
