// The cockpit manager: its cockpit lists and the files they name, switching, the view, the
// daylight and what it passes to the current cockpit.
#include "cockpit/framework/cockpitmanager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/models/camera.h"
#include "core/sim/situation.h"
#include "engine/testing/pbm_files.h"
#include "support/stringsb.h"
#include "wincore/testing/joystick_manager.h"
#include "core/input/testing/input_testing.h"

namespace {

// An ofstream does not create folders, so they are made first; a bare name such as "outside.pit"
// has no parent and skips that step. Binary mode keeps each "\n" as a single byte.
void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// One cockpit of a list in text form: the tag line, then the panel tag and the panel name, each on
// its own line.
std::string entry(const char* tag, const char* name) {
    return std::string("<ckpt>\n") + tag + "\n" + name + "\n";
}

// The body has to end in a newline, or be empty, for the closing <endo> to stand on a line of its
// own.
std::string object(const std::string& body) { return "<bgno>\n" + body + "<endo>\n"; }

// A situation to read the daylight from and the divider art every cockpit loads, in the test's
// own folder.
class CockpitManagerTest : public ::testing::Test {
protected:
    // The art is written before any test reads a cockpit. A failed ASSERT here keeps the test body
    // from running, so the tests use the situation pointer unchecked.
    void SetUp() override {
        for (const char* name : {"divileft.pbm", "divirght.pbm"})
            pbmfiles::writePbm(std::filesystem::path("art") / name, pbmfiles::solid(8, 10, 3));
        startSituation();
        ASSERT_NE(situation, nullptr);
    }
    void TearDown() override { stopSituation(); }

    // A manager read from the text of its list.
    static void read(CCockpitManager& manager, const std::string& text) {
        // The stream is given a pointer to writable characters, so the text is copied; the copy is
        // declared first and so outlives the stream.
        std::string copy = text;
        CMemoryStream in(copy.data(), static_cast<std::uint32_t>(copy.size()), "sveh", 0, CStream::kTextMode);
        manager.readFrom(in, 1);
    }

    static std::vector<std::string> tags(const CCockpitManager& manager) {
        std::vector<std::string> out;
        for (int i = 0; i < manager.count(); ++i) out.emplace_back(manager.cockpitAt(i)->tag);
        return out;
    }

