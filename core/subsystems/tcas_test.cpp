/*
 * Flies a panel against placed traffic and checks what it measures, how it sorts and classifies,
 * and how it answers messages and survives saving and copying. The fixture builds a situation with
 * own aircraft in its vehicle list and reads the panel's settings from description text. Cases
 * then add vehicles at offsets from own aircraft, poll, and inspect the intruder list directly or
 * through get messages. List positions count from 1 and follow tau, not the order of adding.
 */
#include "core/subsystems/tcas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/math/position.h"
#include "core/object/eventmsg.h"
#include "core/sim/objectcache.h"
#include "core/sim/testing/situation_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

namespace {

constexpr double kMile = 6076.0;

// Own aircraft northbound at 100 ft/s at 5000 ft, a TCAS on it (1 nm zone, 70 s criterion) and
// the traffic placed around it in feet (east, up, north).
class TCASTest : public ::testing::Test {
protected:
    TCASTest() {
        own.setPosition(makePosition(45.0 * 3600.0, -73.0 * 3600.0, 5000.0));
        own.setVelocityWorld(SVector{0.0, 0.0, 100.0});
        world.world().airVehicles->append(&own);
        readText(panel, "<bgno>\n<unId>\ntcas\n<tauC>\n70\n<zone>\n1\n<vRng>\n10\n<endo>\n");
        // The owner must be set before connect, which copies it into airVehicle; without that the
        // scan returns at once.
        panel.setOwner(&own);
        panel.connect();
        panel.setActive(1);
    }
    // The situation's list holds plain pointers to vehicles that the fixture owns. The world is
    // declared first and so destroyed last, hence they are taken out before they go.
    ~TCASTest() override {
        for (auto& t : traffic) world.world().airVehicles->remove(t.get());
        world.world().airVehicles->remove(&own);
    }
    CTestVehicle& add(SVector offset, SVector velocity) {
        // Held by pointer so that the vehicle keeps its address when the vector grows; the
        // situation's list and the returned reference depend on it.
        traffic.push_back(std::make_unique<CTestVehicle>());
        CTestVehicle& t = *traffic.back();
        t.setPosition(addVector(own.position(), offset));
        t.setVelocityWorld(velocity);
        world.world().airVehicles->append(&t);
        return t;
    }
    // Searches by aircraft because the place in the list depends on tau; null when the vehicle has
    // no entry.
    const CIntruderInfo* find(const CTestVehicle& t) const {
        for (std::uint32_t i = 1; i <= panel.intruders->count(); ++i)
            if (panel.intruders->at(i)->intruder == &t) return panel.intruders->at(i);
        return nullptr;
    }
    void poll() {
        float step = 1.0f;
        panel.poll(step);
    }

