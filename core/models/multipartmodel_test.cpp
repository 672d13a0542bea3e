/*
 * Runs the multi-part model through reading, drawing, saving, copying, importing and the designer
 * exchange, and checks what comes out. The first group of tests installs a fake mesh whose
 * one-line records make a part's transparency, texture and position readable from the file text,
 * and whose draws land in file-level logs together with the pipeline state at that moment. The
 * second group installs the real simple-model parts and feeds them hand-built binary blocks. The
 * mesh maker, the pipeline statics and the message functions are process-wide, so fixtures and
 * scoped helpers put the previous ones back. Fatal reports are caught as FatalError and compared
 * by their text.
 */
#include "core/models/multipartmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/stream.h"
#include "core/models/kfmfile.h"
#include "core/models/model.h"
#include "core/models/simplepart.h"
#include "core/models/testing/fake_model_tools.h"
#include "engine/mini3d.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// Textures in the order of the render calls; drawStoredMesh does not write here, so bump-mapped
// draws show up only in draws.
std::vector<std::string> rendered;

// What a draw saw: the part, how it drew and the pipeline's states then.
struct SDraw {
    std::string texture;
    bool stored;  // the renderer's stored mesh, as bump-mapped models draw
    int blending, destBlend, multiTexture, depthSort;
    float alpha;
    bool operator==(const SDraw&) const = default;
};
// Shared by both ways of drawing. The fixture clears it per test, and tests that draw several
// times clear it in between.
std::vector<SDraw> draws;
int bindings = 0;

// Reads the statics at the moment of the call, so it must run inside the draw itself: after a
// render the bump-mapped path has already put them back.
SDraw drawNow(const std::string& texture, bool stored) {
    return {texture,
            stored,
            CMini3D::blendingEnabled,
            CMini3D::destBlend,
            CMini3D::multiTextureBlend,
            simpleModelDepthSort,
            CMini3D::alpha};
}

// A mesh of its own one-line record: "mesh <transparent> <texture> <x>".
class TestMesh : public CPartMesh {
public:
    // Takes exactly one line, which leaves the stream at the next part's name. The fields start
    // out zeroed, so a line that doesn't match gives an opaque mesh with an empty texture and x as
    // it was.
    void load(CStream& stream) override {
        char line[CStream::kLineBufferSize] = {};
        stream.nextLine(line, CStream::kMaxLine);
        char name[64] = {};
        int transparentFlag = 0;
        // The width 63 leaves room for the terminator in the 64-byte name. The texture stops at
        // the first blank, so test names must not contain spaces.
        std::sscanf(line, "mesh %d %63s %lf", &transparentFlag, name, &x);
        transparent = transparentFlag != 0;
        texture = name;
    }
    // Writes the same form load reads. The position is cut to a whole number, which loses nothing
    // for the whole numbers these tests use.
    void save(CStream& stream) override {
        const std::string line = "mesh " + std::to_string(transparent ? 1 : 0) + " " + texture + " " +
                                 std::to_string(static_cast<int>(x)) + "\n";
        stream.writeBytes(line.data(), static_cast<std::uint32_t>(line.size()));
    }
    int vertexCount() const override { return 1; }
    // The index is ignored: a mesh is one point on the diagonal, so a model's bounds are simply
    // the smallest and largest x of its parts.
    SVector vertex(int) const override { return SVector{x, x, x}; }
    bool isTransparent() const override { return transparent; }
    void render(float) override {
        rendered.push_back(texture);
        draws.push_back(drawNow(texture, false));
    }
    // Texture names tell the material: "BUMP" a bump texture, "ENV" environment-mapped.
    bool hasBumpTexture() const override { return texture.find("BUMP") != std::string::npos; }
    bool isEnvironmentMapped() const override { return texture.find("ENV") != std::string::npos; }
    // Binding is counted and not drawn, so a test can tell one bind per model from one bind per
    // part.
    void bindBumpMaterial() override { ++bindings; }
    void drawStoredMesh() override { draws.push_back(drawNow(texture, true)); }
    std::string textureName() const override { return texture; }
    void beginImport(const char* name) override { texture = name; }
    void addFace(int count, const SPartVertex*) override { corners += count; }
    // Reports whether the import gathered at least one triangle's worth of corners. False is what
    // makes the model keep the part but disable it.
    bool endImport() override { return corners >= 3; }

    bool transparent = false;
    std::string texture;
    double x = 0;
    int corners = 0;
};

// Has the plain function form setPartMeshMaker takes. Tests may cast a part back to TestMesh
// because this maker is installed while they run.
CPartMesh* makeTestMesh() { return new TestMesh; }

