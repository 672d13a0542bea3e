#include "shape/objecteditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/models/model.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "core/sim/testing/vehicle_registry.h"
#include "engine/fixmatrix.h"
#include "platform/testing/temp_folder.h"
#include "shape/articeditormaker.h"
#include "support/testing/scoped_seam.h"
#include "shape/testing/cad_testing.h"
#include "support/testing/scoped_value.h"
#include "wincore/winmain.h"

namespace {


// Reads in binary so that line ends and zero bytes arrive unchanged. A file that can't be opened
// gives an empty string, so a check for non-empty text also proves that the file exists.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}


// The first number says how many heading lines follow, here two, and the number after them counts
// the entries. The second entry's file name is deliberately longer than kFileNameLength.
constexpr const char* kObjects =
    "2\n"
    "our world objects\n"
    "number,code,type,file\n"
    "3\n"
    "1,vor_,vor_station,vor.svh\n"
    "2,plan,big_plane,averyveryverylongfilename.svh\n"
    "3,plan,plane,plane.svh\n";

// Member order matters: the folder exists before it becomes current, and the editor is built last,
// so it is destroyed first, while the registry, the shared values and the folder are still there.
// The constructor body runs after all of them, so objects.txt lands in the temporary folder.
struct ObjectEditor : ::testing::Test {
    TempFolder folder;  // objects.txt, macros and the world folder of the test's own
    ScopedCurrentFolder here{folder.path()};
    ScopedValue<std::int32_t> zoom{viewZoom, 32768};
    ScopedValue<SCadShared> shared{cadShared, SCadShared{}};
    ScopedVehicleRegistry registry;
    CObjectEditor editor;
    ObjectEditor() { writeCadFile("objects.txt", kObjects); }
};

TEST_F(ObjectEditor, TypeNamesMatchWithUnderscoresReadAsHyphens) {
    struct Case {
        const char* words;
        const char* code;
        const char* name;
        const char* file;
        const char* error;
    };
    // Underscores in the file's type name become hyphens before the comparison, so vor-station
    // matches vor_station but the typed underscore form does not. Case counts too. A missing
    // object name is no error and comes back empty, and the long file name is cut to its first 20
    // characters.
    const Case cases[] = {
        {"vor-station v1", "vor_", "v1", "vor.svh", ""},
        {"big-plane b", "plan", "b", "averyveryverylongfil", ""},
        {"plane", "plan", "", "plane.svh", ""},
        {"vor_station v1", "", "", "", "Could not match (vor_station) with an object in objects.txt"},
        {"Plane p", "", "", "", "Could not match (Plane) with an object in objects.txt"},
    };
    for (const Case& c : cases) {
        StringSB words(c.words);
        SObjectType found;
        EXPECT_EQ(cadErrorFrom([&] { found = editor.matchObjectType(words); }), c.error) << c.words;
        // On a failed match the call threw before assigning, so there is no result to compare.
        if (*c.error) continue;
        char code[5];
        tagToString(found.classCode, code);
        EXPECT_STREQ(code, c.code) << c.words;
        EXPECT_EQ(found.objectName, c.name) << c.words;
        EXPECT_EQ(found.fileName, c.file) << c.words;
    }
    // Zero heading lines and two entries, the first lacking its file. The wanted plane entry is
    // well formed, but the broken one ahead of it still fails the lookup.
    writeCadFile("objects.txt", "0\n2\n1,mast,mast\n2,plan,plane,plane.svh\n");
    EXPECT_EQ(cadErrorOf(editor, "create plane p"), "Syntax error in objects.txt") << "an entry without its file";
    std::filesystem::remove("objects.txt");
    EXPECT_EQ(cadErrorOf(editor, "create plane p"), "Could not open file objects.txt");
}

TEST_F(ObjectEditor, SitesFromNumbersTruncateOnceAndNumberedSitesAreChecked) {
    StringSB six("1.5 -2.5 90.9 0.5 -1.25 2 rest");
    // The words are pitch, bank and heading in degrees, then x, y and z in units. Scaling comes
    // before truncation toward zero: 90.9 * 65536 / 360 is 16547.8 and gives 16547, where cutting
    // to 90 first would give 16384. Likewise -2.5 degrees is -455.1 and gives -455, and -1.25 *
    // 256 is -320.
    const SSite parsed = editor.parseSite(six);
    EXPECT_EQ(parsed.pitch, 273);
    EXPECT_EQ(parsed.bank, -455);
    EXPECT_EQ(parsed.heading, 16547);
    EXPECT_EQ(parsed.x, 128);
    EXPECT_EQ(parsed.y, -320);
    EXPECT_EQ(parsed.z, 512);
    EXPECT_STREQ(six.text(), "rest");
    StringSB short_("1 2 3");
    EXPECT_THROW(editor.parseSite(short_), CCadError);

    // The site number is consumed even when there is no list to look it up in, so following words
    // would still parse from the right place.
    StringSB none("site 2");
    const SSite zero = editor.readSite(none);
    EXPECT_EQ(zero.x, 0) << "without a site list the site is zero";
    EXPECT_TRUE(none.isEmpty());

    editor.sites = new SSiteList;
    // The heading holds the index, which shows which site came back.
    for (int i = 0; i < 4; ++i) editor.sites->sites.push_back(SSite{i * 256, 0, 0, 0, 0, i});
    StringSB third("site 3");
    EXPECT_EQ(editor.readSite(third).heading, 3);
    // With four sites the valid numbers are 0 to 3, so 4 is the first one too high. Adding 5 to
    // the pointer skips "site " and leaves the number that the message quotes.
    for (const char* bad : {"site 4", "site -1"}) {
        StringSB words(bad);
        EXPECT_EQ(cadErrorFrom([&] { editor.readSite(words); }),
                  std::string("Site number ") + (bad + 5) + " is out of range");
    }
    // Unlike readSite, the lookup by index does not throw when out of range; it returns a zero
    // site.
    EXPECT_EQ(editor.getSiteByIndex(9).x, 0);
}

TEST_F(ObjectEditor, CommandsWithoutAnObjectSayWhatIsMissing) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The rows run in order on one editor. An empty error means the line is accepted: an unknown
    // word after show is ignored, while an unknown first word is an error.
    const Case cases[] = {
        {"save a.dvh a.svh", "No current object to save"},
        {"translate 1 2 3", "No object"},
        {"reorient", "No object to reorient"},
        {"remove x", "No current object"},
        {"edit x", "edit: no current object to edit"},
        {"add child plane c at 0 0 0 0 0 0", "No object to add to"},
        {"filelist files.txt", "no object"},
        {"show sites", "No articulated model loaded"},
        {"run bogus", "run editor: syntax error at token (bogus)"},
        {"run editor other", ""},
        {"run macro nothing.mac", "Could not open macro file nothing.mac"},
        {"hide sites", ""},
        {"show nothing", ""},
        {"noswap", ""},
        {"bogus", "Unknown command"},
    };
    for (const Case& c : cases) EXPECT_EQ(cadErrorOf(editor, c.line), c.error) << c.line;
    // Set by the noswap row above; the default is 1.
    EXPECT_EQ(editor.swapModels, 0);
    // Choosing a single site only records its number, so it works with no model loaded, whereas
    // "show sites" was refused.
    editor.doCommand("show site 2");
    EXPECT_EQ(editor.showOneSite, 1);
    EXPECT_EQ(editor.siteNumber, 2);
    editor.doCommand("hide site");
    EXPECT_EQ(editor.showOneSite, 0);
}

