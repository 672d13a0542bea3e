// S3D imports into multi-part models: their 8-bit textures, the options, and the batch list.
#include "core/models/modelimport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/models/edmesh.h"
#include "core/models/modeltoolsmenu.h"
#include "core/models/multipartmodel.h"
#include "core/models/testing/fake_model_tools.h"
#include "core/terrain/imagefile.h"
#include "platform/testing/temp_folder.h"

namespace {

// Each queue is used up from the front, and an empty one answers as a user who backs out: no file
// chosen, Esc from the menu, no save name. A test that runs out of scripted answers therefore ends
// instead of looping. The status and error lines are kept in order so that tests can compare them.
struct ImportTools : FakeModelTools {
    std::deque<std::string> paths;  // browser answers in turn
    std::vector<std::string> statuses, errors;
    int escapeFor = 0;  // checks Esc stays held once it is
    std::size_t escapeAtStatus = 1000;  // held from this many status lines on
    bool browseFile(const char*, const char*, char* path) override {
        if (paths.empty()) return false;
        std::snprintf(path, 256, "%s", paths.front().c_str());
        paths.pop_front();
        return true;
    }
    void showStatus(const char* text) override { statuses.emplace_back(text); }
    void showError(const char* text) override { errors.emplace_back(text); }
    // The count goes down only after escapeAtStatus lines have been shown, because && stops at the
    // first false test. With escapeFor at 2 the key reads as held for two checks and as let go
    // from the third on.
    bool escapeHeld() override { return statuses.size() >= escapeAtStatus && escapeFor-- > 0; }
    std::deque<int> keys;  // menu keys in turn; Esc when none
    int menus = 0;
    int menuKey(const std::vector<std::string>&) override {
        ++menus;
        if (keys.empty()) return 27;
        const int key = keys.front();
        keys.pop_front();
        return key;
    }
    std::deque<std::string> saveNames;
    std::string proposedName;
    // The name buffer goes both ways: it arrives with the proposed name, which is recorded before
    // the scripted answer overwrites it.
    bool askFileName(const char*, const char*, const char*, char* name) override {
        proposedName = name;
        if (saveNames.empty()) return false;
        std::snprintf(name, 256, "%s", saveNames.front().c_str());
        saveNames.pop_front();
        return true;
    }
};

// A one-part triangle over the texture, in one frame: 4 wide and 2 high unless given.
std::string triangleS3D(const char* texture, const char* vertices = "0,1,0\n4,1,0\n0,3,0\n") {
    // The default vertices run from 1 to 3 in y, so the mesh does not stand on the ground and a
    // test can see whether it was moved there.
    return std::string("// test\n103\n// counts\n1,1,3,1,1,0,0\n// parts\n0,0,0,1,\"body\"\n// textures\n") + texture +
           "\n// triangles\n0,0,0,0,1,256,0,2,0,256\n// vertices\n" + vertices;
}

void writeImage(const char* name, int width, int height) {
    SImageFile image;
    initImageRecord(image);
    std::snprintf(image.name, sizeof image.name, "%s", name);
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 32;
    // ASSERT_TRUE leaves only this helper, which must return void for it to compile. The calling
    // test goes on after a failure here.
    ASSERT_TRUE(allocImageBuffers(image));
    // Every pixel of a 64 by 64 image gets its own colour: x goes into bits 16 to 23 and y into
    // bits 8 to 15 in steps of 4, the highest being 63 * 4 = 252, which still fits a byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) putImagePixel(image, x, y, 0xFF000000u | (x * 4u) << 16 | (y * 4u) << 8);
    char reason[256] = {};
    ASSERT_TRUE(createImageFile(image, reason)) << reason;
    clearImageRecord(image);
}

class S3DToModel : public ::testing::Test {
protected:
    S3DToModel() : here(folder.path()) {
        std::filesystem::create_directories("art");
        std::filesystem::create_directories("models");
    }
    // Rewrites the mesh on every call, so that a test can change the texture between imports.
    // Handing over options keeps the dialog away; the reason for a failure is left in message.
    int import(const char* texture, SImportOptions options) {
        folder.write("plane.s3d", triangleS3D(texture));
        return model.importFromS3D("plane.s3d", message, &options);
    }
    static SImportOptions uncrammed() {
        SImportOptions o;
        o.cramSize = -1;
        return o;
    }
    // The order of these members matters. The folder must exist before it becomes the current one,
    // and as members are destroyed in reverse, the scope object ends while the folder is still
    // there. The constructor's relative paths rely on this too.
    TempFolder folder;
    ScopedCurrentFolder here;
    ImportTools tools;
    C3DModel model;
    char message[256] = {};
};

TEST_F(S3DToModel, TexturesMustBeSquarePowersOfTwoFrom64To1024) {
    struct Case {
        int width, height;
    };
    // One case for each rule: 128x64 is not square, 2048x2048 is square but too large, and 96x96
    // is within the range but no power of two.
    for (const Case c : {Case{128, 64}, Case{2048, 2048}, Case{96, 96}}) {
        SCOPED_TRACE(c.width);
        writeImage("art\\tex.tga", c.width, c.height);
        EXPECT_EQ(import("art\\tex.tga", uncrammed()), -1);
        EXPECT_EQ(std::string(message),
                  "art\\tex.tga is " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                      ", must be square power of 2 from 64...1024");
        EXPECT_EQ(model.partCount(), 0);
    }
    // rfind with position 0 tests only the beginning of the message. The text after the colon
    // comes from the image loader and is not pinned down here.
    EXPECT_EQ(import("art\\gone.tga", uncrammed()), -1);
    EXPECT_EQ(std::string(message).rfind("Can't load art\\gone.tga: ", 0), 0u) << message;
}

TEST_F(S3DToModel, AnUpToDateEightBitTextureIsNotWrittenAgain) {
    writeImage("art\\tex.tga", 64, 64);
    ASSERT_EQ(import("art\\tex.tga", uncrammed()), 1) << message;
    ASSERT_EQ(model.partCount(), 1);
    EXPECT_EQ(model.part(0)->textureName(), "plane.tif") << "named after the mesh";
    SImageFile out;
    initImageRecord(out);
    std::snprintf(out.name, sizeof out.name, "%s", "art\\plane.tif");
    char reason[256] = {};
    ASSERT_TRUE(openImageFile(out, reason)) << reason;
    EXPECT_EQ(out.bitsPerPixel, 8);
    EXPECT_EQ(out.width, 64);
    clearImageRecord(out);
    const auto source = std::filesystem::last_write_time("art/tex.tga");
    // The cast to seconds drops fractions, so a file system that rounds file times by less than a
    // second still passes.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(std::filesystem::last_write_time("art/plane.tif") - source).count(), 0)
        << "the output takes the source's time";

    // One second off is still current: a rewrite would put the source's time back.
    std::filesystem::last_write_time("art/plane.tif", source + std::chrono::seconds(1));
    ASSERT_EQ(import("art\\tex.tga", uncrammed()), 1);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(std::filesystem::last_write_time("art/plane.tif") - source).count(), 1);
    // Here the output is newer than its source by five seconds and is written again all the same.
    // What counts is that the two times agree, not that the output is the later one.
    std::filesystem::last_write_time("art/plane.tif", source + std::chrono::seconds(5));
    ASSERT_EQ(import("art\\tex.tga", uncrammed()), 1);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(std::filesystem::last_write_time("art/plane.tif") - source).count(), 0);

    SImportOptions keep = uncrammed();
    keep.keepSourceNames = true;
    ASSERT_EQ(import("art\\tex.tga", keep), 1);
    EXPECT_EQ(model.part(0)->textureName(), "tex.tif");
    EXPECT_TRUE(std::filesystem::exists("art/tex.tif"));
}

