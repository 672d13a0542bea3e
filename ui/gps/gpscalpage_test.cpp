/*
 * Drives the CAL page of a powered receiver and checks the text it draws. Each test calls start()
 * before it touches gps, which is null until then. It sets the page's fields directly or through
 * click(), and drawn() renders one sub page into a fresh frame and reads characters back from a
 * row. The simulated clock is set by hand, so results don't depend on the real time.
 */
#include "ui/gps/gpscalpage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/navdb/dbwriter.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "platform/testing/temp_folder.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_screen.h"

namespace {

// A vehicle in air of a set temperature.
class CCalVehicle : public CVehicle {
public:
    double outsideTemperature() const override { return outsideF; }
    double outsideF = 59.0;
};

// A powered receiver in a program folder whose database holds the VORs given.
class GPSCalPageTest : public ::testing::Test {
protected:
    void start(std::vector<DBRecord> vors = {}) {
        std::filesystem::create_directories(std::filesystem::path(dir.path()) / "database");
        if (!vors.empty()) {
            ASSERT_TRUE(writeDatabase((std::filesystem::path(dir.path()) / "database").string(), navaidSchema(), vors,
                                      1000));
        }
        world.world().situationTime.setDate(12, 15, 2002);
        world.world().situationTime.setTime(10, 45, 0, 0);
        gps = std::make_unique<CKLN89GPSRadio>();
        gps->setActive(1);
        gps->initialiseUnit();
        gps->setStatus(4);
        gps->cursorOn = 0;
        gps->showPage(&gps->calPage);
    }
    std::string drawn(int subPage, int row, int column, int count) {
        CGPSPageCAL& cal = gps->calPage;
        cal.currentSubPage = subPage;
        cal.subPageChanged();
        // The old frame is destroyed before the new one is built; assigning make_unique() alone
        // would have both alive for a moment.
        frame.reset();
        frame = std::make_unique<MappedFrame>(322, 78, 32);
        gps->CContainer::updateClip();
        cal.draw();
        return gpsRowText(*frame, row, column, count);
    }
    void click(CComponent& target) {
        SMouseNotice notice = gpsClickOn(&target);
        gps->calPage.mouseNotice(notice);
    }

    // Members are destroyed in reverse order: the frame and receiver go first, while the
    // situation, draw state and font still exist.
    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
    ScopedDigitFont font{identityDigitFont()};
    ScopedDrawState drawState;
    ScopedSituation world;
    ScopedGPSBlink blink{0.0f};
    std::unique_ptr<CKLN89GPSRadio> gps;
    std::unique_ptr<MappedFrame> frame;
};

}  // namespace

TEST_F(GPSCalPageTest, TripLinesNeedTwoDifferentFoundEnds) {
    // Both ends lie on the 8 degree meridian, given in seconds of arc. Half a degree of latitude
    // is 30 minutes, so the trip is 30 nm due north.
    start({NavDBTest::navaid("AAAK", "AAA", "ALPHA", 1, 47.0 * 3600.0, 8.0 * 3600.0),
           NavDBTest::navaid("BBBK", "BBB", "BRAVO", 1, 47.5 * 3600.0, 8.0 * 3600.0)});
    CGPSPageCAL& cal = gps->calPage;
    EXPECT_EQ(drawn(1, 2, 7, 15), "----nm ESA   NA") << "KSFO and KDFW are not in this database";
    cal.setFromWaypoint("AAA");
    cal.setToWaypoint("BBB");
    const std::string track = drawn(1, 1, 8, 4);
    // std::stoi throws if dashes were drawn, so a missing track fails here. The range below wraps
    // through north to allow for variation.
    const int degrees = std::stoi(track.substr(0, 3));
    EXPECT_TRUE(degrees <= 5 || degrees >= 355) << track << ": north, magnetic";
    EXPECT_EQ(drawn(1, 2, 7, 15), "  30nm ESA   NA");
    EXPECT_EQ(drawn(1, 3, 11, 12), "kt ETE 00:13") << "30 nm at 130 kt";
    // State 1 puts the present position in place of the waypoint. Two equal ends have no direction
    // and no time, hence the dashes.
    cal.fromState.setState(1);
    cal.toState.setState(1);
    EXPECT_EQ(drawn(1, 1, 8, 4), "---^") << "both ends at the present position";
    EXPECT_EQ(drawn(1, 0, 16, 5), "P.Pos");
    EXPECT_EQ(drawn(1, 3, 11, 11), "kt ETE -:--");
    EXPECT_FALSE(cal.fromIdentifier.isVisible()) << "P.Pos stands in its place";
}

