#include "core/models/interiorcamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/models/testing/model_testing.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "core/models/testing/camera_services.h"

namespace {

// The camera holds its angles in radians while the panel text and the expectations here are in
// degrees; 5 * kDegree is about 0.0873.
constexpr double kDegree = kCameraPi / 180.0;

// A cockpit manager that records what the camera asks of it.
class RecordingCockpit : public CCockpitView {
public:
    // Calls land in one list as short strings, so a test can compare both what was asked and in
    // which order.
    void activate(bool on) override { calls.push_back(on ? "on" : "off"); }
    void showPanel(std::uint32_t panelId, int fullSwitch) override {
        // Four tag characters and the terminating zero.
        char id[5];
        tagToString(panelId, id);
        calls.push_back(std::string("show ") + id + " " + std::to_string(fullSwitch));
    }
    void home() override { calls.push_back("home"); }
    // Stored but not logged, so a restored scroll position is checked through scrollX and scrollY
    // and never appears in calls.
    void setScrollOffsets(std::int32_t x, std::int32_t y) override {
        scrollX = x;
        scrollY = y;
    }
    void getScrollOffsets(std::int32_t& x, std::int32_t& y) const override {
        x = scrollX;
        y = scrollY;
    }
    // The update test sets this to 0.5 to shift the eye sideways; the default 0 leaves the seat
    // where it is.
    float lateralViewFactor() const override { return lateral; }
    void scroll(std::int32_t dx, std::int32_t dy) override {
        calls.push_back("scroll " + std::to_string(dx) + " " + std::to_string(dy));
    }

    std::vector<std::string> calls;
    std::int32_t scrollX = 0, scrollY = 0;
    float lateral = 0.0f;
};

// The services a test sets, put back at its end; with the frame step, the screen size, the
// last main user pitch and the blink state the camera reads.
class CockpitTest : public ::testing::Test {
protected:
    // Installing default service tables hands back the ones in force before, and those are kept
    // for the destructor. A test therefore starts without services and adds only what it needs.
    CockpitTest()
        : services_(useCockpitCameraServices(SCockpitCameraServices())),
          cameraServices_(useCameraServices(SCameraServices())) {}
    ~CockpitTest() override {
        useCockpitCameraServices(services_);
        useCameraServices(cameraServices_);
        frameStep = step_;
        CCockpitPanelEntry::lastMainUserPitch = lastPitch_;
        CCockpitCam::arrowTimer = timer_;
        CCockpitCam::arrowsShown = shown_;
        // An update leaves the view offsets set and makes a camera local to the test the current
        // one. That camera is gone by the time this runs, so the shared pointer must not keep
        // referring to it.
        CCamera::viewPitchOffset = 0;
        CCamera::viewHeadingOffset = 0;
        CCamera::currentCamera = nullptr;
    }

    // Feeds the camera one panel record the way a file would, and returns the entry it appended.
    // Ids and neighbours are four character tags, with NONE for no neighbour, and angles are given
    // in degrees. The entry still belongs to the camera. Adding it makes no panel current; that
    // takes readFinished or an explicit selection.
    static CCockpitPanelEntry* addEntry(CCockpitCam& camera, const char* id, const char* left, const char* right,
                                        const char* up, const char* down, bool main, double pitchDegrees = 0.0,
                                        double headingDegrees = 0.0) {
        // The neighbour order left, right, up, down is also the index order of the entry's
        // neighbours array, which the arrow tests write to directly. The record's own tag is
        // absent from the text because handleTag receives it separately.
        std::string text = "<bgno>\n<id__>\n" + std::string(id) + "\n<pnls>\n" + left + "\n" + right + "\n" + up +
                           "\n" + down + "\n<ptch>\n" + std::to_string(pitchDegrees) + "\n<hdg_>\n" +
                           std::to_string(headingDegrees) + "\n" + (main ? "<main>\n" : "") + "<endo>\n";
        CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
        camera.handleTag("panl", stream);
        return camera.panelEntries().at(camera.panelEntries().count() - 1);
    }

    // Three panels side by side: left, front (main) and right; above the front a top panel.
    static void threePanels(CCockpitCam& camera) {
        addEntry(camera, "left", "NONE", "frnt", "NONE", "NONE", false, 0.0, 60.0);
        addEntry(camera, "frnt", "left", "rght", "top_", "NONE", true, -5.0, 0.0);
        addEntry(camera, "rght", "frnt", "NONE", "NONE", "NONE", false, 0.0, -60.0);
        addEntry(camera, "top_", "NONE", "NONE", "NONE", "frnt", false, 30.0, 0.0);
        // Finishing the read is what makes the main panel, frnt, the current one.
        camera.readFinished();
    }

    // Gives an empty string when no panel is current, so a comparison fails cleanly instead of
    // reading through a null entry.
    static std::string currentId(const CCockpitCam& camera) {
        if (!camera.currentEntry()) return "";
        char id[5];
        tagToString(camera.currentEntry()->panelId, id);
        return id;
    }

