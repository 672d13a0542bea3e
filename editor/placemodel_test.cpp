/*
 * Checks the record rules on plain strings first, then the window and the placing against files on
 * disk. SReadList gathers what readModelListText yields and frees the records, so the text tests
 * need no window. The PlaceModel fixture prepares folders, the filter and a test model class, and
 * afterwards clears away the window, alerts and queued objects. Its tests drive the window through
 * notices and button presses and read results from the list control and the world. Row and item
 * numbers in them depend on the sorted order of what writeLists produces.
 */
#include "editor/placemodel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/sim/modelobject.h"
#include "core/sim/sceneryworld.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/scenerymanager.h"
#include "editor/actionwindow.h"
#include "core/models/testing/model_testing.h"
#include "editor/templates.h"
#include "editor/testing/editor_windows.h"
#include "platform/paths.h"
#include "shape/strlist.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/zylcontrols.h"

namespace {

// Plays the window's part for the text tests: it holds the outputs of the reader and owns the
// records, which the list does not free.
struct SReadList {
    CStrList categories;
    SceneryModelList records;
    std::vector<std::string> skipped;
    SReadList() = default;
    // A copy would hold the same record pointers, and both destructors would delete them.
    SReadList(const SReadList&) = delete;
    SReadList& operator=(const SReadList&) = delete;
    ~SReadList() {
        SceneryModelIter walker(&records);
        while (SceneryModel* model = walker.getItem(true)) delete model;
    }
    void read(const std::string& text) { readModelListText(text.data(), text.size(), categories, records, &skipped); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Records are numbered from one, unlike the categories below, which start at zero.
        for (std::uint32_t i = 1; i <= records.count(); ++i) out.emplace_back(records.at(i)->name);
        return out;
    }
    std::vector<std::string> categoryNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < categories.count(); ++i) out.emplace_back(categories.get(i));
        return out;
    }
    // Takes a one-based record number and turns the filled slots into names, in slot order. It
    // works before and after sortModelCategories, because that call renumbers the slots along with
    // the list.
    std::vector<std::string> categoriesOf(std::uint32_t index) const {
        std::vector<std::string> out;
        for (std::int32_t slot : records.at(index)->categories)
            if (slot >= 0) out.emplace_back(categories.get(slot));
        return out;
    }
};

