#include "cockpit/gauges/horizonball.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <unordered_map>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/object/registry.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "support/filelookup.h"
#include "support/tag.h"

const SClassInfo CHorizonBallGauge::classRecord("CHorizonBallGauge", makeTag("hbal"), &newObject<CHorizonBallGauge>,
                                                &CBitmapGauge::classRecord, 0);

namespace {

constexpr int kBallTexels = CHorizonBall::kTextureSize * CHorizonBall::kTextureSize;
// Every byte 0xFF: a map entry outside the ball.
constexpr std::uint64_t kBallOutsideBits = ~std::uint64_t{0};
const double kBallOutside = std::bit_cast<double>(kBallOutsideBits);

bool isOutsideBall(double v) { return std::bit_cast<std::uint64_t>(v) == kBallOutsideBits; }

// The texture index of a rotated coordinate: negative ones mirror, then it wraps.
inline int ballTexelIndex(double t) {
    double a = std::fabs(t);
    if (!(a < 2147483647.0)) a = std::isfinite(a) ? std::fmod(a, CHorizonBall::kTextureSize) : 0.0;
    int i = static_cast<int>(a);
    if (i >= CHorizonBall::kTextureSize) i %= CHorizonBall::kTextureSize;
    return i;
}

// Each channel times the shade over 256: red and blue in one product, green in another.
inline std::uint32_t shadeBallTexel(std::uint32_t texel, std::uint32_t shade) {
    const std::uint32_t redBlue = (((texel & 0xFF00FFu) * shade) >> 8) & 0xFF00FFu;
    const std::uint32_t green = (((texel & 0xFF00u) * shade) >> 8) & 0xFF00u;
    return redBlue | green;
}

// Past this a rotated coordinate is reduced with care; below it a frame takes the quick way.
constexpr double kBallQuickReach = 1.0e9;
// The widest spread of coordinates a frame looks its wraps up for.
constexpr double kBallWrapReach = 1.0e5;
// A texture of at most 1 << this many colours has every shade of them in a table.
constexpr int kShadedColourBits = 4;
static_assert(kShadedColourBits <= 4, "the wide way picks from at most sixteen colours");

// The quick form of the index: the truncation of |t| is the magnitude of t's truncation.
inline int ballQuickTexelIndex(double t) {
    const int i = static_cast<int>(t);
    return static_cast<int>(static_cast<unsigned>(i < 0 ? -i : i) % CHorizonBall::kTextureSize);
}

// What a frame's rows share on the common way through render.
struct SBallRow {
    double cb, sb, u0, v0;
    const std::uint32_t* columnWrap;
    const std::uint32_t* rowWrap;
    const std::uint8_t* codes;
    const std::uint32_t* shadedPalette;
    std::int32_t* across;
    std::int32_t* down;
    std::uint32_t colourBits;  // the shaded table's row is the shade shifted by these
    // The palette in sixteen words: the wide way picks a texel's colour within registers and
    // shades it itself, as the shaded table was worked out.
    const std::uint32_t* colours;
    bool sixteenColours;  // more than eight: the second eight are looked at too
    // The same codes a few to a byte, 1 << packing of them, for the wide way: what it
    // fetches of the texture then stays in the cache. bits has room for where each code of
    // a row and of its mirror starts within its byte.
    const std::uint8_t* packedCodes;
    std::uint32_t packing;
    std::uint32_t* bits;
};

// Two colours take one bit, four two, sixteen four.
inline std::uint32_t codePacking(std::uint32_t colourBits) { return colourBits <= 1 ? 3 : colourBits == 2 ? 2 : 1; }

// One row of ball pixels: whole coordinates in a pass the compiler can run on vectors, then
// their texels already shaded. The map entries are formed exactly as computeMap forms them.
[[gnu::always_inline]] inline void renderBallRow(const SBallRow& line, const double* reach, const double* gain,
                                                 double rowReach, const std::uint8_t* shades, std::uint32_t* row,
                                                 int count) {
    std::int32_t* const across = line.across;
    std::int32_t* const down = line.down;
    const double cb = line.cb, sb = line.sb, u0 = line.u0, v0 = line.v0;
    for (int j = 0; j < count; ++j) {
        const double mx = reach[j] * gain[j], my = rowReach * gain[j];
        across[j] = static_cast<std::int32_t>(cb * mx - sb * my + u0);
        down[j] = static_cast<std::int32_t>(sb * mx + cb * my + v0);
    }
    const std::uint32_t* const rowWrap = line.rowWrap;
    const std::uint32_t* const columnWrap = line.columnWrap;
    const std::uint8_t* const codes = line.codes;
    const std::uint32_t* const shadedPalette = line.shadedPalette;
    const std::uint32_t colourBits = line.colourBits;
    for (int j = 0; j < count; ++j) {
        const std::uint32_t code = codes[rowWrap[down[j]] + columnWrap[across[j]]];
        row[j] = shadedPalette[(std::uint32_t{shades[j]} << colourBits) | code];
    }
}

// A folded frame keeps each pixel's texel index and shade in one word: the index in the low
// bits, the shade above them as the shaded table's row, which one shift brings down.
constexpr int kFoldedIndexBits = 18;
constexpr std::uint32_t kFoldedIndexMask = (1u << kFoldedIndexBits) - 1;
static_assert(kBallTexels <= kFoldedIndexMask + 1, "a texel index reaches the shade");
static_assert(kFoldedIndexBits + kShadedColourBits + 8 <= 32, "a shade's row fits the word");

// A rotated coordinate's texel when every whole coordinate of the frame lies within one
// texture width of the texture either way: the mirror and the wrap are then a few vector
// operations, not two table look-ups a pixel.
[[gnu::always_inline]] inline std::uint32_t foldedBallTexel(double tx, double ty, std::uint8_t shade,
                                                            std::uint32_t shadeShift) {
    constexpr std::int32_t side = CHorizonBall::kTextureSize;
    const std::int32_t column = static_cast<std::int32_t>(tx);
    const std::int32_t texRow = static_cast<std::int32_t>(ty);
    const auto across = static_cast<std::uint32_t>(column < 0 ? -column : column);
    const auto down = static_cast<std::uint32_t>(texRow < 0 ? -texRow : texRow);
    // Below the side, less the side wraps to a larger value: the smaller one is the wrap.
    const std::uint32_t wrappedAcross = std::min(across, across - side);
    const std::uint32_t wrappedDown = std::min(down, down - side);
    return (wrappedDown * side + wrappedAcross) | (std::uint32_t{shade} << shadeShift);
}

[[gnu::always_inline]] inline std::uint32_t shadedFoldedTexel(const std::uint8_t* codes, const std::uint32_t* shadedPalette,
                                                              std::uint32_t word) {
    return shadedPalette[(word >> kFoldedIndexBits) | codes[word & kFoldedIndexMask]];
}

[[gnu::always_inline]] inline void renderBallRowFolded(const SBallRow& line, const double* reach, const double* gain,
                                                       double rowReach, const std::uint8_t* shades,
                                                       std::uint32_t* row, int count) {
    auto* const words = reinterpret_cast<std::uint32_t*>(line.across);
    const double cb = line.cb, sb = line.sb, u0 = line.u0, v0 = line.v0;
    const std::uint32_t shadeShift = kFoldedIndexBits + line.colourBits;
    for (int j = 0; j < count; ++j) {
        const double mx = reach[j] * gain[j], my = rowReach * gain[j];
        words[j] = foldedBallTexel(cb * mx - sb * my + u0, sb * mx + cb * my + v0, shades[j], shadeShift);
    }
    // Locals: the picture's stores could otherwise alias the row's own pointers.
    const std::uint8_t* const codes = line.codes;
    const std::uint32_t* const shadedPalette = line.shadedPalette;
    for (int j = 0; j < count; ++j) row[j] = shadedFoldedTexel(codes, shadedPalette, words[j]);
}

// The texel words of a row and of its mirror below the centre, whose map entries are the
// row's with the vertical one negated: each product is formed once for both, and negating it
// changes no rounding. The words go to scratch rows of their own.
[[gnu::always_inline]] inline void foldedPairWords(double cb, double sb, double u0, double v0,
                                                   const double* __restrict reach, const double* __restrict gain,
                                                   double rowReach, const std::uint8_t* __restrict shades,
                                                   const std::uint8_t* __restrict mirrorShades,
                                                   std::uint32_t* __restrict words,
                                                   std::uint32_t* __restrict mirrorWords, int count,
                                                   std::uint32_t shadeShift) {
    for (int j = 0; j < count; ++j) {
        const double mx = reach[j] * gain[j], my = rowReach * gain[j];
        const double a = cb * mx, b = sb * my, c = sb * mx, d = cb * my;
        words[j] = foldedBallTexel(a - b + u0, c + d + v0, shades[j], shadeShift);
        mirrorWords[j] = foldedBallTexel(a + b + u0, c - d + v0, mirrorShades[j], shadeShift);
    }
}

[[gnu::always_inline]] inline void renderBallRowPairFolded(const SBallRow& line, const double* reach,
                                                           const double* gain, double rowReach,
                                                           const std::uint8_t* shades, std::uint32_t* row,
                                                           const std::uint8_t* mirrorShades,
                                                           std::uint32_t* mirrorRow, int count) {
    auto* const words = reinterpret_cast<std::uint32_t*>(line.across);
    auto* const mirrorWords = reinterpret_cast<std::uint32_t*>(line.down);
    foldedPairWords(line.cb, line.sb, line.u0, line.v0, reach, gain, rowReach, shades, mirrorShades, words,
                    mirrorWords, count, kFoldedIndexBits + line.colourBits);
    const std::uint8_t* const codes = line.codes;
    const std::uint32_t* const shadedPalette = line.shadedPalette;
    for (int j = 0; j < count; ++j) {
        row[j] = shadedFoldedTexel(codes, shadedPalette, words[j]);
        mirrorRow[j] = shadedFoldedTexel(codes, shadedPalette, mirrorWords[j]);
    }
}

using BallRowRenderer = void (*)(const SBallRow&, const double*, const double*, double, const std::uint8_t*,
                                 std::uint32_t*, int);

void renderBallRowPlain(const SBallRow& line, const double* reach, const double* gain, double rowReach,
                        const std::uint8_t* shades, std::uint32_t* row, int count) {
    renderBallRow(line, reach, gain, rowReach, shades, row, count);
}

void renderBallRowFoldedPlain(const SBallRow& line, const double* reach, const double* gain, double rowReach,
                              const std::uint8_t* shades, std::uint32_t* row, int count) {
    renderBallRowFolded(line, reach, gain, rowReach, shades, row, count);
}

using BallRowPairRenderer = void (*)(const SBallRow&, const double*, const double*, double, const std::uint8_t*,
                                     std::uint32_t*, const std::uint8_t*, std::uint32_t*, int);

void renderBallRowPairFoldedPlain(const SBallRow& line, const double* reach, const double* gain, double rowReach,
                                  const std::uint8_t* shades, std::uint32_t* row, const std::uint8_t* mirrorShades,
                                  std::uint32_t* mirrorRow, int count) {
    renderBallRowPairFolded(line, reach, gain, rowReach, shades, row, mirrorShades, mirrorRow, count);
}

#if defined(__x86_64__)
// The same row on wider vectors where the processor has them. Fused multiply-adds stay off
// (they are not in this target), so every product and sum rounds as on the plain way.
[[gnu::target("avx2")]] void renderBallRowWide(const SBallRow& line, const double* reach, const double* gain,
                                               double rowReach, const std::uint8_t* shades, std::uint32_t* row,
                                               int count) {
    renderBallRow(line, reach, gain, rowReach, shades, row, count);
}

// Eight texel indices of a folded frame from their rotated coordinates, as foldedBallTexel
// forms them.
[[gnu::target("avx2")]] inline __m256i foldedTexelIndicesWide(__m256d lowX, __m256d highX, __m256d lowY,
                                                              __m256d highY) {
    const __m256i side = _mm256_set1_epi32(CHorizonBall::kTextureSize);
    const __m256i across =
        _mm256_abs_epi32(_mm256_set_m128i(_mm256_cvttpd_epi32(highX), _mm256_cvttpd_epi32(lowX)));
    const __m256i down = _mm256_abs_epi32(_mm256_set_m128i(_mm256_cvttpd_epi32(highY), _mm256_cvttpd_epi32(lowY)));
    const __m256i wrappedAcross = _mm256_min_epu32(across, _mm256_sub_epi32(across, side));
    const __m256i wrappedDown = _mm256_min_epu32(down, _mm256_sub_epi32(down, side));
    return _mm256_add_epi32(_mm256_mullo_epi32(wrappedDown, side), wrappedAcross);
}

// What the wide way reads of a frame's row, held in registers and locals: through the row
// itself it would be read again after every store, which might have changed it.
struct SWideCodes {
    const std::uint8_t* codes;
    __m256i low, high, codeMask, within;
    __m128i packing, width;
};

[[gnu::target("avx2")]] inline SWideCodes wideCodes(const SBallRow& line) {
    return {line.packedCodes,
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line.colours)),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line.colours + 8)),
            _mm256_set1_epi32(static_cast<int>((1u << (8 >> line.packing)) - 1)),
            _mm256_set1_epi32(static_cast<int>((1u << line.packing) - 1)),
            _mm_cvtsi32_si128(static_cast<int>(line.packing)),
            _mm_cvtsi32_si128(static_cast<int>(3 - line.packing))};
}