    ScopedDrawState draw_;

private:
    SCockpitCameraServices services_;
    SCameraServices cameraServices_;
    // These initialisers run before the test body, so they capture the shared values as they were
    // before the test changed them.
    std::int32_t step_ = frameStep;
    float lastPitch_ = CCockpitPanelEntry::lastMainUserPitch;
    std::int32_t timer_ = CCockpitCam::arrowTimer;
    bool shown_ = CCockpitCam::arrowsShown;
};

TEST_F(CockpitTest, HeadPitchStepsFiveDegreesWithinFortyFiveAndRemembersTheMainPanel) {
    CCockpitCam camera;
    threePanels(camera);
    CCockpitPanelEntry* front = camera.currentEntry();
    ASSERT_NE(front, nullptr);
    // One step of 5 from -42 would give -47, so the limit of -45 decides the result. The same
    // happens on the right panel, where 43 + 5 = 48 becomes 45.
    front->userPitch = -42.0 * kDegree;
    camera.headPitchUp();
    EXPECT_DOUBLE_EQ(front->userPitch, -45.0 * kDegree);  // not -47
    EXPECT_FLOAT_EQ(CCockpitPanelEntry::lastMainUserPitch, static_cast<float>(-45.0 * kDegree));
    // Entries made afterwards start from the main panel's last pitch.
    EXPECT_FLOAT_EQ(static_cast<float>(CCockpitPanelEntry().userPitch), static_cast<float>(-45.0 * kDegree));

    camera.selectPanel(makeTag("rght"));
    CCockpitPanelEntry* right = camera.currentEntry();
    right->userPitch = 43.0 * kDegree;
    camera.headPitchDown();
    EXPECT_DOUBLE_EQ(right->userPitch, 45.0 * kDegree);
    camera.headPitchUp();
    EXPECT_DOUBLE_EQ(right->userPitch, 40.0 * kDegree);
    // The right panel was moved to 40, yet the shared pitch is still the -45 from the front panel,
    // because only a main panel updates it.
    EXPECT_FLOAT_EQ(CCockpitPanelEntry::lastMainUserPitch, static_cast<float>(-45.0 * kDegree));  // not main
}

// The offset has two independent parts. The scroll of the front panel is divided by the factors
// for the screen width and added to out in x, subtracted in y; the stored offset is added only
// when it is defined for that width. The result tells about the second part alone, so out can
// change although false is returned.
TEST_F(CockpitTest, ExteriorRenderOffsetFollowsTheScreenWidthAndTheFrontPanelsScroll) {
    const struct {
        const char* id;
        int width;
        bool manager;
        bool result;
        SVector out;
    } kCases[] = {
        {"frnt", 1024, true, true, {1.0 + 50.0, 2.0 - 50.0, 3.0}},  // factors 2 and 0 (as 1)
        {"frnt", 1024, false, true, {1.0, 2.0, 3.0}},               // no manager: no scroll
        {"frnt", 800, false, false, {7.0, 7.0, 7.0}},               // only ofst: out untouched
        {"frnt", 800, true, false, {107.0, -43.0, 7.0}},            // moved even so, factors 0
        {"frnt", 1280, true, false, {107.0, -43.0, 7.0}},           // no factors at this width
        {"side", 1024, true, true, {1.0, 2.0, 3.0}},                // only the front panel scrolls
        {"side", 640, true, false, {7.0, 7.0, 7.0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.width << " " << c.manager);
        CCockpitCam camera;
        CCockpitPanelEntry* entry = addEntry(camera, c.id, "NONE", "NONE", "NONE", "NONE", true);
        entry->renderOffset[0] = SVector{1.0, 2.0, 3.0};
        // Bit 0 marks slot 0, the one for a width of 1024, as defined. The slots for other widths
        // stay undefined, which is why 800 and 640 return false.
        entry->flags = 1;
        entry->scrollFactorX[0] = 2.0;
        entry->scrollFactorY[0] = 0.0;
        camera.readFinished();
        RecordingCockpit cockpit;
        cockpit.scrollX = 100;
        cockpit.scrollY = 50;
        if (c.manager) camera.setCockpitManager(&cockpit);
        xSize = c.width;
        // A start value of 7 in each component shows whether the call replaced out, added to it or
        // left it alone.
        SVector out{7.0, 7.0, 7.0};
        EXPECT_EQ(camera.getExteriorRenderOffset(out), c.result);
        EXPECT_DOUBLE_EQ(out.x, c.out.x);
        EXPECT_DOUBLE_EQ(out.y, c.out.y);
        EXPECT_DOUBLE_EQ(out.z, c.out.z);
    }
}

TEST_F(CockpitTest, SettingTheRenderOffsetDefinesItForTheCurrentWidthOnly) {
    CCockpitCam camera;
    SVector out;
    xSize = 800;
    camera.setExteriorRenderOffset(SVector{1.0, 1.0, 1.0});  // no current entry: nothing
    threePanels(camera);
    camera.setExteriorRenderOffset(SVector{4.0, 5.0, 6.0});
    // Width 800 belongs to slot 1, so defining it sets bit 1 and nothing else. Bit 0 stays clear,
    // and the query at 1024 below therefore fails.
    EXPECT_EQ(camera.currentEntry()->flags, 2u);
    ASSERT_TRUE(camera.getExteriorRenderOffset(out));
    EXPECT_DOUBLE_EQ(out.y, 5.0);
    xSize = 1024;
    EXPECT_FALSE(camera.getExteriorRenderOffset(out));
    xSize = 1280;
    // There is no slot for 1280, so the call is ignored and the flags keep their value of 2.
    camera.setExteriorRenderOffset(SVector{9.0, 9.0, 9.0});
    EXPECT_EQ(camera.currentEntry()->flags, 2u);
    EXPECT_EQ(camera.uses3DModel(), 0);
    camera.currentEntry()->use3DModel = 1;
    EXPECT_EQ(camera.uses3DModel(), 1);
}

TEST_F(CockpitTest, NeighboursSelectTheirPanelsAndNoneOrUnknownChangeNothing) {
    int refreshes = 0;
    // The service lambda captures nothing, so it reaches the local count through a static pointer.
    // The pointer is set again on each run because the count it refers to lives only as long as
    // this test body.
    static int* counter = nullptr;
    counter = &refreshes;
    SCockpitCameraServices services;
    services.refreshViews = [] { ++*counter; };
    useCockpitCameraServices(services);

    CCockpitCam camera;
    threePanels(camera);
    EXPECT_EQ(currentId(camera), "frnt");
    EXPECT_DOUBLE_EQ(camera.seatPitch, -5.0 * kDegree);
    EXPECT_EQ(refreshes, 0);  // no manager yet

    RecordingCockpit cockpit;
    camera.setCockpitManager(&cockpit);
    // Handing over a manager while the camera is inactive stores it without showing a panel; the
    // activation test covers the active case.
    EXPECT_TRUE(cockpit.calls.empty());  // not active
    const struct {
        void (CCockpitCam::*move)();
        const char* to;
        double heading;
    } kMoves[] = {
        {&CCockpitCam::panelLeft, "left", 60.0}, {&CCockpitCam::panelLeft, "left", 60.0},  // NONE
        {&CCockpitCam::panelUp, "left", 60.0},   {&CCockpitCam::panelRight, "frnt", 0.0},
        {&CCockpitCam::panelUp, "top_", 0.0},    {&CCockpitCam::panelDown, "frnt", 0.0},
        {&CCockpitCam::panelDown, "frnt", 0.0},  {&CCockpitCam::panelRight, "rght", -60.0},
    };
    for (const auto& m : kMoves) {
        (camera.*m.move)();
        EXPECT_EQ(currentId(camera), m.to);
        EXPECT_NEAR(camera.seatHeading, m.heading * kDegree, 1e-12);
    }
    // Eight moves, of which three meet NONE, leave five panel changes. A move that goes nowhere
    // neither shows a panel nor refreshes the views.
    EXPECT_EQ(cockpit.calls,
              (std::vector<std::string>{"show left 1", "show frnt 1", "show top_ 1", "show frnt 1", "show rght 1"}));
    EXPECT_EQ(refreshes, 5);
    // No entry has this id, so the selection is dropped and the right panel stays current.
    camera.selectPanel(makeTag("back"));
    EXPECT_EQ(currentId(camera), "rght");
    camera.selectMainPanel();
    EXPECT_EQ(currentId(camera), "frnt");

    CCockpitCam bare;
    bare.panelLeft();  // no entries, no current entry
    bare.selectMainPanel();
    EXPECT_EQ(bare.currentEntry(), nullptr);
}

// The step is in 1/65536 of a second. Sideways scrolling runs at 400 pixels a second and vertical
// scrolling at 250, so half a second, 0x8000, gives 200 and 125. Paging ignores the step and moves
// half of ySize, here 300.
TEST_F(CockpitTest, ScrollsArePixelsPerSecondTimesTheStepAndPagesHalfTheScreen) {
    CCockpitCam camera;
    threePanels(camera);
    camera.scrollLeft();  // no manager: nothing to scroll
    RecordingCockpit cockpit;
    camera.setCockpitManager(&cockpit);
    ySize = 600;
    const struct {
        std::int32_t step;
        void (CCockpitCam::*scroll)();
        const char* call;
    } kCases[] = {
        {0x8000, &CCockpitCam::scrollLeft, "scroll -200 0"}, {0x8000, &CCockpitCam::scrollRight, "scroll 200 0"},
        {0x8000, &CCockpitCam::scrollUp, "scroll 0 125"},    {0x8000, &CCockpitCam::scrollDown, "scroll 0 -125"},
        {1000, &CCockpitCam::scrollLeft, "scroll -6 0"},     {1000, &CCockpitCam::scrollDown, "scroll 0 -3"},
        {1000, &CCockpitCam::pageUp, "scroll 0 -300"},       {1000, &CCockpitCam::pageDown, "scroll 0 300"},
    };
    for (const auto& c : kCases) {
        frameStep = c.step;
        cockpit.calls.clear();
        (camera.*c.scroll)();
        EXPECT_EQ(cockpit.calls, std::vector<std::string>{c.call});
    }
}

TEST_F(CockpitTest, HomeZeroesTheSeatLookAndWithAManagerReturnsToTheMainPanel) {
    CCockpitCam camera;
    threePanels(camera);
    camera.selectPanel(makeTag("left"));
    camera.home();  // no manager: the seat look only
    // The left panel had set a heading of 60 degrees, so the zero here comes from home and not
    // from a fresh camera.
    EXPECT_EQ(camera.seatPitch, 0.0);
    EXPECT_EQ(camera.seatHeading, 0.0);
    EXPECT_EQ(currentId(camera), "left");

    RecordingCockpit cockpit;
    camera.setCockpitManager(&cockpit);
    camera.home();
    EXPECT_EQ(currentId(camera), "frnt");
    // The zeroing has to come before the main panel is selected; the other way round the -5
    // degrees of that panel would be lost.
    EXPECT_DOUBLE_EQ(camera.seatPitch, -5.0 * kDegree);  // the main panel's eye
    EXPECT_EQ(cockpit.calls, (std::vector<std::string>{"show frnt 1", "home"}));
}

TEST_F(CockpitTest, AssignCopiesSeatAndEntriesAndSelectsTheSamePanel) {
    CCockpitCam source;
    threePanels(source);
    source.seatPosition = SVector{-0.9, 3.2, 1.6};
    source.seatBank = 0.25;
    source.selectPanel(makeTag("left"));
    CCockpitCam copy;
    copy.assign(source);
    EXPECT_EQ(currentId(copy), "left");
    ASSERT_EQ(copy.panelEntries().count(), 4u);
    EXPECT_NE(copy.panelEntries().at(0), source.panelEntries().at(0));  // copies, not shared
    EXPECT_DOUBLE_EQ(copy.seatPosition.y, 3.2);
    EXPECT_DOUBLE_EQ(copy.seatBank, 0.25);
    EXPECT_DOUBLE_EQ(copy.seatHeading, 60.0 * kDegree);
    // The copy keeps its own count of 1, since assigning takes over contents and not the holders
    // of the source.
    EXPECT_EQ(copy.referenceCount(), 1);

    CCockpitCam noPanel;
    addEntry(noPanel, "frnt", "NONE", "NONE", "NONE", "NONE", false);
    addEntry(noPanel, "main", "NONE", "NONE", "NONE", "NONE", true);
    CCockpitCam second;
    second.assign(noPanel);  // the source has no current entry: the main panel
    EXPECT_EQ(currentId(second), "main");

    // The duplicate arrives with a reference held for the caller, so it is given back with release
    // and not deleted.
    CCamera* dup = source.duplicate();
    auto* twin = dynamic_cast<CCockpitCam*>(dup);
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin, &source);
    EXPECT_EQ(currentId(*twin), "left");
    twin->release();
}

TEST_F(CockpitTest, BindsSeventeenKeysAcknowledgingAllButTheScrollsAndFindsThePanLeftKey) {
    SCockpitCameraServices services;
    // Only the pan-left tag yields a code, so finding 0x1004B in panLeftKey shows that the camera
    // asked for that very command.
    services.boundKeyCode = [](std::uint32_t tag) { return tag == makeTag("cplf") ? 0x1004Bu : 0u; };
    useCockpitCameraServices(services);
    CCockpitCam camera;
    threePanels(camera);
    camera.bindKeys();
    EXPECT_EQ(camera.panLeftKey(), 0x1004Bu);
    const std::vector<std::pair<const char*, bool>> kExpected = {
        {"czin", true},  {"czri", true},  {"czot", true}, {"czro", true}, {"cklf", false}, {"ckri", false},
        {"ckup", false}, {"ckdn", false}, {"cplf", true}, {"cprt", true}, {"cpup", true},  {"cpdn", true},
        {"ckpu", true},  {"ckpd", true},  {"ckhm", true}, {"chpu", true}, {"chpd", true}};
    ASSERT_EQ(camera.keyBindings().size(), kExpected.size());
    // Bindings are looked up by tag, so their order in the list is free. Together with the size
    // check this rules out a missing or an extra key.
    for (const auto& [tag, acknowledge] : kExpected) {
        const std::uint32_t wanted = makeTag(tag);
        const auto found = std::find_if(camera.keyBindings().begin(), camera.keyBindings().end(),
                                        [wanted](const CCamera::SKeyBinding& b) { return b.tag == wanted; });
        ASSERT_NE(found, camera.keyBindings().end()) << tag;
        EXPECT_EQ(found->acknowledge, acknowledge) << tag;
    }

    // The keys run their commands.
    const std::int32_t zoom = CCamera::interiorCamZoom;
    CCamera::interiorCamZoom = 0x8000;
    camera.onKey(makeTag("czin"));
    EXPECT_EQ(CCamera::interiorCamZoom, 0x7000);
    camera.onKey(makeTag("czro"));
    EXPECT_EQ(CCamera::interiorCamZoom, 0x8000);
    CCamera::interiorCamZoom = zoom;
    camera.onKey(makeTag("cplf"));
    EXPECT_EQ(currentId(camera), "left");
    camera.onKey(makeTag("cprt"));
    camera.onKey(makeTag("cpup"));
    EXPECT_EQ(currentId(camera), "top_");
    camera.onKey(makeTag("cpdn"));
    // The starting pitch comes from the shared last main pitch, so the steps are checked relative
    // to it rather than against fixed angles.
    const double pitch = camera.currentEntry()->userPitch;
    camera.onKey(makeTag("chpd"));
    EXPECT_DOUBLE_EQ(camera.currentEntry()->userPitch, pitch + 5.0 * kDegree);
    camera.onKey(makeTag("chpu"));
    EXPECT_DOUBLE_EQ(camera.currentEntry()->userPitch, pitch);
    RecordingCockpit cockpit;
    camera.setCockpitManager(&cockpit);
    frameStep = 0x10000;
    ySize = 480;
    for (const char* tag : {"cklf", "ckri", "ckup", "ckdn", "ckpu", "ckpd", "ckhm"}) camera.onKey(makeTag(tag));
    // Seven keys make eight calls because home first shows the main panel, even when it is already
    // current, and then calls the manager's home.
    EXPECT_EQ(cockpit.calls.size(), 8u);  // four scrolls, two pages, the main panel, home

    camera.unbindKeys();
    EXPECT_TRUE(camera.keyBindings().empty());
    EXPECT_EQ(camera.panLeftKey(), 0u);
}

TEST_F(CockpitTest, ActivationTurnsTheCockpitViewOnAndOffThroughTheManager) {
    // Static so that the lambda, which captures nothing, can append to it; cleared because the
    // contents would survive a repeated run.
    static std::vector<int> keyActions;
    keyActions.clear();
    SCameraServices cameras;
    cameras.bindKeys = [](CCamera*, int action) { keyActions.push_back(action); };
    useCameraServices(cameras);

    CCockpitCam camera;
    threePanels(camera);
    RecordingCockpit cockpit;
    camera.setCockpitManager(&cockpit);
    camera.setActive(false);  // not active: the base's part only
    EXPECT_TRUE(cockpit.calls.empty());
    camera.setActive(true);
    EXPECT_TRUE(camera.isActive());
    camera.setActive(true);  // already on: the base again, no second view switch
    EXPECT_EQ(cockpit.calls, std::vector<std::string>{"on"});
    cockpit.calls.clear();
    camera.setCockpitManager(&cockpit);  // active with a panel: shown without the full switch
    EXPECT_EQ(cockpit.calls, std::vector<std::string>{"show frnt 0"});
    camera.setActive(false);
    EXPECT_FALSE(camera.isActive());
    EXPECT_EQ(cockpit.calls.back(), "off");
    // The four entries match the four setActive calls, including the two that did not change the
    // state. Key handling runs each time, while the cockpit view is switched only on a real
    // change.
    EXPECT_EQ(keyActions, (std::vector<int>{CCameraManager::kKeysOff, CCameraManager::kKeysOn, CCameraManager::kKeysOn,
                                            CCameraManager::kKeysOff}));

    camera.setActive(true);
    camera.deactivate();  // off, and the manager is forgotten
    EXPECT_EQ(cockpit.calls.back(), "off");
    EXPECT_EQ(camera.cockpitManager(), nullptr);
    cameras.bindKeys = nullptr;
    useCameraServices(cameras);
}

TEST_F(CockpitTest, TheCameraManagerHandsTheCockpitToItsCockpitCameras) {
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("cock"), &newObject<CCockpitCam>);
    CCameraManager manager;
    // The registry entry above makes this tag create a cockpit camera; the manager reaches such
    // cameras when the cockpit is set and again when it is cleared.
    CCamera* cockpitCamera = manager.addCamera(makeTag("cock"), 0, nullptr);
    manager.addCamera(makeTag("spot"), 0, nullptr);  // a plain camera: left alone
    RecordingCockpit cockpit;
    manager.setCockpitManager(&cockpit);
    EXPECT_EQ(dynamic_cast<CCockpitCam*>(cockpitCamera)->cockpitManager(), &cockpit);
    manager.setCockpitManager(nullptr);
    EXPECT_EQ(dynamic_cast<CCockpitCam*>(cockpitCamera)->cockpitManager(), nullptr);
}

