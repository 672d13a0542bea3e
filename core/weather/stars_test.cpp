// The stars: the catalogue as read, the sprites drawn by magnitude, altitude and the sun,
// and the star under the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/math/viewpoint.h"
#include "core/weather/domesky.h"
#include "core/weather/testing/sky_testing.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

constexpr double kStarDegree = 3.14159265358979323846 / 180.0;
const char* const kStarHeader = "Number\tName\tZone\tRA\tDec\tVmag\tpmRA\tpmDec\tParallax\tB-V\r\n";

// A catalogue line: name, right ascension (hours), declination (degrees), magnitude.
std::string starLine(const std::string& name, double hours, double declination, double magnitude) {
    char text[160];
    std::snprintf(text, sizeof text, "1\t%s\t7\t%.6f\t%.6f\t%.3f\t0.01\t-0.2\t0.05\t0.6\r\n", name.c_str(), hours,
                  declination, magnitude);
    return text;
}

// A catalogue in a folder of its own, made current.
struct StarFolder {
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    void write(const std::string& lines) const { folder.write("DATA/VisFK5.txt", kStarHeader + lines); }
};

TEST(StarCatalogue, ReadsPlacesNamesAndMagnitudes) {
    const StarFolder files;
    files.write(starLine("Vega", 18.615649, 38.783689, 0.03) + starLine("Eastpoint", 6.0, 0.0, 4.5) +
                starLine("Polaris", 2.5, 90.0, 1.97));
    CDomeSky sky;
    sky.loadStars();
    ASSERT_EQ(sky.starCount(), 3);
    const SStar& vega = sky.star(0);
    EXPECT_STREQ(vega.name, "Vega");
    EXPECT_NEAR(vega.rightAscension, 18.615649 * 15.0 * kStarDegree, 1e-6);
    EXPECT_NEAR(vega.declination, 38.783689 * kStarDegree, 1e-6);
    EXPECT_FLOAT_EQ(vega.magnitude, 0.03f);
    EXPECT_NEAR(std::sqrt(vega.x * vega.x + vega.y * vega.y + vega.z * vega.z), 422400.0, 0.5);
    // Six hours east on the equator: along x; the pole: along y.
    const SStar& east = sky.star(1);
    EXPECT_NEAR(east.x, 422400.0, 0.5);
    EXPECT_NEAR(east.y, 0.0, 0.5);
    EXPECT_NEAR(east.z, 0.0, 0.5);
    EXPECT_NEAR(sky.star(2).y, 422400.0, 0.5);
    EXPECT_NEAR(sky.star(2).x, 0.0, 0.5);
    EXPECT_EQ(sky.star(2).visible, 0);
}

// Lines as a user's catalogue may hold them: the name is bounded, a short line's missing
// fields read 0 rather than the star before's, the line end is not part of a field, and a
// line longer than a line may be is still one star.
TEST(StarCatalogue, OddLinesStayInsideTheirStar) {
    struct Case {
        const char* what;
        std::string line;
        const char* name;
        double hours, declination;
        float magnitude;
    } const cases[] = {
        {"a name of ten characters", starLine("Betelgeuse", 5.9, 7.4, 0.42), "Betelgeus", 5.9, 7.4, 0.42f},
        {"a name of thirty", starLine(std::string(30, 'N'), 1.0, 2.0, 3.0), "NNNNNNNNN", 1.0, 2.0, 3.0f},
        {"name only, CR LF", "9\tLonely\r\n", "Lonely", 0.0, 0.0, 0.0f},
        {"no declination on", "9\tHalf\t3\t4.5\r\n", "Half", 4.5, 0.0, 0.0f},
        {"an empty line", "\n", "", 0.0, 0.0, 0.0f},
        {"a line of 400 characters", "2\tLong\t3\t1.5\t-20\t2.5\t" + std::string(380, '7') + "\n", "Long", 1.5,
         -20.0, 2.5f},
    };
    for (const Case& c : cases) {
        const StarFolder files;
        files.write(starLine("Before", 13.0, 45.0, 5.5) + c.line + starLine("After", 1.0, 1.0, 1.0));
        CDomeSky sky;
        sky.loadStars();
        ASSERT_EQ(sky.starCount(), 3) << c.what;
        const SStar& s = sky.star(1);
        EXPECT_STREQ(s.name, c.name) << c.what;
        EXPECT_EQ(s.name[11], 0) << c.what;
        EXPECT_NEAR(s.rightAscension, c.hours * 15.0 * kStarDegree, 1e-6) << c.what;
        EXPECT_NEAR(s.declination, c.declination * kStarDegree, 1e-6) << c.what;
        EXPECT_FLOAT_EQ(s.magnitude, c.magnitude) << c.what;
        EXPECT_STREQ(sky.star(2).name, "After") << c.what;
    }
}

