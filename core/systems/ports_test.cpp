/*
 * Checks the port manager and its ports by reading short tag texts, feeding in air data and ice
 * time, and comparing the answers with values worked out by hand. Most cases share one vehicle
 * with a pitot and two statics in group 1. The ice settings and the random generator are global,
 * so the cases that depend on them set or seed them first. Later cases cover writing, reading
 * back, cloning and included files, and the last one reads the ports through real instruments.
 */
#include "core/systems/ports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/includefile.h"
#include "core/object/eventmsg.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/subsystems/airdatav1.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/weather/air.h"
#include "platform/random.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/testing/scoped_value.h"

namespace {

// Sea-level air in the units updatePressure takes: psf, slugs/ft^3 and ft/s.
constexpr double kSeaLevel = 2116.2;
constexpr double kDensity = 0.0023769;
constexpr double kSound = 1116.4;

// The left static gives its group with `grup` and the right one with `gNum`; both land in group 1.
// `inie` gives the right static its pressure offset and also keeps it free of ice, so ports 2 and
// 3 behave differently throughout.
const char* kPitotAndTwoStatics =
    "<port>\n<bgno>\n<type>\nPITOT\n<bPos>\n3\n0\n2\n<gNum>\n1\n<endo>\n"
    "<port>\n<bgno>\n<type>\nSTATIC\n<face>\nLEFT\n<grup>\n1\n<endo>\n"
    "<port>\n<bgno>\n<type>\nSTATIC\n<face>\nRIGHT\n<gNum>\n1\n<inie>\n<endo>\n"
    "<endo>\n";

// Settings of the test's own while alive.
struct ScopedPortSettings {
    ScopedPortSettings(int ignore, int message) : ignore_(ignorePitotIce, ignore), message_(enableIcingMessage, message) {}
    ScopedValue<int> ignore_, message_;
};

// The caller owns the result. Port 1 is the pitot, port 2 the left static and port 3 the right
// static, in the order of the text.
CPortManager* pitotAndTwoStatics() {
    auto* manager = new CPortManager;
    readText(*manager, kPitotAndTwoStatics);
    return manager;
}

TEST(Ports, APitotSensesTheRamPressureOfTheFlowMeetingItsFace) {
    std::unique_ptr<CPortManager> ports(pitotAndTwoStatics());
    ports->updatePressure(kSeaLevel, kDensity, kSound, SVector(0.0, 0.0, 200.0), SVector());
    // Half density times speed squared, raised by a factor that uses half the speed over the speed
    // of sound: 47.54 psf times 1.004, or about 47.7 psf at 200 ft/s.
    const double ram = 0.5 * kDensity * 200.0 * 200.0 * std::sqrt(1.0 + std::pow(100.0 / kSound, 2.0));
    EXPECT_NEAR(ports->getPitotPressure(1), kSeaLevel + ram, 1e-3);
    // The statics face sideways: no flow meets them; the one with the offset reads 0.05 inHg more.
    EXPECT_FLOAT_EQ(ports->port(2)->sensedPressure(), static_cast<float>(kSeaLevel));
    EXPECT_NEAR(ports->port(3)->sensedPressure(), kSeaLevel + 3.536, 1e-3);
    // A group answers with the highest reading among its working ports, so the offset static at
    // 2119.736 wins over the plain one at 2116.2.
    EXPECT_NEAR(ports->getStaticPressure(1), kSeaLevel + 3.536, 1e-3);
    EXPECT_EQ(ports->getPitotPressure(2), 0.0f);  // no such group

    // A yaw rate moves the air at the nose port: ω × r adds to the flow along its face.
    ports->updatePressure(kSeaLevel, kDensity, kSound, SVector(0.0, 0.0, 200.0), SVector(0.0, 10.0, 0.0));
    const double flow = 200.0 - 10.0 * 3.0;  // (0, 10, 0) × (3, 0, 2) has z = -30
    EXPECT_NEAR(ports->getPitotPressure(1),
                kSeaLevel + 0.5 * kDensity * flow * flow * std::sqrt(1.0 + std::pow(flow / 2.0 / kSound, 2.0)), 1e-3);
    // Flow into the right static's face raises it.
    ports->updatePressure(kSeaLevel, kDensity, kSound, SVector(50.0, 0.0, 0.0), SVector());
    // 50 ft/s along +x adds about 2.97 psf to the port facing right. The left port faces -x, so
    // the flow leaves its face and it stays at static pressure instead of dropping below it.
    EXPECT_GT(ports->port(3)->sensedPressure(), kSeaLevel + 3.536 + 2.0);
    EXPECT_FLOAT_EQ(ports->port(2)->sensedPressure(), static_cast<float>(kSeaLevel));
}

// PITOT and STATIC set a facing as well as a type, so the later tag wins: RIGHT followed by STATIC
// ends at (0, 1, 0). An unknown face word also gives (0, 1, 0), while an unknown type word resets
// the type and leaves the facing alone.
TEST(Ports, TypeAndFaceSetTheFacingInTheOrderGiven) {
    const struct {
        const char* body;
        std::int32_t type;
        SVector facing;
    } cases[] = {
        {"<type>\nPITOT\n", CPort::kPitot, SVector(0, 0, 1)},
        {"<type>\nSTATIC\n", CPort::kStatic, SVector(0, 1, 0)},
        {"<type>\nPITOT\n<face>\nLEFT\n", CPort::kPitot, SVector(-1, 0, 0)},
        {"<face>\nRIGHT\n<type>\nSTATIC\n", CPort::kStatic, SVector(0, 1, 0)},
        {"<type>\nPITOT\n<face>\nSideways\n", CPort::kPitot, SVector(0, 1, 0)},
        {"<type>\npitot\n", CPort::kUnknown, SVector(0, 0, 0)},  // exact text only
        {"<type>\nSTATIC\n<type>\nvane\n", CPort::kUnknown, SVector(0, 1, 0)},
    };
    for (const auto& c : cases) {
        CPort port;
        readText(port, std::string(c.body) + "<endo>\n");
        EXPECT_EQ(port.getType(), c.type) << c.body;
        EXPECT_EQ(port.facing().x, c.facing.x) << c.body;
        EXPECT_EQ(port.facing().y, c.facing.y) << c.body;
        EXPECT_EQ(port.facing().z, c.facing.z) << c.body;
    }
}

TEST(Ports, AReadBlockageIsAFraction) {
    ScopedPortSettings settings(0, 2);
    ScopedFlightEvents events;
    const struct {
        const char* value;
        double blockage;
    } cases[] = {{"0.35", 0.35}, {"1e308", 1.0}, {"-3", 0.0}, {"nan", 0.0}, {"1", 1.0}};
    for (const auto& c : cases) {
        CPort port;
        readText(port, std::string("<type>\nPITOT\n<iced>\n") + c.value + "\n<endo>\n");
        EXPECT_EQ(port.iceBlockage(), c.blockage) << c.value;
        // A step of zero seconds grows no ice but still brings the reported figure up to date:
        // 0.35 is reported as 30, rounded down to a whole ten.
        port.updateIce(0.0);
        EXPECT_EQ(port.reportedPercent(), static_cast<int>(c.blockage * 10.0) * 10) << c.value;
    }
}

TEST(Ports, AnIcedPortStopsAtNinetyFivePercentAndKeepsItsLastReading) {
    ScopedPortSettings settings(0, 0);
    std::unique_ptr<CPortManager> ports(pitotAndTwoStatics());
    ports->updatePressure(kSeaLevel, kDensity, kSound, SVector(0.0, 0.0, 200.0), SVector());
    const float before = ports->getPitotPressure(1);
    ports->port(1)->setIcing(1);
    // With the default ten seconds to a full blockage, 0.1 s adds 0.01. After 94 steps the port is
    // at 0.94 and still works; the next step takes it to 0.95.
    for (int i = 0; i < 94; ++i) ports->updateIce(0.1);
    EXPECT_TRUE(ports->port(1)->isWorking());
    ports->updateIce(0.1);
    EXPECT_NEAR(ports->port(1)->iceBlockage(), 0.95, 1e-9);
    EXPECT_TRUE(ports->port(1)->isFailed());
    ports->updatePressure(kSeaLevel, kDensity, kSound, SVector(0.0, 0.0, 300.0), SVector());
    EXPECT_EQ(ports->port(1)->sensedPressure(), before);
    EXPECT_EQ(ports->getPitotPressure(1), 0.0f);  // no other working pitot in the group
    EXPECT_EQ(ports->hasPitotPort(1), 0);
    EXPECT_EQ(ports->hasStaticPort(1), 1);  // statics keep theirs: they were never given icing

    ports->updateIce(1.0);  // a full blockage
    // A nonzero argument is stored and returned as 1. The port is still in icing, yet the heater
    // takes off 0.5 in half a second, so no ice grows while it is on. Starting from exactly 1.0
    // also shows that the blockage stopped there and did not reach 1.05.
    EXPECT_EQ(ports->setHeater(1, 7), 1);
    ports->updateIce(0.5);
    EXPECT_NEAR(ports->port(1)->iceBlockage(), 0.5, 1e-9);
    ports->updateIce(0.5);  // the heater clears it in one second
    EXPECT_EQ(ports->port(1)->iceBlockage(), 0.0);
    EXPECT_TRUE(ports->port(1)->isWorking());
}

TEST(Ports, PortsThatNeverIceAndTheIgnoreSettingStayClear) {
    {
        ScopedPortSettings settings(0, 0);
        std::unique_ptr<CPortManager> ports(pitotAndTwoStatics());
        ports->port(3)->setIcing(1);  // `inie` also means it never ices
        EXPECT_EQ(ports->port(3)->icing(), 0);
        // Twenty seconds is twice the time a full blockage takes, so a port that could ice would
        // be blocked by now.
        ports->updateIce(20.0);
        EXPECT_EQ(ports->port(3)->iceBlockage(), 0.0);
    }
    ScopedPortSettings settings(1, 2);
    ScopedFlightEvents events;
    std::unique_ptr<CPortManager> ports(pitotAndTwoStatics());
    ports->port(1)->setIcing(1);
    ports->updateIce(20.0);
    EXPECT_EQ(ports->port(1)->iceBlockage(), 0.0);
    EXPECT_EQ(events.count("Pice"), 0);
}

TEST(Ports, IceWarningsFollowTheBlockageInStepsOfTenPercentUpAndDown) {
    for (int setting : {2, 1, 0}) {
        ScopedPortSettings settings(0, setting);
        ScopedFlightEvents events;
        CPortManager ports;
        readText(ports, "<port>\n<bgno>\n<type>\nPITOT\n<endo>\n<endo>\n");
        CPort& pitot = *ports.port(1);
        pitot.setIcing(2);
        std::vector<std::string> texts;
        auto step = [&](double seconds) {
            ports.updateIce(seconds);
            // The texts are collected and then expired after each step, so a warning still on show
            // is not counted twice.
            for (const std::string& t : events.texts()) texts.push_back(t);
            events.expireAll();
        };
        step(0.5);   // 5 %: still 0
        step(1.0);   // 15 %
        step(1.0);   // 25 %
        step(0.05);  // 25.5 %: the same step
        pitot.setHeater(1);
        // The heater removes 10 % in 0.1 s, from 25.5 % to 15.5 %. Crossing down into a lower ten
        // posts a warning just as a rise does.
        step(0.1);  // 15.5 %
        if (setting != 2) {
            EXPECT_TRUE(texts.empty()) << setting;
            continue;
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"Warning: Pitot Port ice accumulation 10%",
                                                   "Warning: Pitot Port ice accumulation 20%",
                                                   "Warning: Pitot Port ice accumulation 10%"}));
        EXPECT_EQ(pitot.reportedPercent(), 10);
    }
}

