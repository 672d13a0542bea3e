/*
 * Checks a primary flight display from the outside: messages, setters and linked subsystems feed
 * it, poll moves its time forward, and accessors or pixels in a memory frame show the result. The
 * first tests use a bare display, PfdPanelTest hands it a scripted autopilot panel directly, and
 * the later fixtures let connect find panels, a navigation display and radios on a vehicle. Modes,
 * pointers and timers are brought up to date by poll, so a test changes the source first, polls,
 * and only then looks.
 */
#include "cockpit/glass/collinspfd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "cockpit/gauges/testing/fake_glass_displays.h"
#include "cockpit/glass/testing/code_fonts.h"
#include "cockpit/glass/testing/pfd_testing.h"
#include "core/base/testing/streamtext.h"
#include "core/object/eventmsg.h"
#include "core/radio/audiopanel.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/navradio.h"
#include "core/radio/testing/receiver_testing.h"
#include "core/subsystems/navigationgage.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"

namespace {

// A panel whose mode words the test sets directly.
class CScriptedPanel : public CAutopilotPanel {
public:
    using Flag = std::int32_t CAutopilotPanel::*;
    // C++ lets a subclass form a pointer to an inherited protected member only when it is named
    // through the subclass, hence CScriptedPanel here although Flag points into the base.
    static constexpr Flag kNav = &CScriptedPanel::navHold_;
    static constexpr Flag kApproach = &CScriptedPanel::approach_;
    static constexpr Flag kHeading = &CScriptedPanel::headingHold_;
    static constexpr Flag kIntercept = &CScriptedPanel::interceptActive_;
    static constexpr Flag kFcs = &CScriptedPanel::fcsSwitchPosition_;
    static constexpr Flag kAltitude = &CScriptedPanel::altitudeHold_;
    static constexpr Flag kIas = &CScriptedPanel::iasHold_;
    static constexpr Flag kClimb = &CScriptedPanel::climb_;
    static constexpr Flag kVnav = &CScriptedPanel::vnav_;
    static constexpr Flag kAltitudeArmed = &CScriptedPanel::altitudeSelectArmed_;
    static constexpr Flag kEngaged = &CScriptedPanel::autopilotEngaged_;

    // Writes straight into the inherited field, so none of the panel's own switch logic runs and
    // flags can be combined freely. The display sees the value at its next poll.
    void set(Flag flag, std::int32_t value) { this->*flag = value; }
    std::int32_t lateralPathIsVor() const override { return vorPath; }
    std::int32_t lateralPathIsLocalizer() const override { return localizerPath; }
    double iasTargetKnots() const override { return target; }
    // The count shows that the display wrote the target back even when it wrote the value the
    // panel already had.
    void setIasTargetKnots(double knots) override {
        target = knots;
        ++targetWrites;
    }