TEST(StarCatalogue, LinesBeyondThe600thAreIgnored) {
    const StarFolder files;
    std::string lines;
    for (int i = 1; i <= 650; ++i) lines += starLine("S" + std::to_string(i), 1.0, 0.0, 6.0);
    files.write(lines);
    CDomeSky sky;
    sky.loadStars();
    EXPECT_EQ(sky.starCount(), 600);
    EXPECT_STREQ(sky.star(599).name, "S600");
    // A header alone: no star; the next load forgets the stars before.
    files.write("");
    sky.loadStars();
    EXPECT_EQ(sky.starCount(), 0);
}

TEST(StarCatalogue, NoCatalogueIsFatal) {
    const StarFolder files;
    CDomeSky sky;
    EXPECT_FATAL(sky.loadStars(), "Can't open file data\\visfk5.txt");
}

// The catalogue the program ships: 600 stars of short names and naked-eye magnitudes.
TEST(StarCatalogue, TheShippedCatalogueFillsTheSky) {
    std::FILE* f = std::fopen(ZYL_SOURCE_DIR "/data/data/visfk5.txt", "rb");
    ASSERT_NE(f, nullptr);
    std::vector<SStar> stars(kMaxStars + 1);
    const int count = readStarCatalogue(f, stars.data(), kMaxStars + 1);
    std::fclose(f);
    ASSERT_EQ(count, 600);
    int north = 0;
    for (int i = 0; i < count; ++i) {
        const SStar& s = stars[i];
        EXPECT_GT(std::string(s.name).size(), 1u) << i;
        EXPECT_GE(s.magnitude, -1.0f) << s.name;
        EXPECT_LE(s.magnitude, 6.0f) << s.name;
        north += s.declination > 0.0f;
    }
    EXPECT_GT(north, 240);  // spread over both halves of the sphere
    EXPECT_LT(north, 360);
}

// What the renderer is given as pre-transformed lists.
struct SDrawnStars {
    int lists = 0;
    std::vector<SD3DTLVertex> vertices;
    std::vector<std::uint16_t> triangles;
};
SDrawnStars drawnStars;
void recordStarList(SD3DTLVertex* v, int n, const std::uint16_t* indices, int triangles, int) {
    ++drawnStars.lists;
    drawnStars.vertices.assign(v, v + n);
    drawnStars.triangles.assign(indices, indices + 3 * triangles);
}

// Looking along +z level from the origin, 640 x 480, at the north pole: a star's altitude is
// its declination, and one at 12 hours stands straight ahead.
struct StarSkyTest : ::testing::Test {
    ScopedSkyModels models;
    ScopedDrawState state;
    SPosition savedEye = SViewPoint::eye;
    StarFolder files;
    CDomeSky sky;

    StarSkyTest() {
        lookLevelAlongZ();
        rendererEntries.APIDLLpolyListD3DTL = recordStarList;
        rendererActive = 1;
        SPosition pole = savedEye;
        pole.latitude = 90.0 * 3600.0;
        pole.longitude.value = 0.0;
        SViewPoint::setEye(pole);
        sky.setJulianDate(2451545.0);
        sky.setSun(-30.0 * kStarDegree, 0.0);
        drawnStars = SDrawnStars{};
    }
    ~StarSkyTest() override { SViewPoint::setEye(savedEye); }

