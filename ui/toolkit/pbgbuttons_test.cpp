/*
 * Drives the buttons through simulated pointer and key input under a test clock and checks frames,
 * geometry and the notices they send. The fixture writes small theme bitmaps whose frames each
 * have their own palette index, so a single pixel read back tells which frame was drawn.
 * Components sit in one holder, whose listener logs the button notices with their times. The last
 * test leaves the fixture aside and checks the program's own theme for the frames the widgets
 * need.
 */
#include "ui/toolkit/pbgbuttons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ui/toolkit/labels.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/testing/widget_theme.h"

namespace {

// Sender and event together, so comparing whole vectors checks who reported, what, and in which
// order.
struct SNotice {
    CComponent* from;
    std::uint32_t event;
    bool operator==(const SNotice&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SNotice& n) {
    // Four characters of the tag and the terminator.
    char tag[5];
    tagToString(n.event, tag);
    return out << tag << " from " << static_cast<const void*>(n.from);
}

struct NoticeLog : CEventNotice {
    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t) override {
        // Other notices, such as size and move, rise through the same holder and would upset the
        // expected counts.
        if (event == kNoticeAction || event == kNoticeCheck || event == kNoticeUncheck) {
            seen.push_back({component, event});
            // Kept in step with seen: the same index belongs to the same notice. Ticks become
            // seconds here.
            times.push_back(static_cast<double>(readTicks()) / kTicksPerSecond);
        }
        return 1;
    }
    std::vector<SNotice> seen;
    std::vector<double> times;
};

// Push button pieces: LEFT 4, BACK 10 and RIGHT 4 wide, 6 high, frames 0..2 of the indices
// 40.., 43.., 46..; a check box of nine 6 x 6 frames of the indices 50 to 58.
class PBGButtonsTest : public ::testing::Test {
protected:
    PBGButtonsTest()
        : theme_("WIDGET Btn\nBITMAP LEFT UI\\Themes\\p\\l.PBG\nBITMAP BACK UI\\Themes\\p\\b.PBG\n"
                 "BITMAP RIGHT UI\\Themes\\p\\r.PBG\nWIDGETEND\n"
                 "WIDGET CheckBox\nBITMAP BACK UI\\Themes\\p\\c.PBG\nWIDGETEND\n"
                 "WIDGET RadioButton\nBITMAP BACK UI\\Themes\\p\\c.PBG\nWIDGETEND\n") {
        // The bitmaps are written before load() below, which reads the theme that names them.
        ScopedWidgetTheme::piece("l.PBG", 4, 6, {40, 41, 42});
        ScopedWidgetTheme::piece("b.PBG", 10, 6, {43, 44, 45});
        ScopedWidgetTheme::piece("r.PBG", 4, 6, {46, 47, 48});
        ScopedWidgetTheme::piece("c.PBG", 6, 6, {50, 51, 52, 53, 54, 55, 56, 57, 58});
        EXPECT_TRUE(theme_.load());
        holder_.addTo(nullptr, makeTag("hold"));
        holder_.setBounds(0, 0, 200, 100);
        holder_.addEventNotice(&log_);
    }
    // Members are destroyed in reverse order, log_ before holder_, so the holder must let go of
    // the listener first.
    ~PBGButtonsTest() override { holder_.removeEventNotice(&log_); }

    CPBGButton* button(int atX, int atY) {
        auto* b = new CPBGButton("Btn");
        holder_.addChild(b);
        // 18 is the width of the three pieces, 4 + 10 + 4, and 6 their height.
        b->setBounds(atX, atY, atX + 18, atY + 6);
        return b;
    }
    // The frame a component shows, read back from the art drawn at (x, y) inside it.
    int frameShown(CComponent* c, int x, int y, int firstIndex) {
        // Cleared first, so art left by an earlier draw cannot be taken for the present frame.
        theme_.clear();
        c->redraw();
        // Frame indices run on from firstIndex: a pixel of 44 with firstIndex 43 is frame 1.
        return static_cast<int>(theme_.pixel(c->absX() + x, c->absY() + y)) - firstIndex;
    }