    // The answers of the two path overrides above, kept as plain fields so that a table row can
    // choose a VOR or a localizer without any radio.
    std::int32_t vorPath = 0;
    std::int32_t localizerPath = 0;
    double target = 0.0;
    int targetWrites = 0;
};

// An audio panel whose marker lights the test sets.
class CLitAudioPanel : public CAudioPanelRadio {
public:
    // An overlap in one bit is enough: asked with a mask of several lights, it answers true when
    // one of them is lit.
    bool light(std::uint32_t bit) const override { return (lit & bit) != 0; }
    std::uint32_t lit = 0;
};

// Builds the text of one link, a tag followed by a block that holds only a quoted group. For
// "ap1_" and "apL_" the lines are <ap1_>, <bgno>, <grou>, 'apL_' and <endo>.
std::string pfdLink(const char* tag, const char* group) {
    return std::string("<") + tag + ">\n<bgno>\n<grou>\n'" + group + "'\n<endo>\n";
}

// Polls in equal steps until the time is used up. The 1e-4 margin absorbs the rounding of the
// float sum, so 0.1 s in steps of 0.1 is one poll and not two. A time that is no multiple of the
// step is rounded up to whole steps, and the step must be above zero or the loop does not end.
void pollFor(CCollinsPFD& pfd, float seconds, float step) {
    for (float done = 0.0f; done < seconds - 1e-4f; done += step) {
        // The base display's poll takes its argument by reference, so each pass hands over a fresh
        // copy and the step stays as it was.
        float elapsed = step;
        pfd.poll(elapsed);
    }
}

// The height is clamped at both ends instead of the step being refused: from 2495 one step of ten
// ends at 2500, and a second one stays there.
TEST(CollinsPFD, DecisionHeightStaysWithinZeroAnd2500) {
    CCollinsPFD pfd;
    pfd.setUnitId(makeTag("cpfd"));
    // The group has to equal the unit id given above, or the display turns the message down and
    // returns 0.
    const auto send = [&pfd](const char* tag, int value) {
        EventMessage m;
        m.group = makeTag("cpfd");
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(tag)));
        m.setIntValue(value);
        return pfd.receiveMessage(kMessageSetData, m.group, m);
    };
    const struct {
        const char* what;
        int from;
        std::function<void()> act;
        int expected;
    } cases[] = {
        {"up from 2495", 2495, [&] { pfd.decisionHeightUp(); }, 2500},
        {"up twice from 2495", 2495, [&] { pfd.decisionHeightUp(), pfd.decisionHeightUp(); }, 2500},
        {"down from 5", 5, [&] { pfd.decisionHeightDown(); }, 0},
        {"down from 200", 200, [&] { pfd.decisionHeightDown(); }, 190},
        {"dh+_ 100 from 2450", 2450, [&] { EXPECT_EQ(send("dh+_", 100), 1); }, 2500},
        {"dh-_ 300 from 200", 200, [&] { EXPECT_EQ(send("dh-_", 300), 1); }, 0},
    };
    for (const auto& c : cases) {
        // Walk to the start with the panel's own steps.
        send("dh-_", 5000);
        // Taking off 5000, twice the whole range, has left the height at 0 whatever the previous
        // row did, so this addition lands exactly on the row's start.
        send("dh+_", c.from);
        ASSERT_EQ(pfd.decisionHeight(), c.from) << c.what;
        c.act();
        EXPECT_EQ(pfd.decisionHeight(), c.expected) << c.what;
    }
}

TEST(CollinsPFD, MessagesReadAndSetTheDisplaysSwitches) {
    CCollinsPFD pfd;
    pfd.setUnitId(makeTag("cpfd"));
    const auto message = [](const char* tag, int value) {
        EventMessage m;
        m.group = makeTag("cpfd");
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(tag)));
        m.setIntValue(value);
        return m;
    };
    // A switch is kept as yes or no, so fbar set to 5 reads back as 1. The rows share one display
    // and leave fbar on, which the last check of this test relies on.
    const struct {
        const char* tag;
        int set;
        int read;
    } cases[] = {{"fbar", 0, 0}, {"fbar", 5, 1}, {"aoai", 1, 1}, {"aoai", 0, 0}, {"nsys", 0, 0}};
    for (const auto& c : cases) {
        EventMessage setting = message(c.tag, c.set);
        EXPECT_EQ(pfd.receiveMessage(kMessageSetData, setting.group, setting), 1) << c.tag;
        // Asked with -9, which no row expects, so a display that claims the message without
        // filling in its value fails the check.
        EventMessage asked = message(c.tag, -9);
        EXPECT_EQ(pfd.receiveMessage(kMessageGetData, asked.group, asked), 1) << c.tag;
        EXPECT_EQ(asked.intValue(), c.read) << c.tag << " set to " << c.set;
        EXPECT_EQ(asked.responder, static_cast<CEventHandler*>(static_cast<CDependent*>(&pfd)));
    }
    EventMessage dh = message("dh__", 0);
    pfd.receiveMessage(kMessageGetData, dh.group, dh);
    // Nothing has changed the height of this display yet, so 200 is the value it starts with.
    EXPECT_EQ(dh.intValue(), 200);
    EventMessage elsewhere = message("fbar", 0);
    // Only the group differs from the messages accepted above, so the 0 returned must come from
    // the address check.
    elsewhere.group = makeTag("cnvd");
    EXPECT_EQ(pfd.receiveMessage(kMessageSetData, elsewhere.group, elsewhere), 0);
    EXPECT_EQ(pfd.flightDirectorShown(), 1) << "a message to another display changes nothing";
}

