/*
 * Writes small keyframe model files as text, reads them back through readKfmFile and checks the
 * model or the fatal message. KfmText holds the contents of a valid file; a test changes one field
 * or line, and text() lays the result out as the chosen version wants it. The read helper wraps
 * that text in a memory stream. Refused files are checked by catching the fatal report as an
 * exception.
 */
#include "core/models/kfmfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/stream.h"
#include "support/testing/fatal_testing.h"

namespace {

// The defaults are a unit square, drawn as a quad of part 0 and again as a triangle of part 1. A
// face line holds part, corner count, then vertex, u and v per corner. Texture coordinates are
// whole numbers with 16777216 as 1.0, so 8388608 reads as 0.5.
struct KfmText {
    int version = 9;
    int frames = 1;
    int repeated = 0;
    std::vector<std::string> vertices = {"0,0,0", "1,0,0", "1,1,0", "0,1,0"};
    std::vector<std::string> faces = {"0,4, 0,0,0, 1,16777216,0, 2,16777216,16777216, 3,0,16777216",
                                      "1,3, 0,0,0, 2,8388608,8388608, 3,0,0"};
    std::vector<std::string> textures = {"HULL.RAW", "WING.RAW"};

    std::string text() const {
        std::string t = "/ legacy model\n" + std::to_string(version) + "\nskipped\n";
        // The defaults give "4,2,2,0,1": vertices, faces, parts, a zero and frames. The part count
        // is the number of textures.
        t += std::to_string(vertices.size()) + "," + std::to_string(faces.size()) + "," +
             std::to_string(textures.size()) + ",0," + std::to_string(frames) + "\n";
        // Version 5 gets 2 filler lines, 6 and 7 get 4, 8 and 9 get 6; from 7 on, one more filler
        // and the repeat flag follow.
        int skips = 2 + (version >= 6 ? 2 : 0) + (version >= 8 ? 2 : 0);
        for (int i = 0; i < skips; ++i) t += "skipped\n";
        if (version >= 7) t += "skipped\n" + std::to_string(repeated) + "\n";
        t += "vertices\n";
        for (int f = 0; f < frames; ++f)
            for (const std::string& v : vertices) t += v + "\n";
        t += "faces\n";
        for (const std::string& f : faces) t += f + "\n";
        // The flag line exists only from version 7, so an older file must leave repeated at 0 or
        // the second face list would be unannounced.
        if (repeated) {
            t += "faces again\n";
            for (const std::string& f : faces) t += f + "\n";
        }
        t += "textures\n";
        for (const std::string& name : textures) t += name + "\n";
        return t;
    }
};

bool read(const std::string& text, SKfmModel& model) {
    std::string copy = text;
    CMemoryStream in(copy.data(), static_cast<std::uint32_t>(copy.size()), "none", 0, CStream::kTextMode);
    return readKfmFile(in, "TEST.KFM", model);
}

TEST(KfmFile, ReadsPositionsFacesAndTexturesAcrossVersions) {
    for (int version : {5, 6, 7, 8, 9}) {
        SCOPED_TRACE(version);
        KfmText file;
        file.version = version;
        file.frames = 2;
        file.repeated = version >= 7;
        // Before version 9 coordinates are in 1/256 units: 256 reads as 1, -300 (-1.17) as -1 and
        // 600 (2.34) as 2.
        if (version < 9) file.vertices = {"0,0,0", "256,0,0", "256,256,0", "-300,600,0"};
        SKfmModel model;
        ASSERT_TRUE(read(file.text(), model));
        // Two frames were written, yet four positions remain: only frame 0 is kept.
        ASSERT_EQ(model.positions.size(), 4u);
        EXPECT_EQ(model.positions[1].x, 1.0);
        if (version < 9) {
            EXPECT_EQ(model.positions[3].x, -1.0);  // divided by 256, cut toward zero
            EXPECT_EQ(model.positions[3].y, 2.0);
        }
        ASSERT_EQ(model.faces.size(), 2u);
        EXPECT_EQ(model.faces[0].corners, 4);
        EXPECT_EQ(model.faces[0].u[1], 1.0f);
        EXPECT_EQ(model.faces[1].part, 1);
        EXPECT_EQ(model.faces[1].u[1], 0.5f);
        EXPECT_EQ(model.textures, (std::vector<std::string>{"HULL.RAW", "WING.RAW"}));
    }
}

TEST(KfmFile, NormalsComeFromTheFirstThreeCorners) {
    KfmText file;
    SKfmModel model;
    ASSERT_TRUE(read(file.text(), model));
    // Here (1,0,0) x (0,1,0) is (0,0,1); the triangle's normal is the same, so the sum (0,0,2)
    // normalises to z 1.
    EXPECT_EQ(model.faces[0].normal.z, 1.0);  // (p1 - p0) x (p2 - p1) of a square in the x-y plane
    EXPECT_EQ(model.normals[0].z, 1.0);       // summed over both faces, normalised
    EXPECT_EQ(model.normals[0].x, 0.0);
}

TEST(KfmFile, APartOutsideTheFileIsPartZero) {
    KfmText file;
    // Part 7 of a two-part file is replaced, not refused, unlike a vertex index out of range.
    file.faces[1] = "7,3, 0,0,0, 2,0,0, 3,0,0";
    SKfmModel model;
    ASSERT_TRUE(read(file.text(), model));
    EXPECT_EQ(model.faces[1].part, 0);
}

TEST(KfmFile, FilesWithoutAModelAreEmptyWithoutComplaint) {
    KfmText noParts;
    // Without textures the count line announces no parts, which makes the reader return false.
    noParts.textures.clear();
    SKfmModel model;
    EXPECT_FALSE(read("not a model\n", model));
    EXPECT_FALSE(read("", model));
    EXPECT_FALSE(read(noParts.text(), model));
    EXPECT_TRUE(model.faces.empty());
}

TEST(KfmFile, FilesTheFormatCannotHoldAreRefused) {
    const std::string invalid = "C3DModel::loadKFM - TEST.KFM does not appear to be a valid KFM file";
    KfmText fiveCorners, pastVertices, twoCorners, shortFile, badVersion, hugeCount, badVertex;
    fiveCorners.faces[0] = "0,5, 0,0,0, 1,0,0, 2,0,0, 3,0,0, 0,0,0";
    // Vertices run from 0 to 3, so index 4 is the first one past the end.
    pastVertices.faces[1] = "1,3, 0,0,0, 2,0,0, 4,0,0";
    twoCorners.faces[1] = "1,2, 0,0,0, 2,0,0";
    badVersion.version = 4;
    badVertex.vertices[2] = "1,x,0";
    std::string cut = shortFile.text();
    // The last ten characters are "WING.RAW", its line end and the line end before it, so the
    // second texture name is gone.
    cut.resize(cut.size() - 10);
    std::string huge = hugeCount.text();
    // The count line now claims 400000 vertices while the text still holds four.
    huge.replace(huge.find("4,2,2,0,1"), 9, "400000,2,2,0,1");
    const struct {
        std::string text;
        std::string message;
    } kCases[] = {
        {fiveCorners.text(), invalid},
        {pastVertices.text(), invalid},
        {twoCorners.text(), invalid},
        {cut, invalid},
        {huge, invalid},
        {badVertex.text(), invalid},
        {badVersion.text(), "TEST.KFM is invalid version 4"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        ScopedFatalCatcher fatal;
        SKfmModel model;
        try {
            read(c.text, model);
            // Any normal return fails the case, even one with false: these files must end in the
            // fatal report.
            ADD_FAILURE() << "accepted";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

}  // namespace