TEST_F(CockpitTest, UpdatePlacesTheEyeAtTheShiftedSeatAndTurnsTheViewByTheSeatLook) {
    static SVector asked;
    SCockpitCameraServices services;
    services.placement = [](CWorldObject*, const SVector& offset, SPosition& at, double& pitch, double& bank,
                            double& heading) {
        asked = offset;
        // Building the altitude from the offset lets the eye height of 503.2 prove that the seat's
        // y of 3.2 went through the placement service.
        at = makePosition(1000.0, 2000.0, 500.0 + offset.y);
        pitch = bank = heading = 0.0;
        return true;
    };
    useCockpitCameraServices(services);
    CCockpitCam camera;
    camera.seatPosition = SVector{-0.9, 3.2, 1.6};
    threePanels(camera);
    camera.currentEntry()->userPitch = 10.0 * kDegree;
    RecordingCockpit cockpit;
    cockpit.lateral = 0.5f;
    camera.setCockpitManager(&cockpit);
    camera.update(nullptr);
    // The seat moves sideways by half the cockpit width times the lateral factor: 0.5 * 8.0 * 0.5
    // = 2, so x goes from -0.9 to 1.1.
    EXPECT_DOUBLE_EQ(asked.x, -0.9 + 0.5 * 8.0 * 0.5);
    EXPECT_DOUBLE_EQ(asked.y, 3.2);
    SPosition eye;
    camera.getEyePosition(eye);
    EXPECT_DOUBLE_EQ(eye.altitude, 503.2);
    // The panel's -5 degrees and the user's 10 add up to 5 degrees, about 0.08727 radians. Times
    // 10430 that is 910.19, stored as 910.
    EXPECT_EQ(CCamera::viewPitchOffset, static_cast<std::int32_t>(5.0 * kDegree * 10430));
    EXPECT_EQ(CCamera::viewHeadingOffset, 0);
    EXPECT_EQ(CCamera::currentCamera, &camera);
    EXPECT_EQ(CCamera::currentZoom, CCamera::interiorCamZoom);
}

