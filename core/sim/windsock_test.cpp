/*
 * Checks the windsock from the wind vector to what is drawn: the choice of sock and name text, the
 * weather record as a source of wind, the set of models, and the draw calls. Most cases call
 * takeWind directly, so they need no weather; one goes through Prepare and simulate. The drawing
 * fixture swaps in models that count their draws, and those counts add up over a whole test.
 */
#include "core/sim/windsock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/math/vector.h"
#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "core/object/registry.h"
#include "core/sim/testing/view_testing.h"
#include "core/weather/objweather.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "support/testing/fatal_testing.h"

namespace {

constexpr double kSockDegrees = 3.14159265358979323846 / 180.0;

// Wind from `from` degrees at `knots`, as the weather gives it: pointing where it comes from.
SVector windFrom(double from, double knots) {
    // Sine goes to x (east) and cosine to z (north), so heading 0 is north and 90 is east.
    return SVector(knots * std::sin(from * kSockDegrees), 0.0, knots * std::cos(from * kSockDegrees));
}

TEST(Windsock, SpeedPicksTheSockAndTheNameTellsTheWind) {
    // The speeds sit on both sides of each change of sock: 4.9 kt is 0.98 fifths and gives index
    // 0, 5 kt gives 1, 14.9 kt is 2.98 fifths and gives 2, and 400 kt is 80 fifths, held at 3.
    // Parts run the other way, index 0 being sck4. The name truncates, so 9.99 kt reads as 9.
    const struct {
        double from, knots;
        int index;
        const char* part;
        const char* name;
    } cases[] = {
        {0, 0, 0, "sck4", "Winds 000 at 0 kts."},      {90, 4.9, 0, "sck4", "Winds 090 at 4 kts."},
        {130, 5, 1, "sck3", "Winds 130 at 5 kts."},    {333, 15, 3, "sck1", "Winds 333 at 15 kts."},
        {180, 5, 1, "sck3", "Winds 180 at 5 kts."},    {45, 9.99, 1, "sck3", "Winds 045 at 9 kts."},
        {300, 10, 2, "sck2", "Winds 300 at 10 kts."},  {10, 14.9, 2, "sck2", "Winds 010 at 14 kts."},
        {270, 15, 3, "sck1", "Winds 270 at 15 kts."},  {270, 12, 2, "sck2", "Winds 270 at 12 kts."},
        {200, 20, 3, "sck1", "Winds 200 at 20 kts."},  {359, 400, 3, "sck1", "Winds 359 at 400 kts."},
    };
    for (const auto& c : cases) {
        CWindsock sock;
        sock.takeWind(windFrom(c.from, c.knots));
        EXPECT_EQ(sock.sockIndex(), c.index) << c.knots;
        EXPECT_EQ(CWindsock::sockPartFor(sock.sockIndex()), makeTag(c.part)) << c.knots;
        EXPECT_STREQ(sock.getName().text(), c.name) << c.from << " " << c.knots;
    }
}

TEST(Windsock, OutOfRangeSockIsFatal) {
    // These are the nearest values outside 0 to 3, so both ends of the switch are covered.
    for (int index : {-1, 4}) EXPECT_FATAL(CWindsock::sockPartFor(index), "Illegal range");
}

TEST(Windsock, ReadsTheWindOfItsSubscriptionEachFrame) {
    CWindsock sock;
    sock.simulate();  // before Prepare: no subscription, nothing happens
    EXPECT_EQ(sock.sockIndex(), 0);
    sock.Prepare();
    CObjectWeatherData* record = sock.weatherData();
    ASSERT_NE(record, nullptr);
    // The record is filled by hand: with the winds slot not due and no blend, simulate has to
    // report the wind set here. 16 kt is 3.2 fifths, hence sock 3.
    record->updateSlots[CObjectWeatherData::kWinds].due = false;
    record->windBlend = 0.0f;
    record->currentWind = windFrom(90, 16);
    sock.simulate();
    EXPECT_EQ(sock.sockIndex(), 3);
    // The direction is kept as a float in radians, so it is compared with a tolerance.
    EXPECT_NEAR(sock.windDirection(), 90 * kSockDegrees, 1e-6);
    EXPECT_STREQ(sock.getName().text(), "Winds 090 at 16 kts.");
    sock.Prepare();
    EXPECT_EQ(sock.weatherData(), record) << "one subscription for the object's life";
}

TEST(Windsock, MadeWithAPoleAndFourSocks) {
    std::unique_ptr<CStreamableObject> made(newWindsock());
    auto* sock = dynamic_cast<CWindsock*>(made.get());
    ASSERT_NE(sock, nullptr);
    EXPECT_STREQ(sock->typeText(), "wdsk");
    // 0x407 is visible (0x1), simulated (0x2), hasModel (0x4) and placed (0x400); other bits may
    // be set as well.
    EXPECT_EQ(sock->gestaltBits() & 0x407u, 0x407u);
    CModelManager* manager = sock->dayModelManager();
    ASSERT_NE(manager, nullptr);
    const struct {
        const char* part;
        const char* file;
    } models[] = {{"pole", "wind00h.bin"},
                  {"sck1", "wind01h.bin"},
                  {"sck2", "wind02h.bin"},
                  {"sck3", "wind03h.bin"},
                  {"sck4", "wind04h.bin"}};
    for (const auto& m : models) {
        ASSERT_NE(manager->entryFile(makeTag(m.part), 0), nullptr) << m.part;
        EXPECT_STREQ(manager->entryFile(makeTag(m.part), 0)->text(), m.file);
    }
    EXPECT_STREQ(manager->currentModelName()->text(), "wind00h.bin") << "the pole stands for the sock";
    // 7 kt is 1.4 fifths, so index 1. That differs from the 0 a new sock starts with, and shows
    // that clone carried the value over.
    sock->takeWind(windFrom(30, 7));
    std::unique_ptr<CWorldObject> copied(sock->clone());
    auto* copy = dynamic_cast<CWindsock*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sockIndex(), 1);
    EXPECT_EQ(copy->windDirection(), sock->windDirection());
}