    void load(const std::string& lines) {
        files.write(lines);
        sky.loadStars();
    }
    void draw() {
        drawnStars = SDrawnStars{};
        sky.drawStars();
    }
};

TEST_F(StarSkyTest, SizeAndBrightnessFollowMagnitudeAndFadeTowardTheHorizon) {
    struct Case {
        double magnitude, altitude;  // degrees
        bool drawn;
        float size;
        std::uint32_t alpha;
    } const cases[] = {
        {1.99, 25.0, true, 3.0f, 255}, {2.0, 25.0, true, 3.0f, 191}, {2.99, 25.0, true, 3.0f, 191},
        {3.0, 25.0, true, 2.0f, 191},  {-1.0, 11.0, true, 3.0f, 63}, {2.5, 11.0, true, 3.0f, 47},
        {5.0, 22.5, true, 2.0f, 191},  {1.0, 0.0, false, 0, 0},      {1.0, -5.0, false, 0, 0},
    };
    for (const Case& c : cases) {
        load(starLine("Probe", 12.0, c.altitude, c.magnitude));
        draw();
        const SStar& s = sky.star(0);
        EXPECT_EQ(s.visible, 1) << c.magnitude << " at " << c.altitude;
        EXPECT_NEAR(s.screenX, 320, 1) << c.altitude;
        if (c.altitude == 0.0)
            EXPECT_NEAR(s.screenY, 240, 1) << "on the horizon, mid-height";
        else
            EXPECT_EQ(s.screenY < 240, c.altitude > 0.0) << c.altitude;
        if (!c.drawn) {
            EXPECT_EQ(drawnStars.lists, 0) << c.magnitude << " at " << c.altitude;
            continue;
        }
        ASSERT_EQ(drawnStars.lists, 1) << c.magnitude << " at " << c.altitude;
        ASSERT_EQ(drawnStars.vertices.size(), 4u);
        const std::vector<std::uint16_t> corners = {0, 1, 2, 0, 2, 3};
        EXPECT_EQ(drawnStars.triangles, corners);
        const SD3DTLVertex* v = drawnStars.vertices.data();
        // Left-top, right-top, right-bottom, left-bottom around the star, the glow's texels inside.
        const float half = v[1].sx - s.screenX;
        EXPECT_NEAR(half, c.size, 0.02f) << c.magnitude << " at " << c.altitude << ": a dark sky hardly shrinks it";
        const float xs[4] = {-half, half, half, -half}, ys[4] = {-half, -half, half, half};
        const float us[4] = {1 / 32.f, 31 / 32.f, 31 / 32.f, 1 / 32.f}, vs[4] = {31 / 32.f, 31 / 32.f, 1 / 32.f, 1 / 32.f};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(v[k].sx, s.screenX + xs[k]) << k;
            EXPECT_FLOAT_EQ(v[k].sy, s.screenY + ys[k]) << k;
            EXPECT_EQ(v[k].u, us[k]) << k;
            EXPECT_EQ(v[k].v, vs[k]) << k;
            EXPECT_EQ(v[k].diffuse, c.alpha << 24 | 0x7F7F7Fu) << c.magnitude << " at " << c.altitude;
            EXPECT_GT(v[k].rhw, 0.0f);
        }
    }
    EXPECT_EQ(CMini3D::destBlend, 0);
    EXPECT_EQ(CMini3D::blendingEnabled, 0);
}

// Only stars inside the view are marked and placed; the list holds every drawn star.
TEST_F(StarSkyTest, StarsOutsideTheViewAreNeitherMarkedNorDrawn) {
    load(starLine("Ahead", 12.0, 30.0, 1.0) + starLine("Behind", 0.0, 30.0, 1.0) +
         starLine("Beside", 12.4, 20.0, 4.0));
    sky.star(1).visible = 1;
    draw();
    EXPECT_EQ(sky.star(0).visible, 1);
    EXPECT_EQ(sky.star(1).visible, 0);
    EXPECT_EQ(sky.star(2).visible, 1);
    ASSERT_EQ(drawnStars.lists, 1);
    EXPECT_EQ(drawnStars.vertices.size(), 8u);
    EXPECT_EQ(drawnStars.triangles.size(), 12u);
    EXPECT_EQ(drawnStars.triangles[6], 4);
    EXPECT_EQ(sky.starSprites().growthStep, 100);
    EXPECT_GE(sky.starSprites().vertexCapacity, 8);
}

