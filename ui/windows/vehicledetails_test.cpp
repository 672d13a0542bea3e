// The vehicle details window: what it shows of a vehicle, its speed and height, its buttons,
// and its closing once the vehicle left the flight.
#include "ui/windows/vehicledetails.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/flight/airvehicle.h"
#include "core/input/controls.h"
#include "core/input/testing/input_testing.h"
#include "core/math/position.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "engine/testing/pbm_files.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// Records the view changes the window asks for.
class ViewRecordingSituation : public CSituation {
public:
    // Only notes the object and does not call the base class, so a test can compare the whole list
    // of requests.
    void setViewObject(CWorldObject* object) override { viewed.push_back(object); }
    bool isLoaded() const override { return true; }
    std::vector<CWorldObject*> viewed;
};

// Gives each test a folder, a desktop and a situation of its own. The window code reads the global
// situation, so the fixture swaps in its recording one and puts the former back at the end.
class VehicleDetails : public ::testing::Test {
protected:
    VehicleDetails() : previous_(situation) {
        // Passing an error code keeps a failed copy from throwing here; a test would then fail
        // later, when a child of the window is not found.
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
        events_ = std::make_unique<CControlEventManager>();
        world_ = new ViewRecordingSituation;
        situation = world_;
        // Names no icon, so windows on this description fall back to the default one.
        std::string text = "<bgno>\n<sign>\nplan\n<make>\nZyl Hawk\n<CLAS>\n1\n<endo>\n";
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
        info_.readFrom(in, 1);
    }
    ~VehicleDetails() override {
        // Deletes the vehicles along with the world. They were given the address of info_, which
        // as a member is destroyed only after this body has run.
        delete world_;
        situation = previous_;
        events_.reset();
    }
    // A vehicle of the flight with the description; the situation owns it.
    template <class T>
    T* addVehicle() {
        auto* vehicle = new T;
        vehicle->setVehicleInfo(&info_);
        world_->addObject(vehicle);
        return vehicle;
    }
    static std::string text(CComponent& window, const char* id) { return textOf(window.findById(makeTag(id))); }
    // False for a child that does not exist as well as for a disabled one.
    static bool enabled(CComponent& window, const char* id) {
        CComponent* child = window.findById(makeTag(id));
        return child && child->isEnabled();
    }
    // Compares addresses and never follows the pointer, so it can be asked about a window that has
    // already deleted itself.
    static bool isOpen(const CVehicleDetails* window) {
        for (CComponent* child : desktop->children())
            if (child == window) return true;
        return false;
    }

    // Members are built in this order and destroyed in reverse: the folder exists before it
    // becomes the current one, and is the last to go.
    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
    ScopedKeyManager keys_{true};
    ScopedControlState controlState_;
    ScopedAttentionObjects attention_;
    ScopedUiFrame frame_{1024, 768};
    CVehicleInfo info_;
    CSituation* previous_;
    ViewRecordingSituation* world_ = nullptr;
    std::unique_ptr<CControlEventManager> events_;
};

