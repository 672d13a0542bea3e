#include "ui/gps/gpssetpages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/sim/testing/situation_testing.h"
#include "core/subsystems/fuelselect.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_screen.h"

namespace {

struct SetBench {
    SetBench() {
        gps.setActive(1);
        gps.initialiseUnit();
        // Status 4 is what the fuel-on-board page sets as the start sequence ends, so the pages
        // here answer as on a running unit. The cursor is off so that the knob changes sub-pages
        // unless a test turns it on.
        gps.setStatus(4);
        gps.cursorOn = 0;
    }
    std::string drawn(CGPSPage& page, int row, int column, int count) {
        // The old frame is destroyed before the new one is built. With the assignment alone the
        // new frame would be constructed first and the old one's destructor would run after it.
        frame.reset();
        frame = std::make_unique<MappedFrame>(322, 78, 32);
        gps.CContainer::updateClip();
        page.draw();
        return gpsRowText(*frame, row, column, count);
    }
    void showSubPage(int n) {
        gps.showPage(&gps.setPage);
        // Assigning the number tells the page nothing, so subPageChanged() is called by hand to
        // let it show and hide its fields.
        gps.setPage.currentSubPage = n;
        gps.setPage.subPageChanged();
    }

    // Members are destroyed in reverse order: the frame goes first, then the receiver, and the
    // font, draw state, world and blink phase last, so they outlive the receiver that draws with
    // them.
    ScopedDigitFont font{identityDigitFont()};
    ScopedDrawState drawState;
    ScopedSituation world;
    ScopedGPSBlink blink{0.0f};
    CKLN89GPSRadio gps;
    std::unique_ptr<MappedFrame> frame;
};

}  // namespace

TEST(GPSSetPage, EachSubPageShowsOnlyItsOwnSettings) {
    SetBench bench;
    CGPSPageSET& set = bench.gps.setPage;
    struct Case {
        int subPage;
        std::vector<CGPSPageField*> shown;
    };
    const Case cases[] = {
        {1, {}},
        {2, {&set.timeZone, &set.magneticVariation}},
        {5, {&set.firstCharacter}},
        {6, {&set.minimumRunwayLength, &set.runwaySurface}},
        {8, {&set.distanceUnits, &set.baroUnits, &set.altitudeUnits}},
        {11, {&set.minimumBrightness}},
    };
    const std::vector<CGPSPageField*> all = {&set.timeZone,       &set.magneticVariation,   &set.turnAnticipation,
                                             &set.firstCharacter, &set.minimumRunwayLength, &set.runwaySurface,
                                             &set.airspaceAlert,  &set.alertBuffer,         &set.distanceUnits,
                                             &set.baroUnits,      &set.altitudeUnits,       &set.minimumBrightness};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subPage);
        bench.showSubPage(c.subPage);
        for (CGPSPageField* field : all) {
            // Fields that are not listed must be hidden, so a field left over from the sub-page
            // shown before fails the case as much as a missing one does.
            const bool wanted = std::find(c.shown.begin(), c.shown.end(), field) != c.shown.end();
            EXPECT_EQ(field->isVisible(), wanted) << field->row << "," << field->column;
        }
    }
    // The features the unit does not model hide their fields again as they draw.
    for (int n : {4, 7}) {
        bench.showSubPage(n);
        // What is drawn does not matter here; the draw itself is what hides the fields again, so
        // the check has to come after it.
        bench.drawn(set, 0, 0, 1);
        EXPECT_FALSE(set.turnAnticipation.isVisible());
        EXPECT_FALSE(set.alertBuffer.isVisible());
    }
}

