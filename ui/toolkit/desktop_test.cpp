// The desktop's input: window messages in, notices down the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/key_state.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/theme.h"
#include "ui/toolkit/uiobject.h"

namespace {

// A mouse notice as one component saw it.
struct SSeen {
    std::string who;
    std::uint32_t event;
    std::int32_t clicks;
    std::uint32_t buttons;
    int x, y;
    bool operator==(const SSeen&) const = default;
};

// All probes append to this one list, so it also shows the order in which different components
// were told. It lives as long as the program, which is why the fixture empties it before each
// test.
std::vector<SSeen>& seen() {
    static std::vector<SSeen> list;
    return list;
}

// Notes the mouse notices addressed to it.
class Probe : public CComponent {
public:
    explicit Probe(const char* name) : who(name) {}
    // A notice can pass through components it is not meant for; the target check keeps one entry
    // for each notice, under the receiver's name.
    void mouseNotice(SMouseNotice& mouse) override {
        if (mouse.target == this) seen().push_back({who, mouse.event, mouse.clicks, mouse.buttons, mouse.x, mouse.y});
    }
    void keyNotice(SKeyNotice& key) override {
        // The copy is taken before the probe sets handled itself, so the stored flag shows what
        // components earlier on the path had done.
        keys.push_back(key);  // as it came
        if (takesKeys && key.target == this && !key.handled) key.handled = 1;
    }
    std::string who;
    std::vector<SKeyNotice> keys;
    bool takesKeys = false;
};

// A probe at (x, y), 50 x 30, in the container.
Probe* probeIn(CContainer* container, const char* name, int x, int y) {
    auto* probe = new Probe(name);
    probe->addTo(container, 0);
    probe->setBounds(x, y, x + 50, y + 30);
    return probe;
}

std::vector<SSeen> of(const std::string& who, std::uint32_t event) {
    std::vector<SSeen> out;
    for (const SSeen& s : seen())
        if (s.who == who && s.event == event) out.push_back(s);
    return out;
}

std::vector<int> clicksOf(const std::string& who) {
    std::vector<int> out;
    for (const SSeen& s : of(who, kMouseClick)) out.push_back(s.clicks);
    return out;
}

class DesktopTest : public ::testing::Test {
protected:
    // A covers x 10 to 60 and B x 100 to 150, both y 10 to 40, so (20, 20) always means A and
    // (110, 20) means B in the tests below. B is added last and so lies in front. The body runs
    // after frame_ has been built, which gives the probes a desktop to be added to.
    DesktopTest() {
        seen().clear();
        a_ = probeIn(nullptr, "A", 10, 10);
        b_ = probeIn(nullptr, "B", 100, 10);
    }

