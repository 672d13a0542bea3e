#include "core/sound/voices.h"

#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZYL_WIDE_MIX 1
#endif

#include "platform/random.h"

namespace {
constexpr double kVoiceFixedOne = 4294967296.0;  // 2^32
}  // namespace

namespace JEXA {
namespace {

// Positions move with unsigned adds so that a wrap is defined; the whole part reads back signed.
inline std::uint64_t asUnsigned(std::int64_t v) { return static_cast<std::uint64_t>(v); }
inline std::int64_t sampleIndexOf(std::uint64_t position) { return static_cast<std::int64_t>(position) >> 32; }

enum class MixLayout { kMono, kStereo, kSurround };

#if defined(ZYL_WIDE_MIX)
bool wideMixing() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}

// Eight samples from `at` on, widened to 32 bits.
template <typename T>
__attribute__((target("avx2"))) inline __m256i eightSamplesAt(const T* at) {
    if constexpr (sizeof(T) == 2) return _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    return _mm256_cvtepi8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)));
}

// Eight frames' samples scaled by their gains and added into the output; returns the output
// past them.
template <MixLayout Layout>
__attribute__((target("avx2"))) inline float* addEightFrames(float* out, __m256 s, __m256 gainsA, __m256 gainsAB) {
    if constexpr (Layout == MixLayout::kMono) {
        _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), _mm256_mul_ps(s, gainsA)));
        return out + 8;
    } else {
        const __m256 a = _mm256_unpacklo_ps(s, s), b = _mm256_unpackhi_ps(s, s);
        const __m256 first = _mm256_permute2f128_ps(a, b, 0x20), second = _mm256_permute2f128_ps(a, b, 0x31);
        _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), _mm256_mul_ps(first, gainsAB)));
        _mm256_storeu_ps(out + 8, _mm256_add_ps(_mm256_loadu_ps(out + 8), _mm256_mul_ps(second, gainsAB)));
        return out + 16;
    }
}

// Eight frames at a time where the processor gathers: the samples of eight positions in one
// read, each frame's sums the same as the one-at-a-time loop's. A gathered read takes four bytes
// from the sample's place, so only frames whose read stays at or before the last sample the
// run reads are taken here (the runs move one way: a step that is or becomes negative is left
// to the plain loop). Returns the frames done; the position, step and output move past them.
template <typename T, MixLayout Layout, bool Glide>
__attribute__((target("avx2"))) int mixWideFrames(const T* data, std::uint64_t& position, std::uint64_t& step,
                                                  std::uint64_t glideChange, float gainA, float gainB,
                                                  float*& into, int frames) {
    const std::uint64_t change = Glide ? glideChange : 0;
    const auto last = static_cast<std::uint64_t>(frames - 1);
    const std::uint64_t lastStep = step + last * change;
    const std::uint64_t lastPosition = position + last * step + change * (last * (last - 1) / 2);
    if (static_cast<std::int64_t>(step) < 0 || static_cast<std::int64_t>(lastStep) < 0) return 0;
    const std::int64_t firstIndex = sampleIndexOf(position), lastIndex = sampleIndexOf(lastPosition);
    if (firstIndex < 0 || lastIndex < firstIndex || lastIndex > INT32_MAX) return 0;
    const std::int64_t limit = lastIndex - static_cast<std::int64_t>(4 / sizeof(T) - 1);
    // Lane k of a group holds position + k step + change k (k - 1) / 2, and moves on by
    // 8 step + change (28 + 8 k); under a glide that move grows by 64 change a group.
    std::uint64_t start[8], move[8];
    for (std::uint64_t k = 0; k < 8; ++k) {
        start[k] = position + k * step + change * (k * (k - 1) / 2);
        move[k] = 8 * step + change * (28 + 8 * k);
    }
    __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(start));
    __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(start + 4));
    __m256i lowMove = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(move));
    __m256i highMove = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(move + 4));
    const __m256i growth = _mm256_set1_epi64x(static_cast<long long>(64 * change));
    const __m256i wholeParts = _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7);
    const __m256 gainsA = _mm256_set1_ps(gainA);
    const __m256 gainsAB = _mm256_setr_ps(gainA, gainB, gainA, gainB, gainA, gainB, gainA, gainB);
    constexpr int kShift = 32 - 8 * static_cast<int>(sizeof(T));
    float* out = into;  // a local: stores through it cannot move it
    // While the steps between a group's frames are all below one, its eight frames never span
    // more than eight samples. The steps only move one way, so its first and seventh tell.
    constexpr std::uint64_t kOne = std::uint64_t(1) << 32;
    std::uint64_t groupStep = step;
    int done = 0;
    for (; done + 8 <= frames; done += 8) {
        const __m256i index = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(low, wholeParts),
                                                 _mm256_permutevar8x32_epi32(high, wholeParts), 0xF0);
        const int first = _mm_cvtsi128_si32(_mm256_castsi256_si128(index));
        __m256i samples;
        const bool narrow = groupStep < kOne && groupStep + 6 * change < kOne;
        if constexpr (Glide) groupStep += 8 * change;
        if ((narrow || _mm256_extract_epi32(index, 7) - first <= 7) && first + 7 <= lastIndex) {
            // Eight frames within eight samples: the eight read at once and each frame's picked
            // from them.
            samples = _mm256_permutevar8x32_epi32(eightSamplesAt(data + first),
                                                  _mm256_sub_epi32(index, _mm256_set1_epi32(first)));
        } else if (_mm256_extract_epi32(index, 7) <= limit) {
            const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(data), index, sizeof(T));
            samples = _mm256_srai_epi32(_mm256_slli_epi32(words, kShift), kShift);
        } else {
            break;
        }
        out = addEightFrames<Layout>(out, _mm256_cvtepi32_ps(samples), gainsA, gainsAB);
        low = _mm256_add_epi64(low, lowMove);
        high = _mm256_add_epi64(high, highMove);
        if constexpr (Glide) {
            lowMove = _mm256_add_epi64(lowMove, growth);
            highMove = _mm256_add_epi64(highMove, growth);
        }
    }
    into = out;
    const auto n = static_cast<std::uint64_t>(done);
    position += n * step + change * (n * (n - 1) / 2);
    step += n * change;
    return done;
}

