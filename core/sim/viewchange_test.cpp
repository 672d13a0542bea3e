// Moving the view between vehicles through the key commands and the step, and the vehicles
// made for network peers from the catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/testing/input_testing.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/simobject.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "wincore/testing/joystick_manager.h"

namespace {

// A selectable simulated object that writes down its camera activations.
class ViewedObject : public CSimulatedObject {
public:
    // The selectable gestalt is what lets the next and previous commands stop at this object. The
    // log is borrowed and must outlive it.
    explicit ViewedObject(std::vector<std::string>* log, const char* name) : log_(log), name_(name) {
        setGestalt(gestalt::selectable);
    }
    // Appends the name and the direction, so one vector shared by several objects also shows the
    // order of the calls across them.
    void selectCamera(int flag) override { log_->push_back(name_ + (flag ? " on" : " off")); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

class ViewChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        startSituation();
        ASSERT_NE(situation, nullptr);
    }
    // Runs before the fixture's members are destroyed, so `cameras` and the scoped globals still
    // exist while the situation is taken down.
    void TearDown() override {
        stopSituation();
        inFrame = 0;
    }
    // The object is handed to the situation and the test does not delete it; the returned pointer
    // is for comparisons.
    ViewedObject* add(const char* name) {
        auto* object = new ViewedObject(&cameras, name);
        situation->addObject(object);
        return object;
    }
    void press(const char* tag) { events.sendKeyId(tag); }
    // Counts over the whole list of recorded texts, so a test that wants only new messages
    // compares with an earlier count.
    int switchMessages() const {
        int n = 0;
        for (const std::string& text : flightEvents.texts()) n += text == "Switching Vehicle Camera...Please Wait";
        return n;
    }