class MultiPartModel : public ::testing::Test {
protected:
    // Members are built in declaration order, so folder exists before current_ uses its path. They
    // are destroyed in reverse, current_ before folder.
    MultiPartModel() : previous_(setPartMeshMaker(&makeTestMesh)), current_(folder.path()) {
        rendered.clear();
        draws.clear();
        bindings = 0;
    }
    // Drawing tests change pipeline statics and the depth-sort switch, which would otherwise leak
    // into the next test.
    ~MultiPartModel() override {
        setPartMeshMaker(previous_);
        CMini3D::resetState();
        simpleModelDepthSort = 0;
    }

    // The text is taken by value because the stream is given a writable pointer to its characters;
    // the copy lives until the read is over.
    void read(C3DModel& model, std::string text) {
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
        model.read(in);
    }
    // A version-4 file of the named parts; transparent names begin with T.
    static std::string file(const std::vector<std::string>& names, const char* detail = "0,50") {
        // The header is the version, the part count and the detail line; each part then adds its
        // name, an enabled flag of 1 and its mesh record. For HULL and TGLASS the records are
        // "mesh 0 HULL.RAW 1" and "mesh 1 TGLASS.RAW 2", since x counts up from 1.
        std::string text = "C3DModel\n4\n" + std::to_string(names.size()) + "\n" + detail + "\n";
        int x = 0;
        for (const std::string& name : names)
            text += name + "\n1\nmesh " + (name[0] == 'T' ? "1 " : "0 ") + name + ".RAW " + std::to_string(++x) + "\n";
        return text;
    }

    TempFolder folder;

private:
    PartMeshMaker previous_;
    ScopedCurrentFolder current_;
};

// A trailing L in the name marks the simplified class. At 51 the two full parts are on; at exactly
// 50 the simplified ones are, so the comparison is strictly greater.
TEST_F(MultiPartModel, DetailClassesSwitchAboveTheSwitchSize) {
    C3DModel model;
    read(model, file({"OPAQUE", "OPAQUEL", "TRANSP", "TRANSPL"}));
    ASSERT_TRUE(model.hasDetailSwitch());
    EXPECT_EQ(model.switchSize(), 50.0f);
    model.applyDetailSwitch(51.0f);
    EXPECT_TRUE(model.isEnabled(0));
    EXPECT_FALSE(model.isEnabled(1));
    EXPECT_TRUE(model.isEnabled(2));
    EXPECT_FALSE(model.isEnabled(3));
    model.applyDetailSwitch(50.0f);
    EXPECT_FALSE(model.isEnabled(0));
    EXPECT_TRUE(model.isEnabled(1));
    EXPECT_FALSE(model.isEnabled(2));
    EXPECT_TRUE(model.isEnabled(3));
}

// Two parts need one full and one simplified name, and lower-case names count too. One or three
// parts get no switch whatever their names.
TEST_F(MultiPartModel, OnlyTwoOrFourPartModelsHaveDetailClasses) {
    const struct {
        std::vector<std::string> names;
        bool switches;
    } kCases[] = {
        {{"opaque", "opaquel"}, true},
        {{"OPAQUE", "TRANSP"}, false},  // no simplified class
        {{"OPAQUE", "OPAQUEL", "HULL"}, false},
        {{"OPAQUEL"}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.names.size());
        C3DModel model;
        // The detail line asks for a switch in each case here, so a false result shows that the
        // part names decide and not the file.
        read(model, file(c.names, "1,50"));  // the file's switch is overridden
        EXPECT_EQ(model.hasDetailSwitch(), c.switches);
    }
}

// The file mixes the two kinds on purpose: opaque HULL moves ahead of TGLASS, while the two
// transparent parts keep their file order. WING is opaque and would come second if it were not
// disabled.
TEST_F(MultiPartModel, OpaquePartsAreDrawnBeforeTransparentOnesAndDisabledOnesNotAtAll) {
    C3DModel model;
    read(model, file({"TGLASS", "HULL", "TLAMP", "WING"}));
    model.setEnabled(3, false);
    model.render(0.0f);
    EXPECT_EQ(rendered, (std::vector<std::string>{"HULL.RAW", "TGLASS.RAW", "TLAMP.RAW"}));
}

TEST_F(MultiPartModel, TransparentPartsAreDepthSortedOnlyInModelsOfAtMostFourParts) {
    const struct {
        std::vector<std::string> names;
        std::vector<std::pair<const char*, int>> drawn;  // texture, depth sort
        float passAlpha;
    } kCases[] = {
        {{"TGLASS", "HULL"}, {{"HULL.RAW", 0}, {"TGLASS.RAW", 1}}, 0.75f},
        {{"TA", "B", "C"}, {{"B.RAW", 0}, {"C.RAW", 0}, {"TA.RAW", 1}}, 0.5f},
        {{"TA", "B", "C", "D", "TE"}, {{"B.RAW", 0}, {"C.RAW", 0}, {"D.RAW", 0}, {"TA.RAW", 0}, {"TE.RAW", 0}}, 0.5f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.names.size());
        C3DModel model;
        read(model, file(c.names));
        // Set to the wrong value beforehand, so that the zeros expected for the opaque parts prove
        // the draw cleared it.
        simpleModelDepthSort = 1;  // a draw starts with the switch off
        draws.clear();
        model.render(0.0f);
        ASSERT_EQ(draws.size(), c.drawn.size());
        for (std::size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].texture, c.drawn[i].first);
            EXPECT_EQ(draws[i].depthSort, c.drawn[i].second);
            EXPECT_FALSE(draws[i].stored);
        }
        // The pass alpha depends on the part count: 0.75 for two parts, 0.5 for three and for
        // five. It is set even though none of these models is bump-mapped.
        EXPECT_EQ(multiPartPassAlpha, c.passAlpha);
    }
    // No texture here contains BUMP, so the bump material must not have been bound in any of the
    // three models.
    EXPECT_EQ(bindings, 0);
}

