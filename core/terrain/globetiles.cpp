#include "core/terrain/globetiles.h"

#include <strings.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/terrain/globe.h"
#include "core/terrain/halftile.h"
#include "engine/mini3d.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

CGlobeTileCache globeTileCache128;
CGlobeTileCache globeTileCache256;

namespace {

// Enough for the four types and the water of a few neighbouring tiles.
constexpr int kCacheEntries = 64;

// The mask resolution of a tile edge: 256, 128 and 16 pixels are 0, 1 and 2.
int maskResolution(int edge) {
    switch (edge) {
        case 256:
            return 0;
        case 128:
            return 1;
        case 16:
            return 2;
        default:
            return -1;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::uint8_t* newPlane(std::size_t n, std::uint8_t value) {
    auto* plane = new (std::nothrow) std::uint8_t[n];
    if (!plane) {
        GTFO("Out of memory");
        return nullptr;
    }
    std::memset(plane, value, n);
    return plane;
}

// Calls copy(at, count) for each copy run of the mask's selected list at the edge's
// resolution. Every run is cut to the pixels left in the tile, and a mask number outside the
// masks copies nothing: the lists index the tile directly.
template <class Copy>
void forEachCopyRun(const CMask& mask, int edge, Copy&& copy) {
    const int resolution = maskResolution(edge);
    if (resolution < 0 || mask.selected < 0 || mask.selected >= CMask::kMaxMasks) return;
    const std::vector<std::int32_t>& runs = mask.runs(mask.selected, resolution);
    const std::int64_t pixels = static_cast<std::int64_t>(edge) * edge;
    std::int64_t at = 0;
    for (std::size_t i = 0; i < runs.size() && at < pixels; ++i) {
        const std::int64_t n = std::min<std::int64_t>(std::max<std::int32_t>(runs[i], 0), pixels - at);
        if (i % 2 == 1 && n > 0) copy(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
        at += n;
    }
}

// The art fits the tile: its edge, no border, and the buffers of the tile's kind.
bool fits(const CTextureRGB* art, int edge) {
    if (!art || art->width != edge || art->height != edge || art->stride != edge || art->border != 0) return false;
    return edge == 16 ? art->format == 2 && art->pixels32 : art->format == 0 && art->indices && art->palette;
}

struct SAtlas {
    bool loaded = false;
    std::vector<std::uint32_t> pixels;
};
// One per type byte: names are checked to be hexadecimal, so 256 types bound the atlases.
std::array<SAtlas, 256> atlases;

const SAtlas& atlasOf(int type) {
    SAtlas& a = atlases[static_cast<std::size_t>(type & 0xFF)];
    if (a.loaded) return a;
    a.loaded = true;
    char name[64], act[64];
    std::snprintf(name, sizeof name, "system\\globe\\%.2XFF1.RAW", type & 0xFF);
    std::snprintf(act, sizeof act, "system\\globe\\%.2XFF1.ACT", type & 0xFF);
    // Checked first: the texture reader stops the program on a missing or odd file.
    if (getFileSize("", name) != 64 * 64 || getFileSize("", act) < 768) return a;
    CTextureRGB art;
    art.loadRaw(name, 0);
    art.expandIndexed(2);
    if (!art.pixels32 || art.width != 64) return a;
    a.pixels.assign(art.pixels32, art.pixels32 + 64 * 64);
    return a;
}

void groundFileName(char (&out)[64], int type, int a, int b, int edge, int kind, const char* extension) {
    std::snprintf(out, sizeof out, "system\\globe\\%.2X%d%d%d%c.%s", type & 0xFF, b & 3, 3 - (a & 3),
                  textureSizeCode(edge), kind == 2 ? 'D' : 'N', extension);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
bool wideIndexBlocks() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}

inline __attribute__((target("avx2"))) void addBlockWide(std::uint8_t* __restrict to,
                                                         const std::uint8_t* __restrict from, __m256i plus,
                                                         std::uint8_t* __restrict clear) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_add_epi8(v, plus));
    if (clear) _mm256_storeu_si256(reinterpret_cast<__m256i*>(clear), _mm256_setzero_si256());
}

// A run of 32 bytes or more on 32-byte registers where the processor has them, the last
// block laid over the one before it as below.
__attribute__((target("avx2"))) void addToIndicesWide(std::uint8_t* __restrict to, const std::uint8_t* __restrict from,
                                                      std::size_t n, std::uint8_t add, std::uint8_t* __restrict clear) {
    const __m256i plus = _mm256_set1_epi8(static_cast<char>(add));
    std::size_t at = 0;
    for (; at + 128 <= n; at += 128)
        for (std::size_t k = at; k < at + 128; k += 32)
            addBlockWide(to + k, from + k, plus, clear ? clear + k : nullptr);
    for (; at + 32 <= n; at += 32) addBlockWide(to + at, from + at, plus, clear ? clear + at : nullptr);
    if (at < n) addBlockWide(to + n - 32, from + n - 32, plus, clear ? clear + n - 32 : nullptr);
}

inline __attribute__((target("avx2"))) void copyBlockWide(std::uint8_t* __restrict to,
                                                          const std::uint8_t* __restrict from) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    asm("" : "+x"(v));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), v);
}

