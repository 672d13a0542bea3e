// Test support: the Graphics settings the renderer binding reads, as a test gives them (no
// library named by the settings), put back when the test ends.
#pragma once
#include <cstring>

#include "engine/renderer.h"

class ScopedRendererSettings {
public:
    ScopedRendererSettings(int direct3D, int card, int filter, int dither, int agp)
        : saved_{useDirect3D, rendererVideoCard, filterFlag, ditherFlag, useAGPFlag} {
        std::memcpy(savedPath_, rendererDLLPath, sizeof savedPath_);
        set({direct3D, card, filter, dither, agp});
        rendererDLLPath[0] = '\0';
    }
    ~ScopedRendererSettings() {
        set(saved_);
        std::memcpy(rendererDLLPath, savedPath_, sizeof savedPath_);
    }
    ScopedRendererSettings(const ScopedRendererSettings&) = delete;
    ScopedRendererSettings& operator=(const ScopedRendererSettings&) = delete;

private:
    struct SValues {
        int direct3D, card, filter, dither, agp;
    };
    static void set(const SValues& v) {
        useDirect3D = v.direct3D;
        rendererVideoCard = v.card;
        filterFlag = v.filter;
        ditherFlag = v.dither;
        useAGPFlag = v.agp;
    }
    SValues saved_;
    char savedPath_[sizeof rendererDLLPath];
};
