/*
 * Checks runway and airport drawing by setting up a view, calling the drawing methods and reading
 * what they leave behind. Markings are read from the mesh list, lights from the colour lists,
 * designators from a recording model manager, and flushed geometry from a fake renderer. These
 * lists, the view and several settings are globals that outlive a single draw, so cases clear or
 * reset them before drawing again, and the fixtures put back what they replace. Expected positions
 * are in feet, with z running along the runway from the base end.
 */
#include "core/sim/airportdraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/airport/lightbatch.h"
#include "core/airport/runway.h"
#include "core/base/framestep.h"
#include "core/models/camera.h"
#include "core/models/modelmanager.h"
#include "core/sim/airport.h"
#include "core/terrain/globe.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "platform/testing/stream_capture.h"
#include "support/dslist.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

// Viewing directions in the runway's frame: towards greater z, back towards smaller z, and across
// towards greater x.
enum class Look { alongZ, backZ, alongX };

// The pipeline's eye at (ex, ey, ez) of the current frame, a wide field so whole light
// systems stay in view.
void view(float ex, float ey, float ez, Look look, float scale = 0.1f) {
    CMini3D::setViewport(0, 0, 639, 479);
    // A smaller scale widens the field. At 1 the sides of the view lie at 45 degrees, which the
    // cases that count culled pavement rely on.
    CMini3D::setProjectionScale(scale);
    const float alongZ[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float backZ[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    const float alongX[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(look == Look::alongZ ? alongZ : look == Look::backZ ? backZ : alongX, angles);
    CMini3D::setEyePosition(ex, ey, ez);
    CMini3D::translateTo(0, 0, 0);
}

struct SLight {
    float x, z;
};

// The sprite centres of a colour list.
std::vector<SLight> lightsIn(int list) {
    std::vector<SLight> out;
    const SGrowableTriangleList& l = *lightLists[list];
    // A sprite is four vertices in a row, and the midpoint of opposite corners 0 and 2 is its
    // centre. The bound skips an incomplete group at the end.
    for (int i = 0; i + 3 < l.vertexCount; i += 4)
        out.push_back({(l.vertices[i].x + l.vertices[i + 2].x) / 2, (l.vertices[i].z + l.vertices[i + 2].z) / 2});
    return out;
}
// Rounds to whole feet and merges equal rows, so the result tells where rows lie but not how many
// lights each holds.
std::set<int> rowsOf(int list) {
    std::set<int> z;
    for (const SLight& l : lightsIn(list)) z.insert(static_cast<int>(std::lround(l.z)));
    return z;
}
// Two triangles make one sprite, so halving the triangle count gives lights, summed here over the
// colour lists.
int lightCount() {
    int n = 0;
    for (int i = 0; i < kLightListCount; ++i) n += lightLists[i]->triangleCount / 2;
    return n;
}

// Records each glyph drawn: its tag and where the pushed translation put it.
class RecordingGlyphs : public CModelManager {
public:
    struct Glyph {
        std::string tag;
        float x, z;
    };
    std::vector<Glyph> drawn;
    // Every glyph counts as loaded; the pointer only says so and is never followed.
    CModel* getCurrentModel() const override { return reinterpret_cast<CModel*>(const_cast<RecordingGlyphs*>(this)); }
    // Has to read the matrices during the call, because DrawID pops its translation straight
    // afterwards. The pushed translation is the parent's eye minus the current one: an eye at x =
    // 75 seen from a glyph placed at 46 becomes 29, and 75 - 29 gives 46 back.
    void draw() override {
        const float* here = CMini3D::currentMatrix->eye;
        const float* parent = CMini3D::matrixStack[CMini3D::matrixDepth - 1].eye;
        char text[5];
        tagToString(getCurrentCode(), text);
        drawn.push_back({text, parent[0] - here[0], parent[2] - here[2]});
    }
    std::vector<std::string> tags() const {
        std::vector<std::string> out;
        for (const Glyph& g : drawn) out.push_back(g.tag);
        return out;
    }
};

class RunwayDrawTest : public ::testing::Test {
protected:
    // Builds a plain 10,000 by 150 ft runway with no airport and empties the shared lists, so a
    // case starts from known geometry and need only set what it is about.
    RunwayDrawTest() {
        // Lists that already exist are used as they are. The flag records who made them, so that
        // the destructor frees only what this fixture created.
        ownLists_ = lightLists[0] == nullptr;
        if (ownLists_) createLightLists();
        ownDrawing_ = runwayMeshList == nullptr;
        if (ownDrawing_) createRunwayDrawing();
        savedGlyphs_ = numeralModelManager;
        numeralModelManager = &glyphs_;
        loadRunwayArt();
        runwayLightBatch.reset();
        runwayMeshList->vertexCount = runwayMeshList->triangleCount = 0;
        // Fog begins far beyond the distances used here, so it plays no part in the results.
        CMini3D::fogStart = 1e6f;
        CMini3D::fogEnd = 2e6f;
        // Full ambient light makes the grey of a marking 255, which the colour checks depend on.
        CMini3D::ambientLight = 1.0f;
        // A scale of 319 makes the 3 ft stripe gap span 957 / distance pixels at zoom 1, the
        // figure behind the stripe detail cases.
        projScaleX = 319 << 16;
        savedStep_ = frameStep;
        savedZoom_ = CCamera::currentZoom;
        CCamera::currentZoom = 65536;  // zoom 1: the stripe detail as the cases below expect
        runway_.length = 10000;
        runway_.width = 150;
        runway_.extentLeft = -75;
        runway_.extentRight = 75;
        runway_.extentBack = 0;
        runway_.extentAhead = 10000;
        runway_.base.id = "06";
        runway_.recip.id = "24";
        runway_.edgeLightInset = 10;
    }
    // The global model manager must be put back here, because glyphs_ is a member and is destroyed
    // once this body ends.
    ~RunwayDrawTest() override {
        frameStep = savedStep_;
        CCamera::currentZoom = savedZoom_;
        numeralModelManager = savedGlyphs_;
        if (ownDrawing_) freeRunwayDrawing();
        if (ownLists_) freeLightLists();
    }
    // The marking rectangles of the mesh list as (x, z, sx, sz), two triangles each.
    struct SRect {
        float x, z, sx, sz;
    };
    // Reads the list in groups of four, so it holds only while rectangles alone were added. A
    // chevron adds six vertices and would shift the groups after it.
    static std::vector<SRect> rects() {
        std::vector<SRect> out;
        const SGrowableTriangleList& l = *runwayMeshList;
        for (int i = 0; i + 3 < l.vertexCount; i += 4) {
            const SLitVertex* v = l.vertices + i;
            out.push_back({v[0].x, v[0].z, v[1].x - v[0].x, v[3].z - v[0].z});
        }
        return out;
    }

    ScopedDrawState state_;
    RecordingGlyphs glyphs_;
    CRunway runway_{nullptr};
    bool ownLists_ = false, ownDrawing_ = false;
    CModelManager* savedGlyphs_ = nullptr;
    std::int32_t savedStep_ = 0;
    std::int32_t savedZoom_ = 0;
};

// ---- markings ----

TEST_F(RunwayDrawTest, PrecisionEndMarkingsFollowTheCursor) {
    // The eye is about 222 ft from the nearest inner stripe, so the gap spans 4 pixels, above the
    // limit of 2, and separate stripes are drawn.
    view(75, 20, -200, Look::alongZ, 1);
    runway_.base.markings = 7;
    runway_.base.id = "27L";
    runway_.addEndMarkings(runway_.base, runway_.recip);
    // Threshold stripes 20 to 170, eight of them seen from near by.
    int stripes = 0;
    float firstCentreline = 1e9f;
    for (const SRect& r : rects()) {
        if (r.z == 20 && r.sz == 150) ++stripes;
        // The width of 3 ft and length of 120 ft single out the centreline stripes of this marking
        // code; the smallest z among them is where the cursor stood when they began.
        if (r.sx == 3 && r.sz == 120) firstCentreline = std::min(firstCentreline, r.z);
    }
    EXPECT_EQ(stripes, 8);
    EXPECT_FLOAT_EQ(runway_.thresholdZoneLength, 190);
    ASSERT_EQ(glyphs_.tags(), (std::vector<std::string>{"left", "two_", "seve"}));
    // The cursor leaves the threshold zone at 190. Adding 20 puts the letter at 210, its 60 ft and
    // a further 20 put both figures at 290, and their 60 ft plus 40 start the centreline at 390.
    EXPECT_FLOAT_EQ(glyphs_.drawn[0].z, 210);
    EXPECT_FLOAT_EQ(glyphs_.drawn[1].z, 290);
    EXPECT_FLOAT_EQ(glyphs_.drawn[2].z, 290);
    EXPECT_FLOAT_EQ(firstCentreline, 390);
    EXPECT_FLOAT_EQ(runway_.markingCursor, 390);
    // Seen from far off the stripes are one block a side.
    runwayMeshList->vertexCount = runwayMeshList->triangleCount = 0;
    // At 9,000 ft before the end the gap projects to less than one pixel, which selects the solid
    // blocks. addEndMarkings resets the cursor itself, so calling it again starts from 0.
    view(75, 20, -9000, Look::alongZ, 1);
    runway_.addEndMarkings(runway_.base, runway_.recip);
    std::vector<float> blocks;
    for (const SRect& r : rects())
        if (r.z == 20 && r.sz == 150) blocks.push_back(r.sx);
    EXPECT_EQ(blocks, (std::vector<float>{57, 57}));  // 4 x 12 + 3 x 3
}

// A camera whose zoom the test sets; update publishes it as the cameras' zoom.
class ZoomCamera : public CCamera {
public:
    explicit ZoomCamera(std::int32_t zoom) : zoom_(zoom) {}
    std::int32_t getZoom() const override { return zoom_; }

private:
    std::int32_t zoom_;
};

// The projected gap is divided by the zoom: 1.6 pixels become 3.2 at 0x8000 and 6.4 at 0x4000,
// enough for stripes, but 0.8 at 0x20000.
TEST_F(RunwayDrawTest, ThresholdStripeDetailFollowsTheCameraZoom) {
    const std::int32_t savedZoom = CCamera::currentZoom;
    // 600 ft off, the 3-ft gap spans 957 / 600 = 1.6 pixels at zoom 1: one block a side.
    const struct {
        std::int32_t zoom;
        bool stripes;
    } cases[] = {{0x10000, false}, {0x8000, true}, {0x20000, false}, {0x4000, true}};
    for (const auto& c : cases) {
        ZoomCamera camera(c.zoom);
        camera.update(nullptr);
        EXPECT_EQ(currentCameraZoom(), c.zoom);
        runwayMeshList->vertexCount = runwayMeshList->triangleCount = 0;
        // addThresholdStripes starts at the cursor and moves it on. Without this the next case
        // would paint further down the runway, and the filter on z == 20 would find nothing.
        runway_.markingCursor = 0;
        view(75, 20, -580, Look::alongZ, 1);
        runway_.addThresholdStripes(runway_.base);
        int pieces = 0;
        for (const SRect& r : rects())
            if (r.z == 20 && r.sz == 150) ++pieces;
        EXPECT_EQ(pieces, c.stripes ? 8 : 2) << std::hex << c.zoom;
    }
    CCamera::currentZoom = savedZoom;
}

// Covers how DrawID reads a designator. The zero is dropped for the exact country "US" and not for
// "USA"; a lone 1 takes the wide figure; "36S" is cut at its S. "N" and "4X" contain characters
// without glyphs, and "123" has too many figures.
TEST_F(RunwayDrawTest, DesignatorsLeadingZeroLetterAndCut) {
    view(75, 20, -200, Look::alongZ, 1);
    CAirport airport;
    runway_.airport = &airport;
    const struct {
        const char* country;
        const char* id;
        std::vector<std::string> glyphs;
    } cases[] = {
        {"US", "09L", {"left", "nine"}},
        {"CA", "09L", {"left", "zero", "nine"}},
        {"USA", "09L", {"left", "zero", "nine"}},
        {"US", "1", {"oneb"}},
        {"US", "36S", {"thre", "six_"}},
        {"US", "18C", {"cntr", "one_", "eigh"}},
        {"US", "N", {}},
        {"US", "123", {}},
        {"US", "4X", {}},
    };
    // The designators without glyphs are reported, once each in the program's run.
    const ScopedStreamCapture reports;
    for (const auto& c : cases) {
        airport.country = c.country;
        glyphs_.drawn.clear();
        runway_.markingCursor = 0;
        runway_.DrawID(c.id);
        EXPECT_EQ(glyphs_.tags(), c.glyphs) << c.id << " " << c.country;
        // A rejected designator must not move the cursor, or the centreline after it would start
        // late.
        if (c.glyphs.empty()) {
            EXPECT_EQ(runway_.markingCursor, 0) << c.id;
        }
    }
    // A designator without glyphs is reported the first time only.
    const int before = skippedDesignatorCount();
    runway_.DrawID("W");
    const int once = skippedDesignatorCount();
    runway_.DrawID("W");
    // An upper bound and not an equality, because the record of reported texts lasts for the whole
    // run: if "W" was reported earlier in the process, this call adds nothing.
    EXPECT_LE(once, before + 1);
    EXPECT_EQ(skippedDesignatorCount(), once);
    // "11" stands 27 ft apart, "12" 15.
    for (const auto& [id, gap] : {std::pair{"11", 27.0f}, std::pair{"12", 15.0f}}) {
        glyphs_.drawn.clear();
        runway_.DrawID(id);
        ASSERT_EQ(glyphs_.drawn.size(), 2u);
        // The first figure is a 1, which is 7 ft wide, so subtracting its right edge from the
        // second figure's position leaves the bare gap.
        EXPECT_FLOAT_EQ(glyphs_.drawn[1].x - (glyphs_.drawn[0].x + 7), gap) << id;
    }
    // The airport is local to this case while the runway belongs to the fixture, so the pointer is
    // cleared before the airport goes out of scope.
    runway_.airport = nullptr;
    // Too small for a designator.
    for (auto [type, length, width] : {std::tuple{4, 3000.f, 150.f}, std::tuple{2, 8000.f, 49.f}}) {
        glyphs_.drawn.clear();
        runway_.surfaceType = type;
        runway_.length = length;
        runway_.width = width;
        runway_.DrawID("27");
        EXPECT_TRUE(glyphs_.drawn.empty());
    }
    glyphs_.drawn.clear();
    // Type 32 is not among the soft surfaces, so the same 3,000 ft length that suppressed the
    // designator on type 4 now allows it.
    runway_.surfaceType = 32;
    runway_.length = 3000;
    runway_.width = 150;
    runway_.DrawID("27");
    EXPECT_EQ(glyphs_.drawn.size(), 2u);
}

TEST_F(RunwayDrawTest, GlyphsFadeFromTheEyeMarkingsFromTheOrigin) {
    // The eye 13,000 ft down the runway: the glyphs near it show, the markings there do not.
    view(75, 20, 12500, Look::backZ, 1);
    // The designator starts at 12,020, only 480 ft from the eye, so it is nearly opaque. The
    // rectangle at 12,200 lies past the 12,152 ft fade distance from the origin and is dropped.
    runway_.markingCursor = 12000;
    runway_.DrawID("27");
    EXPECT_EQ(glyphs_.drawn.size(), 2u);
    runway_.addMarkingRect(0, 12200, 10, 10);
    EXPECT_EQ(runwayMeshList->triangleCount, 0);
    // At the origin the glyphs are too faint, the markings full.
    glyphs_.drawn.clear();
    // The designator at 20 ft is now 12,980 ft from the eye, beyond the fade distance, so its
    // alpha falls below the drawing limit while the rectangle at the origin keeps full alpha.
    view(75, 20, 13000, Look::backZ, 1);
    runway_.markingCursor = 0;
    runway_.DrawID("27");
    EXPECT_TRUE(glyphs_.drawn.empty());
    EXPECT_FLOAT_EQ(runway_.markingCursor, 120);  // moved all the same
    runway_.addMarkingRect(0, 0, 10, 10);
    ASSERT_EQ(runwayMeshList->triangleCount, 2);
    EXPECT_EQ(runwayMeshList->vertices[0].diffuse, 0xFFFFFFFFu);
    const float share = 1 - (10.0f * 10 + 10 * 10) / (12152.0f * 12152);
    // The corner at (10, 10) is a hair under full strength, and the conversion to a whole number
    // cuts downwards, so its alpha is 254 and not 255.
    EXPECT_EQ(runwayMeshList->vertices[2].diffuse >> 24, static_cast<std::uint32_t>(255 * share));
}

// With both ends of 10,000 ft in play, rows must lie below 5000 - 975 = 4025. Displaced by 300 ft
// they run from 800 to 3800, the next one at 4300 being too far, and the aiming bars stand at 300
// + 1020 = 1320.
TEST_F(RunwayDrawTest, TouchdownZoneRowsThinOut) {
    view(75, 20, -200, Look::alongZ, 1);
    runway_.base.displacedThreshold = 300;
    runway_.recip.markings = 7;
    runway_.addTouchdownZone(runway_.base, runway_.recip);
    std::map<int, int> leftBars;  // z -> bars left of the centre
    for (const SRect& r : rects())
        if (r.x < 75) ++leftBars[static_cast<int>(r.z)];
    EXPECT_EQ(leftBars,
              (std::map<int, int>{{800, 3}, {1320, 1}, {1800, 3}, {2300, 2}, {2800, 2}, {3300, 1}, {3800, 1}}));
    // The other end not precision: rows up to the far end, the counter ends them at seven.
    runwayMeshList->vertexCount = runwayMeshList->triangleCount = 0;
    // Any code but 7 at the other end makes the full length the limit. At 3,000 ft that ends the
    // rows after 2500, before the counter runs out.
    runway_.recip.markings = 4;
    runway_.base.displacedThreshold = 0;
    runway_.length = 3000;
    runway_.addTouchdownZone(runway_.base, runway_.recip);
    std::set<int> rows;
    for (const SRect& r : rects()) rows.insert(static_cast<int>(r.z));
    EXPECT_EQ(rows, (std::set<int>{500, 1020, 1500, 2000, 2500}));
}

// The stripes run from 6 ft to 6 ft short of the far end, which leaves 1,200 ft of a 1,212 ft
// runway and 400 ft of a 412 ft one.
TEST_F(RunwayDrawTest, SideStripesComeInPiecesOf500) {
    view(75, 20, -200, Look::alongZ, 1);
    for (auto [length, pieces] :
         {std::pair{1212.0f, std::vector<float>{500, 500, 200}}, std::pair{412.0f, std::vector<float>{400}}}) {
        runwayMeshList->vertexCount = runwayMeshList->triangleCount = 0;
        runway_.length = length;
        runway_.markedWidth = 150;
        runway_.addSideStripes();
        std::vector<float> left;
        int bars = 0;
        for (const SRect& r : rects()) {
            // The marked width equals the pavement width here, so the left stripe starts at x = 0
            // and a closing bar is 150 ft wide; those sizes tell the two apart.
            if (r.x == 0 && r.sx == 3) left.push_back(r.sz);
            if (r.sx == 150 && r.sz == 3) ++bars;
        }
        EXPECT_EQ(left, pieces) << length;
        EXPECT_EQ(bars, 2);
    }
}

// At 75 ft the marks start 16 ft from the centre, 5 ft wide for the pairs and 8 ft for the
// brackets. The rectangles alternate left and right, so index 2 is the left side of the middle
// bracket, set out to 24 ft, and index 4 that of the third.
TEST_F(RunwayDrawTest, WidthTablesOfPairsAndBrackets) {
    view(75, 20, -200, Look::alongZ, 1);
    runway_.width = 75;
    runway_.length = 6000;
    runway_.addTouchdownPairs(runway_.base);
    std::vector<SRect> pairs = rects();
    ASSERT_EQ(pairs.size(), 8u);  // rows 500, 1500, 2000, 2500
    EXPECT_FLOAT_EQ(pairs[0].x, 37.5f - 16 - 5);
    EXPECT_FLOAT_EQ(pairs[1].x, 37.5f + 16);
    EXPECT_FLOAT_EQ(pairs[0].sx, 5);
    runwayMeshList->vertexCount = runwayMeshList->triangleCount = 0;
    runway_.addAimingPointBrackets(0);
    const std::vector<SRect> brackets = rects();
    ASSERT_EQ(brackets.size(), 6u);
    EXPECT_FLOAT_EQ(brackets[0].z, 1000);
    EXPECT_FLOAT_EQ(brackets[0].x, 37.5f - 16 - 8);
    EXPECT_FLOAT_EQ(brackets[2].x, 37.5f - 24 - 8);
    EXPECT_FLOAT_EQ(brackets[4].z, 1100);
}

// ---- light systems ----

TEST_F(RunwayDrawTest, ThresholdBarsByDisplacementAndEye) {
    runway_.base.lights = CRunwayEndData::kEndLights;
    runway_.base.displacedThreshold = 500;
    // The eye stands past the displaced threshold looking back: red shows 8 ft before the runway's
    // end, and one white light on each side stands level with the threshold, 10 ft outside the
    // pavement.
    view(75, 10, 600, Look::backZ);
    runway_.drawEndLights(runway_.base);
    EXPECT_EQ(rowsOf(kRedLights), (std::set<int>{-8}));
    const std::vector<SLight> white = lightsIn(kWhiteLights);
    ASSERT_EQ(white.size(), 2u);
    EXPECT_FLOAT_EQ(white[0].x, -10);
    EXPECT_FLOAT_EQ(white[1].x, 160);
    EXPECT_FLOAT_EQ(white[0].z, 500);
    EXPECT_TRUE(lightsIn(kGreenLights).empty());
    runwayLightBatch.reset();
    // From before the displaced threshold the same row shows green. The lights lie outside the
    // pavement edges, so none stands across the usable surface.
    view(75, 10, 400, Look::alongZ);
    runway_.drawEndLights(runway_.base);
    EXPECT_TRUE(lightsIn(kWhiteLights).empty());
    for (const SLight& l : lightsIn(kGreenLights)) {
        EXPECT_FLOAT_EQ(l.z, 500);
        EXPECT_TRUE(l.x <= -10 || l.x >= 160) << l.x;  // pointing outwards
    }
    EXPECT_FALSE(lightsIn(kGreenLights).empty());
    // No displacement: green from the approach, red from the runway.
    runway_.base.displacedThreshold = 0;
    // The colour changes at the row of lights itself, 8 ft before the end: an eye at -8 still gets
    // green, one at -7 gets red. Comparing the total with one list also proves that no other
    // colour is lit.
    for (auto [ez, list] : {std::pair{-8.0f, kGreenLights}, std::pair{-7.0f, kRedLights}}) {
        runwayLightBatch.reset();
        view(75, 10, ez, Look::alongX);
        runway_.drawEndLights(runway_.base);
        EXPECT_EQ(lightCount(), static_cast<int>(lightsIn(list).size())) << ez;
        EXPECT_GT(lightCount(), 0);
    }
}

// Levels 1 to 3 give intensities an eighth apart, while level 0 removes edge and end lights
// altogether. The approach lights are drawn at level 0 all the same.
TEST_F(RunwayDrawTest, PilotLevelScalesOrRemovesTheRunwayLights) {
    CAirport airport;
    airport.lightingSchedule = 8;
    airport.pilotLightTimer = 1000;
    runway_.airport = &airport;
    runway_.base.lights = CRunwayEndData::kEdgeLights | CRunwayEndData::kEndLights;
    view(75, 10, -100, Look::alongZ);
    for (auto [level, intensity] : {std::pair{1, 0.25f}, std::pair{2, 0.375f}, std::pair{3, 0.5f}}) {
        airport.pilotLightLevel = level;
        runwayLightBatch.reset();
        runway_.drawEdgeLights();
        EXPECT_FLOAT_EQ(runway_.lightIntensity, intensity);
        EXPECT_GT(lightCount(), 0);
    }
    airport.pilotLightLevel = 0;
    runwayLightBatch.reset();
    runway_.drawEdgeLights();
    runway_.drawEndLights(runway_.base);
    EXPECT_EQ(lightCount(), 0);
    // The approach systems do not ask.
    runway_.drawApproachLights(runway_.base, 36);
    EXPECT_GT(lightCount(), 0);
    runway_.airport = nullptr;
}

TEST_F(RunwayDrawTest, ApproachRowsStopAtTheEye) {
    view(-100, 10, -1200, Look::alongX);
    // A zero frame step keeps the flasher where it is set. Index 5 puts the flash at -1050 - 500 =
    // -1550, beyond the eye at -1200, so it must not show up among the steady rows.
    frameStep = 0;
    runway_.base.flasherIndex = 5;  // a flash out beyond the eye
    runway_.drawApproachLights(runway_.base, 10);
    std::set<int> white = rowsOf(kWhiteLights);
    std::set<int> expected;
    for (int z = -100; z >= -1200; z -= 100) expected.insert(z);
    EXPECT_EQ(white, expected);
    // The rows 500 and 1,000 ft out are wider than the rest. Counting lights more than 10 ft from
    // the centre at x = 75 picks out that extra width.
    int crossbarLights = 0;
    for (const SLight& l : lightsIn(kWhiteLights))
        if ((l.z == -500 || l.z == -1000) && std::fabs(l.x - 75) > 10) ++crossbarLights;
    EXPECT_GE(crossbarLights, 4);
    EXPECT_EQ(rowsOf(kRedLights), (std::set<int>{-100, -200, -300, -400, -500, -600, -700, -800, -900}));
    // Over the runway: none, but code 42.
    runwayLightBatch.reset();
    // The eye is exactly at the end, looking back over the approach. The codes from 10 to 41 must
    // draw nothing from there.
    view(75, 10, 0, Look::backZ);
    for (int code = 10; code <= 41; ++code) runway_.drawApproachLights(runway_.base, code);
    EXPECT_EQ(lightCount(), 0);
    frameStep = 100;
    runway_.drawApproachLights(runway_.base, 42);
    EXPECT_GT(lightCount(), 0);
}

// A frame step of 1,560 advances the flasher by one position a frame. Index 20 flashes at -3050
// and index 1 at -1150, nearest the runway; index 0 is the pair 40 ft outside the edges, after
// which the count returns to 20.
TEST_F(RunwayDrawTest, FlasherCycleRunsTowardsTheRunwayThenThePair) {
    view(75, 10, -5000, Look::alongZ);
    frameStep = 1560;
    std::vector<int> indices;
    for (int frame = 0; frame < 22; ++frame) {
        runwayLightBatch.reset();
        runway_.drawFlasherCycle(runway_.base);
        indices.push_back(runway_.base.flasherIndex);
        const std::vector<SLight> lights = lightsIn(kWhiteLights);
        if (runway_.base.flasherIndex > 0) {
            ASSERT_EQ(lights.size(), 1u);
            EXPECT_FLOAT_EQ(lights[0].z, -1050.0f - 100.0f * static_cast<float>(runway_.base.flasherIndex));
        } else {
            ASSERT_EQ(lights.size(), 2u);
            EXPECT_FLOAT_EQ(lights[0].x, -40);
            EXPECT_FLOAT_EQ(lights[1].x, 190);
        }
    }
    std::vector<int> expected;
    for (int i = 20; i >= 0; --i) expected.push_back(i);
    expected.push_back(20);
    EXPECT_EQ(indices, expected);
    frameStep = kMaxFrameStep;
    runway_.drawFlasherCycle(runway_.base);
    EXPECT_EQ(runway_.base.flasherIndex, 16);
    // The timer keeps what is left after whole periods are taken out: 16384 % 1560 is 784.
    EXPECT_EQ(runway_.base.flasherTimer, 16384 % 1560);
    // Two flashing systems of one end step the one index twice a frame.
    frameStep = 1560;
    // Starting from index 16 with an empty timer, each of the two systems moves the shared index
    // on by one, which gives 14.
    runway_.base.flasherTimer = 0;
    runway_.drawApproachLights(runway_.base, 10);
    runway_.drawApproachLights(runway_.base, 23);
    EXPECT_EQ(runway_.base.flasherIndex, 14);
}

// Each light has its own band of directions. From 30 degrees to either side only the light on that
// side shows, from straight ahead both do, and from 50 degrees aside or 21 degrees up neither
// does.
TEST_F(RunwayDrawTest, EndIdentifierLightsFlashOnAPhaseChangeWithinTheirBands) {
    const float d = 1000;
    frameStep = 32768;
    struct Case {
        float azimuth, elevation;
        std::vector<float> xs;
    } const cases[] = {{30, 1, {190}}, {-30, 1, {-40}}, {0, 1, {-40, 190}}, {0, 21, {}}, {50, 1, {}}};
    for (const Case& c : cases) {
        // The eye is set by angle from a point level with z = -40 at a distance of 1,000 ft, so 30
        // degrees puts it 577 ft to the side.
        const float ex = d * std::tan(c.azimuth * static_cast<float>(M_PI) / 180);
        const float ey = d * std::tan(c.elevation * static_cast<float>(M_PI) / 180);
        view(ex, ey, -d - 40, Look::alongZ);
        runway_.drawEndIdentifierLights(runway_.base);  // settles the phase the program saw last
        runwayLightBatch.reset();
        runway_.drawEndIdentifierLights(runway_.base);
        std::vector<float> xs;
        for (const SLight& l : lightsIn(kWhiteLights)) xs.push_back(l.x);
        EXPECT_EQ(xs, c.xs) << c.azimuth << " " << c.elevation;
    }
    // Without a phase change, nothing.
    frameStep = 100;
    // A step of 100 is too small to change the phase after the calls above, so the lights stay
    // dark even though the eye is where it was.
    runwayLightBatch.reset();
    runway_.drawEndIdentifierLights(runway_.base);
    EXPECT_EQ(lightCount(), 0);
}

// The first row lies 100 ft beyond thresholdZoneLength, at 290, and the rows follow at 200 ft. On
// 4,000 ft they end at 1890, as 2090 would pass the middle; on 10,000 ft they end at 2890, far
// short of the middle, so a limit other than the length applies.
TEST_F(RunwayDrawTest, TouchdownZoneLightRowsStopShort) {
    runway_.base.lights = CRunwayEndData::kTouchdownLights;
    runway_.thresholdZoneLength = 190;
    runway_.length = 4000;
    view(75, 100, -3000, Look::alongZ, 0.05f);
    runway_.drawTouchdownZoneLights(runway_.base);
    EXPECT_EQ(rowsOf(kWhiteLights), (std::set<int>{290, 490, 690, 890, 1090, 1290, 1490, 1690, 1890}));
    runwayLightBatch.reset();
    runway_.length = 10000;
    runway_.drawTouchdownZoneLights(runway_.base);
    EXPECT_EQ(*rowsOf(kWhiteLights).rbegin(), 2890);
}

// ---- glide slope indicators ----

// The lamp textures drawn per box unit, in order.
struct LampRecorder {
    // Static members, because the texture cache and the renderer take plain function pointers that
    // carry no object. They keep their content between cases, which is why units is cleared before
    // each draw.
    static inline std::string bound;
    static inline std::vector<std::vector<std::string>> units;
    static void* use(STextureRef& ref, int) {
        bound = ref.name;
        // Binding the box texture opens a new unit, and lamps drawn later are filed under it. The
        // order of binding and drawing is therefore what ties a lamp to its box.
        if (bound == "vasibox.raw") units.emplace_back();
        return &ref;
    }
    static int list(const SLitVertex*, int, const std::uint16_t*, int, int) {
        if (bound != "vasibox.raw" && !units.empty()) units.back().push_back(bound);
        return 0;
    }
};

TEST_F(RunwayDrawTest, VasiBarsTakeTheirColourFromTheEyeAngle) {
    // Static so that the pointer handed to setTextureCache stays valid after the case returns.
    static const STextureCache cache = {&LampRecorder::use, nullptr, nullptr, nullptr};
    setTextureCache(&cache);
    rendererEntries.APIDLLpolyListD3DL = &LampRecorder::list;
    rendererActive = 1;
    runway_.base.aimingDistance = 1000;
    runway_.base.glidePathAngle = 3;
    runway_.base.glideslopePlacement = 'L';
    const struct {
        float above;
        std::vector<std::vector<std::string>> units;  // upwind bar first
    } cases[] = {
        {0.25f, {{"redlite.raw"}, {"whtlite.raw"}}},
        {0.6f, {{"whtlite.raw"}, {"whtlite.raw"}}},
        {-0.1f, {{"redlite.raw"}, {"redlite.raw"}}},
    };
    for (const auto& c : cases) {
        const float distance = 10000;
        // The eye is 10,000 ft before the aiming distance, raised to the path angle plus the
        // offset: 0.25 degrees above a 3 degree path is a height of about 568 ft. There the upwind
        // bar shows red and the other white.
        view(-45, distance * std::tan((3 + c.above) * static_cast<float>(M_PI) / 180), 1000 - distance, Look::alongZ);
        LampRecorder::units.clear();
        runway_.drawVasi(runway_.base);
        EXPECT_EQ(LampRecorder::units, c.units) << c.above;
    }
    // On the runway side of the units: no lamps.
    view(-45, 100, 1200, Look::alongZ);
    LampRecorder::units.clear();
    runway_.drawVasi(runway_.base);
    // The two boxes are still drawn from this side, hence two units, but each without lamps.
    EXPECT_EQ(LampRecorder::units, (std::vector<std::vector<std::string>>{{}, {}}));
}

TEST_F(RunwayDrawTest, VasiTwelveStepsApartByTheBoxOnTheLeftOnly) {
    // Static because the lambda below must capture nothing to convert to the renderer's plain
    // function pointer. The clear keeps a repeated run from adding to old values.
    static std::vector<float> xs;
    xs.clear();
    static const STextureCache cache = {&LampRecorder::use, nullptr, nullptr, nullptr};
    setTextureCache(&cache);
    rendererEntries.APIDLLpolyListD3DL = [](const SLitVertex*, int n, const std::uint16_t*, int, int) {
        if (LampRecorder::bound == "vasibox.raw" && n == 8)  // the body of a unit near enough to show
            xs.push_back(CMini3D::matrixStack[CMini3D::matrixDepth - 1].eye[0] - CMini3D::currentMatrix->eye[0]);
        return 0;
    };
    rendererActive = 1;
    view(0, 100, 0, Look::alongZ, 1);
    runway_.base.aimingDistance = 1000;
    runway_.base.glideslopePlacement = 'R';  // both sides whatever it says
    runway_.drawVasi12(runway_.base);
    // Six boxes stand on each side. Those on the left are 58 ft apart, those on the right about
    // 20.15 ft, and each row of three is repeated for the second bar.
    const std::vector<float> expected = {-50, -108,         -166,        -50, -108,         -166,
                                         200, 220.1484375f, 240.296875f, 200, 220.1484375f, 240.296875f};
    ASSERT_EQ(xs.size(), expected.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-3) << i;
}

TEST_F(RunwayDrawTest, PapiInnerAndOuterLights) {
    runway_.base.aimingDistance = 1000;
    runway_.base.glidePathAngle = 3;
    runway_.base.glideslopeConfiguration = 4;
    runway_.base.glideslopePlacement = 'R';
    const float distance = 4000;
    // Places the eye 4,000 ft before the lights at the given offset from the 3 degree path and
    // returns the colour of each light. The lights stand at x = 200, 220, 240 and 260, so (x -
    // 200) / 20 numbers them outwards from the runway.
    auto at = [&](float above) {
        view(225, distance * std::tan((3 + above) * static_cast<float>(M_PI) / 180), 1000 - distance, Look::alongZ);
        runwayLightBatch.reset();
        runway_.drawPapi(runway_.base);
        std::vector<int> colours(4, 0);
        for (int list : {kRedLights, kWhiteLights})
            for (const SLight& l : lightsIn(list)) colours[static_cast<int>(std::lround((l.x - 200) / 20))] = list;
        return colours;
    };
    // On the path the two inner lights are red and the two outer white. At 0.3 degrees high one
    // red is left, and at 0.6 degrees either way the four agree.
    EXPECT_EQ(at(0), (std::vector<int>{kRedLights, kRedLights, kWhiteLights, kWhiteLights}));
    EXPECT_EQ(at(0.6f), (std::vector<int>{kWhiteLights, kWhiteLights, kWhiteLights, kWhiteLights}));
    EXPECT_EQ(at(0.3f), (std::vector<int>{kRedLights, kWhiteLights, kWhiteLights, kWhiteLights}));
    EXPECT_EQ(at(-0.6f), (std::vector<int>{kRedLights, kRedLights, kRedLights, kRedLights}));
    // From between the lights and the end: none.
    view(225, 100, 1100, Look::backZ);
    runwayLightBatch.reset();
    runway_.drawPapi(runway_.base);
    EXPECT_EQ(lightCount(), 0);
    // Counts of their own draw nothing (and are reported, once each in the program's run).
    const ScopedStreamCapture reports;
    // The batch was just reset and nothing is expected to be added, so the loop needs no reset of
    // its own.
    for (int config : {3, 6, 12, 16}) {
        runway_.base.glideslopeConfiguration = config;
        view(225, 200, -3000, Look::alongZ);
        runway_.drawPapi(runway_.base);
        EXPECT_EQ(lightCount(), 0) << config;
    }
}

TEST_F(RunwayDrawTest, BarAndColumnShowsHowFarOffThePath) {
    runway_.base.aimingDistance = 1000;
    runway_.base.glidePathAngle = 3;
    runway_.base.glideslopePlacement = 'L';
    const float distance = 4000;
    const struct {
        float above;
        int list;
        std::vector<int> column;  // z offsets of the column lights
    } cases[] = {{-0.6f, kRedLights, {-225, -150, -75}},
                 {0.4f, kWhiteLights, {75, 150}},
                 {0, kWhiteLights, {}},
                 {-0.2f, kWhiteLights, {-75}}};
    for (const auto& c : cases) {
        view(-50, distance * std::tan((3 + c.above) * static_cast<float>(M_PI) / 180), 1000 - distance, Look::alongZ);
        runwayLightBatch.reset();
        runway_.drawBarAndColumnVgsi(runway_.base);
        std::vector<int> column;
        int wings = 0;
        for (const SLight& l : lightsIn(c.list)) {
            if (std::fabs(l.x + 50) < 0.01f)
                column.push_back(static_cast<int>(std::lround(l.z - 1000)));
            else
                ++wings;
        }
        // Sorted because the offsets matter here and the order of drawing does not.
        std::sort(column.begin(), column.end());
        EXPECT_EQ(column, c.column) << c.above;
        EXPECT_EQ(wings, 4) << c.above;
        // The bar and the column together account for the total, so no light may have gone to
        // another colour list.
        EXPECT_EQ(lightCount(), 4 + static_cast<int>(c.column.size())) << c.above;
    }
}

// ---- the driver ----

class RunwayDriverTest : public RunwayDrawTest {
protected:
    RunwayDriverTest() {
        // The view origin coincides with the base end and the runway points north, so the eye's z
        // in these cases is the distance along the runway from that end.
        runwayViewOrigin = makePosition(47 * 3600.0, 8 * 3600.0, 0);
        runway_.base.pos = runwayViewOrigin;
        runway_.base.trueHeading = 0;
        rendererEntries.APIDLLpolyList = &FakeRenderer::polyList;
        rendererEntries.APIDLLpolyListD3DL = &FakeRenderer::polyListD3DL;
        rendererActive = 1;
        // A texture of its own spares the runway a lookup in the surface descriptions.
        runway_.ownTextureCount = 1;
        std::strcpy(runway_.ownTextures[0], "asphalt.raw");
        // The fake renderer's records are static and shared by the cases, so what an earlier one
        // left is dropped first.
        FakeRenderer::calls.clear();
        FakeRenderer::lists.clear();
    }
    ~RunwayDriverTest() override { runwayViewOrigin = SPosition{}; }
    static int count(const char* entry) {
        return static_cast<int>(std::count(FakeRenderer::calls.begin(), FakeRenderer::calls.end(), entry));
    }
    // The lights the flushes drew, by colour list.
    static int flushedTriangles(int list) {
        // A recorded draw belongs to a colour when its vertex pointer is that light list's own
        // array. Recorded counts are used because they show what was really sent to the renderer.
        int n = 0;
        for (const SRecordedList& l : FakeRenderer::lists)
            if (l.entry == "polyListD3DL" && l.vertices == lightLists[list]->vertices) n += l.triangles;
        return n;
    }
    FakeRenderer fake_;
};

// Eight miles are 8 x 5280 = 42,240 ft, and the limits themselves already count as distant. The
// distant view is recognised by the eight pavement pieces of drawFarSurface, where the near view
// can send up to 66.
TEST_F(RunwayDriverTest, NearViewEndsAt8MilesAnd10000Feet) {
    const struct {
        float ex, ey, ez;
        bool distant;
    } cases[] = {
        {-75, 100, -42239, false}, {-75, 100, -42240, true}, {-75, 9999, -3000, false}, {-75, 10000, -3000, true}};
    for (const auto& c : cases) {
        FakeRenderer::calls.clear();
        view(c.ex, c.ey, c.ez, Look::alongZ);
        // draw must leave the matrix stack as deep as it found it, or what is drawn next would be
        // placed wrongly.
        const int depth = CMini3D::matrixDepth;
        runway_.draw(0);
        EXPECT_EQ(CMini3D::matrixDepth, depth);
        EXPECT_EQ(count("polyList") == 8, c.distant) << c.ez << " " << c.ey << ": " << count("polyList");
    }
}

// The pavement comes in 66 stretches of about 151 ft (33 a half); at scale 1 the view's sides
// lie at 45 degrees. A stretch is left out only when it lies wholly on the far side of one
// side of the view; one across a side, or touching the eye's plane, is drawn.
TEST_F(RunwayDriverTest, PavementStretchesWhollyOutOfViewAreNotSent) {
    // In the last case the pavement's left edge is 1,000 ft to the right of the eye. A far-half
    // stretch is out of view while its far end is less than 1,000 ft ahead: six stretches reach
    // 909 ft and the seventh 1,060 ft, so 33 - 6 = 27 are sent.
    const struct {
        float ex, ez;
        int stretches;
    } cases[] = {
        {0, -100, 66},    // before the threshold, looking down the runway: all of it ahead
        {0, 5000, 33},    // over the middle: the near half behind; the far half's first touches the eye's plane
        {-1075, 5000, 27},  // 1,000 ft to the left: six of the far half lie right of the view, the seventh across its side
    };
    for (const auto& c : cases) {
        FakeRenderer::calls.clear();
        view(c.ex, 10, c.ez, Look::alongZ, 1);
        runway_.draw(0);
        EXPECT_EQ(count("polyList"), c.stretches) << c.ex << " " << c.ez;
    }
}

TEST_F(RunwayDriverTest, DistantViewAtPilotLevelZeroDrawsNoLights) {
    CAirport airport;
    airport.lightingSchedule = 8;
    airport.pilotLightTimer = 1000;
    runway_.airport = &airport;
    runway_.lightsOn = 1;
    view(-75, 10000, -3000, Look::alongZ);  // high above: the distant view, lights near enough to show
    // The same view is drawn at level 3 as well, which shows that the missing lights at level 0
    // come from the level and not from the distance.
    for (auto [level, lit] : {std::pair{0, false}, std::pair{3, true}}) {
        airport.pilotLightLevel = level;
        FakeRenderer::lists.clear();
        const int depth = CMini3D::matrixDepth;
        runway_.draw(1);
        EXPECT_EQ(CMini3D::matrixDepth, depth);
        EXPECT_EQ(flushedTriangles(kWhiteLights) > 0, lit) << level;
    }
    runway_.airport = nullptr;
}

// With the eye at 8,000 ft looking on, the base half is behind. Lights belonging to the far half
// must still be drawn, although the base end's own part is skipped.
TEST_F(RunwayDriverTest, BaseHalfOutOfViewKeepsCentrelineAndEdgeLights) {
    runway_.lightsOn = 1;
    runway_.recip.lights = CRunwayEndData::kCenterlineLights | CRunwayEndData::kEdgeLights;
    runway_.base.markings = 7;
    view(-2, 50, 8000, Look::alongZ);  // over the far half, looking on to the far end
    runway_.draw(1);
    EXPECT_GT(flushedTriangles(kWhiteLights) + flushedTriangles(kRedLights), 0);
    EXPECT_GT(flushedTriangles(kYellowLights), 0);  // the edge lights' caution zone ahead
}

TEST_F(RunwayDriverTest, LightsOffLeavesTheIndicatorsOnly) {
    runway_.lightsOn = 0;
    runway_.base.lights = 0xFF;
    runway_.base.numLightSystems = 2;
    runway_.base.lightSystems[0] = 10;
    runway_.base.lightSystems[1] = 50;
    runway_.base.glideslopeConfiguration = 4;
    runway_.base.glideslopePlacement = 'L';
    runway_.base.aimingDistance = 1000;
    view(-75, 200, -3000, Look::alongZ);
    runway_.draw(1);
    int lights = 0;
    for (int i = 0; i < kLightListCount; ++i) lights += flushedTriangles(i) / 2;
    // Both approach systems and the lights switched on by 0xFF stay dark. The four lights left are
    // those of the glide slope indicator, whose configuration is 4.
    EXPECT_EQ(lights, 4);
    // Pass 0 draws them as well.
    FakeRenderer::lists.clear();
    runway_.draw(0);
    lights = 0;
    for (int i = 0; i < kLightListCount; ++i) lights += flushedTriangles(i) / 2;
    EXPECT_EQ(lights, 4);
}

TEST_F(RunwayDriverTest, ReciprocalApproachLightsShowWhileItsHalfIsBehind) {
    runway_.lightsOn = 1;
    runway_.recip.numLightSystems = 1;
    runway_.recip.lightSystems[0] = 10;
    // The extent ahead has to take in the approach lights beyond the far end, so that the runway's
    // bounds still reach into a view that misses the pavement itself.
    runway_.extentAhead = 10000 + runway_.recip.approachLightLength();
    // On the far end's approach, 1,000 ft to the side, looking across it: the runway out of
    // view, the outer approach lights in it.
    view(-1000, 50, 12000, Look::alongX, 1);
    runway_.draw(1);
    EXPECT_GT(flushedTriangles(kWhiteLights), 0);
}

// lightsOn on the runway is set by drawDetail from the airport's schedule, so the case changes the
// schedule alone and checks both the flag and the lights that come of it.
TEST_F(RunwayDriverTest, AirportDrawsSurfacesThenLightsWhenLit) {
    CAirport airport;
    airport.setPosition(runwayViewOrigin);
    auto* runway = new CRunway(&airport);
    runway->length = 10000;
    runway->width = 150;
    runway->extentLeft = -75;
    runway->extentRight = 75;
    runway->extentAhead = 10000;
    runway->base.pos = runwayViewOrigin;
    runway->ownTextureCount = 1;
    std::strcpy(runway->ownTextures[0], "asphalt.raw");
    runway->base.lights = CRunwayEndData::kEdgeLights;
    airport.addRunway(runway);
    view(-75, 50, -500, Look::alongZ);
    const ScopedStreamCapture reports;  // the runway has no designator to draw
    for (auto [schedule, lit] : {std::pair{2, true}, std::pair{0, false}}) {
        airport.lightingSchedule = schedule;
        FakeRenderer::calls.clear();
        FakeRenderer::lists.clear();
        const int depth = CMini3D::matrixDepth;
        airport.drawDetail();
        EXPECT_EQ(CMini3D::matrixDepth, depth);
        EXPECT_EQ(runway->lightsOn, lit ? 1 : 0);
        EXPECT_GT(count("polyList"), 0);  // the pavement either way
        EXPECT_EQ(flushedTriangles(kWhiteLights) > 0, lit) << schedule;
    }
}

// A taxi arrow north from the airport: its chevrons' tips (vertex 0 of each six) along it,
// drawn without depth test, depth write or blending, and the queue empty afterwards.
TEST_F(RunwayDriverTest, TaxiArrowsSpaceTheirChevronsByLength) {
    // An arrow is cut into equal parts with a chevron at each inner cut: 1,000 ft in five parts
    // gives four tips 200 ft apart, and 135 ft in two gives one at 67.5. At 46 ft there is still
    // one, at 40 ft none.
    const struct Case {
        double feet;
        std::vector<float> tips;
    } cases[] = {{1000, {200, 400, 600, 800}}, {135, {67.5f}}, {100, {50}}, {46, {23}}, {40, {}}};
    CAirport airport;
    airport.setPosition(runwayViewOrigin);
    view(0, 50, -500, Look::alongZ);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feet);
        FakeRenderer::lists.clear();
        const SPosition from = airport.position();
        airport.addArrow(from, addVector(from, SVector(0, 0, c.feet)));
        const int depth = CMini3D::matrixDepth;
        airport.drawDetail();
        EXPECT_EQ(CMini3D::matrixDepth, depth);
        EXPECT_EQ(airport.arrowCount, 0);
        EXPECT_EQ(CMini3D::depthFlags, 0xC0);
        std::vector<float> tips;
        for (const SRecordedList& l : FakeRenderer::lists) {
            if (l.entry != "polyListD3DL") continue;
            EXPECT_EQ(l.flags & 0xC0, 0);
            EXPECT_EQ(l.flags & 0x122, 0);
            // A chevron has six vertices and four triangles, so n / 6 equals triangles / 4. This
            // is also why the loop below steps by six to find the tips.
            EXPECT_EQ(l.triangles * 6, l.n * 4);
            const auto* v = static_cast<const SLitVertex*>(l.vertices);
            for (int i = 0; i < l.n; i += 6) tips.push_back(v[i].z);
        }
        ASSERT_EQ(tips.size(), c.tips.size());
        for (std::size_t i = 0; i < tips.size(); ++i) EXPECT_NEAR(tips[i], c.tips[i], 1e-3);
    }
}

// An arrow of 72,045 ft is cut in 400: its 399 chevrons go in batches of at most 100 (1,200
// indices).
TEST_F(RunwayDriverTest, ArrowBatchesStopAtTwelveHundredIndices) {
    CAirport airport;
    airport.setPosition(runwayViewOrigin);
    view(0, 50, -500, Look::alongZ);
    const SPosition from = airport.position();
    airport.addArrow(from, addVector(from, SVector(0, 0, 72045)));
    airport.drawDetail();
    int lists = 0, chevrons = 0;
    for (const SRecordedList& l : FakeRenderer::lists)
        if (l.entry == "polyListD3DL") {
            ++lists;
            // Four triangles make a chevron, or twelve indices, so a batch of 100 reaches 1,200.
            // The 399 chevrons therefore need four lists: three full ones and one of 99.
            chevrons += l.triangles / 4;
            EXPECT_LE(l.triangles * 3, 1200);
        }
    EXPECT_EQ(chevrons, 399);
    EXPECT_EQ(lists, 4);
}

TEST(AirportLighting, PilotLightingRunsDownByTheFrameStep) {
    const std::int32_t saved = frameStep;
    CAirport airport;
    airport.lightingSchedule = 8;
    airport.activatePilotLighting(1, 2);
    // The activation loads the timer with 60 x 65536, so this step leaves exactly 100. The second
    // simulate subtracts more than is left, and the timer has to stop at 0, taking the level and
    // the lights with it.
    frameStep = 60 * 65536 - 100;
    airport.simulate();
    EXPECT_EQ(airport.pilotLightTimer, 100);
    EXPECT_EQ(airport.pilotControlledLightLevel(), 2);
    EXPECT_TRUE(airport.lightsOn());
    airport.simulate();
    EXPECT_EQ(airport.pilotLightTimer, 0);
    EXPECT_EQ(airport.pilotLightLevel, 0);
    EXPECT_FALSE(airport.lightsOn());
    frameStep = saved;
}

// Places an origin 150 ft left of, 1,990 ft below and 2,400 ft ahead of the eye. The pipeline's
// matrix must hold the negated offset in both cases, while eyeOffset, in 1/256 ft, follows only
// when a globe exists.
TEST(RunwayOrigin, WithAGlobeBothLayersTakeTheOriginFromItsEyeWithoutOneOnlyThePipeline) {
    const SPosition eye = makePosition(47 * 3600.0, 8 * 3600.0, 2000.0);
    const SPosition origin = addVector(eye, SVector{-150.0, -1990.0, 2400.0});
    CGlobe world;
    world.setViewPosition(eye);
    CGlobe* const savedGlobe = globe;
    const SPosition savedRunwayOrigin = runwayViewOrigin;
    for (const bool withGlobe : {true, false}) {
        SCOPED_TRACE(withGlobe);
        // Both layers are reset for each case. The second expects eyeOffset to be zero, which
        // would fail on values left by the case with a globe.
        CMini3D::resetState();
        resetFixedViewState();
        globe = withGlobe ? &world : nullptr;
        runwayViewOrigin = eye;
        placeModelOrigin(origin);
        const SVector d = subtractPosition(origin, eye);
        const double feet[3] = {d.x, d.y, d.z};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(CMini3D::currentMatrix->eye[i], -feet[i], 0.01) << i;
            EXPECT_NEAR(eyeOffset[i], withGlobe ? -feet[i] * 256.0 : 0.0, 1.0) << i;
        }
    }
    globe = savedGlobe;
    runwayViewOrigin = savedRunwayOrigin;
    CMini3D::resetState();
    resetFixedViewState();
}

