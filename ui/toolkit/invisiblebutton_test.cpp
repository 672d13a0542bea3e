/*
 * Feeds hand-built notices to the invisible button and checks its flags after each one, then
 * presses the button of the alert and checks that the alert is gone.
 */
#include "ui/toolkit/invisiblebutton.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

SMouseNotice mouseEvent(CComponent* target, std::uint32_t event, std::uint32_t buttons = 0) {
    SMouseNotice notice;
    notice.target = target;
    notice.event = event;
    notice.buttons = buttons;
    return notice;
}

TEST(InvisibleButton, AButtonHeldOnItStaysHeldUntilAButtonUpAnywhere) {
    CInvisibleButton button;
    CComponent other;
    EXPECT_STREQ(button.getName(), "Invisible Button");
    struct Step {
        CComponent* target;
        std::uint32_t event, buttons;
        int inside, held;
    } const steps[] = {
        {&button, kMouseEnter, 0, 1, 0},
        {&button, kMouseButtonDown, kButtonLeft, 1, 1},
        {&button, kMouseLeave, 0, 0, 1},
        {&other, kMouseMove, 0, 0, 1},
        {&other, kMouseButtonUp, kButtonLeft, 0, 0},
        {&other, kMouseButtonDown, kButtonLeft, 0, 0},  // a press elsewhere is not its own
    };
    // The steps run on one button and build on each other: the hold begun by the second must
    // survive the leave and the move over another component.
    int n = 0;
    for (const Step& s : steps) {
        SMouseNotice notice = mouseEvent(s.target, s.event, s.buttons);
        button.mouseNotice(notice);
        EXPECT_EQ(button.pointerInside, s.inside) << "step " << n;
        EXPECT_EQ(button.buttonHeld, s.held) << "step " << n;
        ++n;
    }
    SCommandNotice down{makeTag("cmd "), 1}, up{makeTag("cmd "), 0};
    button.commandNotice(down);
    EXPECT_EQ(button.focused, 1);
    button.commandNotice(up);
    EXPECT_EQ(button.focused, 0);
}

TEST(UnderConstruction, SaysSoAndFreesItselfWhenItsButtonIsPressed) {
    TempFolder folder;
    // The relative paths below resolve inside the temporary folder, so this comes before the
    // template is copied and the alert is built.
    ScopedCurrentFolder current(folder.path());
    ScopedDesktop screen(320, 200);
    std::filesystem::create_directories("UI/Templates");
    std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / "alert.win",
                               "UI/Templates/alert.win");
    // Created with new because the alert deletes itself; a local object would be destroyed twice.
    auto* alert = new CUIUnderConstruction;
    EXPECT_EQ(textOf(alert->findById(makeTag("mesg"))), "This feature is not yet implemented.  Please try again later.");
    // Turns false once the component is gone, so the check after the press does not read freed
    // memory.
    SafePtr<CComponent> alive(alert);
    EXPECT_EQ(alert->eventNotice(alert->findById(makeTag("butn")), kNoticeAction, 0), 1);
    EXPECT_FALSE(alive) << "freed";
}

}  // namespace
