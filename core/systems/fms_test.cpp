// The flight management display: its character screen, rendering and blit, its keys and
// screen machine, its saved state, and the values its pages show.
#include "core/systems/fms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "engine/drawsurface.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"

namespace {

// The tests that look at pixels lay the display out at this size. At 240 pixels for 24 columns a
// cell is 10 wide, which the clone test checks as cellWidth.
constexpr int kWidth = 240, kHeight = 110;

// The buffer holds one character for each column plus the closing zero, so the result is a full
// row with its blanks, and tests can compare exact columns or cut them out with substr.
std::string rowOf(const CFMSys& fms, int row) {
    char text[CFMSys::kColumns + 1];
    fms.rowText(row, text);
    return text;
}

// A powered unit with the gauge's 240 x 110 screen.
struct PoweredFms {
    // The layout gives the cells their size and the unit its pixels, and setActive supplies the
    // power without which keys do nothing. The screen itself stays off until powerUp presses the
    // power key.
    PoweredFms() {
        fms.setLayout(kWidth, kHeight);
        fms.setActive(1);
    }
    void step(float seconds) { fms.poll(seconds); }
    // Past the self test, then from the init page to the flight plan, where the page keys work.
    void powerUp() {
        // Key 14 is the power key and starts the self test. One step of 7 seconds runs past its
        // end, since the ramp test below finds the init page after 6.62 seconds in all. Line key 4
        // then accepts the init page. The order matters, because page keys are ignored in both of
        // those states.
        fms.functionKey(14);
        step(7.0f);
        fms.lineKey(4);
    }
    CFMSys fms;
};

// The layout is not needed here, as text and colour words live in the cells and no pixel is drawn.
TEST(FmsScreen, TextCoversOnlyWhatItWritesAndKeepsWithinTheRow) {
    CFMSys fms;
    fms.putText(20, 0, 0, "%04d", 1234);
    fms.putText(15, 0, CFMSys::kLarge, "%s", "ABCDEFG");
    // The digits 1234 went to columns 20 to 23 and the seven letters then took columns 15 to 21,
    // so only 3 and 4 are left of the number.
    EXPECT_EQ(rowOf(fms, 0), "               ABCDEFG34");
    EXPECT_EQ(fms.colourAt(22, 0), 0u);
    EXPECT_EQ(fms.colourAt(21, 0), CFMSys::kLarge);

    fms.putText(0, 1, CFMSys::kLarge, "%s", "A B C");
    fms.putText(0, 1, 0, "%s", " x y ");
    EXPECT_EQ(rowOf(fms, 1).substr(0, 5), "AxByC");
    EXPECT_EQ(fms.colourAt(0, 1), CFMSys::kLarge) << "a blank keeps the cell and its colour";
    EXPECT_EQ(fms.colourAt(1, 1), 0u);

    const std::string longer(2000, 'Q');
    // The two strings make 4000 characters, far more than a row. Starting at column 3, only the 21
    // cells up to column 23 may be written, with no wrap into row 3.
    fms.putText(3, 2, 0, "%s%s", longer.c_str(), longer.c_str());
    EXPECT_EQ(rowOf(fms, 2), "   QQQQQQQQQQQQQQQQQQQQQ");
    // Each start lies just outside one edge of the 24 by 11 screen. Such text is dropped whole,
    // and not shifted or clamped into the nearest cell.
    for (const auto& [column, row] : {std::pair{24, 3}, {-1, 3}, {0, 11}, {0, -1}}) fms.putText(column, row, 0, "Z");
    for (int row = 3; row < CFMSys::kRows; ++row) EXPECT_EQ(rowOf(fms, row), std::string(24, ' '));
}

TEST(FmsScreen, MaskLettersOrIntoTheColourWords) {
    CFMSys fms;
    fms.putColours(0, 0, "r");
    fms.putColours(0, 0, "gx");
    EXPECT_EQ(fms.colourAt(0, 0), 0xFFFF00u) << "red then green mix";
    EXPECT_EQ(fms.colourAt(1, 0), 0u) << "an unknown letter leaves the word";
    // Only the first two letters have cells, at columns 22 and 23. The row check below uses a
    // start at column 24, which must change nothing in its row.
    fms.putColours(22, 1, "wwww");
    EXPECT_EQ(fms.colourAt(23, 1), 0xFFFFFFu);
    fms.putColours(24, 2, "w");
    for (int column = 0; column < CFMSys::kColumns; ++column) EXPECT_EQ(fms.colourAt(column, 2), 0u);
}

TEST(FmsScreen, GlyphsBlendIntoTheirCellsByTheirCover) {
    CFMSys fms;
    fms.setLayout(kWidth, kHeight);
    fms.clearScreen();
    // The same row holds one large and one small letter in neighbouring cells, both white, so that
    // any difference between their pixels comes from the glyph and not from the colour.
    fms.putText(5, 3, CFMSys::kLarge | 0xFFFFFF, "H");
    fms.putText(6, 3, 0xFFFFFF, "O");
    fms.render();
    const int cell = fms.cellWidth;
    int full = 0, partial = 0, touched[2] = {0, 0};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = fms.pixelAt(x, y);
            if (p == CFMSys::kBackground) continue;
            // Turning the pixel back into a cell number shows that no glyph spills over: each
            // pixel that differs from the background has to fall in row 3, column 5 or 6.
            const int column = (x - fms.originX) / cell, row = (y - fms.originY) / fms.cellHeight;
            ASSERT_EQ(row, 3) << x << "," << y;
            ASSERT_TRUE(column == 5 || column == 6) << x << "," << y;
            ++touched[column - 5];
            // Full cover gives (old * 0 + 255 * 255) / 256 on every channel.
            if (p == 0xFEFEFE) ++full;
            else ++partial;
        }
    EXPECT_GT(touched[0], 10);
    EXPECT_GT(touched[1], 10);
    EXPECT_GT(full, 0);
    EXPECT_GT(partial, 0) << "the small font's edges are grey";
}