    ScopedWidgetTheme theme_;
    uitesting::ScopedTestClock clock_;
    CContainer holder_;
    NoticeLog log_;
};

TEST_F(PBGButtonsTest, ButtonArtIsItsPiecesSideBySideOrItsWidthWhenWider) {
    struct Case {
        int widthBefore;
        int artWidth;
    };
    // The pieces add up to 18, so a button 5 wide grows to 18 while one 30 wide stays at 30. The
    // height becomes 6 from the art, whatever the 3 set before.
    for (const Case& c : {Case{5, 18}, Case{30, 30}}) {
        CPBGButton b("Btn");
        b.setSize(c.widthBefore, 3);
        b.loadPieces();
        EXPECT_EQ(b.artWidth, c.artWidth) << c.widthBefore;
        EXPECT_EQ(b.artHeight, 6);
        int w = 0, h = 0;
        b.getSize(w, h);
        EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({c.artWidth, 6}));
    }
    EXPECT_STREQ(CPBGButton("Btn").getName(), "PBGButton");
}

TEST_F(PBGButtonsTest, TheLabelAndTheArtArePlacedByTheAlignment) {
    // The expected places are worked out from the same font the buttons get below, so they hold
    // for any font that loads.
    setDrawFont(&theme_.font);
    const int tw = CDrawSurface::textWidth("OK"), lh = CDrawSurface::fontHeight();
    ASSERT_GT(tw, 0) << "the sample font did not load";
    struct Case {
        const char* what;
        std::uint32_t align;
        int spaceX, spaceY;
        std::vector<int> size, label, art;  // width and height; x and y
    };
    // With margins 3 and 2 and art of 40 x 20, a label above with 12 of space puts the art at 2 +
    // 12 = 14 and the height at 32. To the right, the label starts at 3 + 40 = 43 and the width is
    // 40 + 25 = 65.
    const Case cases[] = {
        {"centred on the art", 0x44, 0, 0, {40, 20}, {20 - tw / 2, 10 - lh / 2}, {0, 0}},
        {"above the art", 0x90, 0, 12, {40, 32}, {3, 0}, {0, 14}},
        {"below the art", 0x80, 0, 12, {40, 32}, {3, 22}, {0, 0}},
        {"left of the art", 0x08 | 0x40, 25, 0, {65, 20}, {0, 10 - lh / 2}, {28, 0}},
        {"right on the art, at the bottom", 0x02, 0, 0, {40, 20}, {40 - 3 - tw, 20 - 2 - lh}, {0, 0}},
        {"right of the art", 0x0A | 0x10, 25, 0, {65, 20}, {43, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        CPBGButton b("Btn");
        b.setFont(&theme_.font);
        b.setLabelAlign(c.align);
        b.setLabel("OK");
        b.setLabelMargins(3, 2);
        b.setArtSize(40, 20);
        // Comes after the art size, and goes through setArtSize() again to add the space to the
        // total.
        b.setLabelSpace(c.spaceX, c.spaceY);
        int w = 0, h = 0;
        b.getSize(w, h);
        EXPECT_EQ(std::vector<int>({w, h}), c.size) << c.what;
        EXPECT_EQ(std::vector<int>({b.labelX, b.labelY}), c.label) << c.what;
        EXPECT_EQ(std::vector<int>({b.artX, b.artY}), c.art) << c.what;
    }
}

TEST_F(PBGButtonsTest, SizesFromATemplateStayWithinTheExtentOfAComponent) {
    constexpr int kHuge = 2147483647;
    CPBGButton b("Btn");
    // Beside and outside together make both directions a sum of art and label space, where
    // unclamped values would overflow an int.
    b.setLabelAlign(0x08 | 0x80);
    b.setArtSize(kHuge, kHuge);
    b.setLabelSpace(kHuge, 17);
    EXPECT_EQ(b.artWidth, CComponent::kMaxExtent);
    // The art already fills the largest extent, so the label space drops to 0 in both directions.
    b.setSize(kHuge, kHuge);
    int w = 0, h = 0;
    b.getSize(w, h);
    EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({CComponent::kMaxExtent, CComponent::kMaxExtent}));
    b.setArtSize(-1, 30);
    EXPECT_EQ(b.artWidth, CComponent::kMaxExtent) << "-1 keeps the value";
}

TEST_F(PBGButtonsTest, AButtonShowsItsStateAndAnyButtonUpEndsAPress) {
    CPBGButton* b = button(10, 10);
    CPBGButton* other = button(60, 10);
    EXPECT_EQ(frameShown(b, 6, 2, 43), 0);
    uitesting::move(12, 12);
    uitesting::press(12, 12);
    EXPECT_EQ(frameShown(b, 6, 2, 43), 1) << "pressed with the pointer over it";
    // Leaving clears pointerInside but not pressed, which is why the frame returns to 0 while the
    // press goes on.
    uitesting::move(150, 80);
    EXPECT_EQ(frameShown(b, 6, 2, 43), 0) << "pressed with the pointer away";
    uitesting::move(12, 12);
    // A button-up meant for another component: the desktop sends it to what lies under the pointer.
    SMouseNotice up;
    // The notice is built by hand because release() at this point would not give the case wanted:
    // a target that is not the pressed button.
    up.set(other, kMouseButtonUp, 0, kButtonLeft, 62, 12, 0);
    desktop->dispatchMouse(up);
    EXPECT_EQ(b->pressed, 0);
    EXPECT_EQ(b->pointerInside, 0);
    b->setEnabled(false);
    EXPECT_EQ(frameShown(b, 6, 2, 43), 2) << "disabled";
    b->setEnabled(true);
    for (int i = 0; i < 3; ++i) {
        // The pause keeps the clicks single; a notice with clicks at 2 fails isClick() and would
        // send no 'actn'.
        clock_.advance(2);
        uitesting::click(12, 12);
    }
    EXPECT_EQ(b->stateIndex, 0) << "one state: clicks keep it at 0";
    EXPECT_EQ(log_.seen.size(), 3u) << "each click sends 'actn'";
}

TEST_F(PBGButtonsTest, TheEnterKeyPressesOnlyOneDefaultButton) {
    CPBGButton* first = button(10, 10);
    CPBGButton* second = button(60, 10);
    first->setEnterActivates(true);
    second->setEnterActivates(true);
    // The target stays null, as keyNotice() does not look at it.
    SKeyNotice key;
    key.kind = kKeyDown;
    key.keyCode = 28;
    desktop->dispatchKey(key);
    // The notice travels down the whole tree, but the first button sets handled and the second
    // then returns early.
    ASSERT_EQ(log_.seen.size(), 1u);
    EXPECT_EQ(log_.seen[0].event, kNoticeAction);
    EXPECT_EQ(key.handled, 1);
    SKeyNotice escape;
    escape.kind = kKeyDown;
    escape.keyCode = 1;
    // escapeActivates is 0 by default, so the key passes both buttons and stays unhandled.
    desktop->dispatchKey(escape);
    EXPECT_EQ(log_.seen.size(), 1u) << "no button takes Escape";
    EXPECT_EQ(escape.handled, 0);
}

TEST_F(PBGButtonsTest, HoldingARepeatingButtonRepeatsFromWhenThePointerEntered) {
    struct Case {
        const char* what;
        double enteredBefore;  // seconds before the press
        double held;           // seconds until the release, frames 0.04 s apart
        bool framesWhileHeld;
        std::vector<double> times;  // of 'actn', from the press
    };
    // With an interval of 0.5 s, the first case fires at the first frame, 0.04, since entering was
    // 2.04 s ago; the next frames at least 0.5 s later are 0.56 and 1.08. The release at 1.2 is
    // only 0.12 s after that and adds nothing. Without frames, the click itself reports at 0.08.
    const Case cases[] = {
        {"entered 2 s before, held 1.2 s", 2, 1.2, true, {0.04, 0.56, 1.08}},
        {"entered and pressed at once, held 1.2 s", 0, 1.2, true, {0.52, 1.04}},
        {"a quick click long after entering, frames while held", 2, 0.08, true, {0.04}},
        {"a quick click long after entering, no frame while held", 2, 0.08, false, {0.08}},
        {"press and release soon after entering", 0.1, 0.3, true, {}},
    };
    for (const Case& c : cases) {
        log_.seen.clear();
        log_.times.clear();
        CPBGButton* b = button(10, 10);
        b->setRepeat(0.5f, true);
        clock_.advance(10);
        // Moving away and back makes the pointer enter the new button, which starts its interval
        // at this moment.
        uitesting::move(150, 80);
        uitesting::move(12, 12);
        clock_.advance(c.enteredBefore);
        const double pressedAt = static_cast<double>(readTicks()) / kTicksPerSecond;
        uitesting::press(12, 12);
        // Rounded, because a quotient such as 1.2 / 0.04 may come out just under 30 and a plain
        // cast would lose a frame.
        const int frames = static_cast<int>(std::lround(c.held / 0.04));
        for (int i = 0; i < frames; ++i) {
            clock_.advance(0.04);
            if (c.framesWhileHeld) desktop->idle();
        }
        uitesting::release(12, 12);
        std::vector<double> times;
        // Rounding to hundredths gives the same doubles as the literals in the table, so the
        // vectors can be compared exactly.
        for (double t : log_.times) times.push_back(std::round((t - pressedAt) * 100) / 100);
        EXPECT_EQ(times, c.times) << c.what;
        // The next case puts its own button at the same place.
        delete b;
    }
}

TEST_F(PBGButtonsTest, ACheckBoxShowsItsStatePressedAndDisabled) {
    auto* box = new CPBGCheckBox;
    holder_.addChild(box);
    box->setPosition(10, 10);
    struct Case {
        const char* what;
        int state;
        bool pressedInside, disabled;
        int frame;
    };
    const Case cases[] = {
        {"unchecked", 0, false, false, 0},
        {"third state", 2, false, false, 2},
        {"third state pressed with the pointer over it", 2, true, false, 5},
        {"checked and disabled", 1, false, true, 7},
        {"a state above 2 is held at 2", 9, false, false, 2},
        {"a state below 0 is held at 0", -4, false, false, 0},
    };
    for (const Case& c : cases) {
        box->setState(c.state);
        // Set directly, without a press, so each row fixes the three inputs of the frame choice:
        // state 2 pressed gives 2 + 3 = 5, state 1 disabled gives 6 + 1 = 7.
        box->pressedInside = c.pressedInside;
        box->setEnabled(!c.disabled);
        EXPECT_EQ(frameShown(box, 2, 2, 50), c.frame) << c.what;
    }
    // A disabled box ignores the mouse, so this has to come before the clicks below.
    box->setEnabled(true);
    box->pressedInside = 0;
    EXPECT_STREQ(box->getName(), "PBGCheckBox");
    // Setting the value sends no notice; the log at the end therefore holds just the two clicks.
    box->setValue(2);
    clock_.advance(2);
    uitesting::click(12, 12);
    EXPECT_EQ(box->getValue(), 0) << "a click on a third-state box unchecks it";
    clock_.advance(2);
    uitesting::click(12, 12);
    EXPECT_EQ(log_.seen, (std::vector<SNotice>{{box, kNoticeUncheck}, {box, kNoticeCheck}}));
}

TEST_F(PBGButtonsTest, ClickingTheSecondRadioButtonUnchecksTheFirst) {
    // No group is given here: addChild() supplies the holder's current one, the same for both
    // buttons.
    auto* first = new CPBGRadioButton(nullptr, makeTag("one "));
    auto* second = new CPBGRadioButton(nullptr, makeTag("two "));
    holder_.addChild(first);
    holder_.addChild(second);
    first->setPosition(10, 10);
    second->setPosition(10, 30);
    EXPECT_EQ(first->getValue(), 1) << "the first of a group starts checked";
    EXPECT_EQ(second->getValue(), 0);
    // Drops the 'chek' the first button sent when it joined and was checked.
    log_.seen.clear();
    clock_.advance(2);
    uitesting::click(12, 32);
    // The second button reports twice: once from changeState() when the group selects it, and once
    // from the check box's click handling.
    EXPECT_EQ(log_.seen, (std::vector<SNotice>{{first, kNoticeUncheck}, {second, kNoticeCheck}, {second, kNoticeCheck}}));
    ASSERT_NE(first->getGroup(), nullptr);
    EXPECT_EQ(first->getGroup(), second->getGroup());
    EXPECT_EQ(first->getGroup()->selectedId(), makeTag("two "));
    clock_.advance(2);
    // The click asks for 0, but any change in a group selects the button, so it stays at 1.
    uitesting::click(12, 32);
    EXPECT_EQ(second->getValue(), 1) << "a click on a checked radio button leaves it checked";
}

TEST_F(PBGButtonsTest, AGroupHoldsAnyNumberOfRadioButtons) {
    std::vector<CPBGRadioButton*> buttons;
    for (int i = 0; i < 40; ++i) {
        buttons.push_back(new CPBGRadioButton(nullptr, 100 + i));
        holder_.addChild(buttons.back());
    }
    CRadioGroup* group = buttons[0]->getGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->count(), 40);
    // The ids run from 100 to 139, so this picks the last button, and the first one, checked on
    // joining, must give way.
    group->selectById(139);
    EXPECT_EQ(group->selectedId(), 139u);
    int checked = 0;
    for (CPBGRadioButton* b : buttons) checked += b->getValue();
    EXPECT_EQ(checked, 1);
    // Another kind of child ends the group: the next radio button starts one of its own.
    holder_.addChild(new CPBGCheckBox);
    auto* alone = new CPBGRadioButton(nullptr, 7);
    holder_.addChild(alone);
    EXPECT_NE(alone->getGroup(), group);
    EXPECT_EQ(alone->getValue(), 1);
    // Deleting the last of them deletes the group too, so the group pointer must not be followed
    // after this loop. Only the container's newer group is left to compare.
    for (CPBGRadioButton* b : buttons) delete b;
    EXPECT_EQ(holder_.getRadioGroup(), alone->getGroup()) << "the emptied group is gone, the new one stays";
}