TEST(GPSSetPage, TheNearestAirportCriteriaStartAtFiveThousandFeetOfAnySurface) {
    SetBench bench;
    CGPSPageSET& set = bench.gps.setPage;
    EXPECT_EQ(set.minimumRunwayLength.getValue(), 5000);
    EXPECT_EQ(set.runwaySurface.state, 1);
    bench.showSubPage(6);
    EXPECT_EQ(bench.drawn(set, 2, 7, 7), "Length:");
    EXPECT_EQ(bench.drawn(set, 2, 20, 2), "ft");
    EXPECT_STREQ(set.runwaySurface.text(), "ANY");
    set.runwaySurface.setState(0);
    bench.drawn(set, 0, 0, 1);
    EXPECT_STREQ(set.runwaySurface.text(), "HRD");
    struct Case {
        int entered, kept;
    };
    // Entries are held to 1000 to 5000 feet and to whole hundreds: 6000 becomes 5000, 900 becomes
    // 1000 and 2340 becomes 2300.
    for (const Case& c : {Case{6000, 5000}, Case{900, 1000}, Case{2340, 2300}}) {
        set.minimumRunwayLength.setValue(c.entered);
        EXPECT_EQ(set.minimumRunwayLength.getValue(), c.kept) << c.entered;
    }
}

TEST(GPSSetPage, DefaultShowsOnlyAtBrightnessFourAndTheBusVoltageHasOneDecimal) {
    SetBench bench;
    CGPSPageSET& set = bench.gps.setPage;
    bench.showSubPage(11);
    struct Case {
        int level;
        const char* shown;
    };
    // Seven blanks are as long as "Default", so the other levels prove that the whole word is
    // absent.
    for (const Case& c : {Case{4, "Default"}, Case{3, "       "}, Case{5, "       "}, Case{9, "       "}}) {
        set.minimumBrightness.setValue(c.level);
        EXPECT_EQ(bench.drawn(set, 3, 15, 7), c.shown) << c.level;
    }
    bench.showSubPage(10);
    // 13.75 is exact in binary, a true tie between 13.7 and 13.8, and the expected text takes the
    // upper one. The number ends in the same cell for 13.8 and 0.0, just before the V.
    bench.gps.setVoltage(13.75f);
    EXPECT_EQ(bench.drawn(set, 1, 7, 16), "Bus Volt   13.8V");
    bench.gps.setVoltage(0.0f);
    EXPECT_EQ(bench.drawn(set, 1, 7, 16), "Bus Volt    0.0V");
}

TEST(GPSAltPage, ShowsThePressureInInchesAndTheAltButtonGoesBack) {
    SetBench bench;
    // The page before must be a known one, since the second press of the button is expected to
    // return to it.
    bench.gps.showPage(&bench.gps.vorPage);
    bench.gps.command(CKLN89GPSRadio::kAltButton);
    ASSERT_EQ(bench.gps.currentPage, &bench.gps.altPage);
    EXPECT_EQ(bench.drawn(bench.gps.altPage, 0, 9, 12), "BARO: 29.92\"") << "the standard pressure without weather";
    EXPECT_EQ(bench.drawn(bench.gps.altPage, 2, 9, 8), "MSA   NA");
    bench.gps.command(CKLN89GPSRadio::kAltButton);
    EXPECT_EQ(bench.gps.currentPage, &bench.gps.vorPage) << "back to the page before";
}

namespace {
// A fuel computer with set readings, pounds and pounds per second.
class CSetFuel : public CFuelManagement {
public:
    double getFuelOnboard() const override { return onBoard; }
    double getTotalFuelFlow() const override { return flow; }
    double onBoard = 0.0;
    double flow = 0.0;
};
}  // namespace

