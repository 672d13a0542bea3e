// The sample airplane's wheels and payload, read as the vehicle reads its part files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/flight/testing/flat_ground.h"
#include "core/flight/variableload.h"
#include "core/flight/wheel.h"
#include "platform/testing/temp_folder.h"

namespace {

template <class T>
void readSample(T& part, const char* name, const TempFolder& folder) {
    std::filesystem::create_directories(folder / "world");
    std::filesystem::copy_file(std::string(ZYL_SOURCE_DATA) + "/world/" + name, folder / ("world/" + std::string(name)),
                               std::filesystem::copy_options::overwrite_existing);
    CPodFileStream file("world", name, "rb", "sveh", CStream::kTextMode);
    ASSERT_TRUE(file.isOpen()) << name;
    part.readFrom(file, 1);
}

TEST(SampleGround, ThePayloadBringsTheAirplaneTo2300Pounds) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    CVariableLoadManager loads;
    readSample(loads, "zylhawk.vld", folder);
    EXPECT_EQ(loads.loads().size(), 6u);
    EXPECT_NEAR((loads.mass() * 32.174) + 1460.0, 2300.0, 0.5);
    for (const auto& load : loads.loads()) EXPECT_LE(load->load, load->highLimit()) << load->name.text();
}

TEST(SampleGround, TheTricycleStandsLevelUnderTheLoadedWeight) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    CVariableLoadManager loads;
    readSample(loads, "zylhawk.vld", folder);
    const double mass = 1460.0 / 32.174 + loads.mass();
    SVector offset = loads.firstMoment() * (1.0 / mass);
    if (std::fabs(offset.x) < 0.1) offset.x = 0.0;  // as the vehicle keeps its CG on the centre line
    const SVector cg = SVector(0.0, 0.4, -0.3) + offset;

    FlatGround ground;
    ground.subSteps = 1;
    CWheelManager wheels(&ground);
    readSample(wheels, "zylhawk.whl", folder);
    ASSERT_EQ(wheels.wheelCount(), 3);
    wheels.cg = cg;
    wheels.prepare();
    EXPECT_EQ(wheels.getWheel(2)->brakeChannel, 1);
    EXPECT_EQ(wheels.getWheel(1)->steerMode, 1);

    ground.altitude = 3.6;
    for (int i = 0; i < 2; ++i) {
        wheels.step = 1.0 / 240.0;
        wheels.weight = mass * 32.174;
        wheels.totalForce = wheels.totalMoment = SVector();
        wheels.computeForces();
    }
    EXPECT_EQ(wheels.contactState(), 2);  // every wheel down
    EXPECT_NEAR(wheels.force.y, mass * 32.174, 0.01 * mass * 32.174);
    // Pitch and roll moments about the CG vanish: it stands level.
    EXPECT_LT(std::fabs(wheels.moment.x), 20.0);
    EXPECT_LT(std::fabs(wheels.moment.z), 1.0);
}

}  // namespace
