/*
 * Checks templates as text, then as files passed between the two windows. The text tests write and
 * read groups in memory, with malformed input in a table. The window tests place objects around
 * the marker, gather them in gSelection, save them through the define window and place them again
 * through the other one, comparing copies with originals. They share the world, the marker, the
 * gathering and the data folder, which is why the fixture keeps track of what it placed and clears
 * up afterwards.
 */
#include "editor/templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/models/modelmanager.h"
#include "core/sim/modelobject.h"
#include "editor/placemodel.h"
#include "core/models/testing/model_testing.h"
#include "editor/testing/editor_windows.h"
#include "platform/testing/child_process.h"
#include "support/tag.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/textfields.h"

namespace {

// A file that does not exist reads as an empty string, so callers test for that before they
// compare. Binary mode keeps a carriage return visible.
std::string readFile(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

SModelTemplate readText(const std::string& text) { return readTemplateText(text.data(), text.size()); }

// The second object has no letters and so an empty line between its name and its detail level. The
// numbers fit in the six decimals written, which is why they come back equal; a seventh decimal
// would be lost.
TEST(TemplateText, ItIsWrittenLineByLineWithLineFeedsAndReadsBackTheSame) {
    SModelTemplate group;
    group.description = "Two masts";
    group.objects.push_back({"MAST.SMF", "GT", 1, SVector(12.5, 0.0, -30.25), SVector(0.0, 1.5, 0.0)});
    group.objects.push_back({"VOR.SMF", "", 5, SVector(-4.0, 2.0, 8.0), SVector(0.1, 0.0, -0.2)});
    const std::string text = writeTemplateText(group);
    EXPECT_EQ(text,
              "Two masts\n2\n"
              "MAST.SMF\nGT\n1\n12.500000,0.000000,-30.250000\n0.000000,1.500000,0.000000\n"
              "VOR.SMF\n\n5\n-4.000000,2.000000,8.000000\n0.100000,0.000000,-0.200000\n");
    const SModelTemplate back = readText(text);
    EXPECT_EQ(back.description, "Two masts");
    ASSERT_EQ(back.objects.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.objects[i].file, group.objects[i].file);
        EXPECT_EQ(back.objects[i].letters, group.objects[i].letters);
        EXPECT_EQ(back.objects[i].detail, group.objects[i].detail);
        EXPECT_DOUBLE_EQ(back.objects[i].offset.z, group.objects[i].offset.z);
        EXPECT_DOUBLE_EQ(back.objects[i].orientation.x, group.objects[i].orientation.x);
    }
}

// C.SMF has three of its five lines and is dropped. The nan object uses up one of the two counted
// places but does not stop the reading, so A.SMF still follows. The name of 40 letters is cut to
// 31.
TEST(TemplateText, OnlyWholeObjectsWithinTheCountAndWithFiniteNumbersAreRead) {
    const std::string one = "A.SMF\nG\n1\n1,2,3\n0,0,0\n";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> files;
    } cases[] = {
        {"count below the objects", "d\n1\n" + one + "B.SMF\nG\n1\n1,2,3\n0,0,0\n", {"A.SMF"}},
        {"count above the objects", "d\n3\n" + one + "C.SMF\nG\n1\n", {"A.SMF"}},
        {"negative count", "d\n-2\n" + one, {}},
        {"no count", "d\n", {}},
        {"carriage returns", "d\r\n1\r\nA.SMF\r\nG\r\n1\r\n1,2,3\r\n0,0,0\r\n", {"A.SMF"}},
        {"not finite", "d\n2\nN.SMF\n\n1\nnan,0,0\n0,0,0\n" + one, {"A.SMF"}},
        {"long name cut", "d\n1\n" + std::string(40, 'm') + "\n\n1\n0,0,0\n0,0,0\n", {std::string(31, 'm')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> files;
        for (const STemplateObject& object : readText(c.text).objects) files.push_back(object.file);
        EXPECT_EQ(files, c.files);
    }
    // Picks the carriage return case by its place in the table; a case put in before it moves the
    // index.
    const SModelTemplate cr = readText(cases[4].text);
    EXPECT_EQ(cr.description, "d");
    ASSERT_EQ(cr.objects.size(), 1u);
    EXPECT_EQ(cr.objects[0].letters, "G");
    EXPECT_DOUBLE_EQ(cr.objects[0].offset.z, 3.0);
}

class Templates : public EditorWindowTest {
protected:
    Templates() {
        std::filesystem::create_directories("data");
        models_.add(category::modl, makeTag("3dmd"), &newObject<TestModel>);
    }
    // The gathering is emptied before the objects go, so that it does not point at removed ones.
    // Objects the test itself took out of the world are passed over.
    ~Templates() override {
        delete gSEDefineTemplateWindow;
        delete gSEPlaceTemplateWindow;
        gSelection.removeAll();
        for (CModelObject* object : placed_)
            if (world.containsObject(object)) world.removeObject(object, 1);
        world.deleteQueuedObjects(true);
    }
    // The offset counts from the marker, so a test sets the marker first. placed_ remembers the
    // object: newObjects tells originals from copies by it, and the destructor removes what it
    // lists.
    CModelObject* place(const char* file, const char* letters, const SVector& offset, double heading) {
        SceneryModel model = emptySceneryModel();
        std::snprintf(model.file, sizeof model.file, "%s", file);
        model.flags = sceneryModelFlags(letters, std::strlen(letters));
        const SVector orientation(0.0, heading, 0.0);
        CModelObject* object = placeSceneryModel(model, &offset, &orientation, false);
        placed_.push_back(object);
        return object;
    }
    // The assertion returns from this helper alone; the calling test runs on after a failure.
    static void type(CZylWindow& window, const char* id, const char* text) {
        auto* field = dynamic_cast<CZylTextField*>(window.findById(makeTag(id)));
        ASSERT_NE(field, nullptr) << id;
        field->setText(text);
    }
    // The objects the situation holds beyond the ones the test placed.
    std::vector<CModelObject*> newObjects() const {
        std::vector<CModelObject*> out;
        for (std::uint32_t i = 1; i <= world.allObjects->count(); ++i) {
            auto* object = dynamic_cast<CModelObject*>(world.allObjects->at(i));
            if (object && std::find(placed_.begin(), placed_.end(), object) == placed_.end()) out.push_back(object);
        }
        return out;
    }

    ScopedModelRegistry models_;
    std::vector<CModelObject*> placed_;
};

TEST_F(Templates, ThreeGatheredObjectsPlacedElsewhereKeepTheirSpacingAndOrientations) {
    const SPosition centre = makePosition(130000.0, -440000.0, 0.0);
    marker->setPosition(centre);
    const SVector offsets[3] = {SVector(0.0, 0.0, 0.0), SVector(120.0, 0.0, 40.0), SVector(-60.0, 0.0, 200.0)};
    const double headings[3] = {0.0, 1.0, 2.5};
    place("hangar.smf", "GD", offsets[0], headings[0]);
    place("mast.smf", "T", offsets[1], headings[1]);
    place("vor.smf", "GX", offsets[2], headings[2]);
    for (CModelObject* object : placed_) gSelection.append(object);
    // The circle's centre lies 10 ft east and 10 ft north of the marker, so the saved offsets
    // differ from those given to place: the mast at 120, 40 is saved as about 110, 30. Offsets
    // taken from the marker instead would fail the comparison below.
    gCircleCentre = addVector(centre, SVector(10.0, 0.0, 10.0));

    auto* define = new CSEDefineTemplateWindow;
    type(*define, "file", "group.mtf");
    type(*define, "desc", "Hangar, mast and beacon");
    press(*define, "ok__");
    EXPECT_EQ(gSEDefineTemplateWindow, nullptr);
    const std::string written = readFile("data/group.mtf");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.find('\r'), std::string::npos);
    EXPECT_EQ(written.substr(0, written.find('\n', written.find('\n') + 1) + 1), "Hangar, mast and beacon\n3\n");
    // Names come out in capitals, and the letters in the order sceneryModelLetters gives them: GD
    // went in and DG is written, since flags keep no order.
    EXPECT_NE(written.find("\nHANGAR.SMF\nDG\n1\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nMAST.SMF\nT\n1\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nVOR.SMF\nGX\n1\n"), std::string::npos) << written;

    // Far from where the group stood.
    const SPosition elsewhere = makePosition(160000.0, -400000.0, 0.0);
    marker->setPosition(elsewhere);
    auto* chooser = new CSEPlaceTemplateWindow;
    ASSERT_NE(chooser->list, nullptr);
    ASSERT_EQ(chooser->list->rowCount(), 1);
    EXPECT_STREQ(chooser->list->getCellText(0, 0), "group.mtf");
    EXPECT_STREQ(chooser->list->getCellText(0, 1), "Hangar, mast and beacon");
    chooser->list->selectRow(0, false, false);
    // The gathering still holds the three originals; emptied here, its count of 0 below shows that
    // placing adds nothing to it.
    gSelection.removeAll();
    press(*chooser, "ok__");
    EXPECT_EQ(gSEPlaceTemplateWindow, nullptr);

    const std::vector<CModelObject*> copies = newObjects();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(gSelectedObject, nullptr);
    EXPECT_EQ(gSelection.count(), 0u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Copies are matched to originals by index, which relies on the world listing them in the
        // template's order, itself that of the gathering.
        const std::string model = copies[static_cast<std::size_t>(i)]->dayModelManager()->currentModelName()->text();
        EXPECT_EQ(model, i == 0 ? "HANGAR.SMF" : i == 1 ? "MAST.SMF" : "VOR.SMF");
        // Around the marker as the originals stood around the circle's centre.
        const SVector fromMarker = subtractPosition(copies[static_cast<std::size_t>(i)]->position(), elsewhere);
        const SVector fromCentre = subtractPosition(placed_[static_cast<std::size_t>(i)]->position(), gCircleCentre);
        EXPECT_NEAR(fromMarker.x, fromCentre.x, 0.05);
        EXPECT_NEAR(fromMarker.z, fromCentre.z, 0.05);
        EXPECT_DOUBLE_EQ(copies[static_cast<std::size_t>(i)]->getAngularPosition().y, headings[i]);
        EXPECT_EQ(copies[static_cast<std::size_t>(i)]->testGestalt(0xFFFFFF),
                  placed_[static_cast<std::size_t>(i)]->testGestalt(0xFFFFFF));
    }
    // The copies are not in placed_, so the fixture would not remove them.
    for (CModelObject* copy : copies) world.removeObject(copy, 1);
}

// A template whose writing cannot finish (a full disk here; a kill does the same) leaves the
// one that was there whole.
TEST_F(Templates, AWriteThatCannotFinishKeepsTheTemplateBefore) {
    marker->setPosition(makePosition(130000.0, -440000.0, 0.0));
    gSelection.append(place("mast.smf", "T", SVector(), 0.0));
    auto* define = new CSEDefineTemplateWindow;
    type(*define, "file", "kept.mtf");
    // Called directly, since a press of "ok__" would delete the window, which is needed for the
    // second write.
    ASSERT_TRUE(define->writeTemplate());
    const std::string before = readFile("data/kept.mtf");
    ASSERT_FALSE(before.empty());

    // Six more make seven objects, so the new text is longer than the first one, whose size is the
    // room given to the child process below.
    for (int i = 1; i <= 6; ++i) gSelection.append(place("hangar.smf", "GD", SVector(40.0 * i, 0.0, 0.0), 0.5 * i));
    const int written = childprocess::runOnAFullDisk(before.size(), [&] { return define->writeTemplate() ? 1 : 0; });
    EXPECT_EQ(written, 0) << "the failed write is reported";
    EXPECT_EQ(readFile("data/kept.mtf"), before);
    delete define;
}

TEST_F(Templates, NothingIsWrittenWithoutAGatheringOrAFileNameAndNothingPlacedWithoutARow) {
    marker->setPosition(makePosition(130000.0, -440000.0, 0.0));
    CModelObject* one = place("mast.smf", "", SVector(), 0.0);
    // One thing is missing per case, so neither refusal can hide behind the other: the first has a
    // file name but no gathering, the second the reverse.
    const struct {
        const char* name;
        bool gathered;
        const char* file;
    } cases[] = {{"no gathering", false, "none.mtf"}, {"no file name", true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gSelection.removeAll();
        if (c.gathered) gSelection.append(one);
        auto* define = new CSEDefineTemplateWindow;
        type(*define, "file", c.file);
        EXPECT_FALSE(define->writeTemplate());
        press(*define, "ok__");
        EXPECT_EQ(gSEDefineTemplateWindow, nullptr);
    }
    EXPECT_TRUE(std::filesystem::is_empty("data"));

    // Written after the check that the folder is empty and before the window is created, whose
    // constructor lists the folder.
    std::ofstream("data/lone.mtf", std::ios::binary) << "Lone mast\n1\nMAST.SMF\n\n1\n0,0,0\n0,0,0\n";
    auto* chooser = new CSEPlaceTemplateWindow;
    ASSERT_EQ(chooser->list->rowCount(), 1);
    // The row is there but not selected, so placeSelected stops before it opens the file.
    chooser->list->clearSelection();
    EXPECT_FALSE(chooser->placeSelected());
    press(*chooser, "canc");
    EXPECT_EQ(gSEPlaceTemplateWindow, nullptr);
    EXPECT_TRUE(newObjects().empty());
}

}  // namespace