// Eight texels shaded, from their packed codes' bytes and bits. The bytes are fetched one by
// one: on some processors a gather of eight costs more than eight loads.
template <bool sixteenColours>
[[gnu::target("avx2")]] inline void storeShadedTexelsWide(const SWideCodes& form, const std::uint32_t* at,
                                                          const std::uint32_t* bits, const std::uint8_t* shades,
                                                          std::uint32_t* out) {
    const __m256i shade = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(shades)));
    const std::uint8_t* const codes = form.codes;
    std::uint64_t eight = 0;
    for (int i = 0; i < 8; ++i) eight |= std::uint64_t{codes[at[i]]} << (8 * i);
    const __m256i packed = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eight)));
    const __m256i code = _mm256_and_si256(
        _mm256_srlv_epi32(packed, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits))), form.codeMask);
    __m256i colour = _mm256_permutevar8x32_epi32(form.low, code);
    if constexpr (sixteenColours) {
        const __m256i high = _mm256_permutevar8x32_epi32(form.high, code);
        colour = _mm256_blendv_epi8(colour, high, _mm256_cmpgt_epi32(code, _mm256_set1_epi32(7)));
    }
    // shadeBallTexel in eight lanes.
    const __m256i redBlueMask = _mm256_set1_epi32(0xFF00FF), greenMask = _mm256_set1_epi32(0xFF00);
    const __m256i redBlue = _mm256_and_si256(
        _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(colour, redBlueMask), shade), 8), redBlueMask);
    const __m256i green = _mm256_and_si256(
        _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(colour, greenMask), shade), 8), greenMask);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(redBlue, green));
}