TEST_F(CockpitTest, AUserViewKeepsPanelSeatAndScroll) {
    int refreshes = 0;
    static int* counter = nullptr;
    counter = &refreshes;
    SCockpitCameraServices services;
    services.refreshViews = [] { ++*counter; };
    useCockpitCameraServices(services);
    CCockpitCam camera;
    threePanels(camera);
    RecordingCockpit cockpit;
    camera.setCockpitManager(&cockpit);
    camera.selectPanel(makeTag("rght"));
    cockpit.scrollX = 12;
    cockpit.scrollY = -7;
    CCameraPos record;
    camera.saveUserView(record);
    EXPECT_EQ(record.type, makeTag("cock"));
    EXPECT_EQ(record.defined, 1);
    EXPECT_EQ(record.head.panelId, makeTag("rght"));
    EXPECT_EQ(record.head.scrollX, 12);
    // Eye values that no panel has show that the saved eye is applied after the panel is selected;
    // otherwise the right panel's own pitch of 0 would win.
    record.head.eyePitch = 0.125;
    record.head.eyePosition = SVector{1.0, 2.0, 3.0};

    camera.selectPanel(makeTag("frnt"));
    cockpit.scrollX = cockpit.scrollY = 0;
    // The count starts afresh here, so that the selections made while preparing the view do not
    // enter the total below.
    refreshes = 0;
    camera.restoreUserView(record);
    EXPECT_EQ(currentId(camera), "rght");
    EXPECT_DOUBLE_EQ(camera.seatPitch, 0.125);
    EXPECT_DOUBLE_EQ(camera.seatPosition.z, 3.0);
    EXPECT_EQ(cockpit.scrollX, 12);
    EXPECT_EQ(cockpit.scrollY, -7);
    EXPECT_EQ(refreshes, 2);  // the panel and the view

    // A record is used only by a camera of the same type, so this one must leave the front panel
    // current.
    record.type = makeTag("spot");
    camera.selectPanel(makeTag("frnt"));
    camera.restoreUserView(record);  // another camera's record
    EXPECT_EQ(currentId(camera), "frnt");
}

