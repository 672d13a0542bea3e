/*
 * Checks the scenery manager against real files in a temporary folder, first the free functions
 * that name and write files, then the manager with a test world. The SceneryObjects fixture
 * installs a class registry and a world through global pointers and puts them back afterwards.
 * Tests place labelled objects in half tiles, save, and compare the disk with the world's list
 * after loading. Half tiles (6, 9) and (7, 9) recur because both lie in globe tile (3, 4) and
 * differ only in the first digit of the extension, S01 against S11.
 */
#include "core/terrain/scenerymanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/base/testing/podset_fixture.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/terrain/globe.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/terrainworld.h"
#include "core/terrain/testing/scenery_world.h"
#include "core/terrain/tiling.h"
#include "engine/testing/podbuilder.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_seam.h"

namespace {

// Reads in binary mode so that CR LF stays visible. A file that cannot be opened gives an empty
// text.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SceneryFiles, TileFileNamesCarryGlobeTileLetterAndParities) {
    // The last row reaches three digits: 511 / 2 = 255 and 200 / 2 = 100, with parities 1 and 0.
    const struct {
        int x, z;
        char letter;
        const char* name;
    } cases[] = {
        {7, 9, 'A', "DATA\\D003004\\SCENERYA.S11"},
        {6, 9, 'B', "DATA\\D003004\\SCENERYB.S01"},
        {511, 200, 'C', "DATA\\D255100\\SCENERYC.S10"},
    };
    for (const auto& c : cases) {
        char out[64];
        sceneryTileFileName(c.x, c.z, c.letter, out);
        EXPECT_STREQ(out, c.name);
    }
}

TEST(SceneryFiles, ScnIsAddedOnlyToANameWithoutADot) {
    // The last row has its dot in the folder part, which is enough to keep ".scn" away.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"town", "town.scn"},
                 {"town.scn", "town.scn"},
                 {"DATA\\D001002\\SCENERYA.S01", "DATA\\D001002\\SCENERYA.S01"},
                 {"a.b\\c", "a.b\\c"}};
    for (const auto& c : cases) {
        StringSB name;
        sceneryObjectFileName(c.in, name);
        EXPECT_STREQ(name.text(), c.out);
    }
}

TEST(SceneryFiles, ANewFileTakesTheFirstLetterNoPodHolds) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    podtesting::PodContent content;
    // For parities 01 the pod holds A and B, leaving C; for 11 it holds A, leaving B. Pods are
    // asked for the full name, so the two rows do not affect each other.
    content.members = {{"DATA\\D003004\\SCENERYA.S11", "x"},
                       {"DATA\\D003004\\SCENERYA.S01", "x"},
                       {"DATA\\D003004\\SCENERYB.S01", "x"}};
    ASSERT_TRUE(podtesting::writeBytes(std::filesystem::path(folder.path()) / "s.pod", podtesting::buildPod3(content)));
    CPod pods;
    char error[256];
    ASSERT_EQ(pods.mount("s.pod", error), 1) << error;
    // A file on disk only does not count: it is reused.
    std::filesystem::create_directories("DATA/D003004");
    // Parities 00 belong to (6, 8). The pod has no such member, so letter A is expected although
    // this file exists.
    std::ofstream("DATA/D003004/SCENERYA.S00") << "x";
    const struct {
        int x, z;
        const char* name;
    } cases[] = {
        {7, 9, "DATA\\D003004\\SCENERYB.S11"},
        {6, 9, "DATA\\D003004\\SCENERYC.S01"},
        {6, 8, "DATA\\D003004\\SCENERYA.S00"},
    };
    for (const auto& c : cases) {
        char out[64];
        newSceneryTileFileName(&pods, c.x, c.z, out);
        EXPECT_STREQ(out, c.name);
    }
    char out[64];
    // Without a pod set the same half tile gets A, where the mounted pod above pushed it to B.
    newSceneryTileFileName(nullptr, 7, 9, out);
    EXPECT_STREQ(out, "DATA\\D003004\\SCENERYA.S11");
}