// The products of four pixels, each rounded as the plain way rounds it (no fused
// multiply-adds in this target): the row's coordinates and its mirror's.
struct SWideCoordinates {
    __m256d x, y, mirrorX, mirrorY;
};

[[gnu::target("avx2")]] inline SWideCoordinates wideCoordinates(const SBallRow& line, const double* reach,
                                                                const double* gain, double rowReach) {
    const __m256d g = _mm256_loadu_pd(gain);
    const __m256d mx = _mm256_mul_pd(_mm256_loadu_pd(reach), g);
    const __m256d my = _mm256_mul_pd(_mm256_set1_pd(rowReach), g);
    const __m256d cb = _mm256_set1_pd(line.cb), sb = _mm256_set1_pd(line.sb);
    const __m256d u0 = _mm256_set1_pd(line.u0), v0 = _mm256_set1_pd(line.v0);
    const __m256d a = _mm256_mul_pd(cb, mx), b = _mm256_mul_pd(sb, my);
    const __m256d c = _mm256_mul_pd(sb, mx), d = _mm256_mul_pd(cb, my);
    return {_mm256_add_pd(_mm256_sub_pd(a, b), u0), _mm256_add_pd(_mm256_add_pd(c, d), v0),
            _mm256_add_pd(_mm256_add_pd(a, b), u0), _mm256_add_pd(_mm256_sub_pd(c, d), v0)};
}