// copyBytes on 32-byte registers, for 128 bytes or more.
__attribute__((target("avx2"))) void copyBytesWide(std::uint8_t* __restrict to, const std::uint8_t* __restrict from,
                                                   std::size_t n) {
    std::size_t at = 0;
    for (; at + 128 <= n; at += 128)
        for (std::size_t k = 0; k < 128; k += 32) copyBlockWide(to + at + k, from + at + k);
    for (; at + 32 <= n; at += 32) copyBlockWide(to + at, from + at);
    if (at < n) copyBlockWide(to + n - 32, from + n - 32);
}
#endif

// Copies n bytes of one plane into another that it does not overlap, 64 at a time. Not the C
// library's memcpy for planes: on some processors its string-move path runs over ten times
// slower when the destination lies a few bytes past the source modulo 4 KiB, as two planes of
// one size from the heap often do. The empty asm keeps the compiler from turning the loop back
// into that call.
void copyBytes(std::uint8_t* __restrict to, const std::uint8_t* __restrict from, std::size_t n) {
#if defined(__x86_64__) || defined(__i386__)
    using SBlock = std::uint8_t __attribute__((vector_size(16)));
    if (n < 64) {
        std::memcpy(to, from, n);
        return;
    }
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (n >= 128 && wideIndexBlocks()) return copyBytesWide(to, from, n);
#endif
    auto block = [&](std::size_t at) {
        SBlock v[4];
        std::memcpy(v, from + at, 64);
        asm("" : "+x"(v[0]), "+x"(v[1]), "+x"(v[2]), "+x"(v[3]));
        std::memcpy(to + at, v, 64);
    };
    std::size_t at = 0;
    for (; at + 64 <= n; at += 64) block(at);
    if (at < n) block(n - 64);
#else
    std::memcpy(to, from, n);
#endif
}

// to[k] = from[k] + add for n bytes (and, given a plane, clear[k] = 0: the water's
// transparency), 16 at a time, the last block laid over the one before it: the tile never
// shares bytes with its art, so a byte done twice comes out the same. Runs are short (a mask
// row, a coast span) and a plain loop spends most of its time on the ends.
void addToIndices(std::uint8_t* __restrict to, const std::uint8_t* __restrict from, std::size_t n, std::uint8_t add,
                  std::uint8_t* __restrict clear = nullptr) {
    using SBlock = std::uint8_t __attribute__((vector_size(16)));
    if (n < 16) {
        for (std::size_t k = 0; k < n; ++k) to[k] = static_cast<std::uint8_t>(from[k] + add);
        if (clear) std::memset(clear, 0, n);
        return;
    }
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (n >= 32 && wideIndexBlocks()) return addToIndicesWide(to, from, n, add, clear);
#endif
    const SBlock plus = SBlock{} + add;
    const SBlock zero = {};
    auto block = [&](std::size_t at) {
        SBlock v;
        std::memcpy(&v, from + at, 16);
        v += plus;
        std::memcpy(to + at, &v, 16);
        if (clear) std::memcpy(clear + at, &zero, 16);
    };
    std::size_t at = 0;
    for (; at + 64 <= n; at += 64) {
        SBlock v[4];
        std::memcpy(v, from + at, 64);
        for (SBlock& b : v) b += plus;
        std::memcpy(to + at, v, 64);
        if (clear) std::memset(clear + at, 0, 64);
    }
    for (; at + 16 <= n; at += 16) block(at);
    if (at < n) block(n - 16);
}

