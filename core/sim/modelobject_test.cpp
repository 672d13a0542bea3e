/*
 * Checks a model object by feeding it short text descriptions in memory, calling its methods
 * directly or loading it from files, then reading its state back. Descriptions add to the object
 * they are read into, so several tests read one object repeatedly and expect what came earlier to
 * survive. Files are written below `world` in a temporary current folder, where the object and the
 * registry look names up. Tests that touch program-wide pointers, such as the current object, the
 * camera or the situation, put them back before they end.
 */
#include "core/sim/modelobject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/models/camera.h"
#include "core/models/exteriorcamera.h"
#include "core/models/interiorcamera.h"
#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "core/object/instance.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// Counts the `name` tags it reads, to see how often a description was read.
class CountingObject : public CModelObject {
public:
    // Counts before handing the tag on, so `name` tags inside a `stat` file count too: that file
    // is read into the same object and comes back through this override.
    int handleTag(const char* tagText, CStream& stream) override {
        if (makeTag(tagText) == makeTag("name")) ++names;
        return CModelObject::handleTag(tagText, stream);
    }
    int names = 0;
};

void writeFile(const std::string& path, const std::string& text) {
    // A bare file name has an empty parent path, which is no folder to create. Binary mode keeps
    // each newline a single byte on every platform.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ModelObject, FreshObject) {
    CModelObject o;
    EXPECT_STREQ(o.identifier().text(), "NO-ID");
    EXPECT_STREQ(o.typeText(), "mobj");
    EXPECT_STREQ(o.getName().text(), "NO-NAME");
    // The whole word is compared, so a default flag added to or dropped from a fresh object shows
    // up here.
    EXPECT_EQ(o.gestaltBits(), 0x80088021u);
    EXPECT_FALSE(o.hasObjectId());
    EXPECT_FALSE(o.hasName());
    EXPECT_EQ(o.getRadius(), 1.0);  // no model manager
    EXPECT_EQ(o.dayModelManager(), nullptr);
}

TEST(ModelObject, TowerModelsAreKnownWhateverTheirCase) {
    struct Case {
        const char* file;
        bool tower;
    };
    for (const Case& c : {Case{"ctower.bin", true}, Case{"LaxTwr2.Bin", true}, Case{"hangar.bin", false}}) {
        CModelObject o;
        // Loading creates the day manager but leaves the tower flag alone. The flag appears only
        // when a description with that manager's tag is read afterwards, so the order of the two
        // steps matters.
        o.loadModel(c.file, makeTag("comp"), 0, -3);
        ASSERT_NE(o.dayModelManager(), nullptr);
        EXPECT_EQ(o.testGestalt(gestalt::tower), 0u) << "only reading decides";
        // the day manager reads its description again and keeps its model
        readFromText(o, "<bgno>\n<kmmd>\n<bgno>\n<endo>\n<endo>\n");
        EXPECT_EQ(o.testGestalt(gestalt::hasModel), gestalt::hasModel);
        EXPECT_EQ(o.testGestalt(gestalt::tower) != 0, c.tower) << c.file;
    }
}

TEST(ModelObject, ManagersWithoutModelsAreDropped) {
    CModelObject o;
    // Each manager is present but empty; the day manager even holds a `part` with nothing in it,
    // which does not count as a model. The closing `name` is reached only if every nested `endo`
    // ended its own object.
    readFromText(o,
                 "<bgno>\n<mmgr>\n<bgno>\n<part>\n<bgno>\n<endo>\n<endo>\n"
                 "<nmgr>\n<bgno>\n<endo>\n<cmgr>\n<bgno>\n<endo>\n<name>\nHangar\n<endo>\n");
    EXPECT_EQ(o.dayModelManager(), nullptr);
    EXPECT_EQ(o.nightModelManager(), nullptr);
    EXPECT_EQ(o.getCameraManager(), nullptr);
    EXPECT_EQ(o.testGestalt(gestalt::hasModel | gestalt::hasCameras), 0u);
    // the nested objects did not end the description early
    EXPECT_STREQ(o.getName().text(), "Hangar");
}

