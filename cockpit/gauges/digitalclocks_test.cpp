/*
 * Builds clock gauges from panel text, connects them to a fake clock subsystem and checks what
 * they draw, send and play. A test sets the fake's fields, the gauge fetches them by message, and
 * button presses come back as entries in the fake's list of sent data. Drawing goes into a small
 * mapped frame, where one row is searched for texts or for a colour index. The recorder tests also
 * install a fake sound engine, which logs what it is asked to make and play.
 */
#include "cockpit/gauges/digitalclocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "cockpit/gauges/testing/pixel_fonts.h"
#include "core/base/framestep.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
#include "support/testing/scoped_value.h"

namespace {

// The clock subsystem as the gauges see it: texts and states by data tag, every 'setd' kept
// as its data tag and value.
class CClockTestSubsystem : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group != makeTag("clck")) return 0;
        const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
        char text[5] = {};
        tagToString(dataTag, text);
        if (id == kMessageSetData) {
            // Only logged: a set never changes mode, test or alert here, so a test that needs the
            // new state writes the field itself.
            sent.emplace_back(text, message.intValue());
            message.setResponder(this);
            return 1;
        }
        if (id != kMessageGetData) return 0;
        if (dataTag == makeTag("uppr"))
            message.answerString(this, &upper);
        else if (dataTag == makeTag("lowr"))
            message.answerString(this, &lower);
        else
            message.replyInt(this, dataTag == makeTag("lmod")   ? mode
                                   : dataTag == makeTag("test") ? test
                                   : dataTag == makeTag("flsh") ? alert
                                                                : 0);
        return 1;
    }
    StringSB upper{"72"};
    StringSB lower{"12:34"};
    std::int32_t mode = 1;
    std::int32_t test = 0;
    std::int32_t alert = 0;
    std::vector<std::pair<std::string, std::int32_t>> sent;
};

// A sound engine with a sound input of its own: what the recorder makes, plays and captures.
class CClockSoundEngine : public CFlightSoundEngine {
public:
    // Both globals are saved before they are replaced, so the destructor can put them back. The
    // tests declare the engine ahead of the gauge, so the gauge is destroyed while the engine is
    // still installed.
    CClockSoundEngine() : previous_(gSoundEngine), previousFlight_(gFlightSoundEngine) {
        gSoundEngine = this;
        gFlightSoundEngine = this;
    }
    ~CClockSoundEngine() override {
        gSoundEngine = previous_;
        gFlightSoundEngine = previousFlight_;
    }
    CClockSoundEngine(const CClockSoundEngine&) = delete;
    CClockSoundEngine& operator=(const CClockSoundEngine&) = delete;

    bool createMemorySound(const char* name, const void*, std::int32_t length, int bits, std::int32_t rate) override {
        made.push_back(std::string(name) + " " + std::to_string(length) + " " + std::to_string(bits) + " " +
                       std::to_string(rate));
        return true;
    }
    std::uint32_t playSound(const char* name) override {
        played.emplace_back(name);
        return 0;
    }
    bool unloadSound(const char*, int) override { return true; }
    const void* getRecordingBuffer() override { return capturing ? this : nullptr; }
    int startRecording() override {
        capturing = device;
        return device ? 1 : 0;
    }
    bool stopRecording() override {
        capturing = false;
        return true;
    }
    bool setRecordingFormat(int, int rate, int bits, int channels) override {
        format = std::to_string(rate) + " " + std::to_string(bits) + " " + std::to_string(channels);
        return device;
    }
    // Hands out the pieces waiting, once.
    bool readRecording(void** first, int* firstBytes, void** second, int* secondBytes) override {
        *first = waiting[0].empty() ? nullptr : waiting[0].data();
        *firstBytes = static_cast<int>(waiting[0].size());
        *second = waiting[1].empty() ? nullptr : waiting[1].data();
        *secondBytes = static_cast<int>(waiting[1].size());
        // Swapping keeps alive the storage the returned pointers refer to, until the next read.
        // The clears then empty what came back from the read before, so reading again without new
        // data gives null and 0 bytes.
        handedOut[0].swap(waiting[0]);
        handedOut[1].swap(waiting[1]);
        waiting[0].clear();
        waiting[1].clear();
        return true;
    }
    bool releaseRecording() override {
        ++releases;
        return true;
    }