// The texel indices of a whole row are worked out before any code is fetched: a fetch that
// misses the cache then waits beside the others, not in front of the next pixels' arithmetic.
// Each index goes as its packed code's byte and the code's first bit within it.
[[gnu::target("avx2")]] inline void storeIndicesWide(const SWideCodes& form, __m256i index, std::uint32_t* at,
                                                     std::uint32_t* bits) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), _mm256_srl_epi32(index, form.packing));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bits),
                        _mm256_sll_epi32(_mm256_and_si256(index, form.within), form.width));
}

template <bool sixteenColours>
[[gnu::target("avx2")]] inline void shadeRowWide(const SWideCodes& form, const std::uint32_t* at,
                                                 const std::uint32_t* bits, const std::uint8_t* shades,
                                                 std::uint32_t* row, int whole) {
    for (int j = 0; j < whole; j += 8)
        storeShadedTexelsWide<sixteenColours>(form, at + j, bits + j, shades + j, row + j);
}

[[gnu::target("avx2")]] inline void shadeRowWide(const SBallRow& line, const SWideCodes& form, const std::uint32_t* at,
                                                 const std::uint32_t* bits, const std::uint8_t* shades,
                                                 std::uint32_t* row, int whole) {
    if (line.sixteenColours)
        shadeRowWide<true>(form, at, bits, shades, row, whole);
    else
        shadeRowWide<false>(form, at, bits, shades, row, whole);
}

[[gnu::target("avx2")]] void renderBallRowFoldedWide(const SBallRow& line, const double* reach, const double* gain,
                                                     double rowReach, const std::uint8_t* shades, std::uint32_t* row,
                                                     int count) {
    auto* const indices = reinterpret_cast<std::uint32_t*>(line.across);
    std::uint32_t* const bits = line.bits;
    const SWideCodes form = wideCodes(line);
    const int whole = count & ~7;
    for (int j = 0; j < whole; j += 8) {
        const SWideCoordinates low = wideCoordinates(line, reach + j, gain + j, rowReach);
        const SWideCoordinates high = wideCoordinates(line, reach + j + 4, gain + j + 4, rowReach);
        storeIndicesWide(form, foldedTexelIndicesWide(low.x, high.x, low.y, high.y), indices + j, bits + j);
    }
    shadeRowWide(line, form, indices, bits, shades, row, whole);
    renderBallRowFolded(line, reach + whole, gain + whole, rowReach, shades + whole, row + whole, count - whole);
}

[[gnu::target("avx2")]] void renderBallRowPairFoldedWide(const SBallRow& line, const double* reach,
                                                         const double* gain, double rowReach,
                                                         const std::uint8_t* shades, std::uint32_t* row,
                                                         const std::uint8_t* mirrorShades, std::uint32_t* mirrorRow,
                                                         int count) {
    auto* const indices = reinterpret_cast<std::uint32_t*>(line.across);
    auto* const mirrorIndices = reinterpret_cast<std::uint32_t*>(line.down);
    std::uint32_t* const bits = line.bits;
    const int whole = count & ~7;
    std::uint32_t* const mirrorBits = bits + whole;
    const SWideCodes form = wideCodes(line);
    for (int j = 0; j < whole; j += 8) {
        const SWideCoordinates low = wideCoordinates(line, reach + j, gain + j, rowReach);
        const SWideCoordinates high = wideCoordinates(line, reach + j + 4, gain + j + 4, rowReach);
        storeIndicesWide(form, foldedTexelIndicesWide(low.x, high.x, low.y, high.y), indices + j, bits + j);
        storeIndicesWide(form, foldedTexelIndicesWide(low.mirrorX, high.mirrorX, low.mirrorY, high.mirrorY),
                         mirrorIndices + j, mirrorBits + j);
    }
    shadeRowWide(line, form, indices, bits, shades, row, whole);
    shadeRowWide(line, form, mirrorIndices, mirrorBits, mirrorShades, mirrorRow, whole);
    renderBallRowPairFolded(line, reach + whole, gain + whole, rowReach, shades + whole, row + whole,
                            mirrorShades + whole, mirrorRow + whole, count - whole);
}
#endif

BallRowRenderer ballRowRenderer(bool folded) {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) return folded ? &renderBallRowFoldedWide : &renderBallRowWide;
#endif
    return folded ? &renderBallRowFoldedPlain : &renderBallRowPlain;
}

BallRowPairRenderer ballRowPairRenderer() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) return &renderBallRowPairFoldedWide;
#endif
    return &renderBallRowPairFoldedPlain;
}

}  // namespace

// ---- the ball ----

// The shading waits for setSize: until then there are no shades to compute.
CHorizonBall::CHorizonBall() : texture(kBallTexels, 0) { loadTexture(); }