TEST_F(ObjectEditor, AnObjectIsCreatedMovedReorientedAndGivenChildren) {
    editor.doCommand("create plane p1");
    ASSERT_NE(editor.getObject(), nullptr);
    EXPECT_EQ(editor.getObject()->getName(), "p1");
    EXPECT_EQ(editor.objectCode, makeTag("plan"));

    struct Case {
        const char* line;
        const char* error;
    };
    // These need an object, so that each line gets past the missing-object check to its own error.
    // Removing p1 fails because it is the root, not a child, although findObjectByName would find
    // it.
    const Case errors[] = {
        {"save only.dvh", "Usage: save dynamicFile.dvh staticFile.svh"},
        {"add thing", "add: syntax error at token thing"},
        {"add shadow x", "add shadow: expected token 'from' but got x"},
        {"add shadow from", "Usage: add shadow from <filename>"},
        {"add shadow from none.shd", "Could not open file (none.shd)"},
        {"add child plane c near", "add child: expected token 'at' but got near"},
        {"remove nobody", "edit: child name not found"},
        {"remove p1", "edit: child name not found"},
        {"filelist", "Usage: filelist outputFileName"},
        {"filelist ../out.txt", "Could not save file (../out.txt)"},
    };
    for (const Case& c : errors) EXPECT_EQ(cadErrorOf(editor, c.line), c.error) << c.line;

    // Here the fraction is dropped before scaling, unlike in parseSite: 1.5 becomes 1 and then
    // 256, and 0.25 becomes 0. The raw array holds pitch, bank and heading first, then x, y and z.
    editor.doCommand("translate 1.5 -2 0.25");
    int at[6];
    editor.getObject()->getChildAttachmentRaw(at);
    EXPECT_EQ(at[3], 256);
    EXPECT_EQ(at[4], -512);
    EXPECT_EQ(at[5], 0);

    // Reorient snaps the view angles to the nearest quarter turn, 16384, and stores them in the
    // object: 20000 and 12000 both go to 16384, and -100 goes to 0. The view's heading and bank
    // then return to zero.
    editor.heading = 20000;
    editor.pitch = -100;
    editor.bank = 12000;
    editor.doCommand("reorient");
    editor.getObject()->getChildAttachmentRaw(at);
    EXPECT_EQ(at[0], 0);
    EXPECT_EQ(at[1], 16384);
    EXPECT_EQ(at[2], 16384);
    EXPECT_EQ(at[3], 0) << "the offsets go with the new angles";
    EXPECT_EQ(editor.heading, 0);
    EXPECT_EQ(editor.bank, 0);

    // The heading of 90 degrees is a quarter turn, 16384, and z is 3 * 256 = 768.
    editor.doCommand("add child plane c1 at 0 0 90 1 2 3");
    CSimulatedObject* child = findObjectByName(editor.getObject(), "c1");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getParent(), editor.getObject());
    child->getChildAttachmentRaw(at);
    EXPECT_EQ(at[2], 16384);
    EXPECT_EQ(at[5], 768);
    editor.doCommand("remove c1");
    EXPECT_EQ(findObjectByName(editor.getObject(), "c1"), nullptr);
}