TEST(FmsScreen, TheTestPatternsFillEveryCellAndLineTheGrid) {
    CFMSys fms;
    fms.setLayout(kWidth, kHeight);
    fms.clearScreen();
    fms.drawCharacterTest();
    EXPECT_EQ(fms.textAt(0, 0), 0);
    // Codes run along the rows, 24 to a row, and wrap after 255. Column 16 of row 10 is cell 10 *
    // 24 + 16 = 256, which gives code 0, and column 23 is cell 263, which gives 7.
    EXPECT_EQ(fms.textAt(16, 10), 0) << "cell 256 starts the codes again";
    EXPECT_EQ(fms.textAt(23, 10), 7);
    EXPECT_EQ(fms.colourAt(11, 5), 0x2FFFF80u);
    fms.drawGridTest();
    // Gives the pixel in the middle of a cell, where the grid lines run.
    const auto centre = [&fms](int column, int row) {
        return std::pair{fms.originX + column * fms.cellWidth + fms.cellWidth / 2,
                         fms.originY + row * fms.cellHeight + fms.cellHeight / 2};
    };
    const auto [x3, y0] = centre(3, 0);
    const auto [x23, y10] = centre(23, 10);
    // The midpoint between rows 0 and 10 is the centre of row 5, which has a horizontal line of
    // its own. One pixel lower, only the vertical line can make the pixel white.
    EXPECT_EQ(fms.pixelAt(x3, (y0 + y10) / 2 + 1), 0xFFFFFFu);
    EXPECT_EQ(fms.pixelAt((x3 + x23) / 2, y10), 0xFFFFFFu);
    EXPECT_EQ(fms.pixelAt(x3, y0 - 1), CFMSys::kBackground) << "the lines end at the outer centres";
    EXPECT_EQ(fms.pixelAt(x23 + 1, y10), CFMSys::kBackground);
    EXPECT_EQ(fms.textAt(4, 4), ' ') << "the grid clears the characters";
}

