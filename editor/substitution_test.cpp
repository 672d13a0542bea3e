/*
 * Checks the building substitution first as plain functions on tables of cases, then through the
 * window over a world of test buildings. Model heights come out of file names and building heights
 * from the test, and the model a building wears is read back as a file name. The list file and the
 * buildings have to be there before a window is created, since its first building and candidates
 * are chosen by the time the constructor returns. From then on presses of "yes_" and "no__" drive
 * it.
 */
#include "editor/substitution.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "core/sim/modelobject.h"
#include "editor/testing/editor_windows.h"
#include "support/tag.h"

namespace {

// A model as tall as the number in its file name ("h100.bin" is 100 ft tall).
class HeightModel : public TestModel {
public:
    void load(const char* fileName) override {
        registerModel(fileName);
        // Skips the leading letter; atof then stops at the first character that is no part of a
        // number, so "h95N.bin" gives 95 just as "h95.bin" does.
        const char* digits = fileName + 1;
        setSize(SVector(-5.0, 0.0, -5.0), SVector(5.0, std::atof(digits), 5.0));
    }
};

// A placed building whose box is set by the test, whatever model it wears.
class Building : public CModelObject {
public:
    explicit Building(double height) : height_(height) { setGestalt(gestalt::scenery); }
    void getBoundingBox(SVector& low, SVector& high) override {
        // The base lies at 2, not 0, so the height is high minus low: a building of 31 spans 2 to
        // 33.
        low = SVector(-10.0, 2.0, -10.0);
        high = SVector(10.0, 2.0 + height_, 10.0);
    }

private:
    double height_;
};

// No manager, no entry and an entry without text all give "", so a test expecting "" expects a
// building with no day model on.
std::string dayModel(CModelObject& object) {
    CModelManager* manager = object.dayModelManager();
    const StringSB* name = manager ? manager->entryFile(makeTag("comp"), 0) : nullptr;
    return name && name->text() ? name->text() : "";
}

std::string nightModel(CModelObject& object) {
    CModelManager* manager = object.nightModelManager();
    const StringSB* name = manager ? manager->entryFile(makeTag("comp"), 0) : nullptr;
    return name && name->text() ? name->text() : "";
}

class Substitution : public EditorWindowTest {
protected:
    Substitution() { models_.add(category::modl, makeTag("3dmd"), &newObject<HeightModel>); }
    // Tests create their window with new and leave it to this line, which finds it through the
    // global. It runs before models_ and the base are destroyed, so the window goes while both
    // still stand.
    ~Substitution() override { delete gSESubstituteBldgWindow; }

    static void writeFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    Building* addBuilding(double height) {
        auto* building = new Building(height);
        world.addObject(building);
        return building;
    }
    static std::string label(CZylWindow& window, const char* id) { return textOf(window.findById(makeTag(id))); }
    static std::vector<std::string> names(const CModelList& list) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list.count(); ++i) out.push_back(list.at(i)->name());
        return out;
    }

    ScopedModelRegistry models_;
};

// For 100 a tenth of the closest model is 10, so 95 and 108 come along while 111 and 89, both 11
// off, do not. For 40 the closest is 45 and its tenth 4.5, so 46 is in and 50 is out; the answer
// {1, 3} is in list order, not closest first.
TEST(SubstitutionCandidates, TheClosestModelAndEveryModelWithinATenthOfItsHeight) {
    struct {
        double building;
        std::vector<double> models;
        std::vector<std::size_t> offered;
    } cases[] = {
        {100.0, {100.0, 95.0, 108.0, 111.0, 89.0, 200.0}, {0, 1, 2}},  // as tall as the first model
        {150.0, {100.0, 200.0}, {0}},                                   // a tie keeps the first
        {40.0, {50.0, 46.0, 55.0, 45.0}, {1, 3}},  // 55 is 9 above 46, no less than 4.6 off
        {10.0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.building);
        EXPECT_EQ(substitutionCandidates(c.building, c.models), c.offered);
    }
}

// The overlong name is 74 characters with its ending, past the bound of 63. A count that is
// negative or no number yields no names, even when names follow.
TEST(SubstitutionList, NamesAreReadUpToTheCountAndOverlongOnesOrOnesWithFoldersAreSkipped) {
    const std::string longName(70, 'a');
    struct {
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"2\na.bin\nb.smf\nc.bin\n", {"a.bin", "b.smf"}},
        {"5\na.bin\nb.smf\n", {"a.bin", "b.smf"}},  // fewer names than counted
        {"2\n" + longName + ".bin\nb.bin\n", {"b.bin"}},
        {"3\n..\\..\\a.bin\nc:b.bin\nm/c.bin\n", {}},
        {"-3\na.bin\n", {}},
        {"many\na.bin\n", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseSubstitutionList(c.text.data(), c.text.size()), c.names);
    }
    std::string huge = "100000\n";
    for (int i = 0; i < 1000; ++i) huge += "m.bin\n";
    EXPECT_EQ(parseSubstitutionList(huge.data(), huge.size()).size(), kMostSubstituteModels);
}