// The selection is -1 for none and otherwise 0 to 3. Choosing a speed or setting its value starts
// an edit time that poll runs down; when it is used up the selection goes back to none, but the
// stored speeds stay.
TEST(CollinsPFD, VSpeedsCycleAndTheSelectionEndsTenSecondsAfterTheLastChange) {
    CCollinsPFD pfd;
    EXPECT_EQ(pfd.selectedVSpeed(), -1);
    EXPECT_EQ(pfd.vSpeedValue(), 0.0f);
    pfd.setVSpeedValue(130.0f);
    EXPECT_EQ(pfd.vSpeedValue(), 0.0f) << "nothing stored without a selection";
    // The fifth press wraps from 3 to 0, so the values set further down go to the first speed.
    const int order[] = {0, 1, 2, 3, 0};
    for (int expected : order) {
        pfd.selectNextVSpeed();
        EXPECT_EQ(pfd.selectedVSpeed(), expected);
    }
    pfd.setVSpeedValue(112.0f);
    pollFor(pfd, 6.0f, 0.5f);
    pfd.setVSpeedValue(600.0f);  // out of range: kept, but the timer restarts
    EXPECT_EQ(pfd.vSpeedValue(), 112.0f);
    // Six seconds had already passed before the refused 600. Without a restart the selection would
    // have ended 4 s into this stretch, yet it must survive all 9.5 s.
    pollFor(pfd, 9.5f, 0.5f);
    EXPECT_EQ(pfd.selectedVSpeed(), 0) << "9.5 s after the last change";
    pollFor(pfd, 0.5f, 0.5f);
    EXPECT_EQ(pfd.selectedVSpeed(), -1) << "10 s after it";
    EXPECT_EQ(pfd.editTimer(), 0.0f);
    pfd.selectNextVSpeed();
    EXPECT_EQ(pfd.vSpeedValue(), 112.0f) << "V1 kept its value";
}

TEST(CollinsPFD, TheHalfSecondToggleFlipsEveryHalfSecond) {
    CCollinsPFD pfd;
    // Time adds up across polls: 0.3 s is too short, 0.6 s passes the half second and flips to 1,
    // the next 0.3 s falls short of another flip, and the long step of 1.2 s ends at 0.
    const struct {
        float step;
        int toggle;
    } steps[] = {{0.3f, 0}, {0.3f, 1}, {0.3f, 1}, {1.2f, 0}};
    for (const auto& s : steps) {
        float elapsed = s.step;
        pfd.poll(elapsed);
        EXPECT_EQ(pfd.halfSecondToggle(), s.toggle);
    }
}

// Gives the display its panel through followAutopilot, with no vehicle, message or connect
// involved. Tests set fields on the panel and call step to let the display read them.
class PfdPanelTest : public ::testing::Test {
protected:
    PfdPanelTest() {
        panel.setActive(1);
        pfd.followAutopilot(&panel);
    }
    void step() { pollFor(pfd, 0.1f, 0.1f); }

    // The panel is declared before the display that points to it, so it is destroyed after it.
    CScriptedPanel panel;
    CProbedPFD pfd;
};

