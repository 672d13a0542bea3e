/*
 * Tests the list interpreter and its checker by building small lists, running them and reading
 * back the layer's global state. Many tests load one square into entries 0 to 3 and then add the
 * records they are about. Each drawing test sets up a scoped frame, and recorders stand in for the
 * renderer or the texture cache where flag words and names tell more than pixels. The validator
 * tests match the reasons given for broken lists, then check, draw and compare the seed lists with
 * the stored corpus.
 */
#include "engine/mrgl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/framebuffer.h"
#include "engine/layer3d.h"
#include "engine/polyclip.h"
#include "engine/renderer.h"
#include "engine/testing/layer3d_state.h"
#include "engine/testing/mrgl_builder.h"
#include "support/testing/fatal_testing.h"
#include "engine/engineworld.h"

namespace {

using Plane = MRGLBuilder::Plane;
// An all-zero plane counts as facing the eye, so faces using it always get as far as gathering
// their indices.
const Plane kNoPlane = {0, 0, 0, 0};
// A plane in 16.16: the normal is -1 along z and the last word is -1000, which fits the square at
// z = 1000 because -1 * 1000 = -1000. kAwayFromEye is the same plane with its signs turned.
const Plane kTowardEye = {0, 0, -0x10000, -1000 * 0x10000};
const Plane kAwayFromEye = {0, 0, 0x10000, 1000 * 0x10000};
const std::vector<MRGLBuilder::Point> kSquarePoints = {
    {-400, -400, 1000}, {400, -400, 1000}, {400, 400, 1000}, {-400, 400, 1000}};
const std::vector<std::int32_t> kQuad = {0, 1, 2, 3};

// A list that loads the square as entries 0..3, then what the test adds.
MRGLBuilder squareList() {
    MRGLBuilder b;
    b.vertices(0, kSquarePoints);
    return b;
}

// A texture cache that records the names it is asked to bind and gives each a slot of 40
// plus the count of binds so far.
struct TextureRecorder {
    // Static because the cache table holds plain function pointers, which have no object to work
    // on. The constructor clears the list, so a test starts with no names from the one before.
    static inline std::vector<std::string> names;
    static void* use(STextureRef& ref, int) {
        names.emplace_back(ref.name);
        // Counted after the name is added, so the first bind gives slot 41.
        ref.hint = 40 + static_cast<int>(names.size());
        return nullptr;
    }
    static void update(STextureRef&, const void*, int, int, const void*) {}
    static void updateBGRA(STextureRef&, const void*, int, int) {}
    static bool loaded(STextureRef&) { return true; }
    static inline const STextureCache entries = {use, update, updateBGRA, loaded};
    TextureRecorder() {
        names.clear();
        setTextureCache(&entries);
    }
};

TEST(MRGLList, FatalRecordsStopWithTheirMessages) {
    ScopedLayerFrame f(32);
    struct Case {
        std::vector<std::int32_t> list;
        const char* message;
    };
    const std::vector<std::int32_t> tooMany = [] {
        // One vertex more than a record may hold. The list carries the words for all 30,001 points
        // and an end record, so it is the count that stops it and not missing data.
        std::vector<std::int32_t> w = {2, 0, kMRGLMaxVertices + 1};
        w.resize(w.size() + 3 * (kMRGLMaxVertices + 1), 5);
        w.push_back(0);
        return w;
    }();
    // 67 and -1 lie outside the opcode table, while 9 and 64 are gaps inside it and give the other
    // message. The list with 64 opens with a valid colour record, so the walk has to step over 8
    // bytes to find it.
    const Case cases[] = {
        {{67, 0}, "Bad code!"},
        {{-1, 0}, "Bad code!"},
        {{9, 0, 0}, "Bad MRGL struct"},
        {{10, 3, 64, 0}, "Bad MRGL struct"},
        {{38, 0}, "MRGL_KEYSCRIPT not supported"},
        {{7, -2, 0, 0, 0, 0, 0}, "Bad MRGL struct"},  // a count that steps backwards
        {tooMany, "vlist - too many verticies"},
    };
    // Each case is taken by copy because drawMRGL needs a list it can write to.
    for (Case c : cases) EXPECT_FATAL(drawMRGL(c.list.data()), c.message);
    EXPECT_FATAL(drawMRGL(nullptr), "Bad pointer!");
}

TEST(MRGLList, AnEmptyListDrawsNothingAndLeavesClippingOn) {
    ScopedLayerFrame f(32);
    // Starts at 0 so that the 1 seen afterwards must come from the end of the list.
    needsClipping = 0;
    std::int32_t list[1] = {0};
    drawMRGL(list);
    EXPECT_EQ(needsClipping, 1);
    EXPECT_TRUE(f.frame.lit().empty());
}

TEST(MRGLList, VertexListsTransformIntoTheirEntriesWithTheFogLevel) {
    ScopedLayerFrame f(32);
    fogLevel = 0x1234;
    struct Case {
        MRGLBuilder::Point point;
        std::uint32_t screenX;  // the projected column, or the outcode word
    } cases[] = {
        {{100, 100, 100}, (31 + 32) << 16},  // on the plane x = z: inside
        {{101, 0, 100}, 0x80000001u},        // one unit past it
        {{0, 0, 0}, 0x80000010u},            // on the eye plane
    };
    for (const Case& c : cases) {
        MRGLBuilder b;
        b.vertices(10, {{0, 0, 100}, c.point}).end();
        drawMRGL(b.data());
        // The fog level is stored for points outside the view too, as two of the three cases are.
        EXPECT_EQ(vertexList3D[11].rest[kPolyD], 0x1234);
        EXPECT_EQ(static_cast<std::uint32_t>(vertexList3D[11].rest[kPolySx]), c.screenX);
    }
    // A record of all 30,000 entries is taken whole.
    MRGLBuilder all;
    // Uses the largest allowed count from entry 0, the one start at which it fits the vertex list.
    all.vertices(0, std::vector<MRGLBuilder::Point>(kMRGLMaxVertices, {1, 2, 300})).end();
    drawMRGL(all.data());
    EXPECT_EQ(vertexList3D[kMRGLMaxVertices - 1].z, 300);
}

TEST(MRGLList, RecordsReachingPastTheVertexListWriteNothing) {
    ScopedLayerFrame f(32);
    PolygonRecorder recorder;
    rendererActive = 1;
    // Marks the last entry. The vertex and texel records below start on it with a count of 2, so
    // their first item alone would fit; finding 77 and 88 afterwards shows that such a record is
    // dropped whole.
    vertexList3D[kVertexListSize - 1].z = 77;
    vertexList3D[kVertexListSize - 1].rest[kPolyU] = 88;
    MRGLBuilder b = squareList();
    b.vertices(kVertexListSize - 1, {{0, 0, 500}, {0, 0, 500}});
    b.texels(kVertexListSize - 1, {{1, 1}, {2, 2}});
    b.uValues(-1, {5, 5});
    b.normals(kVertexListSize, {{0, 0, 0x10000}});
    // One bad index is enough to drop a face, even when the other three name loaded vertices.
    b.face(7, kNoPlane, {0, 1, 2, kVertexListSize});
    b.texturedFace(30, kNoPlane, {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}});
    b.lineStrip({0, kVertexListSize + 5});
    b.end();
    drawMRGL(b.data());
    EXPECT_EQ(vertexList3D[kVertexListSize - 1].z, 77);
    EXPECT_EQ(vertexList3D[kVertexListSize - 1].rest[kPolyU], 88);
    // The recorder would catch a polygon sent to the renderer, and the frame would show pixels
    // drawn by the line strip.
    EXPECT_TRUE(PolygonRecorder::polygons.empty());
    EXPECT_TRUE(f.frame.lit().empty());
}

