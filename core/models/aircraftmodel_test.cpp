#include "core/models/aircraftmodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "engine/mini3d.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_value.h"

namespace {

// A part mesh of its own small record: "mesh <transparent> <count>" and count lines "x,y,z".
struct Drawn {
    // The id of the mesh drawn, or -1 - id for an environment pass. Part 0 thus becomes -1 and
    // part 2 becomes -3, so the two kinds of entry can't collide.
    int part;
    int destBlend;
    int depth;
    float alpha;
};
// Shared by all the meshes and emptied by the fixture's constructor. A test that draws several
// times must clear it between draws if it compares exact contents.
std::vector<Drawn> drawn;

class TestPart : public CPartMesh {
public:
    void load(CStream& stream) override {
        char line[CStream::kLineBufferSize];
        int transparentFlag = 0, count = 0;
        // Without a line, or with one that doesn't match, both numbers keep their zeros and the
        // part is an opaque mesh with no vertices.
        if (stream.nextLine(line, CStream::kMaxLine)) std::sscanf(line, "mesh %d %d", &transparentFlag, &count);
        transparent = transparentFlag != 0;
        // Stops at the stated count or at the end of the stream, whichever comes first, so it
        // takes no line beyond its own record.
        for (int i = 0; i < count && stream.nextLine(line, CStream::kMaxLine); ++i) {
            double x = 0, y = 0, z = 0;
            std::sscanf(line, "%lf,%lf,%lf", &x, &y, &z);
            vertices.push_back({x, y, z});
        }
    }
    void save(CStream& stream) override {
        // Same layout as load() reads, so a saved mesh can be loaded again; std::to_string gives
        // the coordinates six decimals.
        std::string text = "mesh " + std::to_string(transparent ? 1 : 0) + " " + std::to_string(vertices.size()) + "\n";
        for (const SVector& v : vertices)
            text += std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "\n";
        stream.writeBytes(text.data(), static_cast<std::uint32_t>(text.size()));
    }
    int vertexCount() const override { return static_cast<int>(vertices.size()); }
    // Unchecked: index must lie in 0 to vertexCount() - 1.
    SVector vertex(int index) const override { return vertices[index]; }
    bool isTransparent() const override { return transparent; }
    // Takes the renderer's state as it stands at the call, because draw() changes blending, depth
    // and alpha between parts.
    void render(float) override { drawn.push_back({id, CMini3D::destBlend, CMini3D::depthFlags, CMini3D::alpha}); }
    // Environment passes are told apart by a negative part number.
    void envMap() override { drawn.push_back({-1 - id, CMini3D::destBlend, CMini3D::depthFlags, CMini3D::alpha}); }

    // Set by build() only. Meshes of models read from text keep 0, so the drawing tests build
    // their models in memory.
    int id = 0;
    bool transparent = false;
    std::vector<SVector> vertices;
};

CPartMesh* makeTestPart() { return new TestPart; }

class AircraftModel : public ::testing::Test {
protected:
    // Setting the maker returns the one it replaces, which the destructor needs. This has to
    // happen before a model makes its parts, or the casts to TestPart would be wrong.
    AircraftModel() : previous_(setPartMeshMaker(&makeTestPart)) { drawn.clear(); }
    ~AircraftModel() override {
        setPartMeshMaker(previous_);
        // The renderer's state is static and outlives a test, so what a draw left there is reset
        // for the next one.
        CMini3D::resetState();
    }

    // Parts named by the letters, with the parents given; every part visible.
    void build(CAircraftModel& model, const std::vector<int>& parents, const char* names = "ABCDEFGH") {
        // Allocation comes first because it creates the meshes that part(i) returns below. The
        // string of names needs at least one letter for each parent given.
        model.allocMemory(static_cast<int>(parents.size()));
        for (int i = 0; i < model.partCount(); ++i) {
            const char name[2] = {names[i], 0};
            model.setPartName(i, name);
            model.setParent(i, parents[i]);
            model.setPartVisibility(i, 1.0f);
            static_cast<TestPart*>(model.part(i))->id = i;
        }
    }

