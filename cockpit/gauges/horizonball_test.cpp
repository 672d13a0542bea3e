/*
 * Checks the software-drawn attitude ball by working out each expected pixel a second time from
 * the ball's own public map, texture and shades, and comparing that with what render left in the
 * picture. The ball loads its texture in its constructor, so a test writes the texture file first
 * and constructs the ball afterwards. The shading carries random noise, so the expected pixels use
 * the shades the ball holds at that moment, and tests that compare separate balls or fixed sums
 * turn the noise off. Later tests follow the picture into a frame and through the gauge that owns
 * a ball.
 */
#include "cockpit/gauges/horizonball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "cockpit/gauges/testing/control_fixture.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "platform/testing/temp_folder.h"

namespace {

constexpr int kSide = CHorizonBall::kTextureSize;

// Texel (row i, column j) of the fixture: red the row's low byte, green the column's, blue
// their high bits, so every texel tells where it lies.
std::uint32_t fixtureTexel(int i, int j) {
    // Rows and columns stay below 511 and so fit nine bits: eight go into red or green and the
    // ninth into blue. Texel (300, 10) has red 44, green 10 and blue 1, while (44, 10) differs
    // from it only in blue.
    return (static_cast<std::uint32_t>(i & 0xFF) << 16) | (static_cast<std::uint32_t>(j & 0xFF) << 8) |
           static_cast<std::uint32_t>((i >> 8) | ((j >> 8) << 1));
}

// art/sphere.raw holding the first `texels` texels of the fixture.
void writeSphere(int texels) {
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < texels; ++n) {
        const std::uint32_t t = fixtureTexel(n / kSide, n % kSide);
        bytes.push_back(static_cast<std::uint8_t>(t >> 16));
        bytes.push_back(static_cast<std::uint8_t>(t >> 8));
        bytes.push_back(static_cast<std::uint8_t>(t));
    }
    pbmfiles::writeBytes("art/sphere.raw", bytes);
}

// art/sphere.raw in three colours as the sample art has: sky above, ground below, a light
// line every tenth row.
void writeBands() {
    std::vector<std::uint8_t> bands;
    for (int n = 0; n < kSide * kSide; ++n) {
        const int row = n / kSide;
        const std::uint8_t colour[3][3] = {{58, 128, 204}, {140, 88, 44}, {240, 240, 236}};
        // The light line wins over sky and ground: row 250 is a line, row 255 is sky and row 256
        // is ground.
        const auto& pick = colour[(row % 10 == 0) ? 2 : (row < 256 ? 0 : 1)];
        bands.insert(bands.end(), pick, pick + 3);
    }
    pbmfiles::writeBytes("art/sphere.raw", bands);
}

// Scales each channel by shade / 256, rounding down, and drops the top byte. A channel of 200
// under shade 128 gives 100, and 255 under shade 255 gives 254, so even the brightest shade takes
// a little off.
std::uint32_t shaded(std::uint32_t texel, int shade) {
    const auto channel = [&](int shift) { return ((((texel >> shift) & 0xFFu) * static_cast<std::uint32_t>(shade)) >> 8) << shift; };
    return channel(16) | channel(8) | channel(0);
}

// The member order matters: the folder has to exist before its path is made current, and
// destruction runs in reverse, so the folder object outlives the one that uses it.
class HorizonBallTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
};

}  // namespace

TEST_F(HorizonBallTest, LevelFlightPutsTheTextureCentreAtTheBallsCentre) {
    writeSphere(kSide * kSide);
    CHorizonBall ball;
    ball.setSize(40, 40);
    ball.render(0.0, 0.0, 0.0);
    const int centre = 20;
    // With all angles zero both texture coordinates start at (0 + 1) * 256 = 256. The map offsets
    // must vanish at this pixel, since even -0.5 would truncate to 255 and pick the neighbouring
    // texel.
    EXPECT_EQ(ball.pictureAt(centre, centre), shaded(fixtureTexel(256, 256), ball.shades[centre * 40 + centre]));
    // A quarter turn of bank swaps the map's axes about the same centre texel.
    ball.render(0.0, std::numbers::pi / 2, 0.0);
    EXPECT_EQ(ball.pictureAt(centre, centre), shaded(fixtureTexel(256, 256), ball.shades[centre * 40 + centre]));
}

