#include "editor/pathwindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/flight/groundvehicle.h"
#include "core/sim/recorder.h"
#include "core/sim/scriptedpath.h"
#include "editor/actionwindow.h"
#include "editor/testing/editor_windows.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
#include "ui/toolkit/pbgbuttons.h"

namespace {

// Answers the file prompts as the test says: a name, or a cancel when it is empty.
class AnsweredPrompts : public CPathFilePrompts {
public:
    bool chooseFile(const char* title, char* name, int nameSize) override { return answer(title, name, nameSize); }
    bool askFileName(const char* title, char* name, int nameSize) override { return answer(title, name, nameSize); }

    std::string reply;
    std::string asked;  // the titles, each followed by ';'

private:
    // The title is noted before the reply is looked at, so cancelled prompts show up in asked too.
    bool answer(const char* title, char* name, int nameSize) {
        asked += std::string(title) + ";";
        if (reply.empty()) return false;
        std::snprintf(name, static_cast<std::size_t>(nameSize), "%s", reply.c_str());
        return true;
    }
};

class PathWindows : public EditorWindowTest {
protected:
    PathWindows() {
        setPathFilePrompts(&prompts);
        installSceneryEditorWindows();
    }
    ~PathWindows() override {
        // Windows go before the hooks are removed, and the prompts are reset because the object
        // they point to is a member of this fixture and dies with it. The two display globals
        // would otherwise carry over into the next test.
        deleteSceneryPathWindows();
        delete gSEActionWindow;
        removeSceneryEditorWindows();
        setPathFilePrompts(nullptr);
        gShowEditMarker = 1;
        gShowVehicleTrack = 0;
    }

    static std::string text(CZylWindow& window, const char* id) {
        char buffer[128] = {};
        const char* got = window.getChildText(makeTag(id), buffer, sizeof buffer);
        return got ? got : "";
    }
    static int value(CZylWindow& window, const char* id) { return window.getChildValue(makeTag(id)); }
    // Calls eventNotice directly with the item's tag as data. The fatal assertion needs a void
    // function, and it ends this helper, not the test that called it.
    static void select(CZylWindow& window, const char* control, const char* item) {
        CComponent* source = window.findById(makeTag(control));
        ASSERT_NE(source, nullptr) << control;
        window.eventNotice(source, kNoticeSelect, static_cast<std::intptr_t>(makeTag(item)));
    }
    // Points differ in latitude only, so the distance between two places is the difference of
    // their arguments in feet. place(4900.0) lies about 48.4 arc-seconds north of place(0.0).
    static SPosition place(double northFeet) {
        // About 101.3 ft to an arc-second of latitude.
        return makePosition(150000.0 + northFeet / 101.27, 850000.0, 0.0);
    }
    CSEPathPlotterWindow& openPlotter() {
        openSceneryPathPlotterWindow();
        return *gSEPathPlotterWindow;
    }
    // Goes through addPointAt without pressing "add_", so the form keeps its values and the marker
    // stays shown. Point i lies 100 * i ft north, and the last one ends up current.
    void addPoints(CSEPathPlotterWindow& plotter, int count) {
        for (int i = 0; i < count; ++i) plotter.addPointAt(place(100.0 * i));
    }

