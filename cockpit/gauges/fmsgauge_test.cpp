/*
 * Checks the FMS gauge against a recording FMS, with panels built as text so that reading,
 * connecting, fetching, clicking and drawing run as one path. The helpers share one layout:
 * fmsKeyArea writes a key's rectangle, fmsKeyPoint aims at it, and fmsExpectedKey says what the
 * click should record. The fixture owns the FMS and the vehicle that offers it, and its gauge()
 * returns a gauge that has already fetched once.
 */
#include "cockpit/gauges/fmsgauge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/systems/fms.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace {

// Every key the unit is sent, as (kind, number): 'l' line, 'f' function, 'd' digit, 'a' letter.
class CKeyedFms : public CFMSys {
public:
    void lineKey(std::int32_t n) override { keys.emplace_back('l', n); }
    void functionKey(std::int32_t n) override { keys.emplace_back('f', n); }
    void digitKey(std::int32_t n) override { keys.emplace_back('d', n); }
    void letterKey(std::int32_t n) override { keys.emplace_back('a', n); }
    std::vector<std::pair<char, int>> keys;
};

const char* const kFmsKeyTags[63] = {
    "l1__", "l2__", "l3__", "l4__", "l5__", "r1__", "r2__", "r3__", "r4__", "r5__", "data", "nav_", "vnav",
    "dto_", "list", "prev", "fuel", "fpl_", "perf", "tune", "menu", "next", "back", "msg_", "dim_", "+-__",
    "entr", "1___", "2___", "3___", "4___", "5___", "6___", "7___", "8___", "9___", "0___", "A___", "B___",
    "C___", "D___", "E___", "F___", "G___", "H___", "I___", "J___", "K___", "L___", "M___", "N___", "O___",
    "P___", "Q___", "R___", "S___", "T___", "U___", "V___", "W___", "X___", "Y___", "Z___"};

// Key k is the 8-pixel square at column k % 16, row k / 16 of a grid below the screen, each
// with the two-frame key cap "cap".
constexpr int kFmsGaugeX = 20, kFmsGaugeY = 10, kFmsGridTop = 130;
// Key 17 falls in column 1, row 1, so its rectangle is 10, 140, 17, 147. Squares start 10 pixels
// apart but reach only 7 further, so no point lies on two keys unless a test adds an overlap.
std::string fmsKeyArea(int k, const char* extra = "") {
    const int left = (k % 16) * 10, top = kFmsGridTop + (k / 16) * 10;
    return std::string("<") + kFmsKeyTags[k] + ">\n<bgno>\n<rect>\n" + std::to_string(left) + "\n" + std::to_string(top) +
           "\n" + std::to_string(left + 7) + "\n" + std::to_string(top + 7) + "\n" + extra + "<endo>\n";
}
// The far edges are 5 plus the size, so right minus left gives back exactly the width asked for.
// The extra text in capArt goes into each of the key blocks.
std::string fmsBody(int screenWidth, int screenHeight, const char* capArt = "") {
    std::string body = "<size>\n" + std::to_string(kFmsGaugeX) + "\n" + std::to_string(kFmsGaugeY) +
                       "\n260\n180\n<mesg>\n<bgno>\n<grou>\nufms\n<user>\nHARDWARE,OTHER\n<endo>\n" +
                       "<scrn>\n<bgno>\n<rect>\n5\n5\n" + std::to_string(5 + screenWidth) + "\n" +
                       std::to_string(5 + screenHeight) + "\n<endo>\n";
    for (int k = 0; k < 63; ++k) body += fmsKeyArea(k, capArt);
    return body;
}
// The panel point at the middle of key k.
std::pair<int, int> fmsKeyPoint(int k) { return {kFmsGaugeX + (k % 16) * 10 + 3, kFmsGaugeY + kFmsGridTop + (k / 16) * 10 + 3}; }

// Here k counts keys from 0, one less than the gauge's area index, so the groups start at 0, 10,
// 27 and 37.
std::pair<char, int> fmsExpectedKey(int k) {
    if (k < 10) return {'l', k};
    if (k < 27) return {'f', k - 10};
    if (k < 37) return {'d', (k - 27 + 1) % 10};
    return {'a', k - 37};
}