TEST(FmsScreen, BlitScalesByTheBrightnessWithinTheClipWindow) {
    struct Case {
        int bits;
        std::uint32_t expected;  // the background at brightness 128
    };
    // The background is 0x303040, and brightness 128 halves each channel to 0x181820. The 16-bit
    // value is that same colour packed as 5, 6 and 5 bits.
    for (const Case c : {Case{32, 0x181820u}, Case{16, static_cast<std::uint32_t>((0x18 >> 3) << 11 | (0x18 >> 2) << 5 | (0x20 >> 3))}}) {
        ScopedDrawState saved;
        MappedFrame frame(320, 200, c.bits);
        // The window's corners are inclusive. With the screen placed at 50, 20, the part that
        // shows is x 50 to 99 and y 20 to 49, so the two matching pixels are its opposite corners.
        CClipWindowScope clip(10, 10, 99, 49);
        CFMSys fms;
        fms.setLayout(kWidth, kHeight);
        fms.clearScreen();
        fms.brightness = 128;
        fms.blitTo(50, 20);
        EXPECT_EQ(frame.pixel(50, 20), c.expected) << c.bits;
        EXPECT_EQ(frame.pixel(99, 49), c.expected) << c.bits;
        EXPECT_EQ(frame.pixel(100, 30), 0u) << "right of the clip window";
        EXPECT_EQ(frame.pixel(60, 50), 0u) << "below the clip window";
        EXPECT_EQ(frame.pixel(49, 30), 0u) << "left of the screen";
    }
    ScopedDrawState saved;
    // The scope objects stand outside the loop's, so this frame replaces the ones above, which
    // have already been restored.
    MappedFrame frame(64, 64, 8);
    CClipWindowScope clip(0, 0, 63, 63);
    CFMSys fms;
    fms.setLayout(kWidth, kHeight);
    fms.clearScreen();
    fms.brightness = 255;
    fms.blitTo(0, 0);
    EXPECT_EQ(frame.pixel(1, 1), 0u) << "8-bit frames are not drawn";
}

TEST(FmsKeys, PowerUpRampsTheBrightnessAndEndsOnTheInitPage) {
    PoweredFms unit;
    CFMSys& fms = unit.fms;
    fms.lineKey(5);
    fms.functionKey(1);
    EXPECT_EQ(fms.screen, CFMSys::kOff) << "a dark screen takes only the power key";
    fms.functionKey(14);
    EXPECT_EQ(fms.screen, CFMSys::kSelfTest);
    // The ramp follows the time since the power key: 0.1 seconds gives 102, which is 40 percent of
    // 255. By 0.3 seconds it has reached 255 and has to stop there, as the level is a byte.
    unit.step(0.1f);
    EXPECT_EQ(fms.brightness, 102);
    unit.step(0.2f);
    EXPECT_EQ(fms.brightness, 255);
    EXPECT_EQ(rowOf(fms, 0), "        UNS - 1         ");
    // The clock is now at 1.3 seconds. The CPU line has its result while the RAM line still shows
    // only its name, so the lines finish one after another.
    unit.step(1.0f);
    EXPECT_EQ(rowOf(fms, 4), "  CPU             PASS  ");
    EXPECT_EQ(rowOf(fms, 5), "  RAM                   ");
    unit.step(1.42f);  // 2.72 s
    EXPECT_EQ(rowOf(fms, 6), "  DATABASE BANK 1  40%  ");
    fms.functionKey(7);
    EXPECT_EQ(fms.screen, CFMSys::kSelfTest) << "no page keys during the self test";
    // This brings the total to 6.62 seconds, past the end of the self test. The change of page
    // needs no key.
    unit.step(3.9f);
    EXPECT_EQ(fms.screen, CFMSys::kInit);
    fms.functionKey(1);
    EXPECT_EQ(fms.screen, CFMSys::kInit) << "nor on the init page";
    fms.lineKey(4);
    EXPECT_EQ(fms.screen, CFMSys::kFlightPlan);
}