    bool device = true;
    bool capturing = false;
    std::string format;
    std::vector<std::uint8_t> waiting[2], handedOut[2];
    std::vector<std::string> made, played;
    int releases = 0;

private:
    CSoundEngine* previous_;
    CFlightSoundEngine* previousFlight_;
};

// Clocks at (10, 10) of 60 x 40; the lower display at 15..55 x 30..45 on the panel, the
// upper at 15..55 x 12..20. Buttons: upper 10..19, select 20..29, control 30..39, both 40..49,
// all in rows 10..19 on the panel.
const char* const kClockAreas =
    "<bupp>\n<bgno>\n<rect>\n0\n0\n9\n9\n<help>\nOAT\n<endo>\n"
    "<bsel>\n<bgno>\n<rect>\n10\n0\n19\n9\n<help>\nSelect\n<endo>\n"
    "<bcon>\n<bgno>\n<rect>\n20\n0\n29\n9\n<endo>\n"
    "<bbot>\n<bgno>\n<rect>\n30\n0\n39\n9\n<endo>\n";

class DigitalClockTest : public ::testing::Test {
protected:
    DigitalClockTest() { vehicle.below.push_back(&clock); }
    // The body goes after the shared settings and just before the closing tag, so a case can add
    // tags of its own. Connecting precedes the update, since the vehicle is the way to the clock.
    template <class Gauge>
    void connectAndRead(Gauge& gauge, const std::string& body) {
        readPanelObject(gauge, "<bgno>\n<size>\n10\n10\n60\n40\n<conn>\nclck\n<oatd>\n5\n2\n45\n10\n<clkd>\n5\n20\n45\n35\n" +
                                   std::string(kClockAreas) + "<frgb>\n255\n255\n255\n" + body + "<endo>\n");
        gauge.connect(&vehicle, nullptr);
        gauge.update();
    }
    // The texts lit in a row of a 32-bit frame.
    std::vector<std::pair<int, int>> textsInRow(CGauge& gauge, int row) {
        MappedFrame frame(80, 64, 32);
        setClipWindow(0, 0, 79, 63);
        gauge.drawNeedles();
        return ScopedPixelFonts::textsInRow(frame, row, 80);
    }
    // The columns of an 8-bit frame, filled with 7 first, that the drawing set to `index`.
    std::vector<int> columnsOf(CGauge& gauge, int row, int index, int clipBottom = 63) {
        MappedFrame frame(80, 64, 8);
        setClipWindow(0, 0, 79, 63);
        // Without the fill, ink of index 0 could not be told from an empty frame. It runs under
        // the full clip window; the narrower one applies only to the gauge's drawing.
        fillRect(0, 0, 79, 63, 7);
        setClipWindow(0, 0, 79, clipBottom);
        gauge.drawNeedles();
        std::vector<int> columns;
        for (int x = 0; x < 80; ++x)
            if (frame.pixel(x, row) == static_cast<std::uint32_t>(index)) columns.push_back(x);
        return columns;
    }
    void hold(CGauge& gauge, int px, int py, int drags) {
        gauge.mouseDown(px, py, 1, nullptr);
        for (int i = 0; i < drags; ++i) gauge.mouseDrag(px, py, 1);
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    ScopedPixelFonts fonts;
    ScopedValue<std::int32_t> step{frameStep};
    CClockTestSubsystem clock;
    CGaugeTestVehicle vehicle;
};

}  // namespace

