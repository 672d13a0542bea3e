/*
 * Checks when an electronic needle gauge shows its needle and which face and needle it picks for
 * the time of day. Small pictures, each of one solid colour index, are written as art files, so a
 * single pixel tells which picture was drawn. Fake sources are added as receivers to the gauge
 * itself, and an update must let them answer before a draw can find power. The last test looks at
 * what a clone shares with its source.
 */
#include "cockpit/gauges/digitalneedlegauge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/needle.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/subsystems/dependent.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "support/tag.h"

namespace {

// Answers 'getd' for its group with a value, as a subsystem does; active or not.
class CPoweredSource : public CDependent {
public:
    CPoweredSource(const char* groupTag, std::int32_t answer) : group(makeTag(groupTag)), answer(answer) {}
    std::int32_t isActive() const override { return on; }
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData || message.group != group) return 0;
        message.replyInt(this, answer);
        return 1;
    }
    std::uint32_t group;
    std::int32_t answer;
    std::int32_t on = 1;
};

// Any other kind of answering handler.
class CPlainSource : public CEventHandler {
public:
    // Answers a get for any group; being no CDependent, it has no active state for the gauge to
    // ask about.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData) return 0;
        message.replyDouble(this, 0.0);
        return 1;
    }
};

class DigitalNeedleTest : public ::testing::Test {
protected:
    DigitalNeedleTest() {
        // Needle frames of index 1.. for the day needle, 101.. for the night one; a night face
        // of index 50 over the whole gauge.
        std::vector<pbmfiles::Rows> day, night;
        // Day frames use indices 1 to 36 and night frames 101 to 136, so neither can be mistaken
        // for the face's 50 or the cleared frame's 0.
        for (int i = 0; i < 36; ++i) {
            day.push_back(pbmfiles::solid(2, 2, i + 1));
            night.push_back(pbmfiles::solid(2, 2, i + 101));
        }
        pbmfiles::writePbg("art/dayhand.pbg", day);
        pbmfiles::writePbg("art/nighthand.pbg", night);
        pbmfiles::writePbm("art/nightface.pbm", pbmfiles::solid(20, 20, 50));
        setClipWindow(0, 0, kSize - 1, kSize - 1);
    }
    std::unique_ptr<CDigitalNeedleGauge> gaugeFromText(const std::string& body) {
        return gaugeFromBody<CDigitalNeedleGauge>(
            "<size>\n10\n10\n20\n20\n<conn>\nVOLT\n<nedl>\ndayh\n<bgno>\n<base>\ndayhand\n<offx>\n0\n<offy>\n0\n<endo>"
            "\n" +
            body);
    }
    // The gauge spans 10..29 both ways: (20, 20) lies under the 2 by 2 needle at the centre, while
    // (12, 12) is clear of it and shows only the face.
    std::uint32_t needleColour() { return frame_.pixel(20, 20); }
    std::uint32_t faceColour() { return frame_.pixel(12, 12); }

    static constexpr int kSize = 60;
    ScopedCockpitWorld world_;
    ScopedGaugeArt art_;
    ScopedDrawState state_;
    MappedFrame frame_{kSize, kSize, 8};
};

TEST_F(DigitalNeedleTest, APowerMessageAnsweredZeroHidesTheNeedle) {
    CPoweredSource value("VOLT", 0);
    CPoweredSource power("POWR", 0);
    auto gauge = gaugeFromText("<powr>\n<bgno>\n<user>\nGROUP,POWR\n<endo>\n");
    // This source stays active in both rounds, so the blank first round is due to the power answer
    // alone.
    gauge->addReceiver(&value);
    gauge->addReceiver(&power);
    for (std::int32_t answer : {0, 1}) {
        power.answer = answer;
        std::fill(frame_.bytes().begin(), frame_.bytes().end(), 0);
        gauge->update();
        gauge->drawNeedles();
        EXPECT_EQ(needleColour(), answer ? 1u : 0u) << "power " << answer;
    }
    gauge->removeReceiver(&value);
    gauge->removeReceiver(&power);
}