// The fake has no picks at first, which cancels the dialog: the import returns 0, unlike the -1 of
// a failure. The rows then show which defaults and mesh facts the dialog offers.
TEST_F(S3DToModel, WithoutOptionsTheDialogAsksAndCancellingImportsNothing) {
    writeImage("art\\tex.tga", 64, 64);
    folder.write("plane.s3d", triangleS3D("art\\tex.tga"));
    EXPECT_EQ(model.importFromS3D("plane.s3d", message), 0);
    EXPECT_STREQ(message, "Canceled");
    ASSERT_EQ(tools.shown.size(), 1u);
    EXPECT_EQ(tools.shown[0].title, "Import options\nplane.s3d");
    EXPECT_EQ(tools.shown[0].startRow, 12) << "the cursor starts on Go for it";
    // Refers into tools.shown, so it must not be used once that list is cleared further down.
    const std::vector<std::string>& rows = tools.shown[0].rows;
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0], "Cram:\t256x256");
    EXPECT_EQ(rows[5], "Scale:\t(same size)");
    EXPECT_EQ(rows[6], "Weld vertices after detaching faces:\tModel is single part");
    EXPECT_EQ(rows[8], "  Face normal tolerance:\t80 degrees");
    EXPECT_EQ(rows[10], "Discard extra frames\t(mesh is not animated)");
    EXPECT_EQ(rows[12], "Go for it");

    // Do not cram, then go: the import runs with the chosen size.
    tools.shown.clear();
    // Row 0 opens the list of cram sizes, entry 5 of that list is picked, and row 12 of the
    // options, shown again, starts the import. That makes three lists, the third with the changed
    // first row.
    tools.picks = {0, 5, 12};
    EXPECT_EQ(model.importFromS3D("plane.s3d", message), 1) << message;
    ASSERT_GE(tools.shown.size(), 3u);
    EXPECT_EQ(tools.shown[2].rows[0], "Cram:\t(do not cram)");
    EXPECT_EQ(model.partCount(), 1);
}

