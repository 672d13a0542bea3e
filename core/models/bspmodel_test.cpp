/*
 * Writes small ".bsp" files in memory, reads them back through a binary memory stream and checks
 * what the model kept, how it draws and what it refuses. Draws are watched from outside:
 * BspBoundTextures replaces the texture cache and lists the names bound, and markers left in the
 * layer's vertex list show which fields a draw wrote. BspFatalLog collects fatal reports while the
 * reader carries on, so a test can check both the message and what was read after it. Both helpers
 * record into static members that their constructors clear, so two of the same kind should not be
 * alive together.
 */
#include "core/models/bspmodel.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/models/testing/bsp_builder.h"
#include "core/models/testing/model_testing.h"
#include "engine/fixmatrix.h"
#include "engine/mrgl.h"
#include "engine/pipeline_seams.h"
#include "engine/polyscan.h"
#include "engine/testing/layer3d_state.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

// The texture cache of a draw: the names in the order the streams bind them.
struct BspBoundTextures {
    // Static because the cache table below holds plain functions, which have no object to record
    // into.
    static inline std::vector<std::string> names;
    static void* use(STextureRef& ref, int) {
        names.emplace_back(ref.name);
        return nullptr;
    }
    static void update(STextureRef&, const void*, int, int, const void*) {}
    static void updateBGRA(STextureRef&, const void*, int, int) {}
    // Claims every texture is present, so a draw does not depend on texture files.
    static bool loaded(STextureRef&) { return true; }
    static inline const STextureCache entries = {use, update, updateBGRA, loaded};
    // The cache in force is saved before the body replaces it, and the destructor puts it back.
    // Copying is deleted because a second copy would restore it twice.
    BspBoundTextures() : previous_(&textureCache()) {
        names.clear();
        setTextureCache(&entries);
    }
    ~BspBoundTextures() { setTextureCache(previous_); }
    BspBoundTextures(const BspBoundTextures&) = delete;
    BspBoundTextures& operator=(const BspBoundTextures&) = delete;

private:
    const STextureCache* previous_;
};

// Fatal reports kept in order while the reader goes on, as the program would past a debugger.
struct BspFatalLog {
    static inline std::vector<std::string> messages;
    // Returns to the code that reported instead of throwing, which is what lets reading go on to
    // the next node or tag.
    static void keep(const char* message, const char*, int) {
        messages.emplace_back(message);
        resetGtfoForTests();
    }
    // Members are built in declaration order, so folder_ exists before here_ takes its path. They
    // go in reverse, so the current folder is restored before the temporary one is destroyed.
    BspFatalLog() : previous_(useFatalHandler(&keep)), here_(folder_.path()) {
        messages.clear();
        resetGtfoForTests();
    }
    ~BspFatalLog() {
        useFatalHandler(previous_);
        resetGtfoForTests();
    }
    BspFatalLog(const BspFatalLog&) = delete;
    BspFatalLog& operator=(const BspFatalLog&) = delete;

private:
    FatalHandler previous_;
    TempFolder folder_;
    ScopedCurrentFolder here_;
};

// The stream reads a local copy of the file, and both end with this function, so the returned
// model must hold no pointer into them.
std::unique_ptr<CBSPModel> readBspModel(const std::string& file) {
    std::string bytes = file;
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kBinaryMode);
    auto model = std::make_unique<CBSPModel>();
    model->read(in);
    return model;
}

// Coordinates are model units, 256 to the foot: a square two feet on a side, flat at z = 10 feet.
const std::vector<BSPFileBuilder::Triple> kBspSquare = {
    {-256, -256, 2560}, {256, -256, 2560}, {256, 256, 2560}, {-256, 256, 2560}};