TEST_F(ObjectEditor, ASavedDynamicFileReadThroughTheRegistryMakesTheEditorAndItsObject) {
    // Save takes bare names and puts both files under world, so that folder is made first.
    std::filesystem::create_directories("world");
    editor.doCommand("create plane p1");
    editor.doCommand("save p1.dvh p1.svh");
    const std::string dynamic = readText("world/p1.dvh");
    EXPECT_NE(dynamic.find("obcd"), std::string::npos);
    EXPECT_NE(dynamic.find("plan"), std::string::npos);
    EXPECT_NE(dynamic.find("p1.svh"), std::string::npos) << "the object names its static file";
    EXPECT_FALSE(readText("world/p1.svh").empty());

    // The unary plus turns the captureless lambda into a plain function pointer. The registry
    // needs this entry to make an editor for the file's obcd tag.
    gZylInstance->registerClass(category::obcd, makeTag("obcd"), +[]() -> CStreamableObject* { return new CObjectEditor; });
    std::unique_ptr<CStreamableObject> made(gZylInstance->createAndLoad(category::obcd, makeTag("obcd"), "p1.dvh"));
    auto* again = dynamic_cast<CObjectEditor*>(made.get());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->getObject(), nullptr);
    EXPECT_EQ(again->getObject()->getName(), "p1");
    EXPECT_EQ(again->objectCode, makeTag("plan"));

    CObjectEditor loader;
    // The failed load comes first on the same editor, showing that it can still load a file
    // afterwards.
    EXPECT_EQ(cadErrorOf(loader, "load none.svh"), "Could not open file (none.svh)");
    loader.doCommand("load p1.svh");
    ASSERT_NE(loader.getObject(), nullptr);
    EXPECT_EQ(loader.fitRequested, 1) << "the view fits the loaded object";
}

// Records command lines instead of carrying them out. The list is held by reference and belongs to
// the maker, so the maker must outlive any use of this editor.
class CRecordingEditor : public CCad {
public:
    explicit CRecordingEditor(std::vector<std::string>& lines) : lines_(lines) {}
    void drawObject() override {}
    // The line is a by-value copy that ends with the call, so its text is copied into a string.
    void doCommand(StringSB line) override { lines_.emplace_back(line.text()); }

private:
    std::vector<std::string>& lines_;
};