TEST_F(PfdPanelTest, ModeAnnunciatorsFollowThePanel) {
    using P = CScriptedPanel;
    // With an intercept the course to be captured is armed while HDG flies, as in the NAV rows
    // with kIntercept; without one the NAV source itself is active, as FWPT on the GPS leg. One
    // flag can hold several modes: kIas at 2 reads MACH and kClimb at 3 reads HCLM. The texts are
    // four characters wide, so short ones carry a trailing blank that the comparison needs.
    const struct {
        const char* what;
        std::initializer_list<std::pair<P::Flag, int>> flags;
        int vor, localizer;
        const char *lateralArmed, *lateralActive, *verticalArmed, *verticalActive;
    } cases[] = {
        {"NAV on the FMS source, intercepting", {{P::kNav, 1}, {P::kFcs, -1}, {P::kIntercept, 1}}, 0, 0, "FHDG",
         "HDG ", "OFF ", "OFF "},
        {"heading hold", {{P::kHeading, 1}}, 0, 0, "OFF ", "HDG ", "OFF ", "OFF "},
        {"approach on a VOR", {{P::kApproach, 1}, {P::kFcs, 1}}, 1, 0, "OFF ", "VOR1", "OFF ", "OFF "},
        {"NAV intercepting a localizer", {{P::kNav, 1}, {P::kIntercept, 1}}, 0, 1, "LOC1", "HDG ", "OFF ", "OFF "},
        {"NAV on a GPS leg", {{P::kNav, 1}, {P::kFcs, -2}}, 0, 0, "OFF ", "FWPT", "OFF ", "OFF "},
        {"altitude hold", {{P::kAltitude, 1}}, 0, 0, "OFF ", "OFF ", "OFF ", "ALT "},
        {"Mach hold", {{P::kIas, 2}}, 0, 0, "OFF ", "OFF ", "OFF ", "MACH"},
        {"high climb", {{P::kClimb, 3}}, 0, 0, "OFF ", "OFF ", "OFF ", "HCLM"},
        {"VNAV alone", {{P::kVnav, 1}}, 0, 0, "OFF ", "OFF ", "VNAV", "VNAV"},
        {"altitude armed", {{P::kAltitudeArmed, 1}}, 0, 0, "OFF ", "OFF ", "ALTS", "OFF "},
    };
    for (const auto& c : cases) {
        // A new panel for each row keeps its flags from reaching the next one. The display is
        // kept, so a row also shows that the modes of the row before are cleared.
        CScriptedPanel fresh;
        fresh.setActive(1);
        for (const auto& [flag, value] : c.flags) fresh.set(flag, value);
        fresh.vorPath = c.vor;
        fresh.localizerPath = c.localizer;
        pfd.followAutopilot(&fresh);
        step();
        EXPECT_STREQ(CCollinsPFD::lateralModeText(pfd.lateralArmed()), c.lateralArmed) << c.what;
        EXPECT_STREQ(CCollinsPFD::lateralModeText(pfd.lateralActive()), c.lateralActive) << c.what;
        EXPECT_STREQ(CCollinsPFD::verticalModeText(pfd.verticalArmed()), c.verticalArmed) << c.what;
        EXPECT_STREQ(CCollinsPFD::verticalModeText(pfd.verticalActive()), c.verticalActive) << c.what;
    }
    // Each row's panel dies at the end of its pass, so the display must be moved back to one that
    // is still alive.
    pfd.followAutopilot(&panel);
}

TEST(CollinsPFD, TheAnnunciatorsSitAboveTheSphereInTheirColours) {
    ScopedDrawState state;
    MappedFrame frame(240, 240, 32);
    ScopedCodeFonts fonts;  // before the display, which takes its fonts when made
    CPfdTestVehicle vehicle;
    CScriptedPanel panel;
    panel.setActive(1);
    for (auto [flag, value] : {std::pair{CScriptedPanel::kNav, 1}, {CScriptedPanel::kFcs, -1},
                               {CScriptedPanel::kIntercept, 1}, {CScriptedPanel::kAltitude, 1},
                               {CScriptedPanel::kVnav, 1}, {CScriptedPanel::kEngaged, 1}})
        panel.set(flag, value);
    CProbedPFD pfd;
    pfd.setOwner(&vehicle);
    pfd.setActive(1);
    pfd.followAutopilot(&panel);
    pollFor(pfd, 0.1f, 0.1f);
    pfd.surface.setViewport(0, 0, 240, 240, nullptr);
    pfd.draw();  // the tape's width comes from the frame before
    // Wipes the first drawing, so that a text is found once and only where the second frame put
    // it.
    frame.bytes().assign(frame.bytes().size(), 0);
    pfd.draw();
    // The comma sets the colour and then reads back the pixel it becomes in the current format.
    // The order matters, since currentPixel reports the last colour set.
    const std::uint32_t white = (CDrawSurface::setColor(255, 255, 255), CDrawSurface::currentPixel());
    const std::uint32_t green = (CDrawSurface::setColor(0, 192, 0), CDrawSurface::currentPixel());
    const int cx = pfd.sphereCentreX();
    const int t = pfd.tapeWidth();
    // Equal bounds ask for an exact column. Where the width of the text decides its start, as with
    // right-aligned VNAV, the bounds only give the range it may start in.
    const struct {
        const char* text;
        std::uint32_t colour;
        int y;
        int minX, maxX;  // where the text starts
    } shown[] = {
        {"FHDG", white, 0, t + 10, t + 10},     // lateral armed, after the tape
        {"VNAV", white, 0, cx + 2, 239},        // vertical armed, right-aligned at the edge
        {"HDG", green, 0, t + 10, cx - 2},      // lateral active, ending left of the centre
        {"ALT", green, 0, cx + 2, cx + 2},      // vertical active, from right of the centre
        {"AP/L", green, 10, t + 11, t + 13},    // engaged, a blank before, a line and a half down
    };
    for (const auto& s : shown) {
        const auto found = ScopedCodeFonts::find(frame, 240, 240, s.text);
        // Stops the test when there is no hit, because the checks below read element 0.
        ASSERT_EQ(found.size(), 1u) << s.text;
        EXPECT_EQ(found[0].pixel, s.colour) << s.text;
        EXPECT_EQ(found[0].y, s.y) << s.text;
        EXPECT_GE(found[0].x, s.minX) << s.text;
        EXPECT_LE(found[0].x, s.maxX) << s.text;
    }
}