// A steady run whose step is below one, forward: each eight frames lie within eight samples
// from the first one's, and the pattern of which of them each frame takes follows from the
// first frame's fraction f alone. With k step = (w_k, g_k) in whole and fraction, frame k reads
// w_k + 1 past the first sample where f + g_k carries, w_k past it otherwise; the carry is a
// signed compare once both sides carry the sign bit flipped. f moves on by the fraction of
// eight steps, wrapping as the sum wraps. The frames, their gains and their sums are the plain
// loop's. Returns the frames done; the position and output move past them.
template <typename T, MixLayout Layout>
__attribute__((target("avx2"))) int mixSteadyFrames(const T* data, std::uint64_t& position, std::uint64_t step,
                                                    float gainA, float gainB, float*& into, int frames) {
    constexpr std::uint64_t kOne = std::uint64_t(1) << 32;
    if (step >= kOne || frames < 8) return 0;
    const std::uint64_t lastPosition = position + static_cast<std::uint64_t>(frames - 1) * step;
    const std::int64_t firstIndex = sampleIndexOf(position), lastIndex = sampleIndexOf(lastPosition);
    if (firstIndex < 0 || lastIndex < firstIndex || lastIndex > INT32_MAX) return 0;
    alignas(32) std::int32_t wholes[8], fractions[8];
    for (std::uint64_t k = 0; k < 8; ++k) {
        wholes[k] = static_cast<std::int32_t>((k * step) >> 32);
        fractions[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(k * step) ^ 0x80000000u);
    }
    const __m256i whole = _mm256_load_si256(reinterpret_cast<const __m256i*>(wholes));
    const __m256i flippedFraction = _mm256_load_si256(reinterpret_cast<const __m256i*>(fractions));
    const __m256i move = _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(8 * step)));
    __m256i fraction = _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(position)));
    const __m256 gainsA = _mm256_set1_ps(gainA);
    const __m256 gainsAB = _mm256_setr_ps(gainA, gainB, gainA, gainB, gainA, gainB, gainA, gainB);
    std::uint64_t at = position;
    float* out = into;
    int done = 0;
    for (; done + 8 <= frames; done += 8) {
        const std::int64_t first = sampleIndexOf(at);
        if (first + 7 > lastIndex) break;
        const __m256i sum = _mm256_add_epi32(fraction, flippedFraction);
        const __m256i index = _mm256_sub_epi32(whole, _mm256_cmpgt_epi32(flippedFraction, sum));
        const __m256i samples = _mm256_permutevar8x32_epi32(eightSamplesAt(data + first), index);
        out = addEightFrames<Layout>(out, _mm256_cvtepi32_ps(samples), gainsA, gainsAB);
        fraction = _mm256_add_epi32(fraction, move);
        at += 8 * step;
    }
    into = out;
    position = at;
    return done;
}
#endif