TEST(ModelObject, CompletingTheLoadGivesACameraManagerOnlyWhenThereIsNone) {
    CModelObject bare;
    ASSERT_EQ(bare.getCameraManager(), nullptr);
    bare.completeLoad();
    ASSERT_NE(bare.getCameraManager(), nullptr);
    EXPECT_EQ(bare.getCameraManager()->cameraCount(), 0u);

    CModelObject withCameras;
    // Reducing to animated is what supplies a camera manager with two cameras here; completing the
    // load must then keep both the manager and its contents.
    withCameras.reduceToAnimated();
    CCameraManager* kept = withCameras.getCameraManager();
    withCameras.completeLoad();
    EXPECT_EQ(withCameras.getCameraManager(), kept);
    EXPECT_EQ(kept->cameraCount(), 2u);
}

TEST(ModelObject, ViewModeWorksOnlyWithCameras) {
    CModelObject o;
    // Without a camera manager the view mode is read and forgotten: after preparation below the
    // camera is `spot`, not `flyb`.
    readFromText(o, "<bgno>\n<vmod>\nflyb\n<endo>\n");
    EXPECT_EQ(o.currentCamera(), nullptr);
    o.reduceToAnimated();
    EXPECT_EQ(o.testGestalt(gestalt::hasCameras), gestalt::hasCameras);
    o.getCameraManager()->prepareCameras();  // selecting with flag 0 leaves the choice to preparation
    ASSERT_NE(o.currentCamera(), nullptr);
    EXPECT_EQ(o.currentCamera()->tag(), makeTag("spot"));
    // The same text now takes effect, because the cameras from the earlier step are still there to
    // be searched.
    readFromText(o, "<bgno>\n<vmod>\nflyb\n<endo>\n");
    EXPECT_EQ(o.currentCamera()->tag(), makeTag("flyb"));
    EXPECT_TRUE(o.isCameraOutside());
}

TEST(ModelObject, ItsCameraFollowsItFromTheFirstUpdate) {
    // The cameras are made before the object is placed; each step's update names the object.
    CCamera* const before = CCamera::currentCamera;
    CModelObject o;
    o.reduceToAnimated();
    o.getCameraManager()->prepareCameras();
    ASSERT_NE(o.currentCamera(), nullptr);
    EXPECT_EQ(o.currentCamera()->target(), nullptr);
    o.updateCamera();
    EXPECT_EQ(o.currentCamera()->target(), &o);
    EXPECT_EQ(CCamera::currentCamera, o.currentCamera());
    // The static pointer outlives this test while the object and its camera do not, so the earlier
    // value goes back first.
    CCamera::currentCamera = before;
}

TEST(ModelObject, ReadsItsTags) {
    CModelObject o;
    // The shadow body carries an `endo` of its own. Were it not skipped as a unit, that tag would
    // close the whole description and `detl` would never be read.
    readFromText(o,
                 "<bgno>\n<id  >\nTWR-1\n<name>\nTower\n<iang>\n0.1,0.2,0.3\n<slew>\n1,2,3\n"
                 "<user>\n<no_Z>\n<noZu>\n<sort>\n<shdw>\n<bgno>\n<size>\n4\n<endo>\n<detl>\n2\n<endo>\n");
    EXPECT_STREQ(o.identifier().text(), "TWR-1");
    EXPECT_STREQ(o.getName().text(), "Tower");
    // Exact equality needs the text parsed in double precision; as a float, 0.2 would come back as
    // about 0.200000003.
    EXPECT_EQ(o.getAngularPosition().y, 0.2);
    EXPECT_EQ(o.slewRates().z, 3.0);
    // The test answers the bits that match the mask, so comparing with the mask demands all four,
    // where a non-zero check would accept just one.
    EXPECT_EQ(o.testGestalt(0xE00080), 0xE00080u);
    EXPECT_EQ(o.getDetailLevel(), 2);  // read after the skipped shadow
}

