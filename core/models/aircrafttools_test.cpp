/*
 * Checks the aircraft S3D import, the viewer's keys and the model menu against scripted tools,
 * files written to a temporary folder and a fake screen. A test builds an S3D text with
 * SAircraftText, import() writes it under models and loads the answers that the dialogs will give,
 * and CAircraftModel::importS3D then runs against AircraftTools, which records the calls made on
 * it. The viewer and menu fixtures build on the import fixture, so they start from a model that
 * went through the same path. Several globals are shared with the code under test (holdPose, the
 * part maker, keyDown, the key feed and quitRequested), so the fixtures that change them set them
 * up and put them back or clear them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/models/aircraftmodel.h"
#include "core/models/edmesh.h"
#include "core/models/simplepart.h"
#include "core/models/testing/fake_model_tools.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"
#include "wincore/testing/fake_video.h"
#include "wincore/testing/video_state.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

// Reads the whole file in binary mode, so line endings reach the copy unchanged. A file that can't
// be opened gives an empty string rather than an error.
std::string sourceBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A designer that reads the S3D file through the editable mesh, and tools that keep what the
// import asked of them.
struct AircraftTools : FakeModelTools {
    std::vector<std::string> chosen;  // names the file choosers answer, in turn
    // These lists grow over the life of the fixture. import() doesn't clear them, so a test that
    // imports twice either clears them itself or looks only at the last entry.
    std::vector<std::string> warnings, errors, steps;
    double weldDistance = 0, weldDegrees = 0;

    // Answers with the front name and removes it, so successive choosers get successive names. An
    // empty list acts as the user cancelling. The name buffer must hold 256 characters, as the
    // copy is bounded by that and not by the caller's size.
    bool chooseFile(const char* title, const char* folder, const char* pattern, char* name) override {
        steps.push_back(std::string("choose ") + title + " " + folder + " " + pattern);
        if (chosen.empty()) return false;
        std::snprintf(name, 256, "%s", chosen.front().c_str());
        chosen.erase(chosen.begin());
        return true;
    }
    // Logs its own step, including the name proposed by the caller, before chooseFile overwrites
    // that name. Since chooseFile logs too, one question for a save name leaves two steps: an
    // "ask" and then a "choose".
    bool askFileName(const char* title, const char* folder, const char* extension, char* name) override {
        steps.push_back(std::string("ask ") + title + " " + folder + " " + extension + " " + name);
        return chooseFile(title, folder, extension, name);
    }
    void showWarning(const char* text) override { warnings.emplace_back(text); }
    void showError(const char* text) override { errors.emplace_back(text); }
    // Rebuilds the fake designer's state from the file just named. The mesh is read before
    // anything is emptied, so a file that fails to read returns false with the earlier designer
    // model still in place.
    bool loadDesignerModel(const char* name) override {
        steps.push_back(std::string("load ") + name);
        CEdMesh mesh;
        char reason[256];
        if (!mesh.importS3D((std::string("models\\") + name).c_str(), reason)) return false;
        emptyDesignerModel();
        partNames.clear();
        for (int i = 0; i < mesh.partCount(); ++i) partNames.emplace_back(mesh.part(i).name);
        designerVertices.clear();
        for (int i = 0; i < mesh.vertexCount(); ++i) {
            const SVector& p = mesh.vertex(i).position;
            designerVertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 0,
                                        0, 1});
        }
        // Set by hand next to designerVertices; the two have to agree, because the polygon corners
        // below are indices into that list.
        vertexCount = mesh.vertexCount();
        for (int f = 0; f < mesh.faceCount(); ++f) {
            const SMeshFace& face = mesh.face(f);
            SDesignerPolygonView polygon;
            polygon.texture = mesh.material(face.material).texture;
            polygon.part = face.part;
            for (int k = 0; k < 3; ++k) {
                polygon.corners.push_back(face.vertex[k]);
                // Texture coordinates are scaled from fractions to texels of a 256 texture and cut
                // toward zero: 0.5 becomes 128 and 1.0 becomes 256.
                polygon.u.push_back(static_cast<int>(face.u[k] * 256));
                polygon.v.push_back(static_cast<int>(face.v[k] * 256));
            }
            polygons.push_back(polygon);
        }
        return true;
    }
    // Nothing is packed. The parameters are kept for the test to inspect and success is reported,
    // so the import carries on to the detach and weld steps.
    bool cramDesignerTextures(const SModelCramParams& params, int mode) override {
        crams.push_back(params);
        steps.push_back("cram " + std::to_string(mode));
        return true;
    }
    void detachDesignerFaces() override { steps.emplace_back("detach"); }
    void weldDesignerVerticesQuietly(double distance, double degrees) override {
        weldDistance = distance, weldDegrees = degrees;
        steps.emplace_back("weld");
    }
    // The step's text depends on the gouraud flag at the moment of the call, so the recorded list
    // also proves that the flag was set before the normals were asked for.
    void computeDesignerNormals() override { steps.push_back(gouraud ? "normals gouraud" : "normals"); }
};

// An S3D aircraft of P parts, each one triangle 1 ft across at its own place, 31 frames.
struct SAircraftText {
    std::vector<std::string> names;
    std::vector<int> parents;
    // Drives the count in the header and the number of vertex blocks, but not the pose list, which
    // text() writes for 31 frames whatever this says.
    int frames = 31;
    std::string version = "103";
    std::string header;  // replaces the counts when set
    std::string textureLine = "skin.raw";
    // World pose of a part in a frame: three position values, then three angles. Part 1 in frame 7
    // gives "2,0.7,0,0.07,0,0". The x of part * 2 matches the offset in vertexLine, so in frame 0
    // the vertices lie exactly at their part's place; change one and the other must follow.
    std::function<std::string(int part, int frame)> pose = [](int part, int frame) {
        char text[96];
        std::snprintf(text, sizeof text, "%d,%g,0,%g,0,0", part * 2, frame * 0.1, frame * 0.01);
        return std::string(text);
    };
    // Goes in as it stands, so it needs its own line ends.
    std::string before;  // extensions ahead of the required ones
    // Switching one off leaves out that whole extension, header line included.
    bool tree = true, poses = true;
    // One triangle as a leading 0 and three corners of vertex, u and v. Part 1 gives
    // "0,3,0,0,4,256,0,5,0,256", a line that the corrupt-triangle check searches for by its exact
    // text.
    std::string triangleLine(int part) const {
        const int v = part * 3;
        return "0," + std::to_string(v) + ",0,0," + std::to_string(v + 1) + ",256,0," + std::to_string(v + 2) +
               ",0,256";
    }
    // Corners of a right triangle: the part's place, 1 ft along x from it and 1 ft along y. Part 1
    // gives 2,0,0 then 3,0,0 then 2,1,0. The frame plays no role, so the vertex blocks of all
    // frames are alike.
    std::string vertexLine(int part, int vertex) const {
        const double x = part * 2 + (vertex == 1 ? 1.0 : 0.0), y = vertex == 2 ? 1.0 : 0.0;
        char text[64];
        std::snprintf(text, sizeof text, "%g,%g,0", x, y);
        return text;
    }
    // Writes the sections in a fixed order: version, counts, parts, textures, triangles, vertices
    // frame by frame, then the extensions. Counts come from the fields, so changing a field
    // normally keeps the file consistent; a test makes a faulty file by replacing one piece.
    std::string text() const {
        const int P = static_cast<int>(names.size());
        std::string s = "// aircraft\n" + version + "\n// counts\n";
        // For three parts and 31 frames this is "1,3,9,3,31,0,0": one texture, 3 parts, 9
        // vertices, 3 triangles and the frame count.
        s += header.empty() ? "1," + std::to_string(P) + "," + std::to_string(3 * P) + "," + std::to_string(P) + "," +
                                  std::to_string(frames) + ",0,0\n"
                            : header + "\n";
        s += "// parts\n";
        for (int i = 0; i < P; ++i)
            s += std::to_string(3 * i) + ",3," + std::to_string(i) + ",1,\"" + names[static_cast<std::size_t>(i)] + "\"\n";
        s += "// textures\n" + textureLine + "\n// triangles\n";
        for (int i = 0; i < P; ++i) s += triangleLine(i) + "\n";
        s += "// vertices\n";
        for (int f = 0; f < frames; ++f)
            for (int i = 0; i < P; ++i)
                for (int v = 0; v < 3; ++v) s += vertexLine(i, v) + "\n";
        s += "// origins\n// lights\n" + before;
        if (tree) {
            // The count is that of parents, not of names, so a surplus parent yields a well-formed
            // extension whose length disagrees with the part count.
            s += "partTree " + std::to_string(parents.size()) + "\n";
            for (int p : parents) s += std::to_string(p) + "\n";
        }
        if (poses) {
            s += "posOrientList " + std::to_string(P * 31) + "\n";
            for (int f = 0; f < 31; ++f)
                for (int i = 0; i < P; ++i) s += pose(i, f) + "\n";
        }
        return s;
    }
};

// Members are destroyed in reverse order, so the current folder is put back before the temporary
// folder goes, and the model goes before the tools.
struct AircraftImport : ::testing::Test {
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    AircraftTools tools;
    CAircraftModel model;

    // Parts are built as CSimpleModelPart while this maker is installed; the test of the material
    // flags relies on that for its cast.
    PartMeshMaker previousMaker = setPartMeshMaker(&makeSimpleModelPart);

    // holdPose is static and shared by all models, so a flag left by another test would freeze a
    // part here. It is cleared on the way in and again on the way out.
    AircraftImport() { std::fill(std::begin(CAircraftModel::holdPose), std::end(CAircraftModel::holdPose), 0); }
    ~AircraftImport() override {
        // The parts are freed by hand because the model itself outlives this destructor's body, by
        // which time the earlier maker is back.
        model.freeParts();
        setPartMeshMaker(previousMaker);
        std::fill(std::begin(CAircraftModel::holdPose), std::end(CAircraftModel::holdPose), 0);
    }

    // Imports the text as models\<name> with a 256 page and tolerance 60.
    void import(const std::string& text, const std::string& name = "plane.s3d") {
        // The answers are assigned, not appended, so leftovers from an earlier import can't shift
        // the ones that follow. Pick 2 is the third row of the cram size list, 256x256, and 60
        // answers the tolerance prompt.
        folder.write("models/" + name, text);
        tools.chosen = {name};
        tools.picks = {2};
        tools.numbers = {60};
        model.importS3D();
    }
    // A chain rather than a star: the aileron hangs on the wing and the wing on the body. That
    // lets a test tell a pose relative to the parent from one relative to the root.
    static SAircraftText threeParts() {
        SAircraftText file;
        file.names = {"Body", "Wing", "Aileron"};
        file.parents = {-1, 0, 1};
        return file;
    }
};

// Compares each component by absolute difference, strictly below the tolerance. Angles aren't
// wrapped, so two equal turns a full circle apart count as different.
bool near(const SVector& a, const SVector& b, double tolerance = 2e-4) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

TEST_F(AircraftImport, TheTrainersS3DGivesItsAircraftModelBack) {
    folder.write("models/zylhawk.s3d", sourceBytes(ZYL_SOURCE_DIR "/data/models/zylhawk.s3d"));
    // The reference gets another name because the import writes its result to models/zylhawk.acm;
    // under that name it would be overwritten and the model compared with itself.
    folder.write("models/zylhawk-ref.acm", sourceBytes(ZYL_SOURCE_DIR "/data/models/zylhawk.acm"));
    tools.chosen = {"zylhawk.s3d"};
    tools.picks = {2};
    tools.numbers = {60};
    model.importS3D();
    ASSERT_TRUE(tools.errors.empty()) << tools.errors.front();
    EXPECT_TRUE(tools.warnings.empty());
    CAircraftModel reference;
    reference.load("zylhawk-ref.acm");
    ASSERT_EQ(model.partCount(), 16);
    ASSERT_EQ(reference.partCount(), 16);
    EXPECT_STREQ(model.partName(0), "body");
    EXPECT_STREQ(model.partName(15), "rudder");
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(reference.partName(i));
        EXPECT_EQ(model.parent(i), reference.parent(i));
        EXPECT_EQ(model.visibility(i), 1.0f);
        // The world poses came back relative to the parents: the trainer's own keys.
        for (int f = 0; f < 31; ++f) {
            EXPECT_TRUE(near(model.keyPosition(i, f), reference.keyPosition(i, f))) << f;
            EXPECT_TRUE(near(model.keyOrientation(i, f), reference.keyOrientation(i, f))) << f;
        }
        // The vertices stand in the part's own frame again.
        SVector ends[6], referenceEnds[6];
        model.getPartExtremes(model.partName(i), ends);
        reference.getPartExtremes(reference.partName(i), referenceEnds);
        const auto along = [](const SVector& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
        // Point k is compared only along axis k % 3, the order x, y, z, x, y, z. Where several
        // vertices share an extreme, either model may report a different one and still pass.
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(along(ends[k], k % 3), along(referenceEnds[k], k % 3), 1e-3) << k;
    }
    EXPECT_STREQ(model.fileName(), "zylhawk.acm");
    EXPECT_FALSE(folder.read("models/zylhawk.acm").empty());
    ASSERT_EQ(tools.crams.size(), 1u);
    EXPECT_EQ(tools.crams[0].baseName, "zylhawk");
    EXPECT_EQ(tools.crams[0].pageSize, 256);
    EXPECT_EQ(tools.crams[0].afterPageSize, 5);
    EXPECT_EQ(tools.crams[0].timeLimit, 300);
    EXPECT_EQ(tools.weldDistance, 0.001);
    EXPECT_EQ(tools.weldDegrees, 60);
    EXPECT_EQ(tools.shown.at(0).title, "Pick cram size");
    EXPECT_EQ(tools.shown.at(0).rows, (std::vector<std::string>{"1024x1024", "512x512", "256x256", "128x128"}));
    EXPECT_EQ(tools.shown.at(0).startRow, -1);
    EXPECT_EQ(tools.prompts.at(0), "Enter reduction tolerance");
    // The order matters as much as the calls: textures are packed first, faces detached, vertices
    // welded, and the normals computed last, on the welded mesh.
    EXPECT_EQ(tools.steps, (std::vector<std::string>{"choose Load models *.s3d", "load zylhawk.s3d", "cram 1", "detach",
                                                     "weld", "normals gouraud"}));
}

TEST_F(AircraftImport, KeysBecomeRelativeToTheParentAndVerticesToTheirPart) {
    SAircraftText file = threeParts();
    ASSERT_NO_FATAL_FAILURE(import(file.text()));
    ASSERT_TRUE(tools.errors.empty()) << tools.errors.front();
    ASSERT_EQ(model.partCount(), 3);
    for (int f = 0; f < 31; ++f) {
        // The file moves the body too, to y 0.7 and a pitch of 0.07 in frame 7, yet its own keys
        // come out as zero in all frames.
        EXPECT_TRUE(near(model.keyPosition(0, f), SVector{})) << f;
        EXPECT_TRUE(near(model.keyOrientation(0, f), SVector{})) << f;
    }
    // The wing: world (2, 0.1 f, 0) pitched 0.01 f, relative to the body's frame-0 pose.
    EXPECT_TRUE(near(model.keyPosition(1, 7), SVector{2, 0.7, 0}));
    EXPECT_TRUE(near(model.keyOrientation(1, 7), SVector{0.07, 0, 0}));
    // The aileron relative to the wing of the same frame: 2 ft along its x, not turned.
    EXPECT_TRUE(near(model.keyPosition(2, 7), SVector{2, 0, 0}));
    EXPECT_TRUE(near(model.keyOrientation(2, 7), SVector{}));
    // Frame 0 vertices lay at the parts' frame-0 places: each part's first vertex at its origin.
    for (int i = 0; i < 3; ++i) {
        SVector box[6];
        std::fill(std::begin(box), std::end(box), SVector{});
        const CPartMesh* mesh = model.part(i);
        double least = 1e9;
        // The corners of a part's triangle in its own frame are (0,0), (1,0) and (0,1), so the
        // least x + y is 0. Vertices left in world coordinates would give 2 for the wing and 4 for
        // the aileron.
        for (int v = 0; v < mesh->vertexCount(); ++v) least = std::min(least, mesh->vertex(v).x + mesh->vertex(v).y);
        EXPECT_NEAR(least, 0.0, 1e-4) << i;
    }
    EXPECT_STREQ(model.fileName(), "plane.acm");
}

TEST_F(AircraftImport, NamesAreCheckedCutAndLowerCasedAndFlagsFollowThem) {
    SAircraftText file;
    file.names = {"Fuselage", std::string(40, 'W'), "Glass_front", "lights", "gla", "geardoor_l", "flaps",
                  "thrustrev_l", "thrustre", "bodywork", "glassi", "glassexterior"};
    file.parents = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // An extension the import has to step over by its line count: exactly ten lines follow the
    // header. A wrong count here would put the reader out of step with the pose list behind it.
    file.before = "matProp2 10\nx\nx\nx\nx\nx\n1,1,1\n1,1,1,8\n\"\"\n\"\"\n1,0,0,1,0,0\n";
    file.tree = false;
    std::string text = file.text();
    // The tree named in capitals after the skipped extensions.
    text += "PARTTREE 12\n-1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n";
    import(text);
    ASSERT_TRUE(tools.errors.empty()) << tools.errors.front();
    EXPECT_EQ(tools.warnings,
              (std::vector<std::string>{
                  "The root part must be named 'body' - changing part 'Fuselage' name to 'body'",
                  "Part " + std::string(40, 'W') + " is over 32 characters. Truncating name."}));
    EXPECT_STREQ(model.partName(0), "body");
    // The warning speaks of 32 characters, but 31 remain of the name, in lower case.
    EXPECT_EQ(std::string(model.partName(1)), std::string(31, 'w'));
    struct {
        int part;
        // The near misses carry the weight: "gla" is too short to count as glass and gets neither
        // flag, "glassi" is transparent only, and "glassexterior" is transparent and environment
        // mapped as well.
        bool transparent, environment;
    } const flags[] = {{0, false, true},  {2, true, false}, {3, true, false}, {4, false, false},
                       {5, false, true},  {6, false, true}, {7, false, true}, {8, false, true},
                       {9, false, true},  {10, true, false}, {11, true, true}};
    for (const auto& f : flags) {
        SCOPED_TRACE(model.partName(f.part));
        const auto* mesh = dynamic_cast<const CSimpleModelPart*>(model.part(f.part));
        // Stops the test if the part isn't the simple kind, since the lines below read the
        // material through this pointer.
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->model.material.transparent != 0, f.transparent);
        EXPECT_EQ(mesh->model.material.environmentMapped != 0, f.environment);
    }
}

TEST_F(AircraftImport, TheExteriorGlassTradesPlacesWithTheInterior) {
    SAircraftText file;
    // The exterior glass is part 3 at x 6, ahead of the interior glass, part 5 at x 10. The frame
    // hangs on part 3, so its parent index must become 5 to stay with the exterior glass after the
    // exchange.
    file.names = {"body", "a", "b", "canopy_glassE", "c", "canopy_glassI", "frame"};
    file.parents = {-1, 0, 0, 0, 0, 0, 3};
    import(file.text());
    ASSERT_TRUE(tools.errors.empty()) << tools.errors.front();
    EXPECT_STREQ(model.partName(3), "canopy_glassi");
    EXPECT_STREQ(model.partName(5), "canopy_glasse");
    EXPECT_EQ(model.parent(6), 5);
    // Each took its keys and its mesh along: the interior glass stands 10 ft out.
    EXPECT_TRUE(near(model.keyPosition(3, 0), SVector{10, 0, 0}));
    EXPECT_TRUE(near(model.keyPosition(5, 0), SVector{6, 0, 0}));
    double least = 1e9;
    for (int v = 0; v < model.part(3)->vertexCount(); ++v) least = std::min(least, model.part(3)->vertex(v).x);
    EXPECT_NEAR(least, 0.0, 1e-4);

    // Here the interior glass already comes first, so the two must stay where they are.
    SAircraftText ordered;
    ordered.names = {"body", "canopy_glassI", "canopy_glassE"};
    ordered.parents = {-1, 0, 0};
    import(ordered.text());
    EXPECT_STREQ(model.partName(1), "canopy_glassi");
}

TEST_F(AircraftImport, FaultsEmptyTheModelAndRefusalsLeaveItAsItWas) {
    // One way to spoil a good file, the single error expected, and whether the model loaded before
    // survives the refusal.
    struct SCase {
        const char* what;
        std::function<void(SAircraftText&)> change;
        const char* error;
        bool keeps;
    };
    const SCase cases[] = {
        {"version", [](SAircraftText& f) { f.version = "102"; }, "Version of S3D must be 103", false},
        {"header", [](SAircraftText& f) { f.header = "1,3,9"; }, "Unable to scan in info", false},
        {"frames", [](SAircraftText& f) { f.frames = 30; }, "Frame count must be 31 frames", false},
        {"texture", [](SAircraftText& f) { f.textureLine.clear(); }, "Texture list corrupt at texture 0", false},
        {"tree lines", [](SAircraftText& f) { f.parents.push_back(0); },
         "partTree extension has 4 lines, expecting 3", false},
        {"no poses", [](SAircraftText& f) { f.poses = false; }, "No 'posOrientList' extension found", false},
        {"nothing", [](SAircraftText& f) { f.poses = f.tree = false; }, "No 'partTree' extension found", false},
        {"header line", [](SAircraftText& f) { f.before = "partTree\n"; },
         "Error parsing extension header: 'partTree'", false},
        {"pose values",
         [](SAircraftText& f) {
             f.pose = [](int part, int frame) { return part == 1 && frame == 7 ? "1,2,3,4,5" : "0,0,0,0,0,0"; };
         },
         "Error parsing posOrient for part 1, frame 7", false},
        {"second root", [](SAircraftText& f) { f.parents = {-1, 0, -1}; },
         "Multiple root parts in the model.\nThe 'body' part must be the only root in the model", true},
        {"parent P", [](SAircraftText& f) { f.parents = {-1, 0, 3}; },
         "Multiple root parts in the model.\nThe 'body' part must be the only root in the model", true},
        {"loop", [](SAircraftText& f) { f.parents = {-1, 2, 1}; },
         "Multiple root parts in the model.\nThe 'body' part must be the only root in the model", true},
        {"rooted body", [](SAircraftText& f) { f.parents = {1, 0, 0}; },
         "Multiple root parts in the model.\nThe 'body' part must be the only root in the model", true},
        {"too many parts", [](SAircraftText& f) { f.header = "1,3,9,101,31,0,0"; },
         "The model has 101 parts, at most 100 can be imported", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        tools.errors.clear();
        import(threeParts().text(), "good.s3d");
        ASSERT_EQ(model.partCount(), 3);
        SAircraftText file = threeParts();
        c.change(file);
        import(file.text());
        EXPECT_EQ(tools.errors, std::vector<std::string>{c.error});
        EXPECT_EQ(model.partCount(), c.keeps ? 3 : 0);
        if (c.keeps) {
            EXPECT_STREQ(model.fileName(), "good.acm");
        }
    }
    // A short triangle or vertex line of a well-formed file.
    std::string text = threeParts().text();
    // Cuts part 1's triangle off in the middle of its second corner. The 23 is the length of the
    // line being replaced.
    text.replace(text.find("0,3,0,0,4,256,0,5,0,256"), 23, "0,3,0,0,4");
    import(text);
    EXPECT_EQ(tools.errors.back(), "Poly 1 is corrupt");
    text = threeParts().text();
    // The first line reading "1,0,0" is vertex 1 of the body in frame 0. The + 1 steps over the
    // line end matched in front of it, so that only the five characters of the vertex are
    // replaced.
    text.replace(text.find("\n1,0,0\n") + 1, 5, "1,0");
    import(text);
    EXPECT_EQ(tools.errors.back(), "Error parsing vertex 1");
}

TEST_F(AircraftImport, CancellingAChoiceAbortsAndAMissingFileIsFatal) {
    // Written directly instead of through import(), which would supply the very answers these
    // cases leave out.
    folder.write("models/plane.s3d", threeParts().text());
    tools.chosen = {"plane.s3d"};
    model.importS3D();  // no cram size
    tools.chosen = {"plane.s3d"};
    tools.picks = {0};
    model.importS3D();  // no tolerance
    EXPECT_EQ(tools.errors, (std::vector<std::string>{"Import aborted", "Import aborted"}));
    EXPECT_EQ(model.partCount(), 0);
    // The name list was used up by the call before, so the chooser returns false. This ends
    // silently: the error count stays at two.
    model.importS3D();  // no file chosen: nothing happens
    EXPECT_EQ(tools.errors.size(), 2u);
    tools.chosen = {"none.s3d"};
    EXPECT_FATAL(model.importS3D(), "Can't open :none.s3d");
}

TEST_F(AircraftImport, APartOnHoldKeepsItsPose) {
    import(threeParts().text());
    CAircraftModel::holdPose[1] = 1;
    SAircraftText moved = threeParts();
    moved.pose = [](int part, int) { return std::to_string(part * 5) + ",0,0,0,0,0"; };
    import(moved.text());
    // The moved file puts the parts at x 0, 5 and 10. The held wing stays at its earlier 2, while
    // the aileron, not held, takes its new offset from the wing, 10 - 5 = 5.
    EXPECT_TRUE(near(model.position(1), SVector{2, 0, 0}));
    EXPECT_TRUE(near(model.position(2), SVector{5, 0, 0}));
}

// The viewer's keys, one frame at a time.
struct AircraftViewer : AircraftImport {
    SAircraftViewState state;
    AircraftViewer() {
        import(threeParts().text());
        std::memset(keyDown, 0, sizeof keyDown);
    }
    ~AircraftViewer() override { std::memset(keyDown, 0, sizeof keyDown); }
    // Sets the key once and runs one round of viewerKeys. Calling this in a loop gives separate
    // presses because the viewer clears the flag of a single-press key when it handles it.
    void press(int code) {
        keyDown[code] = 1;
        model.viewerKeys(state);
    }
};

TEST_F(AircraftViewer, SinglePressesStepFramesPartsAndPoints) {
    // More presses than there are frames, to show that the frame stops at 30, and below at 0,
    // instead of wrapping round.
    for (int i = 0; i < 40; ++i) press(52);
    EXPECT_EQ(state.frame, 30);
    for (int i = 0; i < 40; ++i) press(51);
    EXPECT_EQ(state.frame, 0);
    for (int i = 0; i < 6; ++i) press(45);
    EXPECT_EQ(state.extreme, 0);
    press(25);
    EXPECT_EQ(state.part, 1);
    EXPECT_NEAR(state.extremes[0].x, 2.0, 1e-4);  // the wing's least x, posed
    // Unlike the frame, the part number wraps: from part 1, two more presses go through 2 and back
    // to 0.
    press(25);
    press(25);
    EXPECT_EQ(state.part, 0);
    press(35);
    EXPECT_EQ(model.visibility(0), 0.0f);
    press(35);
    EXPECT_EQ(model.visibility(0), 1.0f);
    press(37);
    EXPECT_EQ(CAircraftModel::holdPose[0], 1);
    state.position = SVector{1, 2, 3};
    state.zoom = 40;
    state.frame = 5;
    // Resets the position and the zoom, to 28, but leaves the frame alone.
    press(19);
    EXPECT_TRUE(near(state.position, SVector{}));
    EXPECT_EQ(state.zoom, 28.0f);
    EXPECT_EQ(state.frame, 5);
    state.zoom = 1;
    // A zoom of 1 isn't changed by this key, yet the press is still used up.
    press(12);
    EXPECT_EQ(state.zoom, 1.0f);
    EXPECT_EQ(keyDown[12], 0);
}

TEST_F(AircraftViewer, HeldKeysMoveBySecondsAtTheirRates) {
    // The movement is a rate times this duration, so with one second the expected values are the
    // rates themselves.
    state.duration = 1.0f;
    keyDown[75] = 1;
    model.viewerKeys(state);
    EXPECT_NEAR(state.position.x, 40.0, 1e-4);
    // Key 75 is still down from above. With 42 held as well it turns the model by half a circle
    // per second instead.
    keyDown[42] = 1;
    model.viewerKeys(state);
    EXPECT_NEAR(state.orientation.y, -3.1415927, 1e-5);
    // With 56 added the turn slows to a tenth, so this second contributes 0.1 of a half circle and
    // the total is 1.1.
    keyDown[56] = 1;
    model.viewerKeys(state);
    EXPECT_NEAR(state.orientation.y, -3.1415927 * 1.1, 1e-5);
    EXPECT_EQ(keyDown[75], 1);  // held keys stay down
}

// The menu on a fake screen: the keys typed in turn whenever it waits.
std::vector<int> menuKeys;
int presentsAtLastKey = 0;
// Copy of the screen's present count, kept as a global because the key feed is a plain function
// and can't reach the screen object.
int presentsNow = 0;
void typeMenuKey() {
    presentsAtLastKey = presentsNow;
    // The script has run out while the menu still waits. Asking to quit and pushing Esc ends the
    // loop instead of hanging the test, and the check that quitRequested is still 0 then shows
    // that it happened.
    if (menuKeys.empty()) {
        quitRequested = 1;
        pushKey(27);
        return;
    }
    pushKey(menuKeys.front());
    menuKeys.erase(menuKeys.begin());
}

// A screen that holds the viewer's keys down: full stop at every present, Esc from the third
// present after the last typed key.
struct CViewerKeysScreen : CFakeDisplay {
    void present(const std::uint32_t* pixels, int w, int h, int pitchBytes) override {
        CFakeDisplay::present(pixels, w, h, pitchBytes);
        presentsNow = presents;
        keyDown[52] = 1;
        if (presents - presentsAtLastKey >= 3) keyDown[1] = 1;
    }
};

// The screen is declared before the two scoped states, so it still exists while their destructors
// run.
struct AircraftMenu : AircraftImport {
    CViewerKeysScreen screen;
    ScopedDrawState drawState;
    ScopedVideoState videoState;
    // These initializers run before the constructor's body changes the globals, so they hold the
    // values to go back to.
    int previousActive = appActive, previousWait = waitWhileInactive, previousQuit = quitRequested;
    KeyFeed previousFeed = nullptr;

    AircraftMenu() {
        appActive = 1;
        waitWhileInactive = 0;
        quitRequested = 0;
        installScreenHooks();
        setVideoDisplay(&screen);
        initVideoMemory();
        EXPECT_EQ(setScreenResolution(640, 480, 32), 1);
        // The feed goes in last, once the screen is set up, so the setup itself can't use up
        // scripted keys.
        previousFeed = setKeyFeed(&typeMenuKey);
    }
    ~AircraftMenu() override {
        setKeyFeed(previousFeed);
        menuKeys.clear();
        std::memset(keyDown, 0, sizeof keyDown);
        clearKeyBuffer();
        appActive = previousActive, waitWhileInactive = previousWait, quitRequested = previousQuit;
    }
};

TEST_F(AircraftMenu, LoadsSwitchesPartsSavesAndLeavesOnEscape) {
    import(threeParts().text());
    model.freeParts();
    colorTable32[248] = 0xFFFFFFFFu;  // the text's ink, white
    tools.chosen = {"plane.acm", "copy.acm"};
    // Answers for the part switches: the wing off, the wing on again, the aileron off, then -1 to
    // leave the list. That explains the four lists shown and why only the aileron ends up off.
    tools.picks = {1, 1, 2, -1};
    tools.steps.clear();
    // The first '4' comes with no model loaded and yields "Nothing to spin."; '1' loads plane.acm,
    // so the second '4' gets into the viewer. '2' saves as copy.acm, and 27 leaves the menu before
    // the script runs dry.
    menuKeys = {'4', '1', '4', '6', 'x', '2', 27};
    CAircraftModel::holdPose[2] = 1;
    model.editMenu();
    // The viewer cleared the hold flags and played on from frame 0 until Esc.
    EXPECT_EQ(CAircraftModel::holdPose[2], 0);
    // The viewer had stepped to frame 2 when Esc took effect, so the wing stands at y 0.2.
    EXPECT_TRUE(near(model.position(1), model.keyPosition(1, 2))) << model.position(1).y;
    EXPECT_EQ(quitRequested, 0);
    EXPECT_EQ(tools.errors, std::vector<std::string>{"Nothing to spin."});
    EXPECT_EQ(tools.steps, (std::vector<std::string>{"choose Load models *.acm", "ask Save models acm plane.acm",
                                                     "choose Save models acm"}));
    ASSERT_EQ(tools.shown.size(), 5u);  // the import's list, then the switches' four
    EXPECT_EQ(tools.shown[1].title, "Choose part to enable/disable");
    EXPECT_EQ(tools.shown[1].rows, (std::vector<std::string>{"body\tOn", "wing\tOn", "aileron\tOn"}));
    EXPECT_EQ(tools.shown[2].rows[1], "wing\tOff");
    EXPECT_EQ(tools.shown[2].startRow, 1);
    EXPECT_EQ(tools.shown[4].rows, (std::vector<std::string>{"body\tOn", "wing\tOn", "aileron\tOff"}));
    EXPECT_STREQ(model.fileName(), "copy.acm");
    const std::string saved = folder.read("models/copy.acm");
    // The visibility follows the part's name in the saved file, so the aileron switched off in the
    // menu is stored as 0.
    EXPECT_NE(saved.find("aileron\r\n0.000000\r\n"), std::string::npos);
    EXPECT_GE(screen.presents, 6);
    // The last screen is the menu: its first line's text in the band at y 22, the loaded
    // model's name at y 165, nothing between.
    auto lit = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 200; ++x) count += (screen.at(x, y) & 0xFFFFFF) == 0xFFFFFF;
        return count;
    };
    EXPECT_GT(lit(22, 33), 20);
    EXPECT_EQ(lit(100, 160), 0);
    EXPECT_GT(lit(165, 176), 20);
}

}  // namespace