template <typename T, MixLayout Layout, bool Glide>
void mixLoopOf(MixDescriptor& d) {
    const T* data = static_cast<const T*>(d.data);
    std::uint64_t position = asUnsigned(fixedFrom(d.positionWhole, d.positionFraction));
    std::uint64_t step = asUnsigned(fixedFrom(d.stepWhole, d.stepFraction));
    const std::uint64_t change = Glide ? asUnsigned(fixedFrom(d.changeWhole, d.changeFraction)) : 0;
    // The gains take the scale once: 2^-15 makes a full 16-bit sample at gain 1 equal 1.0; an
    // 8-bit sample counts 256 times its value.
    const float unit = sizeof(T) == 1 ? 256.0f / 32768.0f : 1.0f / 32768.0f;
    float gainA, gainB = 0.0f;
    if constexpr (Layout == MixLayout::kMono) {
        gainA = d.mono * unit;
    } else if constexpr (Layout == MixLayout::kStereo) {
        gainA = d.left * unit;
        gainB = d.right * unit;
    } else {
        gainA = d.mono * unit * 0.5f + d.left * unit;
        gainB = d.mono * unit * 0.5f - d.right * unit;
    }
    float* out = d.destination;
    auto frame = [&]() {
        const float s = static_cast<float>(data[sampleIndexOf(position)]);
        position += step;
        if constexpr (Glide) step += change;
        if constexpr (Layout == MixLayout::kMono) {
            *out++ += s * gainA;
        } else {
            out[0] += s * gainA;
            out[1] += s * gainB;
            out += 2;
        }
    };
    constexpr int group = Layout == MixLayout::kMono ? 4 : 2;
    int n = d.frames;
    if (n < 1) return;
#if defined(ZYL_WIDE_MIX)
    if (n >= 16 && wideMixing()) {
        if constexpr (!Glide) n -= mixSteadyFrames<T, Layout>(data, position, step, gainA, gainB, out, n);
        if (n >= 8) n -= mixWideFrames<T, Layout, Glide>(data, position, step, change, gainA, gainB, out, n);
    }
#endif
    for (int odd = n % group; odd > 0; --odd) frame();
    for (int groups = n / group; groups > 0; --groups) {
        frame();
        frame();
        if constexpr (group == 4) {
            frame();
            frame();
        }
    }
    d.positionWhole = fixedWhole(static_cast<std::int64_t>(position));
    d.positionFraction = fixedFraction(static_cast<std::int64_t>(position));
}

// Rounds to the nearest whole number, ties to even, by the add-a-magic-constant technique: the
// constant fixes the exponent so that the low 32 bits of the sum hold the rounded result.
inline std::int32_t lowWordAfterAdding(double x, double magic) {
    const double sum = x + magic;
    std::uint64_t bits;
    std::memcpy(&bits, &sum, sizeof bits);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}
// Far beyond any clipping, so the magic add cannot overflow its 32 bits.
inline double limitMixValue(float x) { return x > 4.0f ? 4.0 : (x < -4.0f ? -4.0 : static_cast<double>(x)); }

inline std::int16_t toOutput16(float x) {
    const std::int32_t v = lowWordAfterAdding(limitMixValue(x), 1.5 * 137438953472.0);  // 1.5 * 2^37
    return static_cast<std::int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}
inline std::uint8_t toOutput8(float x) {
    // 1.5 * 2^45 + 1: the extra 1 is 128 units of the result, the bias of unsigned 8-bit output.
    const std::int32_t v = lowWordAfterAdding(limitMixValue(x), 1.5 * 35184372088832.0 + 1.0);
    return static_cast<std::uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
}

#if defined(__SSE2__)
// Mix values as the scalar converters turn them into whole output units before clipping and
// before the bias of 8-bit output, which is added once they are packed to 16 bits (saturating,
// so clipping comes out the same): scaled and rounded to even (the rounding mode the magic add
// uses too). The limit at +4
// keeps large values in range; below -4 the conversion's overflow value clips to the lowest
// output as the limit would.
template <typename Out>
inline __m128i outputUnits(__m128 x) {
    constexpr float scale = sizeof(Out) == 1 ? 128.0f : 32768.0f;
    return _mm_cvtps_epi32(_mm_mul_ps(_mm_min_ps(x, _mm_set1_ps(4.0f)), _mm_set1_ps(scale)));
}