    AnsweredPrompts prompts;
};

TEST_F(PathWindows, ANewPlotterShowsTheDefaultsOfAClosedLoopingPathInMilesPerHour) {
    CSEPathPlotterWindow& plotter = openPlotter();
    EXPECT_EQ(gPathPlotterOpen, 1);
    EXPECT_EQ(plotter.current, -1);
    EXPECT_EQ(plotter.adding, 0);
    EXPECT_EQ(text(plotter, "sdly"), "0.0");
    EXPECT_EQ(text(plotter, "edly"), "0.0");
    EXPECT_EQ(text(plotter, "ttpt"), "20");
    for (const char* sound : {"swav", "ewav", "cwav"}) EXPECT_EQ(text(plotter, sound), "") << sound;
    EXPECT_EQ(value(plotter, "mph_"), 1);
    EXPECT_EQ(value(plotter, "secs"), 0);
    EXPECT_EQ(value(plotter, "circ"), 1);
    EXPECT_EQ(value(plotter, "actn"), static_cast<int>(makeTag("loop")));
    EXPECT_EQ(plotter.path().closedCircuit, 1);
    EXPECT_EQ(plotter.path().action, 1);
    // Closing must clear both the open flag and the window pointer.
    deleteSceneryPathWindows();
    EXPECT_EQ(gPathPlotterOpen, 0);
    EXPECT_EQ(gSEPathPlotterWindow, nullptr);
}

TEST_F(PathWindows, GroundClicksWhileAddingAppendPointsWithTheFieldsValuesUpToFifty) {
    CSEPathPlotterWindow& plotter = openPlotter();
    // Pressed before the fields are filled, because a handled button refreshes the form and would
    // replace typed values with the defaults.
    press(plotter, "add_");
    EXPECT_EQ(text(plotter, "add_"), "Stop");
    EXPECT_EQ(gShowEditMarker, 0);
    plotter.setChildText(makeTag("sdly"), "2.5");
    plotter.setChildText(makeTag("edly"), "soon");  // no number: 0
    plotter.setChildText(makeTag("ttpt"), "30");
    plotter.setChildText(makeTag("ewav"), "horn.wav");
    plotter.findById(makeTag("secs"))->setValue(1);
    EXPECT_EQ(value(plotter, "mph_"), 0) << "the units are one choice";
    // 51 clicks for 50 places. The last accepted one is i = 49 at 4900 ft, which is where the
    // point at index 49 is checked.
    for (int i = 0; i < CPath::kMaxPoints + 1; ++i) clickSceneryGround(place(100.0 * i));
    ASSERT_EQ(plotter.path().pointCount, 50) << "the 51st point is not added";
    EXPECT_EQ(plotter.current, 49);
    const SPathPoint& last = plotter.path().points[49];
    EXPECT_NEAR(greatCircleDistance(last.position, place(4900.0)), 0.0, 0.01);
    EXPECT_FLOAT_EQ(last.startDelay, 2.5f);
    EXPECT_FLOAT_EQ(last.endDelay, 0.0f);
    EXPECT_FLOAT_EQ(last.timeToPoint, 30.0f);
    EXPECT_STREQ(last.endSound.text(), "horn.wav");
    EXPECT_EQ(last.timeToPointUnits, 0);

    press(plotter, "add_");
    EXPECT_EQ(text(plotter, "add_"), "Add Points");
    EXPECT_EQ(gShowEditMarker, 1);
    // Turns adding on again, so that the window is closed in that state and its destructor has to
    // bring the marker back.
    press(plotter, "add_");
    deleteSceneryPathWindows();
    EXPECT_EQ(gShowEditMarker, 1) << "closed while adding, the marker shows again";
}

TEST_F(PathWindows, AMilesPerHourPointWithoutASpeedIsNotAdded) {
    CSEPathPlotterWindow& plotter = openPlotter();
    addPoints(plotter, 2);
    // The form still stands on mph, where 0 is no usable speed. The refused point leaves the count
    // at 2 and the current point at 1.
    plotter.setChildText(makeTag("ttpt"), "0");
    plotter.addPointAt(place(500.0));
    EXPECT_EQ(plotter.path().pointCount, 2);
    EXPECT_EQ(plotter.current, 1);
}

// Next and prev wrap around. Deleting the last point makes the one before it current, and deleting
// the first leaves index 0, now the following point. With current at -1, "del_" removes nothing
// even though 3 points exist.
TEST_F(PathWindows, TheCurrentPointStepsAndWrapsAndNoneIsCurrentOnAnEmptyPath) {
    struct Case {
        int points;
        int current;
        const char* button;
        int after;
        int count;
    } cases[] = {
        {3, 2, "next", 0, 3}, {3, 0, "next", 1, 3}, {3, 0, "prev", 2, 3}, {3, 1, "prev", 0, 3},
        {3, 2, "del_", 1, 2}, {3, 0, "del_", 0, 2}, {1, 0, "del_", -1, 0}, {0, -1, "next", -1, 0},
        {0, -1, "prev", -1, 0}, {0, -1, "del_", -1, 0}, {3, -1, "del_", -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.current) + " of " + std::to_string(c.points));
        CSEPathPlotterWindow& plotter = openPlotter();
        addPoints(plotter, c.points);
        // Set directly so that a case can start anywhere, including the -1 that adding points
        // would not leave behind.
        plotter.current = c.current;
        press(plotter, c.button);
        EXPECT_EQ(plotter.current, c.after);
        EXPECT_EQ(plotter.path().pointCount, c.count);
        if (c.after < 0) {
            // With no current point the form is back on its defaults, seen here by the "20"
            // without decimals.
            EXPECT_EQ(text(plotter, "ttpt"), "20");
        }
        deleteSceneryPathWindows();
    }
}