// A root splitting x = 0 with a texture record per node, so a draw's binds show its order.
BSPNodeSpec bspNamedTree(float d) {
    BSPNodeSpec root;
    root.withPlane(1.0f, 0.0f, 0.0f, d).withStream(bspStream({bspTextureRecord("root.raw"), bspTriangle(0, 1, 2)}));
    // A bare texture record is enough to mark when a child is visited, since its bind goes into
    // the list of names.
    root.addFront().withStream(bspStream({bspTextureRecord("front.raw")}));
    root.addBack().withStream(bspStream({bspTextureRecord("back.raw")}));
    return root;
}

// The textures bound, in order; `intensity` (when given) is entry 0's, set to 777 before.
std::vector<std::string> bspDrawnFrom(CBSPModel& model, std::int32_t eyeX, std::int32_t* intensity = nullptr) {
    // The frame and the cache stay in place until the return value has been copied from the static
    // list.
    ScopedLayerFrame frame(32);
    BspBoundTextures bound;
    eyeOffset[0] = eyeX;
    eyeOffset[1] = eyeOffset[2] = 0;
    // 777 is a marker: finding it after the draw means nothing lit the vertex.
    vertexList3D[0].rest[kPolyA] = 777;
    model.draw();
    if (intensity) *intensity = vertexList3D[0].rest[kPolyA];
    return BspBoundTextures::names;
}