TEST(ModelObject, WritesTheSituationTagsInOrder) {
    CModelObject o;
    EXPECT_EQ(bodyText(o, "none"), "");
    std::string plain = bodyText(o, "levl");
    // The placeholder identifier and name are left out, so a description does not turn them into
    // real values when read back.
    EXPECT_EQ(plain.find("<id  >"), std::string::npos);
    EXPECT_EQ(plain.find("<name>"), std::string::npos);

    readFromText(o, "<bgno>\n<id  >\nTWR-1\n<name>\nTower\n<user>\n<sort>\n<iang>\n0,1.5,0\n<endo>\n");
    o.reduceToAnimated();
    // The view mode is written from the camera in use, so one must have been chosen before the
    // body is written.
    o.getCameraManager()->prepareCameras();
    const std::string body = bodyText(o, "levl");
    std::size_t at = 0;
    for (const char* tag : {"<detl>", "<id  >", "<name>", "<user>", "<iang>", "<vmod>", "<sort>"}) {
        // Each search starts at the beginning of the body, so a tag written too early is found
        // before `at` and fails the order check rather than going missing.
        const std::size_t next = body.find(tag);
        ASSERT_NE(next, std::string::npos) << tag << "\n" << body;
        EXPECT_GE(next, at) << tag;
        at = next;
    }
    EXPECT_NE(body.find("<vmod>\nspot\n"), std::string::npos);
    EXPECT_NE(body.find("<iang>\n0.000000,1.500000,0.000000\n"), std::string::npos) << body;

    CModelObject back;
    // The body comes without its enclosing tags, so they are added to make a readable description.
    // The angle 1.5 survives six decimals exactly and can be compared without a tolerance.
    readFromText(back, "<bgno>\n" + body + "<endo>\n");
    EXPECT_STREQ(back.identifier().text(), "TWR-1");
    EXPECT_EQ(back.getAngularPosition().y, 1.5);
    EXPECT_EQ(back.testGestalt(gestalt::user | gestalt::zSorted), gestalt::user | gestalt::zSorted);
}

TEST(ModelObject, StaticFileNamingItselfStopsAtTheDepthLimit) {
    ScopedTempCurrentFolder folder;
    writeFile("world/self.txt", "<bgno>\n<name>\nSelf\n<stat>\nSELF.TXT\n<endo>\n");
    CountingObject o;
    readFromText(o, "<bgno>\n<stat>\nself.txt\n<endo>\n");
    // Each opened file gives its `name` before its `stat`, so names count openings: the
    // description opens the first, three more nest inside it, and the fifth request is skipped.
    EXPECT_EQ(o.names, CModelObject::kMaxStaticDepth);
    EXPECT_STREQ(o.getName().text(), "Self");
    EXPECT_STREQ(o.staticFile().text(), "SELF.TXT");
    // the next object starts counting afresh
    CountingObject again;
    readFromText(again, "<bgno>\n<stat>\nself.txt\n<endo>\n");
    // The depth counter is shared by all objects; had the first read left it above zero, fewer
    // names would be counted here.
    EXPECT_EQ(again.names, CModelObject::kMaxStaticDepth);
}

TEST(ModelObject, StaticFileNamesStayInTheProgramFolder) {
    ScopedTempCurrentFolder folder;
    writeFile("outside.txt", "<bgno>\n<name>\nOutside\n<endo>\n");
    writeFile("world/inside.txt", "<bgno>\n<name>\nInside\n<endo>\n");
    CModelObject o;
    // From `world` this path would reach the file written above. The name staying at its default
    // shows the file was not read, just as for the missing one below.
    readFromText(o, "<bgno>\n<stat>\n..\\outside.txt\n<endo>\n");
    EXPECT_STREQ(o.getName().text(), "NO-NAME");
    readFromText(o, "<bgno>\n<stat>\nmissing.txt\n<endo>\n");
    EXPECT_STREQ(o.getName().text(), "NO-NAME");
    readFromText(o, "<bgno>\n<stat>\nINSIDE.TXT\n<endo>\n");
    EXPECT_STREQ(o.getName().text(), "Inside");
    StringList files;
    o.listFiles(files);
    // List positions start at 1. The entry keeps the spelling used in the description, not that of
    // the file on disk.
    ASSERT_EQ(files.count(), 1u);
    EXPECT_STREQ(files.at(1)->text(), "world\\INSIDE.TXT");
}

TEST(ModelObject, MakeCurrent) {
    ScopedAttentionObjects restore;
    gCurrentObject = gCameraObject = gFocusObject = nullptr;
    CModelObject plain;
    // Without the selectable flag the call answers 0 and changes neither the pointers nor the
    // flags.
    EXPECT_EQ(plain.makeCurrent(1, 1), 0u);
    EXPECT_EQ(gCurrentObject, nullptr);
    EXPECT_EQ(plain.testGestalt(gestalt::current | gestalt::user), 0u);

    CModelObject a;
    CModelObject b;
    a.setGestalt(gestalt::selectable);
    b.setGestalt(gestalt::selectable);
    EXPECT_EQ(a.makeCurrent(1, 1), gestalt::selectable);
    EXPECT_EQ(gCurrentObject, &a);
    EXPECT_EQ(gCameraObject, &a);
    EXPECT_EQ(gFocusObject, &a);
    EXPECT_EQ(a.testGestalt(gestalt::current | gestalt::user), gestalt::current | gestalt::user);

    // With the second argument 0 only the current object moves on; the camera object stays `a`,
    // although `a` loses both of its flags.
    b.makeCurrent(1, 0);  // releases a; the view stays
    EXPECT_EQ(gCurrentObject, &b);
    EXPECT_EQ(gCameraObject, &a);
    EXPECT_EQ(a.testGestalt(gestalt::current | gestalt::user), 0u);
    b.makeCurrent(0, 0);
    EXPECT_EQ(b.testGestalt(gestalt::current | gestalt::user), 0u);
}