TEST(ModelFlags, EachLetterSetsOrClearsItsGestaltBitAndGAndXClearWhenPresent) {
    const struct {
        char letter;
        std::uint32_t bit;
        bool setWhenPresent;
    } cases[] = {
        {'U', gestalt::lowered, true},        {'T', gestalt::tower, true},       {'L', gestalt::editor2, true},
        {'G', gestalt::noGroundFollow, false}, {'H', gestalt::distanceHidden, true}, {'D', gestalt::castsShadow, true},
        {'Z', gestalt::noZ, true},            {'Y', gestalt::noZUnderlay, true}, {'X', gestalt::proximity, false},
        {'B', gestalt::zSorted, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        // The letter is applied to a gestalt with no bits, its absence to one with all bits. For U
        // the result must be the opposite of the start both times: set from 0, cleared from all
        // ones.
        const std::uint32_t with = sceneryModelGestalt(0, sceneryModelFlags(&c.letter, 1));
        const std::uint32_t without = sceneryModelGestalt(0xFFFFFFFFu, 0);
        EXPECT_EQ((with & c.bit) != 0, c.setWhenPresent);
        EXPECT_EQ((without & c.bit) != 0, !c.setWhenPresent);
        // Lower case is no flag.
        const char lower = static_cast<char>(c.letter - 'A' + 'a');
        EXPECT_EQ(sceneryModelFlags(&lower, 1), 0u);
    }
    // The bits outside the table stay as they were.
    EXPECT_EQ(sceneryModelGestalt(gestalt::scenery | gestalt::visible, 0) & (gestalt::scenery | gestalt::visible),
              gestalt::scenery | gestalt::visible);
}

TEST(ModelFlags, LettersWrittenFromAGestaltReadBackToItInTheirFixedOrder) {
    // The ten flag letters in mixed order, plus C and N, which touch no gestalt bit. Writing the
    // letters back must give the ten alone.
    const std::string all = "BYZXUTLHGDCN";
    const std::uint32_t g = sceneryModelGestalt(0, sceneryModelFlags(all.data(), all.size()));
    EXPECT_EQ(sceneryModelLetters(g), "DGHLTUXZYB");
    EXPECT_EQ(sceneryModelLetters(sceneryModelGestalt(0, 0)), "");
    // Small x and q count for nothing, which leaves T and G, flags 0xA. With X absent proximity is
    // set, so no X is written, and G comes before T whatever order they were read in.
    const std::string some = "xTGq";
    EXPECT_EQ(sceneryModelLetters(sceneryModelGestalt(0, sceneryModelFlags(some.data(), some.size()))), "GT");
}

TEST(ModelFlags, CGivesDetailFiveNThreeAndAnythingElseOne) {
    const struct {
        const char* letters;
        std::int32_t detail;
    } cases[] = {{"C", 5}, {"GNC", 5}, {"DN", 3}, {"", 1}, {"c", 1}, {"GD", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(sceneryModelDetail(c.letters, std::strlen(c.letters)), c.detail) << c.letters;
}

TEST(ModelListText, RecordsRunFromBeginToEndOrAnEmptyLineAndTheHeaderIsIgnored) {
    // In the header case the record before BEGIN and the lower-case begin are both passed over,
    // and END cuts off the last record, leaving Two. The case with Windows line ends shows that
    // the carriage return is removed before the test for an empty line.
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"begin then empty", "BEGIN\n\nvor.smf,\"VOR\",G,Aids\n", {}},
        {"no begin", "vor.smf,\"VOR\",G,Aids\nEND\n", {}},
        {"header", "a.smf,\"Header\",G,X\nbegin\nBEGIN\nb.smf,\"Two\",,Y\nEND\nc.smf,\"After\",,Y\n", {"Two"}},
        {"empty line ends", "BEGIN\r\nb.smf,\"Two\",,Y\r\n\r\nc.smf,\"Three\",,Y\r\n", {"Two"}},
        {"end of text", "BEGIN\nb.smf,\"Two\",,Y\nc.smf,\"Three\",,Y", {"Two", "Three"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SReadList list;
        list.read(c.text);
        EXPECT_EQ(list.names(), c.names);
        EXPECT_TRUE(list.skipped.empty());
    }
}

TEST(ModelListText, ARecordLineGivesItsFileNameLettersAndCategories) {
    SReadList list;
    // Semicolons stand beside the quotes because the character on either side is dropped unread.
    // The comma inside the quotes must not split the name, and the backslash is an ordinary
    // character of it.
    list.read("BEGIN\nhangar.smf;\"Big hangar, \\ west\";GDCN,Airport Buildings,Hangars\n");
    ASSERT_EQ(list.records.count(), 1u);
    const SceneryModel& model = *list.records.at(1);
    EXPECT_STREQ(model.file, "hangar.smf");
    EXPECT_STREQ(model.name, "Big hangar, \\ west");
    // G is 0x8 and D is 0x20, while C and N add no flag. N alone would give detail 3, but C takes
    // precedence.
    EXPECT_EQ(model.flags, 0x8u | 0x20u);
    EXPECT_EQ(model.detail, 5);
    EXPECT_EQ(list.categoriesOf(1), (std::vector<std::string>{"Airport Buildings", "Hangars"}));
    EXPECT_EQ(model.categories[2], -1);
}

TEST(ModelListText, CategoriesDifferingInCaseMergeUnderTheFirstSpelling) {
    SReadList list;
    list.read("BEGIN\na.smf,\"A\",,Towers,masts\nb.smf,\"B\",,TOWERS\nc.smf,\"C\",,Masts,towers\n");
    EXPECT_EQ(list.categoryNames(), (std::vector<std::string>{"Towers", "masts"}));
    // Towers was read as 0 and masts as 1. Sorting moves masts to 1 and Towers to 2, so the first
    // record's slots change from 0, 1 to 2, 1 and keep their order within the record.
    sortModelCategories(list.categories, list.records);
    EXPECT_EQ(list.categoryNames(), (std::vector<std::string>{"Show All", "masts", "Towers"}));
    EXPECT_EQ(list.categoriesOf(1), (std::vector<std::string>{"Towers", "masts"}));
    EXPECT_EQ(list.categoriesOf(2), (std::vector<std::string>{"Towers"}));
    EXPECT_EQ(list.categoriesOf(3), (std::vector<std::string>{"masts", "Towers"}));
}

TEST(ModelListText, ACategoryCalledShowAllIsNotTheShowAllEntry) {
    SReadList list;
    list.read("BEGIN\na.smf,\"A\",,show all\n");
    sortModelCategories(list.categories, list.records);
    EXPECT_EQ(list.categoryNames(), (std::vector<std::string>{"Show All", "show all"}));
    // The category moves from 0 to 1. Finding its new place by name would have hit the added entry
    // at 0, as the lookup ignores case.
    EXPECT_EQ(list.records.at(1)->categories[0], 1);
}

TEST(ModelListText, BrokenOrOversizedRecordsAreSkippedAndLoggedAndTheirCategoriesNotAdded) {
    const std::string nine = "a,b,c,d,e,f,g,h,i";
    const std::string eight = "a,b,c,d,e,f,g,h";
    // Five names of 60 letters and four commas make 304 characters, to be cut to length below. The
    // start of the line, up to the comma after G, takes 16, so 237 more give a line of 253. That
    // cut leaves four categories, the last of 54 letters, so the limits on category count and
    // length do not interfere.
    const std::string longCategories = std::string(60, 'p') + "," + std::string(60, 'q') + "," +
                                       std::string(60, 'r') + "," + std::string(60, 's') + "," + std::string(60, 't');
    // Length and count limits are tested just inside and just outside: 27 letters plus .smf make
    // 31 characters and leave one byte for the terminator. The case with 64 letters puts New
    // before the long name, so it would reveal a category added before the whole record was
    // checked.
    const struct {
        const char* name;
        std::string line;
        bool kept;
    } cases[] = {
        {"no quotes", "vor.smf,VOR,G,New", false},
        {"one quote", "vor.smf,\"VOR,G,New", false},
        {"no comma after the letters", "vor.smf,\"VOR\",G", false},
        {"nothing after the quote", "vor.smf,\"VOR\"", false},
        {"no file", "\"VOR\",G,New", false},
        {"no extension", "vor,\"VOR\",G,New", false},
        {"not a model", "vor.txt,\"VOR\",G,New", false},
        {"file of 31", std::string(27, 'f') + ".smf,\"VOR\",G,New", true},
        {"file of 32", std::string(28, 'f') + ".smf,\"VOR\",G,New", false},
        {"name of 127", "vor.smf,\"" + std::string(127, 'n') + "\",G,New", true},
        {"name of 128", "vor.smf,\"" + std::string(128, 'n') + "\",G,New", false},
        {"category of 63", "vor.smf,\"VOR\",G," + std::string(63, 'c'), true},
        {"category of 64", "vor.smf,\"VOR\",G,New," + std::string(64, 'c'), false},
        {"eight categories", "vor.smf,\"VOR\",G," + eight, true},
        {"nine categories", "vor.smf,\"VOR\",G," + nine, false},
        {"line of 253", "vor.smf,\"VOR\",G," + longCategories.substr(0, 253 - 16), true},
        {"line of 254", "vor.smf,\"VOR\",G," + longCategories.substr(0, 254 - 16), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SReadList list;
        // A good record follows the tested one, so a kept line gives two records and a skipped
        // line gives one.
        list.read("BEGIN\n" + c.line + "\nafter.smf,\"After\",,Other\n");
        EXPECT_EQ(list.records.count(), c.kept ? 2u : 1u);
        EXPECT_EQ(list.skipped.size(), c.kept ? 0u : 1u);
        EXPECT_STREQ(list.records.last()->name, "After") << "the records after it are read";
        if (!c.kept) {
            EXPECT_EQ(list.categoryNames(), (std::vector<std::string>{"Other"}));
        }
    }
}

TEST(ModelListText, TheShippedListOffersOurModelsInTwoCategoriesAndEachOneIsThere) {
    const std::filesystem::path data(ZYL_SOURCE_DATA);
    std::stringstream text;
    text << std::ifstream(data / "data" / "sample.mlf", std::ios::binary).rdbuf();
    SReadList list;
    list.read(text.str());
    EXPECT_TRUE(list.skipped.empty());
    sortModelCategories(list.categories, list.records);
    EXPECT_EQ(list.categoryNames(), (std::vector<std::string>{"Show All", "Airport Buildings", "Navigation Aids"}));
    std::vector<std::string> files;
    for (std::uint32_t i = 1; i <= list.records.count(); ++i) {
        files.emplace_back(list.records.at(i)->file);
        EXPECT_TRUE(std::filesystem::exists(data / "models" / files.back())) << files.back();
    }
    // This is the reading order: sorting the categories renumbers the slots but does not move the
    // records.
    EXPECT_EQ(files, (std::vector<std::string>{"vor.smf", "hangar.smf", "mast.smf"}));
    // No record names these two. Placing derives them from hangar.smf by putting -l or n before
    // the dot.
    for (const char* variant : {"hangar-l.smf", "hangarn.smf"})
        EXPECT_TRUE(std::filesystem::exists(data / "models" / variant)) << variant;
}

// The window over model lists written into the test's data folder, and the models they name
// in its models folder.
class PlaceModel : public EditorWindowTest {
protected:
    // The filter is a global that outlives the window, so its value is saved in the initializer,
    // before the body sets it to -1, and one test's choice cannot leak into the next.
    PlaceModel() : savedFilter_(gModelListFilter) {
        std::filesystem::create_directories("data");
        std::filesystem::create_directories("models");
        gModelListFilter = -1;
        // Models are made as TestModel here, so a test can place one without real geometry in its
        // file.
        models_.add(category::modl, makeTag("3dmd"), &newObject<TestModel>);
    }
    ~PlaceModel() override {
        // A test may have closed its window already; the global is then null, and deleting null
        // does nothing.
        delete gSEPlaceModelWindow;
        for (CComponent* child : desktop->children())
            if (dynamic_cast<CAlert*>(child)) delete child;
        gModelListFilter = savedFilter_;
        world.deleteQueuedObjects(true);
    }
    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::vector<std::string> rows(const CSEPlaceModelWindow& window) {
        std::vector<std::string> out;
        for (int r = 0; r < window.list->rowCount(); ++r) out.emplace_back(window.list->getCellText(r, 0));
        return out;
    }
    static std::string alertText() {
        for (CComponent* child : desktop->children())
            if (auto* alert = dynamic_cast<CAlert*>(child)) return textOf(alert->findById(makeTag("mesg")));
        return "";
    }
    // Sends the notice as if the popup had, with the item number as its data.
    static void choose(CSEPlaceModelWindow& window, int item) {
        window.eventNotice(window.filter, kNoticeSelect, item);
    }
    void writeLists() {
        // The sorted categories are Show All 0, Airport Buildings 1, Navigation Aids 2 and Towers
        // 3, the numbers the tests choose by. One category is spelled in two ways so that it must
        // merge, Towers spans both files, and the second file has a capital extension and no END.
        writeFile("data/buildings.mlf",
                  "Buildings\nBEGIN\nhangar.smf,\"Hangar\",GDC,Airport Buildings\n"
                  "tower.smf,\"Control tower\",GT,airport buildings,Towers\nEND\n");
        writeFile("data/aids.MLF", "BEGIN\nvor.smf,\"VOR station\",GD,Navigation Aids\n"
                                   "mast.smf,\"Antenna mast\",T,Towers,Navigation Aids\n");
        // Valid list text under another extension: its record must not turn up among the rows.
        writeFile("data/notes.txt", "BEGIN\nnot.smf,\"Not a list\",,Towers\n");
    }

private:
    ScopedModelRegistry models_;
    std::int32_t savedFilter_;
};

TEST_F(PlaceModel, TheListShowsEveryModelByNameAndTheFilterOffersTheCategoriesSorted) {
    writeLists();
    auto* window = new CSEPlaceModelWindow;
    ASSERT_NE(window->list, nullptr);
    ASSERT_NE(window->preview, nullptr);
    ASSERT_NE(window->filter, nullptr);
    // The order is by display name, not by file, so mast.smf is row 0 and hangar.smf row 2.
    EXPECT_EQ(rows(*window), (std::vector<std::string>{"Antenna mast", "Control tower", "Hangar", "VOR station"}));
    EXPECT_EQ(window->list->selectedRow(0), 0);
    EXPECT_STREQ(window->preview->getModelFile(), "mast.smf");
    CComponentMenu* menu = window->filter->getMenu();
    ASSERT_EQ(menu->itemCount(), 4);
    const char* expected[] = {"Show All", "Airport Buildings", "Navigation Aids", "Towers"};
    for (int i = 0; i < 4; ++i) {
        char text[64] = {};
        ASSERT_TRUE(menu->getItemText(i, false, text, sizeof text)) << i;
        EXPECT_STREQ(text, expected[i]);
    }
    EXPECT_EQ(window->filter->getValue(), 0);

    // Selecting a row shows its model.
    window->list->selectRow(2, false, false);
    EXPECT_STREQ(window->preview->getModelFile(), "hangar.smf");
    EXPECT_TRUE(alertText().empty());
}

TEST_F(PlaceModel, ACategoryFiltersTheListShowAllResetsItAndTheChoiceOutlivesTheWindow) {
    writeLists();
    auto* window = new CSEPlaceModelWindow;
    choose(*window, 3);  // Towers
    EXPECT_EQ(gModelListFilter, 3);
    EXPECT_EQ(rows(*window), (std::vector<std::string>{"Antenna mast", "Control tower"}));

    // The same choice again does not fill the list anew (which would select row 0).
    window->list->selectRow(1, false, false);
    choose(*window, 3);
    EXPECT_EQ(window->list->selectedRow(0), 1);

    delete window;
    // The number 3 is still in the global. The new window reads the same lists and again has four
    // categories, so 3 is in range and is kept.
    window = new CSEPlaceModelWindow;
    EXPECT_EQ(window->filter->getValue(), 3);
    EXPECT_EQ(rows(*window), (std::vector<std::string>{"Antenna mast", "Control tower"}));
    choose(*window, 1);  // the two spellings of Airport Buildings are one category
    EXPECT_EQ(rows(*window), (std::vector<std::string>{"Control tower", "Hangar"}));
    choose(*window, 0);
    EXPECT_EQ(gModelListFilter, -1);
    EXPECT_EQ(rows(*window).size(), 4u);
}

TEST_F(PlaceModel, WithoutAnyModelListTheWindowSaysSoAndListsNothing) {
    // Three ways to end up without records: no list file, a list that ends right after BEGIN, and
    // text with no BEGIN. The last two write the same file, so one pass does not feed the next.
    const char* lists[] = {nullptr, "BEGIN\n\n", "no records at all\n"};
    for (const char* text : lists) {
        SCOPED_TRACE(text ? text : "no file");
        if (text) writeFile("data/empty.mlf", text);
        auto* window = new CSEPlaceModelWindow;
        EXPECT_EQ(window->list->rowCount(), 0);
        EXPECT_EQ(alertText(), "I believe your are missing your MLF file");
        // Nothing to place: the window stays.
        press(*window, "plac");
        EXPECT_EQ(gSEPlaceModelWindow, window);
        EXPECT_EQ(world.allObjects->count(), 0u);
        // Window and alert both go within the pass, so that the next alertText reads the alert of
        // the next window.
        delete window;
        for (CComponent* child : desktop->children())
            if (dynamic_cast<CAlert*>(child)) delete child;
    }
}

TEST_F(PlaceModel, PlacingPutsTheModelAndItsVariantsAtTheMarkerSelectedAndTheSaveWritesIt) {
    writeLists();
    // No hangar-h.smf is written, which is why the high level must be absent below.
    for (const char* name : {"hangar.smf", "hangar-l.smf", "hangarn.smf"}) writeFile(std::string("models/") + name, "");
    marker->setPosition(makePosition(135000.0, -440000.0, 12.0));
    marker->setAngularPosition(SVector(0.0, 1.25, 0.0));
    auto* window = new CSEPlaceModelWindow;
    // Row 2 is Hangar, with the letters GDC: G clears noGroundFollow, D sets castsShadow, C gives
    // detail 5, and the lack of X sets proximity.
    window->list->selectRow(2, false, false);
    press(*window, "plac");
    EXPECT_EQ(gSEPlaceModelWindow, nullptr);

    auto* placed = dynamic_cast<CModelObject*>(gSelectedObject);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(world.containsObject(placed));
    EXPECT_NEAR(placed->position().latitude, 135000.0, 1e-6);
    EXPECT_NEAR(placed->position().longitude.value, marker->position().longitude.value, 1e-6);
    EXPECT_DOUBLE_EQ(placed->getAngularPosition().y, 1.25);
    EXPECT_EQ(placed->getDetailLevel(), 5);
    EXPECT_TRUE(placed->testGestalt(gestalt::scenery));
    EXPECT_TRUE(placed->testGestalt(gestalt::castsShadow));
    EXPECT_FALSE(placed->testGestalt(gestalt::noGroundFollow)) << "G: it follows the ground";
    EXPECT_TRUE(placed->testGestalt(gestalt::proximity)) << "no X";

    CModelManager* day = placed->dayModelManager();
    ASSERT_NE(day, nullptr);
    ASSERT_NE(day->entryFile(makeTag("norm"), 0), nullptr);
    // Names are turned to capitals before loading, though the files on disk are in lower case.
    EXPECT_STREQ(day->entryFile(makeTag("norm"), 0)->text(), "HANGAR.SMF");
    ASSERT_NE(day->entryFile(makeTag("simp"), 0), nullptr);
    EXPECT_STREQ(day->entryFile(makeTag("simp"), 0)->text(), "HANGAR-L.SMF");
    EXPECT_FALSE(day->hasEntry(makeTag("high"), 0));
    EXPECT_STREQ(day->currentModelName()->text(), "HANGAR.SMF");
    CModelManager* night = placed->nightModelManager();
    ASSERT_NE(night, nullptr);
    ASSERT_NE(night->entryFile(makeTag("norm"), 0), nullptr);
    EXPECT_STREQ(night->entryFile(makeTag("norm"), 0)->text(), "HANGARN.SMF");
    EXPECT_EQ(night->modelCount(), 1u);

    // The action window's save writes it into the scenery file of its half tile.
    {
        // Puts its own scenery manager in place for the save. The previous pointer is stored in
        // saved before the constructor's body replaces it, and it is put back before manager, a
        // member, is destroyed.
        struct SSavingWorld {
            CSceneryManager manager;
            CSceneryManager* const saved = currentSceneryManager;
            SSavingWorld() {
                currentSceneryManager = &manager;
                setSceneryWorld(&situationSceneryWorld());
            }
            ~SSavingWorld() {
                setSceneryWorld(nullptr);
                currentSceneryManager = saved;
            }
        } saving;
        auto* actions = new CSEActionWindow;
        press(*actions, "save");
        delete actions;
    }
    EXPECT_EQ(alertText(), "Scenery changes saved.");
    ASSERT_GT(placed->sceneryFileName().length(), 0);
    std::string disk;
    ASSERT_TRUE(platform::resolvePath(placed->sceneryFileName().text(), disk));
    std::stringstream saved;
    saved << std::ifstream(disk, std::ios::binary).rdbuf();
    EXPECT_NE(saved.str().find("HANGAR.SMF"), std::string::npos) << saved.str();
    EXPECT_NE(saved.str().find("HANGARN.SMF"), std::string::npos);
    // Deselected first, so that the selection does not go on pointing at an object being removed.
    deselectSceneryObject();
    world.removeObject(placed, 1);
}

TEST_F(PlaceModel, APlacedRecordWithoutVariantsAndWithAnOffsetAndOrientationLeavesTheSelectionAlone) {
    marker->setPosition(makePosition(100000.0, 20000.0, 0.0));
    marker->setAngularPosition(SVector(0.0, 2.0, 0.0));
    // Starts from an empty record, so the detail stays 1. The test writes no variants for
    // mast.smf: the main file alone is entered as a day model, and no night manager is expected.
    SceneryModel model = emptySceneryModel();
    std::snprintf(model.file, sizeof model.file, "%s", "mast.smf");
    model.flags = sceneryModelFlags("TX", 2);
    // The offset is 300 ft east and 200 ft south. The heading 0.5 replaces the marker's 2.0;
    // adding them would give 2.5.
    const SVector offset(300.0, 0.0, -200.0), orientation(0.0, 0.5, 0.0);
    CModelObject* placed = placeSceneryModel(model, &offset, &orientation, false);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(gSelectedObject, nullptr);
    EXPECT_TRUE(world.containsObject(placed));
    const SVector moved = subtractPosition(placed->position(), marker->position());
    EXPECT_NEAR(moved.x, 300.0, 0.01);
    EXPECT_NEAR(moved.z, -200.0, 0.01);
    EXPECT_DOUBLE_EQ(placed->getAngularPosition().y, 0.5);
    EXPECT_TRUE(placed->testGestalt(gestalt::tower));
    EXPECT_TRUE(placed->testGestalt(gestalt::noGroundFollow)) << "no G: it keeps its altitude";
    EXPECT_FALSE(placed->testGestalt(gestalt::proximity));
    EXPECT_EQ(placed->getDetailLevel(), 1);
    EXPECT_EQ(placed->nightModelManager(), nullptr);
    ASSERT_NE(placed->dayModelManager(), nullptr);
    EXPECT_EQ(placed->dayModelManager()->modelCount(), 1u);
    world.removeObject(placed, 1);

    // A name that makes no model places nothing (a template file may hold any text).
    for (const char* name : {"mast", "mast.txt", ""}) {
        // mast has no dot and mast.txt has an extension that is not a model's. Select is true
        // here, yet null must come back and nothing may join the world.
        std::snprintf(model.file, sizeof model.file, "%s", name);
        EXPECT_EQ(placeSceneryModel(model, nullptr, nullptr, true), nullptr) << name;
    }
    EXPECT_EQ(world.allObjects->count(), 0u);
}

TEST_F(PlaceModel, TheActionWindowOpensEachPlacingWindowOnce) {
    writeLists();
    installSceneryEditorWindows();
    auto* actions = new CSEActionWindow;
    press(*actions, "bldg");
    CSEPlaceModelWindow* first = gSEPlaceModelWindow;
    ASSERT_NE(first, nullptr);
    press(*actions, "bldg");
    EXPECT_EQ(gSEPlaceModelWindow, first);

    auto* bar = dynamic_cast<CMenuBar*>(actions->findById(makeTag("mbar")));
    ASSERT_NE(bar, nullptr);
    CComponentMenu* edit = bar->findMenu(static_cast<std::int32_t>(makeTag("edit")));
    ASSERT_NE(edit, nullptr);
    // Holds the address of the global pointer, not its value, so a read after a menu choice sees
    // the window that is open at that moment.
    const struct {
        const char* item;
        CZylWindow* const* open;
    } cases[] = {{"dtpl", reinterpret_cast<CZylWindow* const*>(&gSEDefineTemplateWindow)},
                 {"ptpl", reinterpret_cast<CZylWindow* const*>(&gSEPlaceTemplateWindow)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        edit->chooseItem(static_cast<std::int32_t>(makeTag(c.item)));
        CZylWindow* opened = *c.open;
        ASSERT_NE(opened, nullptr);
        edit->chooseItem(static_cast<std::int32_t>(makeTag(c.item)));
        EXPECT_EQ(*c.open, opened);
    }
    // The test deletes these itself, because closing the editor's windows below is not relied on
    // to do it.
    delete gSEDefineTemplateWindow;
    delete gSEPlaceTemplateWindow;

    // Leaving the editor closes the place-model window; the template windows may stay.
    sceneryEditorWindows().deleteEditorWindows();
    EXPECT_EQ(gSEPlaceModelWindow, nullptr);
    EXPECT_EQ(gSEActionWindow, nullptr);
    removeSceneryEditorWindows();
}

TEST_F(PlaceModel, OurHangarLoadsAsAModelOfItsOwnHeightWithItsFarForm) {
    // A registry local to this test makes real 3D models for the tag the fixture gave to
    // TestModel, so the sizes below come from the copied files.
    ScopedModelRegistry real;
    real.add(category::modl, makeTag("3dmd"), &newObject<CZyl3DModel>);
    for (const char* name : {"hangar.smf", "hangar-l.smf", "hangarn.smf"})
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "models" / name,
                                   std::filesystem::path("models") / name);
    SceneryModel model = emptySceneryModel();
    std::snprintf(model.file, sizeof model.file, "%s", "hangar.smf");
    CModelObject* placed = placeSceneryModel(model, nullptr, nullptr, false);
    ASSERT_NE(placed, nullptr);
    CModelManager* day = placed->dayModelManager();
    ASSERT_NE(day, nullptr);
    SVector low, high;
    day->getBoundingBox(low, high);
    EXPECT_NEAR(high.y - low.y, 26.0, 0.01);
    EXPECT_NEAR(high.x - low.x, 62.0, 0.01);
    // Switches to the simp entry, which was loaded from hangar-l.smf; the height then drops from
    // 26 to 20.
    day->selectEntry(makeTag("simp"), 0);
    day->getBoundingBox(low, high);
    EXPECT_NEAR(high.y - low.y, 20.0, 0.01) << "the far form is the walls alone";
    world.removeObject(placed, 1);
    // Done here although the fixture's destructor does it too: that one runs after real has gone
    // out of scope, and the placed object's models were made with it.
    world.deleteQueuedObjects(true);
}

}  // namespace
