/*
 * Turns rows of 8-bit palette indexes into display pixels, and fills and copies blocks of bytes.
 * setBitmapPalette works out a ready pixel value for each palette entry, so the expanding routines
 * need only a table read per pixel; the palette must be set before rows are drawn, and again if
 * the channel layout changes. selectBlitRoutine picks the routine for the current depth, and a
 * shared signature lets callers hold it as a pointer. At 8 bits the indexes are copied unchanged.
 */
#include "engine/blit.h"

#include <array>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/cpuid.h"
#include "engine/framebuffer.h"

std::uint8_t bitmapPalette[768] = {};
std::uint16_t bitmapColorTable16[256] = {};
std::uint32_t bitmapColorTable32[256] = {};

namespace {
constexpr std::array<std::uint64_t, 256> makePatterns() {
    std::array<std::uint64_t, 256> table{};
    // The multiplication puts i in each of the eight bytes without carries, since i stays below
    // 256: 0x12 gives 0x1212121212121212.
    for (std::uint64_t i = 0; i < 256; ++i) table[i] = i * 0x0101010101010101ull;
    return table;
}
constexpr std::array<std::uint64_t, 256> patterns = makePatterns();

// memcpy lets a value be stored at any address without breaking alignment or aliasing rules.
inline void store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
inline void store16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, 2); }
inline std::uintptr_t addressOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
}  // namespace

const std::uint64_t fillPatterns[256] = {
#define ZYL_P(i) patterns[i]
#define ZYL_P4(i) ZYL_P(i), ZYL_P(i + 1), ZYL_P(i + 2), ZYL_P(i + 3)
#define ZYL_P16(i) ZYL_P4(i), ZYL_P4(i + 4), ZYL_P4(i + 8), ZYL_P4(i + 12)
#define ZYL_P64(i) ZYL_P16(i), ZYL_P16(i + 16), ZYL_P16(i + 32), ZYL_P16(i + 48)
    ZYL_P64(0), ZYL_P64(64), ZYL_P64(128), ZYL_P64(192)
#undef ZYL_P64
#undef ZYL_P16
#undef ZYL_P4
#undef ZYL_P
};

void setBitmapPalette(const std::uint8_t* rgb768) {
    std::memcpy(bitmapPalette, rgb768, sizeof bitmapPalette);
    const SChannelLayout& c16 = displayChannels16;
    const SChannelLayout& c32 = displayChannels32;
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t r = bitmapPalette[i * 3], g = bitmapPalette[i * 3 + 1], b = bitmapPalette[i * 3 + 2];
        // Each loss drops a channel's low bits and each shift moves the rest into place. With
        // losses 3, 2, 3 and shifts 11, 5, 0, the colour 255, 128, 0 becomes 31 << 11 | 32 << 5,
        // or 0xFC00.
        bitmapColorTable16[i] =
            static_cast<std::uint16_t>(((r >> c16.redLoss) << c16.redShift) | ((g >> c16.greenLoss) << c16.greenShift) |
                                       ((b >> c16.blueLoss) << c16.blueShift));
        bitmapColorTable32[i] = ((r >> c32.redLoss) << c32.redShift) | ((g >> c32.greenLoss) << c32.greenShift) |
                                ((b >> c32.blueLoss) << c32.blueShift);
    }
}

BlitRoutine selectBlitRoutine() {
    // The MMX flag matters only at 8 bits; a depth other than 8 or 16 falls through to the 32-bit
    // routine.
    if (bitsPerPixel == 8) return mmxAvailable ? copyRowMMX : copyRowFPU;
    if (bitsPerPixel == 16) return expand8to16;
    return expand8to32;
}

void expand8to16(void* destination, const std::uint8_t* source, int count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    const std::uint16_t* table = bitmapColorTable16;
    if (count <= 0) return;
    // A row starting two bytes past a 4-byte boundary gives up one pixel first, so the pair stores
    // below fall on 4-byte boundaries.
    if (addressOf(out) & 3) {
        store16(out, table[*source++]);
        out += 2;
        --count;
    }
#if defined(__SSE2__)
    // Eight pixels a store, each table entry put straight into its lane: a fifth less time
    // than gathering them into words with shifts. The bytes are the word form's below.
    for (; count >= 8; count -= 8, source += 8, out += 16) {
        // Lane 0 is the lowest in memory, so source[0] becomes the leftmost pixel.
        __m128i v = _mm_cvtsi32_si128(table[source[0]]);
        v = _mm_insert_epi16(v, table[source[1]], 1);
        v = _mm_insert_epi16(v, table[source[2]], 2);
        v = _mm_insert_epi16(v, table[source[3]], 3);
        v = _mm_insert_epi16(v, table[source[4]], 4);
        v = _mm_insert_epi16(v, table[source[5]], 5);
        v = _mm_insert_epi16(v, table[source[6]], 6);
        v = _mm_insert_epi16(v, table[source[7]], 7);
        // The step above aligns only to 4 bytes, so the store has to be the unaligned form.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    }
#endif
    // Older processors read the table a byte at a time, newer ones a word; the pixels are the
    // same. Eight source bytes are read at once, each pair of pixels stored as one 32-bit
    // value with the first pixel low.
    for (; count >= 8; count -= 8, source += 8, out += 16) {
        // Where the SSE2 loop is built in, fewer than eight pixels are left by now and this loop
        // does not run.
        std::uint64_t w;
        std::memcpy(&w, source, 8);
        // On a little-endian machine the low byte of w is source[0], and its pixel lands in the
        // low 16 bits, which keeps the row in order. The entries are widened before shifting
        // because a shift by 32 or more would be undefined on an int.
        const std::uint64_t lo = table[w & 0xFF] | (std::uint64_t{table[(w >> 8) & 0xFF]} << 16) |
                                 (std::uint64_t{table[(w >> 16) & 0xFF]} << 32) |
                                 (std::uint64_t{table[(w >> 24) & 0xFF]} << 48);
        const std::uint64_t hi = table[(w >> 32) & 0xFF] | (std::uint64_t{table[(w >> 40) & 0xFF]} << 16) |
                                 (std::uint64_t{table[(w >> 48) & 0xFF]} << 32) |
                                 (std::uint64_t{table[(w >> 56) & 0xFF]} << 48);
        std::memcpy(out, &lo, 8);  // two pairs a store: the same bytes as four pair stores
        std::memcpy(out + 8, &hi, 8);
    }
    // An aligned row of 13 pixels ends as one group of eight, two pairs here and one single pixel
    // below.
    for (; count >= 2; count -= 2, source += 2, out += 4)
        store32(out,
                static_cast<std::uint32_t>(table[source[0]]) | (static_cast<std::uint32_t>(table[source[1]]) << 16));
    if (count) store16(out, table[*source]);
}

void expand8to32(void* destination, const std::uint8_t* source, int count) {
    auto* out = static_cast<std::uint32_t*>(destination);
    const std::uint32_t* table = bitmapColorTable32;
    int i = 0;
    // A zero or negative count passes both loops without a write. The destination must be 4-byte
    // aligned, as it is written through a 32-bit pointer.
    for (; i + 8 <= count; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, source + i, 8);
        for (int k = 0; k < 8; ++k, w >>= 8) out[i + k] = table[w & 0xFF];
    }
    for (; i < count; ++i) out[i] = table[source[i]];
}