TEST_F(PfdPanelTest, AnUnpoweredPanelClearsTheModesAndTheEngagedFlag) {
    panel.set(CScriptedPanel::kHeading, 1);
    panel.set(CScriptedPanel::kAltitude, 1);
    panel.set(CScriptedPanel::kEngaged, 1);
    step();
    // Shows that the flag was really set under power; without this the zeros below would prove
    // nothing.
    ASSERT_EQ(pfd.autopilotEngaged(), 1);
    panel.setActive(0);
    step();
    EXPECT_EQ(pfd.lateralActive(), 0);
    EXPECT_EQ(pfd.verticalActive(), 0);
    EXPECT_EQ(pfd.autopilotEngaged(), 0);
}

// In a speed mode poll takes over the panel's target, but only a changed target restarts the edit
// time. If each poll restarted it, a V-speed selection would never end.
TEST_F(PfdPanelTest, ASpeedModeShowsThePanelsTargetAndStillLetsAVSpeedSelectionRunOut) {
    panel.set(CScriptedPanel::kIas, 1);
    panel.target = 120.0;
    step();
    EXPECT_EQ(pfd.speedTarget(), 120.0f);
    EXPECT_EQ(pfd.speedTargetShown(), 1);
    // Compared with 9 and not with the full time, which leaves room for a poll that already takes
    // its own 0.1 s off.
    EXPECT_GT(pfd.editTimer(), 9.0f) << "a new target shows the legend";
    pfd.selectNextVSpeed();
    pollFor(pfd, 10.5f, 0.5f);
    EXPECT_EQ(pfd.selectedVSpeed(), -1) << "an unchanged target does not hold the selection";
    EXPECT_EQ(pfd.speedTargetShown(), 1);
    const int writes = panel.targetWrites;
    panel.target = 135.0;
    step();
    EXPECT_EQ(pfd.speedTarget(), 135.0f);
    EXPECT_GT(pfd.editTimer(), 9.0f) << "a moved target shows the legend again";
    // Following a moved target also writes it to the panel, and one poll does so exactly once.
    EXPECT_EQ(panel.targetWrites, writes + 1);
    panel.set(CScriptedPanel::kIas, 0);
    // Switched on by hand first, so the 0 after the step has to come from the poll.
    pfd.setSpeedTargetShown(1);
    step();
    EXPECT_EQ(pfd.speedTargetShown(), 0) << "outside a speed mode the panel hides the bug";
}

TEST_F(PfdPanelTest, SettingTheSpeedTargetTellsThePanelWithinRange) {
    pfd.setSpeedTarget(140.0f);
    EXPECT_EQ(pfd.speedTarget(), 140.0f);
    EXPECT_EQ(panel.target, 140.0);
    // A value out of range is dropped whole and not clamped, so the display and the panel both
    // keep 140.
    pfd.setSpeedTarget(520.0f);
    EXPECT_EQ(pfd.speedTarget(), 140.0f);
    EXPECT_EQ(panel.target, 140.0);
    // No poll has run in this test, so the edit time is still at its full length.
    EXPECT_EQ(pfd.editTimer(), CCollinsPFD::kEditSeconds);
}

