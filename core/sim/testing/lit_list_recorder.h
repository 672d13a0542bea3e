// Test support: records each lit triangle list the pipeline hands the renderer, with a copy of
// its vertices and the texture bound when it came. Lives inside a ScopedDrawState, which puts
// the renderer entries and the texture cache back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mini3d.h"
#include "engine/pipeline_seams.h"
#include "engine/renderer.h"

struct SRecordedLitList {
    std::string texture;
    std::vector<SLitVertex> vertices;
    std::vector<std::uint16_t> indices;
};

class LitListRecorder {
public:
    LitListRecorder() {
        lists.clear();
        bound.clear();
        static const STextureCache cache = {&LitListRecorder::use, nullptr, nullptr, nullptr};
        setTextureCache(&cache);
        rendererEntries.APIDLLpolyListD3DL = &LitListRecorder::list;
        rendererActive = 1;
    }

    static inline std::vector<SRecordedLitList> lists;
    static inline std::string bound;

private:
    static void* use(STextureRef& ref, int) {
        bound = ref.name;
        return &ref;
    }
    static int list(const SLitVertex* v, int n, const std::uint16_t* indices, int triangles, int) {
        lists.push_back({bound, std::vector<SLitVertex>(v, v + n),
                         std::vector<std::uint16_t>(indices, indices + triangles * 3)});
        return 0;
    }
};