class CRecordingMaker : public CArticEditorMaker {
public:
    CCad* makeArticEditor() override {
        ++made;
        return new CRecordingEditor(lines);
    }
    int made = 0;
    std::vector<std::string> lines;
};

TEST_F(ObjectEditor, WhileAnArticulatedEditorIsOpenItTakesEveryLineAndExitClosesOnlyIt) {
    CRecordingMaker maker;
    ScopedSeam<CArticEditorMaker> installed(setArticEditorMaker, &maker);
    editor.doCommand("artic");
    ASSERT_NE(editor.articEditor, nullptr);
    // Neither line is acted on by the outer editor. The second artic is passed on as text too,
    // which is why the maker's count stays at 1 below.
    editor.doCommand("load zylhawk.s3d");
    editor.doCommand("artic");
    EXPECT_EQ(maker.lines, (std::vector<std::string>{"load zylhawk.s3d", "artic"}));
    editor.doCommand("exit");
    EXPECT_EQ(editor.articEditor, nullptr);
    EXPECT_EQ(editor.exitRequested, 0);
    editor.doCommand("exit");
    EXPECT_EQ(editor.exitRequested, 1);
    EXPECT_EQ(maker.made, 1);

    ScopedSeam<CArticEditorMaker> silent(setArticEditorMaker, nullptr);
    CObjectEditor other;
    other.doCommand("artic");
    EXPECT_EQ(other.articEditor, nullptr) << "without a maker there is no articulated editor";
}

TEST_F(ObjectEditor, BTogglesTheFirstBoxesAndCtrlBTheSecond) {
    keyDown[kCadKeyB] = 1;
    editor.handleInput();
    EXPECT_EQ(editor.showBoxesA, 1);
    // Handling the press clears the key, so one press toggles once and the key must be set again
    // for the next.
    EXPECT_EQ(keyDown[kCadKeyB], 0);
    keyDown[kCadKeyB] = keyDown[kCadKeyCtrl] = 1;
    editor.handleInput();
    // The key table is global, so Ctrl is released by hand to keep it from affecting later input.
    keyDown[kCadKeyCtrl] = 0;
    EXPECT_EQ(editor.showBoxesA, 1);
    EXPECT_EQ(editor.showBoxesB, 1);
}

}  // namespace

namespace {

// The program folder's object types, sample macro and the models they name.
TEST_F(ObjectEditor, TheSampleMacroBuildsAHangarWithItsMastAndVorAndSavesIt) {
    const std::filesystem::path data(ZYL_SOURCE_DATA);
    for (const char* file : {"objects.txt", "macros/sample.mac", "world/vor.svh", "world/hangar.svh", "world/mast.svh",
                             "models/vor.smf", "models/hangar.smf", "models/mast.smf"}) {
        // objects.txt has no parent folder, and creating an empty path would be an error, so the
        // current folder stands in. Overwriting is needed because the fixture has already written
        // its own objects.txt.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path().empty()
                                                ? std::filesystem::path(".")
                                                : std::filesystem::path(file).parent_path());
        std::filesystem::copy_file(data / file, file, std::filesystem::copy_options::overwrite_existing);
    }
    // The sample's files need these two classes as well, so they are registered before the macro
    // runs.
    gZylInstance->registerClass(category::wobj, makeTag("comp"), +[]() -> CStreamableObject* { return new CSimulatedObject; });
    gZylInstance->registerClass(category::modl, makeTag("3dmd"), +[]() -> CStreamableObject* { return new CZyl3DModel; });
    editor.doCommand("run macro sample.mac");
    ASSERT_NE(editor.getObject(), nullptr);
    EXPECT_EQ(editor.getObject()->getName(), "sample");
    EXPECT_NE(findObjectByName(editor.getObject(), "mast"), nullptr);
    EXPECT_NE(findObjectByName(editor.getObject(), "vor"), nullptr);
    EXPECT_STREQ(editor.componentCode, "comp");
    EXPECT_NE(readText("world/sample.dvh").find("obcd"), std::string::npos);
    EXPECT_FALSE(readText("world/sample.svh").empty());
}

}  // namespace