// The opacity plane a tile takes when it first needs one (filled with 255): the plane of the
// tile's last composition when there was one.
struct SOpacityPlane {
    std::unique_ptr<std::uint8_t[]> spare;
    bool give(CTextureRGB& tile, std::size_t pixels) {
        if (tile.opacity) return true;
        if (spare) {
            tile.opacity = spare.release();
            std::memset(tile.opacity, 255, pixels);
        } else {
            tile.opacity = newPlane(pixels, 255);
        }
        return tile.opacity != nullptr;
    }
};

// Lays one layer over the tile through the mask; indexed tiles take the layer's palette
// quarter at `offset`.
void layOver(CTextureRGB& tile, const CTextureRGB& layer, const CMask& mask, int edge, int offset,
             SOpacityPlane& plane) {
    if (edge == 16) {
        std::uint32_t* const pixels = tile.pixels32;
        const std::uint32_t* const from = layer.pixels32;
        forEachCopyRun(mask, edge,
                       [&](std::size_t at, std::size_t n) { std::memcpy(pixels + at, from + at, n * sizeof *pixels); });
        return;
    }
    std::memcpy(tile.palette + 3 * offset, layer.palette, 192);
    if (layer.opacity && !plane.give(tile, static_cast<std::size_t>(edge) * edge)) return;
    const auto add = static_cast<std::uint8_t>(offset);
    // Locals: stores through the byte pointers could otherwise change the textures' members.
    std::uint8_t* const indices = tile.indices;
    std::uint8_t* const opacity = tile.opacity;
    const std::uint8_t* const layerIndices = layer.indices;
    const std::uint8_t* const layerOpacity = layer.opacity;
    forEachCopyRun(mask, edge, [&](std::size_t at, std::size_t n) {
        addToIndices(indices + at, layerIndices + at, n, add);
        if (!opacity) return;
        if (layerOpacity)
            copyBytes(opacity + at, layerOpacity + at, n);
        else
            std::memset(opacity + at, 255, n);
    });
}

// The water spans of the last coastline cut at an edge, kept with the outline they came from:
// the same tile is composed again and again (tile builder, composite grid) and the crossings
// cost far more than the pixels. Keyed by the outline itself, bit for bit, so a changed or
// reused area is never mistaken for the old one.
struct STileWaterSpans {
    struct SSpan {
        int y, x0, x1;
    };
    std::vector<double> outline;  // per polygon its vertex count, then x and z of each vertex
    std::vector<double> next;
    int edge = 0;
    bool valid = false;
    std::vector<SSpan> spans;
    // The spans as runs of the tile's pixels, a row's last joined to the next row's first
    // where they meet at the tile's sides.
    struct SRun {
        std::size_t at, n;
    };
    std::vector<SRun> runs;
};
thread_local STileWaterSpans tileWaterSpans;

const std::vector<STileWaterSpans::SSpan>& waterSpansOf(const CGroundArea& area, int edge) {
    STileWaterSpans& cache = tileWaterSpans;
    std::vector<double>& outline = cache.next;
    outline.clear();
    for (int p = 0; area.polygons && p < area.polygons->polygonCount(); ++p) {
        const CComplexPolygon* polygon = area.polygons->polygonAt(p);
        const int n = polygon->vertexCount();
        outline.push_back(n);
        for (int k = 0; k < n; ++k) {
            const SVector& v = *polygon->vertexAt(k);
            outline.push_back(v.x);
            outline.push_back(v.z);
        }
    }
    const bool same = cache.valid && cache.edge == edge && outline.size() == cache.outline.size() &&
                      (outline.empty() ||
                       std::memcmp(outline.data(), cache.outline.data(), outline.size() * sizeof(double)) == 0);
    if (same) return cache.spans;
    cache.outline.swap(outline);
    cache.edge = edge;
    cache.spans.clear();
    forEachWaterSpan(area, edge, [&](int y, int x0, int x1) { cache.spans.push_back({y, x0, x1}); });
    // The rows come bottom up, each row's spans left to right: the rows taken top down.
    cache.runs.clear();
    for (std::size_t end = cache.spans.size(); end > 0;) {
        std::size_t begin = end;
        while (begin > 0 && cache.spans[begin - 1].y == cache.spans[end - 1].y) --begin;
        for (std::size_t i = begin; i < end; ++i) {
            const auto& [y, x0, x1] = cache.spans[i];
            const std::size_t at = static_cast<std::size_t>(y) * edge + x0, n = static_cast<std::size_t>(x1 - x0);
            if (!cache.runs.empty() && cache.runs.back().at + cache.runs.back().n == at)
                cache.runs.back().n += n;
            else
                cache.runs.push_back({at, n});
        }
        end = begin;
    }
    cache.valid = true;
    return cache.spans;
}