// A sync takes the airspeed and also starts an edit, and a sync during an edit is ignored. So 97
// stays while the vehicle already flies 110, until ten seconds of polls have ended the edit.
TEST(CollinsPFD, SyncingTheSpeedTargetTakesTheAirspeedOnlyOnceTheEditingEnds) {
    CPfdTestVehicle vehicle;
    CCollinsPFD pfd;
    pfd.setOwner(&vehicle);
    vehicle.setIndicatedKnots(97.0);
    pfd.syncSpeedTarget();
    EXPECT_NEAR(pfd.speedTarget(), 97.0f, 1e-3f);
    vehicle.setIndicatedKnots(110.0);
    pfd.syncSpeedTarget();
    EXPECT_NEAR(pfd.speedTarget(), 97.0f, 1e-3f) << "still editing";
    pollFor(pfd, 10.0f, 1.0f);
    pfd.syncSpeedTarget();
    EXPECT_NEAR(pfd.speedTarget(), 110.0f, 1e-3f);
}

TEST(CollinsPFD, MarkerLightsShowOuterFirstThenInnerThenMiddle) {
    // The kind is 0 for outer, 1 for middle and 2 for inner. The middle light is also on in the
    // first two rows, which shows that it gives way to either of the others.
    const struct {
        std::uint32_t lit;
        int shown, kind;
    } cases[] = {
        {CAudioPanelRadio::kOuterMarker | CAudioPanelRadio::kMiddleMarker, 1, 0},
        {CAudioPanelRadio::kInnerMarker | CAudioPanelRadio::kMiddleMarker, 1, 2},
        {CAudioPanelRadio::kMiddleMarker, 1, 1},
        {0, 0, 1},
    };
    for (const auto& c : cases) {
        CLitAudioPanel audio;
        audio.lit = c.lit;
        CProbedPFD pfd;
        pfd.followAudioPanel(&audio);
        pollFor(pfd, 0.1f, 0.1f);
        EXPECT_EQ(pfd.markerLit(), c.shown) << c.lit;
        // With no light on the kind is not compared, so the 1 in the last row has no effect.
        if (c.shown) {
            EXPECT_EQ(pfd.markerKind(), c.kind) << c.lit;
        }
    }
}

// The display's links answered by the vehicle's subsystems.
class PfdLinkTest : public ::testing::Test {
protected:
    // A handler needs its unit id and its place among the vehicle's receivers before a display
    // connects, since connect asks by group and takes whoever answers.
    PfdLinkTest() {
        for (auto [handler, tag] : {std::pair<CSubsystem*, const char*>{&left, "apL_"}, {&right, "apR_"},
                                    {&nd, "cnvd"}, {&gauge, "navg"}}) {
            handler->setUnitId(makeTag(tag));
            handler->setOwner(&vehicle);
            vehicle.addReceiver(handler);
        }
    }
    // Runs before the members are destroyed, so the vehicle gives up its receivers while they
    // still exist. They leave in the reverse of the order in which they were added.
    ~PfdLinkTest() override {
        for (CSubsystem* handler : {static_cast<CSubsystem*>(&gauge), static_cast<CSubsystem*>(&nd),
                                    static_cast<CSubsystem*>(&right), static_cast<CSubsystem*>(&left)})
            vehicle.removeReceiver(handler);
    }
    // Reads a display from text with a unit number and four links, then connects it. The aoaI link
    // is aimed at the navigation gauge on purpose: it gets an answer, but from a class that this
    // link does not accept.
    void describe(CCollinsPFD& pfd, const char* unit) {
        pfd.setOwner(&vehicle);
        readFromText(pfd, std::string("<bgno>\n<uNum>\n") + unit + "\n" + pfdLink("ap1_", "apL_") +
                              pfdLink("ap2_", "apR_") + pfdLink("cnvd", "cnvd") + pfdLink("aoaI", "navg") +
                              "<endo>\n");
        pfd.connect();
    }

    COfferingVehicle vehicle;
    CScriptedPanel left, right;
    CFakeCollinsND nd;
    CNavigationGage gauge;
};

