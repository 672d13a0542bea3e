/*
 * Exercises the world object entries the way a plug-in reaches them: a function is fetched from
 * the host table by index, cast to its type and called with a reference. The fixture puts real
 * objects into a situation, and each reference carries such an object's serial number. Results are
 * checked through the matching getter, through the objects' own data or, for model parts, through
 * a manager that logs its calls. Many outputs start with a marker value, so a test can tell an
 * untouched output from a written one. The last test needs no situation and checks the table as a
 * whole.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/flight/airplane.h"
#include "core/flight/helicopter.h"
#include "core/models/modelmanager.h"
#include "core/sim/airport.h"
#include "core/sim/modelobject.h"
#include "core/sim/navaidmodel.h"
#include "core/sim/simobject.h"
#include "core/sim/vehicle.h"
#include "sdk/dllobjectref.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"

namespace {

std::int32_t tagOf(const char* text) { return static_cast<std::int32_t>(makeTag(text)); }

// An articulated model manager that records the part calls it receives.
class RecordingArticManager : public CArticModelManager {
public:
    // The override logs and does not call the base class, so part names in the tests need no real
    // model behind them. Angles are cut to whole numbers, so 1.9 would be logged as 1; tests
    // should pass integers.
    void rotatePart(const char* name, double first, double second, double third) override {
        calls.push_back(std::string("rotate ") + name + " " + std::to_string(int(first)) + " " +
                        std::to_string(int(second)) + " " + std::to_string(int(third)));
    }
    void showPart(const char* name) override { calls.push_back(std::string("show ") + name); }
    void hidePart(const char* name) override { calls.push_back(std::string("hide ") + name); }
    std::vector<std::string> calls;
};

// A model object with the day model manager the test gives it.
class ManagedModelObject : public CModelObject {
public:
    // Only the day manager is set, which makes it the one the part entries find when there is no
    // night manager.
    explicit ManagedModelObject(CModelManager* manager) { dayManager_ = manager; }
};

class WorldEntriesTest : public HostApiSituationTest {
protected:
    // Objects must be in the situation before an entry can find them by serial number. Returning
    // the concrete type lets a test create, add and keep an object in one statement.
    template <class T>
    T* add(T* object) {
        situation->addObject(object);
        return object;
    }
    // The class field can stay 0, because the entries look the object up by objectPtr alone.
    SDLLObjectRef refOf(const CWorldObject* object) const {
        return SDLLObjectRef{static_cast<std::int32_t>(object->serial()), tagOf("wobj"), 0};
    }
};

// Puts six objects of different classes into the situation and compares the full list, with order
// and types, before asking for the airplanes alone.
TEST_F(WorldEntriesTest, ListsTypeEachObjectAndTheAircraftListHoldsOnlyAirplanes) {
    CAirplane* plane = add(new CAirplane);
    CWorldObject* plain = add(new CWorldObject);
    CModelObject* model = add(new CModelObject);
    auto* airport = new CAirport;
    situation->addAirportObject(airport);
    CSimulatedObject* simulated = add(new CSimulatedObject);
    CHelicopter* helicopter = add(new CHelicopter);

    // The head starts as an invalid pointer, so the walk below works only if the entry overwrites
    // it.
    SObject* head = reinterpret_cast<SObject*>(1);
    const std::int32_t count = entry<ZylGetObjectListFn>(kHostGetObjects)(&head);
    ASSERT_EQ(count, 6);
    std::vector<std::pair<std::uint32_t, std::int32_t>> listed;
    const SObject* previous = nullptr;
    for (const SObject* e = head; e; e = e->next) {
        // Each element must point back to the one just visited, which also requires null for the
        // first.
        EXPECT_EQ(e->prev, previous);
        EXPECT_EQ(e->superSig, tagOf("wobj"));
        listed.emplace_back(static_cast<std::uint32_t>(e->objectPtr), e->classSig);
        previous = e;
    }
    // The order is the order of adding, with the airport in its place among the others. The
    // simulated object is expected as 'mobj', the listing's type for it.
    const std::vector<std::pair<std::uint32_t, std::int32_t>> expected = {
        {plane->serial(), tagOf("plan")},  {plain->serial(), tagOf("wobj")},     {model->serial(), tagOf("mobj")},
        {airport->serial(), tagOf("airp")}, {simulated->serial(), tagOf("mobj")},
        {helicopter->serial(), tagOf("heli")},
    };
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(entry<ZylFreeObjectListFn>(kHostFreeObjectList)(head), nullptr);

    // The first list has been freed, so head can be used again. The helicopter must not be counted
    // here.
    ASSERT_EQ(entry<ZylGetObjectListFn>(kHostGetAircraft)(&head), 1);
    EXPECT_EQ(static_cast<std::uint32_t>(head->objectPtr), plane->serial());
    EXPECT_EQ(head->classSig, tagOf("plan"));
    EXPECT_EQ(head->next, nullptr);
    entry<ZylFreeObjectListFn>(kHostFreeObjectList)(head);
}

// Compare the types with the listing test: the simulated object is 'sobj' here and 'mobj' there,
// the airport 'wobj' here and 'airp' there.
TEST_F(WorldEntriesTest, ObjectTypeIsTheMostSpecificClassAndAListedAirportIsAWorldObject) {
    auto* airport = new CAirport;
    situation->addAirportObject(airport);
    // The objects are created and added while the table is being built; only the airport needs its
    // own call beforehand.
    const struct {
        CWorldObject* object;
        const char* type;
    } cases[] = {
        {add(new CAirplane), "plan"},      {add(new CHelicopter), "heli"},  {add(new CVehicle), "vehi"},     {add(new CSimulatedObject), "sobj"},
        {add(new CModelObject), "mobj"},   {add(new CWorldObject), "wobj"}, {airport, "wobj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const SDLLObjectRef ref = refOf(c.object);
        std::int32_t type = 0;
        EXPECT_EQ(entry<ZylGetObjectTypeFn>(kHostGetObjectType)(&ref, &type), 1);
        EXPECT_EQ(type, tagOf(c.type));
        EXPECT_EQ(entry<ZylIsObjectValidFn>(kHostIsObjectValid)(&ref), 1);
    }
    // Serial number 0 names no object.
    const SDLLObjectRef none{0, tagOf("wobj"), 0};
    EXPECT_EQ(entry<ZylIsObjectValidFn>(kHostIsObjectValid)(&none), 0);
}

TEST_F(WorldEntriesTest, TheUserAirplaneIsASimulatedObjectAndNoUserGivesZeros) {
    CAirplane* plane = add(new CAirplane);
    // The sevens show that the entry clears all three fields even when it answers 0.
    SDLLObjectRef ref{7, 7, 7};
    gCurrentObject = nullptr;
    EXPECT_EQ(entry<ZylGetUserObjectFn>(kHostGetUserObject)(&ref), 0);
    EXPECT_EQ(ref.objectPtr, 0);
    EXPECT_EQ(ref.superSig, 0);
    EXPECT_EQ(ref.classSig, 0);
    gCurrentObject = plane;
    EXPECT_EQ(entry<ZylGetUserObjectFn>(kHostGetUserObject)(&ref), 1);
    EXPECT_EQ(static_cast<std::uint32_t>(ref.objectPtr), plane->serial());
    EXPECT_EQ(ref.superSig, tagOf("wobj"));
    EXPECT_EQ(ref.classSig, tagOf("comp"));
}

TEST_F(WorldEntriesTest, PositionsGoInWithTheLongitudeWrappedAndComeBackAsTheObjectHasThem) {
    CWorldObject* object = add(new CWorldObject);
    const SDLLObjectRef ref = refOf(object);
    // A longitude of -10 arc-seconds lies just west of zero and must come back as 1,296,000 - 10 =
    // 1,295,990, while latitude and altitude return unchanged.
    const SDLLPosition set{3600.0, -10.0, 500.0};
    EXPECT_EQ(entry<ZylSetObjectPositionFn>(kHostSetObjectPosition)(&ref, &set), 1);
    const SDLLPosition got = entry<ZylGetObjectPositionFn>(kHostGetObjectPosition)(&ref);
    EXPECT_DOUBLE_EQ(got.latitude, 3600.0);
    EXPECT_DOUBLE_EQ(got.longitude, 1296000.0 - 10.0);
    EXPECT_DOUBLE_EQ(got.altitude, 500.0);
}

// Covers two kinds of miss: an object of too general a class, and a serial number that no object
// has.
TEST_F(WorldEntriesTest, AReferenceToAnObjectOfAnotherClassChangesNothingAndAnswersZero) {
    CWorldObject* plain = add(new CWorldObject);
    CModelObject* model = add(new CModelObject);
    const SDLLObjectRef plainRef = refOf(plain);
    const SDLLObjectRef modelRef = refOf(model);
    // The next serial number has not been given to any object in this test, so the lookup must
    // fail.
    const SDLLObjectRef gone{static_cast<std::int32_t>(CWorldObject::nextSerialNumber()), tagOf("wobj"), 0};
    const SDLLVector v{1, 2, 3};
    EXPECT_EQ(entry<ZylSetObjectVectorFn>(kHostSetObjectOrientation)(&plainRef, &v), 0);
    EXPECT_EQ(entry<ZylSetObjectVectorFn>(kHostSetObjectBodyVelocity)(&modelRef, &v), 0);
    EXPECT_EQ(entry<ZylSetObjectVectorFn>(kHostSetObjectOrientation)(&gone, &v), 0);
    // The marker 42 proves that a getter with an output pointer leaves it alone when it answers 0.
    // Getters that return a vector can only answer zeros, as checked next.
    float speed = 42.0f;
    EXPECT_EQ(entry<ZylGetObjectFloatFn>(kHostGetObjectSpeed)(&modelRef, &speed), 0);
    EXPECT_EQ(speed, 42.0f);
    const SDLLVector none = entry<ZylGetObjectVectorFn>(kHostGetObjectBodyVelocity)(&modelRef);
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(none.y, 0.0);
    EXPECT_EQ(none.z, 0.0);
    char name[8] = "kept";
    EXPECT_EQ(entry<ZylGetObjectTailNumberFn>(kHostGetObjectTailNumber)(&modelRef, name, 8, nullptr, 0), 0);
    EXPECT_STREQ(name, "kept");
}

// Calls the lookup functions directly. They accept derived classes, so a helicopter is found as a
// vehicle, but not sibling classes, so it is not found as an airplane.
TEST_F(WorldEntriesTest, ClassVariantsOfTheLookupAnswerNullForAnotherClass) {
    CVehicle* vehicle = add(new CVehicle);
    CAirplane* plane = add(new CAirplane);
    const auto serial = [](const CWorldObject* o) { return static_cast<std::int32_t>(o->serial()); };
    EXPECT_EQ(dllAirplane(serial(vehicle)), nullptr);
    EXPECT_EQ(dllVehicle(serial(vehicle)), vehicle);
    EXPECT_EQ(dllAirplane(serial(plane)), plane);
    EXPECT_EQ(dllHelicopter(serial(plane)), nullptr);
    CHelicopter* helicopter = add(new CHelicopter);
    EXPECT_EQ(dllHelicopter(serial(helicopter)), helicopter);
    EXPECT_EQ(dllVehicle(serial(helicopter)), helicopter);
    EXPECT_EQ(dllAirplane(serial(helicopter)), nullptr);
    EXPECT_EQ(dllHelicopter(serial(vehicle)), nullptr);
    // Once an object has left the situation, its old serial number finds nothing.
    situation->removeObject(plane, 1);
    EXPECT_EQ(dllWorldObject(serial(plane)), nullptr);
}

// Each value is set through one entry and read through another. A forward speed of 120 on a fresh
// object is its whole velocity, so the length read back is 120 too.
TEST_F(WorldEntriesTest, MotionSettersReachTheSimulatedObject) {
    CSimulatedObject* object = add(new CSimulatedObject);
    const SDLLObjectRef ref = refOf(object);
    const float speed = 120.0f;
    EXPECT_EQ(entry<ZylSetObjectSpeedFn>(kHostSetObjectSpeed)(&ref, &speed), 1);
    float read = 0.0f;
    EXPECT_EQ(entry<ZylGetObjectFloatFn>(kHostGetObjectSpeed)(&ref, &read), 1);
    EXPECT_FLOAT_EQ(read, 120.0f);
    const SDLLVector rates{0.1, 0.2, 0.3};
    EXPECT_EQ(entry<ZylSetObjectVectorFn>(kHostSetObjectAngularVelocity)(&ref, &rates), 1);
    const SDLLVector back = entry<ZylGetObjectVectorFn>(kHostGetObjectAngularVelocity)(&ref);
    EXPECT_DOUBLE_EQ(back.z, 0.3);
    // Only y is set, so the altitude rate must be exactly 25.
    const SDLLVector climb{0.0, 25.0, 0.0};
    EXPECT_EQ(entry<ZylSetObjectVectorFn>(kHostSetObjectInertialVelocity)(&ref, &climb), 1);
    EXPECT_EQ(entry<ZylGetObjectFloatFn>(kHostGetObjectAltitudeRate)(&ref, &read), 1);
    EXPECT_FLOAT_EQ(read, 25.0f);
}

// The angles {1, 2, 3} must arrive as 1, 3, 2, since the entry swaps the last two. A plain
// CModelManager is neither articulated nor keyframed, so both part calls on it answer 0.
TEST_F(WorldEntriesTest, PartsGoToTheArticulatedManagerInItsAngleOrderAndASimpleModelHasNone) {
    // The pointer is kept with its concrete type so that the log can be read after the calls.
    auto* articulated = new RecordingArticManager;
    CModelObject* jointed = add(new ManagedModelObject(articulated));
    CModelObject* simple = add(new ManagedModelObject(new CModelManager));
    const SDLLObjectRef jointedRef = refOf(jointed);
    const SDLLObjectRef simpleRef = refOf(simple);
    const SDLLVector angles{1, 2, 3};
    EXPECT_EQ(entry<ZylSetObjectPartVectorFn>(kHostRotateObjectPart)(&jointedRef, "flap", &angles), 1);
    EXPECT_EQ(entry<ZylObjectPartFn>(kHostShowObjectPart)(&jointedRef, "door"), 1);
    EXPECT_EQ(entry<ZylObjectPartFn>(kHostHideObjectPart)(&jointedRef, "door"), 1);
    EXPECT_EQ(articulated->calls, (std::vector<std::string>{"rotate flap 1 3 2", "show door", "hide door"}));
    EXPECT_EQ(entry<ZylObjectPartFn>(kHostShowObjectPart)(&simpleRef, "door"), 0);
    EXPECT_EQ(entry<ZylSetObjectPartVectorFn>(kHostRotateObjectPart)(&simpleRef, "flap", &angles), 0);
}

TEST_F(WorldEntriesTest, NameTextIsCutToTheBufferAndASizeOfZeroOrLessWritesNothing) {
    CModelObject* model = add(new CModelObject);
    const SDLLObjectRef ref = refOf(model);
    EXPECT_EQ(entry<ZylSetObjectNameTextFn>(kHostSetObjectNameText)(&ref, "Hangar Seven"), 1);
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    // A size of 7 leaves room for the six letters of "Hangar" and the terminating zero.
    EXPECT_EQ(entry<ZylGetObjectNameTextFn>(kHostGetObjectNameText)(&ref, buffer, 7), 1);
    // The eighth byte must still be the 'x' from memset, which shows that nothing was written past
    // the given size. The explicit length is needed because the expected text has a zero inside
    // it.
    EXPECT_EQ(std::string(buffer, 8), std::string("Hangar\0x", 8));
    // With no usable size the whole buffer must keep its filling. The entry's answer is not
    // checked here.
    for (std::int32_t size : {0, -1, -100}) {
        SCOPED_TRACE(size);
        std::memset(buffer, 'x', sizeof buffer);
        entry<ZylGetObjectNameTextFn>(kHostGetObjectNameText)(&ref, buffer, size);
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
    }
}

// The first call sets both texts; the second passes null for the first, so "N462ZH" must survive
// while the short one changes from "62ZH" to "2ZH".
TEST_F(WorldEntriesTest, TailNumbersFillOnlyTheBuffersGivenAndSetOnlyTheTextsGiven) {
    CAirplane* plane = add(new CAirplane);
    const SDLLObjectRef ref = refOf(plane);
    EXPECT_EQ(entry<ZylSetObjectTailNumberFn>(kHostSetObjectTailNumber)(&ref, "N462ZH", "62ZH"), 1);
    EXPECT_EQ(entry<ZylSetObjectTailNumberFn>(kHostSetObjectTailNumber)(&ref, nullptr, "2ZH"), 1);
    char first[16];
    std::memset(first, 'x', sizeof first);
    // A null buffer is skipped even with a size of 16, and the other one is still filled.
    EXPECT_EQ(entry<ZylGetObjectTailNumberFn>(kHostGetObjectTailNumber)(&ref, first, 16, nullptr, 16), 1);
    EXPECT_STREQ(first, "N462ZH");
    char second[16] = "unchanged";
    // A size of -1 leaves the second buffer unchanged, yet the answer is 1 because the vehicle was
    // found.
    EXPECT_EQ(entry<ZylGetObjectTailNumberFn>(kHostGetObjectTailNumber)(&ref, nullptr, 16, second, -1), 1);
    EXPECT_STREQ(second, "unchanged");
    EXPECT_EQ(entry<ZylGetObjectTailNumberFn>(kHostGetObjectTailNumber)(&ref, nullptr, 0, second, 16), 1);
    EXPECT_STREQ(second, "2ZH");
}

// The table starts with null in every slot, so an index that no fill function covers is reported
// by its number. The test cannot tell whether a slot holds the right function.
TEST(HostApiTableTest, EveryEntryIsBound) {
    ZylHostEntry table[ZYL_HOST_API_ENTRIES] = {};
    fillHostApi(table);
    for (int i = 0; i < ZYL_HOST_API_ENTRIES; ++i) EXPECT_NE(table[i], nullptr) << i;
}

}  // namespace