// The water outside the area's polygons; transparent in indexed tiles.
void cutToWater(CTextureRGB& tile, const CTextureRGB& water, const CGroundArea& area, int edge, int offset,
                SOpacityPlane& plane) {
    if (edge == 16) {
        std::uint32_t* const pixels = tile.pixels32;
        const std::uint32_t* const from = water.pixels32;
        for (const auto& [y, x0, x1] : waterSpansOf(area, edge)) {
            const std::size_t at = static_cast<std::size_t>(y) * edge + x0;
            std::memcpy(pixels + at, from + at, static_cast<std::size_t>(x1 - x0) * sizeof *pixels);
        }
        return;
    }
    std::memcpy(tile.palette + 3 * offset, water.palette, 192);
    if (!plane.give(tile, static_cast<std::size_t>(edge) * edge)) return;
    const auto add = static_cast<std::uint8_t>(offset);
    std::uint8_t* const indices = tile.indices;
    std::uint8_t* const opacity = tile.opacity;
    const std::uint8_t* const waterIndices = water.indices;
    waterSpansOf(area, edge);
    for (const auto& [at, n] : tileWaterSpans.runs) addToIndices(indices + at, waterIndices + at, n, add, opacity + at);
}

// types: the base, then the three layers in mask order. The layers skipped, or -1.
int composeFromTypes(CTextureRGB& tile, const int (&types)[4], int a, int b, const CGroundArea* area, int edge,
                     int kind, const CMask (&masks)[3], bool skipLastWhenFull) {
    if (maskResolution(edge) < 0) return -1;
    CTextureRGB scratch;
    const CTextureRGB* base = getGroundTexture(types[0], a, b, edge, kind, scratch);
    if (!fits(base, edge)) return -1;
    const std::size_t pixels = static_cast<std::size_t>(edge) * edge;
    const bool indexed = edge != 16;
    // A tile composed before at this edge keeps its buffers: every pixel is written anew.
    SOpacityPlane plane;
    if (indexed && !tile.borrowed && tile.format == 0 && tile.width == edge && tile.height == edge &&
        tile.stride == edge && tile.indices && tile.palette && !tile.pixels32 && !tile.pixels16) {
        tile.border = 0;
        plane.spare.reset(tile.opacity);
        tile.opacity = nullptr;
    } else {
        tile.release();
        tile.format = indexed ? 0 : 2;
        tile.allocate(edge, edge);
    }
    if (indexed) {
        if (!tile.indices || !tile.palette) return -1;
        copyBytes(tile.indices, base->indices, pixels);
        std::memcpy(tile.palette, base->palette, 768);
        if (base->opacity && plane.give(tile, pixels)) copyBytes(tile.opacity, base->opacity, pixels);
    } else {
        if (!tile.pixels32) return -1;
        std::memcpy(tile.pixels32, base->pixels32, pixels * 4);
    }
    if (types[0] == kWaterGroundType && !area) return 0;
    int next = 64, skipped = 0;
    for (int i = 0; i < 3; ++i) {
        const int type = types[i + 1];
        if (type == types[0] || type == kWaterGroundType) continue;
        int offset = next;
        // With water to come, the last quarter is the water's.
        if (indexed && area && next > 128) {
            if (skipLastWhenFull) {
                ++skipped;
                continue;
            }
            offset = 128;
        }
        const CTextureRGB* layer = getGroundTexture(type, a, b, edge, kind, scratch);
        if (!fits(layer, edge)) continue;
        layOver(tile, *layer, masks[i], edge, offset, plane);
        if (offset == next) next += 64;
    }
    if (!area) return skipped;
    const CTextureRGB* water = getGroundTexture(kWaterGroundType, 0, 0, edge, kind, scratch);
    if (fits(water, edge)) cutToWater(tile, *water, *area, edge, next, plane);
    return skipped;
}

