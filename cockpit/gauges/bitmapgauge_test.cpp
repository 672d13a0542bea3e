#include "cockpit/gauges/bitmapgauge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cockpit/gauges/testing/gauge_art.h"
#include "core/base/testing/streamtext.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"

namespace {

std::unique_ptr<CBitmapGauge> faceFromText(const std::string& body) {
    auto gauge = std::make_unique<CBitmapGauge>();
    readFromText(*gauge, "<bgno>\n" + body + "<endo>\n");
    return gauge;
}

struct LitBox {
    int left, top, right, bottom;
};

// The box around every pixel of one colour.
LitBox boxOf(const MappedFrame& frame, std::uint32_t colour, int size) {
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
    BitmapGaugeTest() { setClipWindow(0, 0, kSize - 1, kSize - 1); }
    static constexpr int kSize = 80;
    ScopedGaugeArt art_;
    ScopedDrawState state_;
    MappedFrame frame_{kSize, kSize, 8};
};

TEST_F(BitmapGaugeTest, TheFaceDrawsAtItsOffsetCutToTheGaugeAndTheOverlayWhole) {
    pbmfiles::writePbm("art/face.pbm", pbmfiles::solid(30, 30, 3));
    pbmfiles::writePbm("art/glass.pbm", pbmfiles::solid(6, 4, 9));
    auto gauge = faceFromText("<size>\n10\n10\n8\n8\n<bmap>\nface.pbm\n2\n1\n<over>\nGLASS.PBM\n20\n0\n");
    gauge->setDrawOffset(5, 0);
    gauge->drawLayer(gauge->layer);
    // The face from (0, 0) to the gauge's size, both ends included.
    const LitBox face = boxOf(frame_, 3, kSize);
    EXPECT_EQ(face.left, 17);
    EXPECT_EQ(face.top, 11);
    EXPECT_EQ(face.right, 25);
    EXPECT_EQ(face.bottom, 19);
    const LitBox glass = boxOf(frame_, 9, kSize);
    EXPECT_EQ(glass.left, 35);
    EXPECT_EQ(glass.right, 40);
    EXPECT_EQ(glass.bottom, 13);
}

TEST_F(BitmapGaugeTest, BrightnessScalesBothPicturesWhileTheLightIsOff) {
    pbmfiles::writePbm("art/face.pbm", pbmfiles::solid(4, 4, 3));
    pbmfiles::writePbm("art/glass.pbm", pbmfiles::solid(4, 4, 9));
    auto gauge = faceFromText("<size>\n0\n0\n4\n4\n<bmap>\nface.pbm\n0\n0\n<over>\nglass.pbm\n0\n0\n");
    gauge->setBrightness(0.5f);
    EXPECT_EQ(gauge->brightness, 0.5f);
    EXPECT_EQ(gauge->bitmap.brightness, 0.5f);
    EXPECT_EQ(gauge->overlay.brightness, 0.5f);
    // An empty picture is left alone.
    auto bare = faceFromText("<size>\n0\n0\n4\n4\n");
    bare->setBrightness(0.25f);
    EXPECT_EQ(bare->bitmap.brightness, 1.0f);
}

TEST_F(BitmapGaugeTest, TheOverlayTakesTheEdgesOfItsNameWithTheExtensionReplaced) {
    pbmfiles::writePbm("art/glass.pbm", pbmfiles::solid(4, 4, 9));
    ScopedGaugeArt::writeEdgeFile("glass.aai", 1, 1);
    auto edged = faceFromText("<over>\nglass.pbm\n0\n0\n");
    EXPECT_EQ(edged->overlayEdges.count, 1);
    pbmfiles::writePbm("art/bare.pbm", pbmfiles::solid(4, 4, 9));
    EXPECT_EQ(faceFromText("<over>\nbare.pbm\n0\n0\n")->overlayEdges.count, 0);

    StringList files;
    edged->findArtFiles(files);
    ASSERT_EQ(files.count(), 2u);
    EXPECT_STREQ(files.at(1)->text(), "art\\GLASS.PBM");
    EXPECT_STREQ(files.at(2)->text(), "art\\GLASS.AAI");
}

TEST_F(BitmapGaugeTest, ACopyLoadsPicturesOfItsOwn) {
    pbmfiles::writePbm("art/face.pbm", pbmfiles::solid(4, 4, 3));
    auto gauge = faceFromText("<size>\n1\n2\n4\n4\n<imag>\nface.pbm\n1\n1\n");
    CBitmapGauge copy(*gauge);
    CBitmapGauge assigned;
    assigned = *gauge;
    for (const CBitmapGauge* made : {&copy, &assigned}) {
        EXPECT_STREQ(made->bitmapName.text(), "face.pbm");
        EXPECT_EQ(made->bitmapX, 1);
        EXPECT_EQ(made->bitmap.width, 4);
        EXPECT_NE(made->bitmap.runData, gauge->bitmap.runData);
    }
}

}  // namespace
