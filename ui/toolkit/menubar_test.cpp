#include "ui/toolkit/menubar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/draw_state.h"

namespace {

class Listener : public CEventNotice {
public:
    int eventNotice(CComponent*, std::uint32_t event, std::intptr_t data) override {
        if (event == kNoticeSelect) chosen.push_back(static_cast<std::uint32_t>(data));
        return 1;
    }
    std::vector<std::uint32_t> chosen;
};

CMenuBar& sampleBar(CMenuBar& bar, Listener& listener) {
    bar.removeAllMenus();
    bar.addMenu(SMenu{"", {{"Load", makeTag("load")}, {"Quit", makeTag("quit")}}}, "File");
    bar.addMenu(SMenu{"", {{"Pause", makeTag("paus")}, {"Off", makeTag("off "), false}}}, "Sim");
    bar.listener = &listener;
    return bar;
}

TEST(MenuBar, ATitleThenAnItemChoosesIt) {
    CMenuBar bar;
    Listener listener;
    sampleBar(bar, listener);
    const int simX = bar.titleLeft(1) + 1;
    EXPECT_EQ(bar.pointerDown(simX, 5, 1), 1);
    EXPECT_EQ(bar.openMenu, 1);
    // The first row of the open menu.
    EXPECT_EQ(bar.pointerDown(simX + 10, CMenuBar::kBarHeight + 4, 1), 1);
    EXPECT_EQ(listener.chosen, std::vector<std::uint32_t>{makeTag("paus")});
    EXPECT_EQ(bar.openMenu, -1);
    // A disabled item is not chosen; a click outside closes the menu.
    bar.pointerDown(simX, 5, 1);
    bar.pointerDown(simX + 10, CMenuBar::kBarHeight + 4 + CMenuBar::kRowHeight, 1);
    EXPECT_EQ(listener.chosen.size(), 1u);
    bar.pointerDown(bar.titleLeft(0) + 1, 5, 1);
    EXPECT_EQ(bar.pointerDown(300, 150, 1), 0);
    EXPECT_EQ(bar.openMenu, -1);
    EXPECT_EQ(listener.chosen.size(), 1u);
}

TEST(MenuBar, DrawsTheBarTheOpenMenuAndTheCheckMark) {
    ScopedDrawState state;
    MappedFrame frame(200, 80, 8);
    CMenuBar bar;
    Listener listener;
    sampleBar(bar, listener);
    bar.checkItem(makeTag("paus"), true);
    bar.pointerDown(bar.titleLeft(1) + 1, 5, 1);
    bar.draw();
    EXPECT_EQ(frame.pixel(199, 0), 5u) << "the bar spans the frame";
    const int left = bar.titleLeft(1);
    EXPECT_EQ(frame.pixel(left - 1, CMenuBar::kBarHeight + 3), 8u) << "the menu's frame";
    EXPECT_EQ(frame.pixel(left + 6, CMenuBar::kBarHeight + 7), 255u) << "the check mark";
    EXPECT_EQ(frame.pixel(left + 6, CMenuBar::kBarHeight + 7 + CMenuBar::kRowHeight), 3u) << "no mark";
    bar.setVisible(false);
    fillRect(0, 0, 199, 79, 0);
    bar.draw();
    EXPECT_EQ(frame.pixel(199, 0), 0u) << "a hidden bar draws nothing";
}

}  // namespace