// Two points with different units and sounds are stepped through, so each step has to change the
// form. The default "0.0" is stored as the number 0 and comes back as "0.00", and "12" as "12.00".
TEST_F(PathWindows, TheFieldsShowTheCurrentPoint) {
    CSEPathPlotterWindow& plotter = openPlotter();
    plotter.setChildText(makeTag("sdly"), "1.25");
    plotter.setChildText(makeTag("cwav"), "idle.wav");
    plotter.setChildText(makeTag("ttpt"), "12");
    plotter.addPointAt(place(0.0));
    plotter.findById(makeTag("secs"))->setValue(1);
    plotter.setChildText(makeTag("cwav"), "");
    plotter.addPointAt(place(100.0));
    // The second point was current after it was added, and with 2 points the step from index 1
    // leads to 0.
    press(plotter, "next");  // wraps to the first
    ASSERT_EQ(plotter.current, 0);
    EXPECT_EQ(text(plotter, "sdly"), "1.25");
    EXPECT_EQ(text(plotter, "edly"), "0.00");
    EXPECT_EQ(text(plotter, "ttpt"), "12.00");
    EXPECT_EQ(text(plotter, "cwav"), "idle.wav");
    EXPECT_EQ(value(plotter, "mph_"), 1);
    press(plotter, "next");
    EXPECT_EQ(text(plotter, "cwav"), "");
    EXPECT_EQ(value(plotter, "secs"), 1);
    EXPECT_EQ(value(plotter, "mph_"), 0);
}

// Points lie at 0, 100 and 200 ft. Both 219 and 181 are 19 ft from the last one and hit it, 178 is
// 22 ft away and misses, and -19 and -21 test the limit on the far side of the first.
TEST_F(PathWindows, AClickPicksThePointWithinTwentyFeetAndTheDragMovesIt) {
    CSEPathPlotterWindow& plotter = openPlotter();
    addPoints(plotter, 3);  // 100 ft apart
    struct {
        double north;
        int found;
    } cases[] = {{0.0, 0}, {219.0, 2}, {181.0, 2}, {178.0, -1}, {50.0, -1}, {-19.0, 0}, {-21.0, -1}};
    for (const auto& c : cases) EXPECT_EQ(plotter.findPointNear(place(c.north)), c.found) << c.north;

    // Not adding, so a click 5 ft from point 1 selects it and starts a drag instead of appending a
    // point.
    clickSceneryGround(place(105.0));
    EXPECT_EQ(plotter.current, 1);
    EXPECT_EQ(gDraggingPathPoint, 1);
    // Makes the move through the editor's hook, as a drag would, and the count shows that it moved
    // a point rather than added one.
    sceneryEditorWindows().plotterMoveCurrent(place(150.0));
    EXPECT_NEAR(greatCircleDistance(plotter.path().points[1].position, place(150.0)), 0.0, 0.01);
    EXPECT_EQ(plotter.path().pointCount, 3);
    gDraggingPathPoint = 0;
}

// The segments the pipeline is handed, counted by colour.
struct PathLines {
    static inline int yellow = 0;
    static inline int white = 0;
    // Takes the place of the renderer's line list entry. Two vertices make a segment, so the loop
    // steps by 2 and reads the colour of the first. The mask drops the alpha byte, and what is not
    // yellow counts as white.
    static void record(SLitVertex* v, int n, int) {
        for (int i = 0; i + 1 < n; i += 2) ((v[i].diffuse & 0xFFFFFF) == 0xFFFF00 ? yellow : white) += 1;
    }
};