TEST_F(CockpitTest, ReadsTheSamplesCockpitCameraAndWritesItsSeat) {
    std::ifstream in(ZYL_SOURCE_DIR "/data/world/zylhawk.cam", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("cock"), &newObject<CCockpitCam>);
    CCameraManager manager;
    CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
    manager.readFrom(stream, 1);
    EXPECT_EQ(manager.cameraCount(), 6u);
    // The manager owns the camera, so the pointer is good only while the manager lives.
    auto* camera = dynamic_cast<CCockpitCam*>(manager.findCamera(makeTag("cock")));
    ASSERT_NE(camera, nullptr);
    EXPECT_DOUBLE_EQ(camera->seatPosition.x, -0.9);
    EXPECT_DOUBLE_EQ(camera->seatPosition.y, 3.2);
    EXPECT_DOUBLE_EQ(camera->seatPosition.z, 1.6);
    ASSERT_EQ(camera->panelEntries().count(), 1u);
    EXPECT_EQ(currentId(*camera), "frnt");
    EXPECT_TRUE(camera->currentEntry()->isMain());
    EXPECT_DOUBLE_EQ(camera->currentEntry()->eyePosition.y, 3.2);  // starts at the seat
    EXPECT_EQ(camera->cockpitWidth(), 8.0f);

    CMemoryStream out(4096, "none", 1, CStream::kTextMode);
    camera->writeTo(out, nullptr, nullptr);
    std::string back(out.getData(), out.getLength());
    // Panel entries are read but not written, which is why the camera read back further down has
    // no current panel.
    EXPECT_EQ(back.find("<panl>"), std::string::npos);
    EXPECT_NE(back.find("<seat> ---- seat location (p,h,b,x,y,z) ----"), std::string::npos);
    // The last endo closes the camera record, so the width must go in front of it to be read as
    // part of the camera. The 6.5 differs from the usual 8.0 and so must come from the text.
    back.insert(back.rfind("<endo>"), "<wdth>\n6.5\n");
    CMemoryStream reread(back.data(), static_cast<std::uint32_t>(back.size()), "none", 0, CStream::kTextMode);
    CCockpitCam again;
    again.readFrom(reread, 1);
    EXPECT_DOUBLE_EQ(again.seatPosition.x, -0.9);
    EXPECT_DOUBLE_EQ(again.seatPosition.z, 1.6);
    EXPECT_EQ(again.cockpitWidth(), 6.5f);
    EXPECT_EQ(again.currentEntry(), nullptr);  // no main panel: none current
    EXPECT_EQ(again.uses3DModel(), 0);
}