// Up to 10 degrees of sun the stars are placed again at each draw (and may hide in the bright
// sky); above it nothing is drawn and the last marks stay.
TEST_F(StarSkyTest, ABrightSunHidesTheStarsAndKeepsTheirMarks) {
    load(starLine("Ahead", 12.0, 30.0, 1.0) + starLine("Behind", 0.0, 30.0, 1.0));
    struct Case {
        double sun;  // radians
        bool placed;
        int lists;
    } const cases[] = {{0.17453294, false, 0}, {0.5, false, 0}, {0.17453293, true, 0}, {-0.5, true, 1}};
    for (const Case& c : cases) {
        SStar& ahead = sky.star(0);
        SStar& behind = sky.star(1);
        ahead.visible = 0;
        ahead.screenX = -7;
        behind.visible = 1;
        sky.setSun(c.sun, 0.0);
        draw();
        EXPECT_EQ(drawnStars.lists, c.lists) << c.sun;
        EXPECT_EQ(ahead.visible, c.placed ? 1 : 0) << c.sun;
        EXPECT_NEAR(ahead.screenX, c.placed ? 320 : -7, c.placed ? 1 : 0) << c.sun;
        EXPECT_EQ(behind.visible, c.placed ? 0 : 1) << c.sun;
    }
}

TEST_F(StarSkyTest, ThePointerPicksTheNearestStarWithinThreePixels) {
    struct Case {
        const char* what;
        int at[3][2];  // offsets from the pointer of stars A, B, C
        bool visible[3];
        const char* picked;
    } const cases[] = {
        {"2 and 1 pixels away", {{2, 0}, {1, 0}, {40, 40}}, {true, true, true}, "B"},
        {"1 and 2 pixels away", {{0, -1}, {-2, 0}, {40, 40}}, {true, true, true}, "A"},
        {"a tie keeps the first", {{1, 0}, {-1, 0}, {0, 1}}, {true, true, true}, "A"},
        {"exactly 4 in x", {{4, 0}, {40, 40}, {40, 40}}, {true, true, true}, nullptr},
        {"exactly 4 in y", {{0, -4}, {-4, 0}, {40, 40}}, {true, true, true}, nullptr},
        {"3 both ways", {{4, 0}, {3, -3}, {40, 40}}, {true, true, true}, "B"},
        {"the nearest is not drawn", {{0, 0}, {2, 2}, {3, 0}}, {false, true, true}, "B"},
        {"nothing drawn", {{0, 0}, {1, 0}, {2, 0}}, {false, false, false}, nullptr},
    };
    load(starLine("A", 1.0, 0.0, 1.0) + starLine("B", 2.0, 0.0, 1.0) + starLine("C", 3.0, 0.0, 1.0));
    const int x = 200, y = 150;
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            sky.star(i).screenX = x + c.at[i][0];
            sky.star(i).screenY = y + c.at[i][1];
            sky.star(i).visible = c.visible[i] ? 1 : 0;
        }
        const char* picked = sky.pickStar(x, y);
        if (c.picked)
            EXPECT_STREQ(picked, c.picked) << c.what;
        else
            EXPECT_EQ(picked, nullptr) << c.what;
    }
}

// Drawn and then pointed at: the drawn star answers at its place.
TEST_F(StarSkyTest, ADrawnStarIsPickedWhereItShows) {
    load(starLine("Ahead", 12.0, 30.0, 1.0) + starLine("Behind", 0.0, 30.0, 1.0));
    draw();
    const SStar& ahead = sky.star(0);
    EXPECT_STREQ(sky.pickStar(ahead.screenX + 3, ahead.screenY - 2), "Ahead");
    EXPECT_EQ(sky.pickStar(ahead.screenX - 4, ahead.screenY), nullptr);
}

}  // namespace