TEST_F(PfdLinkTest, TheUnitNumberPicksTheSideAndLinksKeepOnlyTheirOwnClass) {
    // Unit 2 takes the right panel and side 1. Unit 3 has no panel of its own and falls to the
    // left one, just as unit 1 does.
    const struct {
        const char* unit;
        CScriptedPanel* panel;
        int side;
    } cases[] = {{"2", &right, 1}, {"1", &left, 0}, {"3", &left, 0}};
    for (const auto& c : cases) {
        CCollinsPFD pfd;
        describe(pfd, c.unit);
        EXPECT_EQ(pfd.selectedAutopilot(), static_cast<CAutopilotPanel*>(c.panel)) << "unit " << c.unit;
        EXPECT_EQ(pfd.navigationDisplay(), static_cast<ICollinsND*>(&nd));
        EXPECT_EQ(pfd.selectedNavRadio(), nullptr) << "a vehicle without radios";
        c.panel->setActive(1);
        c.panel->set(CScriptedPanel::kEngaged, 1);
        pollFor(pfd, 0.1f, 0.1f);
        EXPECT_EQ(pfd.autopilotSide(), c.side) << "unit " << c.unit;
        EXPECT_EQ(pfd.autopilotEngaged(), 1);
    }
    CCollinsPFD pfd;
    describe(pfd, "1");
    EXPECT_EQ(pfd.fastSlowValue(), 0.0f) << "the meter's link answered by a navigation gauge stays empty";
}

TEST_F(PfdLinkTest, ACopyCarriesItsLinksAddressedToItselfAndFindsThemAgain) {
    CCollinsPFD pfd;
    describe(pfd, "2");
    pfd.decisionHeightUp();
    std::unique_ptr<CDependent> part(pfd.clone());
    auto* copy = dynamic_cast<CCollinsPFD*>(part.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->decisionHeight(), 210);
    for (int i : {CCollinsPFD::kAutopilot1, CCollinsPFD::kAutopilot2, CCollinsPFD::kNavDisplay}) {
        ASSERT_NE(copy->linkMessage(i), nullptr) << i;
        // A message names a single receiver, so the copy needs objects of its own; with a shared
        // one, original and copy could not both be addressed.
        EXPECT_NE(copy->linkMessage(i), pfd.linkMessage(i));
        EXPECT_EQ(copy->linkMessage(i)->receiver, static_cast<CEventHandler*>(part.get())) << i;
    }
    EXPECT_EQ(copy->selectedAutopilot(), nullptr) << "found again only by connect";
    copy->setOwner(&vehicle);
    copy->connect();
    // The unit number came along with the copy, so connect picks the right-hand panel again.
    EXPECT_EQ(copy->selectedAutopilot(), &right);
}

// A display on a vehicle with two navigation radios: it follows NAV 1.
class PfdNavigationTest : public ReceiverWorld {
protected:
    // Feet in a nautical mile, rounded, so 5 * kNm is 30,380 ft.
    static constexpr double kNm = 6076.0;
    // The radios below are added by member initializers, which run before this body, so connect
    // already finds both.
    PfdNavigationTest() {
        pfd.setOwner(&vehicle);
        pfd.connect();
    }
    void step() { pollFor(pfd, 0.1f, 0.1f); }

    CNavRadio& nav1 = addRadio<CNavRadio>(1);
    CNavRadio& nav2 = addRadio<CNavRadio>(2);
    CCollinsPFD pfd;
};

