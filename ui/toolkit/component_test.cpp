/*
 * Exercises the component tree by changing components under a holder container, then comparing
 * what its listener logged and the resulting geometry, order and focus. A child's change travels
 * up to the holder, where the log keeps event, sender and data in step. The log is cleared after
 * setup, so a comparison covers just the change under test. Tables of cases drive the notices, the
 * size limits and the anchors. The focus pointers and the redraw counter are globals, so tests
 * that touch them reach beyond their own fixture.
 */
#include "ui/toolkit/component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/toolkit/testing/ui_frame.h"

namespace {

// The events that reach a container, in order.
struct EventLog : CEventNotice {
    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) override {
        events.push_back(event);
        // Kept as a bare address: after the sender is deleted it may still be compared, but not
        // dereferenced.
        sources.push_back(component);
        datas.push_back(data);
        return 1;
    }
    void clear() {
        events.clear();
        sources.clear();
        datas.clear();
    }
    std::vector<std::uint32_t> events;
    std::vector<CComponent*> sources;
    std::vector<std::intptr_t> datas;
};

// A holder on the desktop whose listener hears what its child reports.
class ComponentTest : public ::testing::Test {
protected:
    // The listener is registered last, so nothing the holder reports while it is placed gets into
    // the log.
    ComponentTest() {
        holder_.addTo(nullptr, makeTag("hold"));
        holder_.setBounds(0, 0, 400, 300);
        holder_.addEventNotice(&log_);
    }
    // Unregistering first keeps the holder's own teardown, which deletes any children left in it,
    // out of the log.
    ~ComponentTest() override { holder_.removeEventNotice(&log_); }

    // Members are built in this order and destroyed in reverse: the frame is there before the
    // holder joins the desktop and outlasts it, and the log outlives the container that points to
    // it.
    ScopedUiFrame frame_{800, 600};
    EventLog log_;
    CContainer holder_;
};

TEST_F(ComponentTest, AComponentReportsEachChangeOfItsOwn) {
    const std::string forty(40, 'n');
    struct Case {
        const char* what;
        std::function<void(CComponent&)> change;
        // In order of arrival. The bounds case turns 50 x 20 at the origin into 10 x 20 at (1, 2),
        // and the size is reported before the move.
        std::vector<std::uint32_t> events;
    };
    const Case cases[] = {
        {"a size of -1, -1 keeps both", [](CComponent& c) { c.setSize(-1, -1); }, {}},
        {"the size it has", [](CComponent& c) { c.setSize(50, 20); }, {}},
        {"a new width", [](CComponent& c) { c.setSize(60, -1); }, {kNoticeSize}},
        {"a position", [](CComponent& c) { c.setPosition(3, 4); }, {kNoticeMove}},
        {"bounds", [](CComponent& c) { c.setBounds(1, 2, 11, 22); }, {kNoticeSize, kNoticeMove}},
        {"shown as it is", [](CComponent& c) { c.setVisible(true); }, {}},
        {"hidden", [](CComponent& c) { c.setVisible(false); }, {kNoticeHide}},
        {"enabled as it is: on every call", [](CComponent& c) { c.setEnabled(true); }, {kNoticeEnable}},
        {"disabled", [](CComponent& c) { c.setEnabled(false); }, {kNoticeDisable}},
        {"a name", [&](CComponent& c) { c.setName(forty.c_str()); }, {kNoticeName}},
        {"an id", [](CComponent& c) { c.setId(makeTag("abcd")); }, {kNoticeId}},
    };
    for (const Case& c : cases) {
        // On the heap, so that its deletion can be observed while the holder is still alive.
        auto* child = new CComponent;
        child->addTo(&holder_, 7);
        child->setSize(50, 20);
        log_.clear();
        c.change(*child);
        EXPECT_EQ(log_.events, c.events) << c.what;
        for (CComponent* source : log_.sources) EXPECT_EQ(source, child) << c.what;
        log_.clear();
        delete child;
        EXPECT_EQ(log_.events, std::vector<std::uint32_t>{kNoticeDead}) << c.what;
    }
    CComponent named;
    named.setName(forty.c_str());
    EXPECT_EQ(std::string(named.getName()), std::string(31, 'n')) << "a name keeps 31 characters";
    // The id given here, 1, is the value the notice must carry once the id changes below.
    named.addTo(&holder_, 1);
    log_.clear();
    named.setId(makeTag("abcd"));
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ(log_.datas.size(), 1u);
    EXPECT_EQ(log_.datas[0], 1) << "'dtid' carries the previous id";
}