TEST_F(Substitution, ABuildingAsTallAsAModelIsOfferedItAndTheModelsWithinATenth) {
    writeFile("data/editsubs.txt", "6\nh100.bin\nh95.bin\nh108.bin\nh111.bin\nh89.bin\nh200.bin\n");
    // A night model has an N before the ending. Of the candidates just h95 has one, so the second
    // press must put it on and the third must take it off again.
    writeFile("models/h95N.bin", "night");
    Building* building = addBuilding(100.0);
    auto* window = new CSESubstituteBldgWindow;
    ASSERT_EQ(window->building, building);
    EXPECT_EQ(gSelectedObject, building);
    EXPECT_EQ(names(window->candidates), (std::vector<std::string>{"h100.bin", "h95.bin", "h108.bin"}));

    // Each press puts the next candidate on, wrapping to the first.
    const char* worn[] = {"h100.bin", "h95.bin", "h108.bin", "h100.bin"};
    const char* night[] = {"", "h95N.bin", "", ""};
    for (int press = 0; press < 4; ++press) {
        SCOPED_TRACE(press);
        // Qualified because the loop counter hides the fixture's press.
        EditorWindowTest::press(*window, "yes_");
        EXPECT_EQ(dayModel(*building), worn[press]);
        EXPECT_EQ(nightModel(*building), night[press]);
    }
    EXPECT_EQ(label(*window, "yes_"), "Yes, Again");
    EXPECT_EQ(label(*window, "no__"), "Next");
}

TEST_F(Substitution, TheWalkVisitsEachBuildingOnceAndEndsWithTheButtonsDisabled) {
    writeFile("data/editsubs.txt", "2\nh30.bin\nh60.bin\n");
    // 31 is closest to h30 and 58 to h60; a tenth of those is 3 and 6, so neither building is
    // offered the other's model.
    Building* first = addBuilding(31.0);
    auto* plain = new CModelObject;  // not placed scenery: passed over
    world.addObject(plain);
    Building* second = addBuilding(58.0);
    auto* window = new CSESubstituteBldgWindow;
    EXPECT_EQ(window->building, first);
    press(*window, "yes_");
    EXPECT_EQ(dayModel(*first), "h30.bin");
    EXPECT_EQ(label(*window, "yes_"), "Yes");  // one candidate only

    press(*window, "no__");
    EXPECT_EQ(window->building, second);
    EXPECT_EQ(names(window->candidates), (std::vector<std::string>{"h60.bin"}));
    // Back before the first candidate, so a press of "yes_" here would start with h60.bin.
    EXPECT_EQ(window->nextCandidate, 0u);

    press(*window, "no__");
    EXPECT_EQ(window->building, nullptr);
    EXPECT_FALSE(window->findById(makeTag("yes_"))->isEnabled());
    EXPECT_FALSE(window->findById(makeTag("no__"))->isEnabled());
    press(*window, "yes_");  // nothing left to change
    EXPECT_EQ(dayModel(*second), "");
}

TEST_F(Substitution, WithoutTheListOrBuildingsNothingIsOffered) {
    Building* building = addBuilding(40.0);
    auto* window = new CSESubstituteBldgWindow;
    EXPECT_EQ(window->building, building);
    EXPECT_EQ(window->candidates.count(), 0u);
    press(*window, "yes_");
    EXPECT_EQ(dayModel(*building), "");
}

TEST_F(Substitution, ABuildingDeletedMeanwhileEndsTheWalk) {
    writeFile("data/editsubs.txt", "1\nh30.bin\n");
    Building* first = addBuilding(30.0);
    addBuilding(30.0);
    auto* window = new CSESubstituteBldgWindow;
    ASSERT_EQ(window->building, first);
    // The window made this building the selected object; the pointer has to be dropped before the
    // object is deleted.
    gSelectedObject = nullptr;
    world.removeObject(first, 0);
    delete first;
    // The press finds the building gone and ends the walk, though a second building still stands
    // in the world.
    press(*window, "yes_");
    EXPECT_EQ(window->building, nullptr);
    press(*window, "no__");
    EXPECT_FALSE(window->findById(makeTag("no__"))->isEnabled());
}

TEST_F(Substitution, WithoutPlacedSceneryBothButtonsAreDisabledFromTheStart) {
    writeFile("data/editsubs.txt", "1\nh30.bin\n");
    world.addObject(new CModelObject);
    auto* window = new CSESubstituteBldgWindow;
    EXPECT_EQ(window->building, nullptr);
    EXPECT_FALSE(window->findById(makeTag("yes_"))->isEnabled());
    EXPECT_FALSE(window->findById(makeTag("no__"))->isEnabled());
}

}  // namespace