// A NaN passes the scalar limit and add, so its units are the low word of its bits as a
// double: the float's lowest three mantissa bits, 29 places up, with no bias (taken off here
// ahead of its add). Rare: only groups holding one take this.
template <typename Out>
inline __m128i withNaNUnits(__m128 x, __m128i units) {
    const __m128i nan = _mm_castps_si128(_mm_cmpunord_ps(x, x));
    __m128i payload = _mm_slli_epi32(_mm_and_si128(_mm_castps_si128(x), _mm_set1_epi32(7)), 29);
    if (sizeof(Out) == 1) payload = _mm_sub_epi32(payload, _mm_set1_epi32(128));
    return _mm_or_si128(_mm_andnot_si128(nan, units), _mm_and_si128(nan, payload));
}
inline __m128 nanLanes(__m128 a, __m128 b) { return _mm_or_ps(_mm_cmpunord_ps(a, a), _mm_cmpunord_ps(b, b)); }
inline bool holdsNaN(__m128 a, __m128 b) { return _mm_movemask_ps(nanLanes(a, b)) != 0; }
inline bool holdsNaN(__m128 a, __m128 b, __m128 c, __m128 e) {
    return _mm_movemask_ps(_mm_or_ps(nanLanes(a, b), nanLanes(c, e))) != 0;
}

// Sixteen values' units out, biased and clipped as the scalar converters clip.
inline void storeUnits(std::int16_t* out, __m128i a, __m128i b, __m128i c, __m128i e) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(a, b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_packs_epi32(c, e));
}
inline void storeUnits(std::uint8_t* out, __m128i a, __m128i b, __m128i c, __m128i e) {
    const __m128i bias = _mm_set1_epi16(128);
    const __m128i low = _mm_adds_epi16(_mm_packs_epi32(a, b), bias), high = _mm_adds_epi16(_mm_packs_epi32(c, e), bias);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
}
#endif

#if defined(ZYL_WIDE_MIX)
// The same units, biases and clipping as the four-wide converters, eight values a register.
template <typename Out>
__attribute__((target("avx2"))) inline __m256i outputUnitsWide(__m256 x) {
    constexpr float scale = sizeof(Out) == 1 ? 128.0f : 32768.0f;
    return _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_min_ps(x, _mm256_set1_ps(4.0f)), _mm256_set1_ps(scale)));
}
template <typename Out>
__attribute__((target("avx2"))) inline __m256i withNaNUnitsWide(__m256 x, __m256i units) {
    const __m256i nan = _mm256_castps_si256(_mm256_cmp_ps(x, x, _CMP_UNORD_Q));
    __m256i payload = _mm256_slli_epi32(_mm256_and_si256(_mm256_castps_si256(x), _mm256_set1_epi32(7)), 29);
    if (sizeof(Out) == 1) payload = _mm256_sub_epi32(payload, _mm256_set1_epi32(128));
    return _mm256_blendv_epi8(units, payload, nan);
}
// The packs work within each half of a register: the permutes put the values back in order.
__attribute__((target("avx2"))) inline void storeUnitsWide(std::int16_t* out, __m256i a, __m256i b, __m256i c,
                                                           __m256i e) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_permute4x64_epi64(_mm256_packs_epi32(c, e), 0xD8));
}
__attribute__((target("avx2"))) inline void storeUnitsWide(std::uint8_t* out, __m256i a, __m256i b, __m256i c,
                                                           __m256i e) {
    const __m256i bias = _mm256_set1_epi16(128);
    const __m256i low = _mm256_adds_epi16(_mm256_packs_epi32(a, b), bias);
    const __m256i high = _mm256_adds_epi16(_mm256_packs_epi32(c, e), bias);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), order));
}

