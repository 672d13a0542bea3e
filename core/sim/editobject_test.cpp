#include "core/sim/editobject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/testing/framestep_testing.h"
#include "core/sim/slewobject.h"
#include "core/sim/testing/lit_list_recorder.h"
#include "core/sim/testing/situation_testing.h"
#include "engine/testing/draw_state.h"

namespace {

void writeWorldFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories("world");
    std::ofstream("world/" + name, std::ios::binary) << text;
}

// The blink is program-wide: each test starts it white and puts it back.
class EditMarker : public ::testing::Test {
protected:
    EditMarker() : colour_(gEditMarkerColour), time_(gEditMarkerTime) {
        gEditMarkerColour = 0xFFFFFFFF;
        gEditMarkerTime = 0;
    }
    ~EditMarker() override {
        gEditMarkerColour = colour_;
        gEditMarkerTime = time_;
    }

private:
    std::uint32_t colour_;
    std::int32_t time_;
};

TEST_F(EditMarker, TurnsRedThenWhiteEveryEighthOfASecondAndALongFrameTogglesOnce) {
    struct Step {
        std::int32_t ticks;
        std::uint32_t colour;
        std::int32_t left;
    } steps[] = {
        {0, 0xFFFFFFFF, 0},
        {8192, 0xFFFFFFFF, 8192},  // exactly 1/8 s: not yet
        {1, 0xFFFF0000, 1},
        {4096, 0xFFFF0000, 4097},
        {4096, 0xFFFFFFFF, 1},
        {5 * 8192 + 100, 0xFFFF0000, 101},  // many periods in one frame: one toggle
        {8091, 0xFFFF0000, 8192},
        {8192, 0xFFFFFFFF, 8192},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(stepEditMarkerBlink(step.ticks), step.colour) << step.ticks;
        EXPECT_EQ(gEditMarkerTime, step.left) << step.ticks;
    }
}

TEST_F(EditMarker, DrawsTwoOpaqueBarsOfTwoTrianglesOnTheWhiteTexture) {
    ScopedDrawState state;
    LitListRecorder recorder;
    ScopedSituation world;
    CEditObject marker;
    gEditMarkerTime = 8192;
    {
        ScopedFrameStep step(10);
        LitListRecorder::lists.clear();
        marker.drawDetail();
    }
    ASSERT_EQ(LitListRecorder::lists.size(), 1u);
    const SRecordedLitList& list = LitListRecorder::lists[0];
    EXPECT_EQ(list.texture, "white.raw");
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.indices, (std::vector<std::uint16_t>{0, 3, 2, 0, 2, 1, 4, 7, 6, 4, 6, 5}));
    const float corners[8][2] = {{-2, -25}, {2, -25}, {2, 25}, {-2, 25}, {-25, -2}, {25, -2}, {25, 2}, {-25, 2}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(list.vertices[i].x, corners[i][0]) << i;
        EXPECT_EQ(list.vertices[i].y, 0.0f) << i;
        EXPECT_EQ(list.vertices[i].z, corners[i][1]) << i;
        EXPECT_EQ(list.vertices[i].diffuse, 0xFFFF0000u) << i;
    }
}

TEST(EditorObjects, ReadTheirFileThenTakeTheirOwnPlaceAndFlags) {
    writeWorldFile("editobj.svh", "<bgno>\n<name>\nMarker\n<flag>\n1\n<posi>\n1000,2000,300\n<endo>\n");
    writeWorldFile("slewobj.svh", "<bgno>\n<name>\nSlewer\n<flag>\n1\n<posi>\n1000,2000,300\n<endo>\n");
    ScopedSituation world;
    CEditObject marker;
    CSlewObject slew;
    struct Case {
        CModelObject* object;
        const char* name;
        std::uint32_t set;
        std::uint32_t clear;
    } cases[] = {
        {&marker, "Marker", 0x1 | 0x2 | 0x80 | 0x200000, 0},
        {&slew, "Slewer", 0x2 | 0x10 | 0x80 | 0x1000, 0x1},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.object->getName().text(), c.name);
        EXPECT_EQ(c.object->gestaltBits() & c.set, c.set) << c.name;
        EXPECT_EQ(c.object->gestaltBits() & c.clear, 0u) << c.name;
        EXPECT_DOUBLE_EQ(c.object->position().latitude, 135428.0) << c.name;
        EXPECT_DOUBLE_EQ(static_cast<double>(c.object->position().longitude), 855450.0) << c.name;
        EXPECT_DOUBLE_EQ(c.object->position().altitude, 0.0) << c.name;
    }
}

TEST(EditorObjects, TheMarkerShowsOnlyWhileTheEditorRunsAndTheSlewObjectNever) {
    ScopedSituation world;
    CEditObject marker;
    CSlewObject slew;
    EXPECT_FALSE(marker.isVisible());
    world.world().setSceneryEditorActive(true);
    EXPECT_TRUE(marker.isVisible());
    EXPECT_FALSE(slew.isVisible());
    world.world().setSceneryEditorActive(false);
}

TEST(EditorObjects, TheRegistryMakerGivesAMarker) {
    ScopedSituation world;
    std::unique_ptr<CStreamableObject> made(createEditObject());
    EXPECT_NE(dynamic_cast<CEditObject*>(made.get()), nullptr);
}

}  // namespace
