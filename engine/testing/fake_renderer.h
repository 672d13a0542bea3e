// Test support: a renderer that records the calls it gets. A test fills the entries it wants
// offered (the others stay null) and sets rendererActive; ScopedDrawState puts both back.
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/renderer.h"

// One recorded list call. The indices and clip vertices are copies and stay valid after the call;
// vertices is just the address passed in, good for checking which array was handed over but not
// for reading once that array is gone.
struct SRecordedList {
    std::string entry;
    int n = 0;
    int triangles = 0;
    int flags = 0;
    std::vector<SClipVertex> clipVertices;  // polyListTL only
    std::vector<std::uint16_t> indices;
    const void* vertices = nullptr;
};

// The renderer's entries are plain function pointers with no object behind them, so the records
// are static and shared by all instances. Constructing one empties the records of the previous
// test.
struct FakeRenderer {
    static inline std::vector<std::string> calls;
    static inline std::vector<SRecordedList> lists;
    static inline std::vector<SPolygonVertex> polygon;
    static inline float lastAlpha = -1;
    // Returned by both blend setters, so a test can choose the answer its caller gets.
    static inline int blendAnswer = 7;

    FakeRenderer() {
        calls.clear();
        lists.clear();
        polygon.clear();
        lastAlpha = -1;
    }

    // Common part of the four polyList entries. It adds the details to lists and the name to
    // calls, so calls also shows how lists interleave with the other entries.
    template <class V>
    static void record(const char* entry, V* v, int n, const std::uint16_t* indices, int triangles, int flags) {
        SRecordedList list;
        list.entry = entry;
        list.n = n;
        list.triangles = triangles;
        list.flags = flags;
        list.vertices = v;
        // Three indices per triangle: 2 triangles copy 6. A null index pointer leaves the vector
        // empty.
        if (indices) list.indices.assign(indices, indices + triangles * 3);
        // The branch must be discarded at compile time, as the other vertex types cannot be
        // assigned to a vector of SClipVertex. Const is stripped first because polyListTL() passes
        // const vertices.
        if constexpr (std::is_same_v<std::remove_const_t<V>, SClipVertex>) list.clipVertices.assign(v, v + n);
        lists.push_back(std::move(list));
        calls.push_back(entry);
    }

    static int polyList(const SVertex* v, int n, const std::uint16_t* i, int t, int f) {
        record("polyList", v, n, i, t, f);
        return 0;
    }
    static void polyListL(SColorVertex* v, int n, const std::uint16_t* i, int t, int f) {
        record("polyListL", v, n, i, t, f);
    }
    static int polyListD3DL(const SLitVertex* v, int n, const std::uint16_t* i, int t, int f) {
        record("polyListD3DL", v, n, i, t, f);
        return 0;
    }
    static int polyListTL(const SClipVertex* v, int n, const std::uint16_t* i, int t, int f) {
        record("polyListTL", v, n, i, t, f);
        return 0;
    }
    // Holds the vertices of the latest polygon; each call replaces those of the one before.
    static int drawPolygon(SPolygonVertex* v, int n, int) {
        polygon.assign(v, v + n);
        calls.push_back("drawPolygon");
        return 1;
    }
    static int clear() {
        calls.push_back("clear");
        return 1;
    }
    static int setFog(float, float, float, float, float) {
        calls.push_back("setFog");
        return 0;
    }
    static int setLightConstants(float, float, float, float a) {
        lastAlpha = a;
        calls.push_back("setLightConstants");
        return 0;
    }
    static int setLightColor(float, float, float) {
        calls.push_back("setLightColor");
        return 0;
    }
    static int setMultiTextureBlend(int) {
        calls.push_back("setMultiTextureBlend");
        return blendAnswer;
    }
    static int setDestBlend(int) {
        calls.push_back("setDestBlend");
        return blendAnswer;
    }
    static void setTransform(const float*, float, float, int, const float*, const float*) {
        calls.push_back("setTransform");
    }
};