TEST(Ports, ARiseOfTheIcingLevelReachesTheStaticPortsOneTimeInTen) {
    std::unique_ptr<CPortManager> ports(pitotAndTwoStatics());
    ports->port(3)->setIcing(0);
    // A fixed seed makes the count repeatable. About 400 of the 4000 rises should reach the
    // static, and the limits of 320 and 480 leave room for chance.
    platform::seedRandom(12345);
    int reached = 0;
    constexpr int kRises = 4000;
    for (int i = 0; i < kRises; ++i) {
        ports->setIcingCondition(1);
        EXPECT_EQ(ports->port(1)->icing(), 1);
        reached += ports->port(2)->icing();
        EXPECT_EQ(ports->port(3)->icing(), 0);  // never ices
        ports->setIcingCondition(0);            // a fall to 0 reaches every port
        EXPECT_EQ(ports->port(1)->icing() + ports->port(2)->icing(), 0);
    }
    EXPECT_GT(reached, kRises * 8 / 100);
    EXPECT_LT(reached, kRises * 12 / 100);

    // Each rise takes one draw of the 15-bit generator: the statics ice on a fifth tenth of
    // its range, 16384 to 19660 of 0 to 32767.
    platform::seedRandom(777);
    std::vector<int> draws;
    for (int i = 0; i < 300; ++i) draws.push_back(platform::nextRandom());
    // Seeding again replays the recorded draws inside the manager. The two stay in step only while
    // a rise takes exactly one draw and a fall to 0 takes none.
    platform::seedRandom(777);
    for (int draw : draws) {
        ports->setIcingCondition(1);
        EXPECT_EQ(ports->port(2)->icing(), draw >= 16384 && draw <= 19660 ? 1 : 0) << draw;
        ports->setIcingCondition(0);
    }

    // The same level again draws nothing and changes nothing.
    ports->setIcingCondition(2);
    // Either 0 or 2, depending on the draw, so the later checks compare with this value and not
    // with a fixed number.
    const std::int32_t staticIcing = ports->port(2)->icing();
    for (int i = 0; i < 50; ++i) ports->setIcingCondition(2);
    EXPECT_EQ(ports->port(2)->icing(), staticIcing);
    // A fall that is not to 0 reaches the pitot only.
    ports->setIcingCondition(1);
    EXPECT_EQ(ports->port(1)->icing(), 1);
    EXPECT_EQ(ports->port(2)->icing(), staticIcing);
}