    ScopedSituation world;
    CTestVehicle own;
    std::vector<std::unique_ptr<CTestVehicle>> traffic;
    CTCASPanel panel;
};

// The crossing aircraft has 6076 feet to the zone at 150 ft/s, about 40.5 s, and so beats the
// head-on one at 60.76 s to class 3. The receding one lies to the south, where own 100 and its 300
// ft/s add up to a closure of -400. Five miles is 30380 feet, inside the 36456 allowed, so for the
// last two rows the height limit of 1200 feet decides between 1 and 0.
TEST_F(TCASTest, MeasuresClosureAlongTheLineOfSightAndClassifiesByTau) {
    const struct {
        const char* what;
        SVector offset, velocity;
        float closure, tau;  // tau < 0: not closing
        std::int32_t alertClass;
    } cases[] = {
        // Head-on at equal speeds: the range shrinks at twice the speed.
        {"head-on", {0, 0, 3 * kMile}, {0, 0, -100}, 200.0f, static_cast<float>((3 * kMile - kMile) / 200.0), 2},
        {"crossing", {2 * kMile, 0, 0}, {-150, 0, 0}, 150.0f, static_cast<float>((2 * kMile - kMile) / 150.0), 3},
        // Flying along with us: no closure, so close traffic but no alert.
        {"follower", {0, 0, kMile}, {0, 0, 100}, 0.0f, -1.0f, 1},
        {"receding", {0, 0, -2 * kMile}, {0, 0, -300}, -400.0f, -1.0f, 1},
        {"1000 ft above", {5 * kMile, 1000, 0}, {0, 0, 100}, 0.0f, -1.0f, 1},
        {"1300 ft above", {5 * kMile, 1300, 0}, {0, 0, 100}, 0.0f, -1.0f, 0},
    };
    for (const auto& c : cases) add(c.offset, c.velocity);
    poll();
    ASSERT_EQ(panel.intruders->count(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const CIntruderInfo* info = find(*traffic[i]);
        ASSERT_NE(info, nullptr) << cases[i].what;
        EXPECT_NEAR(info->closure, cases[i].closure, 0.05f) << cases[i].what;
        if (cases[i].tau < 0.0f)
            EXPECT_EQ(info->tau, CIntruderInfo::kNotClosing) << cases[i].what;
        else
            EXPECT_NEAR(info->tau, cases[i].tau, 0.05f) << cases[i].what;
        EXPECT_EQ(info->alertClass, cases[i].alertClass) << cases[i].what;
        EXPECT_EQ(info->ownAircraft, &own);
    }
    for (std::uint32_t i = 2; i <= panel.intruders->count(); ++i)
        EXPECT_LE(panel.intruders->at(i - 1)->tau, panel.intruders->at(i)->tau);
    EXPECT_EQ(panel.intruders->at(1)->intruder, traffic[1].get());
}

// Taus of 10, 10, 5 and 10 go in: the 5 moves to the front and the three equal ones stay as they
// came. The panel owns the entries once inserted and frees them in its destructor.
TEST_F(TCASTest, EqualTausKeepTheirArrivalOrder) {
    CIntruderInfo* infos[4];
    for (int i = 0; i < 4; ++i) {
        infos[i] = new CIntruderInfo(&own, &own);
        infos[i]->tau = i == 2 ? 5.0f : 10.0f;
        panel.insertByTau(infos[i]);
    }
    const CIntruderInfo* expected[] = {infos[2], infos[0], infos[1], infos[3]};
    for (std::uint32_t i = 1; i <= 4; ++i) EXPECT_EQ(panel.intruders->at(i), expected[i - 1]) << i;
}

TEST_F(TCASTest, KeepsItsListWhenAloneOrInactive) {
    CTestVehicle& other = add({0, 0, 2 * kMile}, {0, 0, 0});
    poll();
    ASSERT_EQ(panel.intruders->count(), 1u);
    EXPECT_EQ(panel.intruders->at(1)->intruder, &other);
    const CIntruderInfo* before = panel.intruders->at(1);

    other.setPosition(addVector(own.position(), SVector{0, 0, 4 * kMile}));
    panel.setActive(0);
    poll();
    EXPECT_EQ(panel.intruders->at(1), before) << "an inactive panel scans nothing";

    panel.setActive(1);
    // Leaves one vehicle in the situation, below the two that a scan needs.
    world.world().airVehicles->remove(&other);
    poll();
    ASSERT_EQ(panel.intruders->count(), 1u) << "own aircraft alone";
    EXPECT_EQ(panel.intruders->at(1), before);
    // Put back so that the fixture's destructor finds it in the list when it removes the traffic.
    world.world().airVehicles->append(&other);
}

// A get or set to the panel, the UNIT word picking an intruder.
EventMessage asked(const char* tag, std::int32_t unit = 0) { return addressed("tcas", tag, 0, unit); }

// The closing aircraft, with a tau of 60.76 s, becomes unit 1 with class 3. The receding one, two
// miles off at the same height, becomes unit 2 with class 1. Units 3 and 0 pick nobody and expect
// 0.
TEST_F(TCASTest, AnswersSettingsAndEachIntruderByItsIndex) {
    add({0, 0, 3 * kMile}, {0, 0, -100});
    add({0, 0, -2 * kMile}, {0, 0, -300});
    poll();
    struct Get {
        const char* tag;
        std::int32_t unit;
        double value;
    };
    for (const Get& g : {Get{"iCnt", 0, 2}, Get{"tauC", 0, 70}, Get{"vRng", 0, 10}, Get{"dMod", 0, 0},
                         Get{"zone", 0, 1.0}, Get{"alrt", 1, 3}, Get{"iTau", 1, (3 * kMile - kMile) / 200.0},
                         Get{"iRng", 1, 3 * kMile}, Get{"alrt", 2, 1}, Get{"alrt", 3, 0}, Get{"iRng", 0, 0}}) {
        EventMessage m = asked(g.tag, g.unit);
        // A value that no row expects, so a message left without a reply cannot pass for an answer
        // of 0.
        m.setRealValue(-1.0);
        ASSERT_EQ(panel.receiveMessage(kMessageGetData, m.group, m), 1) << g.tag;
        EXPECT_NEAR(m.realValue(), g.value, 0.05) << g.tag << " " << g.unit;
    }
    EventMessage list = asked("list");
    panel.receiveMessage(kMessageGetData, list.group, list);
    void* pointer = nullptr;
    ASSERT_TRUE(list.getVoidPointer(pointer));
    EXPECT_EQ(pointer, panel.intruders);

    struct Set {
        const char* tag;
        double value, answer;
    };
    // The order matters: the mode is first set to 1, so the refused 3 and -1 both answer 1.
    for (const Set& s : {Set{"dMod", 1, 1}, Set{"dMod", 3, 1}, Set{"dMod", -1, 1}, Set{"vRng", 20, 20},
                         Set{"tauC", 30, 30}, Set{"zone", 1.5, 1.5}}) {
        EventMessage m = asked(s.tag);
        m.setRealValue(s.value);
        ASSERT_EQ(panel.receiveMessage(kMessageSetData, m.group, m), 1) << s.tag;
        EXPECT_NEAR(m.realValue(), s.answer, 1e-6) << s.tag << " " << s.value;
    }
    EXPECT_EQ(panel.displayMode, 1);
    EXPECT_EQ(panel.comfortZone, 9114);

    // Same request under another group tag: the panel passes it on and the result is 0, not
    // handled.
    EventMessage other = addressed("tcs2", "iCnt");
    EXPECT_EQ(panel.receiveMessage(kMessageGetData, other.group, other), 0);
}

// A zone from a file that no foot count holds stops at the counts there are.
TEST_F(TCASTest, AZoneBeyondEveryFootCountIsHeldToTheLargest) {
    // The last row still fits: 353437 * 6076 = 2147483212, which is 435 below the largest count,
    // so it must come through unclamped.
    const struct {
        const char* text;
        std::int32_t feet;
    } zones[] = {{"4e22", INT32_MAX}, {"-4e22", INT32_MIN}, {"353437", 2147483212}};
    for (const auto& z : zones) {
        CTCASPanel read;
        readText(read, std::string("<bgno>\n<zone>\n") + z.text + "\n<endo>\n");
        EXPECT_EQ(read.comfortZone, z.feet) << z.text;
    }
}

// The fractional zones would be lost if miles were saved as whole numbers: 0.25 is 1519 feet and
// must read back as 1519.
TEST_F(TCASTest, ZoneSurvivesASaveAsARealAndTheCopyKeepsTheTraffic) {
    const struct {
        const char* text;
        std::int32_t feet;
    } zones[] = {{"1.5", 9114}, {"2", 12152}, {"0.25", 1519}};
    for (const auto& z : zones) {
        CTCASPanel read;
        readText(read, std::string("<bgno>\n<zone>\n") + z.text + "\n<endo>\n");
        EXPECT_EQ(read.comfortZone, z.feet) << z.text;
        CTCASPanel again;
        readText(again, "<bgno>\n" + bodyText(read, "levl") + "<endo>\n", "levl");
        EXPECT_EQ(again.comfortZone, z.feet) << z.text;
    }
    const std::string body = bodyText(panel);
    EXPECT_NE(body.find("<tauC>"), std::string::npos);
    EXPECT_LT(body.find("<tauC>"), body.find("<vRng>"));
    EXPECT_LT(body.find("<vRng>"), body.find("<zone>"));
    EXPECT_LT(body.find("<zone>"), body.find("<dMod>"));

    add({0, 0, 3 * kMile}, {0, 0, -100});
    poll();
    // The copy is never polled, so its entry and the class 3 can come only from cloning; the entry
    // must be a separate object because both panels delete theirs.
    const std::unique_ptr<CTCASPanel> copy(panel.clone());
    EXPECT_EQ(copy->tauCriterion, 70);
    EXPECT_EQ(copy->comfortZone, 6076);
    EXPECT_EQ(copy->viewRange, 10);
    ASSERT_EQ(copy->intruders->count(), 1u);
    EXPECT_NE(copy->intruders->at(1), panel.intruders->at(1));
    EXPECT_EQ(copy->intruders->at(1)->alertClass, 3);
}

}  // namespace