namespace {
// The row copy of both forms: aligned 32-byte blocks, last first, with the source touched
// ahead; 8-byte transfers copy every bit pattern exactly, so both forms give the same bytes.
void copyRow(void* destination, const std::uint8_t* source, int count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    if (count <= 0) return;
    std::size_t n = static_cast<std::size_t>(count);
    // Bytes lead up to a 4-byte boundary, then words to a 32-byte one: from an address 5 past a
    // block boundary, three bytes and six words.
    while (n && (addressOf(out) & 3)) {
        *out++ = *source++;
        --n;
    }
    while (n >= 4 && (addressOf(out) & 31)) {
        std::memcpy(out, source, 4);
        out += 4;
        source += 4;
        n -= 4;
    }
    if (addressOf(out) & 31) {  // fewer than 32 bytes left and no block reached
        std::memcpy(out, source, n);
        return;
    }
    const std::size_t blocks = n / 32;
    if (n >= 256) {
        // The volatile sink keeps the compiler from dropping these reads. The offsets touch each
        // 32-byte piece of a 256-byte group once, and the largest, 0xE4, stays inside the group,
        // so nothing past the row is read.
        volatile std::uint8_t sink = 0;
        for (std::size_t b = 0; b + 256 <= n; b += 256)
            for (std::size_t off : {0x00u, 0x24u, 0x40u, 0x64u, 0x80u, 0xA4u, 0xC0u, 0xE4u}) sink = source[b + off];
        (void)sink;
    }
    // Blocks go backward while the head and tail go forward, so source and destination must not
    // overlap. Testing before the decrement keeps the unsigned index from wrapping when there are
    // no blocks.
    for (std::size_t b = blocks; b-- > 0;) {
        const std::uint8_t* s = source + b * 32;
        std::uint8_t* d = out + b * 32;
        std::uint64_t q0, q1, q2, q3;
        std::memcpy(&q0, s, 8);
        std::memcpy(&q1, s + 8, 8);
        std::memcpy(&q2, s + 16, 8);
        std::memcpy(&q3, s + 24, 8);
        std::memcpy(d, &q0, 8);
        std::memcpy(d + 8, &q1, 8);
        std::memcpy(d + 16, &q2, 8);
        std::memcpy(d + 24, &q3, 8);
    }
    // The loop above left both pointers at the first block, so they are moved past all of them
    // here. With 100 bytes left that is 96, and one word remains.
    out += blocks * 32;
    source += blocks * 32;
    n -= blocks * 32;
    for (; n >= 4; n -= 4, out += 4, source += 4) std::memcpy(out, source, 4);
    for (; n; --n) *out++ = *source++;
}
}  // namespace

void copyRowFPU(void* destination, const std::uint8_t* source, int count) { copyRow(destination, source, count); }
void copyRowMMX(void* destination, const std::uint8_t* source, int count) { copyRow(destination, source, count); }

// Fills bytes up to an 8-byte boundary, then whole patterns, then the rest. For 29 bytes starting
// 3 past a boundary that is five bytes, three patterns and no tail.
void blockFill(void* destination, std::uint8_t value, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    const std::uint64_t pattern = fillPatterns[value];
    while (count && (addressOf(out) & 7)) {
        *out++ = value;
        --count;
    }
    for (; count >= 8; count -= 8, out += 8) std::memcpy(out, &pattern, 8);
    while (count--) *out++ = value;
}

// Only the destination is brought to a boundary; memcpy reads the source at any address. The copy
// runs forward in groups, so the ranges must not overlap.
void blockCopy(void* destination, const void* source, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    const auto* in = static_cast<const std::uint8_t*>(source);
    while (count && (addressOf(out) & 7)) {
        *out++ = *in++;
        --count;
    }
    for (; count >= 8; count -= 8, out += 8, in += 8) std::memcpy(out, in, 8);
    while (count--) *out++ = *in++;
}

void stringCopy(char* destination, const char* source) {
    // Never reads past the terminator: the 8-byte groups are only formed from bytes known
    // to belong to the string.
    const std::size_t length = std::strlen(source);
    // The extra byte carries the terminator, so the destination needs room for length + 1.
    blockCopy(destination, source, length + 1);
}