TEST(Ports, DescriptionAndSavedSituationWriteWhatReadsBack) {
    std::unique_ptr<CPortManager> ports(pitotAndTwoStatics());
    ports->setHeater(1, 1);
    ports->setEnabled(2, 0);
    const std::string description = bodyText(*ports, "sveh");
    EXPECT_NE(description.find("<type>"), std::string::npos);
    EXPECT_EQ(description.find("<bPos>"), std::string::npos);  // position and group are not written
    const std::string saved = bodyText(*ports, "levl");
    EXPECT_EQ(saved.find("<type>"), std::string::npos);

    CPortManager copy;
    // The body text carries no closing tag, so the test adds the `endo` that ends the read.
    readText(copy, description + "<endo>\n");
    ASSERT_EQ(copy.ports().count(), 3u);
    EXPECT_EQ(copy.port(1)->getType(), CPort::kPitot);
    EXPECT_EQ(copy.port(3)->getType(), CPort::kStatic);
    EXPECT_EQ(copy.getHeater(1), 1);
    EXPECT_EQ(copy.isEnabled(2), 0);
    EXPECT_EQ(copy.isEnabled(3), 1);

    // A saved situation's ports are read into a description's: the running state lands on them.
    std::unique_ptr<CPortManager> reloaded(pitotAndTwoStatics());
    // Saved ports are matched to the existing ones in order, so the count stays at 3 and does not
    // become 6. The saved text holds no type, which is why port 2 must keep the one from its
    // description.
    readText(*reloaded, "<iceT>\n3\n" + saved + "<endo>\n", "levl");
    ASSERT_EQ(reloaded->ports().count(), 3u);
    EXPECT_EQ(reloaded->getHeater(1), 1);
    EXPECT_EQ(reloaded->isEnabled(2), 0);
    EXPECT_EQ(reloaded->port(2)->getType(), CPort::kStatic);
    EXPECT_EQ(reloaded->port(1)->iceTime(), 10.0f);  // the manager's iceT changes nothing
}