class FmsGaugeTest : public ::testing::Test {
protected:
    // Connecting has to come before the fetch, which reads the message's responder. The gauge
    // keeps a plain pointer to the fixture's FMS and must not outlive it.
    std::unique_ptr<CUniversalFMSGauge> gauge(int w = 240, int h = 110, const char* capArt = "") {
        auto g = gaugeFromBody<CUniversalFMSGauge>(fmsBody(w, h, capArt));
        g->connect(&vehicle, nullptr);
        g->fetchValue();
        return g;
    }
    ScopedGaugeArt art;
    CKeyedFms fms;
    COfferingVehicle vehicle;
    // Makes the recording FMS what the vehicle offers; a test that wants none clears this list
    // before it builds its gauge.
    FmsGaugeTest() { vehicle.below = {&fms}; }
};

}  // namespace

// The figures fit 24 columns by 11 rows, with the rest split evenly. For 100 by 50, 100 / 24 gives
// cells 4 wide and 96 used, leaving 2 at the left; 50 / 11 gives cells 4 high and 44 used, leaving
// 3 at the top.
TEST_F(FmsGaugeTest, TheScreenAreaLaysOutTheCharacterGridCentred) {
    const struct {
        int w, h, cellW, cellH, left, top, glyph;
    } cases[] = {
        {240, 110, 10, 10, 0, 0, 8},
        {250, 120, 10, 10, 5, 5, 8},
        {100, 50, 4, 4, 2, 3, 3},
    };
    // All cases lay out the same FMS, so the second and third also cover a change from an earlier
    // size.
    for (const auto& c : cases) {
        auto g = gauge(c.w, c.h);
        ASSERT_EQ(g->fms, &fms);
        EXPECT_EQ(fms.width, c.w);
        EXPECT_EQ(fms.height, c.h);
        EXPECT_EQ(fms.cellWidth, c.cellW) << c.w;
        EXPECT_EQ(fms.cellHeight, c.cellH) << c.h;
        EXPECT_EQ(fms.originX, c.left) << c.w;
        EXPECT_EQ(fms.originY, c.top) << c.h;
        EXPECT_EQ(fms.baseline, c.glyph) << c.h;
        ASSERT_NE(fms.pixelBuffer(), nullptr);
    }
}

// Compares the address of the block: a layout on each fetch could replace it and lose what the
// page had drawn.
TEST_F(FmsGaugeTest, TheScreenBlockStaysWhileItsSizeIsUnchanged) {
    auto g = gauge();
    const std::uint32_t* block = fms.pixelBuffer();
    g->fetchValue();
    g->fetchValue();
    EXPECT_EQ(fms.pixelBuffer(), block);
}

TEST_F(FmsGaugeTest, EachKeyAreaSendsItsOwnEventAndNoneIsCaptured) {
    auto g = gauge();
    for (int k = 0; k < 63; ++k) {
        // Emptied for each key, so that the size check below counts this click alone.
        fms.keys.clear();
        const auto [px, py] = fmsKeyPoint(k);
        CEventHandler* captured = nullptr;
        EXPECT_EQ(g->mouseDown(px, py, 1, &captured), 0) << kFmsKeyTags[k];
        EXPECT_EQ(captured, nullptr);
        ASSERT_EQ(fms.keys.size(), 1u) << kFmsKeyTags[k];
        EXPECT_EQ(fms.keys[0], fmsExpectedKey(k)) << kFmsKeyTags[k];
    }
    // Literal values hold the helper itself to account at the ends of the groups, as the loop
    // above only compares the gauge with it.
    EXPECT_EQ(fmsExpectedKey(36), std::make_pair('d', 0)) << "'0___'";
    EXPECT_EQ(fmsExpectedKey(26), std::make_pair('f', 16)) << "'entr'";
    EXPECT_EQ(fmsExpectedKey(62), std::make_pair('a', 25)) << "'Z___'";
    fms.keys.clear();
    // In gauge coordinates this is (100, 50), inside the screen's 5 to 245 by 5 to 115 and above
    // the key grid.
    g->mouseDown(kFmsGaugeX + 100, kFmsGaugeY + 50, 1, nullptr);
    EXPECT_TRUE(fms.keys.empty()) << "the screen is no key";
}

TEST_F(FmsGaugeTest, AHeldKeySendsOnlyItsPress) {
    auto g = gauge();
    const auto [px, py] = fmsKeyPoint(24);  // 'dim_', the power key: a repeat would turn it off again
    g->mouseDown(px, py, 1, nullptr);
    // The panel's hold path (the gauge under a held button, captured or not) and its release.
    for (int frame = 0; frame < 3; ++frame) g->mouseDragEntry(px, py, 1);
    g->mouseUpEntry(px, py, 1);
    ASSERT_EQ(fms.keys.size(), 1u);
    // Key 24 is function key 24 - 10 = 14.
    EXPECT_EQ(fms.keys[0], fmsExpectedKey(24));
}

