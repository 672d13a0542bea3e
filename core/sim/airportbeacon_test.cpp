/*
 * Checks the beacon's turning, beam drawing, streaming, cloning and airport lookup. The BeaconView
 * tests place the eye with look and then call beams, which draws under a turned matrix and returns
 * the textures recorded in LitListRecorder's shared list; the night situation keeps weather out of
 * it until a test asks for day. Other tests use FakeLightNode, which records the rotations and the
 * callback it is given. The frame step, gDBCache and the recorder's list are shared state, so the
 * tests set or clear what they depend on.
 */
#include "core/sim/airportbeacon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/testing/framestep_testing.h"
#include "core/models/articmodel.h"
#include "core/models/globalmodels.h"
#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "core/navdb/navdata.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/testing/lit_list_recorder.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/testing/view_testing.h"
#include "core/weather/objweather.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

constexpr double kTurn = 2 * 3.14159265358979323846;

// The light node of a model that is not read yet: it keeps what it is told.
class FakeLightNode : public CArticNode {
public:
    void setRotation(double pitch, double heading, double bank) override {
        // Stored as x pitch, y heading and z bank; the tests read the heading from y.
        rotations.push_back({pitch, heading, bank});
    }
    void addDrawCallback(const char* name, DrawCallback callback, void* user, int) override {
        registeredName = name;
        this->callback = callback;
        this->user = user;
    }
    CArticNode* clone() const override {
        // The counter is mutable because clone is const. The new node starts empty and belongs to
        // the caller.
        ++clones;
        return new FakeLightNode;
    }
    void drawn() const { callback(user); }

    std::vector<SVector> rotations;
    std::string registeredName;
    DrawCallback callback = nullptr;
    void* user = nullptr;
    mutable int clones = 0;
};

// The beacon at the origin seen from `distance` ft in front of the node's heading (+z), the
// node turned by `nodeHeading`; the textures of the beams drawn. A situation of the test's
// own, by night (3) until told otherwise.
class BeaconView : public ::testing::Test {
protected:
    // Outside phase 1 the beacon shines without asking for weather data, which an unprepared
    // beacon does not have.
    BeaconView() { world_.world().dayPhase = 3; }

    void look(float distance, double nodeHeading = 0.0) {
        lookBackAlongZ(distance);
        heading_ = nodeHeading;
    }
    std::vector<std::string> beams(CAirportBeacon& beacon) {
        // The list is static, so it is cleared first and the result holds this draw alone, in
        // drawing order.
        LitListRecorder::lists.clear();
        pushMini3DMatrix(0, heading_, 0, 0, 0, 0);
        beacon.drawBeams();
        popMini3DMatrix();
        std::vector<std::string> out;
        for (const SRecordedLitList& list : LitListRecorder::lists) out.push_back(list.texture);
        return out;
    }

    // Members are destroyed in reverse order, so the draw state outlives the recorder and the
    // situation.
    ScopedDrawState state_;
    LitListRecorder recorder_;
    ScopedSituation world_;
    double heading_ = 0.0;
};

TEST_F(BeaconView, LensSequencesDrawTheirColoursInOrder) {
    const std::string w = "whtlite.raw", g = "grnlite.raw", y = "ylwlite.raw";
    const struct {
        int code;
        std::vector<std::string> ahead;     // the eye on the first beam
        std::vector<std::string> opposite;  // the eye half a turn round
        std::set<std::string> thirds;       // the eye a third of a turn round, either way
    } cases[] = {
        {2, {w}, {g}, {g}},
        {3, {w}, {y}, {y}},
        {4, {w}, {g, y}, {g, y}},
        {6, {y}, {y}, {y}},
        {7, {g}, {g}, {g}},
        {0, {}, {}, {}},
        {1, {}, {}, {}},
        {5, {}, {}, {}},
    };
    // Code 4 at half a turn: white points straight away from the eye, while green and yellow, at
    // 120 and 240 degrees, each end up 60 degrees off it. The cosine is 0.5 for both, so both are
    // drawn, green first.
    for (const auto& c : cases) {
        CAirportBeacon beacon;
        beacon.setLensSequence(c.code);
        look(2000);
        EXPECT_EQ(beams(beacon), c.ahead) << c.code;
        look(2000, kTurn / 2);
        EXPECT_EQ(beams(beacon), c.opposite) << c.code;
        std::set<std::string> thirds;
        // For code 4 one direction brings green onto the eye and the other yellow, each time with
        // the other two beams facing away; the set gathers both results.
        for (double turn : {kTurn / 3, -kTurn / 3}) {
            look(2000, turn);
            for (const std::string& t : beams(beacon)) thirds.insert(t);
        }
        EXPECT_EQ(thirds, c.thirds) << c.code;
    }
}