    // Members are built before SetUp and destroyed after TearDown, so both managers are there for
    // the whole life of the situation.
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
};

// Runs through each reason for a refusal: already current, unknown tag, locked. A refused call
// answers 1 and must leave current and previous as they were.
TEST_F(CockpitManagerTest, TheFirstEntryIsCurrentAndSelectingSwitchesOnceDeactivatingTheOld) {
    CCockpitManager manager;
    read(manager, object(entry("frnt", "front.pnl") + entry("left", "left.pnl")));
    ASSERT_EQ(manager.count(), 2);
    CCockpit* front = manager.cockpitAt(0);
    CCockpit* left = manager.cockpitAt(1);
    EXPECT_EQ(manager.current(), front);
    EXPECT_STREQ(left->name.text(), "left.pnl");
    // Activated directly, not through the manager, so that the switch below has an active cockpit
    // to turn off.
    front->activate();
    ASSERT_EQ(front->active, 1);

    EXPECT_EQ(manager.selectCockpit("left", 0), 0);
    EXPECT_EQ(manager.current(), left);
    EXPECT_EQ(manager.previous(), front);
    EXPECT_EQ(front->active, 0);
    EXPECT_EQ(left->active, 0);  // shown only on request
    EXPECT_EQ(manager.selectCockpit("left", 1), 1);  // already current: nothing changes
    EXPECT_EQ(manager.previous(), front);
    EXPECT_EQ(manager.selectCockpit("rear", 1), 1);
    manager.setLocked(true);
    // "frnt" is known and not current, so the lock alone makes this answer 1; the same call
    // succeeds once the lock is off.
    EXPECT_EQ(manager.selectCockpit("frnt", 1), 1);
    EXPECT_EQ(manager.current(), left);
    manager.setLocked(false);
    EXPECT_EQ(manager.selectCockpit("frnt", 1), 0);
    EXPECT_EQ(front->active, 1);  // shown: activated
}

// Traces the steps: 0.504 gives (0.504 * 80 + 20) * 0.01 = 0.6032. 0.509 is still in the same
// hundredth, so the panel stays. 0.511 is only 0.007 from the level last followed but has passed
// 0.51, so the panel moves to 0.6088. Level 0 gives the floor, 0.2.
TEST_F(CockpitManagerTest, ThePanelFollowsTheDaylightOnlyWhenItMovesByAHundredth) {
    CCockpitManager manager;
    read(manager, object(entry("frnt", "front")));
    CCockpit* front = manager.current();
    const struct Step {
        float ambient;
        float panel;
    } steps[] = {{0.504f, 0.6032f}, {0.509f, 0.6032f}, {0.511f, 0.6088f}, {0.0f, 0.2f}};
    for (const Step& step : steps) {
        situation->ambientLevel = step.ambient;
        manager.drawCockpitExtras();
        EXPECT_NEAR(front->ambientBrightness, step.panel, 1e-6f) << step.ambient;
    }
    // Before the situation's first light there is no level to follow.
    situation->ambientLevel = -1.0f;
    // Put through the formula, -1 would give -0.6; the panel must keep the 0.2 of the last step
    // instead.
    manager.drawCockpitExtras();
    EXPECT_NEAR(front->ambientBrightness, 0.2f, 1e-6f);
}

TEST_F(CockpitManagerTest, TheViewTurnsOnWithTheStoredBrightnessAndOffOnlyWhenOn) {
    CCockpitManager manager;
    read(manager, object(entry("frnt", "front")));
    // A known starting zoom shows whether a call touched the camera.
    CCamera::currentZoom = 0x10000;
    // An int argument picks the overload that answers a result; activate(bool) returns nothing.
    EXPECT_EQ(manager.activate(0), 0);  // off already: nothing happens
    EXPECT_EQ(CCamera::currentZoom, 0x10000);
    situation->ambientLevel = 0.5f;
    manager.drawCockpitExtras();
    // Only the cockpit's own value is changed here. The manager still holds 0.5 * 80 + 20 = 60
    // hundredths, so reading 0.6 after activate(1) proves that the stored brightness was applied
    // again.
    manager.current()->setAmbientBrightness(1.0f);
    EXPECT_EQ(manager.activate(1), 1);
    EXPECT_TRUE(manager.isActive());
    EXPECT_EQ(manager.current()->active, 1);
    EXPECT_NEAR(manager.current()->ambientBrightness, 0.6f, 1e-6f);
    EXPECT_EQ(manager.activate(0), 1);
    EXPECT_FALSE(manager.isActive());
    EXPECT_EQ(CCamera::currentZoom, 0x8000);
}

// In self.pit the 'file' tag comes before the entry, so finding "frnt" shows that the rest of a
// list is still read after a refused name. In the second case ping.pit opens pong.pit, whose way
// back to ping.pit is refused, leaving "ping" and "pong" once each.
TEST_F(CockpitManagerTest, ACockpitListThatNamesItselfIsReadOnce) {
    // Directly, and through a second list that names the first again.
    writeTextFile("world/self.pit", object("<file>\nself.pit\n" + entry("frnt", "front")));
    writeTextFile("world/ping.pit", object(entry("ping", "ping") + "<file>\npong.pit\n"));
    writeTextFile("world/pong.pit", object(entry("pong", "pong") + "<file>\nping.pit\n"));
    const struct Case {
        const char* file;
        std::vector<std::string> tags;
    } cases[] = {{"self.pit", {"frnt"}}, {"ping.pit", {"ping", "pong"}}};
    for (const Case& c : cases) {
        CCockpitManager manager;
        read(manager, object(std::string("<file>\n") + c.file + "\n"));
        EXPECT_EQ(tags(manager), c.tags) << c.file;
        // The name kept is that of the outermost list: pong.pit, read inside ping.pit, does not
        // replace it.
        EXPECT_STREQ(manager.fileName().text(), c.file);
    }
}

TEST_F(CockpitManagerTest, ListsNestDeeperThanEightAreNotReadAndAListNamedTwiceAddsOnce) {
    // Ten lists, each with one entry and, but for the last, the name of the next. The padding
    // keeps the tags at four characters, "ch01" to "ch10".
    for (int i = 1; i <= 10; ++i) {
        const std::string next = i < 10 ? "<file>\nchain" + std::to_string(i + 1) + ".pit\n" : "";
        const std::string tag = "ch" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        writeTextFile("world/chain" + std::to_string(i) + ".pit", object(entry(tag.c_str(), "chain") + next));
    }
    CCockpitManager chain;
    read(chain, object("<file>\nchain1.pit\n"));
    // chain1 to chain8 are open inside one another when chain8 names chain9, which is one level
    // too deep. The entry of chain8 itself still counts.
    EXPECT_EQ(tags(chain), (std::vector<std::string>{"ch01", "ch02", "ch03", "ch04", "ch05", "ch06", "ch07", "ch08"}));

    writeTextFile("world/both.pit", object(entry("frnt", "front")));
    writeTextFile("world/side.pit", object("<file>\nboth.pit\n" + entry("side", "side")));
    CCockpitManager diamond;
    // both.pit is already closed when side.pit names it again, so depth and nesting do not stop
    // it; the record of lists read does. "frnt" therefore comes once, before "side".
    read(diamond, object("<file>\nboth.pit\n<file>\nside.pit\n"));
    EXPECT_EQ(tags(diamond), (std::vector<std::string>{"frnt", "side"}));
    // A later read of the manager reads the lists again.
    read(diamond, object("<file>\nboth.pit\n"));
    // The record of lists read starts afresh with each read, but the cockpits already there stay,
    // so "frnt" is added a second time at the end.
    EXPECT_EQ(tags(diamond), (std::vector<std::string>{"frnt", "side", "frnt"}));
}

// Each refused name stands before an entry of the manager's own, which must still be read: a bad
// 'file' tag costs only that list. outside.pit really exists, so it is not left out merely for
// want of a file.
TEST_F(CockpitManagerTest, AListOutsideTheProgramFolderOrMissingIsSkipped) {
    writeTextFile("outside.pit", object(entry("frnt", "front")));
    for (const char* name : {"..\\outside.pit", "/outside.pit", "missing.pit"}) {
        CCockpitManager manager;
        read(manager, object(std::string("<file>\n") + name + "\n" + entry("own_", "own")));
        EXPECT_EQ(tags(manager), std::vector<std::string>{"own_"}) << name;
    }
}

// Entries that came from a list are written as the manager's own, so the result can be read back
// without listed.pit. "front.pnl.old" loses both endings and becomes "front".
TEST_F(CockpitManagerTest, WritingGivesEveryEntryWithItsNameCutAtTheFirstDotAndNoFileTag) {
    writeTextFile("world/listed.pit", object(entry("frnt", "front.pnl.old") + entry("left", "left")));
    CCockpitManager manager;
    read(manager, object("<file>\nlisted.pit\n"));
    CMemoryStream out(1u << 16, "sveh", 0, CStream::kTextMode);
    manager.writeTo(out, nullptr, nullptr);
    // tell() is the write position here, so the string holds just what was written and not the
    // rest of the buffer.
    const std::string text(out.getData(), out.tell());
    EXPECT_EQ(text.find("<file>"), std::string::npos);
    EXPECT_NE(text.find("frnt\nfront\n"), std::string::npos) << text;
    out.rewind();
    CCockpitManager back;
    back.readFrom(out, 1);
    EXPECT_EQ(tags(back), (std::vector<std::string>{"frnt", "left"}));
    EXPECT_STREQ(back.cockpitAt(0)->name.text(), "front");
}

TEST_F(CockpitManagerTest, ACopyHasTheSameCockpitsAndNoVehicle) {
    CCockpitManager manager;
    read(manager, object(entry("frnt", "front") + entry("left", "left")));
    // clone() returns a new object that the caller owns.
    std::unique_ptr<CVehiclePart> part(manager.clone());
    auto* copy = dynamic_cast<CCockpitManager*>(part.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(tags(*copy), (std::vector<std::string>{"frnt", "left"}));
    EXPECT_STREQ(copy->cockpitAt(1)->name.text(), "left");
    EXPECT_EQ(copy->vehicle(), nullptr);
    EXPECT_EQ(copy->current(), copy->cockpitAt(0));
    // Copying onto itself must be caught: clearing the target first would empty the source too.
    copy->copyFrom(*copy);  // onto itself: nothing changes
    EXPECT_EQ(copy->count(), 2);
    EXPECT_FALSE(CCockpitManager().isKept());
    EXPECT_TRUE(copy->isKept());
}

TEST_F(CockpitManagerTest, WithoutACockpitEveryCallAnswersNothing) {
    CCockpitManager manager;
    CEventHandler* capture = nullptr;
    int x = 7, y = 9;
    manager.getScroll(x, y);
    // 7 + 9: getScroll leaves the caller's values alone when there is no cockpit to ask.
    EXPECT_EQ(x + y, 16);
    const int answers[] = {manager.mouseDown(1, 1, 1, capture), manager.mouseHeld(1, 1, 1), manager.mouseMove(1, 1),
                           manager.mouseUp(1, 1, 1),           manager.isOverPanel(1, 1), manager.isShown(),
                           manager.updateView(),                manager.selectCockpit("frnt", 1)};
    // The single 1 is selectCockpit's answer for "not switched"; for the other calls 0 means
    // nothing was done or shown.
    EXPECT_EQ(std::vector<int>(std::begin(answers), std::end(answers)), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(manager.scrollFraction(), 0.0f);
    // These return nothing to compare; the test is that they get by without a current cockpit.
    manager.drawCockpit(0);
    manager.update();
    manager.goHome();
    EXPECT_FALSE(manager.isActive());
}

TEST_F(CockpitManagerTest, TheCockpitCamerasCallsReachTheirCounterparts) {
    CCockpitManager manager;
    read(manager, object(entry("frnt", "front") + entry("left", "left")));
    // Called through the base class, as the camera does, so that the overrides are what is tested.
    CCockpitView& view = manager;
    // The camera names a panel by its tag packed into a number, not by text as selectCockpit takes
    // it.
    view.showPanel(makeTag("left"), 0);
    ASSERT_EQ(manager.current(), manager.cockpitAt(1));
    view.setScrollOffsets(12, 34);
    std::int32_t x = 0, y = 0;
    view.getScrollOffsets(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    view.scroll(3, -4);
    EXPECT_EQ(manager.current()->scrollSpeedX, 3);
    EXPECT_EQ(manager.current()->scrollSpeedY, -4);
    EXPECT_EQ(view.lateralViewFactor(), 0.0f);  // no panel art
    view.activate(true);
    EXPECT_TRUE(manager.isActive());
    view.activate(false);
    EXPECT_FALSE(manager.isActive());
}

}  // namespace