TEST(FmsKeys, TheDisplayMenuStepsTheBrightnessAndReturnsOrTurnsOff) {
    struct Case {
        int start, key, expected;
    };
    // A press moves the level by 32 and is ignored when the result would leave the byte. 224 + 32
    // is 256, so 224 stays, and 31 is too low to go down, while 32 reaches exactly 0.
    for (const Case c : {Case{224, 5, 224}, Case{192, 5, 224}, Case{31, 6, 31}, Case{32, 6, 0}, Case{255, 6, 223}}) {
        PoweredFms unit;
        unit.powerUp();
        unit.fms.functionKey(14);
        ASSERT_EQ(unit.fms.screen, CFMSys::kDisplayMenu);
        // The level is set directly after the menu opens, since the power-up has already brought
        // it to 255.
        unit.fms.brightness = static_cast<std::uint8_t>(c.start);
        unit.fms.lineKey(c.key);
        EXPECT_EQ(unit.fms.brightness, c.expected) << c.start << " key " << c.key;
    }
    PoweredFms unit;
    unit.powerUp();
    // Moves to the navigation page first, so that the return from the menu can be told from a
    // fixed return to the flight plan.
    unit.fms.functionKey(1);
    unit.fms.functionKey(14);
    unit.fms.lineKey(9);
    EXPECT_EQ(unit.fms.screen, CFMSys::kConfirmOff);
    // Line key 6 cancels here but dims on the menu, and 5 confirms here but brightens there. The
    // meaning of a line key depends on the current screen.
    unit.fms.lineKey(6);
    EXPECT_EQ(unit.fms.screen, CFMSys::kDisplayMenu);
    unit.fms.lineKey(7);
    EXPECT_EQ(unit.fms.screen, CFMSys::kNav) << "CANCEL goes back to the page the menu came from";
    unit.fms.functionKey(14);
    unit.fms.lineKey(9);
    unit.fms.lineKey(5);
    EXPECT_EQ(unit.fms.screen, CFMSys::kOff);
    // The key only changes the screen state. The level and the pixels follow at the next poll, so
    // both are read after a step.
    unit.step(0.05f);
    EXPECT_EQ(unit.fms.brightness, 0);
    EXPECT_EQ(unit.fms.pixelAt(0, 0), CFMSys::kBackground);
}

TEST(FmsKeys, NothingAnswersWhileUnpoweredAndLosingPowerDarkens) {
    PoweredFms unit;
    unit.powerUp();
    unit.fms.functionKey(3);
    ASSERT_EQ(unit.fms.screen, CFMSys::kDirectTo);
    // Losing power blocks the keys at once, but the screen stays on its page until the next poll
    // turns it off. The checks before and after the step hold both halves of that.
    unit.fms.setActive(0);
    unit.fms.letterKey(0);
    unit.fms.functionKey(14);
    EXPECT_EQ(unit.fms.scratchpad[0], 0);
    EXPECT_EQ(unit.fms.screen, CFMSys::kDirectTo);
    unit.step(0.05f);
    EXPECT_EQ(unit.fms.screen, CFMSys::kOff);
    EXPECT_EQ(unit.fms.brightness, 0);
    unit.fms.functionKey(14);
    EXPECT_EQ(unit.fms.screen, CFMSys::kOff) << "not even the power key";
}

TEST(FmsKeys, TheScratchpadTakesEightCharactersOnTheDirectToPageOnly) {
    PoweredFms unit;
    unit.powerUp();
    unit.fms.letterKey(1);
    EXPECT_EQ(unit.fms.scratchpad[0], 0) << "the flight plan takes no letters";
    unit.fms.functionKey(3);
    for (int i = 0; i < 10; ++i) i % 2 ? unit.fms.digitKey(i) : unit.fms.letterKey(i);
    EXPECT_STREQ(unit.fms.scratchpad, "A1C3E5G7");
    // Key 12 removes the last character.
    unit.fms.functionKey(12);
    EXPECT_STREQ(unit.fms.scratchpad, "A1C3E5G");
    unit.step(0.05f);
    EXPECT_EQ(rowOf(unit.fms, 1).substr(13, 7), "A1C3E5G");
}

