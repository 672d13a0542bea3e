/*
 * Calls the vehicle entries the way a plug-in does, through table slots cast to their function
 * types, and checks the answers against the objects in a live situation. The fixture's part maker
 * supplies a systems container, so that checklists can be read from text without a full vehicle.
 * Most tests add objects to the situation, build references from their serial numbers and pass
 * these to the entries. Objects of the wrong kind and all-zero references go through the same
 * calls, to show that they change nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/stream.h"
#include "core/flight/airplane.h"
#include "core/radio/airplaneap.h"
#include "core/radio/airplanecontrol.h"
#include "core/sim/airport.h"
#include "core/sim/modelobject.h"
#include "core/sim/vehicleinfo.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/testing/vehicle_registry.h"
#include "core/sim/vehicleparts.h"
#include "core/systems/checklist.h"
#include "core/systems/systems.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"

namespace {

std::int32_t vehicleTestTag(const char* text) { return static_cast<std::int32_t>(makeTag(text)); }

// The systems container as a vehicle part, as the program makes it.
class TestSystemsPart : public CVehiclePart {
public:
    // currentChecklistRunner casts this handler to CSystems, so the container itself has to be
    // returned, not the part.
    CEventHandler* eventHandler() override { return &systems; }
    CSystems systems{makeTag("syst")};
};

// Only the "elec" tag gets a part, the one that the text in userWithChecklists names; null leaves
// other tags without one.
CVehiclePart* makeTestSystems(std::uint32_t tag, CVehicle&) {
    return tag == makeTag("elec") ? new TestSystemsPart : nullptr;
}

class VehicleEntriesTest : public HostApiSituationTest {
protected:
    void TearDown() override {
        HostApiSituationTest::TearDown();
    }
    // The class signature can stay 0 because the entries that take a reference read nothing but
    // objectPtr.
    SDLLObjectRef refOf(const CWorldObject* object) const {
        return SDLLObjectRef{static_cast<std::int32_t>(object->serial()), vehicleTestTag("wobj"), 0};
    }
    // The user's airplane with the checklists "A list", "B list" and "B list" again.
    CSystems& userWithChecklists() {
        auto* plane = new CAirplane;
        // The part maker must be in force during this read, as the <elec> element is what makes
        // the systems part.
        readFromText(*plane, "<bgno>\n<elec>\nsyst\n<bgno>\n<endo>\n<endo>\n", "sveh");
        situation->addObject(plane);
        gCurrentObject = plane;
        auto* part = dynamic_cast<TestSystemsPart*>(plane->systems());
        EXPECT_NE(part, nullptr);
        std::string lists = "<bgno>\n";
        // The repeated "B list" is what lets a test tell the first of a name from a later one: A
        // is at index 0, the two B lists at 1 and 2.
        for (const char* type : {"A", "B", "B"})
            lists += std::string("<list>\n<bgno>\n<name>\n") + type + " list\n<type>\n" + type + "\n<endo>\n";
        lists += "<endo>\n";
        // The stream reads from the string's own buffer, so lists has to stay alive and unchanged
        // until replaceChecklists is done.
        CMemoryStream in(lists.data(), static_cast<std::uint32_t>(lists.size()), "sveh", 0, CStream::kTextMode);
        part->systems.replaceChecklists(in);
        return part->systems;
    }

    // As a member it covers the whole test body, so the airplane can be read at any point in it.
    ScopedVehiclePartMaker parts_{&makeTestSystems};
};

TEST_F(VehicleEntriesTest, GetObjectFindsTheFirstModelObjectOfTheNameInListOrder) {
    // A world object that is no model object comes first in the list, so the search has to pass
    // over it.
    auto* plain = new CWorldObject;
    situation->addObject(plain);
    auto* model = new CModelObject;
    model->setName("Tower");
    situation->addObject(model);
    // Shares its name with the model but comes after it. An answer of type "mobj" proves that the
    // earlier one was taken, as this one would give "plan".
    auto* plane = new CAirplane;
    plane->setName("Tower");
    situation->addObject(plane);
    auto* trainer = new CAirplane;
    trainer->setName("Trainer");
    situation->addObject(trainer);

    struct Case {
        const char* name;
        const CWorldObject* found;
        const char* type;
    };
    // The lower-case "tower" must find nothing: names are compared with regard to case.
    for (const Case& c : {Case{"Tower", model, "mobj"}, Case{"Trainer", trainer, "plan"}, Case{"tower", nullptr, ""},
                          Case{"Nothing", nullptr, ""}}) {
        SDLLObjectRef ref{-1, -1, -1};
        const std::int32_t answer = entry<ZylGetObjectByNameFn>(kHostGetObject)(c.name, &ref);
        EXPECT_EQ(answer, c.found ? 1 : 0) << c.name;
        if (!c.found) continue;
        EXPECT_EQ(ref.objectPtr, static_cast<std::int32_t>(c.found->serial())) << c.name;
        EXPECT_EQ(ref.superSig, vehicleTestTag("wobj"));
        EXPECT_EQ(ref.classSig, vehicleTestTag(c.type)) << c.name;
    }
}

TEST_F(VehicleEntriesTest, RunChecklistStartsByNameAndChangesNothingWhileOneRuns) {
    EXPECT_EQ(entry<ZylIsChecklistRunningFn>(kHostIsChecklistRunning)(), 0) << "no vehicle";
    // Without a current vehicle this call has nothing to start and must simply return.
    entry<ZylRunChecklistFn>(kHostRunChecklist)("A list");

    CSystems& systems = userWithChecklists();
    const CCheckSetManager& runner = *systems.checklists();
    EXPECT_EQ(entry<ZylIsChecklistRunningFn>(kHostIsChecklistRunning)(), 0);
    entry<ZylRunChecklistFn>(kHostRunChecklist)("B list");
    EXPECT_NE(entry<ZylIsChecklistRunningFn>(kHostIsChecklistRunning)(), 0);
    EXPECT_EQ(runner.current(), runner.sets()[1]) << "the first of the name";

    // "A list" exists and would start on an idle runner; that the current set stays at index 1
    // shows that the request was dropped.
    entry<ZylRunChecklistFn>(kHostRunChecklist)("A list");
    EXPECT_EQ(runner.current(), runner.sets()[1]);
    EXPECT_TRUE(runner.isRunning());
}

TEST_F(VehicleEntriesTest, AVehicleFileTheSituationDoesNotKnowGivesAnAllZeroReference) {
    // Starts out as sevens, so the zeros checked below can only have been written by the entry.
    SDLLObjectRef ref{7, 7, 7};
    const std::uint32_t before = situation->allObjects->count();
    EXPECT_EQ(entry<ZylCreateVehicleFn>(kHostCreateVehicle)(&ref, "NoSuchPlane.NFO", "taxi.pth"), &ref);
    EXPECT_EQ(ref.objectPtr, 0);
    EXPECT_EQ(ref.superSig, 0);
    EXPECT_EQ(ref.classSig, 0);
    EXPECT_EQ(situation->allObjects->count(), before);
}


// Follows the whole path of zylHostCreateVehicle: the file is found in the list, its main vehicle
// is cloned, and the clone is prepared, added and referred to.
TEST_F(VehicleEntriesTest, AKnownVehicleFileGivesANewPreparedVehicleInTheSituation) {
    ScopedVehicleRegistry registry;
    writeFile("world/hawk.nfo", "<bgno>\n<sign>\nplan\n<_NFO>\nhawk.nfo\n<endo>\n");
    auto* info = new CVehicleInfo;
    info->setPartFileName("hawk.nfo", 1);
    info->load();
    situation->vehicleInfos->append(info);

    SDLLObjectRef ref{};
    const std::uint32_t before = situation->allObjects->count();
    // Asked for with a directory, a backslash and capitals, while the info is registered as
    // "hawk.nfo"; the two must still count as the same file.
    EXPECT_EQ(entry<ZylCreateVehicleFn>(kHostCreateVehicle)(&ref, "World\\HAWK.NFO", ""), &ref);
    ASSERT_EQ(situation->allObjects->count(), before + 1);
    // The list counts from 1, so before + 1 is the last place, where the new object went.
    CWorldObject* made = situation->allObjects->at(before + 1);
    EXPECT_EQ(ref.objectPtr, static_cast<std::int32_t>(made->serial()));
    EXPECT_NE(ref.objectPtr, 0);
    EXPECT_EQ(ref.superSig, vehicleTestTag("wobj"));
    // The file's sign is "plan", yet the reference says "vehi": the type comes from the class of
    // the object made, not from the text of the file.
    EXPECT_EQ(ref.classSig, vehicleTestTag("vehi")) << "a vehicle that is not an airplane";
    EXPECT_NE(made, info->mainVehicle()) << "a clone of the prototype";
    EXPECT_NE(made->testStateBits(CWorldObject::kStatePrepared), 0u);
}

TEST_F(VehicleEntriesTest, DisposingAndRoutingActOnlyOnWhatTheReferenceNames) {
    auto* plane = new CAirplane;
    situation->addObject(plane);
    auto* model = new CModelObject;
    situation->addObject(model);
    const SDLLObjectRef planeRef = refOf(plane), modelRef = refOf(model), none{};

    // The model is in the situation but is no vehicle, so it is refused just like the all-zero
    // reference after it.
    EXPECT_EQ(entry<ZylSetVehiclePathFn>(kHostSetVehiclePath)(&modelRef, ""), 0);
    EXPECT_EQ(entry<ZylSetVehiclePathFn>(kHostSetVehiclePath)(&none, ""), 0);
    EXPECT_EQ(entry<ZylSetVehiclePathFn>(kHostSetVehiclePath)(&planeRef, ""), 1);

    entry<ZylDisposeVehicleFn>(kHostDisposeVehicle)(&none);
    // Counted after the call with the empty reference, so the difference of one belongs to the
    // airplane alone.
    const std::uint32_t before = situation->allObjects->count();
    entry<ZylDisposeVehicleFn>(kHostDisposeVehicle)(&planeRef);
    EXPECT_EQ(situation->allObjects->count(), before - 1);
    // findIndex answers 0 for an object that is not in the list, which is free for that use
    // because places start at 1. The airplane is only compared as a pointer here.
    EXPECT_EQ(situation->allObjects->findIndex(plane), 0u);
    EXPECT_NE(situation->allObjects->findIndex(model), 0u);
}

TEST_F(VehicleEntriesTest, HeadingsAndVariationAreDegreesOfVehiclesOnly) {
    auto* plane = new CAirplane;
    situation->addObject(plane);
    // The orientation is in radians and the heading is its second component, while the variation
    // on the next line is in degrees.
    plane->setOrientation(SVector(0.0, 350.0 * M_PI / 180.0, 0.0));
    plane->setMagneticVariation(-20.0);
    auto* model = new CModelObject;
    situation->addObject(model);
    const SDLLObjectRef planeRef = refOf(plane), modelRef = refOf(model);
    struct Case {
        int index;
        float expected;
    };
    // The magnetic case crosses north: 350 - (-20) = 370, which has to come out as 10.
    for (const Case& c : {Case{kHostGetObjectTrueHeading, 350.0f}, Case{kHostGetObjectMagneticHeading, 10.0f},
                          Case{kHostGetObjectMagneticVariation, -20.0f}}) {
        float value = -1.0f;
        EXPECT_EQ(entry<ZylGetObjectFloatFn>(c.index)(&planeRef, &value), 1) << c.index;
        EXPECT_NEAR(value, c.expected, 1e-3) << c.index;
        // Set back to -1 so that a write by the refused call would show.
        value = -1.0f;
        EXPECT_EQ(entry<ZylGetObjectFloatFn>(c.index)(&modelRef, &value), 0) << c.index;
        EXPECT_EQ(value, -1.0f) << c.index;
    }
}

TEST_F(VehicleEntriesTest, EnginesOfAVehicleWithoutEnginesCountAsOff) {
    auto* plane = new CAirplane;
    situation->addObject(plane);
    auto* model = new CModelObject;
    situation->addObject(model);
    const SDLLObjectRef planeRef = refOf(plane), modelRef = refOf(model);
    // An airplane with no engines answers 1 for a single engine and for all of them, whereas the
    // model, not being a vehicle, gives 0. The last check shows that 1 here does not mean running.
    EXPECT_EQ(entry<ZylGetObjectEngineStateFn>(kHostGetObjectEngineState)(&planeRef, 1), 1);
    EXPECT_EQ(entry<ZylGetObjectEngineStateFn>(kHostGetObjectEngineState)(&planeRef, 0), 1);
    EXPECT_EQ(entry<ZylGetObjectEngineStateFn>(kHostGetObjectEngineState)(&modelRef, 1), 0);
    EXPECT_EQ(entry<ZylObjectAllEnginesRunningFn>(kHostObjectAllEnginesRunning)(&planeRef), 0);
}

TEST_F(VehicleEntriesTest, TurningOffTheAutopilotsDisengagesEveryHoldOfAnAirplane) {
    auto* plane = new CAirplane;
    {
        // Makes the control part for "apAI" and is needed only while the airplane is read, hence
        // the inner scope.
        ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle&) -> CVehiclePart* {
            return tag == makeTag("apAI") ? new CAirplaneControl : nullptr;
        });
        readFromText(*plane, "<bgno>\n<apAI>\n<bgno>\n<endo>\n<endo>\n", "sveh");
    }
    situation->addObject(plane);
    auto* autopilot = dynamic_cast<CAirplaneControl*>(plane->airplaneControl());
    ASSERT_NE(autopilot, nullptr);
    auto* hold = new CAirplaneAp("ahdg");
    autopilot->manager.addModule(hold);
    // The hold and the channels are set by hand, so the test needs no flight and can see both
    // being reset.
    hold->engaged = 1;
    autopilot->manager.engagedChannels = 3;
    auto* model = new CModelObject;
    situation->addObject(model);
    const SDLLObjectRef modelRef = refOf(model), planeRef = refOf(plane);

    // The model goes first: the hold must still be engaged after it, or the check on the airplane
    // would prove nothing.
    entry<ZylObjectActionFn>(kHostObjectTurnOffAutopilots)(&modelRef);
    EXPECT_EQ(hold->engaged, 1);
    entry<ZylObjectActionFn>(kHostObjectTurnOffAutopilots)(&planeRef);
    EXPECT_EQ(hold->engaged, 0);
    EXPECT_EQ(autopilot->manager.engagedChannels, 0);
}

TEST_F(VehicleEntriesTest, GestaltFlagsAreMaskedSetAndClearedOnlyAllTogether) {
    auto* object = new CWorldObject;
    situation->addObject(object);
    const SDLLObjectRef ref = refOf(object), none{};
    // Two separate bits, so that a | b is 0x300000 and a half-set mask can be tried.
    const std::int32_t a = 0x100000, b = 0x200000;
    entry<ZylChangeObjectGestaltFn>(kHostSetObjectGestalt)(&ref, a);
    EXPECT_EQ(entry<ZylGetObjectGestaltFn>(kHostGetObjectGestalt)(&ref, a | b), a);
    EXPECT_EQ(entry<ZylGetObjectGestaltFn>(kHostGetObjectGestalt)(&ref, 0), 0);
    entry<ZylChangeObjectGestaltFn>(kHostClearObjectGestalt)(&ref, a | b);  // b is not set: nothing
    EXPECT_EQ(entry<ZylGetObjectGestaltFn>(kHostGetObjectGestalt)(&ref, a), a);
    entry<ZylChangeObjectGestaltFn>(kHostClearObjectGestalt)(&ref, a);
    EXPECT_EQ(entry<ZylGetObjectGestaltFn>(kHostGetObjectGestalt)(&ref, a), 0);
    // The mask of -1 asks for every bit, so the 0 can only come from the missing object.
    EXPECT_EQ(entry<ZylGetObjectGestaltFn>(kHostGetObjectGestalt)(&none, -1), 0);
    entry<ZylChangeObjectGestaltFn>(kHostSetObjectGestalt)(&none, a);
}

}  // namespace
