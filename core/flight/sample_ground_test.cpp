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
#include "core/sim/testing/contact_testing.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "core/systems/fueltanks.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"

namespace {

void copySample(const char* name, const TempFolder& folder) {
    std::filesystem::create_directories(folder / "world");
    std::filesystem::copy_file(std::string(ZYL_SOURCE_DATA) + "/world/" + name, folder / ("world/" + std::string(name)),
                               std::filesystem::copy_options::overwrite_existing);
}

template <class T>
void readSample(T& part, const char* name, const TempFolder& folder) {
    copySample(name, folder);
    CPodFileStream file("world", name, "rb", "sveh", CStream::kTextMode);
    ASSERT_TRUE(file.isOpen()) << name;
    part.readFrom(file, 1);
}

// The tank fuel model the main description carries.
void readSampleFuel(CFuelManager& fuel, const TempFolder& folder) {
    copySample("zylhawk.svh", folder);
    CPodFileStream file("world", "zylhawk.svh", "rb", "sveh", CStream::kTextMode);
    ASSERT_TRUE(file.isOpen());
    ASSERT_TRUE(file.seekTag("fman"));
    fuel.readFrom(file, 1);
    fuel.prepare();
}

TEST(SampleGround, ThePayloadAndTheFuelBringTheAirplaneTo2300Pounds) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    CVariableLoadManager loads;
    readSample(loads, "zylhawk.vld", folder);
    EXPECT_EQ(loads.loads().size(), 5u);
    for (const auto& load : loads.loads()) EXPECT_LE(load->load, load->highLimit()) << load->name.text();
    CFuelManager fuel;
    readSampleFuel(fuel, folder);
    EXPECT_EQ(fuel.getQuantityPounds(), 240.0);
    EXPECT_NEAR((loads.mass() + fuel.getFuelMass()) * 32.174 + 1460.0, 2300.0, 0.5);
    // Both 20-gallon tanks of group 1 feed the engine through the open cutoff at once.
    CEngineFuel* engine = fuel.group(1);
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->getTankIterator().size(), 2u);
    for (const CFuel* tank : engine->getTankIterator()) {
        EXPECT_EQ(tank->capacity, 120.0);
        EXPECT_EQ(tank->group, 1);
        EXPECT_EQ(tank->feeding, 1);
        EXPECT_EQ(tank->valveOn, 1);
    }
    EXPECT_EQ(engine->getCutoffValve(), 1);
    // Its engine-driven pump runs while the engine asks for fuel.
    engine->setPumpOn(CEngineFuel::kEnginePump, 1);
    EXPECT_EQ(engine->canFeed(), 1);
}

TEST(SampleGround, TheTricycleStandsLevelUnderTheLoadedWeight) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    CVariableLoadManager loads;
    readSample(loads, "zylhawk.vld", folder);
    CFuelManager fuel;
    readSampleFuel(fuel, folder);
    double fuelMass = 0.0;
    SVector fuelMoment, fuelInertia;
    fuel.getMassProperties(fuelMass, fuelMoment, fuelInertia);
    const double mass = 1460.0 / 32.174 + loads.mass() + fuelMass;
    SVector offset = (loads.firstMoment() + fuelMoment) * (1.0 / mass);
    if (std::fabs(offset.x) < 0.1) offset.x = 0.0;  // as the vehicle keeps its CG on the centre line
    const SVector cg = SVector(0.0, 0.4, -0.3) + offset;

    FlatGround ground;
    ground.subSteps = 1;
    CWheelManager wheels(&ground);
    readSample(wheels, "zylhawk.whl", folder);
    // Three wheels, and the scrape points of its wing tips, tail, fin, spinner and wing top.
    ASSERT_EQ(wheels.wheelDynamicCount(), 3);
    ASSERT_EQ(wheels.wheelCount(), 9);
    wheels.cg = cg;
    wheels.prepare();
    // left and right toe brakes; the nose wheel turns the way the steering control's sense asks
    EXPECT_EQ(wheels.getWheel(2)->brakeChannel, -1);
    EXPECT_EQ(wheels.getWheel(3)->brakeChannel, 1);
    EXPECT_EQ(wheels.getWheel(1)->steerMode, -1);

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

// The wheels and the payload as the program's part maker makes them.
CVehiclePart* makeGroundPart(std::uint32_t tag, CVehicle&) {
    if (tag == makeTag("whem")) return new CWheelManager;
    if (tag == makeTag("vLdm")) return new CVariableLoadManager;
    if (tag == makeTag("fman")) return new CFuelManager;
    return nullptr;
}

// The trainer turns on its nose wheel: the grip is the nose wheel's dynamic friction times its
// lateral slope (0.2 rad in degrees), its 10 degrees of steering and its share of the loaded
// weight, and the minimum turn radius is v^2 / (grip x g).
TEST(SampleGround, TheTrainersTurnRadiusComesFromItsNoseWheelsGrip) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    for (const char* name : {"zylhawk.svh", "zylhawk.vld", "zylhawk.whl"}) copySample(name, folder);
    ScopedVehiclePartMaker maker(&makeGroundPart);
    CVehicle trainer;
    {
        CPodFileStream file("world", "zylhawk.svh", "rb", "sveh", CStream::kTextMode);
        ASSERT_TRUE(file.isOpen());
        trainer.readFrom(file, 1);
    }
    ASSERT_EQ(trainer.loadPartFile(18, "zylhawk.vld"), 1);
    ASSERT_EQ(trainer.loadPartFile(21, "zylhawk.whl"), 1);
    auto* wheels = dynamic_cast<CWheelManager*>(trainer.wheelManager());
    ASSERT_NE(wheels, nullptr);
    trainer.Prepare();
    trainer.setPhysicsMode();
    trainer.setAirVelocityBody(SVector(0.0, 0.0, 30.0));

    // The payload's and the fuel's 688 lb.ft aft of the design CG over 2,300 lb put the CG 0.6 ft aft; the
    // nose wheel 4.6 ft ahead and the mains 1.6 ft aft give the nose a sixth of the weight.
    const double noseShare = (-0.3 - 688.0 / 2300.0 + 1.6) / 6.2;
    const double concreteGrip = 0.5 * (0.2 * 57.29577951308232) * (10.0 * 3.14159265358979 / 180.0) * noseShare;
    EXPECT_NEAR(concreteGrip, 0.161, 0.001);

    struct Case {
        const char* surface;
        int condition;
        int ignoreCondition;
        double factor;  // of the grip on dry concrete
    } cases[] = {
        {"Concrete", 0, 0, 1.0},    // dry
        {"Ice", 0, 0, 0.1},         // 0.05 against 0.5
        {"Concrete", 5, 0, 0.1},    // a slick runway
        {"Concrete", 5, 1, 1.0},    // unless slickness is ignored
        {"Turf", 2, 0, 0.6 * 0.9},  // 0.3 against 0.5, a wet runway
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surface + std::to_string(c.condition));
        wheels->setSurface(surfaceIndex(c.surface));
        wheels->setSurfaceCondition(c.condition);
        ScopedContactSettings settings(objectCollisions, c.ignoreCondition);
        const double grip = concreteGrip * c.factor;
        EXPECT_NEAR(trainer.minimumTurnRadius(), 30.0 * 30.0 / (grip * 32.174), 1e-4 * 900.0 / (grip * 32.174));
    }
}

}  // namespace