// The texture names choose the material: BUMPENV is bump-mapped and environment-mapped, WINGENV
// environment-mapped only, TGLASS neither and transparent. The first part having a bump texture
// sends the whole model down the stored-mesh path.
TEST_F(MultiPartModel, BumpMappedModelsDrawInFourBlendedPassesWithTheFirstPartsMaterial) {
    C3DModel model;
    read(model, file({"BUMPENV", "TGLASS", "WINGENV"}));
    CMini3D::setAlpha(0.8f);
    // The three-part factor 0.5 times the pipeline's alpha 0.8 gives 0.4. Halving a float is
    // exact, so the draws can be compared with plain equality.
    const float pass = 0.5f * 0.8f;  // three parts
    // Columns follow SDraw: texture, stored, blending, destination blend, multi-texture, depth
    // sort, alpha. The opaque parts come first unblended, then the transparent one blended, then
    // the environment-mapped parts with multi-texture 4. The last pass takes the three parts in
    // file order with multi-texture 2 and destination blend 1.
    const std::vector<SDraw> expected = {
        {"BUMPENV.RAW", true, 0, 0, 1, 0, 0.8f}, {"WINGENV.RAW", true, 0, 0, 1, 0, 0.8f},
        {"TGLASS.RAW", true, 1, 0, 1, 0, 0.8f},  {"BUMPENV.RAW", true, 1, 0, 4, 0, pass},
        {"WINGENV.RAW", true, 1, 0, 4, 0, pass}, {"BUMPENV.RAW", true, 1, 1, 2, 0, pass},
        {"TGLASS.RAW", true, 1, 1, 2, 0, pass},  {"WINGENV.RAW", true, 1, 1, 2, 0, pass},
    };
    model.render(0.0f);
    EXPECT_EQ(draws, expected);
    // One bind serves the eight draws, since the parts share the first part's material.
    EXPECT_EQ(bindings, 1);
    // Every state is as it was.
    EXPECT_EQ(CMini3D::blendingEnabled, 0);
    EXPECT_EQ(CMini3D::destBlend, 0);
    EXPECT_EQ(CMini3D::multiTextureBlend, 0);
    EXPECT_EQ(CMini3D::alpha, 0.8f);

    // The model viewer leaves out the environment pass.
    draws.clear();
    // A process-wide flag, so it is put back to 0 straight after the draw; later models would
    // otherwise be drawn as in the viewer.
    multiPartViewerRunning = 1;
    model.render(0.0f);
    multiPartViewerRunning = 0;
    EXPECT_EQ(std::count_if(draws.begin(), draws.end(), [](const SDraw& d) { return d.multiTexture == 4; }), 0);
    // The two environment-mapped parts each lose one draw, so 8 becomes 6 and the other passes
    // stay.
    EXPECT_EQ(draws.size(), expected.size() - 2);
}

// Static because the message functions are lambdas that capture nothing and so have no object to
// write to.
struct MessageLog {
    static inline std::vector<std::string> errors, warnings;
};

// The models' error and warning boxes write into the log, emptied first, while this lives.
class ScopedModelMessages {
public:
    // The logs are emptied before the functions are installed, so a test sees just the messages of
    // its own scope.
    ScopedModelMessages() {
        MessageLog::errors.clear();
        MessageLog::warnings.clear();
        SModelMessages messages;
        messages.error = [](const char* text) { MessageLog::errors.emplace_back(text); };
        messages.warning = [](const char* text) { MessageLog::warnings.emplace_back(text); };
        previous_ = setModelMessages(messages);
    }
    ~ScopedModelMessages() { setModelMessages(previous_); }
    // A copy would put the previous functions back a second time, and possibly too early.
    ScopedModelMessages(const ScopedModelMessages&) = delete;
    ScopedModelMessages& operator=(const ScopedModelMessages&) = delete;

private:
    SModelMessages previous_;
};

