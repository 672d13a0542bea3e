/*
 * Checks the three sources an answer can come from: standard values, the vehicle's air and the
 * local model. Small helpers build a message addressed to the subsystem, send it directly to the
 * handler and unpack the reply, so no message dispatcher is involved. Descriptions are fed as text
 * through a memory stream. The last test steps the poll timer by hand to pin down when the
 * vehicle's conditions are copied.
 */
#include "core/subsystems/airsubsystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/sim/simobject.h"
#include "core/weather/air.h"
#include "core/weather/objweather.h"
#include "support/tag.h"

namespace {

void readText(CAirSubsystem& s, const std::string& text) {
    // The stream is given a writable buffer, so the constant text is copied first; the copy has to
    // outlive the read.
    std::string copy = text;
    CMemoryStream in(copy.data(), static_cast<std::uint32_t>(copy.size()), "sveh", 0, CStream::kTextMode);
    s.readFrom(in, 1);
}

// Sends a get (or a set with a real value) for the data tag and answers the reply.
double ask(CAirSubsystem& s, const char* dataTag, std::uint32_t group = makeTag("airS")) {
    EventMessage m;
    m.group = group;
    m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    // An unanswered message yields -1.0, which none of the expected answers uses, so a refusal can
    // be told from a value.
    if (!s.receiveMessage(kMessageGetData, group, m)) return -1.0;
    double value = 0.0;
    // Most tags reply with a real; ias_ replies with an integer, which is picked up by the
    // fallback below.
    if (m.getRealValue(value)) return value;
    return m.intValue();
}

int setReal(CAirSubsystem& s, const char* dataTag, double value) {
    EventMessage m;
    m.group = s.unitId();
    m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    m.setRealValue(value);
    return s.receiveMessage(kMessageSetData, m.group, m);
}

int setInt(CAirSubsystem& s, const char* dataTag, std::int32_t value) {
    EventMessage m;
    m.group = s.unitId();
    m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    m.setIntValue(value);
    return s.receiveMessage(kMessageSetData, m.group, m);
}

TEST(AirSubsystem, WithoutAnyModelAnswersStandardValues) {
    CAirSubsystem s;
    EXPECT_EQ(s.classTag(), makeTag("airS"));
    EXPECT_EQ(s.updateInterval(), 66.0f);
    struct Case {
        const char* tag;
        double value;
    };
    // The values are compared exactly, so the fallback constants must stay equal to these
    // literals.
    for (const Case& c :
         {Case{"dAlt", 0.0}, Case{"dRat", 1.0}, Case{"dens", 0.002377}, Case{"ias_", 1.0}, Case{"pAlt", 0.0},
          Case{"pRat", 1.0}, Case{"pres", 2116.2}, Case{"refD", 0.002377}, Case{"refP", 2116.2},
          Case{"refT", 518.6663193}, Case{"sos_", 1116.39}, Case{"tRat", 1.0}, Case{"temp", 518.6663193}})
        EXPECT_EQ(ask(s, c.tag), c.value) << c.tag;
    // other addressees are not answered; other data tags get the dependent's state
    EXPECT_EQ(ask(s, "dens", makeTag("ALT1")), -1.0);
    EXPECT_EQ(ask(s, "xxxx"), 1.0);
}

TEST(AirSubsystem, WithoutALocalModelSetsChangeNothingAndTheVehicleAnswers) {
    CAirSubsystem s;
    CSimulatedObject vehicle;
    SPosition p;
    p.altitude = 10000.0;
    vehicle.setPosition(p);
    // The position is set first because the local weather is made for the place where the vehicle
    // is at this call.
    vehicle.Prepare();  // makes its local weather at its position
    s.setOwner(&vehicle);
    ASSERT_NE(vehicle.localWeather(), nullptr);
    const double density = vehicle.localWeather()->air().getDensity();
    // Thinner air than the standard value shows that the next answer comes from the vehicle and
    // not from the fallback.
    EXPECT_LT(density, 0.002377);
    EXPECT_EQ(ask(s, "dens"), density);
    // The set is acknowledged with 1 although there is no local model to change, and the density
    // asked next stays the same.
    EXPECT_EQ(setReal(s, "pAlt", 0.0), 1);
    EXPECT_EQ(ask(s, "dens"), density);
    EXPECT_EQ(s.localAir(), nullptr);
}

TEST(AirSubsystem, LocalModelTakesSetMessages) {
    CAirSubsystem s;
    // The description also renames the unit to AIR2, so later questions must carry that group; the
    // default airS would no longer match.
    readText(s, "<bgno>\n<unId>\nAIR2\n<locl>\n<uInt>\n-3\n<endo>\n");
    EXPECT_EQ(s.unitId(), makeTag("AIR2"));
    ASSERT_NE(s.localAir(), nullptr);
    EXPECT_EQ(s.updateInterval(), 0.0f);

    EXPECT_EQ(setReal(s, "refT", 500.0), 1);  // the standard day holds
    EXPECT_EQ(ask(s, "refT", makeTag("AIR2")), 518.6663193);
    // Once the standard day is switched off, the same temperature set that was ignored above takes
    // effect.
    EXPECT_EQ(setInt(s, "ias_", 0), 1);
    EXPECT_EQ(setReal(s, "refT", 500.0), 1);
    EXPECT_EQ(setReal(s, "refP", 2000.0), 1);
    EXPECT_EQ(ask(s, "refT", makeTag("AIR2")), 500.0);
    // Surface density is derived from the pressure and temperature just set, here about 0.00233.
    EXPECT_EQ(ask(s, "refD", makeTag("AIR2")), 2000.0 / (500.0 * 53.35 * 32.174));
    EXPECT_EQ(setReal(s, "refD", 1.0), 1);  // changes nothing
    EXPECT_EQ(ask(s, "refD", makeTag("AIR2")), 2000.0 / (500.0 * 53.35 * 32.174));
    EXPECT_EQ(setReal(s, "pAlt", 36089.0), 1);
    EXPECT_EQ(s.localAir()->getAltitude(), 36089.0);
    EXPECT_LT(ask(s, "tRat", makeTag("AIR2")), 1.0);

    std::unique_ptr<CAirSubsystem> copy(s.clone());
    ASSERT_NE(copy->localAir(), nullptr);
    // Two separate models are required because the original and the copy each delete their own.
    EXPECT_NE(copy->localAir(), s.localAir());
    EXPECT_EQ(copy->unitId(), makeTag("AIR2"));
    EXPECT_EQ(copy->localAir()->getSurfaceTemperature(), 500.0);
}

TEST(AirSubsystem, PollFollowsTheVehicleAfterTheInterval) {
    CAirSubsystem s;
    readText(s, "<bgno>\n<locl>\n<uInt>\n10\n<endo>\n");
    CSimulatedObject vehicle;
    SPosition p;
    p.altitude = 2000.0;
    vehicle.setPosition(p);
    vehicle.Prepare();
    s.setOwner(&vehicle);
    CAir& ambient = vehicle.localWeather()->air();
    ambient.setStandardDay(0);
    ambient.setSurfaceConditions(540.0, 2100.0);
    // A model on the standard day keeps its own surface values, so this must be off before the
    // copied 540.0 can show.
    s.localAir()->setStandardDay(0);

    float dt = 1.0f;
    s.poll(dt);  // the timer starts below zero: the reference is taken at once
    EXPECT_EQ(s.localAir()->getSurfaceTemperature(), 540.0);
    EXPECT_EQ(s.localAir()->getAltitude(), 2000.0);  // height above the flat ground
    ambient.setSurfaceConditions(560.0, 2100.0);
    // The first poll reset the timer to 10; nine more leave 1, so the new 560.0 has not been taken
    // yet.
    for (int i = 0; i < 9; ++i) s.poll(dt);
    EXPECT_EQ(s.localAir()->getSurfaceTemperature(), 540.0);
    // This poll brings the timer to 0, which is not yet below zero; the next one reaches -1 and
    // copies the conditions.
    s.poll(dt);
    s.poll(dt);
    EXPECT_EQ(s.localAir()->getSurfaceTemperature(), 560.0);
}

}  // namespace