TEST(FmsState, SavedStateReadsBackAndAnUnknownScreenShowsTheInitPage) {
    PoweredFms unit;
    unit.powerUp();
    // Opening the menu from the flight plan records that page as lastScreen, and one dim press
    // takes 255 to 223. These make the saved values differ from those of a new unit.
    unit.fms.functionKey(7);
    unit.fms.functionKey(14);
    unit.fms.lineKey(6);
    // Gives stateTime a value that has to survive the save. Opening the menu restarted the count,
    // so it holds only this quarter of a second.
    unit.step(0.25f);
    CMemoryStream out(1u << 16, "levl", 1, CStream::kTextMode);
    unit.fms.writeTo(out, nullptr, nullptr);
    // The length comes from the stream's position, so just the written part of the 64 KB buffer is
    // used.
    const std::string saved(out.getData(), out.tell());
    EXPECT_NE(saved.find("<cscr>"), std::string::npos) << saved;
    CFMSys back;
    readText(back, saved, "levl");
    EXPECT_EQ(back.screen, CFMSys::kDisplayMenu);
    EXPECT_EQ(back.lastScreen, CFMSys::kFlightPlan);
    EXPECT_EQ(back.brightness, 223);
    EXPECT_FLOAT_EQ(static_cast<float>(back.stateTime), 0.25f);

    // The brightness is its number on its line: off, the line-end bytes the power-up ramp
    // passes and full read back exactly, without disturbing the tags around them.
    for (const auto& [level, expected] : {std::pair{0, 0}, {10, 10}, {13, 13}, {255, 255}}) {
        CFMSys written;
        written.brightness = static_cast<std::uint8_t>(level);
        written.screen = CFMSys::kNav;
        CMemoryStream text(1u << 16, "levl", 1, CStream::kTextMode);
        written.writeTo(text, nullptr, nullptr);
        const std::string writtenText(text.getData(), text.tell());
        // The value stands on the line after its tag. If the tag is absent the inner search gives
        // npos, the outer one starts there and gives npos too, so the assertion covers both
        // failures.
        const std::size_t line = writtenText.find('\n', writtenText.find("<brit>"));
        ASSERT_NE(line, std::string::npos);
        EXPECT_EQ(std::atoi(writtenText.c_str() + line + 1), level);
        const std::size_t value = writtenText.find_first_not_of(" \t", line + 1);
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(writtenText[value]))) << "never an empty line";
        CFMSys read;
        readText(read, writtenText, "levl");
        EXPECT_EQ(read.brightness, expected) << level;
        // The screen is checked along with the level, because a badly read level line would also
        // upset the fields that follow it.
        EXPECT_EQ(read.screen, CFMSys::kNav) << level;
    }

    // The caller owns what clone returns. The copy takes over the state, the layout and the text
    // cells, but not the pixels.
    std::unique_ptr<CFMSys> copy(unit.fms.clone());
    EXPECT_EQ(copy->screen, CFMSys::kDisplayMenu);
    EXPECT_EQ(copy->cellWidth, 10);
    EXPECT_EQ(copy->pixelBuffer(), nullptr) << "a clone has no buffer until its gauge gives it one";
    EXPECT_EQ(rowOf(*copy, 2), rowOf(unit.fms, 2));

    // Writes a number that stands for no page straight into the state, as a saved file could hold.
    // The next poll replaces it with the init page.
    unit.fms.screen = 6;
    unit.step(0.05f);
    EXPECT_EQ(unit.fms.screen, CFMSys::kInit);
}