// The articulated model's node "light" on a mast, read from a model file of the test's own.
TEST_F(BeaconView, TheModelsLightNodeTurnsAndDrawsTheBeamsInTheFrameItIsDrawn) {
    ScopedModelRegistry registry;
    // With this creator registered Prepare loads the model, so the file and the current folder
    // have to be in place before that call.
    registry.add(category::modl, makeTag("artc"), &newArticModel);
    TempFolder folder;
    folder.write("models/beach.arm",
                 "<bgno>\n<name>\nbeacon\n<chld>\n<bgno>\n<name>\nmast\n<chld>\n<bgno>\n<name>\nlight\n"
                 "<cntr>\n0\n10240\n0\n<endo>\n<endo>\n<endo>\n");
    ScopedCurrentFolder here(folder.path());
    CAirportBeacon beacon;
    beacon.Prepare();
    ASSERT_NE(beacon.lightNode(), nullptr);
    CModel* model = beacon.activeModelManager()->getCurrentModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->isArticulated());
    CArticModel* light = static_cast<CArticModel*>(model)->findPart("light");
    ASSERT_NE(light, nullptr);
    {
        ScopedFrameStep step(65536);  // one second: a fifth of a turn
        beacon.simulate();
    }
    SVector turned;
    light->getRelativeOrientation(turned);
    // The node must receive the beacon's angle unchanged, so this comparison is exact.
    EXPECT_EQ(turned.y, beacon.angle());
    EXPECT_NEAR(turned.y, 0.2 * kTurn, 1e-9);

    look(2000);
    // Several frames show that the registration has to be made anew each time: after
    // updateGlobalModels the same model draws no beams.
    for (int frame = 0; frame < 3; ++frame) {
        beacon.perFrameRunning();
        LitListRecorder::lists.clear();
        model->draw();
        EXPECT_FALSE(LitListRecorder::lists.empty()) << frame;  // the beams, drawn from the light node
        updateGlobalModels();  // the frame ends: its callbacks go
        LitListRecorder::lists.clear();
        model->draw();
        EXPECT_TRUE(LitListRecorder::lists.empty()) << frame;
    }
}

TEST_F(BeaconView, BeamSizeByDistanceAndCutAtTenMiles) {
    const struct {
        float eye;  // the beam's origin stands 5 ft out along z
        float factor;
    } cases[] = {{505, 2.75f}, {1004, 2.75f}, {1006, 2.5f}, {2005, 2.5f}, {3006, 2.25f}, {52790, 2.25f}};
    CAirportBeacon beacon;
    // The eyes sit on either side of each factor's limit: 1004 gives a depth of 999 and factor
    // 2.75, 1006 gives 1001 and 2.5. At 505, h is 2.75 * 500 / 639, about 2.15.
    for (const auto& c : cases) {
        look(c.eye);
        ASSERT_EQ(beams(beacon).size(), 1u) << c.eye;
        const SRecordedLitList& list = LitListRecorder::lists[0];
        const float h = c.factor * (c.eye - 5) / 639;
        ASSERT_EQ(list.vertices.size(), 4u);
        EXPECT_NEAR(list.vertices[1].x, h, h * 1e-4) << c.eye;
        EXPECT_NEAR(list.vertices[2].y, 2 * h, h * 1e-4) << c.eye;
        EXPECT_EQ(list.vertices[3].u, 0.03125f);
        EXPECT_EQ(list.vertices[1].v, 0.96875f);
        EXPECT_EQ(list.indices, (std::vector<std::uint16_t>{0, 3, 2, 0, 2, 1}));
        // No globe: the faintest fade, 0.2, straight on.
        EXPECT_EQ(list.vertices[0].diffuse & 0x00FFFFFFu, 0x00FFFFFFu);
        // 0.2 * 255 is 51, but the beam starts a foot below the node, so the cosine falls just
        // under 1 and the cast can cut the alpha to 50.
        EXPECT_NEAR(static_cast<double>(list.vertices[0].diffuse >> 24), 51, 1) << c.eye;
    }
    // 52805 less 5 is exactly the cutoff, which already counts as too far.
    for (float eye : {52805.0f, 52900.0f, 60000.0f}) {
        look(eye);
        EXPECT_TRUE(beams(beacon).empty()) << eye;
    }
    // The early returns for distant beams must pop their matrix too.
    EXPECT_EQ(CMini3D::matrixDepth, 0);
}