// The file of a type's art is there as the reader wants it, or, at night, not there at all.
bool artReady(int type, int a, int b, int edge, int kind) {
    char raw[64], act[64];
    groundFileName(raw, type, a, b, edge, kind, "RAW");
    groundFileName(act, type, a, b, edge, kind, "ACT");
    const std::int32_t size = getFileSize("", raw);
    if (size == -1) return kind != 2;
    return size == edge * edge && getFileSize("", act) >= 768;
}

bool containsNoCase(const char* text, const char* part) {
    const std::size_t n = std::strlen(part);
    for (const char* p = text; *p; ++p)
        if (strncasecmp(p, part, n) == 0) return true;
    return false;
}

}  // namespace

// ---- the ground-type caches ----

void CGlobeTileCache::create(int count, int edge) {
    destroy();
    edge_ = edge;
    count_ = std::max(1, count);
    entries_ = std::make_unique<SEntry[]>(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i) entries_[i].texture.format = 0;
    blank_.format = 0;
    blank_.allocate(edge, edge);
}

void CGlobeTileCache::destroy() {
    entries_.reset();
    blank_.release();
    edge_ = count_ = hits_ = misses_ = 0;
    clock_ = 0;
}

CTextureRGB* CGlobeTileCache::get(const char* type, int a, int b, int kind) {
    if (!entries_) return nullptr;
    if (kind != 2 && std::strcmp(type, "0C") == 0) return &blank_;
    a &= 3;
    b &= 3;
    // Written by hand: formatting the key cost more than the lookup, five times a tile.
    char key[64];
    const std::size_t typeLength = strnlen(type, sizeof key - 4);
    std::memcpy(key, type, typeLength);
    key[typeLength] = static_cast<char>('0' + a);
    key[typeLength + 1] = static_cast<char>('0' + b);
    key[typeLength + 2] = kind == 2 ? 'D' : 'N';
    key[typeLength + 3] = 0;
    ++clock_;
    for (int i = 0; i < count_; ++i)
        if (std::strcmp(entries_[i].key, key) == 0) {
            ++hits_;
            entries_[i].stamp = clock_;
            return &entries_[i].texture;
        }
    SEntry* oldest = &entries_[0];
    for (int i = 1; i < count_; ++i)
        if (entries_[i].stamp < oldest->stamp) oldest = &entries_[i];
    char name[64];
    std::snprintf(name, sizeof name, "system\\globe\\%s%d%d%d%c.RAW", type, b, 3 - a, textureSizeCode(edge_),
                  kind == 2 ? 'D' : 'N');
    if (kind != 2 && getFileSize("", name) == -1) return &blank_;
    oldest->key[0] = 0;  // a load stopped half way leaves no key to a stale texture
    oldest->texture.format = 0;
    oldest->texture.loadRaw(name, 0);
    std::snprintf(oldest->key, sizeof oldest->key, "%s", key);
    ++misses_;
    oldest->stamp = clock_;
    return &oldest->texture;
}

void clearGlobeTileCaches() {
    globeTileCache128.destroy();
    globeTileCache256.destroy();
}

CAreaRowCrossings::CAreaRowCrossings(const CGroundArea& area) {
    for (int p = 0; area.polygons && p < area.polygons->polygonCount(); ++p) {
        const CComplexPolygon* polygon = area.polygons->polygonAt(p);
        const int n = polygon->vertexCount();
        for (int k = 0; k < n; ++k) {
            const SVector& c = *polygon->vertexAt(k);
            const SVector& d = *polygon->vertexAt((k + 1) % n);
            // The edge's slope, as the intersection works it out for every line.
            const double slope = c.x == d.x ? 0.0 : (d.z - c.z) / (d.x - c.x);
            edges_.push_back({c, d, std::min<double>(c.z, d.z), std::max<double>(c.z, d.z), slope});
        }
    }
}