void CHorizonBall::loadTexture() {
    // The checkerboard first: a short file leaves the rest of it.
    for (int i = 0; i < kTextureSize; ++i)
        for (int j = 0; j < kTextureSize; ++j)
            texture[static_cast<std::size_t>(i) * kTextureSize + j] = ((i ^ j) & 16) ? 0xFFFFFFFFu : 0u;
    if (std::FILE* file = openPodFileStream("art", "sphere.raw", "rb")) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kBallTexels) * 3);
        const std::size_t texels = std::fread(bytes.data(), 1, bytes.size(), file) / 3;
        closePodFileStream(file);
        for (std::size_t n = 0; n < texels; ++n)
            texture[n] = (std::uint32_t{bytes[3 * n]} << 16) | (std::uint32_t{bytes[3 * n + 1]} << 8) | bytes[3 * n + 2];
    }
    rebuildTexelCodes();
}

// A byte a texel quarters what a frame fetches from a texture much larger than the cache.
void CHorizonBall::rebuildTexelCodes() {
    texelCodes_.clear();
    palette_.clear();
    shadedPalette_.clear();
    std::vector<std::uint8_t> codes(texture.size());
    std::unordered_map<std::uint32_t, std::uint8_t> known;
    std::uint32_t lastTexel = 0;
    std::uint8_t lastCode = 0;
    for (std::size_t n = 0; n < texture.size(); ++n) {
        const std::uint32_t texel = texture[n];
        if (n > 0 && texel == lastTexel) {
            codes[n] = lastCode;
            continue;
        }
        auto found = known.find(texel);
        if (found == known.end()) {
            if (palette_.size() == 256) {
                palette_.clear();
                return;
            }
            found = known.emplace(texel, static_cast<std::uint8_t>(palette_.size())).first;
            palette_.push_back(texel);
        }
        lastTexel = texel;
        lastCode = codes[n] = found->second;
    }
    texelCodes_ = std::move(codes);
    packedCodes_.clear();
    if (palette_.size() > (1u << kShadedColourBits)) return;
    // As few bits for the colour as the palette needs: a frame's look-ups then stay within a
    // few cache lines.
    shadedColourBits_ = 0;
    while ((std::size_t{1} << shadedColourBits_) < palette_.size()) ++shadedColourBits_;
    shadedPalette_.assign(std::size_t{256} << shadedColourBits_, 0);
    for (std::uint32_t shade = 0; shade < 256; ++shade)
        for (std::size_t code = 0; code < palette_.size(); ++code)
            shadedPalette_[(shade << shadedColourBits_) | code] = shadeBallTexel(palette_[code], shade);
    const std::uint32_t packing = codePacking(shadedColourBits_), perByte = 1u << packing;
    packedCodes_.assign((texelCodes_.size() + perByte - 1) >> packing, 0);
    for (std::size_t n = 0; n < texelCodes_.size(); ++n)
        packedCodes_[n >> packing] |= static_cast<std::uint8_t>(texelCodes_[n] << ((n & (perByte - 1)) << (3 - packing)));
}

void CHorizonBall::setSize(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixelCount = width * height;
    halfWidth = width / 2;
    halfHeight = height / 2;
    const auto n = static_cast<std::size_t>(pixelCount);
    picture.assign(n, 0);
    rowTexels_.assign(static_cast<std::size_t>(width), 0);
    rowBits_.assign(2 * static_cast<std::size_t>(width), 0);
    rowColumns_.assign(static_cast<std::size_t>(width), 0);
    rowRows_.assign(static_cast<std::size_t>(width), 0);
    xMap.assign(n, kBallOutside);
    yMap.assign(n, kBallOutside);
    rebuildSpans();
    computeMap();
    shades.assign(n, 0);
    rebuildShadeSpots();
    computeShading();
}

template <class Visit>
void CHorizonBall::forEachBallPixel(Visit visit) const {
    const int radius = std::min(width, height) / 2;
    if (radius <= 0) return;
    for (int k = 1;; ++k) {
        const double y = -1.0 + static_cast<double>(k) / radius;
        if (!(y < 1.0) || k >= height) break;
        const double s = std::sqrt(1.0 - y * y);
        const double hw = s * radius;
        if (!(hw > 0.0)) continue;
        int c = static_cast<int>(halfWidth - hw);
        // The chord may reach a column past the picture's edge: the row stops there.
        for (double u = -1.0; u <= 1.0 && c < width; u += 1.0 / hw, ++c)
            if (c >= 0) visit(k, c, u, s);
    }
}