TEST_F(ComponentTest, AComponentLiesOnItsParentsSurfaceRelativeToIt) {
    auto* window = new CContainer;
    window->addTo(&holder_, 1);
    window->setBounds(100, 50, 300, 150);
    auto* child = new CComponent;
    child->addTo(window, 2);
    child->setBounds(10, 10, 250, 30);
    EXPECT_EQ(child->absX(), 110);
    EXPECT_EQ(child->absY(), 60);
    // The child would reach 110 + 240 = 350, but the window spans 100 to 300. Its last column is
    // 299, so clipRight is inclusive.
    EXPECT_EQ(child->clipRight, 299) << "clipped to the window";
    window->setPosition(200, 60);
    EXPECT_EQ(child->absX(), 210) << "a move of the parent moves the child's surface";
    // Removal unlinks the child without deleting it, so the test owns it from here and deletes it
    // below.
    window->removeChild(child);
    EXPECT_EQ(child->absX(), 10) << "without a parent the surface lies on the screen";
    EXPECT_EQ(child->notice(child, kNoticeMove, 0), 0) << "without a parent no one hears it";
    delete child;
}

TEST_F(ComponentTest, AContainerMovesAndResizesSilentlyWithinItsLimits) {
    struct Case {
        const char* what;
        std::function<void(CContainer&)> setUp;
        int x, y, width, height;  // asked for
        // The limits are exclusive: a maximum of 1600 gives 1599, and the 800-wide screen gives
        // 799. A minimum of 0 still leaves a width of 1.
        int endX, endWidth, endHeight;
    };
    const Case cases[] = {
        {"the least size", [](CContainer&) {}, 0, 0, 5, 5, 0, 10, 10},
        {"the largest size", [](CContainer&) {}, 0, 0, 2000, 2000, 0, 1599, 1199},
        {"a minimum of its own", [](CContainer& c) { c.setMinimumSize(0, 3); }, 0, 0, 0, 0, 0, 1, 3},
        {"at most the screen", [](CContainer& c) { c.setMaximumToScreen(); }, 0, 0, 2000, 2000, 0, 799, 599},
        {"confined: a width past the screen's edge moves it", [](CContainer& c) { c.setConfined(true); }, 700, 0,
         200, 50, 599, 200, 50},
        {"confined: held at the left", [](CContainer& c) { c.setConfined(true); }, -20, 0, 100, 50, 0, 100, 50},
        {"confined: its right edge one pixel inside", [](CContainer& c) { c.setConfined(true); }, 750, 0, 100, 50,
         699, 100, 50},
        {"not confined", [](CContainer&) {}, 750, 0, 100, 50, 750, 100, 50},
    };
    for (const Case& c : cases) {
        auto* box = new CContainer;
        box->addTo(&holder_, 1);
        box->setSize(50, 50);
        c.setUp(*box);
        log_.clear();
        // Confinement acts at both steps. Asked for x 750, the 50-wide box goes to 800 - 50 - 1 =
        // 749; widening it to 100 then moves it to 800 - 100 - 1 = 699.
        box->setPosition(c.x, c.y);
        box->setSize(c.width, c.height);
        EXPECT_EQ(box->x, c.endX) << c.what;
        EXPECT_EQ(box->width, c.endWidth) << c.what;
        EXPECT_EQ(box->height, c.endHeight) << c.what;
        EXPECT_TRUE(log_.events.empty()) << c.what << ": no 'move', no 'size'";
        delete box;
    }
}

TEST_F(ComponentTest, ChildrenLieInLayerOrderTheLastAddedInFront) {
    // These live on the stack and are gone before the holder, which would otherwise delete them as
    // its children.
    CComponent first, menu(4), second;
    for (CComponent* c : {&first, &menu, &second}) c->addTo(&holder_, 0);
    EXPECT_EQ(holder_.children(), (std::vector<CComponent*>{&menu, &second, &first}));
    holder_.bringToFront(&first);
    EXPECT_EQ(holder_.children(), (std::vector<CComponent*>{&menu, &first, &second})) << "in front of its layer";
    // Changing the layer of an attached component moves it within its parent's list at once, with
    // no need to add it again.
    second.setLayer(5);
    EXPECT_EQ(holder_.children(), (std::vector<CComponent*>{&second, &menu, &first}));
    // All three now overlap at the origin, so the hit test below depends on list order alone.
    for (CComponent* c : {&first, &menu, &second}) c->setSize(30, 30);
    EXPECT_EQ(holder_.componentAtPoint(5, 5), &second) << "the front one is hit";
    EXPECT_EQ(holder_.componentAtPoint(100, 100), &holder_);
    EXPECT_EQ(holder_.childAtPoint(100, 100), nullptr);
}