    // Composes the three header lines, ending with the part count, in front of the part records.
    // The count is free to disagree with the body, which the test of fatal files uses.
    static std::string acm(int parts, const std::string& body) {
        return "CAircraftModel\n1\n" + std::to_string(parts) + "\n" + body;
    }
    static std::string part(const char* name, int parent, const std::string& keyLine = "0,0,0,0,0,0") {
        std::string text = std::string(name) + "\n1.000000\n" + std::to_string(parent) + "\nmesh 0 1\n1,2,3\n";
        for (int k = 0; k < 31; ++k) text += keyLine + "\n";
        return text;
    }
    // Text is taken by value because the stream needs a writable buffer, and the copy lives until
    // the read is done.
    static void readText(CAircraftModel& model, std::string text) {
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
        model.read(in);
    }

private:
    PartMeshMaker previous_;
};

TEST_F(AircraftModel, AKeyPosesThePartBetweenItsNeighbouringKeyframes) {
    CAircraftModel model;
    build(model, {-1});
    // Keyframe k holds x = 10k, and the 31 keyframes span 30 steps, so x should be 300 times the
    // key: 0.51 falls at 15.3 and gives 153. Keys outside 0 to 1 are stored as the nearer end.
    for (int k = 0; k < 31; ++k) {
        model.keyPosition(0, k) = SVector{10.0 * k, 0.0, 0.0};
        model.keyOrientation(0, k) = SVector{0.0, 0.01 * k, 0.0};
    }
    const struct {
        float key;
        double x;      // the position that follows
        float stored;  // the key kept
    } kCases[] = {
        {0.0f, 0.0, 0.0f},   {0.000003f, 0.0, 0.000003f}, {0.5f, 150.0, 0.5f}, {0.51f, 153.0, 0.51f},
        {1.0f, 300.0, 1.0f}, {1.5f, 300.0, 1.0f},         {-1.0f, 0.0, 0.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        model.setPartKeyByIndex(0, 0.75f, c.key);
        EXPECT_NEAR(model.position(0).x, c.x, 1e-3);
        float visibility = 0, key = 0;
        model.getPartStateByIndex(0, visibility, key);
        EXPECT_EQ(key, c.stored);
        EXPECT_EQ(visibility, 0.75f);
    }
    model.setPartKeyByIndex(0, 1.0f, 0.000003f);
    EXPECT_EQ(model.position(0).x, 0.0);  // keyframe 0 exactly, not a blend
    model.setPartKeyByIndex(0, 1.0f, 0.51f);
    EXPECT_NEAR(model.orientation(0).y, 0.153, 1e-4);  // 70 % of 0.15, 30 % of 0.16
    model.setPartKey("a", 1.0f, 0.0f);                 // names match whatever the letter case
    EXPECT_EQ(model.position(0).x, 0.0);
    // Index 5 in a model of one part checks that an index out of range is ignored.
    model.setPartKeyByIndex(5, 1.0f, 1.0f);  // past the parts: nothing
}

TEST_F(AircraftModel, KeyframeLinesHoldPitchBankHeadingAndAreWrittenBackSo) {
    CAircraftModel model;
    readText(model, acm(1, part("Body", -1, "1.000000,2.000000,3.000000,0.100000,0.200000,0.300000")));
    ASSERT_EQ(model.partCount(), 1);
    EXPECT_EQ(model.keyPosition(0, 7).z, 3.0);
    // The file's angles 0.1, 0.2, 0.3 end up in x, z and y: the second and third change places on
    // reading, and write() must change them back.
    EXPECT_FLOAT_EQ(model.keyOrientation(0, 7).x, 0.1f);
    EXPECT_FLOAT_EQ(model.keyOrientation(0, 7).y, 0.3f);
    EXPECT_FLOAT_EQ(model.keyOrientation(0, 7).z, 0.2f);
    EXPECT_EQ(model.position(0).x, 1.0);  // posed at keyframe 0

    CMemoryStream out(1 << 16, "none", 0, CStream::kTextMode);
    model.write(out);
    const std::string written(out.getData(), out.getLength());
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text.
    EXPECT_EQ(written.rfind("CAircraftModel\n1\n1\nBody\n1.000000\n-1\nmesh 0 1\n", 0), 0u);
    EXPECT_NE(written.find("\n1.000000,2.000000,3.000000,0.100000,0.200000,0.300000\n"), std::string::npos);
}

TEST_F(AircraftModel, BoundsCoverEveryPartInModelSpace) {
    CAircraftModel empty;
    readText(empty, acm(0, ""));
    SVector low, high;
    empty.getBounds(low, high);
    // With no vertex to cover, the box stays inside out, low at 99999 and high at -99999, so
    // callers can't treat it as a real extent.
    EXPECT_EQ(low.x, 99999.0);
    EXPECT_EQ(high.z, -99999.0);

    CAircraftModel model;
    readText(model, acm(2, part("Body", -1) + part("Flap", 0, "10,0,0,0,0,0")));
    model.getBounds(low, high);
    // The body's vertex stays at x = 1 while the flap's 1 is shifted by 10 to 11, so the two parts
    // set opposite ends of the box.
    EXPECT_EQ(low.x, 1.0);
    EXPECT_EQ(high.x, 11.0);  // the flap's vertex moved by its pose
}

TEST_F(AircraftModel, FilesTheModelCannotHoldAreFatal) {
    // The cases cover a count over the limit, a parent index equal to the count, a negative parent
    // other than -1, and two parts that are each other's parent. In the last, Door is named
    // because it comes first.
    const struct {
        std::string text;
        const char* message;
    } kCases[] = {
        {acm(101, ""), "CAircraftModel::allocMemory - Too many parts: requested 101, max is 100"},
        {acm(2, part("Body", -1) + part("Flap", 2)), "CAircraftModel: part Flap has no parent 2"},
        {acm(1, part("Body", -2)), "CAircraftModel: part Body has no parent -2"},
        {acm(2, part("Door", 1) + part("Hinge", 0)), "CAircraftModel: part Door is its own ancestor"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        // While this object lives, a fatal report arrives as a FatalError exception that the test
        // can catch and compare.
        ScopedFatalCatcher fatal;
        CAircraftModel model;
        try {
            readText(model, c.text);
            ADD_FAILURE() << "accepted";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(AircraftModel, DescendantsAreListedDepthFirst) {
    CAircraftModel model;
    build(model, {-1, 0, 0, 1, -1});  // A: B, C; B: D; E alone
    std::vector<int> below;
    model.listDescendants(0, below);
    // B's child D comes before B's sibling C, which gives 1, 3, 2; a listing by levels would give
    // 1, 2, 3.
    EXPECT_EQ(below, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(model.countDescendants(0), 3);
    EXPECT_EQ(model.countDescendantsByName("b"), 1);
    EXPECT_EQ(model.countDescendantsByName("nothing"), 5);  // everything under the roots
}

TEST_F(AircraftModel, APartsMatrixFollowsItsParents) {
    CAircraftModel model;
    build(model, {-1, 0});
    for (int k = 0; k < 31; ++k) {
        model.keyPosition(0, k) = SVector{0.0, 5.0, 0.0};
        model.keyPosition(1, k) = SVector{2.0, 0.0, 0.0};
    }
    model.setPartFrame("A", 0);
    model.setPartFrame("B", 0);
    // The point (0,0,1) gets 2 in x from B's own pose and 5 in y from its parent A, giving
    // (2,5,1).
    const SVector p = model.getPartMatrix(1).transformPoint(SVector{0.0, 0.0, 1.0});
    EXPECT_FLOAT_EQ(static_cast<float>(p.x), 2.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(p.y), 5.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(p.z), 1.0f);
    // Frames run from 0 to 30, so 31 is the first one refused.
    model.setPartFrame("B", 31);  // no such frame: nothing moves
    EXPECT_EQ(model.position(1).x, 2.0);
}

TEST_F(AircraftModel, HiddenPartsHideTheirChildrenAndLightsAreAdditive) {
    CAircraftModel model;
    build(model, {-1, 0, -1, 2, -1}, "BWlgL");  // B > W; l (light, transparent) > g; L (light, opaque)
    static_cast<TestPart*>(model.part(2))->transparent = true;
    // Hiding B must also remove W, which is itself visible. Of five parts, three remain to be
    // drawn.
    model.setPartVisibility(0, 0.0f);
    model.setPartVisibility(3, 0.5f);
    model.draw();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].part, 3);  // opaque pass: g under l, then L
    EXPECT_EQ(drawn[0].alpha, 0.5f);
    EXPECT_EQ(drawn[1].part, 4);
    EXPECT_EQ(drawn[1].destBlend, 1);
    EXPECT_EQ(drawn[2].part, 2);  // transparent pass
    EXPECT_EQ(drawn[2].destBlend, 1);
    EXPECT_EQ(drawn[2].depth, 0x41);
    // After drawing additive lights the model has to put the blend back, or whatever is drawn next
    // would inherit it.
    EXPECT_EQ(CMini3D::destBlend, 0);
}

// The replacement texture hook captures nothing, so it records the names it is asked for in this
// file-level list.
std::vector<std::string> boundTextures;

TEST_F(AircraftModel, TheEnvironmentSettingAddsAHalfAlphaCloudPassOverTheVisibleParts) {
    const STextureCache* const previousCache = &textureCache();
    // A copy of the current cache with one hook exchanged keeps the other entries working. The
    // earlier cache is set again at the end, before this local copy goes out of scope.
    STextureCache cache = *previousCache;
    cache.useTextureRef = [](STextureRef& ref, int) -> void* {
        boundTextures.emplace_back(ref.name);
        return nullptr;
    };
    setTextureCache(&cache);
    const ScopedValue<int> kept(environmentMap, 0);
    int& setting = environmentMap;
    CAircraftModel model;
    build(model, {-1, 0, -1, 2});  // A > B; C (hidden) > D
    model.setPartVisibility(2, 0.0f);

    const struct {
        int setting;
        bool suppressed;
        std::vector<int> drawn;  // part numbers; -1 - n the environment pass of part n
    } kCases[] = {
        {0, false, {0, 1}},
        {1, false, {0, 1, -1, -2}},
        {1, true, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.setting * 2 + c.suppressed);
        setting = c.setting;
        // Set anew for each case because a draw uses up the suppression.
        model.setSuppressExterior(c.suppressed ? 1 : 0);
        drawn.clear();
        boundTextures.clear();
        model.draw();
        std::vector<int> parts;
        for (const Drawn& d : drawn) {
            parts.push_back(d.part);
            EXPECT_EQ(d.alpha, d.part < 0 ? 0.5f : 1.0f);
        }
        EXPECT_EQ(parts, c.drawn);
        // The cloud texture is expected once for the whole pass, not once for each part, and not
        // at all when the exterior is suppressed.
        const bool pass = c.setting && !c.suppressed;
        EXPECT_EQ(boundTextures, pass ? std::vector<std::string>{"CLOUDENV.RAW"} : std::vector<std::string>{});
        EXPECT_EQ(CMini3D::alpha, 1.0f);
    }
    setTextureCache(previousCache);
}

int calls = 0;
void countCall(void* argument) { calls += *static_cast<int*>(argument); }

TEST_F(AircraftModel, DrawCallbacksRunAfterEveryDrawEvenWithTheExteriorSuppressed) {
    CAircraftModel model;
    build(model, {-1});
    int one = 1;
    // The result is the slot taken. Slots 0 to 3 exist, so the answer 4 below means that the
    // callback was not stored.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model.addDrawCallback(&countCall, &one), i);
    // countCall reads through its argument, so calling it with null would crash the test instead
    // of merely miscounting.
    EXPECT_EQ(model.addDrawCallback(&countCall, nullptr), 3);  // stored, never called
    EXPECT_EQ(model.addDrawCallback(&countCall, &one), 4);     // no slot left
    calls = 0;
    model.setSuppressExterior(1);
    model.draw();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(drawn.empty());
    // Suppression lasts for one draw: the flag is already down here, and the second draw below
    // shows the part again.
    EXPECT_EQ(model.isExteriorSuppressed(), 0);
    // One removal takes off all three registrations of the same function and argument, as the
    // count staying at 3 shows.
    model.removeDrawCallback(&countCall, &one);
    model.draw();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(AircraftModel, TheKeyframeModelRestoresStatesOnlyForEveryPart) {
    CKeyframeModel model;
    {
        ScopedFatalCatcher fatal;
        // The failed load still leaves an aircraft object behind, which the test then fills in
        // memory.
        EXPECT_THROW(model.load("missing.acm"), FatalError);
    }
    ASSERT_NE(model.aircraft(), nullptr);
    build(*model.aircraft(), {-1, 0});
    std::vector<SPartState> states;
    model.setPartKeyByIndex(1, 0.5f, 0.25f);
    model.captureStates(states);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].key, 0.25f);
    states[0].key = 1.0f;
    model.restoreStates(states);
    float visibility = 0, key = 0;
    model.getPartStateByIndex(0, visibility, key);
    EXPECT_EQ(key, 1.0f);
    // One state for two parts must be refused outright, since the states carry no part names and
    // are matched by position.
    states.pop_back();
    ScopedFatalCatcher fatal;
    try {
        model.restoreStates(states);
        ADD_FAILURE() << "accepted";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "CKeyframeModel: Unhandled condition");
    }
}

TEST_F(AircraftModel, AKeyframeManagerKeysEveryModelAndAsksOneByCode) {
    TempFolder folder;
    // Models are looked up in a "models" folder under the current one, so the temporary folder has
    // to be current while they load.
    ScopedCurrentFolder current(folder.path());
    folder.write("models/plane.acm", acm(3, part("Body", -1) + part("Gear", 0) + part("Door", 1)));
    auto loaded = [] {
        auto* model = new CKeyframeModel;
        model->load("plane.acm");
        return model;
    };
    CKeyframeModelManager manager;
    CKeyframeModel* models[] = {loaded(), loaded(), loaded()};
    manager.insertEntry("plane.acm", models[0], makeTag("comp"), 0);
    manager.insertEntry("plane.acm", models[1], makeTag("lod1"), 0);
    manager.insertEntry("plane.acm", models[2], makeTag("shdw"), 0);
    ASSERT_EQ(manager.getShadowModel(), models[2]);

    // Given without a code, the key goes to all three models, and the name matches in spite of its
    // letter case.
    manager.setPartKey("gear", 1.0f, 0.25f);
    for (CKeyframeModel* model : models) {
        float visibility = 0, key = 0;
        model->getPartState("Gear", visibility, key);
        EXPECT_EQ(key, 0.25f);
    }
    EXPECT_EQ(manager.findPartIndex("door", makeTag("comp")), 2);
    // An unknown code answers 0, which is also the index of the first part.
    EXPECT_EQ(manager.findPartIndex("door", makeTag("none")), 0);
    EXPECT_EQ(manager.countDescendantsByName("Body", makeTag("lod1")), 2);
    std::vector<int> below;
    manager.listDescendants(0, below, makeTag("comp"));
    EXPECT_EQ(below, (std::vector<int>{1, 2}));
}

TEST_F(AircraftModel, PartExtremesArePosedVerticesAndTheZeroPointWithoutThePart) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    // The flap's four corners, its pose 10 ft right of the body's.
    std::string flap = "Flap\n1.000000\n0\nmesh 0 4\n1,2,3\n-4,5,0\n2,-6,1\n0,1,-7\n";
    for (int k = 0; k < 31; ++k) flap += "10,0,0,0,0,0\n";
    folder.write("models/wing.acm", acm(2, part("Body", -1) + flap));
    auto* model = new CKeyframeModel;
    model->load("wing.acm");
    CKeyframeModelManager manager;
    manager.insertEntry("wing.acm", model, makeTag("comp"), 0);

    // Member pointers in the order the two block calls fill their six results: lowest x, y, z,
    // then highest x, y, z. This lets one loop compare all three ways of asking.
    const struct {
        SVector (CKeyframeModelManager::*point)(const char*, std::uint32_t) const;
        SVector expected;
    } kPoints[] = {
        {&CKeyframeModelManager::getPartMinX, {6, 5, 0}},   {&CKeyframeModelManager::getPartMinY, {12, -6, 1}},
        {&CKeyframeModelManager::getPartMinZ, {10, 1, -7}}, {&CKeyframeModelManager::getPartMaxX, {12, -6, 1}},
        {&CKeyframeModelManager::getPartMaxY, {6, 5, 0}},   {&CKeyframeModelManager::getPartMaxZ, {11, 2, 3}},
    };
    SVector block[6];
    manager.getPartExtremes("flap", block, makeTag("comp"));
    SVector to[6];
    manager.getPartExtremesTo("FLAP", to[0], to[1], to[2], to[3], to[4], to[5], makeTag("comp"));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const SVector& e = kPoints[i].expected;
        const auto point = kPoints[i].point;
        const SVector single = (manager.*point)("Flap", makeTag("comp"));
        const SVector* const answers[3] = {&block[i], &to[i], &single};
        for (const SVector* p : answers) {
            EXPECT_EQ(p->x, e.x);
            EXPECT_EQ(p->y, e.y);
            EXPECT_EQ(p->z, e.z);
        }
        // No such part, or no model of the code: the zero point, and the outputs untouched.
        const SVector none = (manager.*point)("Rudder", makeTag("comp"));
        EXPECT_EQ(none.x, 0.0);
        EXPECT_EQ((manager.*point)("Flap", makeTag("lod1")).x, 0.0);
    }
    SVector untouched[6];
    // Sevens differ from both the zero point and the flap's extremes, so any write to the outputs
    // would show.
    for (SVector& v : untouched) v = {7, 7, 7};
    manager.getPartExtremesTo("Rudder", untouched[0], untouched[1], untouched[2], untouched[3], untouched[4],
                              untouched[5], makeTag("comp"));
    EXPECT_EQ(untouched[3].y, 7.0);
    EXPECT_EQ(manager.getPartModel(1, makeTag("comp")), model->aircraft()->part(1));
    EXPECT_EQ(manager.getPartModel(1, makeTag("lod1")), nullptr);
}

}  // namespace