// intersectSegments worked out for a line from (0, height) eastwards: the orientations of an
// edge's ends are the signs of their heights above the line, its slope against the line's is
// the edge's own, and the place along the line is x / length. Written in the same terms, so
// the crossings come out to the bit.
int CAreaRowCrossings::crossings(double height, double length, std::vector<float>& out) const {
    out.clear();
    const SVector a(0.0, 0.0, height), b(length, 0.0, height);
    const double m1 = (b.z - a.z) / (b.x - a.x);
    for (const SEdge& e : edges_) {
        if (e.high < height || e.low > height) continue;
        const SVector& c = e.c;
        const SVector& d = e.d;
        if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::min(a.x, b.x) > std::max(c.x, d.x)) continue;
        const bool cdAlongZ = c.x == d.x;
        const double m2 = e.slope;
        double x;
        if (cdAlongZ)
            x = d.x;
        else if (m1 != m2)
            x = (d.z - a.z + m1 * a.x - m2 * d.x) / (m1 - m2);
        else  // along the line: the overlap starts at the end met first
            x = (c.x - a.x) / (b.x - a.x) <= (d.x - a.x) / (b.x - a.x) ? c.x : d.x;
        const double t = (x - a.x) / (b.x - a.x);
        if (t >= -0.01 && t <= 1.01) out.push_back(static_cast<float>(t));
    }
    std::sort(out.begin(), out.end());
    out.push_back(1.0f);
    return static_cast<int>(out.size());
}

// ---- ground-type art ----

const std::uint32_t* groundAtlasBlock(int type, int a, int b) {
    const SAtlas& atlas = atlasOf(type);
    if (atlas.pixels.empty()) return nullptr;
    return &atlas.pixels[static_cast<std::size_t>(16 * (3 - (a & 3)) * 64 + 16 * (b & 3))];
}

void clearGroundTextureAtlas() {
    for (SAtlas& a : atlases) a = SAtlas{};
}

CTextureRGB* getGroundTexture(int typeByte, int a, int b, int edge, int kind, CTextureRGB& scratch) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char type[3] = {kHex[typeByte >> 4 & 0xF], kHex[typeByte & 0xF], 0};
    if (edge == 128 || edge == 256) {
        CGlobeTileCache& cache = edge == 128 ? globeTileCache128 : globeTileCache256;
        if (cache.edge() != edge) cache.create(kCacheEntries, edge);
        return cache.get(type, a, b, kind == 2 ? 2 : 1);
    }
    if (edge != 16) return nullptr;
    const std::uint32_t* block = groundAtlasBlock(typeByte, a, b);
    if (!block) return nullptr;
    scratch.release();
    scratch.format = 2;
    scratch.allocate(16, 16);
    if (!scratch.pixels32) return nullptr;
    for (int y = 0; y < 16; ++y) std::memcpy(scratch.pixels32 + y * 16, block + y * 64, 16 * sizeof *block);
    return &scratch;
}

CTextureRGB* getGroundTextureByName(const char* type, int a, int b, int edge, CTextureRGB& scratch) {
    if (!type || hexValue(type[0]) < 0 || hexValue(type[1]) < 0 || type[2]) return nullptr;
    return getGroundTexture(hexValue(type[0]) * 16 + hexValue(type[1]), a, b, edge, 2, scratch);
}

// ---- composing tiles ----

