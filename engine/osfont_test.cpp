/*
 * Tests the text queue through a font that records its draw calls instead of drawing. Texts go in
 * through queueText, which scales, cuts and colours them at once, and come out through flushText,
 * which passes them to drawText. The cases cover the queue's limits, the pixel value per drawing
 * depth, and the renderer's frame lock around a flush.
 */
#include "engine/osfont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/draw_state.h"
#include "wincore/testing/video_state.h"
#include "wincore/testing/window_state.h"
#include "wincore/video.h"

namespace {

// One recorded draw call. The text is copied, since the queue's buffer is written again by later
// texts, and the lock state is the one seen during the call.
struct SDrawn {
    std::string text;
    int x, y;
    std::uint32_t pixel;
    std::int32_t parameter;
    bool rendererLocked;
};

class CRecordingFont : public COSFont {
public:
    std::vector<SDrawn> drawn;
    int drawText(const char* text, int xPos, int yPos, std::uint32_t pixel, std::int32_t parameter) override {
        drawn.push_back({text, xPos, yPos, pixel, parameter, rendererFrameLocked != 0});
        return 0;
    }
    int textWidth(const char*) override { return 0; }
    int textHeight(const char*) override { return 0; }
};

TEST(OSFontQueue, TheHundredAndFirstTextIsNotDrawnAndTheNextFrameStartsEmpty) {
    ScopedDrawState state;
    CRecordingFont font;
    // queueText returns 0 for the dropped text too, so the loss shows only in what is drawn: slots
    // 0 to 99 hold \"0\" to \"99\", and \"100\" is missing.
    for (int i = 0; i < 101; ++i) EXPECT_EQ(font.queueText(std::to_string(i).c_str(), i, 2 * i, 3, i), 0);
    font.flushText();
    ASSERT_EQ(font.drawn.size(), 100u);
    EXPECT_EQ(font.drawn[99].text, "99");
    EXPECT_EQ(font.drawn[99].y, 198);
    EXPECT_EQ(font.count, 0);
    font.drawn.clear();
    font.queueText("next", 0, 0, 3, 0);
    font.flushText();
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_EQ(font.drawn[0].text, "next");
}

TEST(OSFontQueue, LongTextsAreCutAndPositionsScaledAndTruncated) {
    ScopedDrawState state;
    const float savedFactor = resolutionFactor;
    resolutionFactor = 1.5f;
    CRecordingFont font;
    const std::string longText(600, 'x');
    font.queueText(longText.c_str(), 3, 5, 0, 0);
    font.queueText("after", 1, 1, 0, 0);
    // Positions are scaled when a text is queued, so the factor can be put back before the checks.
    resolutionFactor = savedFactor;
    EXPECT_EQ(std::string(font.texts[0]).size(), 255u);
    EXPECT_EQ(std::string(font.texts[1]), "after");
    EXPECT_EQ(font.x[0], 4);  // 4.5 truncated
    // 5 * 1.5 = 7.5, truncated.
    EXPECT_EQ(font.y[0], 7);
}

TEST(OSFontQueue, ColoursInTheDrawingDepth) {
    ScopedDrawState state;
    ScopedVideoState video;
    const std::uint32_t savedColour = bitFontDrawColour;
    vgaPalette[255 * 3] = 0xF8;
    vgaPalette[255 * 3 + 1] = 0x84;
    vgaPalette[255 * 3 + 2] = 0x18;
    bitFontDrawColour = 0x123456;
    CRecordingFont font;
    // The channel layout comes from the video layer's back buffer.
    struct Case {
        int bits;
        int index;
        std::uint32_t pixel;
    };
    // With 16 bits the channels lose their low bits: 0xF8 / 8 = 31, 0x84 / 4 = 33 and 0x18 / 8 =
    // 3. Index -1 takes bitFontDrawColour unchanged.
    for (const Case& c : {Case{32, 255, 0xF88418u}, Case{16, 255, (31u << 11) | (33u << 5) | 3u},
                          Case{8, 255, 0xF88418u}, Case{32, -1, 0x123456u}}) {
        SCOPED_TRACE(c.bits);
        ScopedWindowState window;
        appActive = 1;
        appInactive = 0;
        waitWhileInactive = 0;
        // The 8-bit case opens a 16-bit screen and has its depth set afterwards; osFontPixel then
        // packs the three bytes without the channel layout.
        ASSERT_EQ(setScreenResolution(64, 480, c.bits == 8 ? 16 : c.bits), 1);
        bitsPerPixel = c.bits;
        EXPECT_EQ(osFontPixel(c.index), c.pixel);
    }
    bitFontDrawColour = savedColour;
}

TEST(OSFontQueue, AnActiveRendererHasItsFrameLockedAroundTheTexts) {
    ScopedDrawState state;
    rendererEntries.APIDLLlockFrame = [] { return 1; };
    rendererEntries.APIDLLunlockFrame = [](int) { return 1; };
    rendererActive = 1;
    CRecordingFont font;
    font.queueText("a", 0, 0, 1, 0);
    font.flushText();
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_TRUE(font.drawn[0].rendererLocked);
    EXPECT_EQ(rendererActive, 1);  // the renderer has its frame back
}

// Drawing after the frame was unlocked flushes every font; one with nothing queued must not
// lock the frame again, which would read the back buffer over the rows just drawn.
TEST(OSFontQueue, AnEmptyQueueLeavesTheRenderersFrameAlone) {
    ScopedDrawState state;
    // A lambda without captures is needed to become a function pointer, and it can still reach a
    // static. Being static, the counter is set to 0 by hand.
    static int locks;
    locks = 0;
    rendererEntries.APIDLLlockFrame = [] { return ++locks, 1; };
    rendererEntries.APIDLLunlockFrame = [](int) { return 1; };
    rendererActive = 1;
    CRecordingFont font;
    font.flushText();
    EXPECT_EQ(locks, 0);
    font.queueText("a", 0, 0, 1, 0);
    font.flushText();
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(rendererActive, 1);
}

}  // namespace