TEST_F(VehicleDetails, AnAirVehicleShowsItsTailAndAnotherKindNone) {
    auto* plane = addVehicle<CAirVehicle>();
    plane->setAircraftId("N123AB");
    auto* truck = addVehicle<CVehicle>();
    // The truck has an id too, so its empty tail text below comes from its type and not from a
    // missing id.
    truck->setAircraftId("T1");

    // Written before the window is made, because the constructor already looks for the icon file
    // and skips the load when there is none.
    pbmfiles::writePbm("ui/vehicons/zylhawk.pbm", pbmfiles::solid(8, 8, 3));
    CVehicleDetails planeWindow(plane);
    EXPECT_EQ(text(planeWindow, "name"), "Zyl Hawk");
    auto* icon = dynamic_cast<CPicture*>(planeWindow.findById(makeTag("icon")));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->bitmap && !icon->bitmap->isEmpty()) << "a description without an icon shows the trainer's";
    EXPECT_EQ(text(planeWindow, "cate"), "Single Engine Aircraft");
    EXPECT_EQ(text(planeWindow, "tail"), "N123AB");
    EXPECT_EQ(text(planeWindow, "nick"), "");
    EXPECT_FALSE(enabled(planeWindow, "chat")) << "no network pilot flies it";
    // No vehicle is made the user's in this test, so the button stays enabled.
    EXPECT_TRUE(enabled(planeWindow, "goto"));
    CComponent* separator = planeWindow.findById(makeTag("sepr"));
    ASSERT_NE(separator, nullptr);
    // The client area ends 1 above the separator; the 60 leaves room for the window's frame.
    EXPECT_LT(planeWindow.height, separator->y + 60) << "cut at the separator";

    CVehicleDetails truckWindow(truck);
    EXPECT_EQ(text(truckWindow, "tail"), "");

    // A description naming an icon nobody shipped shows none, and the program goes on.
    std::string named = "<bgno>\n<make>\nZyl Truck\n<icon>\nui\\vehicons\\gone.pbm\n<endo>\n";
    CMemoryStream in(named.data(), static_cast<std::uint32_t>(named.size()), "sveh", 0, CStream::kTextMode);
    CVehicleInfo truckInfo;
    truckInfo.readFrom(in, 1);
    truck->setVehicleInfo(&truckInfo);
    // In place before the window is built, as the icon is handled inside the constructor.
    ScopedFatalCatcher fatal;
    CVehicleDetails namedWindow(truck);
    EXPECT_EQ(text(namedWindow, "name"), "Zyl Truck");
    auto* none = dynamic_cast<CPicture*>(namedWindow.findById(makeTag("icon")));
    ASSERT_NE(none, nullptr);
    // The load was skipped, so either no bitmap at all or an empty one is right.
    EXPECT_TRUE(!none->bitmap || none->bitmap->isEmpty());
    // The truck lives until the fixture ends but truckInfo only until this test does, so the truck
    // gets the longer-lived description back.
    truck->setVehicleInfo(&info_);
}

TEST_F(VehicleDetails, TheSpeedIsWholeKnotsFromOneAndAHalfAndTheHeightWholeFeet) {
    auto* plane = addVehicle<CAirVehicle>();
    CVehicleDetails window(plane);
    // Speeds fall on both sides of the 1.5 knot threshold, and 12.9 and 5499.99 show that heights
    // are cut, not rounded. 169 ft/s is about 100.1 knots.
    struct Case {
        double feetPerSecond, altitude;
        const char *knots, *feet;
    } const cases[] = {
        {2.0, 0.0, "0", "0"},    // 1.18 kt
        {3.0, 12.9, "1", "12"},  // 1.78 kt
        {169.0, 5499.99, "100", "5499"},
    };
    for (const Case& c : cases) {
        // A velocity along a single axis makes its length equal to the number in the table.
        plane->setVelocityWorld(SVector{0.0, 0.0, c.feetPerSecond});
        SPosition at = plane->position();
        at.altitude = c.altitude;
        plane->setPosition(at);
        // Called directly, so the result does not depend on the 5 s timer.
        window.updatePosition();
        EXPECT_EQ(text(window, "sped"), c.knots) << c.feetPerSecond;
        EXPECT_EQ(text(window, "alt "), c.feet) << c.altitude;
    }
    EXPECT_NE(text(window, "lat "), "");
    EXPECT_NE(text(window, "lon "), "");
}

TEST_F(VehicleDetails, TheUsersOwnVehicleCanBeNeitherGoneToNorFlownAgain) {
    auto* plane = addVehicle<CAirVehicle>();
    auto* other = addVehicle<CAirVehicle>();
    // Set before the window is built: the constructor decides on the go-to button, while the view
    // button is settled only by updatePosition().
    gCurrentObject = plane;
    CVehicleDetails own(plane);
    own.updatePosition();
    EXPECT_FALSE(enabled(own, "goto"));
    EXPECT_FALSE(enabled(own, "view"));

    CVehicleDetails theirs(other);
    theirs.updatePosition();
    EXPECT_TRUE(enabled(theirs, "view"));
    theirs.eventNotice(theirs.findById(makeTag("view")), kNoticeAction, 0);
    // Exactly one request is expected; building and updating the windows must not change the view.
    EXPECT_EQ(world_->viewed, std::vector<CWorldObject*>{other});
}

