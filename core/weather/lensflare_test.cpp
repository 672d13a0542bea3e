// The lens flare: its file read and written line for line, the faults a file can hold, its
// visibility from the sample rays, the line of sight and the clouds, the scale it is drawn at
// and the quads its layers reach the renderer as.
#include "core/weather/lensflare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/math/viewpoint.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/domesky.h"
#include "core/weather/testing/sky_testing.h"
#include "engine/fixmatrix.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fixed_view.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"
#include "support/testing/fatal_testing.h"

namespace {

// A flare file of two layers and four rays; the second name holds the 15 characters a record
// takes.
const char* const kTwoLayerFlare =
    "// type: 0=point, 1=offset\n"
    "0\n"
    "// initial position: x,y,z  256=1ft\n"
    "-5,65536,2147483647\n"
    "// master radius: type0:, radius (ft), type1: a layer radius of this size is full screen size\n"
    "2.500000\n"
    "// number of layers\n"
    "2\n"
    "// layer data: texture, axis position, radius, texX1, texY1, texX2, texY2\n"
    "glow.raw, 1.000000, 0.250000, 0, 0, 256, 256\n"
    "fifteen_chars.r, -0.500000, 0.125000, 16, 32, 128, 240\n"
    "// number of vischecking rays\n"
    "4\n"
    "// vischecking rays: x, y, z  256=1ft\n"
    "300, 0, 0\n"
    "-300, 0, 0\n"
    "0, 300, -7\n"
    "0, -300, 0\n";

// Files in a folder of the test's own.
class FlareFiles {
public:
    FlareFiles() : here_(folder_.path()) {}
    std::string path(const std::string& name) const { return folder_ / name; }
    void write(const std::string& name, const std::string& text) const { folder_.write(name, text); }
    std::string text(const std::string& name) const { return folder_.read(name); }