TEST(Ports, NumbersOutsideTheListAnswerNothing) {
    std::unique_ptr<CPortManager> ports(pitotAndTwoStatics());
    // Covers both sides of the list: 0 and -1 lie before port 1, and 4 is just past the last of
    // the three.
    for (std::int32_t n : {0, -1, 4, 1000}) {
        EXPECT_EQ(ports->setHeater(n, 1), 0) << n;
        EXPECT_EQ(ports->getHeater(n), 0) << n;
        EXPECT_EQ(ports->setEnabled(n, 1), 0) << n;
        EXPECT_EQ(ports->isEnabled(n), 0) << n;
    }
}

TEST(Ports, ACloneCarriesTheIcingLevelFileAndCopiesOfThePorts) {
    std::unique_ptr<CPortManager> ports(pitotAndTwoStatics());
    ports->setIcingCondition(3);
    ports->setHeater(2, 1);
    std::unique_ptr<CPortManager> copy(ports->clone());
    EXPECT_EQ(copy->icingLevel(), 3);
    ASSERT_EQ(copy->ports().count(), 3u);
    // Both managers own and free their ports, so the copy must hold new objects.
    EXPECT_NE(copy->port(1), ports->port(1));
    EXPECT_EQ(copy->getHeater(2), 1);
    EXPECT_EQ(copy->port(1)->icing(), ports->port(1)->icing());
}