    ScopedUiFrame frame_{800, 600};
    uitesting::ScopedTestClock clock_;
    Probe* a_ = nullptr;  // the desktop's
    Probe* b_ = nullptr;
};

TEST_F(DesktopTest, TwoClicksCloseTogetherCountAsADoubleClick) {
    struct Case {
        const char* what;
        double gap;
        bool otherBetween;
        std::vector<int> clicks;
    };
    // The first two cases lie on either side of the time limit. In the third the 0.1 s gap is
    // short enough, so only the click on B can be what starts A's count again at 1.
    const Case cases[] = {
        {"0.4 s apart", 0.4, false, {1, 2}},
        {"0.6 s apart", 0.6, false, {1, 1}},
        {"another component clicked between", 0.1, true, {1, 1}},
    };
    for (const Case& c : cases) {
        seen().clear();
        // Ten seconds part the cases; without them the first click would join the run left by the
        // case before.
        clock_.advance(10);
        uitesting::click(20, 20);
        clock_.advance(c.gap);
        if (c.otherBetween) uitesting::click(110, 20);
        uitesting::click(20, 20);
        EXPECT_EQ(clicksOf("A"), c.clicks) << c.what;
    }
    // The last case left A with a single click, count 1. One more after 0.1 s makes 2 and another
    // after 0.1 s makes 3, so the count does not fall back after a double click.
    clock_.advance(0.1);
    uitesting::click(20, 20);
    EXPECT_EQ(clicksOf("A").back(), 2) << "after a single click a quick one is the second";
    clock_.advance(0.1);
    uitesting::click(20, 20);
    EXPECT_EQ(clicksOf("A").back(), 3) << "a third in time gives 3";
}

TEST_F(DesktopTest, APressOnOneComponentReleasedOnAnotherGivesItTheReleaseAndNoClick) {
    uitesting::move(20, 20);
    uitesting::press(20, 20);
    uitesting::move(110, 20);
    uitesting::release(110, 20);
    EXPECT_EQ(of("A", kMouseButtonDown).size(), 1u);
    EXPECT_EQ(of("B", kMouseButtonUp), (std::vector<SSeen>{{"B", kMouseButtonUp, 0, kButtonLeft, 110, 20}}));
    EXPECT_TRUE(of("A", kMouseButtonUp).empty());
    EXPECT_TRUE(of("A", kMouseClick).empty() && of("B", kMouseClick).empty());
    // The release forgets the pressed component even though the pointer was over another one by
    // then.
    EXPECT_EQ(leftButtonTarget.get(), nullptr);
}

TEST_F(DesktopTest, MovesTellEnterLeaveAndMoveAndEveryMoveWithAButtonHeldDrags) {
    uitesting::move(20, 20);
    uitesting::press(20, 20, kButtonRight);
    // Drops the enter and press notices, so that the list below holds just what the two moves
    // cause.
    seen().clear();
    uitesting::move(21, 20);  // a pixel is enough: there is no threshold
    uitesting::move(110, 20);
    // The first move stays on A and gives a move and a drag. The second crosses to B: A's leave
    // already carries the new point (110, 20), B gets enter and move, and the drag comes last and
    // still goes to A, where the press was. Only drags name the held button; the other notices
    // carry 0.
    const std::vector<SSeen> expected{
        {"A", kMouseMove, 0, 0, 21, 20},           {"A", kMouseDrag, 0, kButtonRight, 21, 20},
        {"A", kMouseLeave, 0, 0, 110, 20},         {"B", kMouseEnter, 0, 0, 110, 20},
        {"B", kMouseMove, 0, 0, 110, 20},          {"A", kMouseDrag, 0, kButtonRight, 110, 20},
    };
    EXPECT_EQ(seen(), expected);
    uitesting::release(110, 20, kButtonRight);
    seen().clear();
    uitesting::move(111, 20);
    EXPECT_TRUE(of("A", kMouseDrag).empty()) << "the release ended the drags";
}

TEST_F(DesktopTest, AReleaseOverADisabledComponentEndsTheDrags) {
    // B will not be told of the release, but the press on A has to end with it; if it did not, the
    // next plain move would still drag A.
    b_->setEnabled(false);
    uitesting::move(20, 20);
    uitesting::press(20, 20);
    uitesting::move(110, 20);
    uitesting::release(110, 20);
    EXPECT_TRUE(of("B", kMouseButtonUp).empty()) << "a disabled component hears nothing";
    EXPECT_EQ(leftButtonTarget.get(), nullptr);
    seen().clear();
    // This point is over neither probe, so a drag reaching A here could only come from a press
    // that was still remembered.
    uitesting::move(300, 300);
    EXPECT_TRUE(of("A", kMouseDrag).empty()) << "no drag without a button held";
}

TEST_F(DesktopTest, NoticesArriveInTheCoordinatesOfTheReceiversParent) {
    auto* window = new CContainer;
    window->addTo(nullptr, makeTag("wind"));
    window->setBounds(200, 100, 400, 300);
    probeIn(window, "C", 20, 30);
    uitesting::move(230, 140);
    uitesting::press(230, 140);
    // The probe starts at (220, 130) on the screen: the window's (200, 100) plus its own (20, 30).
    // The press at (230, 140) is reported as (30, 40), which is the point less the window's
    // corner; measured from the probe itself it would be (10, 10).
    EXPECT_EQ(of("C", kMouseButtonDown), (std::vector<SSeen>{{"C", kMouseButtonDown, 0, kButtonLeft, 30, 40}}));
    uitesting::release(230, 140);
    delete window;
}

TEST_F(DesktopTest, APressInABackWindowBringsItToTheFront) {
    auto* back = new CZylWindow(static_cast<const char*>(nullptr));
    back->setBounds(300, 100, 500, 300);
    auto* front = new CZylWindow(static_cast<const char*>(nullptr));
    front->setBounds(400, 200, 600, 400);
    Probe* inBack = probeIn(back, "inBack", 10, 20);
    // Child 0 is the frontmost, and the window made last starts there.
    ASSERT_EQ(desktop->childAt(0), front);
    // The two windows overlap from x 400 to 500 and y 200 to 300. The point is taken from the
    // probe's absolute position, whatever the window adds around its contents, and has to stay
    // left of 400 to reach the back window.
    const int probeX = inBack->absX() + 5, probeY = inBack->absY() + 5;
    ASSERT_LT(probeX, 400) << "clear of the front window";
    uitesting::press(probeX, probeY);  // on the back window's probe
    uitesting::release(probeX, probeY);
    EXPECT_EQ(desktop->childAt(0), back) << "a press on a component inside it";
    EXPECT_EQ(keyboardFocus.get(), inBack);
    // The back window ends at (500, 300), so this point belongs to the front one alone.
    uitesting::press(550, 350);
    uitesting::release(550, 350);
    EXPECT_EQ(desktop->childAt(0), front) << "a press on the window itself";
    const std::vector<CComponent*> order = desktop->children();
    // Inside the 800 x 600 screen but outside both windows, which end at (600, 400) at the
    // furthest.
    uitesting::press(790, 590);  // the desktop
    uitesting::release(790, 590);
    EXPECT_EQ(desktop->children(), order) << "a press on the desktop changes no order";
    delete back;
    delete front;
}

TEST_F(DesktopTest, TheFirstAttachmentDecidesWhetherAPressGivesTheFocus) {
    struct Opinion : CAttachment {
        int answer = -1;
        int acceptsFocus(CComponent*) override { return answer; }
    };
    struct Case {
        int answer;
        bool enabled;
        bool focused;
    };
    // Answer 0 leaves the choice to the component's enabled state: disabled gets no focus, enabled
    // does. The answers -1 and 1 both give the focus even though B is disabled.
    for (const Case& c : {Case{-1, false, true}, Case{0, false, false}, Case{0, true, true}, Case{1, false, true}}) {
        // The focus left by the case before would otherwise make a press that gives none look like
        // one that does.
        keyboardFocus = nullptr;
        auto* opinion = new Opinion;
        opinion->answer = c.answer;
        b_->addAttachment(opinion);
        // Gives up the creator's reference; the attachment stays in use by the component until
        // removeAllAttachments() at the end of the case.
        opinion->release();
        b_->setEnabled(c.enabled);
        uitesting::press(110, 20);
        uitesting::release(110, 20);
        EXPECT_EQ(keyboardFocus.get() == b_, c.focused) << c.answer << (c.enabled ? " enabled" : " disabled");
        b_->removeAllAttachments();
    }
}

TEST_F(DesktopTest, KeysGoToTheFocusAndTheKeypadWithNumLockIsTold) {
    struct Case {
        const char* what;
        std::uint32_t message;
        std::uint32_t scanCode;
        platform::WParam first;
        bool numLock;
        SKeyNotice expected;
    };
    // Key messages fill keyCode and leave character at -1, a character message does the reverse.
    // Scan code 0x4F with virtual key 0x61 is keypad 1. Scan code 0x48 is shared by keypad 8 and
    // Up, so the keypad flag of 0 in the "Up" case shows that the scan code alone does not set it.
    // The numLock flag follows the lock's state for any key, not just those of the keypad.
    const Case cases[] = {
        {"keypad 1 with Num Lock", platform::msg::keyDown, 0x4F, 0x61, true, {a_, 0, kKeyDown, 0x4F, -1, 1, 1, 0}},
        {"keypad 1 without", platform::msg::keyDown, 0x4F, 0x61, false, {a_, 0, kKeyDown, 0x4F, -1, 0, 1, 0}},
        {"the key released", platform::msg::keyUp, 0x4F, 0x61, true, {a_, 0, kKeyUp, 0x4F, -1, 1, 1, 0}},
        {"Up", platform::msg::keyDown, 0x48, 0x26, true, {a_, 0, kKeyDown, 0x48, -1, 1, 0, 0}},
        {"a character", platform::msg::character, 0, 'x', true, {a_, 0, kKeyCharacter, -1, 'x', 1, 0, 0}},
    };
    a_->takeFocus(a_);
    for (const Case& c : cases) {
        a_->keys.clear();
        b_->keys.clear();
        platform::testing::ScopedNumLock numLock(c.numLock);
        // The last argument marks the message as a release, so it has to agree with the keyUp
        // message being sent.
        uitesting::send(c.message, c.first, platform::keyLParam(c.scanCode, false, c.message == platform::msg::keyUp));
        // Exactly one notice is required before keys[0] is read; an ASSERT stops the test here
        // instead of reading an empty vector.
        ASSERT_EQ(a_->keys.size(), 1u) << c.what;
        const SKeyNotice& k = a_->keys[0];
        const SKeyNotice& e = c.expected;
        EXPECT_EQ(k.target, e.target) << c.what;
        EXPECT_EQ(k.kind, e.kind) << c.what;
        EXPECT_EQ(k.keyCode, e.keyCode) << c.what;
        EXPECT_EQ(k.character, e.character) << c.what;
        EXPECT_EQ(k.numLock, e.numLock) << c.what;
        EXPECT_EQ(k.keypad, e.keypad) << c.what;
        EXPECT_EQ(b_->keys.size(), 1u) << "every component hears it: " << c.what;
    }
}

TEST_F(DesktopTest, AKeyOneComponentActedOnStillTravelsButIsMarkedHandled) {
    b_->takeFocus(b_);
    a_->takesKeys = b_->takesKeys = true;
    EXPECT_EQ(uitesting::key(57), 0) << "the message goes on to the window procedure all the same";
    // Front first: B was added last.
    ASSERT_EQ(b_->keys.size(), 1u);
    ASSERT_EQ(a_->keys.size(), 1u);
    // B is in front and is the target: it stores its copy with handled 0 and then sets the flag. A
    // is not the target, so its own takesKeys has no effect and the 1 in its copy can only have
    // come from B.
    EXPECT_EQ(b_->keys[0].handled, 0);
    EXPECT_EQ(a_->keys[0].handled, 1) << "the later one sees it handled";
    keyboardFocus = nullptr;
    uitesting::key(57);
    EXPECT_EQ(a_->keys.back().target, nullptr) << "without a focus the notice is no one's";

    keyboardToUi = 0;
    a_->keys.clear();
    uitesting::key(57);
    EXPECT_TRUE(a_->keys.empty()) << "keys to the toolkit switched off";
    // The switch is shared by the whole program, so it is turned on again for what follows.
    keyboardToUi = 1;
    desktop->inputActive = 0;
    uitesting::click(20, 20);
    // No mouse message was sent earlier in this test, so one entry here would mean that the click
    // got through.
    EXPECT_TRUE(seen().empty()) << "input switched off";
    desktop->inputActive = 1;
}

TEST_F(DesktopTest, OnceTheThemesAreLoadedNoKeyNoticeIsBuilt) {
    a_->takeFocus(a_);
    uitesting::key(57);
    // Proves that a key does reach A at first; without this the empty list after loadThemes()
    // would prove nothing.
    ASSERT_EQ(a_->keys.size(), 1u) << "before the toolkit's start-up keys become notices";
    loadThemes();
    a_->keys.clear();
    uitesting::key(57);
    uitesting::send(platform::msg::character, 'x', 0);
    EXPECT_TRUE(a_->keys.empty()) << "typed keys go to the windows' key bindings instead";
    // Undoes the loading, so that later tests in the same program get key notices again.
    unloadThemes();
}

}  // namespace