TEST(GPSOthPage, FuelFlowAndUsedFuelRoundUpInTheFuelUnit) {
    SetBench bench;
    CSetFuel fuel;
    // The receiver only borrows the fuel computer. It is declared after the bench and so destroyed
    // before it, which is why the pointer is cleared at the end of the test.
    bench.gps.fuelManagement = &fuel;
    fuel.onBoard = 100.0;
    fuel.flow = 0.01;
    CGPSPageOTH& oth = bench.gps.othPage;
    oth.setOwner(&bench.gps);
    bench.gps.showPage(&oth);
    struct Case {
        int units;
        const char* flow;
    };
    oth.currentSubPage = 9;
    oth.subPageChanged();
    // 0.01 pounds per second times 3600 is 36 pounds per hour, which unit 1 shows unchanged; units
    // 0 and 4 show the same flow converted.
    for (const Case& c : {Case{1, "   36"}, Case{0, "    6"}, Case{4, "   17"}}) {
        bench.gps.fuelUnits = c.units;
        EXPECT_EQ(bench.drawn(oth, 3, 18, 5), c.flow) << c.units;
    }
    bench.gps.fuelUnits = 1;
    oth.currentSubPage = 10;
    oth.subPageChanged();
    // The page has seen 100 pounds by now, so 80 on board means 20 used.
    fuel.onBoard = 80.0;
    EXPECT_EQ(bench.drawn(oth, 3, 18, 5), "   20");
    fuel.onBoard = 150.0;  // refuelled
    // This draw also lets the page record 150 as the new starting fuel. Without it the next
    // reading would be measured from 100 and show nothing used; with it, 150 - 139.5 = 10.5 rounds
    // up to 11.
    EXPECT_EQ(bench.drawn(oth, 3, 18, 5), "    0");
    fuel.onBoard = 139.5;
    EXPECT_EQ(bench.drawn(oth, 3, 18, 5), "   11") << "measured from the larger fuel, rounded up";
    bench.gps.fuelManagement = nullptr;
}

TEST(GPSOthPage, FuelTextsFallBackToDashes) {
    SetBench bench;
    CSetFuel fuel;
    bench.gps.fuelManagement = &fuel;
    fuel.onBoard = 50.0;
    CGPSPageOTH& oth = bench.gps.othPage;
    bench.gps.fuelUnits = 1;
    bench.gps.showPage(&oth);
    oth.currentSubPage = 7;
    oth.subPageChanged();
    EXPECT_EQ(bench.drawn(oth, 2, 7, 16), "Fuel Req   -----") << "no guidance";
    EXPECT_EQ(bench.drawn(oth, 3, 7, 16), "Ldg Fuel OB-----");
    EXPECT_EQ(bench.drawn(oth, 1, 7, 16), "Fuel OB:      50");
    oth.currentSubPage = 8;
    oth.subPageChanged();
    EXPECT_TRUE(oth.fuelReserve.isVisible());
    // With 50 pounds on board and a reserve of 60 nothing is left to burn, so endurance and range
    // have no value to show.
    oth.fuelReserve.setValue(60);
    EXPECT_EQ(bench.drawn(oth, 1, 7, 16), "Endurance  --:--") << "less fuel than the reserve";
    EXPECT_EQ(bench.drawn(oth, 2, 7, 16), "Range     ----nm");
    EXPECT_EQ(bench.drawn(oth, 3, 7, 16), "NM/          0.0") << "nothing flows";
    bench.gps.fuelManagement = nullptr;
}

TEST(GPSOthPage, TheEmptyListsDoNotScrollAndALineClickSelectsIt) {
    SetBench bench;
    CGPSPageOTH& oth = bench.gps.othPage;
    bench.gps.showPage(&oth);
    oth.currentSubPage = 4;
    oth.subPageChanged();
    // The cursor decides what the knob does: while it is on the knob scrolls the list, and once it
    // is off the same event moves from sub-page 4 to 5.
    bench.gps.cursorOn = 1;
    oth.handleEvent(kGPSEventKnobRight);
    EXPECT_EQ(oth.firstUserLine, 0);
    EXPECT_EQ(oth.currentSubPage, 4) << "the knob scrolls in cursor mode";
    SMouseNotice click;
    click.set(&oth.lineFields[1], kMouseClick, 0.0f, kButtonLeft, 0, 0, 1);
    oth.mouseNotice(click);
    EXPECT_EQ(oth.selectedLine, 1);
    // A click that comes from the page itself rather than from one of its line fields clears the
    // selection, and -1 stands for no line.
    click.set(&oth, kMouseClick, 0.0f, kButtonLeft, 0, 0, 1);
    oth.mouseNotice(click);
    EXPECT_EQ(oth.selectedLine, -1);
    bench.gps.cursorOn = 0;
    oth.handleEvent(kGPSEventKnobRight);
    EXPECT_EQ(oth.currentSubPage, 5);
}