// ---- the arrows ----

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A solid w x h frame of one index.
std::vector<std::uint8_t> solidFrame(int w, int h, std::uint8_t index) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : {kPbmMagic, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 0u, 0u,
                            static_cast<std::uint32_t>(w - 1), static_cast<std::uint32_t>(h - 1)})
        put32(out, v);
    // A row is a four byte header and the pixels padded to a multiple of four. A width of 6 gives
    // 4 + 8 = 12 bytes, a width of 4 gives 8.
    const std::uint32_t rowBytes = 4 + ((static_cast<std::uint32_t>(w) + 3) & ~3u);
    // One offset more than there are rows; the last marks the end of the data. For 6 x 4 they are
    // 0, 12, 24, 36 and 48.
    for (int r = 0; r <= h; ++r) put32(out, rowBytes * static_cast<std::uint32_t>(r));
    for (int r = 0; r < h; ++r) {
        out.push_back(0), out.push_back(0);
        // Only the low byte of the width is written, so frames must be narrower than 256 pixels.
        out.push_back(static_cast<std::uint8_t>(w)), out.push_back(0);
        for (std::uint32_t i = 0; i < rowBytes - 4; ++i) out.push_back(i < static_cast<std::uint32_t>(w) ? index : 0);
    }
    return out;
}

