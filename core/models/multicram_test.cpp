// The multi-cram batch over a designer of named parts, and the map icons' art.
#include "core/models/multicram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/testing/fake_model_tools.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"
#include "support/testing/fatal_testing.h"

namespace {

// Stands in for both the text screen and the designer. The batch reaches it through modelTools(),
// so a test only has to keep one alive while run is called.
struct CramScreen : FakeModelTools {
    struct Line {
        int row;
        std::string text;
    };
    std::vector<Line> lines;
    std::vector<std::string> steps;  // what reached the designer, in order
    int clears = 0;
    // With rows 11 apart, this height gives 43 lines to a screen.
    int height = 480;
    int taken = 0;
    // The first part number that is refused; the default lies above the part numbers used here, so
    // parts are refused only when a test lowers it.
    int refuseFrom = 1000;
    bool freed = false;

    void clearTextScreen() override { ++clears; }
    void showTextLine(int row, const char* text) override { lines.push_back({row, text}); }
    int textScreenHeight() override { return height; }
    int waitForAnyKey() override { return 'q'; }
    bool takeDesignerPartModel(int part) override {
        if (part >= refuseFrom) return false;
        ++taken;
        return true;
    }
    std::string designerPartModelName(int model) override { return designerPartName(model); }
    bool fitDesignerPartModel(int model, const char* file) override {
        steps.push_back("fit " + designerPartName(model) + " " + file);
        // Answers by name alone and does not look at the disk, so "bush.bin" makes its part a new
        // model.
        return std::string(file) == "tree.bin" || std::string(file) == "treeb.bin";
    }
    void storeDesignerPartModel(int model) override { steps.push_back("store " + designerPartName(model)); }
    void freeDesignerPartModels() override { freed = true; }
    bool saveDesignerModel(const char* name) override {
        steps.push_back(std::string("mdl ") + name);
        return true;
    }
    bool writeDesignerBinary(const char* name, char first, char last) override {
        steps.push_back(std::string("bin ") + name + " " + first + last);
        return true;
    }
};

// The variant is found by opening a real file, which is why models/treeb.bin has to exist under
// the current folder. The other letters have no file and so leave no step behind.
TEST(MultiCram, AModelAndItsLetteredVariantAreWrittenEachAtItsOwnSize) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    folder.write("models/tree.bin", "x");
    folder.write("models/treeb.bin", "x");
    CramScreen screen;
    screen.setDesignerPartName(0, "tree");
    screen.setDesignerPartName(1, "bush");
    CMultiCram cram;
    EXPECT_EQ(cram.run(), 'q');
    // Each fit precedes the write of the same name, and the variant of "tree" is finished before
    // "bush" begins.
    const std::vector<std::string> steps = {
        "fit tree tree.bin", "store tree",      "mdl tree.mdl",      "bin tree.bin NY",
        "fit tree treeb.bin", "store tree",     "mdl treeb.mdl",     "bin treeb.bin NY",
        "fit bush bush.bin", "store bush",      "mdl bush.mdl",      "bin bush.bin NY",
    };
    EXPECT_EQ(screen.steps, steps);
    std::vector<std::string> texts;
    for (const auto& line : screen.lines) texts.push_back(line.text);
    const std::vector<std::string> expected = {"Found model : tree",
                                               "Found model : bush",
                                               "Sizing tree to existing .BIN file",
                                               "Found clone of different size : treeb",
                                               "bush is a new model.",
                                               "Press any key..."};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(screen.lines[1].row, 11);
    // Five report lines at rows 0 to 44 come first, so the prompt lands on 5 * 11 = 55.
    EXPECT_EQ(screen.lines.back().row, 55);
    EXPECT_EQ(screen.clears, 1) << "cleared when the run starts";
    EXPECT_TRUE(screen.freed);
}

TEST(MultiCram, NoPartsOnlyAsksForAKeyAndLongRunsWrapAfter43Lines) {
    {
        // The inner block ends this screen's life before the second one is made.
        CramScreen screen;
        CMultiCram cram;
        cram.run();
        ASSERT_EQ(screen.lines.size(), 1u);
        EXPECT_EQ(screen.lines[0].text, "Press any key...");
        EXPECT_EQ(screen.lines[0].row, 0);
    }
    CramScreen screen;
    for (int i = 0; i < 30; ++i) screen.setDesignerPartName(i, ("m" + std::to_string(i)).c_str());
    CMultiCram cram;
    cram.run();
    // 30 "Found model" lines, 30 "is a new model" lines and the prompt.
    ASSERT_EQ(screen.lines.size(), 61u);
    EXPECT_EQ(screen.lines[42].row, 42 * 11);
    EXPECT_EQ(screen.lines[43].row, 0) << "the 44th line starts a new screen";
    // Once at the start and once after the 43rd line; the remaining 18 lines fit on the second
    // screen.
    EXPECT_EQ(screen.clears, 2);
}

TEST(MultiCram, APartThatCannotBeTakenOutIsFatal) {
    CramScreen screen;
    screen.setDesignerPartName(0, "a");
    screen.setDesignerPartName(1, "b");
    // Part 0 is taken and part 1 refused, so there is something to free when the run fails.
    screen.refuseFrom = 1;
    CMultiCram cram;
    EXPECT_FATAL(cram.run(), "CMultiCram::run - Out of memory");
    EXPECT_TRUE(screen.freed);
}

TEST(MapIcons, TheirArtJoinsTheDependencyList) {
    StringList list;
    listMapIconArt(list);
    ASSERT_GE(list.count(), 1u);
    // The list counts from 1, so this is its first entry; the finder has added the folder and put
    // the name in capitals.
    EXPECT_STREQ(list.at(1)->text(), "art\\MAPICON.PBG");
}

}  // namespace