// Each pair is a text's first column and its character count. A character advances two columns and
// lights the first: "34" at 52 lights 52 and 54, one short of the right edge at 55, while the OAT
// "72" at 53 lights 53 and 55.
TEST_F(DigitalClockTest, TheTimeIsSplitAtItsColonAndEndsAPixelInsideTheDisplay) {
    const struct {
        const char* body;
        const char* lower;
        std::vector<std::pair<int, int>> texts;
    } cases[] = {
        {"", "12:34", {{46, 2}, {52, 2}}},              // "12" ends the widest digit before "34"
        {"<cgap>\n7\n", "12:34", {{43, 2}, {52, 2}}},
        {"<cgap>\n0\n", "12:34", {{46, 5}}},            // whole, colon and all
        {"", "1234", {{48, 4}}},
    };
    // A 'cgap' of 7 moves "12" from column 46 to 43 and leaves "34" at 52. Without a colon there
    // is nothing to split, so "1234" is one text starting at 48.
    for (const auto& c : cases) {
        clock.lower = c.lower;
        CZylhawkDigitalClockGauge gauge;
        connectAndRead(gauge, c.body);
        EXPECT_EQ(textsInRow(gauge, 32), c.texts) << c.body << c.lower;
    }
    CZylhawkDigitalClockGauge gauge;
    connectAndRead(gauge, "");
    EXPECT_EQ(textsInRow(gauge, 12), (std::vector<std::pair<int, int>>{{53, 2}}));  // the OAT ends at the edge
}

// Two characters of two columns each make an underline four columns wide, 15 to 18 for the first
// label of a row and 25 to 28 for the second. Mode 0 underlines all four labels, modes 1, 6, 7 and
// 4 one each, and 9 none.
TEST_F(DigitalClockTest, TheModeUnderlinesItsLabelsStrictlyInsideTheClipRows) {
    // Labels: UT and LT in row 30 (underlined in row 36), FT and ET in row 38 (row 44).
    const struct {
        std::int32_t mode;
        std::vector<int> upperRow, lowerRow;
    } cases[] = {
        {0, {15, 16, 17, 18, 25, 26, 27, 28}, {15, 16, 17, 18, 25, 26, 27, 28}},
        {1, {15, 16, 17, 18}, {}},
        {6, {25, 26, 27, 28}, {}},
        {7, {}, {15, 16, 17, 18}},
        {4, {}, {25, 26, 27, 28}},
        {9, {}, {}},
    };
    for (const auto& c : cases) {
        clock.mode = c.mode;
        CZylhawkDigitalClockGauge gauge;
        connectAndRead(gauge, "");
        EXPECT_EQ(columnsOf(gauge, 36, 0), c.upperRow) << c.mode;
        EXPECT_EQ(columnsOf(gauge, 44, 0), c.lowerRow) << c.mode;
    }
    // The loop above saw this same underline in mode 0 with the clip ending at row 63, so only the
    // clip can remove it here.
    clock.mode = 0;
    CZylhawkDigitalClockGauge gauge;
    connectAndRead(gauge, "");
    EXPECT_TRUE(columnsOf(gauge, 44, 0, 44).empty());  // on the clip window's last row
}

