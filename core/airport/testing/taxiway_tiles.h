// Test support: the blocks of a taxiway tile built from shapes in feet (surface display lists
// of vertex records and polygons, light primitives), and tiles made from them.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/airport/taxiwaytile.h"

namespace taxiwaytesting {

struct SPoint {
    double x, z;
};

// A surface block: one vertex record of every polygon's corners (1/256 ft), then each polygon.
inline std::vector<std::int32_t> surfaceBlock(const std::vector<std::vector<SPoint>>& polygons) {
    std::vector<std::int32_t> words;
    std::int32_t total = 0;
    for (const auto& p : polygons) total += static_cast<std::int32_t>(p.size());
    for (std::int32_t w : {2, 0, total}) words.push_back(w);
    for (const auto& p : polygons)
        for (const SPoint& c : p)
            words.insert(words.end(), {static_cast<std::int32_t>(c.x * 256), 0, static_cast<std::int32_t>(c.z * 256)});
    std::int32_t first = 0;
    for (const auto& p : polygons) {
        words.insert(words.end(), {5, static_cast<std::int32_t>(p.size()), 0, 0, 0, 0});
        for (std::size_t k = 0; k < p.size(); ++k) words.push_back(first + static_cast<std::int32_t>(k));
        first += static_cast<std::int32_t>(p.size());
    }
    words.push_back(0);
    return words;
}

inline std::vector<SPoint> square(double x, double z, double side) {
    return {{x, z}, {x, z + side}, {x + side, z + side}, {x + side, z}};
}

inline std::int32_t floatWord(float f) {
    std::int32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

struct SLightBlock {
    std::vector<std::int32_t> words;
    SLightBlock& single(bool blue, float x, float z) {
        words.insert(words.end(), {1, blue ? 1 : 0, floatWord(x), floatWord(z)});
        return *this;
    }
    SLightBlock& line(bool blue, float x1, float z1, float x2, float z2, float spacing) {
        words.insert(words.end(), {2, blue ? 1 : 0, floatWord(x1), floatWord(z1), floatWord(x2), floatWord(z2),
                                   floatWord(spacing)});
        return *this;
    }
    std::vector<std::int32_t> done() const {
        auto out = words;
        out.push_back(0);
        return out;
    }
};

// A block the tile owns, as its reader makes them.
inline STaxiwayBlock ownedBlock(const std::vector<std::int32_t>& words) {
    STaxiwayBlock block;
    block.words = static_cast<std::int32_t*>(std::calloc(words.size() + 1, 4));
    std::memcpy(block.words, words.data(), words.size() * 4);
    block.bytes = static_cast<std::int32_t>(words.size() * 4);
    return block;
}

inline void give(STaxiwayBlock& slot, const std::vector<std::int32_t>& words) {
    slot.release();
    slot = ownedBlock(words);
}

}  // namespace taxiwaytesting