// A model with more than one texture is reported but still usable: the read keeps both parts and
// the save still writes its file. The messages carry the name given to load or save, without the
// models folder.
TEST_F(MultiPartModel, PartsOfDifferentTexturesAreReportedAfterReadingAndWriting) {
    const ScopedModelMessages messages;
    std::filesystem::create_directories(folder / "models");
    folder.write("models/one.smf", "C3DModel\n4\n2\n0,50\nA\n1\nmesh 0 SAME.RAW 1\nB\n1\nmesh 0 SAME.RAW 2\n");
    folder.write("models/two.smf", "C3DModel\n4\n2\n0,50\nA\n1\nmesh 0 SAME.RAW 1\nB\n1\nmesh 0 same.RAW 2\n");
    C3DModel model;
    model.load("one.smf");
    EXPECT_TRUE(MessageLog::errors.empty());
    // SAME.RAW and same.RAW differ only in case, yet they count as two textures. The log held
    // nothing after one.smf, so the single error belongs to this load.
    model.load("two.smf");  // the comparison minds the letter case
    EXPECT_EQ(MessageLog::errors, (std::vector<std::string>{"Model two.smf has more than one texture"}));
    EXPECT_EQ(model.partCount(), 2);  // kept all the same
    model.save("three.smf");
    EXPECT_EQ(MessageLog::errors.back(), "Model three.smf has more than one texture");
    EXPECT_TRUE(std::filesystem::exists(folder / "models/three.smf"));
    EXPECT_TRUE(MessageLog::warnings.empty());
}

// TestMesh overrides nothing that would copy a mesh, so assign gets no part to put into the copy
// and ends with the fatal report instead of leaving a model with gaps.
TEST_F(MultiPartModel, ACopyOfPartsThatCannotBeCopiedIsFatal) {
    C3DModel model;
    read(model, file({"HULL", "WING"}));
    C3DModel copy;
    ScopedFatalCatcher fatal;
    try {
        copy.assign(model);
        ADD_FAILURE() << "copied";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Out of memory");
    }
}

TEST_F(MultiPartModel, EarlyVersionsEnableEveryPartAndHaveNoSwitch) {
    C3DModel first;
    // Version 1 has neither a detail line nor enabled flags: the mesh record follows the name
    // directly. The names would make a full and simplified pair, yet both parts stay enabled and
    // the switch size is the default 50.
    read(first, "C3DModel\n1\n2\nOPAQUE\nmesh 0 A.RAW 1\nOPAQUEL\nmesh 0 B.RAW 2\n");
    EXPECT_TRUE(first.isEnabled(0) && first.isEnabled(1));
    EXPECT_STREQ(first.partName(1), "OPAQUEL");
    EXPECT_EQ(first.switchSize(), 50.0f);
    C3DModel third;
    // Version 3 has the enabled flag after the name but still no detail line after the part count.
    read(third, "C3DModel\n3\n2\nHULL\n0\nmesh 0 A.RAW 1\nWING\n1\nmesh 0 B.RAW 2\n");
    EXPECT_FALSE(third.isEnabled(0));
    EXPECT_TRUE(third.isEnabled(1));
    SVector low, high;
    third.getBounds(low, high);
    // The low end is x = 1 from HULL, which is disabled, so disabled parts still count towards the
    // bounds.
    EXPECT_EQ(low.x, 1.0);
    EXPECT_EQ(high.x, 2.0);
}

TEST_F(MultiPartModel, SavedFilesReadBackTheSame) {
    const ScopedModelMessages messages;  // the hull's and the glass's textures differ
    C3DModel model;
    read(model, file({"HULL", "TGLASS"}, "0,75"));
    // Differs from what the file text said, so the flag read back later must have come through the
    // save.
    model.setEnabled(1, false);
    std::filesystem::create_directories(folder / "models");
    model.save("copy.smf");
    C3DModel back;
    // Asks for the file in other letter case than it was saved under; the lookup must still find
    // it.
    back.load("COPY.SMF");
    ASSERT_EQ(back.partCount(), 2);
    EXPECT_STREQ(back.partName(1), "TGLASS");
    EXPECT_FALSE(back.isEnabled(1));
    EXPECT_EQ(back.switchSize(), 75.0f);
    EXPECT_EQ(static_cast<TestMesh*>(back.part(1))->texture, "TGLASS.RAW");
    EXPECT_TRUE(back.part(1)->isTransparent());
}