    // A failed ASSERT leaves only this helper, not the test that called it. The binary modes keep
    // CR LF ends as they are given, so the reader itself must cope with them.
    void read(CLensFlare& flare, const std::string& text) const {
        write("flare.txt", text);
        std::FILE* f = std::fopen(path("flare.txt").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        flare.read(f);
        std::fclose(f);
    }
    std::string written(CLensFlare& flare) const {
        std::FILE* f = std::fopen(path("out.txt").c_str(), "wb");
        // ASSERT needs a function returning void, so the null case is left by hand with an empty
        // string, which then fails the caller's comparison.
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        flare.write(f);
        std::fclose(f);
        return text("out.txt");
    }

private:
    // folder_ is declared before here_, so it exists when its path is taken, and here_ is
    // destroyed before the folder it was given.
    TempFolder folder_;
    ScopedCurrentFolder here_;
};

void expectSameFlare(const CLensFlare& a, const CLensFlare& b) {
    EXPECT_EQ(a.getType(), b.getType());
    std::int32_t pa[3], pb[3];
    a.getPosition(pa[0], pa[1], pa[2]);
    b.getPosition(pb[0], pb[1], pb[2]);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(pa[k], pb[k]);
    EXPECT_EQ(a.masterRadius(), b.masterRadius());
    // The counts must agree before the loops, as they bound the index into both flares.
    ASSERT_EQ(a.layerCount(), b.layerCount());
    for (int i = 0; i < a.layerCount(); ++i) {
        const SFlareLayer &x = a.layer(i), &y = b.layer(i);
        EXPECT_STREQ(x.texture.name, y.texture.name);
        EXPECT_EQ(x.axisPosition, y.axisPosition);
        EXPECT_EQ(x.radius, y.radius);
        EXPECT_EQ(x.texX1, y.texX1);
        EXPECT_EQ(x.texY1, y.texY1);
        EXPECT_EQ(x.texX2, y.texX2);
        EXPECT_EQ(x.texY2, y.texY2);
    }
    ASSERT_EQ(a.rayCount(), b.rayCount());
    for (int i = 0; i < a.rayCount(); ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(a.ray(i)[k], b.ray(i)[k]);
}

// The sample's numbers reach for the edges: a negative position, the largest 32-bit integer, a
// name of exactly 15 characters and a negative ray part.
TEST(LensFlareFile, ReadsEveryItemAndWritesTheSameLinesBack) {
    const FlareFiles files;
    CLensFlare flare;
    files.read(flare, kTwoLayerFlare);
    EXPECT_EQ(flare.getType(), 0);
    std::int32_t x = 0, y = 0, z = 0;
    flare.getPosition(x, y, z);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 65536);
    EXPECT_EQ(z, 2147483647);
    EXPECT_EQ(flare.masterRadius(), 2.5f);
    ASSERT_EQ(flare.layerCount(), 2);
    EXPECT_STREQ(flare.layer(1).texture.name, "fifteen_chars.r");
    EXPECT_EQ(flare.layer(1).axisPosition, -0.5f);
    EXPECT_EQ(flare.layer(1).radius, 0.125f);
    EXPECT_EQ(flare.layer(1).texX1, 16);
    EXPECT_EQ(flare.layer(1).texY2, 240);
    ASSERT_EQ(flare.rayCount(), 4);
    EXPECT_EQ(flare.ray(2)[2], -7);
    // Byte equality is possible because the sample uses the writer's own form, six decimals for
    // each float and the comment lines word for word.
    EXPECT_EQ(files.written(flare), kTwoLayerFlare);

    // What was written reads back to the same flare, CR LF line ends as well.
    CLensFlare again;
    std::string crlf;
    // The added CR is passed over as white space after an item and as part of the line in a
    // comment.
    for (const char c : files.written(flare)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    files.read(again, crlf);
    expectSameFlare(flare, again);
}

// The sun's flare as the program ships it: written by the same lines the reader takes, six
// layers over the six flare textures, texel corners inside their 256 texels, four rays.
TEST(LensFlareFile, TheSunsFlareIsInTheWrittenForm) {
    const FlareFiles files;
    std::FILE* in = std::fopen(ZYL_SOURCE_DATA "/data/sun.txt", "rb");
    ASSERT_NE(in, nullptr);
    std::string shipped;
    for (int c; (c = std::fgetc(in)) != EOF;) shipped += static_cast<char>(c);
    std::fclose(in);
    CLensFlare sun;
    files.read(sun, shipped);
    EXPECT_EQ(files.written(sun), shipped);
    EXPECT_EQ(sun.getType(), 1);
    ASSERT_EQ(sun.layerCount(), 6);
    EXPECT_EQ(sun.rayCount(), 4);
    for (int i = 0; i < 6; ++i) {
        const SFlareLayer& l = sun.layer(i);
        EXPECT_EQ(std::string(l.texture.name), "flare" + std::to_string(i + 1) + ".raw");
        for (const std::int32_t t : {l.texX1, l.texY1, l.texX2, l.texY2}) {
            EXPECT_GE(t, 0) << i;
            EXPECT_LE(t, 256) << i;
        }
    }
}

TEST(LensFlareFile, LoadsThroughTheDataFolderAndListsTheLayersTextures) {
    const FlareFiles files;
    // Stored in another case than load asks for: the lookup of "data" and "sun.txt" must still
    // find it.
    files.write("DATA/Sun.TXT", kTwoLayerFlare);
    CLensFlare flare;
    flare.load("sun.txt");
    ASSERT_EQ(flare.layerCount(), 2);
    StringList names;
    flare.listFiles(names);
    std::vector<std::string> listed;
    StringIter it(&names);
    while (StringSB* s = it.getItem(true)) listed.emplace_back(s->text());
    // The names come out in upper case with the art folder in front, in the order of the layers,
    // though the test writes no such files.
    EXPECT_EQ(listed, (std::vector<std::string>{"art\\GLOW.RAW", "art\\FIFTEEN_CHARS.R"}));
    flare.clear();
    EXPECT_EQ(flare.getType(), -1);
    EXPECT_EQ(flare.masterRadius(), 1.0f);
    EXPECT_EQ(flare.layerCount(), 0);
    EXPECT_EQ(flare.rayCount(), 0);
}

// The sky prepares the sun's flare from the data folder; a folder without the file flies
// without one.
TEST(LensFlareFile, TheSkyPreparesTheSunsFlareWhereItsFileIsFound) {
    const ScopedSkyModels models;
    const FlareFiles files;
    files.write("data/sun.txt", kTwoLayerFlare);
    CDomeSky sky;
    sky.Prepare();
    EXPECT_EQ(gSunFlare.getType(), 0);
    EXPECT_EQ(gSunFlare.layerCount(), 2);
    // With the file gone the second Prepare must also drop what the first one loaded; type -1 and
    // no layers is the cleared state.
    std::remove(files.path("data/sun.txt").c_str());
    sky.Prepare();
    EXPECT_EQ(gSunFlare.getType(), -1);
    EXPECT_EQ(gSunFlare.layerCount(), 0);
    // The global outlives this test, so it is emptied for those after it.
    gSunFlare.clear();
}

// Each fault ends the program; counts above the tables and names longer than a record are
// refused before anything is stored past them.
TEST(LensFlareFile, AFaultyFileIsFatal) {
    const std::string good = kTwoLayerFlare;
    // Changes the first match in a copy of the good text, so a case differs from it just where it
    // is meant to. The text searched for must occur, since string::replace throws on a position of
    // npos.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The neighbouring lines are part of the search because a lone 2 would match earlier in the
    // text.
    std::string sixteenLayers = replaced("\n2\n// layer data", "\n16\n// layer data");
    std::string layerLines;
    // Sixteen real lines follow the count, so it is the limit of 15 that refuses the file and not
    // a lack of data.
    for (int i = 0; i < 16; ++i) layerLines += "glow.raw, 1.0, 0.25, 0, 0, 256, 256\n";
    sixteenLayers = sixteenLayers.replace(
        sixteenLayers.find("glow.raw"), sixteenLayers.find("// number of vischecking") - sixteenLayers.find("glow.raw"),
        layerLines);
    std::string manyRays = replaced("rays\n4\n", "rays\n26\n");
    // 22 lines added to the sample's 4 make the 26 promised, one above the limit.
    for (int i = 0; i < 22; ++i) manyRays += "1, 2, 3\n";
    // The zero-byte name passes its length of 10, as a plain literal would end at the zero. The
    // layer of six items fails on the comma: after 128 the format wants one and meets the line
    // end.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"16 layers", sixteenLayers},
        {"26 rays", manyRays},
        {"a 16-character name", replaced("fifteen_chars.r,", "sixteen_chars.rw,")},
        {"a name of 200 characters", replaced("glow.raw,", std::string(200, 'g') + ",")},
        {"no name", replaced("glow.raw,", ",")},
        {"a name a zero byte cuts short", replaced("glow.raw,", std::string("glow\0.raw,", 10))},
        {"a negative layer count", replaced("\n2\n// layer data", "\n-1\n// layer data")},
        {"a layer of six items", replaced(", 128, 240\n", ", 128\n")},
        {"a ray of two items", replaced("0, -300, 0\n", "0, -300\n")},
        {"no type", replaced("\n0\n// initial", "\nx\n// initial")},
        {"a position of two items", replaced("-5,65536,2147483647", "-5,65536")},
        {"no master radius", replaced("2.500000", "big")},
        {"the file ends in the layers", good.substr(0, good.find("fifteen"))},
        {"an empty file", ""},
    };
    const FlareFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CLensFlare flare;
        EXPECT_FATAL(files.read(flare, c.text), "Error loading lens flare file!");
        // EXPECT_FATAL lets the test run on after the report, so what the stopped reader left
        // behind can be checked: its counts and names must still fit the tables.
        EXPECT_LE(flare.layerCount(), kMaxFlareLayers);
        EXPECT_LE(flare.rayCount(), kMaxFlareRays);
        for (int i = 0; i < flare.layerCount(); ++i) EXPECT_LE(std::string(flare.layer(i).texture.name).size(), 15u);
    }
    CLensFlare flare;
    EXPECT_FATAL(flare.load("nowhere.txt"), "Error loading lens flare file!");
}

TEST(LensFlareFile, AWriteThatFailsIsFatal) {
    const FlareFiles files;
    CLensFlare flare;
    files.read(flare, kTwoLayerFlare);
    files.write("closed.txt", "");
    std::FILE* f = std::fopen(files.path("closed.txt").c_str(), "rb");  // takes no writes
    ASSERT_NE(f, nullptr);
    // The first fprintf on a read-only stream fails, and the writer's ok flag carries that to the
    // one report at its end.
    EXPECT_FATAL(flare.write(f), "Error saving lens flare file!");
    std::fclose(f);
}

// ---- visibility and drawing ----

// A flare drawn into a recording renderer, looking north (+z) from the origin with a 640 x 480
// view; the situation's line-of-sight and the clouds' transmission answers are the test's.
struct SLineQuestion {
    SPosition from, to;
};
// Kept outside the fixture because the sight and cloud objects below are shared statics and the
// renderer's hook is a plain function; SetUp resets them for each test.
std::vector<SLineQuestion> lineQuestions;
bool lineBlocked = false;
float transmission = 1.0f;

class CFlareSight : public CSightLine {
public:
    bool lineOfSightBlocked(const SPosition& from, const SPosition& to) override {
        lineQuestions.push_back({from, to});
        return lineBlocked;
    }
};
class CFlareClouds : public CCloudCover {
public:
    float cloudTransmission(const SPosition&, const SPosition&) const override { return transmission; }
};
// The frame the scene hands the flare: the situation's line of sight and the clouds between
// the eye and the light.
SCloudFrame flareFrame() {
    // Static because the frame carries only pointers, which must stay good after this function
    // returns.
    static CFlareSight sight;
    static const CFlareClouds clouds;
    SCloudFrame frame;
    frame.sight = &sight;
    frame.clouds = &clouds;
    return frame;
}

struct SDrawnQuad {
    std::vector<SLitVertex> vertices;
    std::vector<std::uint16_t> triangles;
    std::string texture;
    int destBlend, depthFlags, blending;
};
std::vector<SDrawnQuad> drawnQuads;
std::string boundTexture;

// Copies everything at the time of the call: the vertices are a local array of drawLayer, and draw
// resets the blend and depth state as soon as its layers are out.
int recordQuad(const SLitVertex* v, int n, const std::uint16_t* indices, int triangles, int) {
    drawnQuads.push_back({std::vector<SLitVertex>(v, v + n),
                          std::vector<std::uint16_t>(indices, indices + 3 * triangles), boundTexture,
                          CMini3D::destBlend, CMini3D::depthFlags, CMini3D::blendingEnabled});
    return 0;
}

class FlareView : public ::testing::Test {
protected:
    void SetUp() override {
        drawnQuads.clear();
        lineQuestions.clear();
        lineBlocked = false;
        transmission = 1.0f;
        rendererEntries.APIDLLpolyListD3DL = &recordQuad;
        rendererActive = 1;
        // The first entry is how a test learns which texture a quad uses: selecting a texture
        // calls it with the layer's reference, and recordQuad picks up the name from boundTexture.
        // The table is static because its address is handed on.
        static const STextureCache cache = {[](STextureRef& ref, int) -> void* {
                                                boundTexture = ref.name;
                                                return nullptr;
                                            },
                                            [](STextureRef&, const void*, int, int, const void*) {},
                                            [](STextureRef&, const void*, int, int) {},
                                            [](STextureRef&) { return true; }};
        setTextureCache(&cache);
        lookLevelAlongZ();
        // The flare uses this world position for the line of sight and the clouds; its projection
        // goes by CMini3D's own eye.
        SViewPoint::setEye(makePosition(169380.0, 29340.0, 3000.0));
    }
    void TearDown() override { SViewPoint::setEye(savedEye_); }