TEST_F(BeaconView, ByDayOnlyUnderAnOvercastAboveTheBeacon) {
    world_.world().dayPhase = 1;
    CAirportBeacon beacon;
    beacon.Prepare();
    ASSERT_NE(beacon.weatherData(), nullptr);
    const double altitude = beacon.position().altitude;
    const struct {
        int cover;
        float base;
        bool shines;
    } cases[] = {
        {1, 0, false}, {4, 3000, false}, {5, static_cast<float>(altitude + 2000), true},
        {5, static_cast<float>(altitude - 100), false},
    };
    look(2000);
    for (const auto& c : cases) {
        CWeatherStatus& status = beacon.weatherData()->status;
        status.cloudLayerCount = 3;
        // The other layers get a cover that cannot light the beacon, so the last of the three
        // decides alone.
        for (unsigned layer = 0; layer < 3; ++layer) status.setCloudCover(layer, 1);
        status.setCloudCover(2, c.cover);
        status.setCloudBase(2, c.base);
        // The default lens seen head-on shows just its white beam, hence one list.
        EXPECT_EQ(beams(beacon).size(), c.shines ? 1u : 0u) << c.cover << " " << c.base;
    }
}

TEST(AirportBeacon, TurnsWithTheFrameLensOrNotAndRegistersItsBeams) {
    ScopedFrameStep step(65536);  // one second
    FakeLightNode node;
    CAirportBeacon beacon;
    // Code 5 has no beams, yet the node must still turn and the callback must still be registered.
    beacon.setLensSequence(5);
    beacon.setLightNode(&node);
    beacon.simulate();
    beacon.simulate();
    ASSERT_EQ(node.rotations.size(), 2u);
    // Two seconds at the default rate make 0.4 of a turn, about 2.513 radians.
    EXPECT_NEAR(node.rotations[1].y, 2 * 0.2 * kTurn, 1e-9);
    EXPECT_EQ(node.rotations[1].x, 0.0);
    EXPECT_EQ(node.rotations[1].z, 0.0);
    beacon.perFrameRunning();
    EXPECT_EQ(node.registeredName, "light");
    EXPECT_EQ(node.user, &beacon);
    // A wild rate from a file keeps the angle within a turn, and is not fatal.
    readFromText(beacon, "<bgno>\n<turn>\n1e9\n<endo>\n");
    // The step of 1e9 radians is reduced to less than a turn before it is added.
    beacon.simulate();
    EXPECT_GE(beacon.angle(), 0.0);
    EXPECT_LT(beacon.angle(), kTurn);
}