// Thirty-two values at a time. Output value j is source value j; under stereo an odd one (a
// right channel) is source value j - 2 delay instead, so the frames stay interleaved: each eight
// are two reads blended, the lagging read starting at the left value before the first right one
// it takes, as the four-wide loop reads. Returns the values done.
template <typename Out, bool Stereo>
__attribute__((target("avx2"))) int convertWideValues(Out* out, const float* source, int values, int delay) {
    const float* lagging = source - (Stereo ? 2 * static_cast<std::ptrdiff_t>(delay) : 0);
    int i = 0;
    for (; i + 32 <= values; i += 32) {
        __m256 x[4];
        for (int k = 0; k < 4; ++k) {
            x[k] = _mm256_loadu_ps(source + i + 8 * k);
            if constexpr (Stereo) x[k] = _mm256_blend_ps(x[k], _mm256_loadu_ps(lagging + i + 8 * k), 0xAA);
        }
        __m256i u[4];
        for (int k = 0; k < 4; ++k) u[k] = outputUnitsWide<Out>(x[k]);
        const __m256 nan = _mm256_or_ps(
            _mm256_or_ps(_mm256_cmp_ps(x[0], x[0], _CMP_UNORD_Q), _mm256_cmp_ps(x[1], x[1], _CMP_UNORD_Q)),
            _mm256_or_ps(_mm256_cmp_ps(x[2], x[2], _CMP_UNORD_Q), _mm256_cmp_ps(x[3], x[3], _CMP_UNORD_Q)));
        if (_mm256_movemask_ps(nan) != 0)
            for (int k = 0; k < 4; ++k) u[k] = withNaNUnitsWide<Out>(x[k], u[k]);
        storeUnitsWide(out + i, u[0], u[1], u[2], u[3]);
    }
    return i;
}
#endif

template <typename Out, Out (*convert)(float)>
void convertMonoOf(const OutputDescriptor& d) {
    Out* out = static_cast<Out*>(d.destination);
    int i = 0;
#if defined(ZYL_WIDE_MIX)
    if (d.frames >= 32 && wideMixing()) i = convertWideValues<Out, false>(out, d.source, d.frames, 0);
#endif
#if defined(__SSE2__)
    for (; i + 16 <= d.frames; i += 16) {
        const float* x = d.source + i;
        const __m128 a = _mm_loadu_ps(x), b = _mm_loadu_ps(x + 4), c = _mm_loadu_ps(x + 8), e = _mm_loadu_ps(x + 12);
        __m128i ua = outputUnits<Out>(a), ub = outputUnits<Out>(b), uc = outputUnits<Out>(c), ue = outputUnits<Out>(e);
        if (holdsNaN(a, b, c, e)) {
            ua = withNaNUnits<Out>(a, ua);
            ub = withNaNUnits<Out>(b, ub);
            uc = withNaNUnits<Out>(c, uc);
            ue = withNaNUnits<Out>(e, ue);
        }
        storeUnits(out + i, ua, ub, uc, ue);
    }
#endif
    for (; i < d.frames; ++i) out[i] = convert(d.source[i]);
}

template <typename Out, Out (*convert)(float)>
void convertStereoOf(const OutputDescriptor& d) {
    Out* out = static_cast<Out*>(d.destination);
    const float* left = d.source;
    const float* right = d.source + 1 - 2 * static_cast<std::ptrdiff_t>(d.delay);
    int f = 0;
#if defined(ZYL_WIDE_MIX)
    if (d.frames >= 16 && wideMixing()) f = convertWideValues<Out, true>(out, d.source, 2 * d.frames, d.delay) / 2;
#endif
#if defined(__SSE2__)
    // Eight frames at a time; the right channel is read from the float before it, so that no
    // read lies past the last one the frames need.
    auto evens = [](const float* p) { return _mm_shuffle_ps(_mm_loadu_ps(p), _mm_loadu_ps(p + 4), _MM_SHUFFLE(2, 0, 2, 0)); };
    auto odds = [](const float* p) { return _mm_shuffle_ps(_mm_loadu_ps(p), _mm_loadu_ps(p + 4), _MM_SHUFFLE(3, 1, 3, 1)); };
    for (; f + 8 <= d.frames; f += 8) {
        const float* l = left + 2 * f;
        const float* r = right - 1 + 2 * f;
        const __m128 l0 = evens(l), l1 = evens(l + 8), r0 = odds(r), r1 = odds(r + 8);
        __m128i ul0 = outputUnits<Out>(l0), ul1 = outputUnits<Out>(l1);
        __m128i ur0 = outputUnits<Out>(r0), ur1 = outputUnits<Out>(r1);
        if (holdsNaN(l0, l1, r0, r1)) {
            ul0 = withNaNUnits<Out>(l0, ul0);
            ul1 = withNaNUnits<Out>(l1, ul1);
            ur0 = withNaNUnits<Out>(r0, ur0);
            ur1 = withNaNUnits<Out>(r1, ur1);
        }
        storeUnits(out + 2 * f, _mm_unpacklo_epi32(ul0, ur0), _mm_unpackhi_epi32(ul0, ur0), _mm_unpacklo_epi32(ul1, ur1),
                   _mm_unpackhi_epi32(ul1, ur1));
    }
#endif
    for (; f < d.frames; ++f) {
        out[2 * f] = convert(left[2 * f]);
        out[2 * f + 1] = convert(right[2 * f]);
    }
}

}  // namespace