void CHorizonBall::computeMap() {
    if (xMap.empty() || yMap.empty()) return;
    const int radius = std::min(width, height) / 2;
    const double f = distortion;
    const int n = std::min(width, height);
    std::fill(xMap.begin(), xMap.end(), kBallOutside);
    std::fill(yMap.begin(), yMap.end(), kBallOutside);
    columnReach_.resize(static_cast<std::size_t>(n));
    rowReach_.resize(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) columnReach_[static_cast<std::size_t>(c)] = (c - radius) * xScale;
    for (int k = 0; k < n; ++k) rowReach_[static_cast<std::size_t>(k)] = (k - radius) * yScale;
    mapReach_ = 0;
    forEachBallPixel([&](int k, int c, double u, double s) {
        const double w = std::sqrt(std::max(0.0, 1.0 - u * u));
        const double g = (1.0 - f) - f * w * s;
        const std::size_t at = static_cast<std::size_t>(k) * width + c;
        xMap[at] = (c - radius) * xScale * g;
        yMap[at] = (k - radius) * yScale * g;
        if (k < n && c < n) {
            const SSpan& span = spans_[static_cast<std::size_t>(k)];
            gains_[static_cast<std::size_t>(span.packed + c - span.first)] = g;
            mapReach_ = std::max({mapReach_, std::fabs(xMap[at]), std::fabs(yMap[at])});
        }
    });
    // A row below the centre whose gains equal, to the bit, those of its mirror above reads
    // the mirror's: half the gains a frame fetches.
    for (std::size_t k = 0; k < spans_.size(); ++k) {
        SSpan& span = spans_[k];
        span.gains = span.packed;
        span.below = -1;
        span.withMirror = false;
        const auto mirror = static_cast<std::size_t>(2 * radius) - k;
        if (static_cast<int>(k) <= radius || mirror >= k) continue;
        SSpan& above = spans_[mirror];
        const auto count = static_cast<std::size_t>(span.end - span.first);
        if (above.first != span.first || above.end != span.end || count == 0) continue;
        if (std::memcmp(&gains_[static_cast<std::size_t>(above.packed)], &gains_[static_cast<std::size_t>(span.packed)],
                        count * sizeof(double)) == 0) {
            span.gains = above.gains;
            // Its vertical map entries are then the mirror's negated, to the bit.
            if (std::bit_cast<std::uint64_t>(rowReach_[k]) == std::bit_cast<std::uint64_t>(-rowReach_[mirror])) {
                above.below = static_cast<std::int32_t>(k);
                span.withMirror = true;
            }
        }
    }
}

// The ball's pixels in the rendered square, a run on each row, and their packed places.
void CHorizonBall::rebuildSpans() {
    const int n = std::min(width, height);
    spans_.assign(static_cast<std::size_t>(n), SSpan{});
    forEachBallPixel([&](int k, int c, double, double) {
        if (k >= n || c >= n) return;
        SSpan& span = spans_[static_cast<std::size_t>(k)];
        if (span.end == 0) span.first = c;
        span.end = c + 1;
    });
    std::int32_t packed = 0;
    for (SSpan& span : spans_) {
        span.packed = packed;
        packed += span.end - span.first;
    }
    gains_.assign(static_cast<std::size_t>(packed), 0.0);
    packedShades_.assign(static_cast<std::size_t>(packed), 0);
}

// The light spot's distances depend on the size alone; only the noise and the levels change.
void CHorizonBall::rebuildShadeSpots() {
    shadeSpots_.clear();
    const int radius = std::min(width, height) / 2;
    const int n = std::min(width, height);
    forEachBallPixel([&](int k, int c, double, double) {
        const double dy = static_cast<double>(k - radius) / radius + 0.5;
        const double dx = static_cast<double>(c - radius) / radius + 0.3;
        SShadeSpot spot;
        spot.at = static_cast<std::uint32_t>(static_cast<std::size_t>(k) * width + c);
        if (k < n && c < n) {
            const SSpan& span = spans_[static_cast<std::size_t>(k)];
            spot.packed = span.packed + c - span.first;
        }
        spot.spotDistance = std::sqrt(dx * dx + dy * dy);
        shadeSpots_.push_back(spot);
    });
}

bool CHorizonBall::mapAt(int column, int row, double& mapX, double& mapY) const {
    if (column < 0 || row < 0 || column >= width || row >= height || xMap.empty()) return false;
    const std::size_t at = static_cast<std::size_t>(row) * width + column;
    if (isOutsideBall(xMap[at])) return false;
    mapX = xMap[at];
    mapY = yMap[at];
    return true;
}

void CHorizonBall::computeShading() {
    if (shades.empty()) return;
    // The project's generator, kept apart so that re-shading leaves the simulation's
    // sequence alone; a new seed from the clock at every call.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    noiseState_ = static_cast<std::uint32_t>(ticks ^ (ticks >> 32)) + 0x9E3779B9u * ++reseeds_;
    const auto nextNoise = [this] {
        noiseState_ = noiseState_ * 214013u + 2531011u;
        return static_cast<int>((noiseState_ >> 16) & 0x7FFF);
    };
    byteShades_ = true;
    for (const SShadeSpot& spot : shadeSpots_) {
        const double noise = (nextNoise() / 32767.0 - 0.5) * noiseAmplitude;
        int shade = static_cast<int>(255.0 - spot.spotDistance * darkening + noise) - shadeOffset;
        if (shade < shadeFloor) shade = shadeFloor;
        if (shade > 255) shade = 255;
        shades[spot.at] = shade;
        if (spot.packed < 0) continue;
        // A floor set below 0 leaves shades a byte cannot hold: render then reads them whole.
        if (shade < 0) byteShades_ = false;
        packedShades_[static_cast<std::size_t>(spot.packed)] = static_cast<std::uint8_t>(shade);
    }
}

void CHorizonBall::setBrightness(double level) {
    shadeFloor = static_cast<int>(level * 138.0);
    computeShading();
    shadeOffset = static_cast<int>((1.0 - level) * 247.0 + 8.0);
    computeShading();
    darkening = static_cast<int>(level * 111.0);
    computeShading();
}

