/*
 * Calls the ground box, scenery object, version, winds aloft, file path and data file entries as a
 * plug-in would, then looks at the situation, the scenery manager, the weather or the caller's own
 * buffers. The fixture adds one helper that places an object in the situation and one that counts
 * a box through the entry. Two of the entries' sources keep static state between calls, the object
 * places and the set of open streams, so one test changes the world step by step and another uses
 * a handle after closing it. Buffers are often filled with a marker first, to show which bytes an
 * entry wrote.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/math/position.h"
#include "core/sim/modelobject.h"
#include "core/sim/sceneryworld.h"
#include "core/sim/simobject.h"
#include "core/sim/slewobject.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/scenerymanager.h"
#include "core/weather/observation.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"
#include "ui/toolkit/filedialog.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

class SceneryEntries : public HostApiSituationTest {
protected:
    void TearDown() override {
        // Cleared before the base class tears down, because a test may have pointed it at an
        // object that the situation holds.
        gCurrentObject = nullptr;
        HostApiSituationTest::TearDown();
    }
    // The situation holds the new object from here on. A test that takes one out again has to
    // delete it itself.
    CWorldObject* objectAt(double latitude, double longitude, double altitude = 0.0) {
        auto* object = new CWorldObject;
        object->setPosition(makePosition(latitude, longitude, altitude));
        situation->addObject(object);
        return object;
    }
    std::int32_t countIn(const SDLLPosition& a, const SDLLPosition& b) {
        return entry<ZylCountObjectsInBoxFn>(kHostCountObjectsInBox)(&a, &b);
    }
};

TEST_F(SceneryEntries, CountObjectsInBoxTakesTheEdgesIgnoresAltitudeAndWrapsLongitude) {
    objectAt(3600.0, 7200.0, 30000.0);   // inside, far above
    objectAt(1800.0, 3600.0);            // on the south-west corner
    objectAt(7200.0, 10800.0);           // on the north-east corner
    objectAt(7200.1, 7200.0);            // just north
    objectAt(3600.0, 647000.0);          // west of the date line
    objectAt(3600.0, -647000.0);         // east of it
    struct Case {
        SDLLPosition a, b;
        std::int32_t expected;
    };
    // The first box holds the inner object and both corners, so 3. With the corners swapped, no
    // latitude is both at least 7200 and at most 1800, so 0. The last box runs east from 646000
    // over the wrap at 648000 to -646000. Longitude 647000 is 1000 past the west edge, and -646000
    // - 647000 = -1293000 wraps by 1296000 to 3000, so neither difference is negative and it
    // counts. For -647000 the two are 3000 and 1000.
    const Case cases[] = {
        {{1800.0, 3600.0, 0}, {7200.0, 10800.0, 0}, 3},
        {{7200.0, 10800.0, 0}, {1800.0, 3600.0, 0}, 0},  // corners swapped
        {{0.0, 646000.0, 0}, {7200.0, -646000.0, 0}, 2},  // across the date line
    };
    for (const Case& c : cases)
        EXPECT_EQ(countIn(c.a, c.b), c.expected) << c.a.latitude << " " << c.a.longitude;
}

// During a flight objects move into and out of the box, come and go, and the slew object jumps
// to what it carries: each count answers for the world as it is then.
TEST_F(SceneryEntries, CountObjectsInBoxFollowsObjectsThatMoveComeAndGo) {
    const SDLLPosition a{1800.0, 3600.0, 0}, b{7200.0, 10800.0, 0};
    const SPosition inside = makePosition(3600.0, 7200.0, 500.0), outside = makePosition(9000.0, 7200.0, 0.0);
    CWorldObject* parked = objectAt(3600.0, 7200.0);
    CWorldObject* leaving = objectAt(9000.0, 7200.0);
    auto* vehicle = new CSimulatedObject;  // moves every frame
    vehicle->setPosition(makePosition(3600.0, 20000.0, 3000.0));
    situation->addObject(vehicle);
    CSlewObject* slew = situation->getSlewObject();
    ASSERT_NE(slew, nullptr);
    struct Step {
        const char* what;
        std::function<void()> change;
        std::int32_t expected;
    };
    // The steps build on one another, so their order matters. Once one is added, it and the
    // vehicle make 2. The slew object joins outside and changes nothing, then attachTo brings it
    // in for 3. When the vehicle is moved out, the slew object does not go with it, so 2 are left.
    const Step steps[] = {
        {"as placed", [] {}, 1},
        {"one moved in", [&] { leaving->setPosition(inside); }, 2},
        {"one moved out", [&] { parked->setPosition(outside); }, 1},
        {"the vehicle flies in", [&] { vehicle->setPosition(inside); }, 2},
        {"one removed",
         [&] {
             // Removed before it is deleted, so the situation's list holds no pointer to a dead
             // object. The next count also shows that the places kept from earlier calls no longer
             // include it.
             situation->removeObject(leaving, 0);
             delete leaving;
         },
         1},
        {"one added", [&] { objectAt(7200.0, 10800.0); }, 2},
        {"the slew object, outside", [&] { situation->addObject(slew); }, 2},
        {"the slew object carries the vehicle", [&] { slew->attachTo(vehicle); }, 3},
        {"the vehicle flies out", [&] { vehicle->setPosition(outside); }, 2},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(countIn(a, b), step.expected) << step.what;
    }
    // Lets go of the vehicle before the fixture is torn down.
    slew->detach();
}

TEST_F(SceneryEntries, SceneryObjectsGoToTheSceneryManagerWithTheirGestalt) {
    ASSERT_NE(currentSceneryManager, nullptr);
    setSceneryWorld(&situationSceneryWorld());
    const int pending = currentSceneryManager->pendingCount();
    const SDLLPosition at{3600.0, 7200.0, 10.0};
    const SDLLVector turned{0.1, 0.2, 0.3};
    // A null day model and an empty night model both mean that nothing is loaded, which is why
    // hasModel is expected to be off below.
    entry<ZylAddSceneryObjectFn>(kHostAddSceneryObject)(&at, &turned, nullptr, "", 1);
    entry<ZylAddSceneryObjectFn>(kHostAddSceneryObject)(&at, nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(currentSceneryManager->pendingCount(), pending + 2);
    // The entry only hands objects to the manager, where they wait as pending. This call moves
    // them into the situation, using the scenery world set above.
    currentSceneryManager->addPendingObjects();
    setSceneryWorld(nullptr);
    std::vector<CModelObject*> added;
    // The list counts from 1, so the last index is count() itself. The exact comparison of
    // latitude works because both objects were placed at 3600.0.
    for (std::uint32_t i = 1; i <= situation->allObjects->count(); ++i)
        if (auto* model = dynamic_cast<CModelObject*>(situation->allObjects->at(i));
            model && model->position().latitude == 3600.0)
            added.push_back(model);
    ASSERT_EQ(added.size(), 2u);
    for (CModelObject* model : added) {
        EXPECT_TRUE(model->testGestalt(gestalt::notSaved)) << model;
        EXPECT_TRUE(model->testGestalt(gestalt::visible));
        EXPECT_FALSE(model->testGestalt(gestalt::proximity | gestalt::castsShadow));
        // The entry does not set this bit; it comes from the manager.
        EXPECT_TRUE(model->testGestalt(gestalt::sceneryManager));
        EXPECT_FALSE(model->testGestalt(gestalt::hasModel));
        EXPECT_TRUE(model->testStateBits(CWorldObject::kStatePrepared));
    }
    // The order in the list follows the order of the two calls: the first asked for the distance
    // limit, the second did not.
    EXPECT_TRUE(added[0]->testGestalt(gestalt::distanceHidden));
    EXPECT_FALSE(added[1]->testGestalt(gestalt::distanceHidden));
    // Only the one given an orientation is turned.
    EXPECT_NE(std::memcmp(&added[0]->orientation(), &added[1]->orientation(), sizeof(SMatrix3x3)), 0);
}

TEST_F(SceneryEntries, HostVersionSkipsNullPointers) {
    std::int32_t major = -1, minor = -1, build = -1;
    entry<ZylGetHostVersionFn>(kHostGetHostVersion)(&major, &minor, &build);
    // The version is packed with major in the low byte, minor in the next and build in the upper
    // 16 bits, so 2, 0 and 1 stand for 0x00010002.
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(build, 1);
    entry<ZylGetHostVersionFn>(kHostGetHostVersion)(nullptr, nullptr, nullptr);
}

TEST_F(SceneryEntries, WindsAloftMoveOnlyTheLayers) {
    ASSERT_NE(weather, nullptr);
    CWorldObject* user = objectAt(169200.0, 28800.0, 1500.0);
    gCurrentObject = user;
    auto* here = new CWeatherObservation;
    here->position = user->position();
    here->position.altitude = 0;
    here->positionKnown = true;
    here->statusKnown = true;
    ASSERT_TRUE(weather->observationTree.insert(here));
    CWeatherStatus before;
    weather->getStatusAt(before, user->position());

    SWindAloftLayer layers[15] = {};
    // Heading and speed differ from layer to layer, so layers written in the wrong order would
    // show. The flag of 7 on odd layers checks that a byte other than 0 or 1 is accepted.
    for (int i = 0; i < 15; ++i) layers[i] = SWindAloftLayer{10 * i, i + 1, i % 3, static_cast<std::uint8_t>(i % 2 ? 7 : 0), {}};
    entry<ZylSetWindsAloftFn>(kHostSetWindsAloft)(layers);
    CWeatherStatus after;
    weather->getStatusAt(after, user->position());
    // These hold because the entry starts from the status already at the user's place and replaces
    // only its layers.
    EXPECT_EQ(after.visibility, before.visibility);
    EXPECT_EQ(after.temperature, before.temperature);
    EXPECT_EQ(after.windSpeed, before.windSpeed);

    SWindAloftLayer read[15];
    std::memset(read, 0x5A, sizeof read);
    entry<ZylGetWindsAloftFn>(kHostGetWindsAloft)(read);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(read[i].windHeading, 10 * i) << i;
        EXPECT_EQ(read[i].windSpeed, i + 1) << i;
        EXPECT_EQ(read[i].gustSpeed, i % 3) << i;
        EXPECT_EQ(read[i].windFluctuates, 1) << i;  // the weather's blend always varies
    }
}

TEST_F(SceneryEntries, GetFilePathGivesTheAcceptedDialogsPathCutToTheBuffer) {
    std::filesystem::create_directories("UI/Templates");
    // copy_file throws if the target exists, so the test needs a working directory without these
    // two templates.
    for (const char* name : {"OpenFile.win", "alert.win"})
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / name,
                                   std::filesystem::path("UI/Templates") / name);
    ScopedDesktop screen(640, 480);
    const auto getPath = entry<ZylGetFilePathFn>(kHostGetFilePath);
    char buffer[8];

    auto* cancelled = new CSaveFile(nullptr, ".SIT", "typed", "Saved Simulations\\", true, true, false);
    cancelled->id = 41;
    // The dialog had a name, "typed", but after Cancel the path must come back empty, with the
    // whole buffer zeroed.
    cancelled->eventNotice(cancelled->findById(makeTag("canc")), kNoticeAction, 0);
    std::memset(buffer, '#', sizeof buffer);
    getPath(41, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(8, '\0'));

    auto* accepted = new CSaveFile(nullptr, ".SIT", nullptr, "Saved Simulations\\", true, true, false);
    // The entry finds the dialog on the desktop by this id, so the two dialogs need different ones
    // and must live until the last call.
    accepted->id = 42;
    accepted->findById(makeTag("name"))->setText("longflight");
    accepted->eventNotice(accepted->findById(makeTag("butn")), kNoticeAction, 0);
    std::memset(buffer, '#', sizeof buffer);
    getPath(42, buffer, sizeof buffer);
    // A size of 8 leaves room for 7 characters, "Saved S", and the closing zero.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("Saved S\0", 8));
    char whole[64];
    getPath(42, whole, sizeof whole);
    EXPECT_STREQ(whole, "Saved Simulations\\longflight.SIT");
    delete accepted;
    delete cancelled;
}

TEST_F(SceneryEntries, GetFilePathWithoutADialogIsEmptyAndWritesNothingForSizeZero) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    entry<ZylGetFilePathFn>(kHostGetFilePath)(77, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(8, '\0'));
    std::memset(buffer, '#', sizeof buffer);
    // Size 0 returns before the buffer is cleared, unlike a missing dialog, which still zeroes it.
    entry<ZylGetFilePathFn>(kHostGetFilePath)(77, buffer, 0);
    EXPECT_EQ(buffer[0], '#');
}

TEST_F(SceneryEntries, DataFilesReadWholeBlocksAndOnlyWhileOpen) {
    writeFile("Data/block.bin", std::string(140, 'x'));
    auto size = entry<ZylGetDataFileSizeFn>(kHostGetDataFileSize);
    auto open = entry<ZylOpenDataFileFn>(kHostOpenDataFile);
    auto read = entry<ZylReadDataFileFn>(kHostReadDataFile);
    auto close = entry<ZylCloseDataFileFn>(kHostCloseDataFile);
    EXPECT_EQ(size("Data", "block.bin"), 140);
    EXPECT_EQ(size("Data", "missing.bin"), -1);

    // Starts as a word that is not null, to show that a failed open overwrites it with null.
    void* handle = reinterpret_cast<void*>(1);
    EXPECT_EQ(open("Data", "missing.bin", &handle), 0);
    EXPECT_EQ(handle, nullptr);
    ASSERT_EQ(open("Data", "block.bin", &handle), 1);
    ASSERT_NE(handle, nullptr);
    char buffer[100];
    // Of 140 bytes this takes 100. The next call can get only 40, and a short block is reported as
    // 0 rather than 40.
    EXPECT_EQ(read(&handle, 100, buffer), 100);
    EXPECT_EQ(read(&handle, 100, buffer), 0);  // 40 bytes were left
    EXPECT_EQ(read(&handle, 0, buffer), 0);
    EXPECT_EQ(read(&handle, -5, buffer), 0);
    close(&handle);
    EXPECT_NE(handle, nullptr);  // the plug-in's word is left
    close(&handle);              // a second close reaches no stream
    // The handle is still not null here; the read gives 0 because closing took the stream out of
    // the set of open files.
    EXPECT_EQ(read(&handle, 1, buffer), 0);
    close(nullptr);
    void* none = nullptr;
    close(&none);
    EXPECT_EQ(read(nullptr, 1, buffer), 0);
}

}  // namespace
