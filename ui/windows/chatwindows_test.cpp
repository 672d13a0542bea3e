/*
 * Exercises the chat windows through a test network client and checks titles, list rows and the
 * exact text sent. A test fits radios to a plane, opens a window, then raises notices or feeds in
 * lines from a peer. The fixture logs on and creates the chat manager before any window exists,
 * and then empties the sent text. Since sent() takes the text away as it returns it, each check
 * sees only what happened since the last call, and a bare sent() discards what a test doesn't care
 * about.
 */
#include "ui/windows/chatwindows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/navdb/freq.h"
#include "core/net/networld.h"
#include "core/radio/commradio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/transponder.h"
#include "support/testing/scoped_seam.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/textfields.h"
#include "ui/windows/testing/mp_windows.h"

namespace {

// A vehicle carrying the radios the test gives it; the radios stay the test's.
class RadioPlane : public CVehicle {
public:
    RadioPlane() : CVehicle("mpwn") {}
    ~RadioPlane() override {
        delete radioManager_;
        // The pointer is cleared because the base destructor runs next and must not find a deleted
        // manager.
        radioManager_ = nullptr;
    }
    // The order of the arguments becomes the position in the radio list and so the id in the radio
    // menu. Call it before creating a chat window, whose constructor reads the list to fill its
    // menu and pick the first radio.
    void fit(std::initializer_list<CRadio*> radios) {
        auto* manager = new CRadioManager(this);
        radioManager_ = manager;
        for (CRadio* r : radios) manager->addRadio(r);
    }
};

// Differs from a plain COM radio only in its unit number, so the two can be told apart as "COM1"
// and "COM2".
class SecondComm : public CCommRadio {
public:
    SecondComm() { unitNumber_ = 2; }
};

std::string chatNodeText(const SNetAddress& a) {
    char text[9];
    encodeNetAddress(a, text);
    return text;
}

// Each test starts logged on as "me", with both COM radios powered, com1 on 119.45 and com2 on
// 122.8. The plane has no radios until the test calls fit.
class ChatWindows : public MultiplayerWindowTest {
protected:
    void SetUp() override {
        MultiplayerWindowTest::SetUp();
        plane = new RadioPlane;
        situation->addObject(plane);
        gCurrentObject = plane;
        // An unpowered radio would give the title "Chat (radio is off)" and join no channel. The
        // cast gives both list elements one type, without which the braced list could not be
        // deduced.
        for (CCommRadio* r : {&com1, static_cast<CCommRadio*>(&com2)}) r->CDependent::setActive(1);
        com1.setActiveFrequency(CFreq(119.45, 1));
        com2.setActiveFrequency(CFreq(122.8, 1));
        client.logOn();
        CNetwork::setNick("me");
        manager = new CChatManager;
        // Drops the log-on traffic, so that the first sent() in a test starts from nothing.
        client.transport.takeTcpSent();
    }
    void TearDown() override {
        delete manager;  // and with it every chat window still open
        gCurrentObject = nullptr;
        MultiplayerWindowTest::TearDown();
    }

    std::string sent() { return client.transport.takeTcpSent(); }
    static std::string title(CComponent* window) {
        char text[256];
        window->getText(text, sizeof text);
        return text;
    }
    static std::string childText(CContainer* window, const char* id) {
        char text[256];
        window->getChildText(makeTag(id), text, sizeof text);
        return text;
    }
    static CComponentMenu* menu(CContainer* window, const char* id) {
        auto* bar = dynamic_cast<CMenuBar*>(window->findById(makeTag("mbar")));
        return bar ? bar->findMenu(static_cast<std::int32_t>(makeTag(id))) : nullptr;
    }
    static bool sendEnabled(CContainer* window) { return window->findById(makeTag("send"))->isEnabled(); }
    // The edit notice is passed by hand after the text is set, because the window updates its Send
    // button on that notice.
    static void type(CUIChat* window, const char* text) {
        window->setChildText(makeTag("text"), text);
        window->eventNotice(window->findById(makeTag("text")), kNoticeTextEdited, 0);
    }
    // Reads the cells and not the screen, so the sender appears here even when the name column is
    // hidden.
    static std::vector<std::string> rows(CUIChat* window) {
        std::vector<std::string> out;
        for (int r = 0; r < window->list->rowCount(); ++r)
            out.push_back(std::string(window->list->getCellText(r, 0)) + ": " + window->list->getCellText(r, 1));
        return out;
    }
    // Builds a raw server line from the peer. On the wire an underscore stands for a space and %5F
    // for a real underscore: "Ann_Lee" is shown as "Ann Lee", and PRIVATECHAT%5FREQUEST arrives as
    // PRIVATECHAT_REQUEST.
    void fromPeer(const std::string& rest) { client.receive("<" + chatNodeText(peer) + " =Ann_Lee " + rest + "\n"); }