// On flat ground at 0 ft: a user vehicle below 50 ft keeps its height above the ground, one
// higher takes the other's altitude, at least 50 ft above the ground; always 500 ft away.
TEST_F(VehicleDetails, GoingToAVehicleKeepsAParkedUserOnTheGroundAndAnAirborneOneClear) {
    auto* user = addVehicle<CAirVehicle>();
    auto* other = addVehicle<CAirVehicle>();
    gCurrentObject = user;
    // In turn: 5 ft is below 50, so the height is kept, 0 + 5; at 2000 ft the user takes the
    // other's 3000; and with the other at 20, less than 50 above the ground, 20 + 50 gives 70.
    struct Case {
        double userAltitude, otherAltitude, arrival;
    } const cases[] = {
        {5.0, 3000.0, 5.0},
        {2000.0, 3000.0, 3000.0},
        {2000.0, 20.0, 70.0},
    };
    // One window serves all cases, as teleportToVehicle() reads both positions afresh at each
    // call.
    CVehicleDetails window(other);
    for (const Case& c : cases) {
        SPosition at;
        at.latitude = 100000.0;
        at.longitude.value = 400000.0;
        at.altitude = c.otherAltitude;
        other->setPosition(at);
        // Starts the user well away from the other vehicle again, since the previous case left it
        // 500 ft behind; the distance checked below must come from this move.
        at.latitude = 90000.0;
        at.altitude = c.userAltitude;
        user->setPosition(at);
        window.teleportToVehicle();
        EXPECT_DOUBLE_EQ(user->position().altitude, c.arrival) << c.userAltitude << " " << c.otherAltitude;
        EXPECT_NEAR(greatCircleDistance(user->position(), other->position()), 500.0, 0.5);
    }
}

// The button puts up a notice first; the move follows a few idle passes later.
TEST_F(VehicleDetails, TheGoToButtonMovesTheUserAfterTheNoticeIsDrawn) {
    auto* user = addVehicle<CAirVehicle>();
    auto* other = addVehicle<CAirVehicle>();
    gCurrentObject = user;
    SPosition at;
    at.latitude = 100000.0;
    // Only the other vehicle is placed; the user stays where it was created, far more than 1000 ft
    // off.
    other->setPosition(at);
    CVehicleDetails window(other);
    window.eventNotice(window.findById(makeTag("goto")), kNoticeAction, 0);
    ASSERT_NE(window.alert, nullptr);
    // Three passes bring the countdown from 4 to 1, so the notice still stands and nobody has
    // moved. The pass after the check makes it 0, moves the user and deletes the alert.
    for (int pass = 0; pass < 3; ++pass) window.idle();
    EXPECT_GT(greatCircleDistance(user->position(), other->position()), 1000.0) << "not yet";
    window.idle();
    EXPECT_EQ(window.alert, nullptr);
    EXPECT_NEAR(greatCircleDistance(user->position(), other->position()), 500.0, 0.5);
}

TEST_F(VehicleDetails, TheWindowClosesOnceItsVehicleLeftTheFlight) {
    auto* plane = addVehicle<CAirVehicle>();
    // Made with new through this function and not as a local, because the window deletes itself at
    // the end of the test. The null call after it must open nothing.
    openVehicleDetails(plane);
    openVehicleDetails(nullptr);
    CVehicleDetails* window = nullptr;
    for (CComponent* child : desktop->children())
        if (auto* details = dynamic_cast<CVehicleDetails*>(child)) window = details;
    ASSERT_NE(window, nullptr);

    // With the vehicle still in the flight, an idle pass must leave the window open.
    window->idle();
    EXPECT_TRUE(isOpen(window));
    // Once removed, the vehicle no longer belongs to the situation, so the test deletes it itself.
    // The window is left holding a stale pointer, which is the state under test.
    world_->removeObject(plane, 0);
    delete plane;
    // The window is still there, as only idle() closes it. The press finds vehicle() null and asks
    // for no view.
    window->eventNotice(window->findById(makeTag("view")), kNoticeAction, 0);
    EXPECT_TRUE(world_->viewed.empty()) << "a vehicle gone is never used";
    // Deletes the window; from here on its pointer serves only for the comparison in isOpen().
    window->idle();
    EXPECT_FALSE(isOpen(window));
}

}  // namespace
