#include "sdk/sdkwindow.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "sdk/dllmanager.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// Searches walk the desktop depth first and take the first match: a window before the windows
// inside it, an earlier child before a later one.
TEST(SDKWindowSearch, TheFirstMatchOfADepthFirstWalkIsFound) {
    ScopedDesktop screen(640, 480);
    SDLLObject owner{};
    const std::uint32_t id = makeTag("same");
    auto* back = new CZylSDKWindow(nullptr, nullptr);  // made first: behind the next one
    back->setId(id);
    auto* front = new CZylSDKWindow(nullptr, &owner);
    front->setId(id);
    auto* inner = new CZylSDKWindow(nullptr, &owner);
    inner->addTo(front, id);
    ASSERT_EQ(desktop->childAt(0), static_cast<CComponent*>(front));

    EXPECT_EQ(findSDKWindow(id), front);
    EXPECT_EQ(findSDKWindowIn(front, id), inner) << "the container itself is not one of its windows";
    EXPECT_EQ(findSDKWindowOfOwner(desktop, &owner), front);
    desktop->bringToFront(back);
    EXPECT_EQ(findSDKWindow(id), back);
    EXPECT_EQ(findSDKWindow(makeTag("none")), nullptr);

    // a window taken off the desktop is no longer found from it
    desktop->removeChild(back);
    EXPECT_EQ(findSDKWindow(id), front);
    delete back;
    delete front;  // and the window inside it
    EXPECT_EQ(findSDKWindow(id), nullptr);
    EXPECT_EQ(findSDKWindowOfOwner(desktop, &owner), nullptr);
}

TEST(SDKWindowSearch, WindowIdZeroNamesADesktopMenuBarAndNoWindow) {
    ScopedDesktop screen(640, 480);
    auto* window = new CZylSDKWindow(nullptr, nullptr);
    window->setId(0);
    auto* inWindow = new CZylMenuBar(window);
    inWindow->setId(makeTag("wbar"));
    auto* global = new CZylMenuBar(desktop);
    global->setId(makeTag("gbar"));
    EXPECT_EQ(sdkMenuBar(0, static_cast<std::int32_t>(makeTag("gbar"))), global);
    EXPECT_EQ(sdkWidget<CMenuBar>(0, static_cast<std::int32_t>(makeTag("wbar"))), nullptr);
    window->setId(makeTag("wind"));
    EXPECT_EQ(sdkMenuBar(static_cast<std::int32_t>(makeTag("wind")), static_cast<std::int32_t>(makeTag("wbar"))),
              inWindow);
}

}  // namespace