struct FlagCase {
    const char* what;
    std::int32_t op;
    bool textured;
    // In the units of the alpha record, where 0x8000 stands for a level of 128 and 0xFF00 counts
    // as opaque.
    std::int32_t alpha;  // the list sets it first
    int flags, kind;
};

// Each face kind's flag word and shading kind, where a setting decides between two.
TEST(MRGLList, FaceKindsDrawWithTheirFlagWordAndShadingKind) {
    const FlagCase cases[] = {
        {"flat lit", 5, false, 0xFF00, 0x10, 0},
        {"white coloured", 6, false, 0xFF00, 0x204, 0},
        {"gouraud", 8, false, 0xFF00, 0x05, 4},
        {"opaque masked sets alpha", 15, false, 0x8000, 0x03, 0},
        {"lit texture, opaque", 17, true, 0xFF00, 0x13, 0},
        {"lit texture, translucent", 17, true, 0x8000, 0x33, 0},
        {"perspective white", 37, false, 0xFF00, 0x20D, 5},
        {"depth masked, opaque", 55, false, 0xFF00, 0xC3, 1},
        {"depth masked, alpha 128", 55, false, 0x8000, 0xE3, 1},
        {"clamped texture, opaque", 56, true, 0xFF00, 0xD3, 1},
        {"clamped texture, translucent", 56, true, 0x100, 0xF3, 1},
        {"two passes with a renderer", 58, false, 0xFF00, 0x28D, 0},
        {"two passes, perspective", 59, false, 0xFF00, 0x28D, 5},
        {"translucent coloured", 63, false, 0xFF00, 0x267, 1},
        {"batch kind, batch closed", 66, false, 0xFF00, 0x1E7, 1},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new frame for each case keeps the alpha and the polygons of one from reaching the
        // next. No batch is opened, so kind 66 goes straight to the renderer.
        ScopedLayerFrame f(32);
        PolygonRecorder recorder;
        rendererActive = 1;
        MRGLBuilder b = squareList();
        b.alpha(c.alpha);
        if (c.textured)
            b.texturedFace(c.op, kTowardEye, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
        else
            b.face(c.op, kTowardEye, kQuad);
        drawMRGL(b.end().data());
        ASSERT_EQ(PolygonRecorder::polygons.size(), 1u);
        EXPECT_EQ(PolygonRecorder::polygons[0].flags, c.flags);
        EXPECT_EQ(PolygonRecorder::polygons[0].kind, c.kind);
    }
}

TEST(MRGLList, SettingsChooseBetweenFlatAndTexturedForms) {
    ScopedLayerFrame f(32);
    PolygonRecorder recorder;
    rendererActive = 1;
    int& flatShade = flatShadeFlag;  // put back by the frame
    flatShade = 1;
    const std::vector<MRGLBuilder::Texel> texels = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // Draws one textured face of the given opcode and returns its flag word. The recorder is
    // cleared first, so polygons[0] belongs to the latest call, which the colour and kind checks
    // below rely on.
    auto flagsOf = [&](std::int32_t op) {
        PolygonRecorder::polygons.clear();
        MRGLBuilder b = squareList();
        b.color(-9).texturedFace(op, kTowardEye, texels);
        drawMRGL(b.end().data());
        EXPECT_EQ(PolygonRecorder::polygons.size(), 1u) << op;
        return PolygonRecorder::polygons.empty() ? -1 : PolygonRecorder::polygons[0].flags;
    };
    EXPECT_EQ(flagsOf(34), 0xD0);
    // Colour -9 selects table index 9, repeated here in all four bytes.
    EXPECT_EQ(PolygonRecorder::polygons[0].color, 0x09090909u);
    EXPECT_EQ(flagsOf(52), 0xC0);
    flatShade = 0;
    EXPECT_EQ(flagsOf(34), 0xD1);
    EXPECT_EQ(PolygonRecorder::polygons[0].kind, 3);
    EXPECT_EQ(flagsOf(52), 0xC1);
    EXPECT_EQ(flagsOf(41), 0xC5);
    // Any level other than 0 adds flag 0x08, turning 0xC5 into 0xCD.
    fogLevel = 1;
    EXPECT_EQ(flagsOf(41), 0xCD);
}

TEST(MRGLList, TexturedKindsHoldTheirTexelsInsideTheTexture) {
    struct Case {
        const char* what;
        std::int32_t op;
        int renderer;
        std::int32_t textureEdge;
        std::int32_t u;
        std::int32_t expected;
    } cases[] = {
        {"17, software, u 0", 17, 0, 256, 0, 0x10000},
        {"17, renderer, u 0", 17, 1, 256, 0, 0x20000},
        {"17, software, u past", 17, 0, 256, 0x7FFFFFFF, 0xFEFFFF},
        {"17, renderer, u past", 17, 1, 256, 0x1000000, 0xFDFFFF},
        {"51, 64 texels", 51, 0, 64, 0, 0x40000},
        {"51, 256 texels", 51, 0, 256, 0, 0x10000},
        {"56, 64 texels, past", 56, 0, 64, 0x1000000, 0xFBFFFF},
        {"30 keeps what it is given", 30, 0, 256, -5, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLayerFrame f(32);
        PolygonRecorder recorder;
        rendererActive = c.renderer;
        // Set by hand instead of binding a texture; kinds 51 and 56 choose their margin by it,
        // with 64 still counting as small.
        textureSizeWords[0] = c.textureEdge;
        MRGLBuilder b = squareList();
        // The first vertex carries the value under test in both u and v. The limits show in the
        // vertex list because gathering the face writes the held texels back there.
        b.texturedFace(c.op, kNoPlane, {{0, c.u, c.u}, {1, 0x20000, 0x20000}, {2, 0x20000, 0x20000}});
        drawMRGL(b.end().data());
        EXPECT_EQ(vertexList3D[0].rest[kPolyU], c.expected);
        EXPECT_EQ(vertexList3D[0].rest[kPolyV], c.expected);
    }
}

TEST(MRGLList, FacesTurnedAwayAreCountedButNotDrawn) {
    ScopedLayerFrame f(32);
    MRGLBuilder b = squareList();
    b.color(-7).face(5, kAwayFromEye, kQuad).face(7, kAwayFromEye, kQuad);
    drawMRGL(b.end().data());
    // Both faces fail the plane test, yet each was counted by it. The count runs on into the
    // second list, which makes it 3 there.
    EXPECT_EQ(polygonCount, 2);
    EXPECT_TRUE(f.frame.lit().empty());
    MRGLBuilder c = squareList();
    c.color(-7).face(5, kTowardEye, kQuad);
    // Colour -7 selects entry 7 of the table, so this has to be set before the list is drawn. The
    // face is lit, so the test asks for some red and not for an exact shade.
    colorTable32[7] = 0x00FF0000;
    drawMRGL(c.end().data());
    EXPECT_EQ(polygonCount, 3);
    EXPECT_EQ(colorIndex, 0x07070707u);
    EXPECT_NE(f.frame.pixel(32, 32) & 0x00FF0000, 0u);
}

// Without a renderer the two-pass kinds write depth first, then colour.
TEST(MRGLList, TwoPassFacesInSoftwareWriteDepthThenColour) {
    ScopedLayerFrame f(32);
    MRGLBuilder b = squareList();
    // The colour pass shades from the vertex light, so the square gets normals before the face is
    // drawn.
    b.normals(0, {{0, 0, -0x10000}, {0, 0, -0x10000}, {0, 0, -0x10000}, {0, 0, -0x10000}});
    b.face(58, kTowardEye, kQuad);
    drawMRGL(b.end().data());
    EXPECT_EQ(polygonCount, 2);  // the second pass tests the plane again
    // Depth is stored as 0x7FFFFFFF divided by z, and the square lies at z = 1000.
    EXPECT_EQ(f.depthAt(32, 32), static_cast<std::uint32_t>(0x7FFFFFFF / 1000));
    EXPECT_NE(f.frame.pixel(32, 32), 0u);
}

TEST(MRGLList, VertexLightGivesTheColouredFacesWhiteLight) {
    ScopedLayerFrame f(32);
    setLightVector16(0, 0, 0x10000);
    MRGLBuilder b = squareList();
    // The normals point toward, across and away from the light, so a fixed value in every entry
    // would fail the last check.
    b.normals(0, {{0, 0, -0x10000}, {0x10000, 0, 0}, {0, 0, 0x10000}, {0, 0, -0x10000}}).end();
    drawMRGL(b.data());
    for (int i = 0; i < 4; ++i) {
        const SPolygonVertex& v = vertexList3D[i];
        EXPECT_GT(v.rest[kPolyA], 256) << i;
        EXPECT_EQ(v.rest[kPolyB], v.rest[kPolyA]) << i;
        EXPECT_EQ(v.rest[kPolyC], v.rest[kPolyA]) << i;
    }
    EXPECT_NE(vertexList3D[0].rest[kPolyA], vertexList3D[2].rest[kPolyA]);  // toward and away from the light
}

TEST(MRGLList, TextureRecordsBindByTheirCutNameAndKeepTheSlot) {
    ScopedLayerFrame f(32);
    TextureRecorder textures;
    MRGLBuilder b;
    b.textureRef("abcdefghijklmnopqrst", 3);  // 20 characters in a field of 16
    const std::size_t record = b.last();
    drawMRGL(b.end().data());
    ASSERT_EQ(TextureRecorder::names.size(), 1u);
    EXPECT_EQ(TextureRecorder::names[0], "abcdefghijklmnop");
    // The slot of 3 given to the record has been replaced in the list by the recorder's first
    // slot, 40 + 1.
    EXPECT_EQ(b.list()[record + 1], 41);
}

TEST(MRGLList, AnimatedTexturesStepWithTheFrameTime) {
    ScopedLayerFrame f(32);
    TextureRecorder textures;
    const SEngineFrame saved = engineFrame;
    engineFrame.step = 0x1000;  // 1/16 s
    MRGLBuilder b;
    b.animation({"frame0", "frame1", "frame2", "frame3"}, 0x4000);
    const std::size_t record = b.last();
    b.end();
    // Eight draws of 0x1000 add up to 0x8000, and 0x8000 / 0x4000 is frame 2. The first draw
    // reaches just 0x1000, which is still frame 0.
    for (int i = 0; i < 8; ++i) drawMRGL(b.data());  // 0.5 s
    EXPECT_EQ(b.list()[record + 3], 2);
    EXPECT_EQ(b.list()[record + 5], 0x8000);
    EXPECT_EQ(TextureRecorder::names.back(), "frame2");
    EXPECT_EQ(TextureRecorder::names.front(), "frame0");

    // Without frames or frame time nothing divides by zero.
    engineFrame.step = 0x7FFFFFFF;
    for (const auto& counts : {std::vector<std::int32_t>{0, 0x4000}, std::vector<std::int32_t>{3, 0},
                               std::vector<std::int32_t>{3, -1}}) {
        MRGLBuilder c;
        // Words are opcode, slot, count, frame, frame time, elapsed and changed. Elapsed starts at
        // the lowest value, so the first draw brings it to -1 and the second to 0x7FFFFFFE. With a
        // frame time of -1 and 3 frames that gives frame 1, then frame -2147483646, which leaves
        // remainder 0.
        c.words({29, 0, counts[0], 1, counts[1], INT32_MIN, 0});
        // Makes room for the 8-word name of each frame, so that the step over the record lands on
        // the end record.
        c.list().resize(c.list().size() + 8 * static_cast<std::size_t>(counts[0]), 0);
        c.end();
        drawMRGL(c.data());
        drawMRGL(c.data());
        if (counts[0] > 0) {
            EXPECT_GE(c.list()[3], 0);
            EXPECT_LT(c.list()[3], counts[0]);
        }
    }
    engineFrame = saved;
}

TEST(MRGLList, ScaleAndOriginRecordsMoveTheEyeOffset) {
    ScopedLayerFrame f(32);
    eyePosition3D[0] = 1000;
    MRGLBuilder b;
    b.origin(200, 0, -300).scale(0x8000).end();
    drawMRGL(b.data());
    // The offset is the eye less the origin, then halved: (1000 - 200) / 2 = 400 for x and (0 +
    // 300) / 2 = 150 for z. The origin itself is not scaled.
    EXPECT_EQ(eyeOffset[0], 400);
    EXPECT_EQ(eyeOffset[2], 150);
    EXPECT_EQ(modelOrigin3D[2], -300);
}

TEST(MRGLList, TranslucentKindsWaitInAnOpenBatch) {
    ScopedLayerFrame f(32);
    PolygonRecorder recorder;
    rendererActive = 1;
    MRGLBuilder b = squareList();
    b.face(66, kTowardEye, kQuad).texturedFace(65, kTowardEye, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    b.face(66, kTowardEye, {0, 1, 2, 3, 0});  // five vertices: drawn at once
    b.end();
    beginPolygonBatch();
    drawMRGL(b.data());
    // The quad and the triangle wait while the five-vertex face has already been drawn. The flush
    // then adds the two waiting ones, which makes 3.
    EXPECT_EQ(polygonBatchCount(), 2);
    EXPECT_EQ(PolygonRecorder::polygons.size(), 1u);
    flushPolygonBatch();
    EXPECT_EQ(PolygonRecorder::polygons.size(), 3u);
}

struct RefusalCase {
    const char* what;
    std::vector<std::int32_t> list;
    std::int64_t bytes;  // -1: the whole list
    // Matched as part of the text, since the full message also names the byte offset.
    const char* reason;
};

TEST(MRGLValidate, RefusesWhatDrawingCannotWalkAndSaysWhy) {
    // The four words after the slot fill the 16-byte name without a zero. The zero that follows is
    // the end record and must not be taken for the name's end.
    std::vector<std::int32_t> longName = {13, 0, 0x41414141, 0x41414141, 0x41414141, 0x41414141, 0};
    std::vector<std::int32_t> animation = {29, 0, 1, 0, 0x4000, 0};
    // Fills the seventh word and the 8 words of the single frame name, again leaving no zero
    // inside the field.
    animation.resize(animation.size() + 1 + 8, 0x42424242);
    animation.push_back(0);
    const RefusalCase cases[] = {
        {"no end", {61, 0}, -1, "a record past the block"},
        {"cut record", {2, 0, 2, 1, 2, 3, 0}, -1, "a record past the block"},
        {"cut head", {7, 3, 0}, -1, "a record past the block"},
        {"invalid opcode", {9, 0, 0}, -1, "opcode 9"},
        {"key script", {38, 0}, -1, "opcode 38"},
        {"past the table", {67, 0}, -1, "opcode 67"},
        {"negative", {-1, 0}, -1, "opcode -1"},
        {"two-vertex face", {7, 2, 0, 0, 0, 0, 0, 1, 0}, -1, "a face of 2 vertices"},
        {"seventeen-vertex face", [] {
             std::vector<std::int32_t> w = {5, 17, 0, 0, 0, 0};
             w.resize(w.size() + 17, 0);
             w.push_back(0);
             return w;
         }(), -1, "a face of 17 vertices"},
        {"face index past", {7, 3, 0, 0, 0, 0, 0, 1, 30000, 0}, -1, "a face index past the vertex list"},
        {"textured index past", {14, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0}, -1,
         "a face index past the vertex list"},
        {"line index past", {22, 2, 0, 30000, 0}, -1, "a line index past the vertex list"},
        {"vertices past", {2, 29999, 2, 0, 0, 1, 0, 0, 1, 0}, -1, "past the vertex list"},
        {"negative first", {4, -1, 1, 0, 0, 0}, -1, "past the vertex list"},
        {"negative count", {22, -1, 0}, -1, "a negative count"},
        {"no frames", {29, 0, 0, 0, 0x4000, 0, 0, 0}, -1, "without frames or frame time"},
        {"no frame time", {29, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, "without frames or frame time"},
        {"unterminated texture name", longName, -1, "an unterminated texture name"},
        {"unterminated frame name", animation, -1, "an unterminated texture name"},
        {"block shorter than its words", {0}, 3, "a record past the block"},
    };
    for (const RefusalCase& c : cases) {
        const std::int64_t bytes = c.bytes < 0 ? static_cast<std::int64_t>(c.list.size()) * 4 : c.bytes;
        EXPECT_FALSE(validateMRGL(c.list.data(), bytes)) << c.what;
        EXPECT_NE(std::string(mrglRefusalText).find(c.reason), std::string::npos) << c.what << ": " << mrglRefusalText;
    }
    EXPECT_FALSE(validateMRGL(nullptr, 4));
}

// The seeds hold every record kind the interpreter draws: each is accepted and drawn, and the
// fuzz target's corpus holds them as the builder makes them (ZYL_WRITE_MRGL_SEEDS=1 rewrites it).
TEST(MRGLValidate, EverySeedListIsAcceptedDrawnAndInTheCorpus) {
    ScopedFatalCatcher fatal;
    ScopedFillerState boundTexture;  // binding points the fillers at the cache's pixels
    initTexture(8);
    registerTestTextures();
    std::vector<bool> seen(kMRGLOpcodeCount, false);
    const std::string corpus = std::string(ZYL_SOURCE_DIR) + "/engine/mrgl_fuzz_corpus";
    // Runs before the comparison below, so a run that rewrites the corpus compares against the new
    // contents.
    if (std::getenv("ZYL_WRITE_MRGL_SEEDS")) writeMRGLSeeds(corpus);
    for (auto [name, words] : mrglSeedLists()) {
        SCOPED_TRACE(name);
        for (std::size_t at = 0; at < words.size();) {
            // Marked before the test for the end record, so opcode 0 counts as seen as well.
            seen[static_cast<std::size_t>(words[at])] = true;
            if (!words[at]) break;
            at += static_cast<std::size_t>(mrglRecordSize(&words[at]) / 4);
        }
        EXPECT_TRUE(validateMRGL(words.data(), static_cast<std::int64_t>(words.size()) * 4)) << mrglRefusalText;
        for (const int bits : {8, 16, 32}) {
            ScopedLayerFrame f(bits);
            setTextureCache(&textureCacheEntries());
            const SEngineFrame saved = engineFrame;
            engineFrame.step = 0x3000;
            beginPolygonBatch();
            // Drawing writes slots and animation state into the list. A fresh copy gives each
            // depth the same start and keeps words unchanged for the comparison with the corpus.
            std::vector<std::int32_t> copy = words;
            drawMRGL(copy.data());
            flushPolygonBatch();
            engineFrame = saved;
            EXPECT_FALSE(f.frame.lit().empty()) << bits;
        }
        std::ifstream in(corpus + "/" + name, std::ios::binary);
        // A missing corpus entry reads as an empty string and so fails the comparison.
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(file == std::string(reinterpret_cast<const char*>(words.data()), words.size() * 4))
            << "the corpus is not the builder's: run with ZYL_WRITE_MRGL_SEEDS=1 to rewrite it";
    }
    // Words 1 and 2 are both 1, so whichever of them is the count, the size is positive for an
    // opcode that can be drawn and -1 for the rest. Making a new opcode drawable therefore fails
    // here until a seed list uses it.
    for (int op = 0; op < kMRGLOpcodeCount; ++op)
        if (mrglRecordSize(std::vector<std::int32_t>{op, 1, 1}.data()) > 0) {
            EXPECT_TRUE(seen[op]) << op;
        }
    shutdownTexture();
}

}  // namespace