void CHorizonBall::render(double pitch, double bank, double heading) {
    if (picture.empty() || xMap.empty() || yMap.empty() || shades.empty() || spans_.empty()) return;
    if (!std::isfinite(pitch) || !std::isfinite(bank) || !std::isfinite(heading)) return;
    constexpr double pi = std::numbers::pi;
    if (pitch > pi) pitch -= 2.0 * pi;
    const double b = -bank;
    const double u0 = (heading / pi + 1.0) * 256.0;
    const double v0 = (pitch / (pi / 2.0) + 1.0) * 256.0;
    const double cb = std::cos(b), sb = std::sin(b);
    // Every rotated coordinate lies within this of (u0, v0), rounding included.
    const double reach = (std::fabs(cb) + std::fabs(sb)) * mapReach_ + 2.0;
    const bool tabled = std::fabs(u0) + reach < kBallQuickReach && std::fabs(v0) + reach < kBallQuickReach &&
                        reach < kBallWrapReach;
    if (!tabled) {
        renderRows(cb, sb, u0, v0, [](double tx, double ty) {
            return static_cast<std::uint32_t>(ballTexelIndex(ty) * kTextureSize + ballTexelIndex(tx));
        });
        return;
    }
    const int lowColumn = static_cast<int>(std::floor(u0 - reach));
    const int lowRow = static_cast<int>(std::floor(v0 - reach));
    const auto columns = static_cast<std::size_t>(static_cast<int>(std::ceil(u0 + reach)) - lowColumn + 1);
    const auto rows = static_cast<std::size_t>(static_cast<int>(std::ceil(v0 + reach)) - lowRow + 1);
    const bool common = !shadedPalette_.empty() && byteShades_;
    const int side = kTextureSize;
    const bool folded = common && lowColumn > -side && lowRow > -side &&
                        lowColumn + static_cast<int>(columns) < 2 * side && lowRow + static_cast<int>(rows) < 2 * side;
    // The wrap of each whole coordinate the frame can meet, looked up instead of two
    // remainders a pixel; a folded frame needs none.
    if (!folded) {
        columnWrap_.resize(columns);
        rowWrap_.resize(rows);
        for (std::size_t i = 0; i < columns; ++i)
            columnWrap_[i] = static_cast<std::uint32_t>(ballQuickTexelIndex(lowColumn + static_cast<int>(i)));
        for (std::size_t i = 0; i < rows; ++i)
            rowWrap_[i] = static_cast<std::uint32_t>(ballQuickTexelIndex(lowRow + static_cast<int>(i)) * kTextureSize);
    }
    const std::uint32_t* const columnWrap = folded ? nullptr : columnWrap_.data() - lowColumn;
    const std::uint32_t* const rowWrap = folded ? nullptr : rowWrap_.data() - lowRow;
    if (!common) {
        renderRows(cb, sb, u0, v0, [columnWrap, rowWrap](double tx, double ty) {
            return rowWrap[static_cast<int>(ty)] + columnWrap[static_cast<int>(tx)];
        });
        return;
    }
    // The common frame: whole coordinates in one pass the compiler can run on vectors, then
    // their texels already shaded from the table of every shade of every colour.
    const double* const gains = gains_.data();
    const double* const columnReach = columnReach_.data();
    const std::uint8_t* const codes = texelCodes_.data();
    const std::uint32_t* const shadedPalette = shadedPalette_.data();
    const std::uint8_t* const packedShades = packedShades_.data();
    std::uint32_t* const out = picture.data();
    std::int32_t* const across = rowColumns_.data();
    std::int32_t* const down = rowRows_.data();
    // A common frame's palette has at most 1 << kShadedColourBits colours.
    std::uint32_t colours[16] = {};
    std::copy(palette_.begin(), palette_.end(), colours);
    SBallRow line{cb, sb, u0, v0, columnWrap, rowWrap, codes, shadedPalette, across, down, shadedColourBits_, colours,
                  palette_.size() > 8, packedCodes_.data(), codePacking(shadedColourBits_), rowBits_.data()};
    static const BallRowRenderer tabledRow = ballRowRenderer(false), foldedRow = ballRowRenderer(true);
    static const BallRowPairRenderer foldedPair = ballRowPairRenderer();
    const BallRowRenderer renderRow = folded ? foldedRow : tabledRow;
    const auto rowStart = [&](std::size_t k, const SSpan& span) {
        return out + k * static_cast<std::size_t>(width) + span.first;
    };
    for (std::size_t k = 0; k < spans_.size(); ++k) {
        const SSpan span = spans_[k];
        if (folded && span.withMirror) continue;  // drawn with its mirror above
        if (folded && span.below >= 0) {
            const auto below = static_cast<std::size_t>(span.below);
            foldedPair(line, columnReach + span.first, gains + span.gains, rowReach_[k], packedShades + span.packed,
                       rowStart(k, span), packedShades + spans_[below].packed, rowStart(below, spans_[below]),
                       span.end - span.first);
            continue;
        }
        renderRow(line, columnReach + span.first, gains + span.gains, rowReach_[k], packedShades + span.packed,
                  rowStart(k, span), span.end - span.first);
    }
}