// A save killed at any moment, or one the disk has no room for, leaves a whole file: the
// old one or the new.
TEST_F(MultiPartModel, ASaveCutShortLeavesTheOldOrTheNewFileWhole) {
    const ScopedModelMessages messages;  // the parts' textures differ
    C3DModel models[2];
    read(models[0], file({"HULL", "TGLASS"}));
    // Differs from the first model in parts and detail line, so the two saved files can be told
    // apart byte for byte.
    read(models[1], file({"HULL", "WING", "TAIL"}, "1,30"));
    std::filesystem::create_directories(folder / "models");
    std::vector<std::string> wholes;
    // One clean save of each model gives the two contents that count as whole. The second one is
    // left on disk as the starting state.
    for (C3DModel& model : models) {
        model.save("kept.smf");
        wholes.push_back(folder.read("models/kept.smf"));
    }
    // The saves alternate between the two models, so a kill can fall while either content replaces
    // the other. The result must equal one of the two, never a mixture or a shortened file.
    childprocess::expectWholeAfterKills(folder / "models/kept.smf", 30,
                                        [&](unsigned i) { models[i % 2].save("kept.smf"); }, wholes);

    const std::string old = folder.read("models/kept.smf");
    // The space allowed is half the size of the present file. The callback's result tells the
    // outcomes apart: 1 for the expected report, 2 for another fatal text, 0 for a save that went
    // through.
    const int onAFullDisk = childprocess::runOnAFullDisk(old.size() / 2, [&] {
        ScopedFatalCatcher fatal;
        try {
            // Picks the model that is not on disk now; saving the same content again could not
            // show whether the old file had been touched.
            models[old == wholes[0] ? 1 : 0].save("kept.smf");
        } catch (const FatalError& e) {
            return std::string(e.what()) == "C3DModel::save - Unable to write kept.smf" ? 1 : 2;
        }
        return 0;
    });
    EXPECT_EQ(onAFullDisk, 1) << "the failed save is reported";
    // The report alone is not enough: the earlier content must still be there byte for byte.
    EXPECT_EQ(folder.read("models/kept.smf"), old);
}