TEST_F(PBGButtonsTest, ARadioButtonInNoGroupTogglesLikeACheckBox) {
    auto* radio = new CPBGRadioButton(nullptr, 5);
    holder_.addChild(radio);
    radio->setPosition(10, 10);
    // Leaving keeps the state of 1 the button got as first member, so the clicks below give 0 and
    // then 1.
    radio->setGroup(nullptr);
    EXPECT_EQ(holder_.getRadioGroup(), nullptr) << "the group went with its last member";
    std::vector<int> states;
    for (int i = 0; i < 2; ++i) {
        clock_.advance(2);
        uitesting::click(12, 12);
        states.push_back(radio->getValue());
    }
    EXPECT_EQ(states, (std::vector<int>{0, 1}));
}

// The program's own theme gives each of these widgets its art.
TEST(PBGButtonsSampleTheme, TheDefaultThemeHasEveryFrameOfItsButtonsAndBoxes) {
    ScopedWidgetTheme theme("");
    ASSERT_TRUE(theme.loadProgramTheme());
    // The numbers are the frames the drawing code can ask for: 3 for a push button, 9 for a check
    // box or radio button. An empty result means no piece has fewer.
    EXPECT_EQ(ScopedWidgetTheme::piecesLackingFrames({
                  {"Button", "BACK", 3},
                  {"Button", "LEFT", 3},
                  {"DefaultButton", "BACK", 3},
                  {"DefaultButton", "RIGHT", 3},
                  {"CheckBox", "BACK", 9},
                  {"RadioButton", "BACK", 9},
                  {"Line", "TOP", 1},
                  {"Line", "LEFT", 1},
                  {"Box", "TOPLEFT", 1},
              }),
              std::vector<std::string>());
    CPBGButton plain("Button"), enter("DefaultButton");
    EXPECT_EQ(plain.artHeight, enter.artHeight) << "a default button stands in for a push button";
    CGroupBox group;
    EXPECT_NE(group.themeData, nullptr);
    EXPECT_NE(group.borderColour[0] + group.borderColour[1] + group.borderColour[2], 0);
}

}  // namespace
