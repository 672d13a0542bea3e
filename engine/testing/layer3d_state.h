// Test support: the software 3D layer's polygon state (colour, counts, batch, clipping
// switch, the polygon routines' settings) is global; a test starts from its program-start
// values and puts it back when it ends. The view is ScopedFixedView's, the frame and flag
// words ScopedDrawState's, the fillers' tables ScopedFillerState's.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/layer3d.h"
#include "engine/polyclip.h"
#include "engine/polyscan.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/filler_state.h"
#include "engine/testing/fixed_view.h"

class ScopedLayer3DState {
public:
    ScopedLayer3DState()
        : layer_(polygonLayer),
          needsClipping_(needsClipping),
          mrglColor_(mrglColor),
          polygonCount_(polygonCount),
          fogLevel_(fogLevel),
          linearDepth_(situationCreatedWord),
          mipMapping_(mipMapping),
          shadeKind_(shadeKind),
          flatShade_(flatShadeFlag) {
        polygonLayer = {};
        situationCreatedWord = 0;
        resetLayer3DState();
        flatShadeFlag = 0;
    }
    ~ScopedLayer3DState() {
        resetLayer3DState();
        flatShadeFlag = flatShade_;
        polygonLayer = layer_;
        needsClipping = needsClipping_;
        mrglColor = mrglColor_;
        polygonCount = polygonCount_;
        fogLevel = fogLevel_;
        situationCreatedWord = linearDepth_;
        mipMapping = mipMapping_;
        shadeKind = shadeKind_;
    }
    ScopedLayer3DState(const ScopedLayer3DState&) = delete;
    ScopedLayer3DState& operator=(const ScopedLayer3DState&) = delete;

private:
    SPolygonLayerState layer_;
    std::int32_t needsClipping_, mrglColor_, polygonCount_, fogLevel_, linearDepth_, mipMapping_, shadeKind_;
    int flatShade_;
};

// A small frame of the given depth with a depth buffer cleared to 0, its whole area the 3D
// window, the eye at the model origin looking along +z with the identity view (so a point
// lies inside the view when its z exceeds |x| and |y|), and every piece of layer state put
// back afterwards.
class ScopedLayerFrame {
public:
    explicit ScopedLayerFrame(int bits, int width = 64, int height = 64, int padBytes = 0)
        : frame(width, height, bits, padBytes), depth(static_cast<std::size_t>(width) * height, 0), width_(width) {
        for (int y = 0; y < height; ++y) zRowTable[y] = depth.data() + static_cast<std::size_t>(y) * width;
        setClipWindow(0, 0, width - 1, height - 1);
        const std::int32_t identity[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000};
        std::memcpy(viewMatrix16, identity, sizeof identity);
        buildReciprocalTable();
        // A grey palette: index i is (i, i, i), so every colour but 0 shows.
        for (int i = 0; i < 256; ++i) {
            colorTable32[i] = static_cast<std::uint32_t>(i) * 0x010101u;
            colorTable16[i] = static_cast<std::uint16_t>(((i >> 3) << 11) | ((i >> 2) << 5) | (i >> 3));
        }
        for (std::size_t i = 0; i < sizeof quickMap; ++i) quickMap[i] = static_cast<std::uint8_t>(i | 1);
        mmxAvailable = 1;
        // No texture bound: what another test bound may be freed by now.
        currentTexturePixels = nullptr;
        currentTextureOpacity = nullptr;
        currentTexturePixels32 = nullptr;
        textureSizeWords[0] = 0;
    }
    std::uint32_t depthAt(int x, int y) const { return depth[static_cast<std::size_t>(y) * width_ + x]; }

private:
    ScopedDrawState draw_;
    ScopedFixedView view_;
    ScopedFillerState filler_;
    ScopedLayer3DState layer_;

public:
    MappedFrame frame;
    std::vector<std::uint32_t> depth;

private:
    int width_;
};

// A renderer offering only the polygon entry, recording each polygon the layer hands it
// with the flag word and shading kind it came with. Set rendererActive to route to it.
struct PolygonRecorder {
    struct SPolygon {
        int flags, kind;
        std::uint32_t color;
        std::vector<SPolygonVertex> vertices;
    };
    static inline std::vector<SPolygon> polygons;

    PolygonRecorder() {
        polygons.clear();
        rendererEntries.APIDLLdrawPolygon2 = &take;
    }
    ~PolygonRecorder() { polygons.clear(); }
    static int take(SPolygonVertex** v, int n, int flags) {
        SPolygon p{flags, shadeKind, colorIndex, {}};
        for (int i = 0; i < n; ++i) p.vertices.push_back(*v[i]);
        polygons.push_back(std::move(p));
        return 1;
    }
};