TEST_F(ComponentTest, ChildrenFollowTheirParentsResizeByTheirAnchors) {
    struct Case {
        // The parent grows by 100 across and 50 down. Left and right together stretch the width,
        // 20 + 100 = 120; right alone shifts x, 10 + 100 = 110. A centre anchor keeps the centre's
        // proportion: 20 of 100 becomes 40 of 200, so x is 40 - 10 = 30.
        std::uint32_t anchors;
        // An old extent of 0 offers no proportion to keep, so a centred child stays where it is on
        // that axis while the other axis still follows.
        int oldWidth, oldHeight;  // of the parent, before it became 200 x 150
        int x, y, width, height;
    };
    // Each child starts at (10, 10), 20 x 20.
    const Case cases[] = {
        {0x11, 100, 100, 10, 10, 20, 20},  {0x13, 100, 100, 10, 10, 120, 20}, {0x12, 100, 100, 110, 10, 20, 20},
        {0x31, 100, 100, 10, 10, 20, 70},  {0x21, 100, 100, 10, 60, 20, 20},  {0x14, 100, 100, 30, 10, 20, 20},
        {0x41, 100, 100, 10, 20, 20, 20},  {0x44, 0, 0, 10, 10, 20, 20},      {0x44, 0, 100, 10, 20, 20, 20},
        {0x44, 100, 0, 30, 10, 20, 20},
    };
    for (const Case& c : cases) {
        CComponent child;
        child.setBounds(10, 10, 30, 30);
        child.setAnchors(c.anchors);
        child.parentResized(c.oldWidth, c.oldHeight, 200, 150);
        EXPECT_EQ(child.x, c.x) << std::hex << c.anchors << std::dec << " from " << c.oldWidth << "x" << c.oldHeight;
        EXPECT_EQ(child.y, c.y) << std::hex << c.anchors << std::dec << " from " << c.oldWidth << "x" << c.oldHeight;
        EXPECT_EQ(child.width, c.width) << std::hex << c.anchors;
        EXPECT_EQ(child.height, c.height) << std::hex << c.anchors;
    }

    // Through the container, and not while a drawing pass runs.
    auto* box = new CContainer;
    box->addTo(&holder_, 1);
    box->setSize(100, 100);
    auto* stretched = new CComponent;
    stretched->addTo(box, 2);
    stretched->setBounds(10, 10, 30, 30);
    stretched->setAnchors(0x13);
    box->setSize(200, 100);
    EXPECT_EQ(stretched->width, 120);
    // Raises the global counter by hand to imitate a running pass; it must be lowered again, or
    // resizes in later tests would leave children behind.
    ++redrawDepth;
    box->setSize(300, 100);
    --redrawDepth;
    EXPECT_EQ(stretched->width, 120) << "during a drawing pass nothing follows";
    // Deletes the stretched child as well, since the container owns what is still in it.
    delete box;
}

TEST_F(ComponentTest, TheFocusMovesWithItsNoticesAndANewContainerDropsIt) {
    CComponent a, b;
    a.addTo(&holder_, makeTag("a   "));
    b.addTo(&holder_, makeTag("b   "));
    holder_.takeFocusById(makeTag("a   "));
    EXPECT_EQ(keyboardFocus.get(), &a);
    EXPECT_EQ(a.focused, 1);
    log_.clear();
    EXPECT_FALSE(a.takeFocus(&b)) << "only the component itself takes it";
    EXPECT_TRUE(b.takeFocus(&b));
    // The component losing the focus reports before the one gaining it.
    EXPECT_EQ(log_.events, (std::vector<std::uint32_t>{kNoticeFocusLost, kNoticeFocus}));
    EXPECT_EQ(log_.sources, (std::vector<CComponent*>{&a, &b}));
    EXPECT_EQ(a.focused, 0);
    log_.clear();
    {
        // Constructing it is enough: it is never attached to anything, yet the global focus is
        // cleared.
        CContainer fresh;
        EXPECT_EQ(keyboardFocus.get(), nullptr) << "a new container drops the focus";
    }
    EXPECT_TRUE(log_.events.empty()) << "silently";
}

TEST_F(ComponentTest, SafePointersReadNullOnceTheirTargetIsDeleted) {
    auto* target = new CComponent;
    target->addTo(&holder_, 1);
    // Two pointers to one target, to show that deletion clears all of those registered with it and
    // not just the latest.
    SafePtr<CComponent> one(target), two(target);
    keyboardFocus = target;
    hoverComponent = target;
    leftButtonTarget = target;
    delete target;
    EXPECT_EQ(one.get(), nullptr);
    EXPECT_EQ(two.get(), nullptr);
    EXPECT_EQ(keyboardFocus.get(), nullptr);
    EXPECT_EQ(hoverComponent.get(), nullptr);
    EXPECT_EQ(leftButtonTarget.get(), nullptr);
}

}  // namespace
