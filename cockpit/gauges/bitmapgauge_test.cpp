/*
 * Checks the bitmap gauge by building it from body text, drawing it into a small 8-bit frame and
 * measuring the box of each picture's colour. Faces are filled with colour 3 and overlays with 9,
 * so one frame can tell them apart. The first fixture covers placement, brightness, edge files and
 * copying without a light. The second adds a panel whose light can be switched and a mask, to
 * compare the masked and plain ways of drawing.
 */
#include "cockpit/gauges/bitmapgauge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cockpit/framework/bitmapfile.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitlight.h"
#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/radio/byteimage.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "engine/engineworld.h"
#include "support/testing/scoped_seam.h"

namespace {

// Both ends are inclusive, so a width is right - left + 1.
struct LitBox {
    int left, top, right, bottom;
};

// The box around every pixel of one colour.
LitBox boxOf(const MappedFrame& frame, std::uint32_t colour, int size) {
    // The box starts inside out, so the first match sets all four sides. If the colour is absent,
    // right stays -1, which columnsOf takes as zero columns.
    LitBox box{size, size, -1, -1};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (frame.pixel(x, y) == colour) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

class BitmapGaugeTest : public ::testing::Test {
protected:
    // The clip window takes its last column and row, not a size, hence kSize - 1.
    BitmapGaugeTest() { setClipWindow(0, 0, kSize - 1, kSize - 1); }
    static constexpr int kSize = 80;
    ScopedGaugeArt art_;
    ScopedDrawState state_;
    MappedFrame frame_{kSize, kSize, 8};
};

TEST_F(BitmapGaugeTest, TheFaceDrawsAtItsOffsetCutToTheGaugeAndTheOverlayWhole) {
    pbmfiles::writePbm("art/face.pbm", pbmfiles::solid(30, 30, 3));
    pbmfiles::writePbm("art/glass.pbm", pbmfiles::solid(6, 4, 9));
    auto gauge =
        gaugeFromBody<CBitmapGauge>("<size>\n10\n10\n8\n8\n<bmap>\nface.pbm\n2\n1\n<over>\nGLASS.PBM\n20\n0\n");
    // The draw offset joins the sums below: the face starts at 10 + 5 + 2 = 17 across and 10 + 0 +
    // 1 = 11 down.
    gauge->setDrawOffset(5, 0);
    gauge->drawLayer(gauge->layer);
    // The face from (0, 0) to the gauge's size, both ends included.
    const LitBox face = boxOf(frame_, 3, kSize);
    // The picture is 30 wide, so the right edge shows the cut: 17 + 8 = 25, which makes nine
    // columns for a size of 8.
    EXPECT_EQ(face.left, 17);
    EXPECT_EQ(face.top, 11);
    EXPECT_EQ(face.right, 25);
    EXPECT_EQ(face.bottom, 19);
    const LitBox glass = boxOf(frame_, 9, kSize);
    // The glass starts at 10 + 5 + 20 = 35 and keeps its six columns up to 40, although that lies
    // outside the gauge. It is four rows high from 10, so it ends at 13.
    EXPECT_EQ(glass.left, 35);
    EXPECT_EQ(glass.right, 40);
    EXPECT_EQ(glass.bottom, 13);
}

TEST_F(BitmapGaugeTest, PicturesPlacedBeyondAnyScreenDrawNothing) {
    pbmfiles::writePbm("art/face.pbm", pbmfiles::solid(8, 8, 3));
    for (const char* body :
         {"<size>\n0\n0\n8\n8\n<bmap>\nface.pbm\n0\n2147483547\n<over>\nface.pbm\n2147483547\n0\n",
          "<size>\n2147483547\n-2147483648\n8\n8\n<bmap>\nface.pbm\n0\n0\n<over>\nface.pbm\n0\n0\n"}) {
        auto gauge = gaugeFromBody<CBitmapGauge>(body);
        // 2147483547 + 100 is exactly the largest 32-bit value, so the start still fits but adding
        // a picture's width or height to it would not. The first body tests the pictures' offsets
        // this way, the second the gauge's own position.
        gauge->setDrawOffset(100, 100);
        gauge->drawLayer(gauge->layer);
        EXPECT_TRUE(frame_.lit().empty()) << body;
    }
}

TEST_F(BitmapGaugeTest, BrightnessScalesBothPicturesWhileTheLightIsOff) {
    pbmfiles::writePbm("art/face.pbm", pbmfiles::solid(4, 4, 3));
    pbmfiles::writePbm("art/glass.pbm", pbmfiles::solid(4, 4, 9));
    auto gauge = gaugeFromBody<CBitmapGauge>("<size>\n0\n0\n4\n4\n<bmap>\nface.pbm\n0\n0\n<over>\nglass.pbm\n0\n0\n");
    gauge->setBrightness(0.5f);
    EXPECT_EQ(gauge->brightness, 0.5f);
    EXPECT_EQ(gauge->bitmap.brightness, 0.5f);
    EXPECT_EQ(gauge->overlay.brightness, 0.5f);
    // An empty picture is left alone.
    auto bare = gaugeFromBody<CBitmapGauge>("<size>\n0\n0\n4\n4\n");
    bare->setBrightness(0.25f);
    // 1.0 is the brightness a picture has before anything sets it.
    EXPECT_EQ(bare->bitmap.brightness, 1.0f);
}

TEST_F(BitmapGaugeTest, TheOverlayTakesTheEdgesOfItsNameWithTheExtensionReplaced) {
    pbmfiles::writePbm("art/glass.pbm", pbmfiles::solid(4, 4, 9));
    ScopedGaugeArt::writeEdgeFile("glass.aai", 1, 1);
    auto edged = gaugeFromBody<CBitmapGauge>("<over>\nglass.pbm\n0\n0\n");
    EXPECT_EQ(edged->overlayEdges.count, 1);
    pbmfiles::writePbm("art/bare.pbm", pbmfiles::solid(4, 4, 9));
    // The same kind of overlay without an .aai file beside it loads with no edges, and that is no
    // error.
    EXPECT_EQ(gaugeFromBody<CBitmapGauge>("<over>\nbare.pbm\n0\n0\n")->overlayEdges.count, 0);

    StringList files;
    edged->findArtFiles(files);
    // The gauge asks for the overlay alone, yet its edge file is listed too, so findArtFile adds
    // it. The list counts from 1 and holds upper-case names.
    ASSERT_EQ(files.count(), 2u);
    EXPECT_STREQ(files.at(1)->text(), "art\\GLASS.PBM");
    EXPECT_STREQ(files.at(2)->text(), "art\\GLASS.AAI");
}

TEST_F(BitmapGaugeTest, ACopyLoadsPicturesOfItsOwn) {
    pbmfiles::writePbm("art/face.pbm", pbmfiles::solid(4, 4, 3));
    auto gauge = gaugeFromBody<CBitmapGauge>("<size>\n1\n2\n4\n4\n<imag>\nface.pbm\n1\n1\n");
    CBitmapGauge copy(*gauge);
    // The copy constructor and the assignment load the pictures by different routes, so both are
    // tried.
    CBitmapGauge assigned;
    assigned = *gauge;
    for (const CBitmapGauge* made : {&copy, &assigned}) {
        EXPECT_STREQ(made->bitmapName.text(), "face.pbm");
        EXPECT_EQ(made->bitmapX, 1);
        EXPECT_EQ(made->bitmap.width, 4);
        // Different run data shows that each gauge holds its own pixels, so freeing one gauge's
        // picture leaves the other's intact.
        EXPECT_NE(made->bitmap.runData, gauge->bitmap.runData);
    }
}

// A panel whose light is on or off as the test says, lit at a level of its own; it counts the
// art it redraws under its gauges.
class CLitTestPanel : public CCockpit {
public:
    // The same light answers to every name, so the name in the gauge body does not matter.
    CCockpitLight* findLight(const char*) const override { return &light_; }
    int isLightOn(const char*) override { return on; }
    float lightLevelFor(const CCockpitLight*) const override { return level; }
    // Nothing is drawn here; the brightness of each call is noted, so a test can check both the
    // number of redraws and their level.
    void drawPanelRectMasked(int, int, int, int, const void*, int, int, float brightness) override {
        maskedRedraws.push_back(brightness);
    }
    int on = 1;
    float level = 0.8f;
    std::vector<float> maskedRedraws;

private:
    // Mutable because findLight is const but must hand out a pointer to a light that can be
    // changed.
    mutable CCockpitLight light_;
};

// The mask lets the picture through on the left half of the gauge only.
class LitBitmapGaugeTest : public ::testing::Test {
protected:
    LitBitmapGaugeTest() {
        world_.world().ambientLevel = 0.5f;  // dusk
        for (const char* name : {"divileft.pbm", "divirght.pbm"})
            pbmfiles::writePbm(std::string("art/") + name, pbmfiles::solid(8, 10, 3));
        // A 0 in the mask lets the picture through and a 1 holds it back. Columns 0 to 3 of each
        // row are cleared, so a masked picture shows four of its eight columns.
        std::vector<std::uint8_t> mask(8 * 8, 1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x) mask[static_cast<std::size_t>(y) * 8 + x] = 0;
        pbmfiles::writeBytes("art/mask.raw", mask);
        pbmfiles::writePbm("art/face.pbm", pbmfiles::solid(8, 8, 3));
        pbmfiles::writePbm("art/glass.pbm", pbmfiles::solid(8, 8, 9));
        setClipWindow(0, 0, 39, 39);
        panel_ = std::make_unique<CLitTestPanel>();  // reads the divider art
    }
    // The offset is passed as two lines of the body, such as "1\n0" for one pixel to the right.
    std::unique_ptr<CBitmapGauge> litGauge(const std::string& overlayOffset) {
        auto gauge = gaugeFromBody<CBitmapGauge>(
            "<size>\n10\n10\n8\n8\n<lite>\nflod\n<mask>\nmask.raw\n<bmap>\nface.pbm\n0\n0\n"
            "<over>\nglass.pbm\n" +
            overlayOffset + "\n");
        // The panel has to be connected before the update, which looks for the light there.
        gauge->connect(nullptr, panel_.get());
        gauge->update();  // finds its light
        return gauge;
    }
    int columnsOf(std::uint32_t colour) {
        const LitBox box = boxOf(frame_, colour, 40);
        return box.right < 0 ? 0 : box.right - box.left + 1;
    }

    // The packed bitmaps read art, draw edges and read masks as start-up has them do.
    struct PanelArt : CEngineWorld {
        // The leading :: reaches the free function; without it the name would mean this member,
        // which would call itself without end.
        std::uint8_t* readBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size) override {
            return ::readBitmapFile(name, buffer, size);
        }
        void drawAntialiasedEdge(int x0, int y0, int x1, int y1, int c0, int c1, int flag) override {
            ::drawAntialiasedEdge(x0, y0, x1, y1, c0, c1, flag);
        }
        const std::uint8_t* byteImageAddress(const void* image, int x, int y) override {
            return ::byteImageAddress(image, x, y);
        }
    } panelArt_;
    // Holds the address of panelArt_, which is declared before it and is therefore destroyed after
    // it.
    const ScopedSeam<CEngineWorld> seam_{setEngineWorld, &panelArt_};
    ScopedCockpitWorld world_;
    ScopedGaugeArt art_;
    ScopedDrawState state_;
    MappedFrame frame_{40, 40, 8};
    // Declared last so that it is destroyed first, while the art, the frame and the world still
    // exist.
    std::unique_ptr<CLitTestPanel> panel_;
};

TEST_F(LitBitmapGaugeTest, ALitGaugeRedrawsThePanelUnderItAndDrawsItsFaceThroughTheMask) {
    auto gauge = litGauge("0\n0");
    ASSERT_TRUE(gauge->isLightOn());
    gauge->drawBitmap();
    // One redraw at 0.8, the panel's light level, shows that the art under the gauge was renewed
    // once for this draw.
    EXPECT_EQ(panel_->maskedRedraws, std::vector<float>{0.8f});
    EXPECT_EQ(columnsOf(3), 4);

    // With its light off the whole face is drawn and the panel art is left to the panel.
    panel_->on = 0;
    std::fill(frame_.bytes().begin(), frame_.bytes().end(), 0);
    gauge->drawBitmap();
    // Still the one redraw from before: the unlit path adds none.
    EXPECT_EQ(panel_->maskedRedraws.size(), 1u);
    EXPECT_EQ(columnsOf(3), 8);
}

TEST_F(LitBitmapGaugeTest, OnlyAnOverlayLyingOnTheGaugeGoesThroughTheMask) {
    litGauge("0\n0")->drawOverlay();
    EXPECT_EQ(columnsOf(9), 4);
    // Without clearing, the four columns from 10 to 13 would join the shifted overlay's 11 to 18
    // and the box would measure nine.
    std::fill(frame_.bytes().begin(), frame_.bytes().end(), 0);
    litGauge("1\n0")->drawOverlay();
    EXPECT_EQ(columnsOf(9), 8);
}

TEST_F(LitBitmapGaugeTest, BrightnessFollowsTheLightWhileItIsOn) {
    auto gauge = litGauge("0\n0");
    gauge->setBrightness(0.5f);
    // The 0.5 passed in is not used for the tint while the light is on; the 0.8 of the light is.
    EXPECT_EQ(gauge->bitmap.brightness, 0.8f);
    EXPECT_EQ(gauge->overlay.brightness, 0.8f);
    panel_->on = 0;
    // Switching the light off tints nothing by itself, so the level has to be set again before the
    // pictures follow it.
    gauge->setBrightness(0.5f);
    EXPECT_EQ(gauge->bitmap.brightness, 0.5f);
}

}  // namespace