TEST(SceneryFiles, SavingWritesTheFrameAndReplacesTheOldFileWhole) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    const char* path = "DATA\\D003004\\SCENERYA.S11";
    ASSERT_TRUE(writeSceneryObjectFile(path, [](CStream& s) {
        writeSceneryObjectHead(s, "tree");
        s.writeLine("body");
    }));
    const std::string first = readAll("DATA/D003004/SCENERYA.S11");
    EXPECT_NE(first.find("bgno"), std::string::npos);
    EXPECT_NE(first.find("BEGIN SCENERY"), std::string::npos);
    // The `wobj` tag has to precede the class tag, because the reader takes the class from the
    // line after it.
    EXPECT_LT(first.find("wobj"), first.find("tree"));
    EXPECT_NE(first.find("endo"), std::string::npos);
    // A second save replaces the text whole; no temporary file is left beside it.
    ASSERT_TRUE(writeSceneryObjectFile(path, [](CStream& s) { s.writeLine("second"); }));
    const std::string second = readAll("DATA/D003004/SCENERYA.S11");
    EXPECT_EQ(second.find("tree"), std::string::npos);
    EXPECT_NE(second.find("second"), std::string::npos);
    // A temporary file left behind would make this two.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("DATA/D003004")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(SceneryFiles, ASaveBrokenOffKeepsTheOldFile) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::filesystem::create_directories("DATA/D003004");
    std::ofstream("DATA/D003004/SCENERYA.S11") << "old scenery";
    // An object that fails while it writes itself: the old file is neither deleted nor cut.
    EXPECT_THROW(writeSceneryObjectFile("DATA\\D003004\\SCENERYA.S11",
                                        [](CStream& s) {
                                            // Some text is written before the throw, so the
                                            // failure falls in the middle of the file and not
                                            // before its start.
                                            s.writeLine("half");
                                            throw std::runtime_error("object failed");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(readAll("DATA/D003004/SCENERYA.S11"), "old scenery");
    // One file means the unfinished replacement was cleaned up as well.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("DATA/D003004")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

}  // namespace

namespace {

// ---- the scenery manager's objects ----

using scenerytesting::asTest;
using scenerytesting::TestObject;
using scenerytesting::TestWorld;

// The middle of a half tile.
SPosition inHalfTile(int column, int row) {
    // The mean of two opposite corners lies well away from the edges, so rounding cannot move the
    // position into a neighbouring half tile.
    const SPosition a = CGlobe::halfGlobeTileCorner(column, row);
    const SPosition b = CGlobe::halfGlobeTileCorner(column + 1, row + 1);
    return makePosition((a.latitude + b.latitude) / 2, (a.longitude + b.longitude) / 2, 100);
}

// At file scope because the recorder that sets them is a local class, which cannot use the test's
// local variables. -1 stands for no release yet.
int releasedColumn = -1, releasedRow = -1;

// A fresh folder, a class registry that makes `tobj`, the test world and a manager.
class SceneryObjects : public PodSetTest {
protected:
    void SetUp() override {
        // Kept so that TearDown can put back whatever registry was there before.
        previousInstance = gZylInstance;
        gZylInstance = &instance;
        instance.registerClass(category::wobj, makeTag("tobj"), &newObject<TestObject>);
        setSceneryWorld(&world);
        scenerytesting::savingManager = &manager;
        // Proves for the four half tiles used most that the helper's position maps back to its
        // column and row; otherwise later failures would point at the manager instead.
        for (int c : {6, 7})
            for (int r : {8, 9}) {
                ASSERT_EQ(halfGlobeTileX(inHalfTile(c, r)), c);
                ASSERT_EQ(halfGlobeTileZ(inHalfTile(c, r)), r);
            }
    }
    void TearDown() override {
        // The globals are unhooked here because the world and manager they point to are members of
        // the fixture and die with it.
        scenerytesting::savingManager = nullptr;
        setSceneryWorld(nullptr);
        gZylInstance = previousInstance;
    }
    // Mounts a pod of the members, found by the file lookup before the disk.
    void mountPod(const std::vector<podtesting::Member>& members) {
        writePod("s.pod", members);
        char error[256];
        ASSERT_EQ(pods.mount("s.pod", error), 1) << error;
        // Has to follow the mount for the manager to find the pod's members through the file
        // lookup.
        installFileLookupOrder();
    }

    CZylInstance instance;
    CZylInstance* previousInstance = nullptr;
    TestWorld world;
    CSceneryManager manager;
};

// A file of the tile folder (3, 4) as the tests write it.
void writeFile(const char* diskPath, const std::string& text) {
    const std::filesystem::path folder = std::filesystem::path(diskPath).parent_path();
    // A bare name such as town.scn has no parent folder, and there is nothing to create.
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(diskPath, std::ios::binary) << text;
}

TEST_F(SceneryObjects, TwoObjectsRoundTripThroughTheirTileFileByteForByte) {
    // One object of each kind: scenery (0x100), saved by the editor (0x4000), and neither, which
    // has to stay out of the file.
    world.place(inHalfTile(6, 9), 0x100, "tower");
    world.place(inHalfTile(6, 9), 0x4000, "hangar");
    world.place(inHalfTile(6, 9), 0, "not scenery");
    manager.saveAll();
    EXPECT_EQ(manager.saving, 0);
    // The written object saw the flag raised while it wrote itself; the third was not written and
    // keeps its initial -1.
    EXPECT_EQ(world.all[0]->savingSeen, 1);
    EXPECT_EQ(world.all[2]->savingSeen, -1);
    EXPECT_STREQ(world.all[1]->sceneryFile.text(), "DATA\\D003004\\SCENERYA.S01");
    // Saving adds the scenery bit to the editor's own: 0x4000 | 0x100 = 0x4100.
    EXPECT_EQ(world.all[1]->gestalt, 0x4100u);
    const std::string first = readAll("DATA/D003004/SCENERYA.S01");
    ASSERT_NE(first.find("hangar"), std::string::npos);
    EXPECT_EQ(first.find("not scenery"), std::string::npos);
    EXPECT_EQ(first.find("\r\n"), first.find('\n') - 1);  // text written with CR LF

    // A fresh world loads the file back through the half tile's folder and saves it again.
    TestWorld again;
    // Only the world is exchanged. The manager stays, which also shows that it keeps nothing from
    // the save.
    setSceneryWorld(&again);
    // The folder is given with a small d, yet the objects must carry the upper-cased file name, or
    // later comparisons of names would depend on the spelling.
    manager.loadTileFolder("DATA\\d003004", 6, 9);
    EXPECT_EQ(again.labels(), (std::vector<std::string>{"tower", "hangar"}));
    for (const TestObject* o : again.all) {
        EXPECT_STREQ(o->sceneryFile.text(), "DATA\\D003004\\SCENERYA.S01");
        EXPECT_EQ(o->prepared, 1);
    }
    EXPECT_EQ(manager.loadedCount(), 0);
    EXPECT_EQ(manager.defaultModelPlacements, 0);
    EXPECT_EQ(again.status, "Loading Ground Scenery & Models...");
    manager.saveAll();
    // Loading and saving again must not change a byte, so order, tags and line ends all survive.
    EXPECT_EQ(readAll("DATA/D003004/SCENERYA.S01"), first);
    // The manager's own stream form holds the same entries.
    manager.loadFile("DATA\\D003004\\SCENERYA.S01");
    // Unlike loadTileFolder, loadFile leaves its objects in the manager, where loadedObject counts
    // them from 0: 1 is the last of two, and 2 and -1 give null.
    ASSERT_EQ(manager.loadedCount(), 2);
    EXPECT_EQ(asTest(*manager.loadedObject(1)).label, "hangar");
    EXPECT_EQ(manager.loadedObject(2), nullptr);
    EXPECT_EQ(manager.loadedObject(-1), nullptr);
    CMemoryStream out(1u << 16, "levl", 1, CStream::kTextMode);
    manager.writeTo(out, "========== BEGIN SCENERY ==========", "========== END SCENERY ==========");
    std::string text(out.getData(), out.tell());
    std::string expected = first;
    // The memory stream writes plain line feeds, so the carriage returns of the disk text are
    // taken out before comparing.
    expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
    EXPECT_EQ(text, expected);
    manager.clearLoaded();
    EXPECT_EQ(manager.loadedCount(), 0);
}

TEST_F(SceneryObjects, ABrokenFileIsRefusedWholeWithTheStreamsMessage) {
    world.place(inHalfTile(6, 9), 0x100, "tower");
    world.place(inHalfTile(6, 9), 0x100, "hangar");
    manager.saveAll();
    const std::string whole = readAll("DATA/D003004/SCENERYA.S01");
    // The inner search finds the first entry; starting one character further on finds the second.
    const std::size_t secondObject = whole.find("<wobj>", whole.find("<wobj>") + 1);
    // The last closing tag belongs to the file's frame, since those of the objects come before it.
    // Cutting there leaves all objects whole and only the frame open.
    const std::size_t lastEnd = whole.rfind("<endo>");
    ASSERT_NE(secondObject, std::string::npos);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut before its last tag", whole.substr(0, lastEnd)},
        {"cut inside its second object", whole.substr(0, secondObject + 20)},
        {"cut inside a value", whole.substr(0, whole.find("hangar") - 2)},
        {"no frame at all", "plain text\r\nwithout tags\r\n"},
    };
    // The report names the file and the line where the reading stopped.
    auto brokenAt = [](const std::string& text) {
        return "Stream corrupt. Cannot process next tag line [DATA\\D003004\\SCENERYB.S01, line " +
               std::to_string(std::count(text.begin(), text.end(), '\n') + 1) + "].";
    };
    for (const auto& c : cases) {
        writeFile("DATA/D003004/SCENERYB.S01", c.text);
        EXPECT_FATAL(manager.loadFile("DATA\\D003004\\SCENERYB.S01"), brokenAt(c.text));
        EXPECT_EQ(manager.loadedCount(), 0) << c.what;
        EXPECT_EQ(manager.currentFileName().length(), 0) << c.what;
    }
    // Objects loaded before stay when a later file is refused.
    manager.loadFile("DATA\\D003004\\SCENERYA.S01");
    // The last round of the loop left the text of cases[3] on disk, so its message is the one
    // expected here.
    EXPECT_FATAL(manager.loadFile("DATA\\D003004\\SCENERYB.S01"), brokenAt(cases[3].text));
    // Both objects of the first file were in the list before the refused load began, and only
    // later ones may be deleted.
    EXPECT_EQ(manager.loadedCount(), 2);
    manager.clearLoaded();
}

TEST_F(SceneryObjects, UnknownClassesAreSkippedAndMissingFilesPassedOverQuietly) {
    // The class zzzz is not registered. Its body holds a nested frame, so skipping has to pair
    // opening and closing tags; stopping at the first closing tag would lose the object labelled
    // "kept".
    writeFile("town.scn",
              "<bgno>\r\n<wobj>\r\nzzzz\r\n<bgno>\r\n<labl>\r\nlost\r\n<bgno>\r\n<endo>\r\n<endo>\r\n"
              "<wobj>\r\ntobj\r\n<bgno>\r\n<labl>\r\nkept\r\n<endo>\r\n<endo>\r\n");
    writeFile("town.xyz", "<bgno>\r\n<wobj>\r\ntobj\r\n<bgno>\r\n<labl>\r\nother\r\n<endo>\r\n<endo>\r\n");
    const struct {
        const char* name;
        const char* label;
    } cases[] = {{"town", "kept"}, {"TOWN.XYZ", "other"}, {"missing", nullptr}, {"town.", nullptr}};
    // "town" gets ".scn" and TOWN.XYZ is found in spite of its case. "town." already has a dot, so
    // it is opened as it stands and no such file exists.
    for (const auto& c : cases) {
        manager.loadFile(c.name);
        if (c.label) {
            ASSERT_EQ(manager.loadedCount(), 1) << c.name;
            EXPECT_EQ(asTest(*manager.loadedObject(0)).label, c.label);
        } else {
            EXPECT_EQ(manager.loadedCount(), 0) << c.name;
        }
        // Loads add to the list, so without this the count would grow from case to case.
        manager.clearLoaded();
    }
    // Without a world nothing a file holds is taken.
    setSceneryWorld(nullptr);
    // The file exists and held one object above; without a world to recognise it, that object is
    // deleted as it is made.
    manager.loadFile("town");
    EXPECT_EQ(manager.loadedCount(), 0);
}

TEST_F(SceneryObjects, AHalfTileLoadsEveryFileOfItsParitiesAndKeepsOnlyItsOwnObjects) {
    // Files of (6, 9) with letters A and B, one of (7, 9), one inside a pod.
    TestWorld writer;
    // A separate world writes the files, so the fixture's world starts empty and holds only what
    // is loaded.
    setSceneryWorld(&writer);
    writer.place(inHalfTile(6, 9), 0x100, "a-here", "DATA\\D003004\\SCENERYA.S01");
    // Lies in (7, 9) but belongs to the file of (6, 9): it is read with that file and must be
    // deleted, not added.
    writer.place(inHalfTile(7, 9), 0x100, "a-elsewhere", "DATA\\D003004\\SCENERYA.S01");
    writer.place(inHalfTile(6, 9), 0x100, "b-here", "DATA\\D003004\\SCENERYB.S01");
    writer.place(inHalfTile(7, 9), 0x100, "other-tile", "DATA\\D003004\\SCENERYA.S11");
    manager.saveAll();
    setSceneryWorld(&world);
    // In the pod: two files of the folder (one named in lower case) among members of other
    // folders, of a folder below it and of the other parities.
    const std::string b = readAll("DATA/D003004/SCENERYB.S01");
    // Only the first two members should match. The others fail by a further folder, by the
    // parities, and by a folder name that merely begins like D003004.
    std::vector<podtesting::Member> members = {{"DATA\\D003004\\SCENERYC.S01", b},
                                               {"data\\d003004\\town.s01", b},
                                               {"DATA\\D003004\\DEEPER\\SCENERYD.S01", b},
                                               {"DATA\\D003004\\SCENERYE.S11", b},
                                               {"DATA\\D0030040\\SCENERYF.S01", b}};
    // Members of other folders, so the search has to find a short run inside a long sorted list.
    for (int i = 0; i < 200; ++i) members.push_back({"DATA\\D" + std::to_string(100000 + i) + "\\X.S01", b});
    mountPod(members);

    manager.loadTileFolder("DATA\\d003004", 6, 9);
    // The files load in name order, SCENERYA, SCENERYB, SCENERYC and TOWN, whether they came from
    // disk or from the pod. Each pod member carries the text of file B, hence three times
    // "b-here".
    ASSERT_EQ(world.labels(), (std::vector<std::string>{"a-here", "b-here", "b-here", "b-here"}));
    EXPECT_STREQ(world.all[2]->sceneryFile.text(), "DATA\\D003004\\SCENERYC.S01");
    EXPECT_STREQ(world.all[3]->sceneryFile.text(), "DATA\\D003004\\TOWN.S01");
    EXPECT_EQ(manager.loadedCount(), 0);
    EXPECT_EQ(manager.defaultModelPlacements, 0);

    // A half tile without any file gets the default models instead.
    manager.loadTileFolder("DATA\\d003004", 6, 8);
    // 18 / 2 = 9 with parity 0, so this looks for .s00 in a folder that does not exist; the call
    // before looks for .s00 in one that does.
    manager.loadTileFolder("DATA\\d009009", 18, 18);
    EXPECT_EQ(manager.defaultModelPlacements, 2);
    EXPECT_EQ(world.all.size(), 4u);
}

TEST_F(SceneryObjects, NewFilesTakeLetterBWhenAPodHoldsAAndPodFilesAreNeverWritten) {
    mountPod({{"DATA\\D003004\\SCENERYA.S01", "<bgno>\r\n<endo>\r\n"}});
    TestObject* fresh = world.place(inHalfTile(6, 9), 0x4000, "new");
    TestObject* inPod = world.place(inHalfTile(6, 9), 0x100, "from pod", "DATA\\D003004\\SCENERYA.S01");
    TestObject* onDisk = world.place(inHalfTile(7, 9), 0x100, "new east");
    writeFile("DATA/D003004/SCENERYA.S11", "old");
    manager.saveAll();
    // Letter A of this half tile is taken by the pod, so the unnamed object moves on to B.
    EXPECT_STREQ(fresh->sceneryFile.text(), "DATA\\D003004\\SCENERYB.S01");
    EXPECT_STREQ(inPod->sceneryFile.text(), "DATA\\D003004\\SCENERYA.S01");
    // Letter A on disk only is reused.
    EXPECT_STREQ(onDisk->sceneryFile.text(), "DATA\\D003004\\SCENERYA.S11");
    EXPECT_NE(readAll("DATA/D003004/SCENERYB.S01").find("new"), std::string::npos);
    EXPECT_NE(readAll("DATA/D003004/SCENERYA.S11").find("new east"), std::string::npos);
    // The pod object's file must not appear on disk either, where it would be a second copy under
    // the same name.
    EXPECT_FALSE(std::filesystem::exists("DATA/D003004/SCENERYA.S01"));

    // saveArea passes over an object whose file lies in a pod: nothing about it changes.
    TestObject* alsoInPod = world.place(inHalfTile(6, 9), 0x4000, "pod area", "DATA\\D003004\\SCENERYA.S01");
    manager.saveArea(6, 9);
    // The scenery bit would have made this 0x4100, so the object was passed over before anything
    // was set.
    EXPECT_EQ(alsoInPod->gestalt, 0x4000u);
    EXPECT_FALSE(std::filesystem::exists("DATA/D003004/SCENERYA.S01"));
}

TEST_F(SceneryObjects, SaveAreaWritesOnlyTheFilesOfItsHalfTile) {
    TestObject* here = world.place(inHalfTile(6, 9), 0x100, "here");
    TestObject* east = world.place(inHalfTile(7, 9), 0x100, "east");
    // An object of another half tile that belongs to this half tile's file goes with it.
    TestObject* moved = world.place(inHalfTile(7, 8), 0x100, "moved", "DATA\\D003004\\SCENERYA.S01");
    manager.saveArea(6, 9);
    EXPECT_STREQ(here->sceneryFile.text(), "DATA\\D003004\\SCENERYA.S01");
    // The neighbour is not even given a name, since saveArea looks at the half tile before it
    // assigns one.
    EXPECT_EQ(east->sceneryFile.length(), 0);
    EXPECT_STREQ(moved->sceneryFile.text(), "DATA\\D003004\\SCENERYA.S01");
    const std::string text = readAll("DATA/D003004/SCENERYA.S01");
    EXPECT_NE(text.find("here"), std::string::npos);
    // The file is written anew from the objects naming it, so leaving this one out would have
    // deleted it from disk.
    EXPECT_NE(text.find("moved"), std::string::npos);
    EXPECT_EQ(text.find("east"), std::string::npos);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("DATA")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(SceneryObjects, AFailedWriteLeavesTheOldFileAsItWas) {
    writeFile("DATA/D003004/SCENERYA.S01", "old scenery");
    writeFile("DATA/D003004/SCENERYA.S11", "old east");
    world.place(inHalfTile(6, 9), 0x100, "here", "DATA\\D003004\\SCENERYA.S01");
    // Placed second, so the file that cannot be opened is tried first and the exception comes from
    // the next one.
    world.place(inHalfTile(7, 9), 0x100, "east", "DATA\\D003004\\SCENERYA.S11")->failWrite = true;
    // A file nobody may write: the save cannot open it, and the old file stays.
    std::filesystem::permissions("DATA/D003004/SCENERYA.S01", std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::group_read |
                                                                  std::filesystem::perms::others_read);
    // An object that fails while writing itself: its file is neither deleted nor cut.
    EXPECT_THROW(manager.saveAll(), std::runtime_error);
    // The flag is cleared while the exception unwinds the save.
    EXPECT_EQ(manager.saving, 0);
    EXPECT_EQ(readAll("DATA/D003004/SCENERYA.S01"), "old scenery");
    EXPECT_EQ(readAll("DATA/D003004/SCENERYA.S11"), "old east");
}

TEST_F(SceneryObjects, TheEditorsSaveAnswersWhetherEveryFileWasWritten) {
    world.place(inHalfTile(6, 9), 0x100, "here", "DATA\\D003004\\SCENERYA.S01");
    world.place(inHalfTile(7, 9), 0x4000, "east", "DATA\\D003004\\SCENERYA.S11");
    EXPECT_TRUE(manager.saveEditedScenery());
    ASSERT_NE(readAll("DATA/D003004/SCENERYA.S11").find("east"), std::string::npos);
    // A folder where one file belongs: that file cannot be written, the other still is.
    std::filesystem::remove("DATA/D003004/SCENERYA.S01");
    std::filesystem::create_directories("DATA/D003004/SCENERYA.S01");
    std::filesystem::remove("DATA/D003004/SCENERYA.S11");
    // The file that fails is the first of the two, so finding the second on disk shows that a
    // failure does not end the loop, and the answer false shows that later success does not hide
    // it.
    EXPECT_FALSE(manager.saveEditedScenery());
    EXPECT_EQ(manager.saving, 0);
    EXPECT_TRUE(std::filesystem::is_directory("DATA/D003004/SCENERYA.S01"));
    EXPECT_NE(readAll("DATA/D003004/SCENERYA.S11").find("east"), std::string::npos);
}

TEST_F(SceneryObjects, RemovingTheLastObjectOfAFileDeletesItAtTheNextSave) {
    // With the editor open the situation keeps removed objects, and their file names tell the next
    // save which files may be deleted.
    world.editorOpen = true;
    TestObject* lone = world.place(inHalfTile(6, 9), 0x100, "lone");
    TestObject* pair1 = world.place(inHalfTile(7, 9), 0x100, "pair 1");
    world.place(inHalfTile(7, 9), 0x100, "pair 2");
    manager.saveAll();
    ASSERT_TRUE(std::filesystem::exists("DATA/D003004/SCENERYA.S01"));
    world.removeObject(*lone);
    world.removeObject(*pair1);
    manager.saveAll();
    // No object names this file any more, while the other one still has "pair 2" and is rewritten
    // without "pair 1".
    EXPECT_FALSE(std::filesystem::exists("DATA/D003004/SCENERYA.S01"));
    EXPECT_EQ(readAll("DATA/D003004/SCENERYA.S11").find("pair 1"), std::string::npos);
    EXPECT_NE(readAll("DATA/D003004/SCENERYA.S11").find("pair 2"), std::string::npos);
    EXPECT_TRUE(world.removed.empty());
    // One purge for each of the two saves, the first of which had nothing to delete.
    EXPECT_EQ(world.purges, 2);
}

TEST_F(SceneryObjects, UnloadingAHalfTileRemovesItsSceneryAndWhatIsNotKept) {
    class CReleaseRecorder : public CTerrainWorld {
    public:
        void releaseHalfTile(int column, int row) override {
            releasedColumn = column;
            releasedRow = row;
        }
    } released;
    // Puts the previous terrain world back at the end of the test, before the recorder it points
    // to is destroyed.
    const ScopedSeam<CTerrainWorld> seam(setTerrainWorld, &released);
    // The keep bit 0x40000000 helps only objects that are not scenery: with 0x100 or 0x4000 beside
    // it the object goes, with 0x10 it stays. Objects without the bit go in any case.
    const struct {
        std::uint32_t gestalt;
        bool removed;
    } cases[] = {
        {0, true},          {0x100, true},      {0x4000, true},      {0x40000000, false},
        {0x40000100, true}, {0x40004000, true}, {0x40000010, false},
    };
    std::vector<TestObject*> placed;
    for (const auto& c : cases) placed.push_back(world.place(inHalfTile(6, 9), c.gestalt, "x"));
    TestObject* elsewhere = world.place(inHalfTile(7, 9), 0x100, "elsewhere");
    manager.unloadTile(6, 9);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const bool gone = std::find(world.removed.begin(), world.removed.end(), placed[i]) != world.removed.end();
        EXPECT_EQ(gone, cases[i].removed) << std::hex << cases[i].gestalt;
    }
    EXPECT_NE(std::find(world.all.begin(), world.all.end(), elsewhere), world.all.end());
    EXPECT_EQ(releasedColumn, 6);
    EXPECT_EQ(releasedRow, 9);
    EXPECT_EQ(manager.tileUnloads, 1);
    // The editor is closed, so unloading wrote nothing and not even a folder was made.
    EXPECT_FALSE(std::filesystem::exists("DATA"));

    // With the scenery editor open the half tile is saved first.
    world.editorOpen = true;
    world.place(inHalfTile(7, 9), 0x100, "edited");
    manager.unloadTile(7, 9);
    EXPECT_NE(readAll("DATA/D003004/SCENERYA.S11").find("edited"), std::string::npos);
}

TEST_F(SceneryObjects, PluginObjectsWaitForTheNextStepAndLeaveByRectangle) {
    auto* dropped = new TestObject;
    dropped->position = inHalfTile(6, 9);
    manager.addPluginObject(dropped);
    // 0x100 | 0x100000: the scenery and plug-in bits are set on arrival, before the object enters
    // the world.
    EXPECT_EQ(dropped->gestalt, 0x100100u);
    EXPECT_TRUE(world.all.empty());
    // The update step empties the waiting list into the world.
    manager.update();
    ASSERT_EQ(world.all.size(), 1u);
    EXPECT_EQ(manager.pendingCount(), 0);
    world.place(inHalfTile(6, 9), 0x100, "scenery only");
    world.place(inHalfTile(7, 9), 0x100100, "plug-in elsewhere");
    const SPosition lowerLeft = CGlobe::halfGlobeTileCorner(6, 9);
    // The corner of the next column and row closes the rectangle around half tile (6, 9).
    const SPosition upperRight = CGlobe::halfGlobeTileCorner(7, 10);
    // The count takes plug-in and file scenery alike, whereas the removal below takes only the
    // object with both bits.
    EXPECT_EQ(manager.countObjectsIn(lowerLeft, upperRight), 2);
    manager.removePluginObjectsIn(lowerLeft, upperRight);
    EXPECT_EQ(world.labels(), (std::vector<std::string>{"scenery only", "plug-in elsewhere"}));
    setSceneryWorld(nullptr);
    EXPECT_EQ(manager.countObjectsIn(lowerLeft, upperRight), 0);
}

TEST_F(SceneryObjects, LoadedObjectsGoIntoTheWorldOrAreDeletedByAReset) {
    world.place(inHalfTile(6, 9), 0x100, "tower");
    manager.saveAll();
    manager.loadFileIntoWorld("DATA\\D003004\\SCENERYA.S01");
    // The loaded copy is put behind the original; nothing checks whether the same object is
    // already there.
    EXPECT_EQ(world.labels(), (std::vector<std::string>{"tower", "tower"}));
    EXPECT_EQ(world.all[1]->prepared, 1);
    EXPECT_EQ(manager.loadedCount(), 0);
    manager.loadFile("DATA\\D003004\\SCENERYA.S01");
    // The loaded object was not handed to the world, so the reset has to delete it.
    manager.reset();
    EXPECT_EQ(manager.loadedCount(), 0);
    EXPECT_EQ(manager.resets(), 1u);
}

}  // namespace