TEST_F(DigitalClockTest, HoldingSelectPastThreeSecondsRunsTheTestUntilRelease) {
    frameStep = 0x1999;  // a tenth of a second
    CZylhawkDigitalClockGauge gauge;
    connectAndRead(gauge, "");
    // 29 drags of 6553 make 190037, below the 196608 that is three seconds in 16.16 fixed point,
    // so the release counts as a plain select.
    hold(gauge, 22, 12, 29);
    gauge.mouseUp(22, 12, 1);
    EXPECT_EQ(clock.sent, (std::vector<std::pair<std::string, std::int32_t>>{{"sele", 0}}));

    clock.sent.clear();
    // Thirty drags reach 196590, still 18 short, so drags 31, 32 and 33 send 'test' once each. The
    // time starts anew with the press, or the earlier 29 drags would have brought more messages.
    hold(gauge, 22, 12, 33);
    EXPECT_EQ(clock.sent, (std::vector<std::pair<std::string, std::int32_t>>(3, {"test", 1})));
    // The fake does not take over the 1 it was sent, so the running test is set by hand before the
    // release that ends it. A total of four shows that no 'sele' follows a long hold.
    clock.test = 1;
    gauge.mouseUp(22, 12, 1);
    EXPECT_EQ(clock.sent.back(), (std::pair<std::string, std::int32_t>{"test", 0}));
    EXPECT_EQ(clock.sent.size(), 4u);
}

TEST_F(DigitalClockTest, TheButtonsSendTheirTagsAndControlStartsOnThePress) {
    CZylhawkDigitalClockGauge gauge;
    connectAndRead(gauge, "");
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(32, 12, 1, &target), 1);
    EXPECT_EQ(target, &gauge);
    EXPECT_EQ(clock.sent, (std::vector<std::pair<std::string, std::int32_t>>{{"cont", 1}}));
    gauge.mouseUp(32, 12, 1);
    for (int px : {12, 42}) {
        gauge.mouseDown(px, 12, 1, &target);
        gauge.mouseUp(px, 12, 1);
    }
    EXPECT_EQ(clock.sent, (std::vector<std::pair<std::string, std::int32_t>>{
                              {"cont", 1}, {"cont", 0}, {"uppr", 0}, {"both", 0}}));
    // This point is inside the gauge, which spans 10..69 by 10..49, but in none of its button
    // areas, so the press is refused and nothing is held.
    EXPECT_EQ(gauge.mouseDown(60, 40, 1, &target), 0);
    EXPECT_EQ(gauge.heldArea, nullptr);

    HelpLinesOf<CZylhawkDigitalClockGauge> help;
    connectAndRead(help, "<help>\nClock\n");
    help.showHelp(22, 12);
    EXPECT_EQ(help.lines[0], "Select");
    help.showHelp(32, 12);  // an area without help: the gauge's own
    EXPECT_EQ(help.lines[0], "Clock");
}

TEST_F(DigitalClockTest, WithoutASubsystemTheClockDrawsNoText) {
    // Emptied before connecting, so nobody answers the gauge. Row 32 would otherwise hold the time
    // and row 30 the UT and LT labels.
    vehicle.below.clear();
    CZylhawkDigitalClockGauge gauge;
    connectAndRead(gauge, "");
    EXPECT_TRUE(textsInRow(gauge, 32).empty());
    EXPECT_TRUE(textsInRow(gauge, 30).empty());
}

TEST_F(DigitalClockTest, TheBasicClockDrawsLeftAlignedAndTicksItsMode) {
    const struct {
        const char* body;
        std::vector<std::pair<int, int>> texts;
    } cases[] = {
        {"", {{15, 5}}},
        {"<noco>\n", {{15, 2}, {23, 2}}},  // the gap in place of the colon
    };
    // Text starts at column 15, the gauge's 10 plus the display's left edge of 5. With 'noco' the
    // colon goes and "34" starts at 23, eight columns after "12".
    for (const auto& c : cases) {
        CBasicDigitalClockGauge gauge;
        connectAndRead(gauge, c.body);
        EXPECT_EQ(textsInRow(gauge, 30), c.texts) << c.body;
    }
    // Mode 2 picks the 'tklt' offset, so the tick stands in column 10 + 15 = 25. The 'tick' pair
    // gives its top and height: rows 35 to 38 are marked and row 39 is not.
    clock.mode = 2;
    CBasicDigitalClockGauge ticked;
    connectAndRead(ticked, "<tkut>\n5\n<tklt>\n15\n<tkft>\n25\n<tket>\n35\n<tick>\n25\n4\n");
    for (int row = 35; row < 39; ++row) EXPECT_EQ(columnsOf(ticked, row, 1), std::vector<int>{25}) << row;
    EXPECT_TRUE(columnsOf(ticked, 39, 1).empty());
    CBasicDigitalClockGauge untouched;
    connectAndRead(untouched, "<tkut>\n5\n");
    for (int row = 0; row < 64; ++row) ASSERT_TRUE(columnsOf(untouched, row, 1).empty()) << row;
}