// A box is outside only if its four corners lie beyond the same side of the view. The answer can
// therefore be false for a box that is not visible, as in the last case, but a box that crosses
// the view is not rejected.
TEST(RunwayView, GroundBoxOutsideOnlyWhenAllCornersShareAPlane) {
    ScopedDrawState state;
    view(0, 10, 0, Look::alongZ, 1);
    const struct {
        float x1, x2, z1, z2;
        bool outside;
    } cases[] = {
        {-10, 10, 100, 200, false},    // in front
        {-10, 10, -200, -100, true},   // behind
        {500, 600, 100, 200, true},    // off to the right
        {-500, 500, 100, 200, false},  // corners outside on both sides: straddles the view
        {-600, -500, 100, 200, true},  // off to the left
        {-10, 10, -100, 100, false},   // corners behind and to the side, none in
    };
    for (const auto& c : cases)
        EXPECT_EQ(isGroundBoxOutsideView(c.x1, c.x2, c.z1, c.z2), c.outside) << c.x1 << " " << c.z1;
}

TEST(RunwayArt, ListedThroughTheArtFolder) {
    StringList list(false);
    listRunwayArt(list);
    std::vector<std::string> names;
    // Names are taken from the front at position 1 until null comes back. Each one removed belongs
    // to the caller, who deletes it after copying the text.
    while (StringSB* name = list.removeAt(1)) {
        names.push_back(name->text());
        delete name;
    }
    // An assertion that stops the case, because the next line steps back ten names from the end
    // and needs them to exist. Names before the last ten are left unchecked.
    ASSERT_GE(names.size(), 10u);
    const std::vector<std::string> tail(names.end() - 10, names.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"art\\WHITE.RAW", "art\\APACGRY4.RAW", "art\\REDLITE.RAW", "art\\WHTLITE.RAW",
                                        "art\\YLWLITE.RAW", "art\\GRNLITE.RAW", "art\\BLULITE.RAW", "art\\VASIBOX.RAW",
                                        "art\\SOLIDRED.RAW", "art\\SOLIDWHT.RAW"}));
}

}  // namespace