std::int64_t fixedFromValue(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) value = 2147483647.0;
    if (value <= -2147483647.0) value = -2147483647.0;
    const double whole = std::trunc(value);
    const auto fraction = static_cast<std::int64_t>((value - whole) * kVoiceFixedOne);
    return static_cast<std::int64_t>(asUnsigned(static_cast<std::int64_t>(whole)) << 32) + fraction;
}

void mix8Mono(MixDescriptor& d) { mixLoopOf<std::int8_t, MixLayout::kMono, false>(d); }
void mix16Mono(MixDescriptor& d) { mixLoopOf<std::int16_t, MixLayout::kMono, false>(d); }
void mix8Stereo(MixDescriptor& d) { mixLoopOf<std::int8_t, MixLayout::kStereo, false>(d); }
void mix16Stereo(MixDescriptor& d) { mixLoopOf<std::int16_t, MixLayout::kStereo, false>(d); }
void mix8Surround(MixDescriptor& d) { mixLoopOf<std::int8_t, MixLayout::kSurround, false>(d); }
void mix16Surround(MixDescriptor& d) { mixLoopOf<std::int16_t, MixLayout::kSurround, false>(d); }
void mix8MonoGlide(MixDescriptor& d) { mixLoopOf<std::int8_t, MixLayout::kMono, true>(d); }
void mix16MonoGlide(MixDescriptor& d) { mixLoopOf<std::int16_t, MixLayout::kMono, true>(d); }
void mix8StereoGlide(MixDescriptor& d) { mixLoopOf<std::int8_t, MixLayout::kStereo, true>(d); }
void mix16StereoGlide(MixDescriptor& d) { mixLoopOf<std::int16_t, MixLayout::kStereo, true>(d); }
void mix8SurroundGlide(MixDescriptor& d) { mixLoopOf<std::int8_t, MixLayout::kSurround, true>(d); }
void mix16SurroundGlide(MixDescriptor& d) { mixLoopOf<std::int16_t, MixLayout::kSurround, true>(d); }

void silentAdvance(MixDescriptor& d) {
    if (d.frames < 1) return;
    const std::uint64_t position =
        asUnsigned(fixedFrom(d.positionWhole, d.positionFraction)) +
        asUnsigned(fixedFrom(d.stepWhole, d.stepFraction)) * static_cast<std::uint64_t>(d.frames);
    d.positionWhole = fixedWhole(static_cast<std::int64_t>(position));
    d.positionFraction = fixedFraction(static_cast<std::int64_t>(position));
}

void silentGlideAdvance(MixDescriptor& d) {
    if (d.frames < 1) return;
    // Where the gliding loops leave the position: the step grows after each frame, so the
    // change counts n (n - 1) / 2 times.
    const auto n = static_cast<std::uint64_t>(d.frames);
    const std::uint64_t position = asUnsigned(fixedFrom(d.positionWhole, d.positionFraction)) +
                                   asUnsigned(fixedFrom(d.stepWhole, d.stepFraction)) * n +
                                   asUnsigned(fixedFrom(d.changeWhole, d.changeFraction)) * (n * (n - 1) / 2);
    d.positionWhole = fixedWhole(static_cast<std::int64_t>(position));
    d.positionFraction = fixedFraction(static_cast<std::int64_t>(position));
}

MixLoop chooseMixLoop(int bits, int speakers, bool glide, bool silent) {
    if (silent) return glide ? silentGlideAdvance : silentAdvance;
    if (bits != 8 && bits != 16) return nullptr;
    const bool wide = bits == 16;
    switch (speakers) {
        case MONO:
            return glide ? (wide ? mix16MonoGlide : mix8MonoGlide) : (wide ? mix16Mono : mix8Mono);
        case STEREO:
            return glide ? (wide ? mix16StereoGlide : mix8StereoGlide) : (wide ? mix16Stereo : mix8Stereo);
        case SURROUND:
            return glide ? (wide ? mix16SurroundGlide : mix8SurroundGlide) : (wide ? mix16Surround : mix8Surround);
        default:
            return nullptr;
    }
}