namespace {

// With the gauge at 10, the areas on the panel are 'mode' 10..19, 'powr' 20..29, 'play' 30..39,
// 'rec_' 40..49 and 'set_' 50..59, all in rows 10..19.
const char* const kRecorderAreas =
    "<mode>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n<powr>\n<bgno>\n<rect>\n10\n0\n19\n9\n<endo>\n"
    "<play>\n<bgno>\n<rect>\n20\n0\n29\n9\n<endo>\n<rec_>\n<bgno>\n<rect>\n30\n0\n39\n9\n<endo>\n"
    "<set_>\n<bgno>\n<rect>\n40\n0\n49\n9\n<endo>\n<clkd>\n5\n20\n45\n35\n";

constexpr int kRecorderRow = 12, kModeX = 12, kPlayX = 32, kRecordX = 42, kSetX = 52;

}  // namespace

TEST_F(DigitalClockTest, TheRecorderKeepsAtMostItsBufferLessOneByte) {
    CClockSoundEngine sound;
    CRoverazDigitalClockGauge gauge;
    connectAndRead(gauge, kRecorderAreas);
    clock.mode = 0;
    EXPECT_EQ(gauge.mouseDown(kRecordX, kRecorderRow, 1, nullptr), 1);
    EXPECT_EQ(sound.format, "11025 8 1");
    // 120000 bytes are offered. The first piece fits whole, in indices 0 to 69999, and 28303 bytes
    // of the second bring the total to 98303, so index 98302 is the last one kept and comes from
    // the second piece.
    sound.waiting[0].assign(70000, 0x80);
    sound.waiting[1].assign(50000, 0x81);
    gauge.mouseDrag(kRecordX, kRecorderRow, 1);
    gauge.mouseUp(kRecordX, kRecorderRow, 1);
    EXPECT_EQ(gauge.recordedLength, 98303);
    EXPECT_EQ(gauge.recording[69999], 0x80);
    EXPECT_EQ(gauge.recording[98302], 0x81);
    EXPECT_EQ(sound.releases, 2);
    EXPECT_FALSE(sound.capturing);

    gauge.mouseDown(kPlayX, kRecorderRow, 1, nullptr);
    EXPECT_EQ(sound.made, std::vector<std::string>{"mali-rec.wav 98303 8 11025"});
    EXPECT_EQ(sound.played, std::vector<std::string>{"mali-rec.wav"});
}

TEST_F(DigitalClockTest, RecordInModeSixKeepsTheRecordingAndSendsControl) {
    CClockSoundEngine sound;
    CRoverazDigitalClockGauge gauge;
    connectAndRead(gauge, kRecorderAreas);
    gauge.recordedLength = 10;
    clock.mode = 6;
    gauge.mouseDown(kRecordX, kRecorderRow, 1, nullptr);
    // Data is waiting, so a drag that recorded would change the length of 10. The format left
    // empty shows that recording was not even set up, and 'cont' goes out once for the whole
    // click.
    sound.waiting[0].assign(100, 1);
    gauge.mouseDrag(kRecordX, kRecorderRow, 1);
    gauge.mouseUp(kRecordX, kRecorderRow, 1);
    EXPECT_EQ(gauge.recordedLength, 10);
    EXPECT_TRUE(sound.format.empty());
    EXPECT_EQ(clock.sent, (std::vector<std::pair<std::string, std::int32_t>>{{"cont", 6}}));

    // The tag depends on both the button and the mode, while the value sent is the current mode:
    // the set button sends 'LT__' with 6 but 'LTST' with 3.
    const struct {
        int px;
        std::int32_t mode;
        const char* tag;
    } buttons[] = {{kModeX, 2, "UT__"}, {kModeX, 1, "LT__"}, {kSetX, 6, "LT__"}, {kSetX, 3, "LTST"}};
    for (const auto& b : buttons) {
        clock.sent.clear();
        clock.mode = b.mode;
        gauge.mouseDown(b.px, kRecorderRow, 1, nullptr);
        gauge.mouseUp(b.px, kRecorderRow, 1);
        EXPECT_EQ(clock.sent, (std::vector<std::pair<std::string, std::int32_t>>{{b.tag, b.mode}})) << b.px;
    }
}