TEST_F(HorizonBallTest, EveryBallPixelIsItsRotatedTexelShaded) {
    writeSphere(kSide * kSide);
    CHorizonBall ball;
    ball.setSize(30, 30);
    const double pitch = 0.4, bank = 0.7, heading = -0.3;
    ball.render(pitch, bank, heading);
    // Bank turns the opposite way, hence the minus. Half a turn of heading or a quarter turn of
    // pitch moves the texture by 256 texels: pitch 0.4 gives v of about 321.2 and heading -0.3
    // gives u of about 231.5.
    const double b = -bank, u = (heading / std::numbers::pi + 1) * 256, v = (pitch / (std::numbers::pi / 2) + 1) * 256;
    int inside = 0;
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 30; ++c) {
            double mx = 0, my = 0;
            if (!ball.mapAt(c, r, mx, my)) {
                EXPECT_EQ(ball.pictureAt(c, r), 0u) << c << "," << r;
                continue;
            }
            ++inside;
            // A negative coordinate is mirrored, not wrapped: -3.7 reads texel 3. Past the far
            // edge it wraps, so 515.2 reads texel 4.
            const int column = static_cast<int>(std::fabs(std::cos(b) * mx - std::sin(b) * my + u)) % kSide;
            const int row = static_cast<int>(std::fabs(std::sin(b) * mx + std::cos(b) * my + v)) % kSide;
            ASSERT_EQ(ball.pictureAt(c, r), shaded(fixtureTexel(row, column), ball.shades[r * 30 + c])) << c << "," << r;
        }
    // A full disc of that radius covers about 707 pixels. The lower bound keeps the test from
    // passing when mapAt calls nearly everything outside.
    EXPECT_GT(inside, 500) << "a disc of radius 15";
}

// The whole picture against the rotation worked out pixel by pixel from the maps and shades,
// over textures of many colours and of few, sizes odd and wide, attitudes turned far round.
TEST_F(HorizonBallTest, EveryPictureMatchesTheRotatedTexelsOverSizesAndAttitudes) {
    // The two huge headings give u near 2.4e11 and -5.7e14, far beyond a 32-bit integer, yet small
    // enough for a double to keep a fraction. Pitch 4.0 lies past pi and needs the reduction.
    const struct {
        double pitch, bank, heading;
    } attitudes[] = {{0.0, 0.0, 0.0},   {0.4, 0.7, -0.3},   {4.0, std::numbers::pi, 2.5},
                     {-1.5, -2.9, 10.0}, {0.1, 1.0, 3.0e9}, {1.2, -0.6, -7.0e12}};
    const struct {
        int width, height;
    } sizes[] = {{200, 200}, {64, 48}, {37, 53}, {3, 3}};
    // A failed ASSERT leaves only this lambda, so the remaining sizes and balls are still checked.
    const auto check = [&](CHorizonBall& ball, const char* texture) {
        for (const auto& a : attitudes) {
            ball.render(a.pitch, a.bank, a.heading);
            const double pitch = a.pitch > std::numbers::pi ? a.pitch - 2 * std::numbers::pi : a.pitch;
            const double turn = -a.bank, u = (a.heading / std::numbers::pi + 1) * 256,
                         v = (pitch / (std::numbers::pi / 2) + 1) * 256;
            // The remainder is taken in floating point and converted last, because converting a
            // huge coordinate to int first would be undefined. For example -1000.7 becomes 1000
            // and then 489.
            const auto wrap = [](double t) { return static_cast<int>(std::fmod(std::trunc(std::fabs(t)), kSide)); };
            for (int r = 0; r < ball.height; ++r)
                for (int c = 0; c < ball.width; ++c) {
                    double mx = 0, my = 0;
                    std::uint32_t want = 0;
                    // Only the square of the shorter side at the top left is rendered. In a 64 x
                    // 48 ball columns 48 to 63 must stay 0, whatever the map says there.
                    if (c < std::min(ball.width, ball.height) && r < std::min(ball.width, ball.height) &&
                        ball.mapAt(c, r, mx, my)) {
                        const int column = wrap(std::cos(turn) * mx - std::sin(turn) * my + u);
                        const int row = wrap(std::sin(turn) * mx + std::cos(turn) * my + v);
                        want = shaded(ball.texelAt(column, row), ball.shades[static_cast<std::size_t>(r) * ball.width + c]);
                    }
                    ASSERT_EQ(ball.pictureAt(c, r), want) << texture << " " << ball.width << "x" << ball.height << " at "
                                                          << c << "," << r << " heading " << a.heading;
                }
        }
    };
    // Many colours, three colours as the sample art has, fourteen, and the checkerboard of no
    // file.
    writeSphere(kSide * kSide);
    // Each ball keeps the texture that was on disk when it was constructed, so the file writes and
    // the constructions must stay interleaved in this order.
    CHorizonBall many;
    writeBands();
    CHorizonBall few;
    // A dozen colours in the first rows, then the checkerboard's two: these come last.
    std::vector<std::uint8_t> dozen;
    // One colour fills each of the first twelve rows, from (15, 250, 0) to (235, 63, 121). The
    // loader's checkerboard fills the rest with black and white, which makes fourteen colours.
    for (int n = 0; n < 12 * kSide; ++n) {
        const int pick = n / kSide;
        const std::uint8_t colour[3] = {static_cast<std::uint8_t>(20 * pick + 15), static_cast<std::uint8_t>(250 - 17 * pick),
                                        static_cast<std::uint8_t>(pick * pick)};
        dozen.insert(dozen.end(), colour, colour + 3);
    }
    pbmfiles::writeBytes("art/sphere.raw", dozen);
    CHorizonBall fourteen;
    std::remove("art/sphere.raw");
    CHorizonBall checkered;
    for (const auto& size : sizes)
        for (CHorizonBall* ball : {&many, &few, &checkered}) {
            ball->setSize(size.width, size.height);
            check(*ball, ball == &many ? "many" : ball == &few ? "few" : "checkerboard");
            ball->setBrightness(0.37);
            check(*ball, "dimmed");
            // Puts full brightness back so that the next size begins undimmed.
            ball->setBrightness(1.0);
        }
    // More than eight colours take another way to their shades; one small ball shows it.
    fourteen.setSize(64, 48);
    check(fourteen, "fourteen");
}