TEST_F(MultiPartModel, TheExtensionChoosesTheReader) {
    // Each reader reports the missing file its own way.
    const struct {
        const char* path;
        const char* message;
    } kCases[] = {
        {"tower.Bin", "Unable to open model: tower.Bin"},
        {"tower.BIN", "Unable to open model: tower.BIN"},
        {"tower.kfm", "C3DModel::loadKFM - can't open tower.kfm"},
        {"tower.smb", "C3DModel::load - Can't open : tower.smb"},
    };
    // None of these files exists, so the wording of the fatal text tells which reader was chosen.
    // Both spellings of the bin extension reach the same one, and the name is reported as it was
    // given.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        ScopedFatalCatcher fatal;
        C3DModel model;
        try {
            model.load(c.path);
            ADD_FAILURE() << "opened";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Builds from a filled record without a file. The part count is two but there is one triangle,
// which falls to the first part, so the second shows what happens to a part that receives no
// faces.
TEST_F(MultiPartModel, LegacyKeyframeFilesBuildOnePartPerTexture) {
    SKfmModel file;
    file.partCount = 2;
    file.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    file.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // The first corner and the part are not set here; the corners that are set name positions 1
    // and 2.
    SKfmFace face;
    face.corners = 3;
    face.vertex[1] = 1;
    face.vertex[2] = 2;
    file.faces = {face};
    file.textures = {"HULL.RAW", "EMPTY.RAW"};
    C3DModel model;
    model.buildFromKfm(file);
    ASSERT_EQ(model.partCount(), 2);
    EXPECT_STREQ(model.partName(0), "kfmp1");
    EXPECT_STREQ(model.partName(1), "kfmp2");
    EXPECT_EQ(static_cast<TestMesh*>(model.part(1))->texture, "EMPTY.RAW");
    EXPECT_TRUE(model.isEnabled(0));
    EXPECT_FALSE(model.isEnabled(1));  // a part without faces is kept but disabled
}

TEST_F(MultiPartModel, PartIndicesOutsideTheModelAreFatal) {
    C3DModel model;
    read(model, file({"HULL", "WING"}));
    // Swapping a part with itself is allowed and changes nothing.
    model.swapParts(0, 0);
    EXPECT_STREQ(model.partName(0), "HULL");
    model.swapParts(0, 1);
    EXPECT_STREQ(model.partName(0), "WING");
    // Both limits are tried just past the edge: index 2 in a model of two parts, and 101 parts
    // where 100 is the most.
    const struct {
        const char* message;
        void (*call)(C3DModel&);
    } kCases[] = {
        {"C3DModel::swapParts - Invalid indices", [](C3DModel& m) { m.swapParts(0, 2); }},
        {"C3DModel::allocMemory - too many parts (101, max is 100)", [](C3DModel& m) { m.allocMemory(101); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        ScopedFatalCatcher fatal;
        try {
            c.call(model);
            ADD_FAILURE() << "no fatal error";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace

namespace {

// A binary model block: the magnify record, a vertex list of a 3 x 2 grid, then the records.
std::vector<std::int32_t> binBlock(const std::vector<std::vector<std::int32_t>>& records) {
    // The six grid points are numbered 0 1 2 in the lower row and 3 4 5 in the upper one. A step
    // of 256 comes out as 1.0 in the model, which the copy test relies on. The closing 0 ends the
    // list of records.
    std::vector<std::int32_t> block = {20, 0};
    block.insert(block.end(), {2, 0, 6});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) block.insert(block.end(), {x * 256, y * 256, 0});
    for (const auto& r : records) block.insert(block.end(), r.begin(), r.end());
    block.push_back(0);
    return block;
}

// Six leading values, then three for each corner, which makes 18. The corners are numbers of grid
// points in order round the face: 0, 1, 4, 3 is the left cell and 1, 2, 5, 4 the right one.
std::vector<std::int32_t> quad(int type, int a, int b, int c, int d) {
    std::vector<std::int32_t> r = {type, 4, 0, 0, 65536, 0};
    for (int corner : {a, b, c, d}) r.insert(r.end(), {corner, 0, 0});
    return r;
}

std::vector<std::int32_t> texture(const char* name) {
    std::vector<std::int32_t> r(6, 0);
    r[0] = 13;
    // The name begins at byte 8 and may fill the remaining 16 bytes. A shorter name is padded with
    // zeros; one of 16 characters has no terminator, which the reader must cope with.
    std::memcpy(r.data() + 2, name, std::min<std::size_t>(std::strlen(name), 16));
    return r;
}

// Uses the real simple-model parts, because these tests look at faces, welding and copying that
// the fake mesh does not have.
class BinaryModel : public ::testing::Test {
protected:
    BinaryModel() : previous_(setPartMeshMaker(&makeSimpleModelPart)) {}
    ~BinaryModel() override { setPartMeshMaker(previous_); }
    static void build(C3DModel& model, const std::vector<std::int32_t>& block) {
        // The reader takes the length in bytes, hence four per value. The name appears in its
        // messages and is not opened.
        model.buildFromBin(block.data(), static_cast<std::int64_t>(block.size() * 4), "TEST.BIN");
    }

private:
    PartMeshMaker previous_;
};

// Two quads are used because a part of one quad, two faces, is refused as empty. Type 14 gives an
// opaque part.
TEST_F(BinaryModel, PolygonsBeforeAnyTextureGoToAWhitePart) {
    C3DModel model;
    build(model, binBlock({quad(14, 0, 1, 4, 3), quad(14, 1, 2, 5, 4)}));
    ASSERT_EQ(model.partCount(), 1);
    EXPECT_STREQ(model.partName(0), "mrglp1");
    EXPECT_EQ(model.part(0)->textureName(), "BBWHITE.RAW");
    EXPECT_TRUE(model.isEnabled(0));
    EXPECT_FALSE(model.part(0)->isTransparent());
}

// The first texture record comes before any polygon, so no white part is made ahead of it. In the
// second part a single quad of type 17 is enough to make the part transparent, although the other
// is of type 14.
TEST_F(BinaryModel, EachTextureRecordStartsAPartNamedAfterItsNumber) {
    C3DModel model;
    build(model, binBlock({texture("HULL.RAW"),
                           quad(14, 0, 1, 4, 3),
                           quad(14, 1, 2, 5, 4),
                           texture("ABCDEFGHIJKLMNOP"),
                           quad(17, 0, 1, 4, 3),
                           quad(14, 1, 2, 5, 4),
                           {10, 0}}));
    ASSERT_EQ(model.partCount(), 2);
    EXPECT_STREQ(model.partName(1), "mrglp2");
    EXPECT_EQ(model.part(0)->textureName(), "HULL.RAW");
    EXPECT_EQ(model.part(1)->textureName(), "ABCDEFGHIJKLMNOP");  // the record's 16 bytes, no more
    EXPECT_TRUE(model.part(1)->isTransparent());
    EXPECT_FALSE(model.part(0)->isTransparent());
}

TEST_F(BinaryModel, UnusedPrimitivesAreWarnedOfAndLoadingGoesOn) {
    const ScopedModelMessages messages;
    C3DModel model;
    // The unknown record stands between the quads, so a reader that stopped there, or lost its
    // place after it, would not reach the second quad.
    build(model, binBlock({quad(14, 0, 1, 4, 3), {61, 0}, quad(14, 1, 2, 5, 4)}));
    EXPECT_EQ(MessageLog::warnings, (std::vector<std::string>{"Unused primitive found in TEST.BIN: 61"}));
    EXPECT_EQ(model.partCount(), 1);
    // Each quad becomes two triangles, so two quads make four faces.
    EXPECT_EQ(model.part(0)->faceCount(), 4);  // both quads
}

TEST_F(BinaryModel, ACopyKeepsPartsNamesFlagsAndDetailClassesOfItsOwn) {
    // Held by pointer so that it can be destroyed before the copy is looked at.
    auto original = std::make_unique<C3DModel>();
    build(*original, binBlock({texture("HULL.RAW"), quad(14, 0, 1, 4, 3), quad(14, 1, 2, 5, 4), texture("LOW.RAW"),
                               quad(17, 0, 1, 4, 3), quad(17, 1, 2, 5, 4)}));
    ASSERT_EQ(original->partCount(), 2);
    original->setPartName(0, "OPAQUE");
    original->setPartName(1, "TRANSPL");
    // The classes come from the names, and the imported names mrglp1 and mrglp2 have none, so this
    // has to follow the renaming.
    original->classifyParts();
    original->resetBounds();
    original->setSwitchSize(64.0f);
    original->setEnabled(1, false);
    SVector low, high;
    original->getBounds(low, high);

    C3DModel copy;
    copy.assign(*original);
    // From here on, a part or name the copy merely shared would be gone.
    original.reset();  // the copy's parts are its own
    ASSERT_EQ(copy.partCount(), 2);
    EXPECT_STREQ(copy.partName(1), "TRANSPL");
    EXPECT_EQ(copy.part(1)->textureName(), "LOW.RAW");
    EXPECT_TRUE(copy.part(1)->isTransparent());
    EXPECT_EQ(copy.part(0)->faceCount(), 4);
    EXPECT_EQ(copy.part(0)->vertex(3).y, 1.0);
    EXPECT_TRUE(copy.isEnabled(0));
    EXPECT_FALSE(copy.isEnabled(1));
    EXPECT_EQ(copy.switchSize(), 64.0f);
    SVector copyLow, copyHigh;
    copy.getBounds(copyLow, copyHigh);
    EXPECT_EQ(copyHigh.x, high.x);
    EXPECT_EQ(copyLow.y, low.y);
    ASSERT_TRUE(copy.hasDetailSwitch());
    // 40 is below the copied size of 64, so the flags copied above turn round: the full part goes
    // off and the simplified one on. This works only if the part classes were copied as well.
    copy.applyDetailSwitch(40.0f);  // below the switch size: the simplified part
    EXPECT_FALSE(copy.isEnabled(0));
    EXPECT_TRUE(copy.isEnabled(1));
}

TEST_F(BinaryModel, ACopiedWrapperHoldsACopyOfTheModelAsItIsNow) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    const std::vector<std::int32_t> block = binBlock({texture("HULL.RAW"), quad(14, 0, 1, 4, 3), quad(14, 1, 2, 5, 4),
                                                      texture("FIN.RAW"), quad(14, 0, 1, 4, 3), quad(14, 1, 2, 5, 4)});
    // The values are written as the raw bytes they have in memory, four for each.
    folder.write("models/TWO.BIN", std::string(reinterpret_cast<const char*>(block.data()), block.size() * 4));
    CZyl3DModel original;
    original.load("TWO.BIN");
    ASSERT_NE(original.parts(), nullptr);
    // The file on disk still has this part enabled, so a copy that read the file again would fail
    // the check below.
    original.parts()->setEnabled(1, false);  // changed since it was read
    CZyl3DModel copy;
    copy.copyFrom(original);
    ASSERT_NE(copy.parts(), nullptr);
    EXPECT_NE(copy.parts(), original.parts());
    ASSERT_EQ(copy.parts()->partCount(), 2);
    EXPECT_FALSE(copy.parts()->isEnabled(1));
    EXPECT_EQ(copy.parts()->part(1)->textureName(), "FIN.RAW");
    EXPECT_EQ(copy.getRadius(), original.getRadius());
    // The copy counts its own references and does not take over the original's.
    EXPECT_EQ(copy.referenceCount(), 1);
}

TEST_F(BinaryModel, TheDesignersModelTakesEveryPartAndGivesItBack) {
    FakeModelTools tools;
    SDesignerPolygonView stale;  // what the designer held before is replaced
    stale.corners = {0, 0, 0};
    // Three polygons, part 5 and nine vertices are leftovers that must not show up in the counts
    // after toDesigner.
    tools.polygons.assign(3, stale);
    tools.partNumber = 5;
    tools.vertexCount = 9;
    C3DModel model;
    build(model, binBlock({texture("HULL.RAW"), quad(14, 0, 1, 4, 3), quad(14, 1, 2, 5, 4), texture("FIN.RAW"),
                           quad(14, 0, 1, 4, 3), quad(14, 1, 2, 5, 4)}));
    model.setPartName(0, "HULL");
    model.setPartName(1, "FIN");
    model.resetBounds();
    model.toDesigner();
    EXPECT_TRUE(tools.gouraud);
    EXPECT_EQ(tools.partNames, (std::vector<std::string>{"HULL", "FIN"}));
    ASSERT_EQ(tools.polygons.size(), 8u);
    // Each part has four faces, so polygons 0 to 3 belong to part 0 and 4 to 7 to part 1. Looking
    // at 3 and 4 checks the border.
    EXPECT_EQ(tools.polygons[3].part, 0);
    EXPECT_EQ(tools.polygons[4].part, 1);
    EXPECT_EQ(tools.polygons[4].texture, "FIN.RAW");
    EXPECT_EQ(tools.vertexCount, model.part(0)->vertexCount() + model.part(1)->vertexCount());

    C3DModel back;
    // Reads what toDesigner left in the tools, so the two directions are checked against each
    // other. The new model starts empty.
    back.fromDesigner();
    ASSERT_EQ(back.partCount(), 2);
    EXPECT_STREQ(back.partName(1), "FIN");
    EXPECT_TRUE(back.isEnabled(0) && back.isEnabled(1));
    EXPECT_EQ(back.part(0)->textureName(), "HULL.RAW");
    EXPECT_EQ(back.part(1)->textureName(), "FIN.RAW");  // each part named by its own first polygon
    EXPECT_EQ(back.part(1)->faceCount(), 4);
    SVector low, high, backLow, backHigh;
    model.getBounds(low, high);
    back.getBounds(backLow, backHigh);
    EXPECT_EQ(backHigh.x, high.x);
    EXPECT_EQ(backLow.y, low.y);
}

// The tools' gouraud flag is left as it starts, and fromDesigner must refuse before it touches the
// parts the model already has.
TEST_F(BinaryModel, AModelThatIsNotGouraudShadedIsNotTaken) {
    FakeModelTools tools;
    tools.partNames = {"HULL"};
    const ScopedModelMessages messages;
    C3DModel model;
    build(model, binBlock({quad(14, 0, 1, 4, 3), quad(14, 1, 2, 5, 4)}));
    model.fromDesigner();
    EXPECT_EQ(MessageLog::errors, (std::vector<std::string>{"This model isn't gouraud shaded!!!!!"}));
    EXPECT_EQ(model.partCount(), 1);  // left as it was
    EXPECT_STREQ(model.partName(0), "mrglp1");
}

TEST_F(BinaryModel, FilesThatAreNotModelsAreEmptyOrFatal) {
    std::vector<std::int32_t> other = binBlock({quad(14, 0, 1, 4, 3)});
    // The block must begin with 20. Any other first value, here 32, gives a model without parts
    // and no fatal report.
    other[0] = 32;
    C3DModel empty;
    build(empty, other);
    EXPECT_EQ(empty.partCount(), 0);

    const struct {
        std::vector<std::int32_t> block;
        const char* message;
    } kCases[] = {
        {{20, 0, 3, 0, 0, 0, 0, 0}, "C3DModel::load - Bad MRGL model"},
        {binBlock({quad(14, 0, 1, 4, 3)}), "CSimpleModel::endMRGLImport - empty!"},  // two faces
    };
    // The first block begins correctly but has 3 where binBlock puts the 2 of the vertex list. The
    // second is well formed, but its only quad makes two faces, too few for a part.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        ScopedFatalCatcher fatal;
        C3DModel model;
        try {
            build(model, c.block);
            ADD_FAILURE() << "accepted";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace

namespace {

TEST(LegacyKeyframeFile, LoadsIntoWeldedSimpleModelParts) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    const PartMeshMaker previous = setPartMeshMaker(&makeSimpleModelPart);
    // The counts 5, 6 and 2 match the points, faces and textures that follow.
    std::string text = "/ legacy\n9\nskipped\n5,6,2,0,1\na\nb\nc\nd\ne\nf\ng\n0\nvertices\n";
    text += "0,0,0\n1,0,0\n1,1,0\n0,1,0\n0.5,0.5,1\nfaces\n";
    // Each face line starts with its part and its corner count, and the first number of each later
    // group of three is a point. Points 0 to 3 are the square base and 4 is the tip, so part 0
    // gets three sides, and part 1 the fourth side and the two halves of the base.
    text += "0,3, 0,0,0, 1,0,0, 4,0,0\n0,3, 1,0,0, 2,0,0, 4,0,0\n0,3, 2,0,0, 3,0,0, 4,0,0\n";
    text += "1,3, 3,0,0, 0,0,0, 4,0,0\n1,3, 0,0,0, 2,0,0, 1,0,0\n1,3, 0,0,0, 3,0,0, 2,0,0\n";
    text += "textures\nHULL.RAW\nBASE.RAW\n";
    folder.write("models/pyramid.kfm", text);
    C3DModel model;
    // The file was written in lower case; the name and the extension are both matched regardless
    // of case.
    model.load("PYRAMID.KFM");
    ASSERT_EQ(model.partCount(), 2);
    EXPECT_STREQ(model.partName(0), "kfmp1");
    EXPECT_STREQ(model.partName(1), "kfmp2");
    EXPECT_EQ(model.part(0)->textureName(), "HULL.RAW");
    EXPECT_EQ(model.part(1)->textureName(), "BASE.RAW");
    EXPECT_EQ(model.part(0)->faceCount(), 3);
    EXPECT_TRUE(model.isEnabled(0) && model.isEnabled(1));
    SVector low, high;
    model.getBounds(low, high);
    // The tip is the only point with a height other than 0.
    EXPECT_FLOAT_EQ(static_cast<float>(high.z), 1.0f);
    setPartMeshMaker(previous);
}

}  // namespace