TEST_F(GPSCalPageTest, FuelRequiredShowsDashesFromTenThousandAndAtNoSpeed) {
    start({NavDBTest::navaid("AAAK", "AAA", "ALPHA", 1, 47.0 * 3600.0, 8.0 * 3600.0),
           NavDBTest::navaid("BBBK", "BBB", "BRAVO", 1, 47.5 * 3600.0, 8.0 * 3600.0)});
    CGPSPageCAL& cal = gps->calPage;
    cal.setFromWaypoint("AAA");
    cal.setToWaypoint("BBB");
    gps->fuelUnits = 1;  // pounds
    struct Case {
        int speed, flow, reserve;
        const char* shown;
    };
    // The trip is 30 nm, so the fuel is flow * 30 / speed + reserve. Second case: 999 * 0.25 + 999
    // = 1248.75, cut to 1248. Third: 999 * 30 + 999 = 30969, past the limit. Speed 0 gives no trip
    // time at all.
    const Case cases[] = {
        {120, 60, 5, "Fuel Req    19"},   // just under 15 minutes at 60 lb/h and 5 kept, truncated
        {120, 999, 999, "Fuel Req  1248"},
        {1, 999, 999, "Fuel Req  ----"},  // 30 hours
        {0, 10, 5, "Fuel Req  ----"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        cal.groundSpeed.setValue(c.speed);
        cal.fuelFlow.setValue(c.flow);
        cal.reserve.setValue(c.reserve);
        EXPECT_EQ(drawn(2, 3, 7, 14), c.shown);
    }
}

TEST_F(GPSCalPageTest, DensityAltitudeRoundsToTheNearestHundredAwayFromZero) {
    struct Case {
        double feet;
        int rounded;
    };
    // Halves go away from zero: 2450 becomes 2500 and -150 becomes -200, while -149 gives -100.
    // The function is static, so this can run before start().
    for (const Case& c : {Case{2449, 2400}, Case{2450, 2500}, Case{-150, -200}, Case{-149, -100}, Case{49.9, 0}})
        EXPECT_EQ(CGPSPageCAL::roundedDensityAltitude(c.feet), c.rounded) << c.feet;
    start();
    CGPSPageCAL& cal = gps->calPage;
    cal.pressureAltitude.setValue(0);
    cal.temperature.setValue(15);
    cal.temperatureSign.setState(0);
    EXPECT_EQ(drawn(5, 3, 14, 7), "00000ft") << "the standard day at sea level";
    cal.pressureAltitude.setValue(-300);
    // The field holds the magnitude and temperatureSign the sign, so this is -20 C. Such cold air
    // puts the density altitude well below zero.
    cal.temperature.setValue(20);
    cal.temperatureSign.setState(1);
    const std::string shown = drawn(5, 3, 14, 5);
    EXPECT_EQ(shown[0], '-') << shown;
    EXPECT_EQ(shown.substr(3, 2), "00") << shown;
    EXPECT_STREQ(cal.temperatureSign.text(), "-");
}

TEST_F(GPSCalPageTest, TheTempLabelCopiesTheOutsideAirInCelsius) {
    start();
    CCalVehicle vehicle;
    // (14 - 32) * 5 / 9 = -10 C, read back below as magnitude 10 with sign state 1.
    vehicle.outsideF = 14.0;
    gps->CGPSRadio::setOwner(&vehicle);
    CGPSPageCAL& cal = gps->calPage;
    cal.currentSubPage = 5;
    cal.subPageChanged();
    click(cal.tempLabel);
    EXPECT_EQ(cal.temperature.getValue(), 10);
    EXPECT_EQ(cal.temperatureSign.state, 1);
    // The vehicle is local and dies before the fixture's receiver, so the pointer is taken back
    // first.
    gps->CGPSRadio::setOwner(nullptr);
}

TEST_F(GPSCalPageTest, ThePolarNightHasNoSunrise) {
    start({NavDBTest::navaid("POLK", "POL", "POLAR", 1, 80.0 * 3600.0, 15.0 * 3600.0),
           NavDBTest::navaid("MIDK", "MID", "MIDDLE", 1, 40.0 * 3600.0, 0.0)});
    CGPSPageCAL& cal = gps->calPage;
    cal.sunDate.day.setValue(15);
    // Month states count from zero: 11 is December.
    cal.sunDate.month.setState(11);
    cal.sunDate.year.setValue(2002);
    cal.setSunWaypoint("POL");
    EXPECT_EQ(drawn(8, 2, 7, 16), "SUNRISE    Never");
    EXPECT_EQ(drawn(8, 3, 7, 16), "SUNSET     Never");
    cal.setSunWaypoint("MID");
    const std::string sunrise = drawn(8, 2, 7, 16);
    EXPECT_EQ(sunrise.substr(0, 12), "SUNRISE     ");
    EXPECT_EQ(sunrise.substr(12, 2), "07") << "a December morning at 40 N on Greenwich: " << sunrise;
}

TEST_F(GPSCalPageTest, ATimeLeftReadsBackTheNextFrameAndExpiresOnce) {
    start();
    CGPSPageCAL& cal = gps->calPage;
    struct Case {
        int hour, minute;
    };
    // 1:30 is added to three times: 10:45 gives 12:15 with a carry from the minutes, 10:10 gives
    // 11:40 without one, and 23:50 gives 01:20 past midnight.
    for (const Case& now : {Case{10, 45}, Case{10, 10}, Case{23, 50}}) {
        SCOPED_TRACE(now.hour * 100 + now.minute);
        world.world().situationTime.setTime(now.hour, now.minute, 0, 0);
        cal.hoursLeft.setValue(1);
        cal.minutesLeft.setValue(30);
        // The click turns the time left into an alarm time; update() then works the time left out
        // again from the clock, so the two must agree.
        click(cal.minutesLeft);
        cal.update(0.02f);
        EXPECT_EQ(cal.hoursLeft.getValue(), 1);
        EXPECT_EQ(cal.minutesLeft.getValue(), 30);
    }
    world.world().situationTime.setTime(12, 0, 0, 0);
    cal.hoursLeft.setValue(0);
    cal.minutesLeft.setValue(1);
    click(cal.minutesLeft);
    cal.update(0.02f);
    EXPECT_EQ(gps->msgPage.messages.count(), 0u);
    world.world().situationTime.setTime(12, 1, 0, 0);
    cal.update(0.02f);
    // A second update at the alarm time must not post another message.
    cal.update(0.02f);
    ASSERT_EQ(gps->msgPage.messages.count(), 1u) << "posted once";
    EXPECT_STREQ(gps->msgPage.messages.at(1)->text1.text(), "*Timer Expired");
    EXPECT_TRUE(cal.hoursLeft.isAllHyphens());
    EXPECT_EQ(cal.alarmHour.getValue(), 12) << "the alarm time stays";
}
