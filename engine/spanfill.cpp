/*
 * Draws the span between two edges of a polygon row, writing colours to the frame row and depth
 * words to the depth row. setUpSpan orders and clips the edges and gives each interpolated
 * quantity a start value and a step. The filler templates then walk the columns, testing depth,
 * sampling the bound texture, and lighting, fogging or blending as the flag word asks. A frame
 * type supplies pixel width and colour conversion, so one template serves several depths. Settings
 * come from globals read for each span, so they must be in place before a filler is called.
 */
#include "engine/spanfill.h"

#include <algorithm>

#include "engine/cpuid.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/texturecache.h"

// 256 is the dark end: the filler takes (256 - 256) >> 4 = 0 as the span's light when flag 0x010
// is set.
std::int32_t faceLight = 256;

namespace {

// Run once a pixel: forced inline, since the instrumented check build would leave them calls
// that cost most of a software frame.
#define ZYL_PER_PIXEL [[gnu::always_inline]] inline

// Colours inside the fillers: blue, green and red in the low three bytes, as the texture
// and palette tables of every depth hold them.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

ZYL_PER_PIXEL std::uint32_t byteOf(std::uint32_t c, int k) { return (c >> (8 * k)) & 0xFF; }

// ---- pixel formats ----

struct SFrame32 {
    using Word = std::uint32_t;
    // The top byte passes through both conversions unchanged; the light and blend steps read only
    // the low three bytes.
    std::uint32_t toColor(Word p) const { return p; }
    Word fromColor(std::uint32_t c) const { return c; }
    Word flat() const { return colorTable32[colorIndex & 0xFF]; }
    Word texel(std::uint8_t i) const { return textureColorTable32[i]; }
};

struct SFrame16 {
    using Word = std::uint16_t;
    // shift is a channel's lowest bit in the pixel, loss the number of low bits an 8-bit channel
    // drops to fit there.
    int shift[3], loss[3];  // blue, green, red
    SFrame16() {
        const SChannelLayout& c = displayChannels16;
        shift[0] = c.blueShift, shift[1] = c.greenShift, shift[2] = c.redShift;
        loss[0] = c.blueLoss, loss[1] = c.greenLoss, loss[2] = c.redLoss;
    }
    // Widens each channel by shifting it up by its loss, with zeros below: a 5-bit 31 comes back
    // as 248, not 255.
    std::uint32_t toColor(Word p) const {
        std::uint32_t c = 0;
        for (int k = 0; k < 3; ++k)
            c |= (((static_cast<std::uint32_t>(p) >> shift[k]) & (0xFFu >> loss[k])) << loss[k]) << (8 * k);
        return c;
    }
    Word fromColor(std::uint32_t c) const {
        std::uint32_t p = 0;
        // The low bits are cut, not rounded: with a loss of 3, both 248 and 255 store 31.
        for (int k = 0; k < 3; ++k) p |= (byteOf(c, k) >> loss[k]) << shift[k];
        return static_cast<Word>(p);
    }
    Word flat() const { return colorTable16[colorIndex & 0xFF]; }
    Word texel(std::uint8_t i) const { return textureColorTable16[i]; }
};

// A frame of palette indices: colours go through the quick map, one byte a pixel.
struct SFrame8 {
    using Word = std::uint8_t;
    std::uint32_t toColor(Word p) const {
        // Palette entries are three bytes with red first, so they are turned round into the
        // blue-lowest order used here.
        const std::uint8_t* rgb = vgaPalette + p * 3;
        return (static_cast<std::uint32_t>(rgb[0]) << 16) | (static_cast<std::uint32_t>(rgb[1]) << 8) | rgb[2];
    }
    Word fromColor(std::uint32_t c) const {
        // The map is indexed by five bits a channel, red highest: white gives (31 << 10) | (31 <<
        // 5) | 31 = 32767, the last index formed.
        return quickMap[((byteOf(c, 2) >> 3) << 10) | ((byteOf(c, 1) >> 3) << 5) | (byteOf(c, 0) >> 3)];
    }
    // A flat colour is already a palette index and is stored directly; texels have a palette of
    // their own and must go through the quick map.
    Word flat() const { return static_cast<Word>(colorIndex & 0xFF); }
    Word texel(std::uint8_t i) const { return fromColor(textureColorTable32[i]); }
};

// ---- the span ----

std::uint32_t reciprocalOf(int n) {
    // The table covers spans of up to 1,918 pixels; wider frames divide.
    if (n < 1920) return reciprocalTable[n];
    // 2^32 / n rounded down, as a 32-bit fraction. n is at least 1920 here, so the divisor cannot
    // be zero.
    return 0xFFFFFFFFu / static_cast<std::uint32_t>(n);
}

// u or v at a span end corrected by the end's depth word.
std::int32_t perspectiveEnd(std::int32_t t, std::int32_t w) {
    // A zero depth word leaves the coordinate undivided instead of dividing by zero.
    if (w == 0) return t;
    // w is 8.24 fixed point and the product is formed in 64 bits: t = 4 << 16 over w = 2 << 24
    // gives 2 << 16.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(t) * (1 << 24)) / w);
}

struct SSpan {
    int first = 0, last = 0;  // columns drawn: first up to, not including, last
    // Unsigned words let the steps wrap without undefined behaviour; signed quantities are read
    // back through asSigned. Index 0 is neither filled nor stepped.
    std::uint32_t value[kRasterEdgeCount] = {};
    std::uint32_t step[kRasterEdgeCount] = {};
    // Null when the row has no depth buffer. SSpanMode and writeDepthOnly check this, so the loops
    // need no test of their own.
    std::uint32_t* depth = nullptr;
};

// The covered columns of the row between two edges, clipped to the frame, and every value
// at the first of them with its step; false when nothing is drawn.
bool setUpSpan(int row, const std::int32_t* a, const std::int32_t* b, int count, bool perspective, SSpan& s) {
    // The range checks come first because they guard the index into both row tables.
    if (row < 0 || row >= ySize || row >= kMaxRows || !rowTable[row]) return false;
    const std::int32_t* left = a;
    const std::int32_t* right = b;
    // Compared at full 16.16 precision, before the columns are cut to integers; callers may pass
    // the edges in either order.
    if (right[kEdgeX] < left[kEdgeX]) std::swap(left, right);
    // The shift rounds down, for negative x too. With the right column left out, two spans that
    // share an edge neither overlap nor leave a gap.
    const int x0 = left[kEdgeX] >> 16, x1 = right[kEdgeX] >> 16;
    const int n = x1 - x0;
    if (n <= 0) return false;
    s.first = std::max(x0, 0);
    s.last = std::min(x1, xSize);
    if (s.first >= s.last) return false;
    // The edges belong to the caller and are const, so the perspective division works on copies.
    std::int32_t l[kRasterEdgeCount], r[kRasterEdgeCount];
    std::copy(left, left + count, l);
    std::copy(right, right + count, r);
    // Only the ends are divided; between them u and v run in a straight line. This must come
    // before the steps are taken, since they are differences of the divided values.
    if (perspective) {
        l[kEdgeU] = perspectiveEnd(l[kEdgeU], l[kEdgeDepth]);
        l[kEdgeV] = perspectiveEnd(l[kEdgeV], l[kEdgeDepth]);
        r[kEdgeU] = perspectiveEnd(r[kEdgeU], r[kEdgeDepth]);
        r[kEdgeV] = perspectiveEnd(r[kEdgeV], r[kEdgeDepth]);
    }
    // Each step is the difference divided by n + 1, by the reciprocal's high word.
    const std::uint32_t reciprocal = reciprocalOf(n + 1);
    // Columns cut off at the left still count: an edge at column -5 starts the values five steps
    // in, so clipping does not shift the texture or the light.
    const auto skipped = static_cast<std::uint32_t>(s.first - x0);
    for (int k = 1; k < count; ++k) {
        // A 33-bit signed difference times a 32-bit reciprocal can overflow 64 bits. The shift
        // rounds down, so signs differ slightly: with a reciprocal of 0x3FFFFFFF, a difference of
        // 0x40000 steps by 0xFFFF and one of -0x40000 by -0x10000.
        const __int128 difference = static_cast<std::int64_t>(r[k]) - l[k];
        s.step[k] = static_cast<std::uint32_t>(static_cast<std::int64_t>((difference * reciprocal) >> 32));
        s.value[k] = static_cast<std::uint32_t>(l[k]) + s.step[k] * skipped;
    }
    s.depth = zRowTable[row];
    return true;
}

ZYL_PER_PIXEL std::int32_t asSigned(std::uint32_t v) { return static_cast<std::int32_t>(v); }
// Reads the word as signed, so a value stepped below zero becomes 0 instead of a huge number.
ZYL_PER_PIXEL std::uint32_t clampWord(std::uint32_t v) {
    return static_cast<std::uint32_t>(std::clamp(asSigned(v), 0, 0xFFFF));
}

void writeDepthOnly(const SSpan& s) {
    if (!s.depth) return;
    // No depth test is made: each covered column takes the new depth whatever was there, and the
    // frame is not touched.
    std::uint32_t z = s.value[kEdgeDepth];
    for (int x = s.first; x < s.last; ++x, z += s.step[kEdgeDepth]) s.depth[x] = z;
}

// ---- light, fog and blending ----

// Lights one channel by a light word 0..32767, saturated to a byte.
ZYL_PER_PIXEL std::uint32_t litChannel(std::uint32_t c, std::int32_t light) {
    // Light 16384 halves white: (255 x 16 x 2048) >> 16 = 127. The full word 32767 gives 254, so a
    // lit channel never reaches 255.
    const std::int32_t t = (static_cast<std::int32_t>(c) * 16 * (light >> 3)) >> 16;
    return static_cast<std::uint32_t>(std::clamp(t, 0, 255));
}

// The light arguments run blue, green, red, in byte order, while the vertex quantities A, B, C run
// red, green, blue. The result has a zero top byte.
ZYL_PER_PIXEL std::uint32_t lit(std::uint32_t c, std::int32_t blue, std::int32_t green, std::int32_t red) {
    return litChannel(byteOf(c, 0), blue) | (litChannel(byteOf(c, 1), green) << 8) |
           (litChannel(byteOf(c, 2), red) << 16);
}

ZYL_PER_PIXEL std::uint32_t fogged(std::uint32_t c, std::uint32_t fogValue, std::uint32_t fogColor) {
    // The high byte is the fog weight. The two weights add up to 255 but the sum is divided by
    // 256, so even without fog a channel of 200 becomes 199.
    const std::uint32_t f = clampWord(fogValue) >> 8;
    std::uint32_t out = 0;
    for (int k = 0; k < 3; ++k) out |= ((byteOf(c, k) * (255 - f) + byteOf(fogColor, k) * f) >> 8) << (8 * k);
    return out;
}

// The blend of a source over a destination channel by channel; sums saturate at 16 bits.
template <class Mix>
ZYL_PER_PIXEL std::uint32_t blendChannels(std::uint32_t c, std::uint32_t d, Mix mix) {
    // Each mix gives a 16-bit sum whose high byte is the result. Saturating before the shift keeps
    // an overflow from spilling into the next channel.
    std::uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
        out |= (std::min<std::uint32_t>(mix(byteOf(c, k), byteOf(d, k)), 0xFFFF) >> 8) << (8 * k);
    return out;
}

ZYL_PER_PIXEL std::uint32_t blend(std::uint32_t c, std::uint32_t d, std::uint32_t w, int mode) {
    switch (mode) {
        case 1:
            // The destination weighs a full 256, so it is kept exactly when the source adds
            // nothing. White on white sums to 130305, held to 65535, and gives 255.
            return blendChannels(c, d, [w](std::uint32_t s, std::uint32_t t) { return s * w + t * 256; });
        case 2:
            // The weight w plays no part in this mode: the source channel itself scales the
            // destination.
            return blendChannels(c, d, [](std::uint32_t s, std::uint32_t t) { return t * s; });
        case 3:
            // The destination is weighted by what the source channel leaves of 255, not by alpha:
            // under a source of 254 it keeps a weight of 1.
            return blendChannels(c, d, [w](std::uint32_t s, std::uint32_t t) { return s * w + t * (255 - s); });
        default:
            return blendChannels(c, d, [w](std::uint32_t s, std::uint32_t t) { return s * w + t * (255 - w); });
    }
}

// Light words step with the span; one that falls below zero starts again from zero.
ZYL_PER_PIXEL void floorLight(SSpan& s) {
    // Fog and alpha are not floored here; clampWord handles them when they are read.
    for (int k : {int(kEdgeA), int(kEdgeB), int(kEdgeC)})
        if (asSigned(s.value[k]) < 0) s.value[k] = 0;
}

// Halves 0..65535 to the 0..32767 that litChannel takes.
ZYL_PER_PIXEL std::int32_t coloredLight(std::uint32_t v) { return static_cast<std::int32_t>(clampWord(v) >> 1); }

// ---- the bound texture ----

struct STexels {
    // These members are copies of the globals made once a span. The pixel data is only pointed to
    // and must stay alive while the span is drawn.
    const std::uint8_t* pixels = currentTexturePixels;
    const std::uint32_t* pixels32 = currentTexturePixels32;
    const std::uint8_t* opacity = currentTextureOpacity;
    int uShift = 16, vShift = 8;
    std::uint32_t uMask = 0xFF, vMask = 0xFF00;