    ScopedDrawState state_;
    ScopedFixedView view_;
    // Taken when the fixture is built, which is before SetUp moves the eye.
    SPosition savedEye_ = SViewPoint::eye;
    FlareFiles files_;
};

std::string flareText(int type, const char* position, float masterRadius, const std::string& layers,
                      const std::string& rays) {
    // The counts come from the line ends, so each layer and each ray must end in a newline or it
    // is left out of its count.
    int layerCount = 0, rayCount = 0;
    for (const char c : layers) layerCount += c == '\n';
    for (const char c : rays) rayCount += c == '\n';
    char head[512];
    // Only the head has to fit the 512 bytes; layers and rays are appended as strings.
    std::snprintf(head, sizeof head,
                  "// type\n%d\n// position\n%s\n// master radius\n%f\n// number of layers\n%d\n// layer data\n", type,
                  position, masterRadius, layerCount);
    return head + layers + "// number of rays\n" + std::to_string(rayCount) + "\n// rays\n" + rays;
}

TEST_F(FlareView, VisibilityCountsTheRaysInViewThenAsksTheWorldAndTheClouds) {
    // A light straight ahead, 65536 units (1.0) north of the eye.
    const std::string inside = "0, 0, 0\n100, 0, 0\n";
    // Added to the light's position: 65536 - 131072 gives a depth of -1.0, and 200000 / 65536 is
    // 3.05 to the right at depth 1.
    const std::string outside = "0, 0, -131072\n200000, 0, 0\n";  // behind the eye; far to the right
    // Half of four rays inside gives 2 / 4 x 0.5 = 0.25, and so do all four under clouds that pass
    // half: 4 / 4 x 0.5 x 0.5. A blocked line gives 0 whatever the rays say.
    const struct {
        const char* what;
        std::string rays;
        bool blocked;
        float transmission;
        float seen;
    } cases[] = {
        {"all rays outside", outside + outside, false, 1.0f, 0.0f},
        {"half inside, clear, full transmittance", inside + outside, false, 1.0f, 0.25f},
        {"all inside", inside + inside, false, 1.0f, 0.5f},
        {"all inside under clouds passing half", inside + inside, false, 0.5f, 0.25f},
        {"half inside, the line of sight blocked", inside + outside, true, 1.0f, 0.0f},
        {"no rays", "", false, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CLensFlare flare;
        files_.read(flare, flareText(1, "0,0,65536", 1.0f, "", c.rays));
        lineBlocked = c.blocked;
        transmission = c.transmission;
        lineQuestions.clear();
        EXPECT_FLOAT_EQ(flare.visibility(flareFrame()), c.seen);
    }
    // The line of sight runs from the eye to the position taken in feet: 65536 ft north.
    CLensFlare flare;
    files_.read(flare, flareText(1, "0,0,65536", 1.0f, "", inside));
    lineQuestions.clear();
    flare.visibility(flareFrame());
    // Two rays are tested but the world is asked once, as the line of sight belongs to the light
    // and not to a ray.
    ASSERT_EQ(lineQuestions.size(), 1u);
    EXPECT_TRUE(lineQuestions[0].from.equals(SViewPoint::eye));
    EXPECT_NEAR(greatCircleDistance(lineQuestions[0].from, lineQuestions[0].to), 65536.0, 1.0);
    EXPECT_GT(lineQuestions[0].to.latitude, lineQuestions[0].from.latitude);
}

// The scale handed to the layers: a point flare by its radius over its depth, within 0.01 and
// 2.5; an offset flare by one over its master radius; any other type at 1.
class ScaleRecorder : public CLensFlare {
public:
    // draw calls drawLayers virtually, so this catches the values on their way and then lets the
    // real layers be drawn.
    void drawLayers(float x, float y, float brightness, float scale) override {
        calls.push_back({x, y, brightness, scale});
        CLensFlare::drawLayers(x, y, brightness, scale);
    }
    struct SCall {
        float x, y, brightness, scale;
    };
    std::vector<SCall> calls;
};

TEST_F(FlareView, ScaleFollowsTheTypeAndTheDepth) {
    // Positions are divided by 65536 to get the depth: 6553600 is 100, 2000000000 about 30518,
    // where 128 / 30518 = 0.004 is raised to 0.01. The offset flare gives 1 / 4, and type 2
    // ignores its radius.
    const struct {
        const char* what;
        int type;
        const char* position;
        float masterRadius;
        float scale;
    } cases[] = {
        {"a point very close", 0, "0,0,65536", 0.5f, 2.5f},      // 0.5 x 256 / 1
        {"a point very far", 0, "0,0,2000000000", 0.5f, 0.01f},  // 0.5 x 256 / 30518
        {"a point between", 0, "0,0,6553600", 0.5f, 1.28f},      // 0.5 x 256 / 100
        {"an offset", 1, "0,0,65536", 4.0f, 0.25f},
        {"another type", 2, "0,0,65536", 4.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScaleRecorder flare;
        files_.read(flare, flareText(c.type, c.position, c.masterRadius, "glow.raw, 1.0, 1.0, 0, 0, 256, 256\n", ""));
        flare.draw(0.5f);
        ASSERT_EQ(flare.calls.size(), 1u);
        // The tolerance follows the expected value, so 0.01 is held to a millionth.
        EXPECT_NEAR(flare.calls[0].scale, c.scale, c.scale * 1e-4f);
        EXPECT_EQ(flare.calls[0].brightness, 0.5f);
    }
}

TEST_F(FlareView, NothingIsDrawnBehindTheViewerOrWithoutBrightness) {
    // Depth 0 counts as not in front, which also keeps it out of the division by depth. A flare
    // ahead sends one quad for each of its two layers.
    const struct {
        const char* what;
        const char* position;
        float brightness;
        std::size_t quads;
    } cases[] = {
        {"behind the eye", "0,0,-65536", 1.0f, 0}, {"beside the eye, depth 0", "65536,0,0", 1.0f, 0},
        {"ahead, dark", "0,0,65536", 0.0f, 0},     {"ahead, negative brightness", "0,0,65536", -1.0f, 0},
        {"ahead, bright", "0,0,65536", 1.0f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drawnQuads.clear();
        CLensFlare flare;
        files_.read(flare, flareText(1, c.position, 1.0f,
                                     "glow.raw, 1.0, 1.0, 0, 0, 256, 256\nring.raw, 0.5, 0.5, 0, 0, 256, 256\n", ""));
        flare.draw(c.brightness);
        EXPECT_EQ(drawnQuads.size(), c.quads);
    }
    // Too bright is as bright as it gets.
    ScaleRecorder flare;
    files_.read(flare, flareText(1, "0,0,65536", 1.0f, "glow.raw, 1.0, 1.0, 0, 0, 256, 256\n", ""));
    // Uncapped, 3.0 x 255 = 765 would keep only its low byte, 253, and so come out slightly dim
    // instead of full.
    flare.draw(3.0f);
    ASSERT_EQ(flare.calls.size(), 1u);
    EXPECT_EQ(flare.calls[0].brightness, 1.0f);
}

// A layer's quad: half width (66536 / zoom) x radius / 2, half height that by the view's
// aspect and the pixel-aspect factor, at depth 256 round the layer's point on the light's
// axis, additive, without depth.
TEST_F(FlareView, ALayersQuadIsSizedByTheZoomAndTheAspects) {
    // Radius 2 times the scale 1 / 2 is 1, so it drops out of the expected sizes. 0xAAAA is about
    // two thirds of 0x10000 and makes the quad about 1.5 times as high; doubling the zoom halves
    // both sides.
    const struct {
        std::int32_t zoom, pixelAspect;
        double halfWidth, halfHeight;  // screen units, before the depth of 256
    } cases[] = {
        {0x10000, 0x10000, 66536.0 / 65536.0 * 0.5, 66536.0 / 65536.0 * 0.5 * 640.0 / 480.0},
        {0x20000, 0x10000, 66536.0 / 131072.0 * 0.5, 66536.0 / 131072.0 * 0.5 * 640.0 / 480.0},
        {0x10000, 0xAAAA, 66536.0 / 65536.0 * 0.5, 66536.0 / 65536.0 * 0.5 * 640.0 / 480.0 * 65536.0 / 0xAAAA},
    };
    // The light up and right of the centre; the layer halfway along its axis, radius 2 at scale 0.5.
    CLensFlare flare;
    files_.read(flare, flareText(1, "13107,6553,65536", 2.0f, "glow.raw, 0.5, 2.0, 16, 32, 128, 240\n", ""));
    std::int32_t px = 0, py = 0, pz = 0;
    flare.getPosition(px, py, pz);
    // The view scales y by 640 / 480, so the light's projected height is multiplied by it here and
    // the world heights below are divided by it again.
    const double sy = 640.0 / 480.0;  // the view's vertical projection scale
    // 13107 / 65536 is about 0.2, and halfway along the axis leaves 0.1; the centre is the same
    // for all three cases.
    const double cx = 0.5 * px / 65536.0, cy = 0.5 * (py / 65536.0 * sy);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.pixelAspect);
        viewZoom = c.zoom;
        aspectFactor = c.pixelAspect;
        drawnQuads.clear();
        flare.draw(0.5f);
        ASSERT_EQ(drawnQuads.size(), 1u);
        const SDrawnQuad& q = drawnQuads[0];
        ASSERT_EQ(q.vertices.size(), 4u);
        EXPECT_EQ(q.triangles, (std::vector<std::uint16_t>{0, 3, 2, 0, 2, 1}));
        EXPECT_EQ(q.texture, "glow.raw");
        EXPECT_EQ(q.destBlend, 1);
        EXPECT_EQ(q.depthFlags, 0);
        EXPECT_EQ(q.blending, 1);
        const double xs[4] = {cx - c.halfWidth, cx + c.halfWidth, cx + c.halfWidth, cx - c.halfWidth};
        const double ys[4] = {cy - c.halfHeight, cy - c.halfHeight, cy + c.halfHeight, cy + c.halfHeight};
        const float us[4] = {16 / 256.0f, 128 / 256.0f, 128 / 256.0f, 16 / 256.0f};
        const float vs[4] = {32 / 256.0f, 32 / 256.0f, 240 / 256.0f, 240 / 256.0f};
        for (int k = 0; k < 4; ++k) {
            const SLitVertex& v = q.vertices[k];
            // In the first case 0.5076 x 256 gives a half side of about 130 in both x and y, as
            // the division by sy cancels the aspect.
            EXPECT_NEAR(v.x, xs[k] * 256.0, 1e-3) << k;
            EXPECT_NEAR(v.y, ys[k] * 256.0 / sy, 1e-3) << k;
            EXPECT_NEAR(v.z, 256.0, 1e-3) << k;
            EXPECT_EQ(v.u, us[k]) << k;
            EXPECT_EQ(v.v, vs[k]) << k;
            EXPECT_EQ(v.diffuse, 0x7FFFFFFFu) << k;
        }
    }
    EXPECT_EQ(CMini3D::depthFlags, 192);
    EXPECT_EQ(CMini3D::destBlend, 0);
    EXPECT_EQ(CMini3D::blendingEnabled, 0);
}

}  // namespace