void convert8Mono(const OutputDescriptor& d) { convertMonoOf<std::uint8_t, toOutput8>(d); }
void convert8Stereo(const OutputDescriptor& d) { convertStereoOf<std::uint8_t, toOutput8>(d); }
void convert16Mono(const OutputDescriptor& d) { convertMonoOf<std::int16_t, toOutput16>(d); }
void convert16Stereo(const OutputDescriptor& d) { convertStereoOf<std::int16_t, toOutput16>(d); }

OutputConverter chooseOutputConverter(int bits, int mixChannels) {
    if (bits == 8) return mixChannels == 1 ? convert8Mono : (mixChannels == 2 ? convert8Stereo : nullptr);
    if (bits == 16) return mixChannels == 1 ? convert16Mono : (mixChannels == 2 ? convert16Stereo : nullptr);
    return nullptr;
}

}  // namespace JEXA

namespace {

using JEXA::fixedFrom;
using JEXA::fixedFromValue;

// Frames of a run, at most `frames`, whose reads all fall inside the sample: the 32.32 sums
// land a hair off the boundary the float distance promised, and an unchecked loop point may lie
// outside the sample.
std::int64_t framesInsideSample(std::int64_t position, std::int64_t step, std::int64_t change, std::int64_t frames,
                                int length) {
    if (frames < 1) return frames;
    auto inside = [&](std::int64_t k) {
        const __int128 at = static_cast<__int128>(position) + static_cast<__int128>(k) * step +
                            static_cast<__int128>(change) * (static_cast<__int128>(k) * (k - 1) / 2);
        const __int128 index = at >> 32;
        return index >= 0 && index < length;
    };
    if (!inside(0)) return 0;
    if (inside(frames - 1)) return frames;
    std::int64_t good = 0, bad = frames - 1;  // the runs only move one way
    while (bad - good > 1) {
        const std::int64_t mid = good + (bad - good) / 2;
        (inside(mid) ? good : bad) = mid;
    }
    return good + 1;
}

// The whole part of a frame count, with what lies past the block (or is no number) as past it.
std::int64_t wholeFrames(double frames, std::int64_t pastBlock) {
    if (!(frames < static_cast<double>(pastBlock))) return pastBlock;
    if (frames <= -1.0) return -1;
    return static_cast<std::int64_t>(frames);
}

}  // namespace