TEST(Ports, AFileTagReadsTheWorldFileInPlaceAndIsListed) {
    std::filesystem::create_directories("world");
    std::ofstream("world/ports.psy") << "<port>\n<bgno>\n<type>\nPITOT\n<endo>\n<file>\nports.psy\n<endo>\n";
    std::ofstream("ports.psy") << "<port>\n<bgno>\n<type>\nSTATIC\n<endo>\n<endo>\n";  // outside "world"
    CPortManager ports;
    readText(ports, "<file>\nports.psy\n<file>\n..\\ports.psy\n<file>\nmissing.psy\n<endo>\n");
    // The file names itself: it is read again only down to the nesting limit; the name leaving
    // the program folder and the missing file read nothing.
    EXPECT_EQ(ports.ports().count(), static_cast<std::uint32_t>(kMaxIncludeDepth));
    // The file outside the world folder holds a static port in the default group 0, so finding one
    // here would mean that it had been read.
    EXPECT_EQ(ports.hasStaticPort(0), 0);
    StringList files;
    ports.listFiles(files);
    // The list holds the name from the last `file` tag, even though no such file exists.
    ASSERT_EQ(files.count(), 1u);
    EXPECT_STREQ(files.at(1)->text(), "world\\missing.psy");
}

TEST(Ports, InstrumentsReadTheirGroupThroughTheVehicle) {
    std::unique_ptr<CPortManager> ports(pitotAndTwoStatics());
    ScopedTestVehicleLink link;
    link.ports = ports.get();
    CTestVehicle vehicle;
    CAirspeedIndicatorV1 asi;
    CAltimeterV1 altimeter;
    for (CPitotStaticSubsystem* s :
         {static_cast<CPitotStaticSubsystem*>(&asi), static_cast<CPitotStaticSubsystem*>(&altimeter)}) {
        readText(*s, "<gNum>\n1\n<endo>\n");
        s->setOwner(&vehicle);
        s->connect();
    }
    ports->updatePressure(1760.0, 0.0017, 1077.0, SVector(0.0, 0.0, 250.0), SVector());
    // The indicator subtracts the group's highest static, 1763.536, from its pitot pressure, which
    // leaves about 49.9 psf. The airspeed below then uses the fixed density 0.002377, not the
    // 0.0017 given to the ports.
    EXPECT_NEAR(asi.getDynamicPressure(), ports->getPitotPressure(1) - (1760.0 + 3.536), 1e-3);
    EXPECT_NEAR(asi.getIndicatedAirspeed(), std::sqrt(2.0 * asi.getDynamicPressure() / 0.002377) * 0.5920663, 1e-3);
    EXPECT_NEAR(altimeter.indicatedAltitude(), pressureAltitude(static_cast<float>(1760.0 + 3.536)), 0.5);
}

}  // namespace