TEST(AirportBeacon, StreamsLensAndOnlyAnOwnTurnRate) {
    CAirportBeacon beacon;
    std::string body = bodyText(beacon, "levl");
    EXPECT_NE(body.find("<lens>"), std::string::npos);
    // An untouched beacon has the default rate, which is not written.
    EXPECT_EQ(body.find("<turn>"), std::string::npos);
    readFromText(beacon, "<bgno>\n<lens>\n4\n<turn>\n2.5\n<endo>\n");
    EXPECT_EQ(beacon.getLensSequence(), 4);
    EXPECT_EQ(beacon.turnRate(), 2.5);
    EXPECT_EQ(beacon.getTurnRate(), 2);
    body = bodyText(beacon, "levl");
    EXPECT_NE(body.find("<lens>"), std::string::npos);
    EXPECT_NE(body.find("<turn>"), std::string::npos);
    CAirportBeacon copy;
    readFromText(copy, "<bgno>\n" + body + "<endo>\n");
    EXPECT_EQ(copy.getLensSequence(), 4);
    EXPECT_EQ(copy.turnRate(), 2.5);
    copy.setTurnRate(3);
    EXPECT_EQ(copy.turnRate(), 3.0);
}

TEST(AirportBeacon, CloneKeepsLensRateAngleAndDuplicatesTheNode) {
    ScopedFrameStep step(65536);
    FakeLightNode node;
    CAirportBeacon beacon;
    // The node stays on the stack because setLightNode takes no ownership, while the copy owns the
    // node that clone makes for it.
    beacon.setLightNode(&node);
    beacon.setLensSequence(3);
    beacon.setTurnRate(2);
    beacon.simulate();
    std::unique_ptr<CWorldObject> made(beacon.clone());
    auto* copy = dynamic_cast<CAirportBeacon*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getLensSequence(), 3);
    EXPECT_EQ(copy->turnRate(), 2.0);
    EXPECT_EQ(copy->angle(), beacon.angle());
    EXPECT_EQ(node.clones, 1);
    EXPECT_NE(copy->lightNode(), nullptr);
    EXPECT_NE(copy->lightNode(), &node);
}

TEST(AirportBeacon, TakesTheNearestAirportsCodeWithSevenAsTwo) {
    CNavDataManager manager;
    // The global is swapped for a manager with a single airport, which is therefore the nearest,
    // and put back at the end.
    CNavDataManager* previous = gDBCache;
    gDBCache = &manager;
    auto* airport = new CAirport;
    airport->key = "XZVA";
    airport->Prepare();
    manager.airports.append(airport);
    const struct {
        int code;
        int lens;
    } cases[] = {{7, 2}, {4, 4}, {0, 0}};
    for (const auto& c : cases) {
        airport->beaconLensColor = c.code;
        CAirportBeacon beacon;
        // 6 is none of the expected results, so a lens left untouched would show, also for code 0,
        // which is copied like any other.
        beacon.setLensSequence(6);
        beacon.takeLensSequenceFromAirport();
        EXPECT_EQ(beacon.getLensSequence(), c.lens) << c.code;
    }
    // Three lookups have each taken a reference and given it back.
    EXPECT_EQ(airport->refCount, 1) << "the record is released";
    gDBCache = nullptr;
    CAirportBeacon alone;
    alone.setLensSequence(6);
    alone.takeLensSequenceFromAirport();
    EXPECT_EQ(alone.getLensSequence(), 6);
    gDBCache = previous;
}

TEST(AirportBeacon, MadeByItsCreatorWithoutAModelItCannotHave) {
    std::unique_ptr<CStreamableObject> made(newAirportBeacon());
    auto* beacon = dynamic_cast<CAirportBeacon*>(made.get());
    ASSERT_NE(beacon, nullptr);
    EXPECT_STREQ(beacon->typeText(), "becn");
    EXPECT_EQ(beacon->gestaltBits() & 7u, 7u);
    EXPECT_EQ(beacon->getLensSequence(), 2);
    EXPECT_EQ(beacon->turnRate(), 0.2 * kTurn);
    beacon->Prepare();  // articulated models are not made yet: no model, no node, no fault
    EXPECT_EQ(beacon->lightNode(), nullptr);
    StringList files;
    // The model's own name is listed even when articulated models cannot be made; what the model
    // itself would list is left out.
    beacon->listFiles(files);
    ASSERT_GE(files.count(), 1u);
    EXPECT_STREQ(files.at(1)->text(), "models\\beach.arm");
}

}  // namespace