// A gauge-sized ball without noise, drawn into a frame, hashed over every frame pixel: the
// sums were taken from a drawing known to be right, so any change of a pixel shows.
TEST_F(HorizonBallTest, KnownAttitudesDrawKnownFrames) {
    const struct {
        double pitch, bank, heading, brightness;
        std::uint32_t sum;
    } cases[] = {{0.0, 0.0, 0.0, 1.0, 2385023810u},   {0.3, 0.8, 0.0, 1.0, 2627133873u},
                 {-0.35, -0.95, 0.0, 1.0, 1882463588u}, {1.2, 2.5, 0.7, 1.0, 657564087u},
                 {0.2, -0.4, -0.3, 0.37, 2525354476u},  {4.0, 3.0, 3.0e9, 1.0, 2384844423u}};
    writeBands();
    CHorizonBall ball;
    // Must precede setSize and setBrightness: shades made with noise would give a different sum on
    // each shading.
    ball.noiseAmplitude = 0;
    ball.setSize(200, 200);
    ScopedDrawState state;
    MappedFrame frame(240, 220, 32);
    setClipWindow(0, 0, 239, 219);
    for (const auto& c : cases) {
        ball.setBrightness(c.brightness);
        ball.render(c.pitch, c.bank, c.heading);
        ball.draw(17, 9);
        // Each step is an exclusive or followed by a multiplication by an odd number modulo 2^32.
        // Both can be undone, so a change to one pixel is certain to change the sum, and the order
        // of the pixels counts too.
        std::uint32_t sum = 2166136261u;
        for (int y = 0; y < 220; ++y)
            for (int x = 0; x < 240; ++x) sum = (sum ^ frame.pixel(x, y)) * 16777619u;
        EXPECT_EQ(sum, c.sum) << c.pitch << " " << c.bank << " " << c.heading << " at " << c.brightness;
    }
}

TEST_F(HorizonBallTest, APitchPastPiIsTakenTheOtherWayRoundAndPiItselfIsNot) {
    writeSphere(kSide * kSide);
    CHorizonBall ball;
    ball.setSize(20, 20);
    ball.render(4.0, 0.2, 0.0);
    // Nothing re-shades the ball between these renders, so its noise stays put and whole pictures
    // can be compared.
    const std::vector<std::uint32_t> past = ball.picture;
    ball.render(4.0 - 2 * std::numbers::pi, 0.2, 0.0);
    EXPECT_EQ(ball.picture, past);
    // At exactly pi, v is 768, which wraps to row 257. At -pi it is -256, which mirrors to row 256
    // with the rows running the other way. Were pi reduced as well, both pictures would be equal.
    ball.render(std::numbers::pi, 0.2, 0.0);
    const std::vector<std::uint32_t> atPi = ball.picture;
    ball.render(-std::numbers::pi, 0.2, 0.0);
    EXPECT_NE(ball.picture, atPi);
}