// Right and bottom lie one past the last pixel: an arrow covering columns 17 to 22 is reported
// with right 23.
struct DirtyRect {
    int left, top, right, bottom;
    bool operator==(const DirtyRect&) const = default;
};
// Filled by the renderer hook installed in the arrow fixture. Tests clear it before a draw, so an
// empty list afterwards means that the draw showed no arrow.
std::vector<DirtyRect> dirtyRects;

class CockpitArrows : public CockpitTest {
protected:
    CockpitArrows() : here_(folder_.path()) {
        std::filesystem::create_directories("art");
        std::vector<std::uint8_t> pbg;
        put32(pbg, kPbgMagic);
        put32(pbg, 4);
        // Frames 0 and 1 serve up and down, 2 and 3 serve right and left. Distinct shapes and
        // indices let a test tell from the pixels which arrow was drawn where.
        const int sizes[4][2] = {{6, 4}, {6, 4}, {4, 6}, {4, 6}};
        for (int f = 0; f < 4; ++f) {
            const auto frame = solidFrame(sizes[f][0], sizes[f][1], static_cast<std::uint8_t>(f + 1));
            pbg.insert(pbg.end(), frame.begin(), frame.end());
        }
        std::ofstream("art/eyearrow.pbg", std::ios::binary)
            .write(reinterpret_cast<const char*>(pbg.data()), static_cast<std::streamsize>(pbg.size()));
        // The arrow set is shared between cameras, so one loaded earlier is dropped first. The
        // file must also be complete before the camera is made; the temporary stream above closes
        // at the end of its statement.
        CCockpitCam::arrows().free();
        camera_ = std::make_unique<CCockpitCam>();  // the first camera loads the arrows

        SCockpitCameraServices services;
        services.mainViewNormal = [] { return true; };
        services.isCurrentObject = [](const CWorldObject* object) { return object == nullptr; };
        services.isViewCamera = [](const CCamera*) { return true; };
        services.boundKeyCode = [](std::uint32_t) { return 0x1004Bu; };  // ctrl with the key
        services.heldModifiers = [] { return held; };
        services.drawArrows = [] { return arrowsOn; };
        useCockpitCameraServices(services);
        // This is the modifier part of the bound key 0x1004B; the arrows show only while the held
        // modifiers match it.
        held = 0x10000;
        arrowsOn = true;
        addEntry(*camera_, "frnt", "left", "NONE", "top_", "NONE", true);
        camera_->readFinished();
        camera_->bindKeys();
        CCockpitCam::arrowTimer = 0;
        CCockpitCam::arrowsShown = false;
        dirtyRects.clear();
        rendererEntries.APIDLLsetDirtyRect = [](int l, int t, int r, int b) {
            dirtyRects.push_back({l, t, r, b});
            return 1;
        };
    }
    ~CockpitArrows() override {
        // The camera goes before the shared arrow set it draws with, and both go before the base
        // fixture puts the services back.
        camera_.reset();
        CCockpitCam::arrows().free();
    }

    // The lit pixels of each index: frame n draws index n + 1.
    std::vector<std::pair<int, int>> litOf(const MappedFrame& frame, std::uint32_t index) const {
        std::vector<std::pair<int, int>> out;
        for (const auto& p : frame.lit())
            if (frame.pixel(p.first, p.second) == index) out.push_back(p);
        return out;
    }

    static inline std::uint32_t held = 0;
    static inline bool arrowsOn = true;
    // The folder is declared before the scope that enters it, so it is created first and removed
    // only after the working folder has been left.
    TempFolder folder_;
    ScopedCurrentFolder here_;
    std::unique_ptr<CCockpitCam> camera_;
};