TEST_F(PfdNavigationTest, ALocalizerShowsBothPointersAndAVorNeither) {
    ASSERT_EQ(pfd.selectedNavRadio(), static_cast<CRadio*>(&nav1));
    const SPosition antenna = offsetFrom(receiverOrigin(), 0, 5 * kNm, 0);
    CILS& localizer = addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, antenna);
    localizer.localizerCourse = 0.0;
    // Shares 110.30 with the localizer, so tuning once brings in both pointers.
    addILS("IZVA-GS", ilscomponent::kGlideSlope, 110.30, antenna);
    addNavaid("ZLV", 114.85, 1, offsetFrom(receiverOrigin(), 0, 20 * kNm, 1500));
    // The offsets are east, north and up. With a course of 0 the centreline runs due north, so 500
    // ft east is off it.
    moveTo(offsetFrom(receiverOrigin(), 500.0, 0.0, 1500.0));

    ASSERT_EQ(nav1.setActiveFrequency(CFreq(110.30)), 110);
    step();
    EXPECT_EQ(pfd.lateralShown(), 1);
    EXPECT_NE(pfd.lateralDeviation(), 0.0f) << "500 ft off the centreline";
    EXPECT_EQ(pfd.glideslopeShown(), 1);

    ASSERT_EQ(nav1.setActiveFrequency(CFreq(114.85)), 114);
    step();
    EXPECT_EQ(pfd.lateralShown(), 0) << "a VOR shows no lateral pointer here";
    EXPECT_EQ(pfd.glideslopeShown(), 0);
    EXPECT_EQ(pfd.navaidKind(), 1) << "a VOR's type bit 1";

    nav1.setActive(0);
    // Tuned back to the localizer that showed both pointers before, so the zeros below come from
    // the missing power and not from the VOR.
    ASSERT_EQ(nav1.setActiveFrequency(CFreq(110.30)), 110);
    step();
    EXPECT_EQ(pfd.lateralShown(), 0) << "an unpowered receiver shows nothing";
    EXPECT_EQ(pfd.glideslopeShown(), 0);
}

// The pointers are drawn at the sphere's centre plus the glideslope deviation (down the screen)
// and minus the lateral one (left): above the path the pointer stands below, right of the
// course the lateral pointer stands left, both toward where the aircraft must fly.
TEST_F(PfdNavigationTest, ThePointersStandOnTheSideTheAircraftMustFlyTo) {
    // The antenna 5 nm north on the ground: the 3-degree path passes 1592 ft over the origin.
    const SPosition antenna = offsetFrom(receiverOrigin(), 0, 5 * kNm, 0);
    addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, antenna).localizerCourse = 0.0;
    addILS("IZVA-GS", ilscomponent::kGlideSlope, 110.30, antenna);
    ASSERT_EQ(nav1.setActiveFrequency(CFreq(110.30)), 110);
    const struct {
        double east, altitude;
        int lateralSign, glideSign;  // the pointers' offsets: + right and down, - left and up
    } cases[] = {{500.0, 3000.0, -1, 1}, {-500.0, 1000.0, 1, -1}, {0.0, 1592.0, 0, 0}};
    // Anything below 0.02 counts as centred, because 1592 ft is the path's height rounded to a
    // whole foot and leaves a small remainder.
    const auto sign = [](float v) { return std::fabs(v) < 0.02f ? 0 : v > 0.0f ? 1 : -1; };
    for (const auto& c : cases) {
        moveTo(offsetFrom(receiverOrigin(), c.east, 0.0, c.altitude));
        step();
        ASSERT_EQ(pfd.glideslopeShown(), 1) << c.altitude;
        // This deviation is drawn to the left, so its sign is turned to get the side on the
        // screen: 500 ft east gives a positive value and a pointer on the left, -1.
        EXPECT_EQ(-sign(pfd.lateralDeviation()), c.lateralSign) << c.east;
        // Used as it is, since positive already means down the screen: 3000 ft is above the path's
        // 1592 ft and gives 1, while 1000 ft gives -1.
        EXPECT_EQ(sign(pfd.glideslopeDeviation()), c.glideSign) << c.altitude;
    }
}

TEST_F(PfdNavigationTest, TheNsysSwitchPicksTheSecondReceiver) {
    EventMessage m;
    m.group = pfd.unitId();
    m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("nsys")));
    m.setIntValue(1);
    EXPECT_EQ(pfd.receiveMessage(kMessageSetData, m.group, m), 1);
    // No connect or poll lies between, so the message alone switches the receiver.
    EXPECT_EQ(pfd.selectedNavRadio(), static_cast<CRadio*>(&nav2));
    EventMessage asked = m;
    // The copied message still carries the 1 that was sent, so it is cleared to make sure the 1
    // read back is the display's answer.
    asked.setIntValue(0);
    pfd.receiveMessage(kMessageGetData, asked.group, asked);
    EXPECT_EQ(asked.intValue(), 1);
}

}  // namespace
