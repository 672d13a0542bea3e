// The sample plug-in against the host's own entries: with a user airplane in the situation it
// loads a second trainer from its description and parks it 250 ft to the left, with a crate
// handed to the scenery manager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/flight/airplane.h"
#include "core/math/position.h"
#include "core/models/testing/model_testing.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/terrain/sceneryfile.h"
#include "platform/system.h"
#include "sdk/dllmanager.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"

namespace {

CStreamableObject* makeSampleAirplane() { return new CAirplane; }

// Loads the real plug-in module and runs it through its own exported procedures, with the fixture
// standing in for the plug-in manager: it owns the callbacks, the info and the registration list
// that DLLInit fills.
class SampleOnHostEntriesTest : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        gZylInstance->registerClass(category::wobj, makeTag("plan"), makeSampleAirplane);
        // the crate's model
        gZylInstance->registerClass(
            category::modl, modelClassOfExtension("cargo.smf"), +[]() -> CStreamableObject* { return new TestModel; });
        writeFile("world/zylhawk.nfo", "<bgno>\n<sign>\nplan\n<_NFO>\nzylhawk.nfo\n<endo>\n");
        listedBefore_ = SDLLObjectList.count();
        module_ = platform::loadLibraryIn("zylramp", std::string(ZYL_PROGRAM_DIR) + "/modules/pc");
        // A failure here skips the test body but still runs TearDown, which is why TearDown checks
        // the module before using it.
        ASSERT_NE(module_, nullptr);
        auto initPrivate = reinterpret_cast<DLLInitPrivateProc>(platform::getProcAddress(module_, "DLLInitPrivate"));
        auto init = reinterpret_cast<DLLInitProc>(platform::getProcAddress(module_, "DLLInit"));
        ASSERT_TRUE(initPrivate && init);
        // The host table goes in before DLLInit, so the plug-in already has the entries when it
        // registers its classes.
        initPrivate(table_, &library_);
        init(&callbacks_, &info_, &registrations_);
        ASSERT_NE(callbacks_.DLLIdle, nullptr);
    }
    void TearDown() override {
        if (module_) {
            // DLLKill must run before the library is freed, since its code lies in the module. The
            // callbacks point there too and must not be called afterwards.
            if (auto kill = reinterpret_cast<DLLKillProc>(platform::getProcAddress(module_, "DLLKill"))) kill();
            platform::freeLibrary(module_);
        }
        while (SDLLObjectList.count() > listedBefore_) freeDLLObjectRecord(SDLLObjectList.at(SDLLObjectList.count()));
        // the sample registers its card's view class
        while (SDLLRegistration* node = registrations_) {
            registrations_ = node->next;
            delete node;
        }
        HostApiSituationTest::TearDown();
    }

    std::uint32_t listedBefore_ = 0;
    SDLLRegistration* registrations_ = nullptr;
    int library_ = 0;
    void* module_ = nullptr;
    SDLLCallbacks callbacks_{};
    SDLLInfo info_{};
};

TEST_F(SampleOnHostEntriesTest, TheObjectListShowsTwoAirplanes250FeetApart) {
    auto* user = new CAirplane;
    SPosition place;
    // Positions are in arc seconds: 47.5 degrees times 3600 is 171000.
    place.latitude = 47.5 * 3600.0;
    place.longitude = 237.7 * 3600.0;
    place.altitude = 420.0;
    user->setPosition(place);
    // The 1.2 is compared with the trainer's angle at the end, so the plug-in has to carry it over
    // from the user's airplane.
    user->setAngularPosition(SVector(0.0, 1.2, 0.0));
    situation->addObject(user);
    gCurrentObject = user;

    ASSERT_NE(currentSceneryManager, nullptr);
    const int pendingBefore = currentSceneryManager->pendingCount();
    // Three frames are run but just one crate may be added, so this also checks that the plug-in
    // sets up its scene once and not on every idle call.
    for (int frame = 0; frame < 3; ++frame) callbacks_.DLLIdle(0.02f);
    EXPECT_EQ(currentSceneryManager->pendingCount(), pendingBefore + 1) << "the crate waits for the next step";
    currentSceneryManager->addPendingObjects();  // as the step does: the situation owns it

    SObject* head = nullptr;
    const auto list = reinterpret_cast<ZylGetObjectListFn>(table_[kHostGetObjects]);
    // The two entries are the user's airplane and the trainer; the crate is not counted.
    ASSERT_EQ(list(&head), 2);
    std::vector<SPosition> planes;
    for (const SObject* e = head; e; e = e->next) {
        EXPECT_EQ(e->classSig, static_cast<std::int32_t>(makeTag("plan")));
        const auto position = reinterpret_cast<ZylGetObjectPositionFn>(table_[kHostGetObjectPosition]);
        // The cast relies on a list entry beginning with the same fields as an object reference.
        const SDLLPosition p = position(reinterpret_cast<const SDLLObjectRef*>(e));
        planes.push_back(makePosition(p.latitude, p.longitude, p.altitude));
    }
    // The positions were copied into the vector, so the list can be released before they are
    // compared.
    reinterpret_cast<ZylFreeObjectListFn>(table_[kHostFreeObjectList])(head);
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_NEAR(greatCircleDistance(planes[0], planes[1]), 250.0, 5.0);

    // the trainer's record is the last world object listed (the card's key owner follows it)
    const SDLLObject* record = nullptr;
    // Counts down from the last record and stops above the earlier ones, so a world object record
    // from before the test cannot be taken for the trainer's.
    for (std::uint32_t i = SDLLObjectList.count(); i > listedBefore_ && !record; --i)
        if (SDLLObjectList.at(i)->familyTag == static_cast<std::int32_t>(makeTag("wobj")))
            record = SDLLObjectList.at(i);
    ASSERT_NE(record, nullptr);
    // The record's object word is the trainer's serial, which leads to the airplane itself rather
    // than to the copy in the list.
    auto* trainer = dynamic_cast<CAirplane*>(findWorldObjectBySerial(static_cast<std::uint32_t>(record->object)));
    ASSERT_NE(trainer, nullptr);
    EXPECT_STREQ(trainer->getAircraftId().text(), "N462ZH");
    EXPECT_DOUBLE_EQ(trainer->getAngularPosition().y, 1.2);
}

}  // namespace
