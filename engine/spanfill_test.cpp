/*
 * Checks the span fillers by calling them on two hand-made edges for row 0 of a small frame and
 * comparing the pixels or depth words left behind. The fixture supplies the frame and a depth
 * buffer; each test then sets the flag word, colours, texture and light globals the fillers read.
 * Most expected values are exact, so they pin the truncation of every multiply and shift, and a
 * change in rounding shows up as a difference of one. The last test draws nothing and covers only
 * the choice of filler and its override.
 */
#include "engine/spanfill.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/cpuid.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/filler_state.h"
#include "engine/texturecache.h"

namespace {

// One column, or one texel in the 3D layer's coordinates, in 16.16 fixed point.
constexpr std::int32_t kOne = 0x10000;

// A 64 x 64 texture of index 1 everywhere but texel (0, 0), index 0; colour 1 is white and
// colour 0 black.
struct STestTexture {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(64 * 64, 1);
    std::vector<std::uint8_t> opacity;
    // Binding also resets texel (0, 0), the opacity map and the colour tables, so a test that
    // changes any of these must do it after this call. The globals point into the vectors, so the
    // texture has to outlive the drawing.
    void bind(bool withOpacity = false) {
        pixels[0] = 0;
        currentTexturePixels = pixels.data();
        currentTexturePixels32 = nullptr;
        currentTextureIs32 = 0;
        if (withOpacity) opacity.assign(pixels.size(), 0x80);
        currentTextureOpacity = withOpacity ? opacity.data() : nullptr;
        // The fillers read the first two words: a nonzero size and the logarithm 6, for 64 = 1 <<
        // 6.
        const std::int32_t words[6] = {64, 6, 18, 12, 63, 63 * 64};
        std::memcpy(textureSizeWords, words, sizeof words);
        textureColorTable32[0] = 0;
        textureColorTable32[1] = 0x00FFFFFF;
        textureColorTable16[0] = 0;
        textureColorTable16[1] = 0xFFFF;
    }
};

SPolygonEdge edgeAt(std::int32_t x) {
    SPolygonEdge e;
    e.value[kEdgeX] = x;
    return e;
}

// The other values start at zero, so a test sets only the quantities it is about.
SRasterEdge rasterEdgeAt(std::int32_t x) {
    SRasterEdge e;
    e.value[kEdgeX] = x;
    return e;
}

class SpanFill : public ::testing::Test {
protected:
    // A frame with a depth buffer, both cleared to zero.
    void makeFrame(int width, int height, int bits) {
        // Dropped first because plain assignment would build the new frame while the old one still
        // existed.
        frame_.reset();
        frame_ = std::make_unique<MappedFrame>(width, height, bits);
        depth_.assign(static_cast<std::size_t>(width) * height, 0);
        // Pointed anew each time, since assign may move the vector's storage.
        for (int y = 0; y < height; ++y) zRowTable[y] = depth_.data() + static_cast<std::size_t>(y) * width;
        width_ = width;
    }
    std::uint32_t pixel(int x, int y = 0) const { return frame_->pixel(x, y); }
    // Returned by reference so that a test can preset depths; do so after makeFrame, which clears
    // them.
    std::uint32_t& depth(int x, int y = 0) { return depth_[static_cast<std::size_t>(y) * width_ + x]; }
    // Rows are ignored, which suits the one-row frames used here.
    std::vector<int> drawnColumns() const {
        std::vector<int> out;
        for (const auto& [x, y] : frame_->lit()) out.push_back(x);
        return out;
    }