TEST(FmsState, AGetdAddressedToTheUnitAnswersTheSubsystemItself) {
    CFMSys fms;
    // The same request is sent with the matching hardware kind and with 0. The data tag fits both
    // times, so only the kind can make the second one go unanswered.
    for (const std::int32_t hardwareKind : {std::int32_t{hardware::OTHER}, std::int32_t{0}}) {
        EventMessage message;
        message.group = makeTag("ufms");
        message.setAddressPart(kAddressHardware, hardwareKind);
        message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("ufms")));
        const int answer = fms.receiveMessage(kMessageGetData, message.group, message);
        void* pointer = nullptr;
        if (hardwareKind == hardware::OTHER) {
            EXPECT_EQ(answer, 1);
            ASSERT_TRUE(message.getVoidPointer(pointer));
            // The reply carries the address of the unit itself and not a copy, so whoever asked
            // works on the live object.
            EXPECT_EQ(pointer, &fms);
        } else {
            EXPECT_EQ(answer, 0) << "another hardware kind is not ours";
        }
    }
}

// ---- pages ----

// A vehicle whose speed and wind the tests set.
class FmsVehicle : public CVehicle {
public:
    void setWind(const SVector& term) { windTerm_ = term; }
    // The whole speed lies along z, which is north for the legs that planOf builds at course 0.
    // Vehicle and leg therefore run the same way.
    void setSpeed(double feetPerSecond) { setAirVelocityWorld(SVector(0.0, 0.0, feetPerSecond)); }
};

CFPWaypoint* namedWaypoint(const char* id, const SPosition& where) {
    auto* w = new CFPNavaidWaypoint;
    // Puts the identifier straight into the navaid's raw record at offset 14. Just its characters
    // are copied, without a closing zero.
    std::memcpy(w->record + 14, id, std::strlen(id));
    w->position = where;
    return w;
}

struct FmsOnAVehicle {
    FmsOnAVehicle() {
        situation.world().situationTime.setDate(6, 15, 2026);
        situation.world().situationTime.setTime(12, 0, 0, 0);
        // Positions are in arc-seconds, with longitude counted east from 0 to 360 degrees. 285
        // degrees east is 75 degrees west, which the init page has to work out.
        vehicle.setPosition(makePosition(45.5 * 3600.0, 285.0 * 3600.0, 1000.0));
        // With no variation, magnetic courses equal true ones.
        vehicle.setMagneticVariation(0.0);
        // The pages reach the vehicle, and through it the flight plan, by the owner. It is set
        // before power-up, as powerUp already polls the unit.
        unit.fms.setOwner(&vehicle);
        unit.powerUp();
    }
    CFlightPlan& planOf(int count, double spacingFeet = 30000.0) {
        CFlightPlan& plan = *attachFlightPlan(vehicle);
        // The first waypoint lies exactly at the vehicle and each further one is spacingFeet due
        // north of the last, so the distance to the second is the spacing itself.
        SPosition at = vehicle.position();
        for (int i = 0; i < count; ++i) {
            char id[8];
            std::snprintf(id, sizeof id, "WP%d", i + 1);
            plan.waypoints.append(namedWaypoint(id, at));
            SPosition next;
            next.setFromCourseDistance(at, spacingFeet, 0.0);
            at = next;
        }
        // The list counts from 1. The current leg thus runs from the first waypoint to the second,
        // and the third, if there is one, is the waypoint after next.
        plan.cursor.setPosition(1);
        return plan;
    }
    // A page is drawn by a poll and not by setScreen, so the short step has to come before any row
    // is read.
    std::string show(int screen) {
        unit.fms.setScreen(screen);
        unit.step(0.05f);
        return rowOf(unit.fms, 0);
    }
    // Members are destroyed in reverse order, so the unit goes before the vehicle it points to,
    // and the vehicle before the situation.
    ScopedSituation situation;
    FmsVehicle vehicle;
    PoweredFms unit;
};

TEST(FmsPages, TheInitPageShowsTheDateTimeAndPosition) {
    FmsOnAVehicle rig;
    rig.show(CFMSys::kInit);
    EXPECT_EQ(rowOf(rig.unit.fms, 2), "INITIAL POS    15-JUN-26");
    EXPECT_EQ(rowOf(rig.unit.fms, 4), "N  45 30.0      12:00:00");
    EXPECT_EQ(rowOf(rig.unit.fms, 5).substr(0, 10), "W  75  0.0");
}