int SAMPLE_VOICE::render(float* destination, int frames, const VoiceGains& gains, int forceSilent,
                         const VoicePitch& pitch, const MixOutput& output) {
    if (frames < 1 || !sample) return 0;
    const float rateA = pitch.blockStart * sampleRate;
    const float rateB = pitch.blockEnd * sampleRate;
    const float outRate = static_cast<float>(output.rate);
    if (!(outRate > 0.0f)) return 0;

    constexpr float kSilentGain = 0.0001f;
    bool silent = forceSilent != 0;
    int floatsPerFrame = 2;
    switch (output.speakers) {
        case JEXA::MONO:
            silent = silent || gains.mono < kSilentGain;
            floatsPerFrame = 1;
            break;
        case JEXA::STEREO:
            silent = silent || (gains.left < kSilentGain && gains.right < kSilentGain);
            break;
        case JEXA::SURROUND:
            silent = silent || (gains.left < kSilentGain && gains.right < kSilentGain && gains.mono < kSilentGain);
            break;
        default:
            return 0;
    }

    std::int64_t glideFrames = 0;
    double slope = 0.0;
    if (pitch.glideTime > 0.0f && !pitch.noGlide) {
        slope = (static_cast<double>(rateB) - rateA) / pitch.glideTime;
        if (std::fabs(slope) > 0.0 && (pitch.slowGlide || std::fabs(slope) >= 1000.0))
            glideFrames = static_cast<std::int64_t>(static_cast<double>(pitch.glideTime) * outRate);
    }
    bool gliding = glideFrames >= 1;
    std::int64_t step = fixedFromValue(gliding ? rateA / outRate : rateB / outRate);
    std::int64_t change = gliding ? fixedFromValue(slope / outRate / outRate) : 0;
    JEXA::MixLoop loop = JEXA::chooseMixLoop(sample->bits, output.speakers, gliding, silent);
    if (!loop) return 0;

    const SAMPLE& s = *sample;
    std::int64_t position = fixedFrom(positionWhole, positionFraction);
    std::int64_t remaining = frames;
    int failures = 0;
    auto writeBack = [&](int result) {
        positionWhole = JEXA::fixedWhole(position);
        positionFraction = JEXA::fixedFraction(position);
        return result;
    };
    for (;;) {
        if (segment < 0 || segment >= JEXA::kMaxLoopSegments) segment = 0;
        const double at = static_cast<double>(position) / kVoiceFixedOne;
        const int segmentEnd = s.loopEnds[segment];
        const int segmentStart = s.loopStarts[segment];
        double distance = 0.0;
        int nextState = kStopped;
        int nextPosition = 0;
        bool backward = false;
        switch (playState) {
            case kPlayOnce:
                distance = (s.length - 1) - at;
                break;
            case kLoopForward:
                distance = segmentEnd - at;
                nextState = kLoopForward;
                nextPosition = segmentStart;
                break;
            case kPingPongForward:
                distance = segmentEnd - at;
                nextState = kPingPongBackward;
                // A segment that ends with the sample turns on its last sample, not past it.
                nextPosition = segmentEnd < s.length ? segmentEnd : s.length - 1;
                break;
            case kPingPongBackward:
                backward = true;
                distance = at - segmentStart;
                nextState = kPingPongForward;
                nextPosition = segmentStart;
                break;
            default:
                playState = kStopped;
                return writeBack(0);
        }

        // Frames to the boundary, from the forward step and change.
        const double stepValue = static_cast<double>(step) / kVoiceFixedOne;
        const double changeValue = static_cast<double>(change) / kVoiceFixedOne;
        const std::int64_t pastBlock = remaining + 100;
        double toBoundary;
        if (gliding && changeValue != 0.0) {
            const double root = stepValue * stepValue + 2.0 * changeValue * distance;
            toBoundary = root >= 0.0 ? (std::sqrt(root) - stepValue) / changeValue : static_cast<double>(pastBlock);
        } else {
            toBoundary = distance / stepValue;
        }
        std::int64_t run = wholeFrames(toBoundary, pastBlock);
        if (run < 0) run = 0;
        bool glideEndsFirst = false;
        if (gliding && run >= glideFrames) {
            run = glideFrames;
            glideEndsFirst = true;
        }
        std::int64_t count = run < remaining ? run : remaining;
        bool coversRest = run >= remaining;
        const std::int64_t runStep = backward ? -step : step;
        const std::int64_t runChange = backward ? -change : change;
        const std::int64_t inside = framesInsideSample(position, runStep, runChange, count, s.length);
        if (inside < count) {
            count = inside;
            coversRest = false;
            glideEndsFirst = false;
        }

        if (count < 1) {
            if (++failures >= 3) return writeBack(0);
        } else {
            JEXA::MixDescriptor d;
            d.destination = destination;
            d.positionWhole = JEXA::fixedWhole(position);
            d.positionFraction = JEXA::fixedFraction(position);
            d.stepWhole = JEXA::fixedWhole(runStep);
            d.stepFraction = JEXA::fixedFraction(runStep);
            d.changeWhole = JEXA::fixedWhole(runChange);
            d.changeFraction = JEXA::fixedFraction(runChange);
            d.frames = static_cast<int>(count);
            d.data = s.data;
            d.left = gains.left;
            d.right = gains.right;
            d.mono = gains.mono;
            loop(d);
            position = fixedFrom(d.positionWhole, d.positionFraction);
            if (coversRest) return writeBack(1);
            destination += count * floatsPerFrame;
            remaining -= count;
            failures = 0;
            if (gliding) {
                if (glideEndsFirst) {
                    // The glide has reached the end rate before the boundary: go on at that rate.
                    gliding = false;
                    step = fixedFromValue(rateB / outRate);
                    change = 0;
                    loop = JEXA::chooseMixLoop(s.bits, output.speakers, false, silent);
                    continue;
                }
                glideFrames -= count;
                step += count * change;
            }
        }

        // The boundary: the next segment, then the state after it.
        if (playState != kPlayOnce && nextState != kStopped) {
            const int segments =
                s.loopSegmentCount < JEXA::kMaxLoopSegments ? s.loopSegmentCount : JEXA::kMaxLoopSegments;
            if (segments < 2)
                segment = 0;
            else if (s.segmentOrder == 0)
                segment = (segment + 1) % segments;
            else if (s.segmentOrder == 1)
                segment = platform::nextRandom() % segments;
            else
                nextState = kStopped;
        }
        position = fixedFrom(nextPosition, 0);
        playState = nextState;
    }
}