TEST_F(FmsGaugeTest, OverlappingKeysAllSendInTheirOrder) {
    std::string body = fmsBody(240, 110);
    // 'entr' and 'Z___' again over 'l1__'.
    body += "<entr>\n<bgno>\n<rect>\n0\n130\n7\n137\n<endo>\n<Z___>\n<bgno>\n<rect>\n2\n132\n5\n135\n<endo>\n";
    // A second block for a tag replaces that key's rectangle, so three keys now cover the point
    // (3, 133). The events follow the area index, not the order of the blocks in the text.
    auto g = gaugeFromBody<CUniversalFMSGauge>(body);
    g->connect(&vehicle, nullptr);
    g->fetchValue();
    g->mouseDown(kFmsGaugeX + 3, kFmsGaugeY + kFmsGridTop + 3, 1, nullptr);
    const std::vector<std::pair<char, int>> expected = {{'l', 0}, {'f', 16}, {'a', 25}};
    EXPECT_EQ(fms.keys, expected);
}

TEST_F(FmsGaugeTest, WithoutAnFmsClicksAreIgnored) {
    vehicle.below.clear();
    auto g = gauge();
    EXPECT_EQ(g->fms, nullptr);
    const auto [px, py] = fmsKeyPoint(0);
    EXPECT_EQ(g->mouseDown(px, py, 1, nullptr), 0);
    EXPECT_TRUE(fms.keys.empty());
    // No layout was ever asked for, so the FMS has no buffer either.
    EXPECT_EQ(fms.pixelBuffer(), nullptr);
}

TEST_F(FmsGaugeTest, TheScreenShowsOnlyWhileTheFmsIsOnAndTheKeyCapsAlways) {
    ScopedGaugeArt::writeNeedleFrames("cap", 2, 8);
    ScopedDrawState drawState;
    for (const bool on : {true, false}) {
        fms.setActive(on ? 1 : 0);
        auto g = gauge(240, 110, "<bmap>\ncap.pbg\n");
        // Comes after gauge(), whose fetch lays out the buffer that is cleared here.
        fms.clearScreen();
        fms.brightness = 255;
        {
            // The background 0x303040 at full brightness, each channel times 255 / 256.
            const std::uint32_t background = on ? 0x2F2F3Fu : 0u;
            // 0x30 is 48, and 48 * 255 / 256 rounds down to 47, or 0x2F; 0x40 is 64 and becomes
            // 63, or 0x3F. With the FMS off nothing is blitted and the frame keeps its 0.
            MappedFrame frame(320, 200, 32);
            setClipWindow(0, 0, 319, 199);
            g->drawNeedles();
            EXPECT_EQ(frame.pixel(kFmsGaugeX + 5 + 100, kFmsGaugeY + 5 + 50), background) << on;
            EXPECT_EQ(frame.pixel(kFmsGaugeX + 5, kFmsGaugeY + 5), background) << "the screen's corner";
            // A block 240 wide that starts at 5 ends at 5 + 239, so the pixel at 5 + 240 must stay
            // untouched.
            EXPECT_EQ(frame.pixel(kFmsGaugeX + 5 + 239, kFmsGaugeY + 5 + 109), background) << "its last pixel";
            EXPECT_EQ(frame.pixel(kFmsGaugeX + 4, kFmsGaugeY + 4), 0u) << "outside the screen";
            EXPECT_EQ(frame.pixel(kFmsGaugeX + 5 + 240, kFmsGaugeY + 5), 0u) << "outside the screen";
        }
        // The caps are checked in a fresh 8-bit frame, where a pixel reads back as the picture's
        // own index.
        MappedFrame caps(320, 200, 8);
        setClipWindow(0, 0, 319, 199);
        g->drawNeedles();
        // The first line key, the last function key and the last letter stand for the whole range.
        for (int k : {0, 26, 62}) {
            const auto [px, py] = fmsKeyPoint(k);
            EXPECT_EQ(caps.pixel(px, py), 1u) << "the first frame of key cap " << kFmsKeyTags[k] << " " << on;
        }
    }
}
