/*
 * Tests the message window, the sysop windows and the METAR panel. The network tests log the
 * client on where they need it, then compare the bytes taken from the transport with what the
 * window should have sent, or fire events to play the server's part. The METAR tests put a
 * CWindowsWorld of their own in place, whose answers come from the static values of FakeMetar. A
 * test changes these values, runs idle and reads the controls.
 */
#include "ui/windows/mpmotd.h"

#include <gtest/gtest.h>

#include "core/net/netlines.h"
#include "support/safeptr.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/zylcontrols.h"
#include "ui/windows/testing/mp_windows.h"
#include "support/testing/scoped_seam.h"
#include "ui/windows/windowsworld.h"

namespace {

using MpMotd = MultiplayerWindowTest;

TEST(MpMetarText, TheTimeLeftIsRoundedUpToAWholeSecond) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The values cover rounding up (899.2 to 900 seconds), a carry into each place (3661 is one
    // hour, one minute and one second), zero, which still prints, and a negative time, which does
    // not.
    const Case cases[] = {{899.2f, "Next download in 0:15:00"}, {3661.0f, "Next download in 1:01:01"},
                          {0.0f, "Next download in 0:00:00"}, {-1.0f, ""}};
    for (const Case& c : cases) {
        // The buffer starts out non-empty, so the negative case passes only if the function really
        // clears it.
        char text[64] = "x";
        formatNextMetarText(c.seconds, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

TEST_F(MpMotd, TheWindowAsksForTheMessageAndShowsTheLinesAsTheyArrive) {
    // The logon comes first, because the window sends its request from the constructor.
    client.logOn();
    auto* window = new CMP_MOTD;
    EXPECT_EQ(client.transport.takeTcpSent(), "MOTD\n");
    for (const char* line : {"Welcome", "to Zylvane"}) {
        SNetMotdLine m{0, 2, const_cast<char*>(line), 0};
        CNetwork::fireEvent(kNetEventMotd, &m);
    }
    // The closing event has no text; the expected string shows that it adds no empty line.
    SNetMotdLine end{-1, 0, nullptr, 0};
    CNetwork::fireEvent(kNetEventMotd, &end);
    char text[256];
    window->getChildText(makeTag("text"), text, sizeof text);
    EXPECT_STREQ(text, "Welcome\nto Zylvane\n");
    delete window;
    // If the destructor left the hook behind, this event would reach a deleted window.
    CNetwork::fireEvent(kNetEventMotd, &end);  // the hook went with the window
}

TEST_F(MpMotd, TheCheckBoxSwitchesTheAutomaticOpeningOff) {
    autoShow = 0;
    auto* window = new CMP_MOTD;
    CComponent* box = window->findById(makeTag("auto"));
    ASSERT_NE(box, nullptr);
    // Setting 0 shows as a tick, so the box means "do not open". Unticking it gives 1 and ticking
    // it gives 0 again, each at once through the notice.
    EXPECT_EQ(box->getValue(), 1);
    window->eventNotice(box, kNoticeUncheck, 0);
    EXPECT_EQ(autoShow, 1);
    window->eventNotice(box, kNoticeCheck, 0);
    EXPECT_EQ(autoShow, 0);
    delete window;
}

TEST_F(MpMotd, TheConsoleSendsItsLineUnchangedAndClosesWithTheConnection) {
    client.logOn();
    SafePtr<CComponent> console(new CMP_Sysop);
    auto* window = dynamic_cast<CMP_Sysop*>(console.get());
    // The double space would show any splitting and rejoining of the line on its way to the
    // server.
    window->setChildText(makeTag("text"), "kick  some one");
    window->eventNotice(window->findById(makeTag("butn")), kNoticeAction, 0);
    EXPECT_EQ(client.transport.takeTcpSent(), "kick  some one\n");
    window->setChildText(makeTag("text"), "");
    window->eventNotice(window->findById(makeTag("butn")), kNoticeAction, 0);
    EXPECT_EQ(client.transport.takeTcpSent(), "");
    CNetwork::dropServerConnection();
    // The console deletes itself from the hook, so the SafePtr is already empty without another
    // frame.
    EXPECT_FALSE(console);
}

TEST_F(MpMotd, TheLoginOpensTheConsoleOnlyWhileLoggedOn) {
    // The order matters: the logon lasts into later rounds, so the case without one has to run
    // first.
    for (const bool loggedOn : {false, true}) {
        if (loggedOn) client.logOn();
        auto* login = new CMP_SysopLogin;
        login->eventNotice(login->findById(makeTag("butn")), kNoticeAction, 0);
        EXPECT_TRUE(windows<CMP_SysopLogin>().empty());
        // The button has only created the progress dialog. This frame lets it decide about the
        // console and delete itself.
        idleDesktop();
        EXPECT_EQ(windows<CMP_Sysop>().size(), loggedOn ? 1u : 0u);
        EXPECT_TRUE(windows<CMP_SysopLoginProgress>().empty());
    }
    for (CMP_Sysop* console : windows<CMP_Sysop>()) delete console;
}

struct FakeMetar {
    static inline int status = 0;
    static inline bool automatic = true;
    static inline bool available = true;
    static inline int interval = 15;
    static inline float seconds = 899.2f;
    static inline int starts = 0, cancels = 0;
};

class MpMetar : public MultiplayerWindowTest {
protected:
    MpMetar() {
        // The values are static and outlive a test, so they are set back before each one.
        FakeMetar::status = 0;
        FakeMetar::automatic = true;
        FakeMetar::available = true;
        FakeMetar::interval = 15;
        FakeMetar::seconds = 899.2f;
        FakeMetar::starts = FakeMetar::cancels = 0;
    }
    struct Service : CWindowsWorld {
        int getMetarStatus(char* text) override {
            // The limit matches the 256 bytes of the buffers that the panel passes in.
            std::snprintf(text, 256, "%s", FakeMetar::status == 1 ? "Downloading" : "Idle");
            return FakeMetar::status;
        }
        void startMetarDownload() override { ++FakeMetar::starts; }
        void cancelMetarDownload() override { ++FakeMetar::cancels; }
        bool getAutoMetar() override { return FakeMetar::automatic; }
        void setAutoMetar(bool on) override { FakeMetar::automatic = on; }
        int getMetarInterval() override { return FakeMetar::interval; }
        void setMetarInterval(int minutes) override { FakeMetar::interval = minutes; }
        float secondsToNextMetar() override { return FakeMetar::seconds; }
        bool isMetarAvailable() override { return FakeMetar::available; }
    } service_;
    // Declared after service_, so it is constructed later and destroyed earlier: the seam never
    // outlasts the object it points to.
    const ScopedSeam<CWindowsWorld> seam_{setWindowsWorld, &service_};
};

TEST_F(MpMetar, ThePanelShowsTheServiceAndDrivesIt) {
    auto* window = new CMetarDownloadTestWindow;
    ASSERT_TRUE(window->status && window->download && window->next && window->automatic && window->interval &&
                window->intervalLabel);
    EXPECT_EQ(textOf(window->next), "Next download in 0:15:00");
    EXPECT_EQ(textOf(window->intervalLabel), "15 minutes");
    EXPECT_EQ(textOf(window->download), "Download now");
    window->eventNotice(window->download, kNoticeAction, 0);
    EXPECT_EQ(FakeMetar::starts, 1);
    FakeMetar::status = 1;
    // The caption follows the service only when the panel refreshes, hence a frame between the
    // change and the check.
    window->idle();
    EXPECT_EQ(textOf(window->download), "Cancel");
    EXPECT_EQ(textOf(window->status), "Downloading");
    window->eventNotice(window->download, kNoticeAction, 0);
    EXPECT_EQ(FakeMetar::cancels, 1);

    // No frame is needed for the service to get the value, since the slider notifies the panel.
    // The label changes only with the next idle.
    window->interval->setValue(30);  // the user moves the slider
    EXPECT_EQ(FakeMetar::interval, 30);
    window->idle();
    EXPECT_EQ(textOf(window->intervalLabel), "30 minutes");

    // No METAR server: the button and the interval go dark, the tick stays.
    FakeMetar::available = false;
    window->idle();
    EXPECT_FALSE(window->download->isEnabled());
    EXPECT_FALSE(window->interval->isEnabled());
    EXPECT_FALSE(window->intervalLabel->isEnabled());
    // The tick shows the stored setting, which the loss of the service does not change.
    EXPECT_EQ(window->automatic->getValue(), 1);

    FakeMetar::seconds = -1.0f;
    window->idle();
    EXPECT_EQ(textOf(window->next), "");
    delete window;
}

}  // namespace