TEST_F(HorizonBallTest, AWideBallRendersOnlyTheSquareAtItsLeft) {
    writeSphere(kSide * kSide);
    CHorizonBall ball;
    ball.setSize(100, 60);
    ball.render(0.1, 0.1, 0.1);
    int lit = 0;
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 100; ++c) {
            if (c >= 60) {
                EXPECT_EQ(ball.pictureAt(c, r), 0u) << c << "," << r;
            }
            if (c < 60 && ball.pictureAt(c, r) != 0) ++lit;
        }
    EXPECT_GT(lit, 0);
}

TEST_F(HorizonBallTest, BrightnessSetsTheShadingFromFloorToDarkening) {
    const struct {
        double level;
        // The results are cut, not rounded: at 0.5 the darkening is 55 from 55.5, and the offset
        // is 131 from 131.5, halfway between 8 and 255.
        int floor, offset, darkening;
    } cases[] = {{1.0, 138, 8, 111}, {0.0, 0, 255, 0}, {0.5, 69, 131, 55}};
    CHorizonBall ball;
    ball.setSize(20, 20);
    for (const auto& c : cases) {
        ball.setBrightness(c.level);
        EXPECT_EQ(ball.shadeFloor, c.floor) << c.level;
        EXPECT_EQ(ball.shadeOffset, c.offset) << c.level;
        EXPECT_EQ(ball.darkening, c.darkening) << c.level;
        for (int shade : ball.shades) {
            ASSERT_GE(shade, 0);
            ASSERT_LE(shade, 255);
        }
    }
    ball.setBrightness(0.0);
    // A shade of 7 leaves at most 255 * 7 / 256, rounded down to 6, in any channel.
    for (std::size_t n = 0; n < ball.shades.size(); ++n) ASSERT_LE(ball.shades[n], 7) << "black but faint noise";
}

TEST_F(HorizonBallTest, EachReshadingDrawsNewNoise) {
    CHorizonBall ball;
    ball.setSize(40, 40);
    ball.setBrightness(0.8);
    const std::vector<std::int32_t> first = ball.shades;
    ball.setBrightness(0.8);
    // The level is the same both times, so floor, offset and darkening agree and only the noise
    // can make the shades differ.
    EXPECT_NE(ball.shades, first);
}

TEST_F(HorizonBallTest, AMissingOrShortTextureFileLeavesACheckerboard) {
    const struct {
        // The case without a file has to come first, while the folder is still empty. 600 texels
        // fill row 0 and the first 89 of row 1, so every position probed below lies past them.
        int texels;  // -1: no file
    } cases[] = {{-1}, {0}, {600}};
    for (const auto& c : cases) {
        if (c.texels >= 0) writeSphere(c.texels);
        CHorizonBall ball;
        for (int n = 0; n < c.texels; ++n) ASSERT_EQ(ball.texelAt(n % kSide, n / kSide), fixtureTexel(n / kSide, n % kSide));
        // Past what the file holds: white where bit 4 of the row and of the column differ.
        for (const auto& [row, column] : {std::pair{5, 16}, {5, 15}, {16, 16}, {17, 40}, {510, 510}, {40, 300}}) {
            // Row 5 and column 16 differ in bit 4 and give white; row 16 and column 16 agree and
            // give black.
            const std::uint32_t want = ((row ^ column) & 16) ? 0xFFFFFFFFu : 0u;
            EXPECT_EQ(ball.texelAt(column, row), want) << c.texels << ": " << row << "," << column;
        }
    }
}

TEST_F(HorizonBallTest, NothingIsRenderedOrDrawnBeforeTheBallHasASize) {
    ScopedDrawState state;
    MappedFrame frame(16, 16, 32);
    setClipWindow(0, 0, 15, 15);
    CHorizonBall ball;
    ball.render(0.0, 0.0, 0.0);
    ball.draw(0, 0);
    EXPECT_TRUE(frame.lit().empty());
}

TEST_F(HorizonBallTest, ACopyTakesTheSettingsAndRendersTheSamePicture) {
    writeSphere(kSide * kSide);
    CHorizonBall ball;
    // The copy may shade itself, so equal pictures can only be expected without noise. It also
    // loads its own texture, which is why the file must still be there when it is constructed.
    ball.noiseAmplitude = 0;
    ball.setSize(24, 24);
    ball.setBrightness(0.6);
    ball.render(0.3, -0.4, 0.0);
    CHorizonBall copy;
    copy.assign(ball);
    copy.render(0.3, -0.4, 0.0);
    EXPECT_EQ(copy.shadeFloor, ball.shadeFloor);
    EXPECT_EQ(copy.darkening, ball.darkening);
    EXPECT_EQ(copy.picture, ball.picture);
}

