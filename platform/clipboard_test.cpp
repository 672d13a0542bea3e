/*
 * Sends text through the clipboard and back with SDL's dummy video driver, then checks that both
 * calls fail once video is shut down.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window.h"

namespace {

struct ClipboardVideo : ::testing::Test {
    void SetUp() override {
        // SDL reads the driver's name when video starts, so it must be set before initVideo.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(platform::initVideo());
    }
    void TearDown() override { platform::shutdownVideo(); }
};

TEST_F(ClipboardVideo, CodePageTextComesBackByteForByte) {
    // e acute, the euro sign (0x80 in the code page, three bytes in UTF-8) and a line feed
    const std::string text = "caf\xE9 \x80" "5\nend";
    ASSERT_TRUE(platform::putClipboardText(text.c_str()));
    std::string back;
    ASSERT_TRUE(platform::getClipboardText(back));
    EXPECT_EQ(back, text);
    ASSERT_TRUE(platform::putClipboardText(nullptr));
    // Null was stored as empty text, which reads back as no text at all.
    EXPECT_FALSE(platform::getClipboardText(back)) << "an emptied clipboard holds no text";
    EXPECT_EQ(back, "");
}

TEST(Clipboard, WithoutVideoNothingIsReached) {
    // Shut down here too, so the test does not depend on what ran before it.
    platform::shutdownVideo();
    std::string back = "stale";
    EXPECT_FALSE(platform::putClipboardText("x"));
    EXPECT_FALSE(platform::getClipboardText(back));
    EXPECT_EQ(back, "");
}

}  // namespace