    ScopedJoystickManager joysticks_;
    ScopedKeyManager keys_;
    ScopedControlState controls_;
    ScopedAttentionObjects attention_;
    TempFolder folder;
    // Built from folder.path(), so `folder` must stay declared above it. Destruction runs in
    // reverse, which leaves the temporary folder before it is removed.
    ScopedCurrentFolder current{folder.path()};
    CControlEventManager events;
    ScopedFlightEvents flightEvents;
    std::vector<std::string> cameras;
};

// The objects are selectable in the order they were added: user, tug, heli. The view goes user,
// tug, user, heli, user, and the camera log is cleared between parts so that each comparison shows
// one switch.
TEST_F(ViewChangeTest, ViewKeysMoveTheViewAtTheNextStepAndHomeComesBack) {
    ViewedObject* user = add("user");
    add("tug");
    ViewedObject* heli = add("heli");
    gCurrentObject = gCameraObject = user;

    press("nveh");
    EXPECT_EQ(situation->viewObject(), user) << "deferred to the step";
    EXPECT_EQ(switchMessages(), 1);
    situation->step();
    EXPECT_EQ(gCameraObject, situation->nextSelectable(user));
    EXPECT_EQ(cameras, (std::vector<std::string>{"user off", "tug on"}));
    EXPECT_EQ(situation->getUserVehicle(), user) << "the user keeps flying their own";

    // Two requests in one frame: only the last one runs.
    cameras.clear();
    press("nveh");
    press("pveh");
    situation->step();
    EXPECT_EQ(gCameraObject, user);
    // Running both requests would have gone from tug to heli and back, leaving four entries; two
    // entries ending at user show that "nveh" was dropped.
    EXPECT_EQ(cameras, (std::vector<std::string>{"tug off", "user on"}));

    press("pveh");
    situation->step();
    EXPECT_EQ(gCameraObject, heli) << "previous wraps to the last";
    cameras.clear();
    press("hveh");
    // Home is wanted here because heli is viewed, so the request is stored; the same key further
    // down leaves the slot empty.
    EXPECT_NE(situation->pendingCall, nullptr);
    situation->step();
    EXPECT_EQ(gCameraObject, user);
    EXPECT_EQ(cameras, (std::vector<std::string>{"heli off", "user on"}));

    // Home while the user vehicle is viewed: no request and no message.
    const int messages = switchMessages();
    press("hveh");
    EXPECT_EQ(situation->pendingCall, nullptr);
    EXPECT_EQ(switchMessages(), messages);
}

// The request announces itself before it looks for a candidate, so the message appears even though
// the search finds nothing else to view.
TEST_F(ViewChangeTest, WithOneSelectableVehicleTheMessageShowsButTheViewStays) {
    ViewedObject* user = add("user");
    gCurrentObject = gCameraObject = user;
    press("nveh");
    situation->step();
    EXPECT_EQ(switchMessages(), 1);
    EXPECT_EQ(gCameraObject, user);
    EXPECT_TRUE(cameras.empty());

    // Null and the object already viewed are both ignored, so no camera is switched off and on
    // again.
    situation->setViewObject(nullptr);
    situation->setViewObject(user);
    EXPECT_TRUE(cameras.empty());
    ViewedObject* other = add("other");
    // No step follows: setViewObject acts at once, unlike the keys.
    situation->setViewObject(other);
    EXPECT_EQ(gCameraObject, other);
}

// The parent folder is created because the temporary folder has none yet. Binary mode keeps each
// line end a single "\n" on every platform.
void writeTextFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A catalogue of descriptions of the test's own vehicle class, each in its own file.
CVehicleInfo* describe(const char* file, std::uint32_t classFlags) {
    // The file's own name is also written as the `_NFO` text, and the class number is written in
    // decimal: 0x40 becomes "64". The caller takes the returned pointer and appends it to the
    // catalogue.
    writeTextFile(std::string("world/") + file,
                  "<bgno>\n<sign>\nrmtv\n<CLAS>\n" + std::to_string(classFlags) + "\n<_NFO>\n" + file + "\n<endo>\n");
    auto* info = new CVehicleInfo;
    info->setPartFileName(file, 1);
    info->load();
    return info;
}

TEST_F(ViewChangeTest, RemoteVehiclesComeFromTheBestMatchingDescription) {
    // Has to come before the descriptions are used, as their vehicles are made by the class name
    // "rmtv". The unary plus turns the lambda into a plain function pointer.
    gZylInstance->registerClass(
        category::wobj, makeTag("rmtv"), +[]() -> CStreamableObject* { return new CVehicle("rmtv"); });
    CVehicleInfoList* catalogue = situation->vehicleInfos;
    ASSERT_NE(catalogue, nullptr);
    situation->vehicleInfos = nullptr;
    EXPECT_EQ(situation->createRemoteVehicle(nullptr, 1, "any.nfo", 0x20), nullptr) << "no catalogue";
    // Put back so that the rest of the test and the teardown find the situation's own catalogue
    // again.
    situation->vehicleInfos = catalogue;
    ASSERT_EQ(catalogue->count(), 0u);
    EXPECT_EQ(situation->createRemoteVehicle(nullptr, 1, "any.nfo", 0x20), nullptr) << "an empty catalogue";
    CVehicleInfo* single = describe("single.nfo", 0x01);
    CVehicleInfo* twin = describe("twin.nfo", 0x40);
    CVehicleInfo* heli = describe("heli.nfo", 0x20);
    CVehicleInfo* heavy = describe("heavy.nfo", 0x20);
    // The order decides the cases below: twin stands before heli, so flags 0x60, which share a bit
    // with both, choose twin. Likewise heli stands before heavy, so 0x20 chooses heli.
    for (CVehicleInfo* info : {single, twin, heli, heavy}) situation->vehicleInfos->append(info);

    // The first row also shows that a file matches despite another folder and letter case. Its
    // flags 0x01 would have chosen single had the class been asked first.
    struct Case {
        const char* file;
        std::uint32_t flags;
        CVehicleInfo* chosen;
    } const cases[] = {
        {"other\\HEAVY.NFO", 0x01, heavy},  // the file first, whatever the flags
        {"unknown.nfo", 0x20, heli},        // the first helicopter
        {"unknown.nfo", 0x60, twin},        // no equal flags: the first sharing a bit
        {"unknown.nfo", 0x100, single},     // nothing shared: the first description
    };
    std::uint32_t remote = 0x1A2B;
    for (const Case& c : cases) {
        auto* vehicle = dynamic_cast<CVehicle*>(situation->createRemoteVehicle(nullptr, remote, c.file, c.flags));
        ASSERT_NE(vehicle, nullptr) << c.file;
        EXPECT_EQ(vehicle->vehicleInfo(), c.chosen) << c.file << " " << c.flags;
        EXPECT_TRUE(situation->containsObject(vehicle));
        EXPECT_TRUE(vehicle->isRemote());
        EXPECT_EQ(vehicle->remoteId(), remote);
        EXPECT_EQ(situation->findObjectByRemoteId(remote), vehicle);
        // A new id for each case, since the vehicles made earlier stay in the situation and the
        // lookup must find the new one.
        ++remote;
    }
    // The first vehicle is still found after three more were added, and its identifier is the id
    // padded to eight digits.
    EXPECT_STREQ(situation->findObjectByRemoteId(0x1A2B)->identifier().text(), "00001A2B");
}

}  // namespace