TEST(ModelObject, RequestInfoIsFatal) {
    ScopedTempCurrentFolder folder;  // gtfo.txt lands there
    CModelObject o;
    EXPECT_FATAL(o.RequestInfo(makeTag("deps"), nullptr, nullptr), "CModelObject::RequestInfo : can't process message");
}

TEST(ModelObject, CloneCopiesDescriptionAndManagers) {
    CModelObject o;
    readFromText(o, "<bgno>\n<id  >\nA\n<name>\nAlpha\n<iang>\n0.5,0,0\n<endo>\n");
    o.loadModel("hangar.bin", makeTag("comp"), 0, 0);
    o.reduceToAnimated();
    // The clone comes back as a raw pointer that the caller owns.
    std::unique_ptr<CWorldObject> copy(o.clone());
    auto* c = dynamic_cast<CModelObject*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->identifier().text(), "A");
    EXPECT_STREQ(c->getName().text(), "Alpha");
    EXPECT_EQ(c->getAngularPosition().x, 0.5);
    ASSERT_NE(c->dayModelManager(), nullptr);
    // The copy has a manager of its own, holding the same model name, rather than a pointer to the
    // original's.
    EXPECT_NE(c->dayModelManager(), o.dayModelManager());
    EXPECT_STREQ(c->dayModelManager()->currentModelName()->text(), "hangar.bin");
    ASSERT_NE(c->getCameraManager(), nullptr);
    EXPECT_EQ(c->getCameraManager()->cameraCount(), 2u);
}

TEST(ModelObject, LoadingTheSameFileAgainChangesNothing) {
    CModelObject o;
    o.loadModel("a.bin", makeTag("comp"), 0, 0);
    CModelManager* manager = o.dayModelManager();
    // File names are compared without regard to case, so the manager and the first spelling both
    // stay.
    o.loadModel("A.BIN", makeTag("comp"), 0, 0);
    EXPECT_EQ(o.dayModelManager(), manager);
    EXPECT_STREQ(manager->currentModelName()->text(), "a.bin");
    o.loadModel("", makeTag("comp"), 0, 0);  // keeps the model it has
    EXPECT_NE(o.dayModelManager(), nullptr);
}

}  // namespace

namespace {

TEST(ModelObject, TheRegistryLoadsAndClonesModelObjects) {
    ScopedTempCurrentFolder folder;
    writeFile("world/tower.txt", "<bgno>\n<name>\nTower\n<endo>\n");
    CInstance registry;
    registry.registerClass(category::wobj, makeTag("mobj"), &newObject<CModelObject>);
    // The name differs in case from the file on disk and is still found; the object keeps it as it
    // was asked for.
    std::unique_ptr<CStreamableObject> made(registry.createAndLoad(category::wobj, makeTag("mobj"), "TOWER.TXT"));
    auto* loaded = dynamic_cast<CModelObject*>(made.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->getName().text(), "Tower");
    EXPECT_STREQ(loaded->staticFile().text(), "TOWER.TXT");
    // A file that does not open leaves the object unread and without a static file.
    std::unique_ptr<CStreamableObject> unread(registry.createAndLoad(category::wobj, makeTag("mobj"), "none.txt"));
    EXPECT_STREQ(static_cast<CModelObject*>(unread.get())->staticFile().text(), "");

    // Spawning the same file twice answers one shared object, held here by a plain pointer since
    // the registry keeps it. Invoking it yields a separate copy for the caller to own.
    auto* shared = registry.spawn(category::wobj, makeTag("mobj"), "tower.txt");
    EXPECT_EQ(registry.spawn(category::wobj, makeTag("mobj"), "tower.txt"), shared);
    std::unique_ptr<CStreamableObject> copy(registry.invokeSpawned(category::wobj, makeTag("mobj")));
    auto* clone = dynamic_cast<CModelObject*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(copy.get(), shared);
    EXPECT_STREQ(clone->getName().text(), "Tower");
}

}  // namespace