bool parseTileName(const char* name, STileName& out) {
    if (!name || strnlen(name, 11) != 10) return false;
    for (int i = 0; i < 4; ++i) {
        const int high = hexValue(name[2 * i]), low = hexValue(name[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out.types[i] = high * 16 + low;
    }
    if (name[8] < '0' || name[8] > '9' || name[9] < '0' || name[9] > '9') return false;
    out.a = name[8] - '0';
    out.b = name[9] - '0';
    out.mixed = out.types[1] != out.types[0] || out.types[2] != out.types[0] || out.types[3] != out.types[0];
    return true;
}

bool composeTile(CTextureRGB& tile, std::uint32_t typeCode, int a, int b, const CGroundArea* area, int edge, int kind,
                 const CMask (&masks)[3]) {
    const int types[4] = {static_cast<int>(typeCode >> 24 & 0xFF), static_cast<int>(typeCode >> 8 & 0xFF),
                          static_cast<int>(typeCode >> 16 & 0xFF), static_cast<int>(typeCode & 0xFF)};
    return composeFromTypes(tile, types, a, b, area, edge, kind, masks, false) >= 0;
}

int composeTileByName(CTextureRGB& tile, const char* name, const CGroundArea* area, int edge, const CMask (&masks)[3]) {
    STileName parsed;
    if (!parseTileName(name, parsed)) return -1;
    return composeFromTypes(tile, parsed.types, parsed.a, parsed.b, area, edge, 2, masks, true);
}

bool buildBlendedTileTexture(const STileTextureRequest& request, STextureRef& entry) {
    const int edge = request.textureSize;
    const int kind = request.kind == 2 ? 2 : 1;
    if (edge != 128 && edge != 256) return buildBaseGroundTexture(request, entry);
    const std::uint32_t code = request.typeCode;
    const int base = static_cast<int>(code >> 24 & 0xFF);
    bool ready = artReady(base, request.rowDigit, request.columnDigit, edge, kind);
    for (int shift = 0; shift < 24 && ready; shift += 8) {
        const int type = static_cast<int>(code >> shift & 0xFF);
        if (type != base && type != kWaterGroundType)
            ready = artReady(type, request.rowDigit, request.columnDigit, edge, kind);
    }
    if (ready && request.area) ready = artReady(kWaterGroundType, 0, 0, edge, kind);
    if (!ready) return buildBaseGroundTexture(request, entry);
    for (CMask& mask : blendMasks) mask.selected = request.variant;
    CTextureRGB tile;
    if (!composeTile(tile, code, request.rowDigit, request.columnDigit, request.area, edge, kind, blendMasks))
        return buildBaseGroundTexture(request, entry);
    if (tile.opacity) {
        tile.expandIndexed(2);
        CMini3D::updateTextureImageBGRA(entry, tile.pixels32, edge, edge);
    } else {
        CMini3D::updateTextureImage(entry, tile.indices, edge, edge, tile.palette);
    }
    return true;
}

// ---- the composite texture ----

void CCompositeTextureRGB::create(int n, int tileEdge, int border, int maxLoaded) {
    destroy();
    n_ = std::max(0, n);
    tileEdge_ = tileEdge;
    border_ = border;
    interiorEdge_ = tileEdge - 2 * border;
    limit_ = maxLoaded > 0 ? maxLoaded : 2 * n_;
    cells_.resize(static_cast<std::size_t>(n_) * n_);
}

void CCompositeTextureRGB::destroy() {
    for (SCell& cell : cells_) freeArea(cell);
    cells_.clear();
    n_ = tileEdge_ = border_ = interiorEdge_ = limit_ = loaded_ = 0;
    clock_ = 0;
}

void CCompositeTextureRGB::freeArea(SCell& cell) {
    if (!cell.areaShared) delete cell.area;
    cell.area = nullptr;
}

CCompositeTextureRGB::SCell* CCompositeTextureRGB::cellAt(int column, int row) {
    if (column < 0 || row < 0 || column >= n_ || row >= n_) return nullptr;
    return &cells_[static_cast<std::size_t>(column + row * n_)];
}

bool CCompositeTextureRGB::isLoaded(int column, int row) const {
    if (column < 0 || row < 0 || column >= n_ || row >= n_) return false;
    return cells_[static_cast<std::size_t>(column + row * n_)].texture != nullptr;
}

void CCompositeTextureRGB::AddTextureName(const char* name, int column, int row) {
    if (std::strlen(name) >= 64) {
        GTFO("CCompositeTextureRGB::AddTextureName - name is too big (%s)", name);
        return;
    }
    SCell* cell = cellAt(column, row);
    if (!cell || (cell->named && cell->name == name)) return;
    cell->name = name;
    cell->named = true;
    // Another name is another tile.
    if (cell->texture) {
        cell->texture.reset();
        --loaded_;
    }
}

void CCompositeTextureRGB::load(SCell& cell, int column, int row) {
    auto texture = std::make_unique<CTextureRGB>();
    const char* name = cell.name.c_str();
    const char* dot = std::strchr(name, '.');
    if (!cell.named) {
        GTFO("CCompositeTexture:: no name given so can't load tile");
    } else if (!dot) {
        for (CMask& mask : blendMasks) mask.selected = cell.mask;
        if (composeTileByName(*texture, name, cell.area, tileEdge_, blendMasks) >= 0 && tileEdge_ != 16)
            texture->expandIndexed(2);
    } else if (containsNoCase(name, ".tga")) {
        texture->loadTGA(name);
    } else if (containsNoCase(name, ".raw")) {
        char file[96];
        if (std::strstr(name, "W.R"))
            std::snprintf(file, sizeof file, "SYSTEM\\GLOBE\\0C%1d%1d5D.RAW", column % 4, row % 4);
        else
            std::snprintf(file, sizeof file, "%.*s5.RAW", static_cast<int>(dot - name), name);
        texture->format = 2;
        texture->loadRaw(file, 2);
        char opacity[96];
        std::snprintf(opacity, sizeof opacity, "%.*s5.OPA", static_cast<int>(dot - name), name);
        if (texture->pixels32 && fileExists("", opacity)) {
            CTextureRGB water;
            if (composeTile(water, 0x0C0C0C0Cu, 3 - row % 4, column % 4, nullptr, 256, 2, blendMasks)) {
                water.expandIndexed(2);
                texture->replaceKeyed(water, 0);
            }
        }
    }
    // Every tile is addressed as ARGB of the tile edge with the grid's border.
    if (texture->format != 2 || !texture->pixels32) {
        texture->release();
        texture->format = 2;
        texture->allocate(tileEdge_, tileEdge_);
    } else if (texture->width != tileEdge_ || texture->height != tileEdge_) {
        texture->border = 0;
        texture->resize(tileEdge_, tileEdge_);
    }
    texture->border = border_;
    cell.texture = std::move(texture);
    ++loaded_;
}

CTextureRGB& CCompositeTextureRGB::tile(int column, int row) {
    SCell& cell = *cellAt(column, row);
    if (!cell.texture) {
        // Room for this one: the least recently used other tile goes.
        if (loaded_ >= limit_) {
            SCell* oldest = nullptr;
            for (SCell& other : cells_)
                if (other.texture && &other != &cell && (!oldest || other.stamp < oldest->stamp)) oldest = &other;
            if (oldest) {
                oldest->texture.reset();
                --loaded_;
            }
        }
        load(cell, column, row);
    }
    cell.stamp = ++clock_;
    return *cell.texture;
}

void CCompositeTextureRGB::GetRegion(double left, double top, double right, double bottom, CTextureRGB& dest) {
    const int x0 = static_cast<int>(std::floor(left)), y0 = static_cast<int>(std::floor(top));
    const int x1 = static_cast<int>(std::ceil(right)), y1 = static_cast<int>(std::ceil(bottom));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    if (!dest.pixels32 && !dest.pixels16 && !dest.indices) {
        dest.release();
        dest.format = 2;
        dest.allocate(w, h);
    } else if (dest.format != 2 || !dest.pixels32 || dest.interiorWidth() < w || dest.interiorHeight() < h) {
        GTFO("CCompositeTextureRGB::GetRegion() - destination texture isn't big enough");
        return;
    }
    const int e = interiorEdge_;
    if (e <= 0) return;
    // Only the tiles of the grid: the region may reach past it.
    const int cx0 = std::max(0, x0), cy0 = std::max(0, y0);
    const int cx1 = std::min(n_ * e, x1), cy1 = std::min(n_ * e, y1);
    for (int tr = cy0 / e; cy0 < cy1 && tr <= (cy1 - 1) / e; ++tr)
        for (int tc = cx0 / e; cx0 < cx1 && tc <= (cx1 - 1) / e; ++tc) {
            const int sx0 = std::max(cx0, tc * e), sx1 = std::min(cx1, (tc + 1) * e);
            const int sy0 = std::max(cy0, tr * e), sy1 = std::min(cy1, (tr + 1) * e);
            tile(tc, tr).copyRect(sx0 - tc * e, sy0 - tr * e, sx1 - sx0, sy1 - sy0, sx0 - x0, sy0 - y0, dest);
        }
}

void CCompositeTextureRGB::downsample(CTextureRGB& dest, double scale) {
    if (dest.format != 2 || !dest.pixels32 || !(scale > 0)) return;
    const int side = static_cast<int>(std::ceil(scale)) + 1;
    CTextureRGB square;
    square.format = 2;
    square.allocate(side, side);
    if (!square.pixels32) return;
    for (int y = 0; y < dest.interiorHeight(); ++y)
        for (int x = 0; x < dest.interiorWidth(); ++x) {
            const double left = x * scale, top = y * scale;
            std::memset(square.pixels32, 0, static_cast<std::size_t>(side) * side * 4);
            GetRegion(left, top, left + scale, top + scale, square);
            const double fx = left - std::floor(left), fy = top - std::floor(top);
            *static_cast<std::uint32_t*>(dest.pixelAddress(x, y)) = square.averageRect(fx, fy, fx + scale, fy + scale);
        }
}