TEST_F(CockpitArrows, TheNeighboursArrowsShowAtTheScreenEdgesWhileTheModifierIsHeld) {
    ASSERT_EQ(CCockpitCam::arrows().count, 4);
    MappedFrame frame(40, 30, 8);
    // The arrows lie outside this clip window, so drawing them takes a wider one; the check on the
    // clip values below requires the caller's window to be put back.
    setClipWindow(5, 5, 20, 20);
    frameStep = 0x1000;
    camera_->drawOverlay();
    // Up (index 1) centred on the top edge and left (index 4) centred on the left edge; no
    // right or down neighbour.
    const auto up = litOf(frame, 1);
    ASSERT_EQ(up.size(), 24u);
    // The 6 x 4 arrow starts at column (40 - 6) / 2 = 17 and ends at 22, 3. The left arrow, 4 x 6,
    // starts at row (30 - 6) / 2 = 12.
    EXPECT_EQ(up.front(), std::make_pair(17, 0));
    EXPECT_EQ(up.back(), std::make_pair(22, 3));
    const auto left = litOf(frame, 4);
    ASSERT_EQ(left.size(), 24u);
    EXPECT_EQ(left.front(), std::make_pair(0, 12));
    EXPECT_EQ(left.back(), std::make_pair(3, 17));
    EXPECT_TRUE(litOf(frame, 2).empty());
    EXPECT_TRUE(litOf(frame, 3).empty());
    EXPECT_EQ(dirtyRects, (std::vector<DirtyRect>{{17, 0, 23, 4}, {0, 12, 4, 18}}));
    EXPECT_EQ(std::make_tuple(clipLeft, clipTop, clipRight, clipBottom), std::make_tuple(5, 5, 20, 20));

    // All four when every neighbour is there: down at the bottom, right at the right edge.
    CCockpitPanelEntry* entry = camera_->currentEntry();
    // The neighbours need no entry of their own: an arrow depends on the tag alone. Down then
    // starts at row 30 - 4 = 26 and right at column 40 - 4 = 36.
    entry->neighbours[1] = makeTag("rght");
    entry->neighbours[3] = makeTag("down");
    camera_->drawOverlay();
    EXPECT_EQ(litOf(frame, 2).front(), std::make_pair(17, 26));
    EXPECT_EQ(litOf(frame, 3).front(), std::make_pair(36, 12));
}

TEST_F(CockpitArrows, TheyBlinkAQuarterSecondOnAnEighthOffAndNeverWhenTurnedOff) {
    MappedFrame frame(40, 30, 8);
    // At this step 0x4000 lasts 4 frames and one more makes five shown; 0x2000 lasts 2 and one
    // more makes three hidden. The last four of the twelve belong to the next shown period.
    frameStep = 0x1000;  // 1/16 s
    std::string pattern;
    for (int i = 0; i < 12; ++i) {
        dirtyRects.clear();
        camera_->drawOverlay();
        pattern += dirtyRects.empty() ? '.' : '#';
    }
    // Shown from the first frame for 0x4000 + one step, hidden for 0x2000 + one step.
    EXPECT_EQ(pattern, "#####...####");

    arrowsOn = false;
    pattern.clear();
    for (int i = 0; i < 12; ++i) {
        dirtyRects.clear();
        camera_->drawOverlay();
        pattern += dirtyRects.empty() ? '.' : '#';
    }
    // The first frame is left out of the check, because the shown period begun in the loop above
    // has used only four of its five frames.
    EXPECT_EQ(pattern.find('#', 1), std::string::npos);
}

TEST_F(CockpitArrows, NothingShowsWithoutTheModifierTheViewOrAPanel) {
    MappedFrame frame(40, 30, 8);
    frameStep = 0x1000;
    held = 0x20000;  // alt is not one of the arrows' modifiers
    camera_->drawOverlay();
    EXPECT_TRUE(frame.lit().empty());
    held = 0x10000;
    camera_->unbindKeys();  // no pan-left event
    camera_->drawOverlay();
    EXPECT_TRUE(frame.lit().empty());
    camera_->bindKeys();
    camera_->drawOverlay();
    // Seeing the arrows return confirms that the empty frames above came from the wrong modifier
    // and the missing binding, and not from the blink.
    EXPECT_FALSE(frame.lit().empty());

    CCockpitCam noPanel;  // nothing current
    noPanel.bindKeys();
    // The frame still holds the pixels of the draw above, so this check relies on the reported
    // areas instead.
    dirtyRects.clear();
    noPanel.drawOverlay();
    EXPECT_TRUE(dirtyRects.empty());
}

}  // namespace

namespace {

TEST(CockpitArrowArt, TheShippedArrowsPointUpDownRightAndLeft) {
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    std::filesystem::create_directories("art");
    for (const char* name : {"eyearrow.pbg", "eyearrow.ACT"})
        std::filesystem::copy_file(std::string(ZYL_SOURCE_DIR "/data/art/") + name, std::string("art/") + name);
    CPackedBitmapSet set;
    set.load("eyearrow.pbg", 0, 1);
    ASSERT_EQ(set.count, 4);
    // Where each frame's tip lies: the opaque pixels of its outermost row or column.
    const auto opaqueAlong = [&](int frame, bool row, int at) {
        std::vector<int> found;
        const CPackedBitmap& b = set.frames[frame];
        for (int i = 0; i < (row ? b.width : b.height); ++i)
            if ((row ? b.getPixel(i, at) : b.getPixel(at, i)) >= 0) found.push_back(i);
        return found;
    };
    // The height of frame 0 also supplies the last row of frame 1 and the last column of frame 2,
    // so the check relies on those sizes being equal.
    const int last = set.frames[0].height - 1;
    EXPECT_EQ(opaqueAlong(0, true, 0), (std::vector<int>{7, 8}));
    EXPECT_EQ(opaqueAlong(1, true, last), (std::vector<int>{7, 8}));
    EXPECT_EQ(opaqueAlong(2, false, last), (std::vector<int>{7, 8}));
    EXPECT_EQ(opaqueAlong(3, false, 0), (std::vector<int>{7, 8}));
    std::uint8_t palette[768];
    set.getPalette(palette);
    // The palette holds three bytes per colour, so this is the middle, green, byte of entry 254,
    // at offset 763.
    EXPECT_EQ(palette[254 * 3 + 1], 220);  // the yellow inside
}

}  // namespace