TEST_F(S3DToModel, ABatchListImportsScalesGroundsAndSavesEachLine) {
    writeImage("art\\tex.tga", 64, 64);
    folder.write("plane.s3d", triangleS3D("art\\tex.tga"));
    folder.write("flat.s3d", triangleS3D("art\\tex.tga", "0,5,0\n4,5,0\n0,5,3\n"));
    folder.write("list.txt", "  plane\t0\t30  \r\n\nplane\t0\nflat\t0\t10\nmissing\t0\t0\n");
    std::vector<std::string> results;
    ASSERT_TRUE(runBatchList("list.txt", results));
    const std::vector<std::string> expected = {"\tLine 1\tplane.s3d",
                                               "\t\tScaled to height 30",
                                               "\t\tRecentered and ground biased",
                                               "\t\tSaved to plane.smf",
                                               "ERROR\tLine 3\tError parsing file",
                                               "\tLine 4\tflat.s3d",
                                               "WARNING\t\tNothing to scale, or model is flat",
                                               "\t\tRecentered and ground biased",
                                               "\t\tSaved to flat.smf",
                                               "\tLine 5\tmissing.s3d"};
    // One row more than the fixed ones: the error for the missing mesh, of which only the prefix
    // is checked because its wording comes from the import.
    ASSERT_GE(results.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(results[i], expected[i]) << i;
    EXPECT_EQ(results[expected.size()].rfind("ERROR\t\t", 0), 0u);
    EXPECT_EQ(tools.statuses.front(), "Line 1: plane.s3d");

    C3DModel saved;
    saved.load("plane.smf");
    ASSERT_EQ(saved.partCount(), 1);
    SVector minimum, maximum;
    saved.getBounds(minimum, maximum);
    // The mesh is 2 high and the list asks for 30. Its base at y = 1 must end at 0 and its top at
    // 30, which holds only if the model is both scaled and set on the ground.
    EXPECT_NEAR(minimum.y, 0.0, 1e-4);
    EXPECT_NEAR(maximum.y, 30.0, 1e-4);
    EXPECT_NEAR(minimum.x + maximum.x, 0.0, 1e-4) << "centred in x";
    EXPECT_EQ(saved.part(0)->textureName(), "tex.tif") << "the source texture names are kept";
    EXPECT_FALSE(runBatchList("nolist.txt", results));
}

TEST_F(S3DToModel, EscapeHeldEndsTheBatchOnceLetGo) {
    writeImage("art\\tex.tga", 64, 64);
    folder.write("plane.s3d", triangleS3D("art\\tex.tga"));
    folder.write("list.txt", "plane\t0\t0\nplane\t0\t0\n");
    // Esc counts as held once two status lines are out and for two checks from then on, so the
    // batch has to wait for the release before it ends with its cancelled rows.
    tools.escapeAtStatus = 2;
    tools.escapeFor = 2;
    std::vector<std::string> results;
    ASSERT_TRUE(runBatchList("list.txt", results));
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[results.size() - 2], "");
    EXPECT_EQ(results.back(), "\t\tUSER CANCELED");
    EXPECT_EQ(tools.statuses.back(), "OK, let go of ESCAPE now.");
}

TEST_F(S3DToModel, TheEditorImportsThenAsksToSave) {
    writeImage("art\\tex.tga", 64, 64);
    folder.write("plane.s3d", triangleS3D("art\\tex.tga"));
    CSimpleModelEditor editor(model);
    tools.paths = {"plane.s3d"};
    tools.picks = {0, 5, 12};  // do not cram, go
    tools.keys = {'3'};
    tools.saveNames = {"plane.smf"};
    editor.run();
    EXPECT_EQ(tools.proposedName, "plane.smf") << "the save question follows the import";
    EXPECT_EQ(editor.fileName(), "plane.smf");
    EXPECT_FALSE(editor.changed());
    EXPECT_TRUE(std::filesystem::exists("models/plane.smf"));
    // The first menu takes the 3 that starts the import. The second finds no key left and gets
    // Esc, which ends run.
    EXPECT_EQ(tools.menus, 2) << "the menu is drawn before the import and once after the save";

    // A failed import shows its reason and leaves the model empty.
    tools.paths = {"gone.s3d"};
    // The same editor runs again while it still holds the saved model, so the empty model at the
    // end shows that a failed import does not leave the earlier parts in place.
    tools.keys = {'3'};
    editor.run();
    ASSERT_EQ(tools.errors.size(), 1u);
    EXPECT_EQ(editor.model().partCount(), 0);
}

}  // namespace