template <class Index>
void CHorizonBall::renderRows(double cb, double sb, double u0, double v0, Index index) {
    // Local pointers: the stores into the picture could otherwise alias the vectors' own.
    const double* const gains = gains_.data();
    const double* const columnReach = columnReach_.data();
    const std::uint32_t* const texels = texture.data();
    const std::uint8_t* const codes = texelCodes_.empty() ? nullptr : texelCodes_.data();
    const std::uint32_t* const palette = palette_.data();
    const std::uint8_t* const packedShades = packedShades_.data();
    const std::int32_t* const shade = shades.data();
    std::uint32_t* const out = picture.data();
    std::uint32_t* const indices = rowTexels_.data();
    for (std::size_t k = 0; k < spans_.size(); ++k) {
        const SSpan span = spans_[k];
        const double rowReach = rowReach_[k];
        const int count = span.end - span.first;
        const double* const gain = gains + span.gains;
        const double* const reach = columnReach + span.first;
        // The texel indices of the row first, then the texels: the fetches, free of the
        // arithmetic, overlap one another.
        for (int j = 0; j < count; ++j) {
            // The map entries exactly as computeMap forms them.
            const double mx = reach[j] * gain[j], my = rowReach * gain[j];
            indices[j] = index(cb * mx - sb * my + u0, sb * mx + cb * my + v0);
        }
        std::uint32_t* const row = out + k * static_cast<std::size_t>(width) + span.first;
        const std::uint8_t* const rowShades = packedShades + span.packed;
        if (!byteShades_) {
            const std::int32_t* const wide = shade + k * static_cast<std::size_t>(width) + span.first;
            for (int j = 0; j < count; ++j)
                row[j] = shadeBallTexel(codes ? palette[codes[indices[j]]] : texels[indices[j]], static_cast<std::uint32_t>(wide[j]));
        } else if (codes) {
            for (int j = 0; j < count; ++j) row[j] = shadeBallTexel(palette[codes[indices[j]]], rowShades[j]);
        } else {
            for (int j = 0; j < count; ++j) row[j] = shadeBallTexel(texels[indices[j]], rowShades[j]);
        }
    }
}

void CHorizonBall::draw(int x, int y) {
    if (picture.empty() || (bitsPerPixel != 16 && bitsPerPixel != 32)) return;
    const std::int64_t left = std::max<std::int64_t>({x, clipLeft, 0});
    const std::int64_t top = std::max<std::int64_t>({y, clipTop, 0});
    const std::int64_t right = std::min<std::int64_t>({std::int64_t{x} + width - 1, clipRight, xSize - 1});
    const std::int64_t bottom = std::min<std::int64_t>({std::int64_t{y} + height - 1, clipBottom, ySize - 1});
    if (left > right || top > bottom) return;
    for (std::int64_t sy = top; sy <= bottom && sy < kMaxRows; ++sy) {
        std::uint8_t* line = rowTable[sy];
        if (!line) continue;
        const std::uint32_t* source = picture.data() + static_cast<std::size_t>(sy - y) * width + (left - x);
        if (bitsPerPixel == 16) {
            const SChannelLayout& ch = displayChannels16;
            auto* out = reinterpret_cast<std::uint16_t*>(line) + left;
            for (std::int64_t sx = left; sx <= right; ++sx) {
                const std::uint32_t p = *source++;
                const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                *out++ = static_cast<std::uint16_t>(((r >> ch.redLoss) << ch.redShift) |
                                                    ((g >> ch.greenLoss) << ch.greenShift) |
                                                    ((b >> ch.blueLoss) << ch.blueShift));
            }
        } else {
            const SChannelLayout& ch = displayChannels32;
            auto* out = reinterpret_cast<std::uint32_t*>(line) + left;
            if (ch.redShift == 16 && ch.greenShift == 8 && ch.blueShift == 0) {
                std::memcpy(out, source, static_cast<std::size_t>(right - left + 1) * sizeof(std::uint32_t));
                continue;
            }
            for (std::int64_t sx = left; sx <= right; ++sx) {
                const std::uint32_t p = *source++;
                *out++ = (((p >> 16) & 0xFF) << ch.redShift) | (((p >> 8) & 0xFF) << ch.greenShift) |
                         ((p & 0xFF) << ch.blueShift);
            }
        }
    }
}

void CHorizonBall::assign(const CHorizonBall& other) {
    if (&other == this) return;
    setSize(other.width, other.height);
    shadeFloor = other.shadeFloor;
    computeShading();
    shadeOffset = other.shadeOffset;
    computeShading();
    darkening = other.darkening;
    computeShading();
    distortion = other.distortion;
    computeMap();
    noiseAmplitude = other.noiseAmplitude;
    computeShading();
    xScale = other.xScale;
    yScale = other.yScale;
}

// ---- the gauge ----

CHorizonBallGauge::CHorizonBallGauge() : ball(std::make_unique<CHorizonBall>()) {}

CHorizonBallGauge::CHorizonBallGauge(const CHorizonBallGauge& other)
    : CBitmapGauge(other), ball(std::make_unique<CHorizonBall>()) {
    ball->assign(*other.ball);
}

void CHorizonBallGauge::readFinished() {
    CBitmapGauge::readFinished();
    ball->setSize(width, height);
}

void CHorizonBallGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    ball->setBrightness(getBrightness());
}

void CHorizonBallGauge::drawNeedles() {
    double pitch = 0.0, bank = 0.0;
    if (vehicle) {
        const SVector angles = vehicle->getAngularPosition();
        pitch = angles.x;
        bank = angles.z;
    }
    ball->render(pitch, bank, 0.0);
    ball->draw(x + drawOffsetX, y + drawOffsetY);
}