TEST(FmsPages, FivePerFlightPlanPageThenTheSummary) {
    FmsOnAVehicle rig;
    rig.planOf(5);
    // Five waypoints fill exactly one page. The title's slash stands at column 15 with the page
    // number before it and the count after it.
    EXPECT_EQ(rig.show(CFMSys::kFlightPlan), "      FPL     1/ 1 \x01    ");
    EXPECT_EQ(rowOf(rig.unit.fms, 2).substr(0, 6), " 1 WP1");
    EXPECT_EQ(rowOf(rig.unit.fms, 10).substr(0, 6), " 5 WP5");
    // Key 11 goes forward and key 5 back. One step past the last list page is the summary.
    rig.unit.fms.functionKey(11);
    rig.unit.step(0.05f);
    EXPECT_EQ(rowOf(rig.unit.fms, 0).substr(0, 18), "      FPL  SUMMARY");
    EXPECT_EQ(rowOf(rig.unit.fms, 2).substr(1, 3), "WP1");
    EXPECT_EQ(rowOf(rig.unit.fms, 2).substr(19, 3), "WP5");
    // A further press would make the page 2. Drawing brings it back to 1, so a single press of key
    // 5 is enough to return to the list.
    rig.unit.fms.functionKey(11);
    rig.unit.step(0.05f);
    EXPECT_EQ(rig.unit.fms.page, 1) << "the page stops at the page count";
    rig.unit.fms.functionKey(5);
    rig.unit.step(0.05f);
    EXPECT_EQ(rowOf(rig.unit.fms, 0).substr(13, 5), " 1/ 1");
}

TEST(FmsPages, EightWaypointsADirectToPage) {
    struct Case {
        int waypoints;
        const char* pages;
    };
    // Eight waypoints still fit one page and the ninth opens a second. With 0 no plan is attached
    // at all, and the title keeps its bare slash.
    for (const Case c : {Case{8, " 1/ 1"}, Case{9, " 1/ 2"}, Case{0, "  /  "}}) {
        FmsOnAVehicle rig;
        if (c.waypoints) rig.planOf(c.waypoints);
        EXPECT_EQ(rig.show(CFMSys::kDirectTo).substr(11, std::strlen(c.pages)), c.pages) << c.waypoints;
        if (c.waypoints) {
            EXPECT_EQ(rowOf(rig.unit.fms, 2).substr(0, 6), " 1>WP1");
        }
    }
}

TEST(FmsPages, TheEntryFieldBrightensEachChannelUpTo255) {
    FmsOnAVehicle rig;
    rig.show(CFMSys::kDirectTo);
    const CFMSys& fms = rig.unit.fms;
    // A pixel row just inside text row 1, where the entry field starts at column 13. The empty
    // field shows the background 0x303040 with 0x40 added to each channel, and column 12 shows it
    // unchanged.
    const int y = fms.originY + fms.cellHeight + 1;
    EXPECT_EQ(fms.pixelAt(fms.originX + 13 * fms.cellWidth, y), 0x707080u);
    EXPECT_EQ(fms.pixelAt(fms.originX + 12 * fms.cellWidth, y), CFMSys::kBackground);
    rig.unit.fms.letterKey(22);  // W
    rig.unit.step(0.05f);
    // The field's text is green: its inked pixels 0x00FE00 before the grey is added.
    bool inked = false;
    for (int x = fms.originX + 13 * fms.cellWidth; x < fms.originX + 14 * fms.cellWidth; ++x)
        for (int yy = fms.originY + fms.cellHeight; yy < fms.originY + 2 * fms.cellHeight; ++yy) {
            // Green 0xFE plus 0x40 would be 0x13E. Held at 0xFF it leaves red at 0x40, whereas a
            // plain sum of the words would carry into red and give 0x41.
            inked = inked || fms.pixelAt(x, yy) == 0x40FF40;
        }
    EXPECT_TRUE(inked) << "full green stops at 255 and carries nothing into red";
}