    RadioPlane* plane = nullptr;
    CCommRadio com1;
    CTransponder transponder;
    SecondComm com2;
    CChatManager* manager = nullptr;
    const SNetAddress peer = makeNetAddress(10, 0, 1, 7, 4000);

private:
    // A peer's request opens the chat windows' dialog, as the program's world does.
    class CChatRequestWorld : public CNetWorld {
    public:
        // The leading :: in the body is needed: without it the call would find this method again
        // and recurse without end.
        void openChatRequest(std::uint32_t ip, std::uint16_t port, const char* nick) override {
            ::openChatRequest(ip, port, nick);
        }
    };
    // Declared before the seam that points to it. Members are destroyed in reverse order, so this
    // object outlives the seam.
    CChatRequestWorld requestWorld_;
    const ScopedSeam<CNetWorld> world_{setNetWorld, &requestWorld_};
};

TEST_F(ChatWindows, ARadioChatJoinsItsRadiosChannelAndListsTheTunableRadios) {
    // The transponder sits between the COM radios to show that a skipped radio still uses up an
    // id: the menu gets 1 and 3.
    plane->fit({&com1, &transponder, &com2});
    auto* chat = new CUIChat;
    EXPECT_EQ(title(chat), "Chat (COM1 @ 119.450)");
    EXPECT_EQ(childText(chat, "freq"), "119.450");
    EXPECT_STREQ(chat->channel.text(), "#VHF119.450");
    EXPECT_EQ(sent(), "JOIN #VHF119.450\n");
    CComponentMenu* radios = menu(chat, "radi");
    ASSERT_NE(radios, nullptr);
    char text[32];
    ASSERT_TRUE(radios->getItemText(1, false, text, sizeof text));
    EXPECT_STREQ(text, "COM1");
    EXPECT_FALSE(radios->getItemText(2, false, text, sizeof text));  // the transponder keeps its place only
    ASSERT_TRUE(radios->getItemText(3, false, text, sizeof text));
    EXPECT_STREQ(text, "COM2");
    EXPECT_EQ(radios->findItem(1, false)->checked, 1);

    // Another radio from the menu: the old one is let go.
    radios->chooseItem(3);
    EXPECT_EQ(title(chat), "Chat (COM2 @ 122.800)");
    EXPECT_EQ(sent(), "PART #VHF119.450\nJOIN #VHF122.800\n");
    EXPECT_EQ(radios->findItem(1, false)->checked, 0);
    EXPECT_EQ(radios->findItem(3, false)->checked, 1);
    // The window unsubscribed from com1 when com2 was chosen, so retuning com1 must not move it.
    com1.setActiveFrequency(CFreq(121.5, 1));
    EXPECT_EQ(sent(), "");
    delete chat;
    EXPECT_EQ(sent(), "PART #VHF122.800\n");
}

TEST_F(ChatWindows, TheRadioMovesTheWindowAndTheFieldMovesTheRadio) {
    plane->fit({&com1});
    auto* chat = new CUIChat;
    sent();
    // The radio's own notice drives this change; the test calls nothing on the window.
    com1.setActiveFrequency(CFreq(121.5, 1));  // from the cockpit
    EXPECT_EQ(title(chat), "Chat (COM1 @ 121.500)");
    EXPECT_EQ(sent(), "PART #VHF119.450\nJOIN #VHF121.500\n");

    chat->setChildText(makeTag("freq"), "118.025");
    // Setting the field's text is not enough. The entered notice makes the window tune the radio,
    // and the radio's notice then updates the channel and the title.
    chat->eventNotice(chat->findById(makeTag("freq")), kNoticeTextEntered, 0);
    EXPECT_EQ(com1.activeCopy(), CFreq(118.025, 1));
    EXPECT_STREQ(chat->channel.text(), "#VHF118.025");
    EXPECT_EQ(title(chat), "Chat (COM1 @ 118.025)");

    // Switched off: the title says so at the next frame and the channel stays; switched on
    // again, the window joins its channel anew.
    sent();
    com1.CDependent::setActive(0);
    // Power changes are found by polling, so the title is checked only after idle has run.
    chat->idle();
    EXPECT_EQ(title(chat), "Chat (radio is off)");
    EXPECT_STREQ(chat->channel.text(), "#VHF118.025");
    EXPECT_EQ(sent(), "");
    com1.CDependent::setActive(1);
    chat->idle();
    EXPECT_EQ(title(chat), "Chat (COM1 @ 118.025)");
    // updateRadio tunes again when power returns, so the same channel is left and joined even
    // though the frequency is unchanged.
    EXPECT_EQ(sent(), "PART #VHF118.025\nJOIN #VHF118.025\n");
    chat->idle();
    EXPECT_EQ(sent(), "") << "nothing changed: nothing sent";
    delete chat;
}

TEST_F(ChatWindows, WithoutRadiosTheWindowHasNoChannelAndNoRadioItems) {
    // fit was not called, so selectRadio returns early and the title stays as the template has it.
    auto* chat = new CUIChat;
    EXPECT_EQ(title(chat), "Chat");
    EXPECT_STREQ(chat->channel.text(), "");
    EXPECT_EQ(chat->radio, nullptr);
    ASSERT_NE(menu(chat, "radi"), nullptr);
    EXPECT_EQ(menu(chat, "radi")->findItem(1, false), nullptr);
    // fillRadioMenu adds only radios, so the "newc" item is there even when it finds none.
    EXPECT_NE(menu(chat, "radi")->findItem(static_cast<std::int32_t>(makeTag("newc")), false), nullptr);
    // Typed text has no channel to go to.
    type(chat, "anyone?");
    chat->sendTyped();
    EXPECT_EQ(sent(), "");
    delete chat;
}

TEST_F(ChatWindows, SendingEchoesClearsTheFieldAndWaitsForNewText) {
    plane->fit({&com1});
    auto* chat = new CUIChat;
    sent();
    // The window is active here, but the empty field alone keeps the button off.
    EXPECT_FALSE(sendEnabled(chat));
    type(chat, "hello all");
    EXPECT_TRUE(sendEnabled(chat));
    chat->eventNotice(chat->findById(makeTag("send")), kNoticeAction, 0);
    // The space goes out as an underscore, while the sender's own row keeps the text as typed.
    EXPECT_EQ(sent(), ">#VHF119.450 CHAT hello_all\n");
    EXPECT_EQ(rows(chat), (std::vector<std::string>{"me: hello all"}));
    EXPECT_EQ(childText(chat, "text"), "");
    EXPECT_FALSE(sendEnabled(chat));

    // A line on the channel from another pilot; a lost connection stops the sending.
    fromPeer(">#VHF119.450 CHAT hi_me");
    EXPECT_EQ(rows(chat).back(), "Ann Lee: hi me");
    CNetwork::dropServerConnection();
    // The field has text this time, so a disabled button can only come from the window having
    // become inactive.
    type(chat, "still there?");
    EXPECT_FALSE(sendEnabled(chat));
    delete chat;
}

TEST_F(ChatWindows, TheSenderColumnHidesAndShowsFromTheMenu) {
    auto* chat = new CUIChat;
    CComponentMenu* options = menu(chat, "prvy");
    ASSERT_NE(options, nullptr);
    const auto show = static_cast<std::int32_t>(makeTag("show"));
    EXPECT_EQ(options->findItem(show, false)->checked, 1);
    EXPECT_EQ(chat->list->drawnWidth(0), 100);
    // Choosing the item sends a select notice to eventNotice, which flips namesShown; the same
    // item therefore hides the column and then shows it again.
    options->chooseItem(show);
    EXPECT_FALSE(chat->namesShown);
    EXPECT_EQ(chat->list->drawnWidth(0), 0);
    EXPECT_EQ(options->findItem(show, false)->checked, 0);
    options->chooseItem(show);
    EXPECT_EQ(chat->list->drawnWidth(0), 100);
    delete chat;
}

TEST_F(ChatWindows, AHiddenSenderColumnDrawsNoName) {
    ScopedUiFrame frame(800, 600);
    auto* chat = new CUIChat;
    // With an empty text cell, the far right of the row shows plain background to compare against.
    manager->postMessage("", 0, 0, "WWWWWWWW", "");  // a name and no text
    // Pixels of the first row's sender column unlike the row's far right end.
    auto inkedNamePixels = [&] {
        frame.clear();
        desktop->drawAll();
        const int left = chat->list->absX(), top = chat->list->absY();
        const std::uint32_t blank = frame.pixel(left + chat->list->width - 24, top + 6);
        int inked = 0;
        // Scans 11 pixel rows by 96 columns, which stays 2 pixels inside each edge of the 100-wide
        // sender column.
        for (int y = top + 1; y < top + 12; ++y)
            for (int x = left + 2; x < left + 98; ++x) inked += frame.pixel(x, y) != blank;
        return inked;
    };
    // Proves that the name is drawn at all. Without this check, the zero below could also mean
    // that the row was never painted.
    EXPECT_GT(inkedNamePixels(), 20);
    chat->showNames(false);
    EXPECT_EQ(inkedNamePixels(), 0);
    delete chat;
}

TEST_F(ChatWindows, APrivateChatAsksWaitsForTheAnswerAndSaysGoodbye) {
    // Arrives before any window exists; the new window must pick it up from the manager when it
    // fills its list.
    fromPeer("CHAT earlier");
    openPrivateChat(peer, "Ann Lee");
    ASSERT_EQ(windows<CUIChat>().size(), 1u);
    CUIChat* chat = windows<CUIChat>()[0];
    EXPECT_EQ(sent(), ">" + chatNodeText(peer) + " CHAT PRIVATECHAT%5FREQUEST\n");
    EXPECT_EQ(title(chat), "Private Chat (Ann Lee)");
    EXPECT_FALSE(chat->findById(makeTag("freq"))->isVisible());
    EXPECT_FALSE(chat->findById(makeTag("frql"))->isVisible());
    EXPECT_EQ(chat->list->drawnWidth(0), 0);
    EXPECT_EQ(rows(chat), (std::vector<std::string>{"Ann Lee: earlier"}));
    type(chat, "hi");
    // The text is there, but the peer hasn't accepted yet, so the window is still inactive.
    EXPECT_FALSE(sendEnabled(chat));

    openPrivateChat(peer, "Ann Lee");  // the open one comes forward; no second request
    EXPECT_EQ(windows<CUIChat>().size(), 1u);
    EXPECT_EQ(sent(), "");

    fromPeer("CHAT PRIVATECHAT%5FACCEPT");
    EXPECT_TRUE(sendEnabled(chat));
    chat->sendTyped();
    EXPECT_EQ(sent(), ">" + chatNodeText(peer) + " CHAT hi\n");
    EXPECT_EQ(rows(chat).back(), "me: hi");  // the sender column is only 0 wide
    delete chat;
    EXPECT_EQ(sent(), ">" + chatNodeText(peer) + " CHAT PRIVATECHAT%5FEND\n");
}

TEST_F(ChatWindows, ARequestIsAnsweredOnceAndAcceptingGivesAWindowThatCanSend) {
    struct Case {
        const char* how;
        std::string reply;
        bool opensWindow;
    };
    const Case cases[] = {
        {"yes", "PRIVATECHAT%5FACCEPT", true},
        {"no", "PRIVATECHAT%5FDENY", false},
        {"closed", "PRIVATECHAT%5FDENY", false},
    };
    // Every way of ending the dialog runs its destructor, which sends the reply, so one body
    // serves all three cases. Only "yes" also leaves a chat window open.
    for (const Case& c : cases) {
        fromPeer("CHAT PRIVATECHAT%5FREQUEST");
        fromPeer("CHAT PRIVATECHAT%5FREQUEST");  // one dialog per pilot
        ASSERT_EQ(windows<CUIChatRequest>().size(), 1u) << c.how;
        CUIChatRequest* request = windows<CUIChatRequest>()[0];
        EXPECT_EQ(title(request), "Private Chat Requested by Ann Lee");
        EXPECT_EQ(childText(request, "mesg"), "Would you like to chat with Ann Lee?");
        EXPECT_TRUE(manager->messageList().count() == 0) << "a request posts nothing";
        // Copied into a string so that == compares the characters and not the pointers.
        const std::string how = c.how;
        if (how == "yes")
            request->ok();
        else if (how == "no")
            request->cancel();
        else
            delete request;
        EXPECT_TRUE(windows<CUIChatRequest>().empty()) << c.how;
        EXPECT_EQ(sent(), ">" + chatNodeText(peer) + " CHAT " + c.reply + "\n") << c.how;
        const std::vector<CUIChat*> opened = windows<CUIChat>();
        ASSERT_EQ(opened.size(), c.opensWindow ? 1u : 0u) << c.how;
        if (c.opensWindow) {
            CUIChat* chat = opened[0];
            EXPECT_EQ(title(chat), "Private Chat (Ann Lee)");
            type(chat, "hello");
            EXPECT_TRUE(sendEnabled(chat)) << "the accepting side sends without an acceptance of its own";
            // Closing this window sends PRIVATECHAT_END. The sent() after it discards that line,
            // which would otherwise show up in the next case's reply check.
            delete chat;
            sent();
        }
    }
}

TEST_F(ChatWindows, AWindowKeepsTheNewestThousandLines) {
    auto* chat = new CUIChat;  // outside every channel: system messages show
    // With a limit of 1000 this posts "0" to "1004". The five oldest, "0" to "4", are pushed out,
    // so the first row reads "5".
    for (int i = 0; i < CChatManager::kMaxClientLines + 5; ++i) manager->postSystemMessage(std::to_string(i).c_str());
    ASSERT_EQ(chat->list->rowCount(), CChatManager::kMaxClientLines);
    EXPECT_STREQ(chat->list->getCellText(0, 1), "5");
    // Rebuilding from the manager's stored lines must give the same rows as adding them one at a
    // time.
    chat->refillMessages();
    ASSERT_EQ(chat->list->rowCount(), CChatManager::kMaxClientLines);
    EXPECT_STREQ(chat->list->getCellText(0, 1), "5");
    EXPECT_STREQ(chat->list->getCellText(CChatManager::kMaxClientLines - 1, 1), "1004");
    delete chat;
}

TEST(RadioNames, TheKindBitsAndUnitNameARadio) {
    CCommRadio com;
    SecondComm com2;
    CTransponder transponder;
    EXPECT_STREQ(formatRadioName(com).text(), "COM1");
    EXPECT_STREQ(formatRadioName(com2).text(), "COM2");
    // The space belongs to the part's text in the name table; COM has none, hence "COM1" but
    // "Transponder 1".
    EXPECT_STREQ(formatRadioName(transponder).text(), "Transponder 1");
}

}  // namespace