// The far side of each plane draws first; an eye exactly on the plane counts as in front.
TEST(BSPModel, TheFarSideOfEachPlaneDrawsFirst) {
    struct Case {
        std::int32_t eyeX;  // model units
        float d;            // feet
        std::vector<std::string> order;
    };
    // Planes are in feet and the eye in model units, so 512 is 2 feet and lies exactly on d = 2.
    // 768 is 3 feet and in front, 256 is 1 foot and behind, and -1 against 0 is behind by 1/256
    // foot.
    const Case cases[] = {
        {512, 2.0f, {"back.raw", "root.raw", "front.raw"}},  // on the plane
        {768, 2.0f, {"back.raw", "root.raw", "front.raw"}},  // in front
        {256, 2.0f, {"front.raw", "root.raw", "back.raw"}},  // behind
        {-1, 0.0f, {"front.raw", "root.raw", "back.raw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.eyeX) + " against " + std::to_string(c.d));
        auto model = readBspModel(BSPFileBuilder().vertices(kBspSquare).root(bspNamedTree(c.d)).end().bytes());
        EXPECT_EQ(bspDrawnFrom(*model, c.eyeX), c.order);
    }
}

// Each vertex goes to its entry of the layer's vertex list with the object's draw value;
// only a normal table lights them.
TEST(BSPModel, VerticesTransformAndOnlyANormalTableLightsThem) {
    for (bool withNormals : {false, true}) {
        SCOPED_TRACE(withNormals ? "with ibin" : "without ibin");
        BSPFileBuilder file;
        file.vertices(kBspSquare);
        // One normal for each of the four vertices, because a shorter table would be refused and
        // the model would count as having none.
        if (withNormals) file.normals({{0, 0, -0x10000}, {0, 0, -0x10000}, {0, 0, -0x10000}, {0, 0, -0x10000}});
        auto model = readBspModel(file.root(bspNamedTree(0.0f)).end().bytes());
        EXPECT_EQ(model->hasNormals(), withNormals);
        ScopedLayerFrame frame(32);
        BspBoundTextures bound;
        // Both fields start at the marker so that a written value can be told from one left alone.
        for (int i = 0; i < 4; ++i) vertexList3D[i].rest[kPolyA] = vertexList3D[i].rest[kPolyD] = 777;
        // Differs from the marker, so finding 5 in kPolyD proves that the draw stored the fog
        // level there.
        fogLevel = 5;
        model->draw();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(vertexList3D[i].rest[kPolyD], 5);
            // The expected position comes from the same transform under the same frame, so it has
            // to be computed while `frame` is alive.
            SPolygonVertex expected{};
            transformPoint(expected, kBspSquare[static_cast<std::size_t>(i)].data());
            EXPECT_EQ(vertexList3D[i].rest[kPolySx], expected.rest[kPolySx]);
            if (withNormals)
                EXPECT_EQ(vertexList3D[i].rest[kPolyA], computeVertexIntensity(0, 0, -0x10000));
            else
                EXPECT_EQ(vertexList3D[i].rest[kPolyA], 777) << "intensities untouched";
        }
    }
}

TEST(BSPModel, StreamsAreMeasuredAndReadWithTheirEndWord) {
    BSPNodeSpec root;
    // A stream of nothing but its end word measures 4 bytes yet counts as having no polygons.
    root.withPlane(0.0f, 1.0f, 0.0f, 0.5f).withStream({0});
    root.addFront().withPlane(0.0f, 0.0f, 1.0f, 9.0f);  // no stream at all
    auto model = readBspModel(BSPFileBuilder().vertices(kBspSquare).root(root).end().bytes());
    ASSERT_NE(model->root(), nullptr);
    EXPECT_EQ(model->root()->streamBytes(), 4u);
    EXPECT_FALSE(model->root()->hasPolygons());
    // What follows the empty stream still reads.
    ASSERT_NE(model->root()->front, nullptr);
    EXPECT_FLOAT_EQ(model->root()->front->d, 9.0f);
    EXPECT_TRUE(bspDrawnFrom(*model, 0).empty());

    // Texture and polygon records of every kind, one after the other.
    std::vector<std::vector<std::int32_t>> records = {bspTextureRecord("a.raw")};
    for (int op : {14, 17, 24, 30, 34, 41, 51, 52, 56, 62}) records.push_back(bspTriangle(0, 1, 2, op));
    std::vector<std::int32_t> words;
    for (const auto& r : records) words.insert(words.end(), r.begin(), r.end());
    words.push_back(0);
    BSPNodeSpec full;
    // The back node comes straight after the long stream in reading order, so a stream measured
    // too short or too long would spoil the plane checked below.
    full.withStream(words).addBack().withPlane(1.0f, 2.0f, 3.0f, 4.0f);
    auto every = readBspModel(BSPFileBuilder().vertices(kBspSquare).root(full).end().bytes());
    // The kept words include the closing 0, which loops over the records rely on to stop.
    EXPECT_EQ(every->root()->polygons, words);
    ASSERT_NE(every->root()->back, nullptr);
    EXPECT_FLOAT_EQ(every->root()->back->c, 3.0f);
}

TEST(BSPModel, RecordsOtherThanTexturesAndPolygonsStop) {
    for (std::vector<std::int32_t> record : {std::vector<std::int32_t>{22, 2, 0, 1}, {10, 5}, {2, 0, 1, 0, 0, 0}}) {
        SCOPED_TRACE(record[0]);
        // The end word is present, so the report is about the record's type and not about a
        // missing end.
        record.push_back(0);
        BSPNodeSpec root;
        root.withStream(record);
        const std::string file = BSPFileBuilder().vertices(kBspSquare).root(root).end().bytes();
        EXPECT_FATAL(readBspModel(file), "Polygon expected in MRGL stream");
    }
}

// A record is passed by seeking, whatever its size; what does not check is refused with the
// reason, and the model reads on without it.
TEST(BSPModel, StreamsAndTablesThatDoNotCheckAreRefused) {
    // Six header words and three per corner make 906 words. The corners name vertices 0 to 3, all
    // of them valid, so the count of 300 alone is at fault.
    std::vector<std::int32_t> large = {14, 300, 0, 0, 0, 0};
    for (int i = 0; i < 300; ++i) large.insert(large.end(), {i % 4, 0, 0});
    struct Case {
        const char* label;
        std::vector<std::int32_t> stream;
        std::vector<BSPFileBuilder::Triple> normals;
        std::string message;
        bool streamKept, normalsKept;
    };
    const std::vector<BSPFileBuilder::Triple> three = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const std::vector<BSPFileBuilder::Triple> four = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // With four vertices, 4 is the first index past the table and -1 lies before it. The last case
    // names vertex 3 properly but brings three normals for four vertices, so it loses the normals
    // and keeps the stream.
    const Case cases[] = {
        {"a face of 300 corners", bspStream({large}), four, "MRGL list refused at byte 0: a face of 300 vertices",
         false, true},
        {"a corner past the table", bspStream({bspTriangle(0, 1, 4)}), four,
         "BSP polygon names a vertex past the 4 of its table", false, true},
        {"a negative corner", bspStream({bspTriangle(0, -1, 2)}), four,
         "MRGL list refused at byte 0: a face index past the vertex list", false, true},
        {"ibin shorter than vbin", bspStream({bspTriangle(0, 1, 3)}), three,
         "BSP normal table shorter than its vertex table", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BspFatalLog log;
        BSPNodeSpec root;
        // The front node's distance of 7 shows that reading resumed at the right byte after the
        // refused part.
        root.withStream(c.stream).addFront().withPlane(0.0f, 0.0f, 0.0f, 7.0f);
        // The normals come before the vertices here, so their lengths cannot be compared until
        // both tables are read.
        auto model = readBspModel(BSPFileBuilder().normals(c.normals).vertices(kBspSquare).root(root).end().bytes());
        ASSERT_EQ(BspFatalLog::messages.size(), 1u);
        EXPECT_EQ(BspFatalLog::messages[0], c.message);
        EXPECT_EQ(model->root()->hasPolygons(), c.streamKept);
        EXPECT_EQ(model->hasNormals(), c.normalsKept);
        ASSERT_NE(model->root()->front, nullptr);
        EXPECT_FLOAT_EQ(model->root()->front->d, 7.0f);
        EXPECT_EQ(model->vertexCount(), 4);
    }
}

TEST(BSPModel, FilesThatEndEarlyOrOverstateATableAreRefused) {
    const std::string whole = BSPFileBuilder().vertices(kBspSquare).root(bspNamedTree(0.0f)).end().bytes();
    // The tag's closing zero is appended by hand, since adding the literal stops before it. The
    // cuts below are counted from the byte after that zero, in the first stream of the file.
    const std::string streamStart = std::string("<mrgl>") + '\0';
    struct Case {
        const char* label;
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {"a stream cut inside a record", whole.substr(0, whole.find(streamStart) + streamStart.size() + 30),
         "MRGL stream without its end"},
        {"a stream without its end word", whole.substr(0, whole.find(streamStart) + streamStart.size() + 24),
         "MRGL stream without its end"},
        {"a table longer than the file", BSPFileBuilder().tag("vbin").word(1200).word(5).bytes(),
         "BSP table of 1200 bytes past the end of the file"},
        {"a negative table", BSPFileBuilder().tag("ibin").word(-12).bytes(),
         "BSP table of -12 bytes past the end of the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BspFatalLog log;
        auto model = readBspModel(c.file);
        // A damaged file may lead to further reports, so the first one alone is compared.
        ASSERT_FALSE(BspFatalLog::messages.empty());
        EXPECT_EQ(BspFatalLog::messages[0], c.message);
        // A vertex takes 12 bytes, so a count that would not fit in the file means a table was
        // believed beyond its data.
        EXPECT_EQ(model->vertexCount() * 12 <= static_cast<int>(c.file.size()), true);
    }
    BspFatalLog log;
    // 30001 vertices make 360012 bytes, and the resize supplies them all, so the vertex limit is
    // reported and not the end of the file.
    std::string many = BSPFileBuilder().tag("vbin").word(12 * 30001).bytes();
    many.resize(many.size() + 12 * 30001);
    // The table is refused whole instead of being cut to 30000 entries.
    EXPECT_EQ(readBspModel(many)->vertexCount(), 0);
    ASSERT_FALSE(BspFatalLog::messages.empty());
    EXPECT_EQ(BspFatalLog::messages[0], "BSP model with more than 30000 vertices");
}

// The box comes from the vertex table in feet, the radius is its largest extent; bytes past
// the last whole triple are passed over.
TEST(BSPModel, BoundsComeFromTheMeasuredVertexTable) {
    BSPFileBuilder file;
    file.tag("vbin").word(3 * 12 + 5);
    for (const auto& t : std::vector<BSPFileBuilder::Triple>{{-512, 128, 2560}, {1024, -256, 256}, {0, 0, 0}})
        file.word(t[0]).word(t[1]).word(t[2]);
    // These are the five stray bytes of the 41 announced. They look like the start of a tag, so a
    // reader resuming at byte 36 would trip on them and could lose the root.
    const std::string bytes = file.raw("<endo").root(bspNamedTree(0.0f)).end().bytes();
    auto model = readBspModel(bytes);
    EXPECT_EQ(model->vertexCount(), 3);
    // In x, -512 and 1024 units give -2 and 4 feet, so the size is 6. In z, the third vertex puts
    // the low side at 0 and 2560 units put the high side at 10.
    SVector low, high;
    model->getBoundingBox(low, high);
    EXPECT_DOUBLE_EQ(low.x, -2.0);
    EXPECT_DOUBLE_EQ(low.y, -1.0);
    EXPECT_DOUBLE_EQ(low.z, 0.0);
    EXPECT_DOUBLE_EQ(high.x, 4.0);
    EXPECT_DOUBLE_EQ(high.y, 0.5);
    EXPECT_DOUBLE_EQ(high.z, 10.0);
    double dx, dy, dz;
    model->getSize(dx, dy, dz);
    EXPECT_DOUBLE_EQ(dx, 6.0);
    EXPECT_DOUBLE_EQ(dy, 1.5);
    EXPECT_FLOAT_EQ(model->getRadius(), 10.0f);
    ASSERT_NE(model->root(), nullptr) << "the root after the stray bytes reads";
    EXPECT_FLOAT_EQ(CBSPModel().getRadius(), 0.0f);
    // The segment runs through the box checked above and still counts as no hit.
    EXPECT_FALSE(model->segmentHits({0, 0, -100}, {0, 0, 100}));
}

// A clone has tables and tree of its own and draws as the original did, after it is gone.
TEST(BSPModel, AClonedModelDrawsAsTheOriginal) {
    for (bool withNormals : {false, true}) {
        SCOPED_TRACE(withNormals);
        BSPFileBuilder file;
        file.vertices(kBspSquare);
        if (withNormals) file.normals({{0, 0x10000, 0}, {0, 0x10000, 0}, {0, 0x10000, 0}, {0, 0x10000, 0}});
        auto model = readBspModel(file.root(bspNamedTree(1.0f)).end().bytes());
        model->registerModel("tower.bsp");
        const std::vector<std::string> original = bspDrawnFrom(*model, 0);
        std::unique_ptr<CBSPModel> copy(static_cast<CBSPModel*>(model->clone()));
        // The original goes before the clone draws, so tables or nodes shared between them would
        // be used after they were freed.
        model.reset();
        EXPECT_STREQ(copy->name(), "tower.bsp");
        EXPECT_EQ(copy->referenceCount(), 1);
        EXPECT_EQ(copy->hasNormals(), withNormals);
        // The square measures 2 by 2 by 0 feet, so the radius is 2; its distance of 10 feet along
        // z does not count.
        EXPECT_FLOAT_EQ(copy->getRadius(), 2.0f);
        std::int32_t intensity = 0;
        EXPECT_EQ(bspDrawnFrom(*copy, 0, &intensity), original);
        EXPECT_EQ(intensity != 777, withNormals) << "lit only by a normal table of its own";
    }
}

TEST(BSPModel, CopyFromFillsAMissingNormalTableWithZeros) {
    auto source = readBspModel(BSPFileBuilder().vertices(kBspSquare).root(bspNamedTree(0.0f)).end().bytes());
    CBSPModel target;
    // A clone of a model without normals stays without them, as tested above, while copyFrom
    // leaves its target reporting a table.
    target.copyFrom(*source);
    EXPECT_TRUE(target.hasNormals());
    EXPECT_EQ(target.vertexCount(), 4);
    ASSERT_NE(target.root(), nullptr);
    EXPECT_NE(target.root(), source->root());
    EXPECT_EQ(target.root()->back->polygons, source->root()->back->polygons);
}

TEST(BSPModel, LoadsFromTheModelsFolderAndListsItsFiles) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    ScopedModelRegistry registry;
    registry.add(category::modl, makeTag("bspm"), &newObject<CBSPModel>);
    // Written without end(), unlike the files of the other tests, so reading must also stop
    // properly at the end of the file.
    folder.write("models/tower.bsp", BSPFileBuilder().vertices(kBspSquare).root(bspNamedTree(0.0f)).bytes());
    // The one palette on disk, which is why the list expected below has an .ACT name for FRONT and
    // for no other texture.
    folder.write("art/FRONT.ACT", "palette");
    CModel* model = createModelByExtension("tower.bsp");
    ASSERT_NE(dynamic_cast<CBSPModel*>(model), nullptr);
    EXPECT_TRUE(model->isShared());
    EXPECT_EQ(createModelByExtension("TOWER.BSP"), model) << "shared by name";
    EXPECT_EQ(model->referenceCount(), 2);
    StringList files;
    model->collectFileNames(files);
    std::vector<std::string> names;
    // Entries are numbered from 1, so the loop runs up to and including count().
    for (std::uint32_t i = 1; i <= files.count(); ++i) names.emplace_back(files.at(i)->text());
    // Root first, then front before back.
    EXPECT_EQ(names, (std::vector<std::string>{"models\\tower.bsp", "art\\ROOT.RAW", "art\\FRONT.RAW", "art\\FRONT.ACT",
                                               "art\\BACK.RAW"}));
    // Two creations returned the same model and raised its count to 2, so it takes two releases.
    model->release();
    model->release();
    CBSPModel missing;
    EXPECT_FATAL(missing.load("none.bsp"), "Could not open file .\\models\\none.bsp");
}

TEST(BSPModel, TheTreeDumpsItsFrontChainsAlongALine) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    BSPNodeSpec root = bspNamedTree(0.0f);
    root.front->addFront();
    root.back->addBack();
    auto model = readBspModel(BSPFileBuilder().vertices(kBspSquare).root(root).end().bytes());
    model->dumpTree();
    // An entry is a two-digit level, a colon, eight hex digits and two spaces, 13 characters in
    // all. The same width serves as the indent per level, so the root's back starts under the
    // first front.
    const std::string id = "[0-9a-f]{8}  ";
    const std::string pad(13, ' ');
    const std::regex expected("00:" + id + "01:" + id + "02:" + id + "\n" + pad + "01:" + id + "\n" + pad + pad +
                              "02:" + id + "\n");
    EXPECT_TRUE(std::regex_match(folder.read("debug.txt"), expected)) << folder.read("debug.txt");
}

TEST(BSPModel, TreesDeeperThanTheLimitAreRefused) {
    BspFatalLog log;
    BSPNodeSpec root;
    BSPNodeSpec* at = &root;
    // The root and kMaxDepth + 5 fronts make six levels more than the limit.
    for (int i = 0; i < CBSPNode::kMaxDepth + 5; ++i) at = &at->addFront();
    auto model = readBspModel(BSPFileBuilder().vertices(kBspSquare).root(root).end().bytes());
    ASSERT_FALSE(BspFatalLog::messages.empty());
    EXPECT_EQ(BspFatalLog::messages[0], "BSP tree deeper than 1024 levels");
    int depth = 0;
    // The levels up to the limit survive, with the root counted as the first.
    for (const CBSPNode* n = model->root(); n; n = n->front) ++depth;
    EXPECT_EQ(depth, CBSPNode::kMaxDepth);
}

}  // namespace