// The picture lands at its place in the frame's own channel layout, cut at the clip window.
TEST_F(HorizonBallTest, DrawCopiesThePictureInTheFramesPixelFormat) {
    writeSphere(kSide * kSide);
    const struct {
        int bits;
        SChannelLayout layout;
    } cases[] = {{32, {0, 8, 16, 0, 0, 0}}, {16, {11, 5, 0, 3, 2, 3}}};
    // The 32-bit layout puts red lowest, the reverse of the picture's order, so a plain copy would
    // fail. The 16-bit one keeps 5, 6 and 5 bits: red 200 becomes 25 in the top five.
    for (const auto& c : cases) {
        ScopedDrawState state;
        SChannelLayout& layout = c.bits == 16 ? displayChannels16 : displayChannels32;
        const SChannelLayout before = layout;
        layout = c.layout;
        MappedFrame frame(40, 40, c.bits);
        // The window's edges are inclusive and end before the frame does. Drawn at x = 15, the
        // ball would reach column 34, so its last five columns must be cut although the frame has
        // room for them.
        setClipWindow(0, 0, 29, 39);
        CHorizonBall ball;
        ball.setSize(20, 20);
        ball.render(0.2, 0.3, 0.0);
        ball.draw(15, 5);
        for (int r = 0; r < 20; ++r)
            for (int col = 0; col < 20; ++col) {
                const std::uint32_t p = ball.pictureAt(col, r);
                const std::uint32_t red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
                const std::uint32_t want = ((red >> c.layout.redLoss) << c.layout.redShift) |
                                           ((green >> c.layout.greenLoss) << c.layout.greenShift) |
                                           ((blue >> c.layout.blueLoss) << c.layout.blueShift);
                const int fx = 15 + col, fy = 5 + r;
                ASSERT_EQ(frame.pixel(fx, fy), fx <= 29 ? want : 0u) << c.bits << ": " << fx << "," << fy;
            }
        layout = before;
    }
}

// ---- the gauge ----

namespace {

class HorizonBallGaugeTest : public ControlGaugeTest {
protected:
    // The four numbers place the gauge at (10, 10) with a size of 30 x 30. The texture is written
    // here so that it exists before a test constructs its gauge.
    HorizonBallGaugeTest() : ControlGaugeTest("none", "10\n10\n30\n30\n") { writeSphere(kSide * kSide); }
};

}  // namespace

TEST_F(HorizonBallGaugeTest, TheGaugeSizesItsBallAndTurnsItWithTheVehicle) {
    CHorizonBallGauge gauge;
    connectAndRead(gauge, "");
    ASSERT_EQ(gauge.ball->width, 30);
    ASSERT_EQ(gauge.ball->height, 30);
    // The first component is pitch and the third is bank. The middle one is deliberately not zero,
    // to show that it does not reach the ball as heading.
    vehicle.setAngularPosition(SVector{0.3, 1.0, -0.5});
    gauge.ball->noiseAmplitude = 0;
    // The ball was already shaded with noise when the gauge was read, so clearing the amplitude
    // takes effect only after shading again.
    gauge.ball->computeShading();
    CHorizonBall expected;
    expected.assign(*gauge.ball);
    expected.render(0.3, -0.5, 0.0);
    MappedFrame frame(64, 64, 32);
    setClipWindow(0, 0, 63, 63);
    gauge.drawNeedles();
    EXPECT_EQ(gauge.ball->picture, expected.picture) << "pitch and bank, heading 0";
    EXPECT_NE(frame.pixel(25, 25), 0u) << "the ball's centre at the gauge's";
    EXPECT_EQ(frame.pixel(9, 25), 0u);
}

TEST_F(HorizonBallGaugeTest, ACloneHasABallOfItsOwnWithTheSameSettings) {
    CHorizonBallGauge gauge;
    connectAndRead(gauge, "");
    // Moves the floor away from its default of 138, so that equal floors below prove the setting
    // was copied and not merely initialised alike.
    gauge.ball->setBrightness(0.25);
    std::unique_ptr<CGauge> copy(gauge.clone());
    auto* ballGauge = dynamic_cast<CHorizonBallGauge*>(copy.get());
    ASSERT_NE(ballGauge, nullptr);
    EXPECT_NE(ballGauge->ball.get(), gauge.ball.get());
    EXPECT_EQ(ballGauge->ball->width, 30);
    EXPECT_EQ(ballGauge->ball->shadeFloor, gauge.ball->shadeFloor);
}
