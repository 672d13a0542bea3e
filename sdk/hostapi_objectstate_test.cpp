/*
 * Calls the object state entries through the host table, as a plug-in would, with references built
 * from the serials of objects placed in the fixture's situation. Small subclasses supply a known
 * wind, model radius and radio, so that the expected values can be worked out by hand. Out
 * variables start at values such as 7 or 9 that the tested calls would not write, which shows
 * whether a refused call left them alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/base/testing/streamtext.h"
#include "core/models/modelmanager.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/simobject.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"

namespace {

std::int32_t stateTag(const char* text) { return static_cast<std::int32_t>(makeTag(text)); }

// A simulated object with the wind and model the test gives it.
class WindyObject : public CSimulatedObject {
public:
    // Sets the inherited members directly, so the wind and the model manager are in place without
    // a simulation step or a loaded model.
    WindyObject(const SVector& bodyWind, CModelManager* manager) {
        windBody_ = bodyWind;
        dayManager_ = manager;
    }
};

class RadiusManager : public CModelManager {
public:
    // 2560 / 256 = 10, the radius in feet the first test expects.
    std::int32_t radius() const override { return 2560; }
};

// A radio that keeps the last frequency it was set to.
class KeepingRadio : public CRadio {
public:
    // The tag is what the tuning entry searches by: "navr" finds this radio and "comr" does not.
    KeepingRadio() : CRadio(nullptr, makeTag("navr")) {}
    CRadio* clone() const override { return nullptr; }
    int setFrequencyChecked(const CFreq& frequency, int which) override {
        tuned = frequency.toMHz();
        flag = which;
        return 1;
    }
    double tuned = 0.0;
    // Starts at -1 so that the 0 passed on by the entry can be told from no call at all.
    int flag = -1;
};

class ObjectStateEntriesTest : public HostApiSituationTest {
protected:
    template <class T>
    T* add(T* object) {
        situation->addObject(object);
        return object;
    }
    // The entries look objects up by serial, so the object has to be in the situation before its
    // reference resolves.
    static SDLLObjectRef refOf(const CWorldObject* object) {
        return SDLLObjectRef{static_cast<std::int32_t>(object->serial()), stateTag("wobj"), 0};
    }
};

TEST_F(ObjectStateEntriesTest, WindAndRadiusComeFromTheObjectInItsOwnUnits) {
    RadiusManager* manager = new RadiusManager;
    WindyObject* object = add(new WindyObject(SVector(3.0, 0.5, -12.5), manager));
    const SDLLObjectRef ref = refOf(object);
    float head = 0.0f, tail = 0.0f, radius = 0.0f;
    ASSERT_EQ(entry<ZylGetObjectStateFloatFn>(kHostGetObjectHeadWind)(&ref, &head), 1);
    ASSERT_EQ(entry<ZylGetObjectStateFloatFn>(kHostGetObjectTailWind)(&ref, &tail), 1);
    EXPECT_EQ(head, 12.5f);
    EXPECT_EQ(head, -tail);
    ASSERT_EQ(entry<ZylGetObjectStateFloatFn>(kHostGetObjectModelRadius)(&ref, &radius), 1);
    EXPECT_EQ(radius, 10.0f);
    SDLLVector wind{};
    ASSERT_EQ(entry<ZylGetObjectStateVectorFn>(kHostGetObjectBodyWindVector)(&ref, &wind), 1);
    EXPECT_EQ(wind.x, 3.0);
    EXPECT_EQ(wind.z, -12.5);

    // A plain world object is no simulated object: 0, the out value left.
    const SDLLObjectRef plain = refOf(add(new CWorldObject));
    float kept = 7.0f;
    EXPECT_EQ(entry<ZylGetObjectStateFloatFn>(kHostGetObjectHeadWind)(&plain, &kept), 0);
    EXPECT_EQ(kept, 7.0f);
    std::int32_t word = 7;
    EXPECT_EQ(entry<ZylGetObjectStateIntFn>(kHostIsObjectGearDown)(&ref, &word), 0);  // no vehicle
    EXPECT_EQ(word, 7);
}

TEST_F(ObjectStateEntriesTest, TheBoxHoldsOnlyWhatLiesStrictlyBetweenItsCorners) {
    CWorldObject* object = add(new CWorldObject);
    // This longitude is 10 short of a full turn of 1296000, so the -10 in the fourth case names
    // the same meridian and puts the object on the edge.
    object->setPosition(makePosition(100.0, 1295990.0, 0.0));  // just west of Greenwich
    const SDLLObjectRef ref = refOf(object);
    const struct {
        SDLLPosition southWest, northEast;
        std::int32_t inside;
    } cases[] = {
        {{50.0, 1295900.0, 0.0}, {150.0, 100.0, 0.0}, 1},   // across the zero meridian
        {{150.0, 100.0, 0.0}, {50.0, 1295900.0, 0.0}, 0},   // corners swapped
        {{100.0, 1295900.0, 0.0}, {150.0, 100.0, 0.0}, 0},  // on the south edge
        {{50.0, 1295900.0, 0.0}, {150.0, -10.0, 0.0}, 0},   // on the east edge (wrapped)
        {{50.0, -100.0, 0.0}, {150.0, 100.0, 0.0}, 1},      // a west corner given below 0
    };
    for (const auto& c : cases) {
        std::int32_t flag = 9;
        EXPECT_EQ(entry<ZylIsObjectInBoxFn>(kHostIsObjectInBox)(&ref, &c.southWest, &c.northEast, &flag), c.inside)
            << c.southWest.latitude << " " << c.northEast.longitude;
        EXPECT_EQ(flag, c.inside);
    }
    // A serial of 0 resolves to nothing: the answer 0 looks like "outside", but the flag keeps its
    // 9 since no test was made.
    const SDLLObjectRef none{0, stateTag("wobj"), 0};
    std::int32_t flag = 9;
    EXPECT_EQ(entry<ZylIsObjectInBoxFn>(kHostIsObjectInBox)(&none, &cases[0].southWest, &cases[0].northEast, &flag), 0);
    EXPECT_EQ(flag, 9);
}

TEST_F(ObjectStateEntriesTest, TuningUnitZeroReachesUnitOneOfAReadyRadio) {
    auto* vehicle = new CVehicle;
    {
        // The maker has to be alive while the vehicle is read, since it builds the radio manager
        // for the rdmn block; the inner scope ends it straight after.
        ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle& v) -> CVehiclePart* {
            return tag == makeTag("rdmn") ? makeRadioManagerPart(tag, v) : nullptr;
        });
        readFromText(*vehicle, "<bgno>\n<rdmn>\n<bgno>\n<endo>\n<endo>\n", "sveh");
    }
    add(vehicle);
    auto radio = std::make_unique<KeepingRadio>();
    readFromText(*radio, "<bgno>\n<uNum>\n1\n<endo>\n", "sveh");
    radio->setActive(1);
    ASSERT_NE(radioManagerOf(vehicle), nullptr);
    radioManagerOf(vehicle)->addRadio(radio.get());
    const SDLLObjectRef ref = refOf(vehicle);
    const auto tune = entry<ZylTuneObjectRadioFn>(kHostTuneObjectRadio);

    EXPECT_EQ(tune(&ref, stateTag("navr"), 0, 110.5f), 1);
    EXPECT_NEAR(radio->tuned, 110.5, 1e-3);
    EXPECT_EQ(radio->flag, 0);
    // From here the radio is missed in three ways: wrong unit, wrong tag, and switched off. Each
    // answers -1 and none may reach the radio, which is why it still holds 110.5 afterwards.
    EXPECT_EQ(tune(&ref, stateTag("navr"), 2, 111.0f), -1);
    EXPECT_EQ(tune(&ref, stateTag("comr"), 1, 111.0f), -1);
    radio->setActive(0);
    EXPECT_EQ(tune(&ref, stateTag("navr"), 1, 111.0f), -1);
    EXPECT_NEAR(radio->tuned, 110.5, 1e-3);
    // Here the reference itself fails, so the answer is 0 and not -1.
    const SDLLObjectRef plain = refOf(add(new CSimulatedObject));
    EXPECT_EQ(tune(&plain, stateTag("navr"), 1, 111.0f), 0);
}

TEST_F(ObjectStateEntriesTest, TheAirportIsFoundByItsKeyInAnyLetterCase) {
    auto* airport = new CAirport;
    airport->key = "XZVA";
    airport->southWest = makePosition(100.0, 200.0, 0.0);
    airport->northEast = makePosition(300.0, 400.0, 0.0);
    situation->addAirportObject(airport);
    CWorldObject* object = add(new CWorldObject);
    object->setPosition(makePosition(150.0, 250.0, 0.0));
    const SDLLObjectRef ref = refOf(object);
    std::int32_t flag = 9;
    EXPECT_EQ(entry<ZylIsObjectInAirportFn>(kHostIsObjectInAirport)(&ref, "xzva", &flag), 1);
    EXPECT_EQ(flag, 1);
    // Latitude 350 lies north of the airport's 300, so the airport is found and the flag is set to
    // 0; the unknown key further down leaves it at 9.
    object->setPosition(makePosition(350.0, 250.0, 0.0));
    EXPECT_EQ(entry<ZylIsObjectInAirportFn>(kHostIsObjectInAirport)(&ref, "XzVa", &flag), 0);
    EXPECT_EQ(flag, 0);
    flag = 9;
    EXPECT_EQ(entry<ZylIsObjectInAirportFn>(kHostIsObjectInAirport)(&ref, "XZVB", &flag), 0);
    EXPECT_EQ(flag, 9);
}

// With no gear to contradict either question, up and down are both true, so one cannot be taken as
// the opposite of the other.
TEST_F(ObjectStateEntriesTest, AVehicleWithoutGearOrWheelsIsGearUpAndDownWithBrakesOff) {
    const SDLLObjectRef ref = refOf(add(new CVehicle));
    const struct {
        int entry;
        std::int32_t expected;
    } cases[] = {{kHostIsObjectGearUp, 1}, {kHostIsObjectGearDown, 1}, {kHostAreObjectBrakesOn, 0}};
    for (const auto& c : cases) {
        std::int32_t word = 7;
        EXPECT_EQ(entry<ZylGetObjectStateIntFn>(c.entry)(&ref, &word), 1) << c.entry;
        EXPECT_EQ(word, c.expected) << c.entry;
    }
}

}  // namespace