    // 16.16 texel coordinates (the 3D layer) or 8.24 fractions of the texture (the pipeline).
    explicit STexels(bool fractions) {
        // k is the base-2 logarithm of the side, so 6 means 64 x 64. Anything outside 5..11 falls
        // back to 256 x 256, which also keeps the shifts below from going negative.
        int k = textureSizeWords[1];
        if (textureSizeWords[0] == 0 || k < 5 || k > 11) k = 8;
        uShift = fractions ? 24 - k : 16;
        // v is shifted k bits less than to its whole texel, leaving the row already multiplied by
        // the side. For k = 6 in 16.16, row 3 is (3 << 16) >> 10 = 192 = 3 x 64.
        vShift = fractions ? 24 - 2 * k : 16 - k;
        uMask = (1u << k) - 1;
        vMask = uMask << k;
    }
    bool bound() const { return pixels || pixels32; }
    // The masks make the texture repeat and keep the index inside side x side; the arithmetic
    // shift carries that to negative coordinates, so texel -1 is the last one.
    ZYL_PER_PIXEL std::uint32_t index(std::uint32_t u, std::uint32_t v) const {
        return ((static_cast<std::uint32_t>(asSigned(u) >> uShift)) & uMask) +
               ((static_cast<std::uint32_t>(asSigned(v) >> vShift)) & vMask);
    }
    // The texel's colour without its alpha.
    ZYL_PER_PIXEL std::uint32_t color(std::uint32_t i) const {
        // Palette pixels take precedence when both kinds are set.
        return pixels ? textureColorTable32[pixels[i]] : (pixels32[i] & 0x00FFFFFF);
    }
};

// What the flag word asks of a span's pixels that every filler reads the same way.
struct SSpanMode {
    // Must stay the first member: the others are initialised from it. The fillers also unpack this
    // struct by position, so swapping the bools would swap their meaning without a compile error.
    std::int32_t flags = renderFlagWord;
    bool depthTest, depthWrite, textured;
    SSpanMode(const SSpan& s, const STexels& texels)
        : depthTest((flags & 0x40) && s.depth),
          depthWrite((flags & 0x80) && s.depth),
          textured((flags & 0x01) && texels.bound()) {}
};

// count must be the one given to setUpSpan, or some quantities would stand still.
ZYL_PER_PIXEL void advance(SSpan& s, int count) {
    for (int k = 1; k < count; ++k) s.value[k] += s.step[k];
}

// ---- the 3D layer's fillers ----

template <class Frame>
void layerFillerMMX(int row, const SPolygonEdge* a, const SPolygonEdge* b) {
    SSpan s;
    if (!setUpSpan(row, a->value, b->value, kEdgeCount, shadeKind == 5, s)) return;
    // Exactly 0x80, with no other flag, asks for depth alone.
    if (renderFlagWord == 0x80) return writeDepthOnly(s);
    const Frame frame;
    auto* pixels = reinterpret_cast<typename Frame::Word*>(rowTable[row]);
    const STexels texels(false);
    const SSpanMode mode(s, texels);
    const auto [flags, depthTest, depthWrite, textured] = mode;
    // An opacity map alone makes a span translucent, even with flag 0x02 clear.
    const bool translucent = (flags & 0x02) || texels.opacity;
    // Pixels mix with the frame's where the texture has an opacity map or the flags ask.
    if (translucent && (texels.opacity || (flags & 0x20))) exposeFramePixels(s.first, row, s.last - 1, row);
    // Fog applies to opaque spans only; in translucent ones kEdgeD can carry the vertex alpha
    // instead, under flag 0x100.
    const bool fog = flags & 0x08;
    const std::uint32_t fogColor = CMini3D::softwareFogColor;
    const std::uint32_t flat = (flags & 0x200) ? kWhite : colorTable32[colorIndex & 0xFF];
    // The light of the whole span unless it comes from the vertices.
    std::int32_t spanLight = 255 * 128;
    // A face light of 256 + 1024 gives 1024 >> 4 = 64, times 128 = 8192, about a quarter of full
    // light.
    if (flags & 0x010) spanLight = std::min((faceLight - 256) >> 4, 255) * 128;
    const int lightKind = (flags & 0x200) ? 2 : (flags & 0x004) ? 1 : 0;
    // Scaled to the 16-bit range of the vertex alpha, so both sources share the arithmetic below:
    // 255 becomes 0xFF00 and a weight of 255.
    const std::uint32_t alpha = static_cast<std::uint32_t>(std::clamp(alphaLevel, 0, 255)) * 256;
    const int blendMode = destBlendWord;
    // Stepping sits in the loop header so that a skipped pixel still advances the values.
    for (int x = s.first; x < s.last; ++x, advance(s, kEdgeCount), floorLight(s)) {
        // Larger depth wins and equal depth draws.
        if (depthTest && asSigned(s.value[kEdgeDepth]) < asSigned(s.depth[x])) continue;
        std::int32_t lr = spanLight, lg = spanLight, lb = spanLight;
        if (lightKind == 2) {
            lr = coloredLight(s.value[kEdgeA]);
            lg = coloredLight(s.value[kEdgeB]);
            lb = coloredLight(s.value[kEdgeC]);
        } else if (lightKind == 1) {
            // 256 + 2048 gives 2048 x 8 = 16384, half light. The subtraction is unsigned, so a
            // value below 256 wraps and is held to 4095.
            lr = lg = lb = static_cast<std::int32_t>(std::min<std::uint32_t>(s.value[kEdgeA] - 256, 4095) * 8);
        }
        std::uint32_t c;
        if (translucent) {
            // d stays black unless the frame is read, so without flag 0x20 or an opacity map the
            // source is only scaled by its weight.
            std::uint32_t w, d = 0;
            const std::uint32_t a = (flags & 0x100) ? clampWord(s.value[kEdgeD]) : alpha;
            if (texels.bound()) {
                const std::uint32_t i = texels.index(s.value[kEdgeU], s.value[kEdgeV]);
                c = texels.color(i);
                if (texels.opacity) {
                    const std::uint32_t o = texels.opacity[i];
                    // A skipped texel leaves the depth word alone as well as the pixel.
                    if (!o) continue;
                    // A full opacity of 255 with alpha 0xFF00 gives a weight of 254.
                    w = (o * a) >> 16;
                    d = frame.toColor(pixels[x]);
                } else {
                    if (!c) continue;  // black is transparent
                    w = a >> 8;
                    if (flags & 0x20) d = frame.toColor(pixels[x]);
                }
            } else {
                c = flat;
                w = a >> 8;
                if (flags & 0x20) d = frame.toColor(pixels[x]);
            }
            // Every nonzero destination mode adds here; modes 2 and 3 are told apart only by the
            // vertex-colour filler.
            c = blend(lit(c, lb, lg, lr), d, w, blendMode == 0 ? 0 : 1);
        } else {
            c = textured ? texels.color(texels.index(s.value[kEdgeU], s.value[kEdgeV])) : flat;
            c = lit(c, lb, lg, lr);
            if (fog) c = fogged(c, s.value[kEdgeD], fogColor);
        }
        pixels[x] = frame.fromColor(c);
        if (depthWrite) s.depth[x] = s.value[kEdgeDepth];
    }
}

template <class Frame>
void layerFillerPlain(int row, const SPolygonEdge* a, const SPolygonEdge* b) {
    // Without the blending unit translucent spans are left out.
    if ((renderFlagWord & 0x02) || currentTextureOpacity) return;
    SSpan s;
    // Only the quantities up to depth are set up and stepped, since this filler applies no light,
    // fog or alpha.
    if (!setUpSpan(row, a->value, b->value, kEdgeDepth + 1, shadeKind == 5, s)) return;
    if (renderFlagWord == 0x80) return writeDepthOnly(s);
    const Frame frame;
    auto* pixels = reinterpret_cast<typename Frame::Word*>(rowTable[row]);
    const STexels texels(false);
    const SSpanMode mode(s, texels);
    const auto [flags, depthTest, depthWrite, textured] = mode;
    // Converted once for the span, since it does not change from pixel to pixel.
    const typename Frame::Word flat = (flags & 0x200) ? frame.fromColor(kWhite) : frame.flat();
    for (int x = s.first; x < s.last; ++x, advance(s, kEdgeDepth + 1)) {
        if (depthTest && asSigned(s.value[kEdgeDepth]) < asSigned(s.depth[x])) continue;
        if (textured) {
            const std::uint32_t i = texels.index(s.value[kEdgeU], s.value[kEdgeV]);
            pixels[x] = texels.pixels ? frame.texel(texels.pixels[i]) : frame.fromColor(texels.pixels32[i]);
        } else {
            pixels[x] = flat;
        }
        if (depthWrite) s.depth[x] = s.value[kEdgeDepth];
    }
}

// ---- the pipeline's vertex-colour fillers ----

template <class Frame>
void vertexColorFiller(int row, const SRasterEdge* a, const SRasterEdge* b) {
    SSpan set;
    if (!setUpSpan(row, a->value, b->value, kRasterEdgeCount, false, set)) return;
    if (renderFlagWord == 0x80) return writeDepthOnly(set);
    // A copy no pointer reaches: the pixel and depth stores cannot alias its values, so they
    // stay in registers across the row.
    SSpan s = set;
    const Frame frame;
    auto* pixels = reinterpret_cast<typename Frame::Word*>(rowTable[row]);
    const STexels texels(true);
    const SSpanMode mode(s, texels);
    const auto [flags, depthTest, depthWrite, textured] = mode;
    const bool white = flags & 0x200;
    const bool fog = flags & 0x08;
    const bool translucent = flags & 0x20;
    if (translucent) exposeFramePixels(s.first, row, s.last - 1, row);
    // Texel alpha counts even when flag 0x01 is clear: the texture then shapes a flat or white
    // span without colouring it.
    const bool textureAlpha = translucent && (texels.opacity || texels.pixels32);
    const std::uint32_t fogColor = CMini3D::softwareFogColor;
    const std::uint32_t flat = colorTable32[colorIndex & 0xFF];
    const int blendMode = destBlendWord;
    for (int x = s.first; x < s.last; ++x, advance(s, kRasterEdgeCount), floorLight(s)) {
        if (depthTest && asSigned(s.value[kEdgeDepth]) < asSigned(s.depth[x])) continue;
        // Without an opacity map or 32-bit texels the pixel counts as fully opaque, leaving the
        // vertex alpha to set the weight.
        std::uint32_t c, texelAlpha = 255;
        if (textured || textureAlpha) {
            const std::uint32_t i = texels.index(s.value[kEdgeU], s.value[kEdgeV]);
            if (texels.opacity)
                texelAlpha = texels.opacity[i];
            else if (texels.pixels32)
                texelAlpha = texels.pixels32[i] >> 24;
            c = textured ? texels.color(i) : (white ? kWhite : flat);
        } else {
            c = white ? kWhite : flat;
        }
        if (textured || white)
            c = lit(c, coloredLight(s.value[kEdgeC]), coloredLight(s.value[kEdgeB]), coloredLight(s.value[kEdgeA]));
        // Fog is mixed into the source before blending, so the destination is not fogged again.
        if (fog) c = fogged(c, s.value[kEdgeD], fogColor);
        if (translucent) {
            if (!texelAlpha) continue;
            // A full texel alpha with vertex alpha 0x8000 gives (255 x 0x8000) >> 16 = 127.
            const std::uint32_t w = (texelAlpha * clampWord(s.value[kEdgeAlpha])) >> 16;
            c = blend(c, frame.toColor(pixels[x]), w, blendMode);
        }
        pixels[x] = frame.fromColor(c);
        if (depthWrite) s.depth[x] = s.value[kEdgeDepth];
    }
}

// The 16-bit fillers' frame: one byte a pixel takes palette indices, never two bytes.
template <class Draw>
void withSmallFrame(Draw draw) {
    // The object passed only carries its type; the filler builds its own frame from decltype.
    if (bitsPerPixel == 8)
        draw(SFrame8{});
    else
        draw(SFrame16{});
}

}  // namespace