TEST_F(DigitalClockTest, TheAlertPlaysTheRecordingOnItsRisingEdgeOnly) {
    CClockSoundEngine sound;
    CRoverazDigitalClockGauge gauge;
    connectAndRead(gauge, kRecorderAreas);
    gauge.recordedLength = 500;
    // Values 1 and 2 both count as raised. The rises are at frame 1 (0 to 1) and frame 5 (0 to 2);
    // frames 2, 3 and 6 only hold the level.
    const std::int32_t alerts[] = {0, 1, 1, 1, 0, 2, 2, 0};
    std::vector<int> playedAt;
    for (int frame = 0; frame < 8; ++frame) {
        clock.alert = alerts[frame];
        const std::size_t before = sound.played.size();
        // Called for its draw alone, whatever the row. No update runs between frames, so the draw
        // itself has to notice the alert.
        textsInRow(gauge, 0);
        if (sound.played.size() > before) playedAt.push_back(frame);
    }
    EXPECT_EQ(playedAt, (std::vector<int>{1, 5}));
}

TEST_F(DigitalClockTest, WithoutASoundInputTheRecorderRecordsAndPlaysNothing) {
    CClockSoundEngine sound;
    sound.device = false;
    CRoverazDigitalClockGauge gauge;
    connectAndRead(gauge, kRecorderAreas);
    clock.mode = 0;
    gauge.mouseDown(kRecordX, kRecorderRow, 1, nullptr);
    // Samples are offered although there is no device, so a length of 0 shows that they were not
    // taken.
    sound.waiting[0].assign(100, 1);
    gauge.mouseDrag(kRecordX, kRecorderRow, 1);
    gauge.mouseUp(kRecordX, kRecorderRow, 1);
    EXPECT_EQ(gauge.recordedLength, 0);
    gauge.mouseDown(kPlayX, kRecorderRow, 1, nullptr);
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(DigitalClockTest, TheRecorderShowsTheTimeAndTheLabelOfItsMode) {
    // Its texts are drawn in colour index 0, their shadows too (two right, one down): row 31
    // holds the label and the time's shadow.
    const std::vector<int> shadow = {48, 50, 52, 54, 56};
    const struct {
        std::int32_t mode;
        std::vector<int> labelRow;
    } cases[] = {{1, {17, 19, 48, 50, 52, 54, 56}}, {6, {17, 19, 48, 50, 52, 54, 56}}, {3, shadow}};
    // The time starts at 46, so its shadow starts at 48 one row down. In modes 1 and 6 the label
    // adds columns 17 and 19 to row 31; mode 3 has no label and leaves the shadow alone there.
    for (const auto& c : cases) {
        clock.mode = c.mode;
        CRoverazDigitalClockGauge gauge;
        connectAndRead(gauge, kRecorderAreas);
        EXPECT_EQ(columnsOf(gauge, 30, 0), (std::vector<int>{46, 48, 50, 52, 54})) << c.mode;
        EXPECT_EQ(columnsOf(gauge, 31, 0), c.labelRow) << c.mode;
    }
}