namespace {

TEST(ModelObject, DrawListKindFollowsTheUserAndTheDepthGestalts) {
    ScopedAttentionObjects restore;
    CSituation world;
    CSituation* previous = situation;
    situation = &world;
    // The rows fix the precedence. No-Z wins for everyone, giving 512 even beside sorting. After
    // it the user's object is 64 whatever else is set, while others test the underlay flag (2048)
    // before sorting (1024) and otherwise get 0.
    const struct {
        bool user;
        std::uint32_t bits;
        int kind;
    } cases[] = {
        {true, 0, 64},
        {true, gestalt::noZ, 512},
        {true, gestalt::zSorted | gestalt::noZUnderlay, 64},
        {false, gestalt::noZ | gestalt::zSorted, 512},
        {false, gestalt::noZUnderlay | gestalt::zSorted, 2048},
        {false, gestalt::zSorted, 1024},
        {false, 0, 0},
    };
    for (const auto& c : cases) {
        CModelObject object;
        object.setGestalt(c.bits);
        CModelObject other;
        // Being the user's object is decided by this pointer, not by a flag; the other rows point
        // it at a second object.
        gCurrentObject = c.user ? &object : &other;
        EXPECT_EQ(object.drawListKind(), c.kind) << c.user << " " << std::hex << c.bits;
    }
    // `world` is local, so the global must stop pointing at it before the test returns.
    situation = previous;
}

// Asking for the camera already in use keeps it; only a camera the object lacks falls back to
// its first usable one.
TEST(ModelObject, SelectingTheCameraInUseKeepsIt) {
    // The camera classes must be registered before the description is read, since its `came`
    // entries are created by tag.
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("cock"), &newObject<CCockpitCam>);
    registry.add(category::came, makeTag("spot"), &newObject<CSpotCam>);
    CModelObject object;
    readFromText(
        object, "<bgno>\n<cmgr>\n<bgno>\n<came>\nspot\n<bgno>\n<endo>\n<came>\ncock\n<bgno>\n<endo>\n<endo>\n<endo>\n");
    ASSERT_NE(object.getCameraManager(), nullptr);
    // Each step starts from the camera the last one left. As `spot` comes first in the
    // description, a repeated `cock` that fell back would turn into `spot` in the second step.
    const struct {
        const char* asked;
        const char* inUse;
    } steps[] = {{"cock", "cock"}, {"cock", "cock"}, {"spot", "spot"}, {"spot", "spot"}, {"none", "spot"}};
    for (const auto& step : steps) {
        object.selectCameraByTag(makeTag(step.asked));
        EXPECT_EQ(object.getCameraManager()->currentCameraTag(), makeTag(step.inUse)) << step.asked;
    }
}

// Replicated records: the position, then the orientation; values not decoded and other tags
// change nothing.
TEST(ModelObject, ReplicatedRecordsPlaceAndTurnTheObject) {
    CModelObject object;
    SPosition start;
    start.latitude = 10.0;
    object.setPosition(start);
    SStateRecord records[4];
    records[0].tag = makeTag("posi");
    records[0].decoded = true;
    records[0].position.latitude = 120000.0;
    records[0].position.altitude = 900.0;
    records[1].tag = makeTag("orie");
    records[1].decoded = true;
    records[1].angles[0] = 0.1;
    records[1].angles[1] = 1.5;
    records[1].angles[2] = -0.2;
    // This record follows the valid position, so applying it by mistake would overwrite 120000
    // with -5; the last record would likewise leave -7.
    records[2].tag = makeTag("posi");  // did not decode
    records[2].position.latitude = -5.0;
    records[3].tag = makeTag("bvel");
    records[3].decoded = true;
    records[3].position.latitude = -7.0;
    object.applyPositionRecords(4, records, false);
    EXPECT_DOUBLE_EQ(object.position().latitude, 120000.0);
    EXPECT_DOUBLE_EQ(object.position().altitude, 900.0);
    const SVector angles = object.getAngularPosition();
    EXPECT_DOUBLE_EQ(angles.x, 0.1);
    EXPECT_DOUBLE_EQ(angles.y, 1.5);
    // The three angles land in x, y and z as sent: -0.2 stays negative and is not wrapped into
    // 0..2 pi.
    EXPECT_DOUBLE_EQ(angles.z, -0.2);
}

}  // namespace
