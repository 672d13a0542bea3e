// The vehicle's `_SWD` part: made through the part maker from its file, copied with the
// vehicle, asked once a frame with the terrain under the vehicle, and its answer joins the wind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "support/tag.h"

namespace {

// Answers a fixed updraft and remembers what it was asked.
class FixedSlopeWind : public CVehiclePart {
public:
    bool slopeWind(const SSlopeWindInput& input, SVector& out) override {
        asked = input;
        ++calls;
        out = answer;
        return true;
    }
    SVector answer{0.0, 6.0, 0.0};
    CVehiclePart* clone() const override { return new FixedSlopeWind(*this); }
    SSlopeWindInput asked;
    int calls = 0;
};

CVehiclePart* makeSlopeWind(std::uint32_t tag, CVehicle&) {
    return tag == makeTag("_SWD") ? new FixedSlopeWind : nullptr;
}

class OpenVehicle : public CVehicle {
public:
    OpenVehicle() : CVehicle("gvew") {}
    void weatherAt(double altitude, double ground) {
        cgPosition_.altitude = altitude;
        groundHeight_ = ground;
        groundNormal_ = SVector(0.6, 0.8, 0.0);
        subStep_ = 0.05;
        updateWeather();
    }
    using CSimulatedObject::frozen_;
    using CSimulatedObject::windTerm_;
};

// A vehicle whose slope wind part is the fixed one, read from a part file.
class VehicleSlopeWind : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories("world");
        std::ofstream("world/ridge.swd") << "<bgno>\n<endo>\n";
        ASSERT_EQ(vehicle.loadPartFile(25, "ridge.swd"), 1);
        part = dynamic_cast<FixedSlopeWind*>(vehicle.slopeWindModel());
        ASSERT_NE(part, nullptr);
    }
    ScopedTempCurrentFolder folder;
    ScopedVehiclePartMaker maker{&makeSlopeWind};
    OpenVehicle vehicle;
    FixedSlopeWind* part = nullptr;
};

TEST_F(VehicleSlopeWind, ThePartsAnswerJoinsTheWindOnceAFrame) {
    vehicle.weatherAt(2600.0, 2100.0);
    EXPECT_EQ(part->calls, 1);
    EXPECT_FLOAT_EQ(part->asked.heightAboveGround, 500.0f);
    EXPECT_FLOAT_EQ(part->asked.elevation, 2100.0f);
    EXPECT_FLOAT_EQ(part->asked.timeStep, 0.05f);
    EXPECT_DOUBLE_EQ(part->asked.groundNormal.x, 0.6);
    EXPECT_DOUBLE_EQ(vehicle.windTerm().y, 6.0);

    std::unique_ptr<CWorldObject> copy(vehicle.clone());
    EXPECT_NE(dynamic_cast<CVehicle*>(copy.get())->slopeWindModel(), nullptr);

    vehicle.frozen_ = 1;  // a frozen vehicle's air stays as it was
    vehicle.weatherAt(2600.0, 2100.0);
    EXPECT_EQ(part->calls, 1);
}

// With no local weather the base step leaves the body-axis wind as it was: the slope wind's
// step turns the wind into it, a calm slope too.
TEST_F(VehicleSlopeWind, WithoutLocalWeatherTheBodyWindFollowsTheWindEvenWhenTheSlopeAddsNothing) {
    ASSERT_EQ(vehicle.localWeather(), nullptr);
    for (const SVector& answer : {SVector(), SVector(0.0, 6.0, 0.0)}) {
        part->answer = answer;
        vehicle.windTerm_ = SVector(3.0, 0.0, -4.0);
        vehicle.weatherAt(2600.0, 2100.0);
        const SVector expected = SVector(3.0, 0.0, -4.0) + answer;
        EXPECT_DOUBLE_EQ(vehicle.windTerm().y, expected.y);
        EXPECT_DOUBLE_EQ(vehicle.windBody().length(), expected.length()) << answer.y;
    }
}

}  // namespace
