/*
 * Checks the tip table first as a plain container and then through the desktop, with simulated
 * moves and drawn frames. The fixture fixes the length of a frame, so hover time can be counted in
 * whole frames, and the tests read the box that the last draw left in toolTips.shown.
 */
#include "ui/toolkit/tooltips.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/framestep.h"
#include "engine/drawsurface.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"

namespace {

TEST(ToolTipTable, KeepsThirtyOneCharactersOfATipForEachOfAHundredAndTwentyEightComponents) {
    auto table = std::make_unique<SToolTipTable>();
    CComponent first, second;
    // Thirty times 'a' and ten letters make 40 characters; the 31 that are kept end with the 'b'.
    const std::string forty = std::string(30, 'a') + "bcdefghijk";
    table->add(&first, forty.c_str());
    table->add(&second, "Second");
    EXPECT_EQ(std::string(table->find(&first)->text), forty.substr(0, 31)) << "a long tip is cut";
    EXPECT_STREQ(table->find(&second)->text, "Second") << "and its neighbour is whole";
    table->add(&first, "First");
    EXPECT_STREQ(table->find(&first)->text, "First") << "a component has one entry";
    table->remove(&first);
    EXPECT_EQ(table->count, 1);
    EXPECT_EQ(table->find(&first), nullptr);
    // Removing the first entry moves this one from slot 1 to slot 0, so the lookup also checks the
    // shift.
    EXPECT_STREQ(table->find(&second)->text, "Second") << "the later entries keep their own texts";

    std::unique_ptr<CComponent[]> many(new CComponent[SToolTipTable::kMaxEntries]);
    // The second component still holds a slot, so 127 of these 128 fit and the last one is turned
    // away.
    for (int i = 0; i < SToolTipTable::kMaxEntries; ++i) table->add(&many[i], "Tip");
    EXPECT_EQ(table->count, SToolTipTable::kMaxEntries);
    EXPECT_EQ(table->find(&many[SToolTipTable::kMaxEntries - 1]), nullptr) << "a full table takes no more";
}

class ToolTipTest : public ::testing::Test {
protected:
    // The member initializer of savedStep_ has run before this body, so it holds the step from
    // before the test and the destructor can put it back.
    ToolTipTest() { frameStep = 8192; }  // 1/8 s a frame
    ~ToolTipTest() override { frameStep = savedStep_; }

    // The component with its tip at (x, y), 40 x 30, on the desktop.
    CComponent* tipped(int x, int y, const char* tip) {
        auto* c = new CComponent;
        c->addTo(nullptr, 0);
        c->setBounds(x, y, x + 40, y + 30);
        c->setToolTip(tip);
        return c;
    }
    // Frames drawn until the tip shows; -1 when it has not after 20.
    int framesUntilShown() {
        // Twenty frames of 1/8 s are 2.5 s, five times the default delay, so -1 means the tip is
        // not coming.
        for (int frame = 1; frame <= 20; ++frame) {
            desktop->drawAll();
            if (toolTips.shown.width > 0) return frame;
        }
        return -1;
    }

    ScopedUiFrame frame_{800, 600};
    std::int32_t savedStep_ = frameStep;
};

TEST_F(ToolTipTest, TheTipShowsHalfASecondAfterTheLastMoveBelowThePointerAndOnTheScreen) {
    struct Case {
        const char* what;
        int left, top;        // the component
        int pointX, pointY;   // the last move
        bool rightEdge, bottomEdge;
    };
    const Case cases[] = {
        {"in the open", 100, 100, 111, 110, false, false},
        {"at the screen's corner", 760, 570, 795, 595, true, true},
    };
    const int tw = CDrawSurface::textWidth("Throttle"), th = CDrawSurface::fontHeight();
    for (const Case& c : cases) {
        CComponent* component = tipped(c.left, c.top, "Throttle");
        // After one move onto the component the previous entry still differs from the current one,
        // and every draw sets the hover time to 0 again.
        uitesting::move(c.pointX - 1, c.pointY);
        EXPECT_EQ(framesUntilShown(), -1) << c.what << ": the move onto it starts nothing";
        // The second move on the same component makes both entries equal. Four frames then give
        // exactly 0.5 s, which is not above the delay; the fifth gives 0.625 s.
        uitesting::move(c.pointX, c.pointY);
        EXPECT_EQ(framesUntilShown(), 5) << c.what << ": 0.5 s are not enough, 0.625 s are";
        const SToolTipTable::SBox box = toolTips.shown;
        EXPECT_EQ(box.width, tw + 6) << c.what;
        EXPECT_EQ(box.height, th + 6) << c.what;
        EXPECT_EQ(box.x, c.rightEdge ? 800 - tw - 7 : c.pointX) << c.what;
        EXPECT_EQ(box.y, c.bottomEdge ? 600 - th - 7 : c.pointY + 12) << c.what;
        // The position is taken from the pointer once, when the tip first shows, and kept until
        // another component becomes current.
        desktop->pointerX += 3;  // a pointer that moved without a message
        desktop->drawAll();
        EXPECT_EQ(toolTips.shown.x, box.x) << c.what << ": the tip stays where it was placed";
        uitesting::move(700, 20);  // off it
        desktop->drawAll();
        EXPECT_EQ(toolTips.shown.width, 0) << c.what;
        delete component;
    }
}

TEST_F(ToolTipTest, AComponentLeavingItsContainerTakesItsTipAlong) {
    auto* box = new CContainer;
    box->addTo(nullptr, 0);
    box->setBounds(0, 0, 200, 200);
    auto* button = new CComponent;
    button->addTo(box, 0);
    button->setBounds(10, 10, 50, 40);
    button->setToolTip("Flaps");
    ASSERT_NE(toolTips.find(button), nullptr);
    box->removeChild(button);
    EXPECT_EQ(toolTips.find(button), nullptr);
    // The tip is set again so that the deletion below has an entry of its own to clear.
    button->setToolTip("Flaps");
    uitesting::move(20, 20);
    uitesting::move(21, 20);
    delete button;
    EXPECT_EQ(toolTips.find(button), nullptr) << "nor does a deleted one leave its entry";
    EXPECT_EQ(framesUntilShown(), -1);
    delete box;
}

}  // namespace