// Expected white segments are 2 for each point that is not current plus the lines. Three points,
// closed, with one current give 2 * 2 + 3 = 7. Two closed points with none current give 4 + 2,
// since the closing line is drawn over the first.
TEST_F(PathWindows, ThePathDrawsABoxAtTheCurrentPointCrossesElsewhereAndLinesBetween) {
    ScopedDrawState state;
    rendererEntries.APIDLLlineListD3DL = &PathLines::record;
    rendererActive = 1;
    struct Case {
        int points;
        int current;
        int closed;
        int yellow;  // the box: 4 sides
        int white;   // 2 a cross, 1 a line
    } cases[] = {
        {3, 1, 1, 4, 2 * 2 + 3}, {3, 1, 0, 4, 2 * 2 + 2}, {1, 0, 1, 4, 0}, {2, -1, 1, 0, 2 * 2 + 2}, {0, -1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        CSEPathPlotterWindow& plotter = openPlotter();
        addPoints(plotter, c.points);
        plotter.current = c.current;
        // The circuit is set through the box's notice, the route a user's click takes, because the
        // path is read-only from outside the window.
        plotter.eventNotice(plotter.findById(makeTag("circ")), c.closed ? kNoticeCheck : kNoticeUncheck, 0);
        // Cleared just before drawing, so the counts belong to this one overlay.
        PathLines::yellow = PathLines::white = 0;
        drawSceneryEditorOverlay();
        EXPECT_EQ(PathLines::yellow, c.yellow) << c.points << " " << c.current << " " << c.closed;
        EXPECT_EQ(PathLines::white, c.white) << c.points << " " << c.current << " " << c.closed;
        deleteSceneryPathWindows();
    }
    PathLines::yellow = PathLines::white = 0;
    drawSceneryEditorOverlay();
    EXPECT_EQ(PathLines::white, 0) << "a closed plotter draws nothing";
}

// Settings that differ from the defaults are saved, the plotter is emptied and the file loaded, so
// matching values must have come from the file.
TEST_F(PathWindows, ASavedPathLoadsBackAndSaveWritesToTheLoadedFileWithoutAsking) {
    CSEPathPlotterWindow& plotter = openPlotter();
    plotter.setChildText(makeTag("swav"), "start.wav");
    plotter.setChildText(makeTag("ttpt"), "45");
    addPoints(plotter, 3);
    select(plotter, "actn", "rev1");
    plotter.eventNotice(plotter.findById(makeTag("circ")), kNoticeUncheck, 0);

    // The reply is set before the menu choice because the prompt is answered during the call.
    prompts.reply = "loop.pth";
    choose(plotter, "file", "svas");
    EXPECT_EQ(prompts.asked, "Save path to:;");
    EXPECT_TRUE(std::filesystem::exists("path/loop.pth"));

    choose(plotter, "file", "new_");
    EXPECT_EQ(plotter.path().pointCount, 0);
    EXPECT_TRUE(plotter.fileName.isEmpty());
    EXPECT_EQ(value(plotter, "circ"), 0) << "an emptied path is an open one";

    // Moved 5000 ft away first, so that finding the marker at the first point proves the load
    // moved it.
    marker->setPosition(place(-5000.0));
    choose(plotter, "file", "load");
    ASSERT_EQ(plotter.path().pointCount, 3);
    EXPECT_STREQ(plotter.fileName.text(), "loop.pth");
    EXPECT_EQ(plotter.current, 0);
    EXPECT_NEAR(greatCircleDistance(marker->position(), plotter.path().points[0].position), 0.0, 0.01)
        << "the marker goes to the first point";
    EXPECT_EQ(plotter.path().action, 2);
    EXPECT_EQ(plotter.path().closedCircuit, 0);
    EXPECT_EQ(value(plotter, "actn"), static_cast<int>(makeTag("rev1")));
    EXPECT_EQ(value(plotter, "circ"), 0);
    EXPECT_EQ(text(plotter, "swav"), "start.wav");
    EXPECT_EQ(text(plotter, "ttpt"), "45.00");
    // The file keeps a hundredth of an arc-second, about a foot.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(greatCircleDistance(plotter.path().points[i].position, place(100.0 * i)), 0.0, 1.1) << i;

    // Leaves 2 of the 3 points, a change that can be recognised when the file is read again.
    press(plotter, "del_");
    prompts.asked.clear();
    // An empty reply cancels, so if save did ask, the file would keep its 3 points and the last
    // check would fail too.
    prompts.reply.clear();
    choose(plotter, "file", "save");
    EXPECT_EQ(prompts.asked, "") << "the loaded file's name is kept";
    // Empties the plotter, so the count of 2 at the end comes from the file and not from memory.
    choose(plotter, "file", "new_");
    prompts.reply = "loop.pth";
    choose(plotter, "file", "load");
    EXPECT_EQ(plotter.path().pointCount, 2);
}

TEST_F(PathWindows, ACancelledLoadKeepsThePathAndItsName) {
    CSEPathPlotterWindow& plotter = openPlotter();
    addPoints(plotter, 2);
    prompts.reply = "mine.pth";
    choose(plotter, "file", "save");
    // The file holds 2 points and the plotter 4, which tells a cancelled load from one that read
    // the file again.
    addPoints(plotter, 2);  // not saved yet
    prompts.reply.clear();
    choose(plotter, "file", "load");
    EXPECT_EQ(prompts.asked, "Save path to:;Load path from:;");
    EXPECT_EQ(plotter.path().pointCount, 4);
    EXPECT_EQ(plotter.current, 3);
    EXPECT_STREQ(plotter.fileName.text(), "mine.pth");

    // A chosen file that does not open leaves an empty path under the new name.
    prompts.reply = "gone.pth";
    choose(plotter, "file", "load");
    EXPECT_EQ(plotter.path().pointCount, 0);
    EXPECT_EQ(plotter.current, -1);
    EXPECT_STREQ(plotter.fileName.text(), "gone.pth");
}

// The reply is empty from the start. Plain save asks as well, because no name is set yet, and the
// cancel leaves the name empty, so the second choice is again a first save.
TEST_F(PathWindows, ACancelledSaveWritesNothing) {
    CSEPathPlotterWindow& plotter = openPlotter();
    addPoints(plotter, 1);
    choose(plotter, "file", "save");
    choose(plotter, "file", "svas");
    EXPECT_EQ(prompts.asked, "Save path to:;Save path to:;");
    EXPECT_TRUE(plotter.fileName.isEmpty());
    // Not even the folder may appear, since a cancel returns before anything is opened for
    // writing.
    EXPECT_FALSE(std::filesystem::exists("path"));
}

TEST_F(PathWindows, TheActionWindowOpensThePlotterOnceAndTheRecorderOnlyOverAVehicle) {
    // Held by its global and deleted in the fixture's destructor.
    auto* action = new CSEActionWindow;
    choose(*action, "wind", "plot");
    CSEPathPlotterWindow* plotter = gSEPathPlotterWindow;
    ASSERT_NE(plotter, nullptr);
    choose(*action, "wind", "plot");
    // The same pointer after the second choice shows that the open window was raised, not
    // replaced.
    EXPECT_EQ(gSEPathPlotterWindow, plotter);

    choose(*action, "wind", "path");
    EXPECT_EQ(gSEPathRecorderWindow, nullptr);
    // A local object, so the selection and the recorder window that point to it are dropped below,
    // before it goes out of scope.
    CWheeledVehicle vehicle;
    gSelectedObject = &vehicle;
    choose(*action, "wind", "path");
    ASSERT_NE(gSEPathRecorderWindow, nullptr);
    EXPECT_EQ(gSEPathRecorderWindow->vehicle, &vehicle);
    EXPECT_EQ(gSEPathRecorderWindow->recorder, vehicle.blackBoxRecorder());
    deselectSceneryObject();
    EXPECT_EQ(gSEPathRecorderWindow, nullptr) << "deselecting closes the recorder";
    sceneryEditorWindows().deleteEditorWindows();
    EXPECT_EQ(gSEPathPlotterWindow, nullptr) << "stopping closes the plotter";
}

// The vehicle belongs to the derived fixture and is destroyed before the base destructor runs. The
// recorder window and the globals that may point to it are therefore cleared in this class's own
// destructor.
class PathRecorder : public PathWindows {
protected:
    PathRecorder() {
        vehicle.setGestalt(gestalt::selectable);
        vehicle.setPosition(place(0.0));
        // Starts held by the marker, as the recorder's buttons leave it, so a null holder later on
        // shows that a button released it.
        vehicle.setHolder(marker);
        marker->setGestalt(gestalt::selectable);
        gSelectedObject = &vehicle;
    }
    ~PathRecorder() override {
        deleteSceneryPathWindows();
        gSelectedObject = nullptr;
        // A recording makes the vehicle the current object, so a test that stops halfway would
        // leave this pointing at it.
        gCurrentObject = marker;
    }
    CWheeledVehicle vehicle;
};

TEST_F(PathRecorder, RecordingHandsTheVehicleToTheUserAndKeepsItsPositionsAsItMoves) {
    openSceneryPathRecorderWindow();
    CSEPathRecorderWindow& window = *gSEPathRecorderWindow;
    press(window, "rec_");
    CBlackBoxRecorder& recorder = *vehicle.blackBoxRecorder();
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(gCurrentObject, &vehicle);
    EXPECT_EQ(vehicle.getHolder(), nullptr);
    EXPECT_TRUE(vehicle.isPhysicsMode());
    EXPECT_TRUE(vehicle.testGestalt(gestalt::visible));

    // Four steps of 200 ms, with the vehicle moved before the clock and afterSimulate. Each step
    // yields one packet, so packet i holds the position 50 * i ft north.
    for (int step = 0; step < 4; ++step) {
        vehicle.setPosition(place(50.0 * step));
        world.elapsedMs += 200;
        vehicle.afterSimulate();
    }
    ASSERT_EQ(recorder.packetCount(), 4);
    for (int step = 0; step < 4; ++step) {
        auto packet = recorder.packetByIndex(step);
        auto* basic = dynamic_cast<CBlackBoxBasicEntry*>(packet.get());
        ASSERT_NE(basic, nullptr);
        EXPECT_NEAR(greatCircleDistance(basic->position, place(50.0 * step)), 0.0, 0.01) << step;
    }

    // The second press finds the recorder recording and so takes the branch that stops it.
    press(window, "rec_");
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(gCurrentObject, marker) << "the marker takes the controls back";
    EXPECT_EQ(vehicle.getHolder(), marker);
    EXPECT_TRUE(vehicle.isAnimatedMode());

    press(window, "play");
    EXPECT_TRUE(recorder.isPlaying());
    EXPECT_EQ(vehicle.getHolder(), nullptr);
    // Pause, fast forward and fast reverse all hold the vehicle again, so it is held when the
    // recording is emptied below.
    press(window, "paus");
    EXPECT_TRUE(recorder.isPaused());
    EXPECT_EQ(vehicle.getHolder(), marker);
    press(window, "ffwd");
    EXPECT_EQ(recorder.position(), recorder.duration());
    press(window, "frev");
    EXPECT_EQ(recorder.position(), 0);

    choose(window, "view", "show");
    EXPECT_EQ(gShowVehicleTrack, 1);
    choose(window, "file", "new_");
    EXPECT_EQ(recorder.packetCount(), 0);
    // With no packets the recorder does not enter play, and the release that depends on it is
    // skipped.
    press(window, "play");
    EXPECT_EQ(vehicle.getHolder(), marker) << "nothing to play: the vehicle stays held";
}

TEST_F(PathRecorder, WithoutAVehicleEveryButtonDoesNothing) {
    gSelectedObject = nullptr;
    // Built directly, because the opener refuses to make a window without a selected vehicle. The
    // fixture deletes it through its global.
    auto* window = new CSEPathRecorderWindow;
    EXPECT_EQ(window->vehicle, nullptr);
    EXPECT_EQ(window->recorder, nullptr);
    for (const char* id : {"rec_", "play", "stop", "ffwd"}) press(*window, id);
    // Needs no vehicle to work, yet the guard in eventNotice covers it too, so the track switch
    // stays at 0.
    choose(*window, "view", "show");
    EXPECT_EQ(gCurrentObject, marker);
    EXPECT_EQ(gShowVehicleTrack, 0);
    // The fixture's vehicle was not selected, so no recorder may have been made for it.
    EXPECT_EQ(vehicle.blackBoxRecorder(), nullptr);
}

}  // namespace