TEST_F(DigitalNeedleTest, WithoutAPowerMessageTheValuesAnswererDecides) {
    auto gauge = gaugeFromText("");
    // Drawn without an update, so the value has no responder yet and the needle stays hidden.
    gauge->drawNeedles();
    EXPECT_EQ(needleColour(), 0u) << "nobody answered yet";

    CPoweredSource subsystem("VOLT", 0);
    gauge->addReceiver(&subsystem);
    for (std::int32_t on : {0, 1}) {
        subsystem.on = on;
        std::fill(frame_.bytes().begin(), frame_.bytes().end(), 0);
        gauge->update();
        gauge->drawNeedles();
        EXPECT_EQ(needleColour(), on ? 1u : 0u) << "active " << on;
    }
    // The subsystem was declared after the gauge and is destroyed before it, so it is taken out
    // while both still exist.
    gauge->removeReceiver(&subsystem);

    CPlainSource other;
    auto second = gaugeFromText("");
    second->addReceiver(&other);
    second->update();
    second->drawNeedles();
    EXPECT_EQ(needleColour(), 1u);
    second->removeReceiver(&other);
}

TEST_F(DigitalNeedleTest, EveryPhaseButDayShowsTheNightFaceAndNightNeedle) {
    CPlainSource source;
    // The order matters: the first case defines needle 'ngth' in full, and later ones only name it
    // with an empty body, yet expect its index 101. Phase 0 gives no night needle and shows the
    // day one over the night face; phase 2 gives no night face, so that pixel stays 0.
    const struct {
        int phase;
        const char* body;
        std::uint32_t face, needle;
    } cases[] = {
        {1, "<nbak>\nnightface.pbm\n0\n0\n<nndl>\nngth\n<bgno>\n<base>\nnighthand\n<offx>\n0\n<offy>\n0\n<endo>\n", 0,
         1},
        {3, "<nbak>\nnightface.pbm\n0\n0\n<nndl>\nngth\n<bgno>\n<endo>\n", 50, 101},
        {0, "<nbak>\nnightface.pbm\n0\n0\n", 50, 1},
        {2, "<nndl>\nngth\n<bgno>\n<endo>\n", 0, 101},
    };
    for (const auto& c : cases) {
        world_.world().dayPhase = c.phase;
        std::fill(frame_.bytes().begin(), frame_.bytes().end(), 0);
        auto gauge = gaugeFromText(c.body);
        gauge->addReceiver(&source);
        gauge->update();
        gauge->drawNeedles();
        EXPECT_EQ(faceColour(), c.face) << "phase " << c.phase;
        EXPECT_EQ(needleColour(), c.needle) << "phase " << c.phase;
        gauge->removeReceiver(&source);
    }
}

TEST_F(DigitalNeedleTest, ACopyHasItsOwnNightFaceAndAsksPowerItself) {
    auto gauge = gaugeFromText("<nbak>\nnightface.pbm\n3\n4\n<powr>\n<bgno>\n<user>\nGROUP,POWR\n<endo>\n");
    std::unique_ptr<CGauge> made(gauge->clone());
    auto* copy = dynamic_cast<CDigitalNeedleGauge*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->nightBackgroundY, 4);
    // The width shows that the copy's face was loaded, and the differing run data that it is not
    // shared with the source.
    EXPECT_EQ(copy->nightBackground.width, 20);
    EXPECT_NE(copy->nightBackground.runData, gauge->nightBackground.runData);
    EXPECT_EQ(copy->powerMessage.receiver, static_cast<CEventHandler*>(copy));
    EXPECT_EQ(copy->powerMessage.group, makeTag("POWR"));
    ASSERT_NE(copy->needle, nullptr);
    EXPECT_NE(copy->needle, gauge->needle);  // an unshared needle is copied for the copy
    // The needle objects are separate, but both still refer to the same pictures.
    EXPECT_EQ(copy->needle->pictures, gauge->needle->pictures);
}

}  // namespace
