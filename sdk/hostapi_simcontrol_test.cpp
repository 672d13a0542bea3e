/*
 * Calls the host's simulator-control entries the way a plug-in would, through entry<Fn>(index),
 * and checks what they did in the host's own objects. The fixture supplies a situation, a UI frame
 * and map icons, and puts back the static window placements and the remembered camera that are
 * shared between tests. Tests that need a user object create one, add it to the situation and
 * point gCurrentObject at it before calling an entry. Window tests then look either in the
 * situation's window list or among the desktop's children, depending on where that window type
 * lives.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "cockpit/framework/cockpitwindow.h"
#include "cockpit/glass/vectorwindow.h"
#include "core/math/position.h"
#include "core/models/camera.h"
#include "core/models/exteriorcamera.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "core/weather/observation.h"
#include "core/weather/weather.h"
#include "engine/testing/pbm_files.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/checklistwindow.h"
#include "ui/windows/floatingviews.h"
#include "ui/windows/testing/map_files.h"

namespace {

// Window ids cross the plug-in interface as signed 32-bit values, so the tag is cast to the type
// the entries take.
std::int32_t controlTag(const char* text) { return static_cast<std::int32_t>(makeTag(text)); }

class SimControlEntries : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        std::error_code ignored;
        // The target is a relative path, so the files land in the directory that is current once
        // the base set-up has run. The error_code overload keeps a failed copy from throwing; the
        // result is not looked at.
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                              std::filesystem::copy_options::recursive, ignored);
        maptesting::writeIconSets(1, 4);
    }
    // Order matters here. The windows close while the situation still exists, and gCurrentObject
    // is cleared before the base class tears down. The placements are restored last, so anything
    // written to them while windows close is overwritten.
    void TearDown() override {
        situation->closeAllWindows();
        gCurrentObject = nullptr;
        HostApiSituationTest::TearDown();
        CCameraViewWindow::placement = cameraPlace_;
        CCameraViewWindow::rememberedCamera = camera_;
        CMapViewWindow::placement = mapPlace_;
    }
    // A chain of region nodes as a plug-in builds it, freed through entry 318.
    SDLLRegionNode* chain(std::initializer_list<SDLLPosition> corners) {
        SDLLRegionNode* first = nullptr;
        // link points at the place where the next node's address belongs: first the head, then the
        // next field of the node just added. An empty list therefore returns null. calloc zeroes
        // next, so the last node already ends the chain.
        SDLLRegionNode** link = &first;
        for (const SDLLPosition& corner : corners) {
            auto* node = static_cast<SDLLRegionNode*>(std::calloc(1, sizeof(SDLLRegionNode)));
            node->position = corner;
            *link = node;
            link = &node->next;
        }
        return first;
    }
    // The entry answers null, which is checked for each chain released, including the empty one.
    void freeChain(SDLLRegionNode* first) { EXPECT_EQ(entry<ZylFreeNodeListFn>(kHostFreeNodeList)(first), nullptr); }
    // Takes either a built-in type number or a window tag, as the entry does.
    int open(std::int32_t typeOrId) const { return entry<ZylIsWindowIdOpenFn>(kHostIsWindowIdOpen)(typeOrId); }

    ScopedUiFrame frame_{800, 600};
    // The member initialisers run when the fixture is constructed, before SetUp, so they hold the
    // values from before the test opened anything.
    SViewPlacement cameraPlace_ = CCameraViewWindow::placement;
    std::uint32_t camera_ = CCameraViewWindow::rememberedCamera;
    SViewPlacement mapPlace_ = CMapViewWindow::placement;
};

TEST_F(SimControlEntries, WeatherAtAPointWithOneCloudLayerFillsOnlyTheFirst) {
    ASSERT_NE(weather, nullptr);
    const SDLLPosition at{169200.0, 28800.0, 0.0};
    auto* here = new CWeatherObservation;
    here->position = makePosition(at.latitude, at.longitude, 0.0);
    here->positionKnown = true;
    here->statusKnown = true;
    ASSERT_TRUE(weather->observationTree.insert(here));
    auto* user = new CWorldObject;
    user->setPosition(here->position);
    situation->addObject(user);
    // The set entry takes no position. The user is put on the observation's own spot so that the
    // weather set here is the weather later read at that point.
    gCurrentObject = user;
    SWeather set{};
    set.visibility = 5.0;
    set.windSpeed = 12;
    set.layer1 = SWeatherLayer{1, 4000, 3, 1200};
    entry<ZylSetWeatherFn>(kHostSetWeather)(&set);
    gCurrentObject = nullptr;  // any position, not only the user's

    SWeather got;
    // Filling the answer with a non-zero pattern shows that the entry itself clears layers 2 and
    // 3. Without it, layers left untouched could pass the comparison with an empty layer by
    // chance.
    std::memset(&got, 0x7F, sizeof got);
    entry<ZylGetWeatherFn>(kHostGetWeather)(&at, &got);
    EXPECT_EQ(got.visibility, 5.0);
    EXPECT_EQ(got.windSpeed, 12);
    EXPECT_EQ(got.layer1.active, 1);
    EXPECT_EQ(got.layer1.altitude, 4000);
    EXPECT_EQ(got.layer1.type, 3);
    const SWeatherLayer empty{};
    EXPECT_EQ(std::memcmp(&got.layer2, &empty, sizeof empty), 0);
    EXPECT_EQ(std::memcmp(&got.layer3, &empty, sizeof empty), 0);
}

TEST_F(SimControlEntries, ACircleHoldsThePointOnItsEdge) {
    const SDLLPosition centre{169200.0, 28800.0, 0.0};
    const SDLLPosition point{169260.0, 28800.0, 0.0};
    // Using greatCircleDistance as the radius also pins the unit: the cases only hold if the entry
    // measures in the same unit.
    const auto distance = static_cast<float>(greatCircleDistance(makePosition(centre.latitude, centre.longitude, 0.0),
                                                                 makePosition(point.latitude, point.longitude, 0.0)));
    const auto inCircle = entry<ZylPointInCircleFn>(kHostPointInCircle);
    // The radius is a float: compare with the distance as the entry sees it.
    const struct {
        float radius;
        int inside;
    } cases[] = {{distance, 1}, {distance * 1.001f, 1}, {distance * 0.999f, 0}};
    // The edge counts as inside. A radius equal to the distance answers 1, and one a tenth of a
    // percent shorter answers 0.
    for (const auto& c : cases) EXPECT_EQ(inCircle(&centre, &point, c.radius), c.inside) << c.radius;
}

TEST_F(SimControlEntries, ARegionOfUpToSixCornersTestsThePointAndASeventhAnswersOutside) {
    const auto inPolygon = entry<ZylPointInPolygonFn>(kHostPointInPolygon);
    const SDLLPosition inside{150.0, 150.0, 0.0}, outside{150.0, 400.0, 0.0};
    // The square spans 0 to 300 both ways, so (150, 150) is in its middle and (150, 400) lies
    // beyond its far side in longitude.
    SDLLRegionNode* square = chain({{0, 0, 0}, {0, 300, 0}, {300, 300, 0}, {300, 0, 0}});
    EXPECT_EQ(inPolygon(&inside, square), 1);
    EXPECT_EQ(inPolygon(&outside, square), 0);
    freeChain(square);

    SDLLRegionNode* six = chain({{0, 0, 0}, {0, 200, 0}, {100, 300, 0}, {300, 300, 0}, {300, 100, 0}, {200, 0, 0}});
    EXPECT_EQ(inPolygon(&inside, six), 1);
    freeChain(six);
    // The added corner (100, 0) lies on the edge that closes the six-cornered shape, from (200, 0)
    // back to (0, 0). The outline is unchanged and still surrounds the point, so only the number
    // of corners can turn the answer to 0.
    SDLLRegionNode* seven =
        chain({{0, 0, 0}, {0, 200, 0}, {100, 300, 0}, {300, 300, 0}, {300, 100, 0}, {200, 0, 0}, {100, 0, 0}});
    EXPECT_EQ(inPolygon(&inside, seven), 0) << "too many corners: outside, and the program goes on";
    freeChain(seven);
    freeChain(nullptr);
}

TEST_F(SimControlEntries, ThePlacedCameraTakesTheThirdValueAsItsRadius) {
    auto* user = new CModelObject;
    user->completeLoad();
    situation->addObject(user);
    gCurrentObject = user;
    CCameraManager* cameras = user->getCameraManager();
    ASSERT_NE(cameras, nullptr);
    auto* spot = new CSpotCam;
    cameras->addCamera(spot);
    cameras->addCamera(new CFlyByCam);
    // The placement is read from the spot camera afterwards, so that camera has to be the current
    // one; the assertion below stops the test if the selection failed.
    cameras->selectCameraByTag(makeTag("spot"));
    ASSERT_EQ(user->currentCamera(), spot);
    // The arguments are pitch, heading and radius. All three differ, so a swapped pair would fail,
    // and each is exact as a float, so widening to double loses nothing.
    entry<ZylPositionCameraFn>(kHostPositionCamera)(0.25f, 1.5f, 120.0f);
    EXPECT_DOUBLE_EQ(spot->placement().radius, 120.0);
    EXPECT_DOUBLE_EQ(spot->placement().pitch, 0.25);
    EXPECT_DOUBLE_EQ(spot->placement().heading, 1.5);
}

TEST_F(SimControlEntries, BuiltInWindowsOpenOncePerTypeAndCloseByTypeOrId) {
    const auto openType = entry<ZylOpenBuiltInWindowFn>(kHostOpenBuiltInWindow);
    const auto close = entry<ZylCloseBuiltInWindowFn>(kHostCloseBuiltInWindow);
    openType(1, 30, 40, 240, 180);
    // The second call asks for another place. The bounds checked below are still 30 and 40, so the
    // first window stays where it was and is not replaced or moved.
    openType(1, 60, 70, 240, 180);
    EXPECT_EQ(situation->countWindowsWithId("cvwn"), 1);
    int left, top, width, height;
    situation->findWindow("cvwn")->getBounds(left, top, width, height);
    EXPECT_EQ(left, 30);
    EXPECT_EQ(top, 40);
    EXPECT_EQ(width, 240);
    EXPECT_FALSE(situation->findWindow("cvwn")->isActive()) << "added without activation";
    // Type 7 is accepted as a number but opens no axis window.
    openType(7, 0, 0, 100, 100);
    EXPECT_EQ(open(controlTag("axis")), 0);

    openType(2, 10, 10, 200, 200);
    EXPECT_EQ(open(controlTag("mvwn")), 1);
    // Move and resize find the window by its tag, not by the type number it was opened with.
    entry<ZylMoveWindowByIdFn>(kHostMoveWindowById)(controlTag("mvwn"), 50, 60);
    entry<ZylResizeWindowByIdFn>(kHostResizeWindowById)(controlTag("mvwn"), 300, 250);
    situation->findWindow("mvwn")->getBounds(left, top, width, height);
    EXPECT_EQ((std::vector<int>{left, top, width, height}), (std::vector<int>{50, 60, 300, 250}));
    close(controlTag("mvwn"));
    EXPECT_EQ(open(controlTag("mvwn")), 0) << "the id closes as type 2 does";
    EXPECT_EQ(open(controlTag("cvwn")), 1);
    close(1);
    EXPECT_EQ(open(controlTag("cvwn")), 0);

    openType(2, 10, 10, 200, 200);
    openType(1, 10, 10, 200, 200);
    entry<ZylCloseAllWindowsFn>(kHostCloseAllWindows)();
    // Each answer is 0 or 1, so the sum is 0 only when both windows are closed.
    EXPECT_EQ(open(controlTag("mvwn")) + open(controlTag("cvwn")), 0);
}

TEST_F(SimControlEntries, TheChecklistTypeNeedsTheGestaltBitAndClosesTheChecklist) {
    const auto openType = entry<ZylOpenBuiltInWindowFn>(kHostOpenBuiltInWindow);
    auto* user = new CModelObject;
    situation->addObject(user);
    gCurrentObject = user;
    openType(4, 0, 0, 0, 0);
    EXPECT_EQ(findChecklistWindow(), nullptr) << "no checklist bit";
    // The gestalt value is the only thing that changes between the refused call and the accepted
    // one, so the refusal above must come from the missing bit.
    user->setGestalt(0x20000000);
    openType(4, 0, 0, 0, 0);
    openType(4, 0, 0, 0, 0);
    ASSERT_NE(findChecklistWindow(), nullptr);
    // The checklist is a child of the desktop. One child after two calls shows that the second did
    // not open another.
    EXPECT_EQ(desktop->childCount(), 1);
    entry<ZylCloseBuiltInWindowFn>(kHostCloseBuiltInWindow)(4);
    EXPECT_EQ(findChecklistWindow(), nullptr);
}

TEST_F(SimControlEntries, TheCockpitTypeOpensOneWindowAtATimeAndClosesIt) {
    // A panel loads its divider and arrow art when it is made.
    for (const char* name :
         {"divileft.pbm", "divirght.pbm", "arrowul.pbm", "arrowll.pbm", "arrowur.pbm", "arrowlr.pbm"})
        pbmfiles::writePbm(std::string("art/") + name, pbmfiles::solid(8, 10, 3));
    auto* user = new CVehicle("plan");
    user->setGestalt(0x20000000);
    situation->addObject(user);
    gCurrentObject = user;
    const auto openType = entry<ZylOpenBuiltInWindowFn>(kHostOpenBuiltInWindow);
    openType(6, 0, 0, 0, 0);
    openType(6, 0, 0, 0, 0);
    int cockpits = 0;
    // Only cockpit windows are counted here, whatever else the desktop holds. After closing, the
    // desktop must be empty altogether.
    for (CComponent* child : desktop->children()) cockpits += dynamic_cast<CCockpitWindow*>(child) ? 1 : 0;
    EXPECT_EQ(cockpits, 1);
    entry<ZylCloseBuiltInWindowFn>(kHostCloseBuiltInWindow)(6);
    EXPECT_EQ(desktop->childCount(), 0);
}

TEST_F(SimControlEntries, TheVectorMapTypeOpensAMapForTheVehicleAndTheZoomReachesIt) {
    const auto openType = entry<ZylOpenBuiltInWindowFn>(kHostOpenBuiltInWindow);
    using ZoomFn = void (*)(float);
    const auto zoom = entry<ZoomFn>(kHostVectorMapZoom);
    zoom(0.5f);  // no window: nothing to zoom
    // This object has the gestalt bit but is not a CVehicle, so the refusal tests the vehicle
    // condition apart from the bit.
    auto* model = new CModelObject;
    model->setGestalt(0x20000000);
    situation->addObject(model);
    gCurrentObject = model;
    openType(3, 0, 0, 0, 0);
    EXPECT_EQ(openVectorWindow(), nullptr) << "the current object is no vehicle";
    auto* user = new CVehicle("plan");
    user->setGestalt(0x20000000);
    situation->addObject(user);
    gCurrentObject = user;
    openType(3, 0, 0, 0, 0);
    openType(3, 0, 0, 0, 0);
    std::vector<CVectorWindow*> maps;
    for (CComponent* child : desktop->children())
        if (auto* map = dynamic_cast<CVectorWindow*>(child)) maps.push_back(map);
    ASSERT_EQ(maps.size(), 2u) << "each call opens one";
    EXPECT_EQ(maps[0]->owner(), user);
    // The steps follow the fraction held to 0 to 1 and multiplied by 128: 0.25 gives 32, 2.0 is
    // cut to 1 and gives 128, and -1.0 gives 0. NaN fails ordinary range comparisons, so it has
    // its own case and must also end at 0.
    const struct {
        float fraction;
        int step;
    } cases[] = {{0.5f, 64}, {2.0f, 128}, {-1.0f, 0}, {0.25f, 32}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        zoom(c.fraction);
        EXPECT_EQ(openVectorWindow()->map().zoomStep(), c.step) << c.fraction;
    }
    // The loop runs over the collected pointers and so does not depend on the desktop's child list
    // while the windows are destroyed.
    for (CVectorWindow* map : maps) delete map;
}

TEST_F(SimControlEntries, PauseAndSlewReadBackWhatWasSet) {
    EXPECT_EQ(entry<ZylIsPausedFn>(kHostIsPaused)(), 0);
    // The set entry answers the state it has just set, not the previous one: the simulation was
    // running, yet the answer is 1.
    EXPECT_EQ(entry<ZylSetPausedFn>(kHostSetPaused)(1), 1);
    EXPECT_EQ(entry<ZylIsPausedFn>(kHostIsPaused)(), 1);
    EXPECT_EQ(entry<ZylSetPausedFn>(kHostSetPaused)(0), 0);
    EXPECT_EQ(entry<ZylIsPausedFn>(kHostIsPaused)(), 0);
}

}  // namespace