struct NavCase {
    double secondsToGo;  // at 100 ft/s
    double windTowardTo;  // the wind term along the leg, ft/s
    const char* toGo;
};

TEST(FmsPages, TheNavPageTimeToGo) {
    // 3630 seconds is 60:30, the last minute that is shown, and 3660 is 61 minutes. Wind 95 leaves
    // a closing speed of 5 ft/s, too slow for a time. Wind 300 makes it -200, and the negative
    // time counts as a huge one.
    for (const NavCase c : {NavCase{3630.5, 0.0, "60:30"}, NavCase{3660.5, 0.0, "++:++"}, NavCase{600.5, 95.0, "--:--"},
                            NavCase{600.5, 300.0, "++:++"}}) {
        FmsOnAVehicle rig;
        CFlightPlan& plan = rig.planOf(2, 100.0 * c.secondsToGo);
        (void)plan;
        rig.vehicle.setSpeed(100.0);
        rig.vehicle.setWind(SVector(0.0, 0.0, c.windTowardTo));
        rig.show(CFMSys::kNav);
        EXPECT_EQ(rowOf(rig.unit.fms, 3).substr(12, 5), c.toGo) << c.secondsToGo << " " << c.windTowardTo;
    }
}

TEST(FmsPages, TheNavPageDifferenceAtTheWaypointAfterNext) {
    struct Case {
        int plannedLate;  // seconds after the estimate
        const char* shown;
    };
    for (const Case c : {Case{99 * 60 + 59, "99+59"}, Case{100 * 60, "+++++"}, Case{-(5 * 60 + 7), "05-07"}}) {
        FmsOnAVehicle rig;
        // The extra half foot keeps rounding from turning 600 seconds into 599. Two legs then give
        // 1200 seconds, a clean 20 minutes.
        CFlightPlan& plan = rig.planOf(3, 60000.5);  // 600.005 s a leg at 100 ft/s
        rig.vehicle.setSpeed(100.0);
        // The estimate is now plus 20 minutes (the seconds are dropped).
        CQelTime planned = rig.situation.world().situationTime;
        planned.setTime(12, 20, 0, 0);
        const int late = c.plannedLate;
        // The duration is given as a positive number of seconds, so an earlier plan is reached by
        // subtracting.
        planned = late >= 0 ? planned.plus(SDuration(0, 0, 0, 0, 0, late, 0))
                            : planned.minus(SDuration(0, 0, 0, 0, 0, -late, 0));
        // Entry 3 is the waypoint after next, as the cursor stands at 1.
        plan.waypoints.at(3)->arrivalTime = planned;
        rig.show(CFMSys::kNav);
        EXPECT_EQ(rowOf(rig.unit.fms, 5).substr(12, 5), c.shown) << late;
    }
}

TEST(FmsPages, TheCrossTrackErrorKeepsTwoDecimalsUpToTenMiles) {
    struct Case {
        double offsetNm;  // east of a northbound leg
        const char* shown;
    };
    for (const Case c : {Case{10.5, "R10.5"}, Case{9.9, "R9.90"}, Case{-10.5, "L10.50"}}) {
        FmsOnAVehicle rig;
        // On the equator a flat offset and a great-circle one agree closely.
        rig.vehicle.setPosition(makePosition(0.0, 36000.0, 1000.0));
        CFlightPlan& plan = rig.planOf(2, 60000.0);
        SPosition beside;
        beside.setFromCourseDistance(plan.waypoints.at(1)->position, std::fabs(c.offsetNm) * 6076.0,
                                     c.offsetNm > 0 ? 3.14159265358979323846 / 2 : 3 * 3.14159265358979323846 / 2);
        // Now the vehicle leaves the leg, moved square to it from the first waypoint, east for a
        // positive offset and west for a negative one. The factor 6076 is the one the page divides
        // by.
        rig.vehicle.setPosition(beside);
        rig.show(CFMSys::kNav);
        EXPECT_EQ(rowOf(rig.unit.fms, 8).substr(7, std::strlen(c.shown)), c.shown) << c.offsetNm;
    }
}

}  // namespace