    ScopedDrawState draw_;
    ScopedFillerState filler_;
    // Members are destroyed in reverse order, so the frame goes before the two scoped states above
    // it.
    std::unique_ptr<MappedFrame> frame_;
    std::vector<std::uint32_t> depth_;
    int width_ = 0;
};

TEST_F(SpanFill, EdgesCoverFromTheLeftColumnUpToTheRightOne) {
    // Edge x values carry the half pixel the edges add to the screen positions.
    struct Case {
        std::int32_t a, b;
        std::vector<int> columns;
    };
    // With the half pixel added, 10.9 and 11.2 become 11.4 and 11.7. Both cut to column 11, so the
    // span is empty.
    const Case cases[] = {
        {10 * kOne + 0xE666 + 0x8000, 11 * kOne + 0x3333 + 0x8000, {}},  // 10.9 and 11.2: both 11
        {10 * kOne + 0x8000, 13 * kOne + 0x8000, {10, 11, 12}},
        {13 * kOne, 10 * kOne, {10, 11, 12}},  // the smaller x is the left edge
        {-5 * kOne, 2 * kOne, {0, 1}},         // clipped to the frame
        {14 * kOne, 40 * kOne, {14, 15}},
    };
    // Both tables are needed: the plain 16-bit filler takes its flat colour from the 16-bit table,
    // the MMX one converts it from the 32-bit table.
    colorTable32[5] = 0x00123456;
    colorTable16[5] = 0x1234;
    colorIndex = 5;
    renderFlagWord = 0;
    for (const int bits : {32, 16}) {
        for (const SpanRoutine filler : {spanMMX32, spanPlain32, spanMMX16, spanPlain16}) {
            // A filler writes pixels of its own width, so it is run only on a frame of that width.
            if ((bits == 32) != (filler == spanMMX32 || filler == spanPlain32)) continue;
            for (const Case& c : cases) {
                // A new frame for each case keeps columns drawn earlier out of the result.
                makeFrame(16, 1, bits);
                const SPolygonEdge a = edgeAt(c.a), b = edgeAt(c.b);
                filler(0, &a, &b);
                EXPECT_EQ(drawnColumns(), c.columns) << bits << " bpp, edges " << c.a << ", " << c.b;
            }
        }
        for (const Case& c : cases) {
            makeFrame(16, 1, bits);
            const SRasterEdge a = rasterEdgeAt(c.a), b = rasterEdgeAt(c.b);
            (bits == 32 ? spanVertexColorMMX32 : spanVertexColorMMX16)(0, &a, &b);
            EXPECT_EQ(drawnColumns(), c.columns) << "vertex colour " << bits << " bpp, edges " << c.a << ", " << c.b;
        }
    }
}

TEST_F(SpanFill, StepsDivideTheDifferenceByTheCoveredCountPlusOne) {
    makeFrame(8, 1, 32);
    renderFlagWord = 0x80;  // depth values only
    // Three columns are covered, so the divisor is 4.
    SPolygonEdge a = edgeAt(0), b = edgeAt(3 * kOne);
    b.value[kEdgeDepth] = 0x40000;
    spanMMX32(0, &a, &b);
    EXPECT_EQ(depth(0), 0u);
    EXPECT_EQ(depth(1), 0xFFFFu);  // 0x40000 / 4, by the reciprocal's high word
    EXPECT_EQ(depth(2), 0x1FFFEu);
    // The right column is not drawn, and the last covered one holds about half the right edge's
    // depth: two steps of four.
    EXPECT_EQ(depth(3), 0u);
    EXPECT_EQ(pixel(0), 0u);
}

TEST_F(SpanFill, AnEqualDepthPassesTheTestAndASmallerOneDoesNot) {
    colorTable32[5] = 0x00ABCDEF;
    colorIndex = 5;
    renderFlagWord = 0x40 | 0x80;
    for (const SpanRoutine filler : {spanMMX32, spanPlain32}) {
        makeFrame(4, 1, 32);
        // The span's depth is 1000: equal to this one, one below the next, and above the third
        // only when compared as signed.
        depth(0) = 1000;
        depth(1) = 1001;
        depth(2) = 0x80000000u;  // negative: a signed comparison draws over it
        SPolygonEdge a = edgeAt(0), b = edgeAt(3 * kOne);
        // Equal ends make the step zero, so each column carries exactly 1000.
        a.value[kEdgeDepth] = b.value[kEdgeDepth] = 1000;
        filler(0, &a, &b);
        EXPECT_NE(pixel(0), 0u);
        EXPECT_EQ(pixel(1), 0u);
        EXPECT_NE(pixel(2), 0u);
        // The word is replaced along with the pixel, since flag 0x80 is set too.
        EXPECT_EQ(depth(2), 1000u);
    }
}

TEST_F(SpanFill, LightScalesEachChannelBySixteenTimesAnEighthOfTheLightWord) {
    struct Case {
        std::int32_t flags;
        std::int32_t a, b, c;  // light values of the span
        std::uint32_t expected;
    };
    // White under light word L becomes (4080 x (L >> 3)) >> 16. So 16384 gives 127 (0x7F), while
    // the unlit 32640 and the held 32760 both give 254 (0xFE).
    const Case cases[] = {
        {0x000, 0, 0, 0, 0x00FEFEFE},                    // unlit: 255 x 128
        {0x004, 256 + 2048, 0, 0, 0x007F7F7F},           // intensity
        {0x004, 256 + 9000, 0, 0, 0x00FEFEFE},           // held to 4095
        {0x004, 100, 0, 0, 0x00FEFEFE},                  // below 256 the difference wraps: full light
        {0x010, 0, 0, 0, 0x003F3F3F},                    // face light 256 + 1024
        {0x200, 0x8000, 0xFFFF, 0, 0x007FFE00},          // red, green, blue
        {0x200 | 0x004, 0, 0x8000, 0x8000, 0x00007F7F},  // coloured light wins
    };
    // 1024 >> 4 = 64, times 128 = 8192, and (4080 x 1024) >> 16 = 63, the 0x3F expected above.
    faceLight = 256 + 1024;
    colorTable32[5] = 0x00FFFFFF;
    colorIndex = 5;
    for (const Case& c : cases) {
        makeFrame(2, 1, 32);
        renderFlagWord = c.flags;
        SPolygonEdge a = edgeAt(0), b = edgeAt(2 * kOne);
        // The same values at both ends keep the light constant along the span.
        a.value[kEdgeA] = b.value[kEdgeA] = c.a;
        a.value[kEdgeB] = b.value[kEdgeB] = c.b;
        a.value[kEdgeC] = b.value[kEdgeC] = c.c;
        spanMMX32(0, &a, &b);
        EXPECT_EQ(pixel(0), c.expected) << std::hex << "flags 0x" << c.flags;
    }
}

TEST_F(SpanFill, FogMixesTowardTheFogColour) {
    makeFrame(3, 1, 32);
    CMini3D::softwareFogColor = 0x00204080;
    colorTable32[5] = 0x00FFFFFF;
    colorIndex = 5;
    // Flag 0x02 stays clear because only the opaque path of this filler applies fog; 0x200 gives
    // white lit by the vertex colours.
    renderFlagWord = 0x08 | 0x200;
    SPolygonEdge a = edgeAt(0), b = edgeAt(2 * kOne);
    for (SPolygonEdge* e : {&a, &b}) e->value[kEdgeA] = e->value[kEdgeB] = e->value[kEdgeC] = 0xFFFF;
    a.value[kEdgeD] = b.value[kEdgeD] = 0xFFFF;  // all fog
    spanMMX32(0, &a, &b);
    EXPECT_EQ(pixel(0), 0x001F3F7Fu);  // the fog colour x 255 / 256
    // No depth test is on, so the second draw simply replaces the first.
    b.value[kEdgeD] = a.value[kEdgeD] = 0;
    spanMMX32(0, &a, &b);
    EXPECT_EQ(pixel(0), 0x00FDFDFDu);  // 254 x 255 / 256
}

TEST_F(SpanFill, TranslucentBlackTexelsLeaveTheDestination) {
    STestTexture texture;
    texture.bind();
    makeFrame(3, 1, 32);
    // The destination is written straight into the frame, so this has to follow makeFrame, which
    // clears it.
    for (int x = 0; x < 3; ++x) reinterpret_cast<std::uint32_t*>(frame_->bytes().data())[x] = 0x00102030;
    renderFlagWord = 0x01 | 0x02 | 0x20;
    // With the destination mode at 0, this gives the source a weight of 255 and the destination
    // none.
    alphaLevel = 255;
    destBlendWord = 0;
    // Texel (0, 0) is black, (1, 0) white; u steps by 1.25 texels.
    SPolygonEdge a = edgeAt(0), b = edgeAt(3 * kOne);
    // Five texels over a divisor of 4: the three columns sample u = 0, just under 1.25 and just
    // under 2.5, which are texels 0, 1 and 2.
    b.value[kEdgeU] = 5 * kOne;
    spanMMX32(0, &a, &b);
    EXPECT_EQ(pixel(0), 0x00102030u);
    EXPECT_EQ(pixel(1), 0x00FDFDFDu);  // 254 x 255 + d x 0
}

TEST_F(SpanFill, AdditiveWhiteOverWhiteStaysWhite) {
    STestTexture texture;
    texture.bind();
    // Set after bind, which makes this colour black. A black texel would be skipped, and the test
    // would pass without blending anything.
    textureColorTable32[0] = 0x00FFFFFF;
    makeFrame(2, 1, 32);
    for (int x = 0; x < 2; ++x) reinterpret_cast<std::uint32_t*>(frame_->bytes().data())[x] = 0x00FFFFFF;
    alphaLevel = 255;
    destBlendWord = 1;
    renderFlagWord = 0x01 | 0x02 | 0x20;
    const SPolygonEdge a = edgeAt(0), b = edgeAt(2 * kOne);
    spanMMX32(0, &a, &b);
    // The sum is 254 x 255 + 255 x 256 = 130050, held to 65535, whose high byte is 255.
    EXPECT_EQ(pixel(0), 0x00FFFFFFu);
    EXPECT_EQ(pixel(1), 0x00FFFFFFu);
}

TEST_F(SpanFill, AnOpacityMapWeighsTheTexelAndZeroSkipsIt) {
    STestTexture texture;
    texture.bind(true);
    // Texel 1 is the one column 1 samples; the change must follow bind, which refills the map.
    texture.opacity[1] = 0;
    makeFrame(3, 1, 32);
    for (int x = 0; x < 3; ++x) reinterpret_cast<std::uint32_t*>(frame_->bytes().data())[x] = 0x00000040;
    alphaLevel = 255;
    destBlendWord = 0;
    // With a map bound, black texels are blended rather than skipped, so column 0 darkens: (0x40 x
    // 128) >> 8 = 0x20.
    renderFlagWord = 0x01;  // the map alone makes the span translucent
    SPolygonEdge a = edgeAt(0), b = edgeAt(3 * kOne);
    b.value[kEdgeU] = 5 * kOne;
    spanMMX32(0, &a, &b);
    // w = (0x80 x 0xFF00) >> 16 = 127: black texel 0 over 0x40, then texel 1 skipped, then
    // white lit to 254.
    EXPECT_EQ(pixel(0), 0x00000020u);
    EXPECT_EQ(pixel(1), 0x00000040u);
    // Red and green are (254 x 127) >> 8 = 0x7E; blue adds the destination, (254 x 127 + 64 x 128)
    // >> 8 = 0x9E.
    EXPECT_EQ(pixel(2), 0x007E7E9Eu);
}

TEST_F(SpanFill, WithoutTheBlendingUnitTranslucentSpansDrawNothing) {
    STestTexture texture;
    alphaLevel = 255;
    struct Case {
        std::int32_t flags;
        bool opacity;
    };
    // Either cause of translucency is enough by itself: flag 0x02 without a map, or a map without
    // the flag.
    for (const Case c : {Case{0x03, false}, Case{0x01, true}}) {
        texture.bind(c.opacity);
        // Both edges keep u and v at zero, so this texel is the one sampled. It must not be black,
        // or the MMX filler would skip it in the first case.
        textureColorTable32[0] = 0x00FFFFFF;
        makeFrame(4, 1, 32);
        renderFlagWord = c.flags;
        const SPolygonEdge a = edgeAt(0), b = edgeAt(4 * kOne);
        spanPlain32(0, &a, &b);
        EXPECT_TRUE(frame_->lit().empty()) << c.flags;
        // The same span drawn by the MMX filler shows that the empty frame came from the plain
        // filler's refusal, not from the setup.
        spanMMX32(0, &a, &b);
        EXPECT_FALSE(frame_->lit().empty()) << c.flags;
    }
}

TEST_F(SpanFill, PerspectiveSpansDivideTextureCoordinatesAtTheEnds) {
    STestTexture texture;
    texture.bind();
    // A colour used by texel 2 alone shows which texel was read.
    textureColorTable32[2] = 0x00000002;
    texture.pixels[2] = 2;
    makeFrame(2, 1, 32);
    renderFlagWord = 0x01;
    SPolygonEdge a = edgeAt(0), b = edgeAt(2 * kOne);
    // u = 4 texels over a depth word of 2 << 24 is texel 2.
    a.value[kEdgeU] = b.value[kEdgeU] = 4 * kOne;
    a.value[kEdgeDepth] = b.value[kEdgeDepth] = 2 << 24;
    // Only shade kind 5 divides by the depth word; with kind 1 below, the same edges read texel 4.
    shadeKind = 5;
    // The plain filler applies no light, so the colour arrives as exactly 2; lit, it would drop to
    // 1.
    spanPlain32(0, &a, &b);
    EXPECT_EQ(pixel(0), 2u);
    shadeKind = 1;
    spanPlain32(0, &a, &b);
    EXPECT_EQ(pixel(0), 0x00FFFFFFu);  // texel 4
}

TEST_F(SpanFill, SpansWiderThanTheReciprocalTableStillStepEvenly) {
    // 1,918 pixels read entry 1,919; 3,000 pixels lie past the table.
    for (const int width : {1918, 3000}) {
        makeFrame(width, 1, 32);
        renderFlagWord = 0x80;
        SPolygonEdge a = edgeAt(0), b = edgeAt(width * kOne);
        // Chosen so that an exact division by width + 1 would step by 1000 a column.
        b.value[kEdgeDepth] = (width + 1) * 1000;
        spanMMX32(0, &a, &b);
        // The truncated reciprocal makes the step 999.
        EXPECT_NEAR(depth(width / 2), static_cast<double>(width / 2) * 1000, width) << width;
        // A step short by one falls behind by one a column, so an error up to the width is
        // allowed.
        EXPECT_NEAR(depth(width - 1), static_cast<double>(width - 1) * 1000, width) << width;
    }
}

TEST_F(SpanFill, AnEightBitFrameTakesOneQuickMapIndexAPixel) {
    // With every other entry zero, only an exact white index can produce 77.
    std::memset(quickMap, 0, sizeof quickMap);
    quickMap[(31 << 10) | (31 << 5) | 31] = 77;
    colorTable32[5] = 0x00FFFFFF;
    colorTable16[5] = 0xFFFF;
    colorIndex = 5;
    renderFlagWord = 0x200;  // white, lit by the vertex colours
    for (const SpanRoutine filler : {spanMMX16, spanPlain16}) {
        makeFrame(8, 1, 8);
        SPolygonEdge a = edgeAt(2 * kOne), b = edgeAt(5 * kOne);
        // Vertex light takes white to 254, which still has 31 in its top five bits, so the lit and
        // unlit fillers reach the same map entry.
        for (SPolygonEdge* e : {&a, &b}) e->value[kEdgeA] = e->value[kEdgeB] = e->value[kEdgeC] = 0xFFFF;
        filler(0, &a, &b);
        // The full list of pixels is compared, so a filler writing two bytes a pixel would be
        // caught by the extra columns.
        const std::vector<std::pair<int, int>> expected = {{2, 0}, {3, 0}, {4, 0}};
        EXPECT_EQ(frame_->lit(), expected);
        for (int x = 2; x < 5; ++x) EXPECT_EQ(pixel(x), 77u) << x;
    }
}

TEST_F(SpanFill, SixteenBitFramesPackTheChannelsWithTheDisplayLayout) {
    makeFrame(2, 1, 16);
    colorTable32[5] = 0x00FF8000;  // red 255, green 128
    colorIndex = 5;
    renderFlagWord = 0;
    const SPolygonEdge a = edgeAt(0), b = edgeAt(2 * kOne);
    spanMMX16(0, &a, &b);
    // Lit by 255 x 128: 254 and 127, packed 5-6-5.
    EXPECT_EQ(pixel(0), (31u << 11) | (31u << 5));
}

TEST_F(SpanFill, VertexColourSpansBlendByTheDestinationMode) {
    struct Case {
        int mode;
        std::uint32_t expected;
    };
    // Source: white lit to 254 by full vertex colours, vertex alpha 0x8000 (w = 127);
    // destination 0x40 in every channel.
    const Case cases[] = {
        {0, 0x009E9E9E},  // (254 x 127 + 64 x 128) >> 8
        {1, 0x00BEBEBE},  // (254 x 127 + 64 x 256) >> 8
        {2, 0x003F3F3F},  // (64 x 254) >> 8
        {3, 0x007E7E7E},  // (254 x 127 + 64 x 1) >> 8
    };
    // With no texture bound the texel alpha counts as 255, so the vertex alpha alone sets the
    // weight: (255 x 0x8000) >> 16 = 127.
    currentTexturePixels = nullptr;
    currentTexturePixels32 = nullptr;
    currentTextureOpacity = nullptr;
    renderFlagWord = 0x200 | 0x20;
    for (const Case& c : cases) {
        makeFrame(2, 1, 32);
        // Written again for each case because makeFrame starts from a cleared frame.
        for (int x = 0; x < 2; ++x) reinterpret_cast<std::uint32_t*>(frame_->bytes().data())[x] = 0x00404040;
        destBlendWord = c.mode;
        SRasterEdge a = rasterEdgeAt(0), b = rasterEdgeAt(2 * kOne);
        for (SRasterEdge* e : {&a, &b}) {
            e->value[kEdgeA] = e->value[kEdgeB] = e->value[kEdgeC] = 0xFFFF;
            e->value[kEdgeAlpha] = 0x8000;
        }
        spanVertexColorMMX32(0, &a, &b);
        EXPECT_EQ(pixel(0), c.expected) << "mode " << c.mode;
    }
}

TEST_F(SpanFill, VertexColourSpansTakeTexelAlphaAndLeaveFlatColoursUnlit) {
    // Here alpha travels in the top byte of each texel, with no separate opacity map.
    std::vector<std::uint32_t> texels(64 * 64, 0x80FFFFFF);
    texels[1] = 0x00FFFFFF;  // alpha 0: skipped
    currentTexturePixels = nullptr;
    currentTexturePixels32 = texels.data();
    currentTextureOpacity = nullptr;
    currentTextureIs32 = 1;
    const std::int32_t words[6] = {64, 6, 18, 12, 63, 63 * 64};
    std::memcpy(textureSizeWords, words, sizeof words);
    makeFrame(3, 1, 32);
    destBlendWord = 0;
    renderFlagWord = 0x01 | 0x20;
    SRasterEdge a = rasterEdgeAt(0), b = rasterEdgeAt(3 * kOne);
    // u in 8.24 fractions of the texture: one texel is 1 << 18.
    b.value[kEdgeU] = 5 << 18;
    for (SRasterEdge* e : {&a, &b})
        e->value[kEdgeA] = e->value[kEdgeB] = e->value[kEdgeC] = e->value[kEdgeAlpha] = 0xFFFF;
    spanVertexColorMMX32(0, &a, &b);
    EXPECT_EQ(pixel(0), 0x007E7E7Eu);  // 254 x w >> 8, w = (0x80 x 0xFFFF) >> 16 = 127
    EXPECT_EQ(pixel(1), 0u);
    // A flat colour is not lit, whatever the vertex colours.
    colorTable32[5] = 0x00C0C0C0;
    colorIndex = 5;
    // The texture is still bound, but with flags 0x01 and 0x20 clear neither its colour nor its
    // alpha is read.
    renderFlagWord = 0;
    for (SRasterEdge* e : {&a, &b}) e->value[kEdgeA] = e->value[kEdgeB] = e->value[kEdgeC] = 0;
    spanVertexColorMMX32(0, &a, &b);
    EXPECT_EQ(pixel(1), 0x00C0C0C0u);
}

// Never called: the test only compares its address.
void spanFillerStandIn(int, const SPolygonEdge*, const SPolygonEdge*) {}

TEST_F(SpanFill, TheFillerFollowsTheProcessorAndTheDepth) {
    struct Case {
        int bits, mmx;
        SpanRoutine filler;
    };
    // An 8-bit frame shares the 16-bit entries, which pick the pixel format when they run.
    const Case cases[] = {{32, 1, spanMMX32},   {32, 0, spanPlain32}, {16, 1, spanMMX16},
                          {16, 0, spanPlain16}, {8, 1, spanMMX16},    {8, 0, spanPlain16}};
    for (const Case& c : cases) {
        // The selection reads just these two globals, so no frame is needed.
        bitsPerPixel = c.bits;
        mmxAvailable = c.mmx;
        EXPECT_EQ(selectSpanFiller(), c.filler) << c.bits << " " << c.mmx;
        // A routine put in the fillers' place is taken whatever the frame, until taken back.
        EXPECT_EQ(setSpanFillerOverride(spanFillerStandIn), nullptr);
        EXPECT_EQ(selectSpanFiller(), spanFillerStandIn);
        // Putting null back here lets the next case find no override in place.
        EXPECT_EQ(setSpanFillerOverride(nullptr), spanFillerStandIn);
        EXPECT_EQ(selectSpanFiller(), c.filler);
    }
}

}  // namespace