void spanMMX32(int row, const SPolygonEdge* a, const SPolygonEdge* b) { layerFillerMMX<SFrame32>(row, a, b); }
void spanMMX16(int row, const SPolygonEdge* a, const SPolygonEdge* b) {
    withSmallFrame([&](auto frame) { layerFillerMMX<decltype(frame)>(row, a, b); });
}
void spanPlain32(int row, const SPolygonEdge* a, const SPolygonEdge* b) { layerFillerPlain<SFrame32>(row, a, b); }
void spanPlain16(int row, const SPolygonEdge* a, const SPolygonEdge* b) {
    withSmallFrame([&](auto frame) { layerFillerPlain<decltype(frame)>(row, a, b); });
}
void spanVertexColorMMX32(int row, const SRasterEdge* a, const SRasterEdge* b) {
    vertexColorFiller<SFrame32>(row, a, b);
}
void spanVertexColorMMX16(int row, const SRasterEdge* a, const SRasterEdge* b) {
    withSmallFrame([&](auto frame) { vertexColorFiller<decltype(frame)>(row, a, b); });
}

namespace {
// Null means no override. Both pointers are shared by the whole program and stay in force until
// set again.
SpanRoutine spanFillerOverride = nullptr;
VertexColorSpan vertexColorFillerOverride = nullptr;
}  // namespace

SpanRoutine setSpanFillerOverride(SpanRoutine routine) {
    const SpanRoutine previous = spanFillerOverride;
    spanFillerOverride = routine;
    return previous;
}

SpanRoutine selectSpanFiller() {
    if (spanFillerOverride) return spanFillerOverride;
    // The choice must match the frame's depth, because the fillers cast the row to their own pixel
    // width.
    if (bitsPerPixel == 32) return mmxAvailable ? spanMMX32 : spanPlain32;
    return mmxAvailable ? spanMMX16 : spanPlain16;
}

VertexColorSpan setVertexColorFillerOverride(VertexColorSpan routine) {
    const VertexColorSpan previous = vertexColorFillerOverride;
    vertexColorFillerOverride = routine;
    return previous;
}

VertexColorSpan selectVertexColorFiller() {
    if (vertexColorFillerOverride) return vertexColorFillerOverride;
    // There is no plain form, so the processor is not asked; depths other than 32 go to the 16-bit
    // entry, which handles 8 itself.
    return bitsPerPixel == 32 ? spanVertexColorMMX32 : spanVertexColorMMX16;
}