// The sock drawn with models that count draws.
class WindsockDrawing : public ::testing::Test {
protected:
    // The model class has to be registered before a sock is made, because the CWindsock
    // constructor loads its models.
    WindsockDrawing() { registry_.add(category::modl, makeTag("3dmd"), &newObject<TestModel>); }
    // Gives -1 for a part that has no entry, so an expected 0 means the part is loaded but was not
    // drawn. The cast relies on the fixture having registered TestModel as the model class.
    int draws(CWindsock& sock, const char* part) {
        CModelManager* manager = sock.dayModelManager();
        const int at = manager->findEntry(makeTag(part), 0);
        return at < 0 ? -1 : static_cast<TestModel*>(manager->entry(at)->model)->draws;
    }

    ScopedDrawState state_;
    ScopedModelRegistry registry_;
};

TEST_F(WindsockDrawing, PoleAndTheSockOfTheWindWithinTwoMiles) {
    CWindsock sock;
    sock.takeWind(windFrom(0, 20));
    CMini3D::ambientLight = 0.4f;
    lookBackAlongZ(10000);
    sock.drawDetail();
    EXPECT_EQ(draws(sock, "pole"), 1);
    EXPECT_EQ(draws(sock, "sck1"), 1);
    for (const char* calmer : {"sck2", "sck3", "sck4"}) EXPECT_EQ(draws(sock, calmer), 0) << calmer;
    EXPECT_EQ(CMini3D::ambientLight, 0.4f) << "the ambient light comes back";
    EXPECT_STREQ(sock.dayModelManager()->currentModelName()->text(), "wind00h.bin");
    EXPECT_EQ(CMini3D::matrixDepth, 0);
    // A calm wind selects sck4, which has not been drawn so far, so a draw past the cutoff would
    // show up in its count. The pole keeps the 1 from the first call. The cutoff itself, 10560,
    // already counts as too far.
    sock.takeWind(windFrom(0, 2));
    for (float far : {10560.0f, 12000.0f}) {
        lookBackAlongZ(far);
        sock.drawDetail();
    }
    EXPECT_EQ(draws(sock, "pole"), 1) << "nothing from two miles out";
    EXPECT_EQ(draws(sock, "sck4"), 0);
}

}  // namespace
