/*
 * Drives the chat hub through a fake network client and checks what comes out on each side: the
 * text handed to recording clients, the lines written to the fake TCP transport, and the calls the
 * hub makes on the world. The fixture gives each test a new manager and puts a recording world in
 * place of the real one. Lines from other pilots go in as raw server text, so parsing and
 * unescaping are exercised too. A test's local clients are gone before TearDown deletes the
 * manager, which matters because the manager deletes every client still registered.
 */
#include "core/net/chatmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/net/network.h"
#include "core/net/networld.h"
#include "core/net/testing/fake_transport.h"
#include "support/testing/scoped_seam.h"

namespace {

// A client that records what the manager hands it.
class RecordingClient : public CChatClient {
public:
    RecordingClient() = default;
    explicit RecordingClient(SNetAddress peer) {
        isPrivate = true;
        peerIp = peer.ip;
        peerPort = peer.port;
    }
    // The flag lives outside the object, so a test can still read it after the manager has deleted
    // the client.
    ~RecordingClient() override {
        if (deleted) *deleted = true;
    }
    // Nick and text become one string, such as "Ann Lee: hi there", so one comparison checks both.
    void messageAdded(SChatMessage& m) override { shown.push_back(std::string(m.nick.text()) + ": " + m.text.text()); }

    std::vector<std::string> shown;
    bool* deleted = nullptr;
};

std::string chatNodeText(const SNetAddress& a) {
    char text[9];
    encodeNetAddress(a, text);
    return text;
}

class ChatManagerTest : public ::testing::Test {
protected:
    // The requests the hub asks the world to open.
    class CRequestRecorder : public CNetWorld {
    public:
        // Leaves "node nick" in the list, with the nick as the hub passes it, already unescaped.
        void openChatRequest(std::uint32_t ip, std::uint16_t port, const char* nick) override {
            requests().push_back(chatNodeText(SNetAddress{ip, port}) + " " + nick);
        }
        // The prefix keeps these calls apart from the chat requests that share the list.
        int companionChat(const char* text) override {
            requests().push_back(std::string("companion ") + text);
            return 0;
        }
    };
    // The list is static and outlives a test, so it is emptied before the manager can add to it.
    void SetUp() override {
        requests().clear();
        manager_ = new CChatManager;
    }
    void TearDown() override { delete manager_; }

    // Static so that the nested recorder can reach it without a pointer to the fixture.
    static std::vector<std::string>& requests() {
        static std::vector<std::string> list;
        return list;
    }
    // A line from the peer, as the server relays it.
    void fromPeer(const std::string& rest) { client.receive("<" + chatNodeText(peer) + " =Ann_Lee " + rest + "\n"); }

    // TearDown deletes the manager while this member still stands, which keeps the rule that the
    // manager goes before the network client.
    ScopedNetClient client;
    const SNetAddress peer = makeNetAddress(10, 0, 1, 7, 4000);
    // Differs from the peer in the last address byte alone; the port is the same, so telling the
    // two apart takes the whole address.
    const SNetAddress stranger = makeNetAddress(10, 0, 1, 8, 4000);
    CChatManager* manager_ = nullptr;

private:
    // Declared before the seam that points at it, so it is built first and destroyed last.
    CRequestRecorder recorder_;
    const ScopedSeam<CNetWorld> world_{setNetWorld, &recorder_};
};

TEST(VoiceChannel, AFrequencyNamesItsChannelToTheKilohertz) {
    struct Case {
        double mhz;
        const char* name;
    };
    // 121.4999 checks rounding to three decimals, and 8.5 the padding of the whole part to three
    // digits.
    for (const Case& c : {Case{122.8, "#VHF122.800"}, Case{118.025, "#VHF118.025"}, Case{119.45, "#VHF119.450"},
                          Case{121.4999, "#VHF121.500"}, Case{136.975, "#VHF136.975"}, Case{8.5, "#VHF008.500"}}) {
        char name[16];
        CZylNetwork::formatVoiceChannel(c.mhz, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.mhz;
    }
    // Filled beforehand, so the check passes only if the call itself empties the buffer for a
    // negative frequency.
    char name[16] = "x";
    CZylNetwork::formatVoiceChannel(-1.0, name, sizeof name);
    EXPECT_STREQ(name, "");
}

TEST_F(ChatManagerTest, AJoinLeavesTheOldChannelFirstAndTheNameIsTakenEvenUnsent) {
    RecordingClient window;
    window.joinChannel("#VHF122.800");  // not logged on: nothing is sent
    EXPECT_STREQ(window.channel.text(), "#VHF122.800");
    EXPECT_EQ(client.transport.takeTcpSent(), "");

    client.logOn();
    // The window still holds the name it took before the logon, so a PART goes out for a channel
    // whose JOIN was not sent.
    window.joinChannel("#VHF119.450");
    // Joining the channel the window is already in is not skipped: PART and JOIN both go out
    // again.
    window.joinChannel("#VHF119.450");
    window.joinChannel("lobby");  // no '#': PART only, yet the window is in "lobby"
    EXPECT_STREQ(window.channel.text(), "lobby");
    // Leaving does not look for '#', so "PART lobby" is sent although no JOIN for it was.
    window.leaveChannel();
    EXPECT_STREQ(window.channel.text(), "");
    window.leaveChannel();  // outside every channel: nothing
    EXPECT_EQ(client.transport.takeTcpSent(),
              "PART #VHF122.800\nJOIN #VHF119.450\n"
              "PART #VHF119.450\nJOIN #VHF119.450\n"
              "PART #VHF119.450\n"
              "PART lobby\n");
}

// Every line the user sends, to a channel or to one pilot, goes to the companion library too.
TEST_F(ChatManagerTest, SentLinesAlsoGoToTheCompanionLibrary) {
    client.logOn();
    // One line without echo and one with: the companion gets both, so passing a line on does not
    // depend on echo.
    manager_->sendChannelMessage("#VHF122.800", "ready to taxi", false);
    manager_->sendPrivateMessage(peer.ip, peer.port, "hello Ann", true);
    manager_->postSystemMessage("not the user's");
    EXPECT_EQ(requests(), (std::vector<std::string>{"companion ready to taxi", "companion hello Ann"}));
}

TEST_F(ChatManagerTest, AnEchoedChannelMessageShowsAtOnceInThatChannelsWindowsOnly) {
    client.logOn();
    CNetwork::setNick("me");
    // Takes away what the logon and the nick have sent, so the later comparison sees the two chat
    // lines alone.
    client.transport.takeTcpSent();
    RecordingClient inChannel, elsewhere, outside;
    inChannel.channel = "#VHF119.450";
    elsewhere.channel = "#VHF121.500";
    manager_->sendChannelMessage("#VHF119.450", "hello all", true);
    manager_->sendChannelMessage("#VHF119.450", "quiet", false);
    EXPECT_EQ(inChannel.shown, (std::vector<std::string>{"me: hello all"}));
    EXPECT_TRUE(elsewhere.shown.empty());
    EXPECT_TRUE(outside.shown.empty());
    EXPECT_EQ(client.transport.takeTcpSent(), ">#VHF119.450 CHAT hello_all\n>#VHF119.450 CHAT quiet\n");
    // The line without echo was sent but not kept. Lists count from 1, hence at(1).
    ASSERT_EQ(manager_->messageList().count(), 1u);
    const SChatMessage* m = manager_->messageList().at(1);
    EXPECT_EQ(m->senderIp, 0u);
    EXPECT_EQ(m->senderPort, 0);
}

TEST_F(ChatManagerTest, APrivateMessageShowsOutsideEveryChannelAndInTheSendersWindow) {
    client.logOn();
    RecordingClient outside, inChannel;
    RecordingClient withPeer(peer), withStranger(stranger);
    inChannel.channel = "#VHF119.450";
    fromPeer("CHAT hi_there");
    fromPeer(">#VHF119.450 CHAT on_the_radio");
    EXPECT_EQ(outside.shown, (std::vector<std::string>{"Ann Lee: hi there"}));
    // The peer's window shows whatever comes from the peer, its radio lines too.
    EXPECT_EQ(withPeer.shown, (std::vector<std::string>{"Ann Lee: hi there", "Ann Lee: on the radio"}));
    EXPECT_TRUE(withStranger.shown.empty());
    EXPECT_EQ(inChannel.shown, (std::vector<std::string>{"Ann Lee: on the radio"}));

    // The own private line with echo goes to the peer's window under the own nick.
    CNetwork::setNick("me");
    client.transport.takeTcpSent();
    manager_->sendPrivateMessage(peer.ip, peer.port, "and you", true);
    EXPECT_EQ(withPeer.shown.back(), "me: and you");
    EXPECT_EQ(client.transport.takeTcpSent(), ">" + chatNodeText(peer) + " CHAT and_you\n");
}

TEST_F(ChatManagerTest, TheKeywordsPostTheirNoticesAndSwitchThePeersWindows) {
    client.logOn();
    RecordingClient withPeer(peer), withStranger(stranger);
    withPeer.active = false;
    struct Case {
        const char* line;
        std::string shown;  // "" : nothing posted
        bool active;        // the peer's window afterwards
    };
    // The cases run in order on the same window, each starting from the state the one before left.
    // ACCEPT comes twice so that DENY also finds an active window to switch off. The underscore
    // travels as %5F because a bare one is read as a space.
    const Case cases[] = {
        {"CHAT PRIVATECHAT%5FACCEPT", "Ann Lee: Ann Lee has accepted your offer to chat.", true},
        {"CHAT PRIVATECHAT%5FEND", "Ann Lee: Ann Lee has closed the chat.", false},
        {"CHAT PRIVATECHAT%5FACCEPT", "Ann Lee: Ann Lee has accepted your offer to chat.", true},
        {"CHAT PRIVATECHAT%5FDENY", "Ann Lee: Ann Lee has declined your offer to chat.", false},
        // Not exactly a keyword, or not private: ordinary messages that change nothing.
        {"CHAT privatechat%5Faccept", "Ann Lee: privatechat_accept", false},
        {"CHAT PRIVATECHAT%5FACCEPT_now", "Ann Lee: PRIVATECHAT_ACCEPT now", false},
        {"CHAT PRIVATECHAT%5FREQUEST", "", false},
    };
    for (const Case& c : cases) {
        withPeer.shown.clear();
        fromPeer(c.line);
        EXPECT_EQ(withPeer.shown, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown})
            << c.line;
        EXPECT_EQ(withPeer.active, c.active) << c.line;
        EXPECT_TRUE(withStranger.active) << c.line;
    }
    // The exact private REQUEST is the one line of the seven that reached the world.
    EXPECT_EQ(requests(), (std::vector<std::string>{chatNodeText(peer) + " Ann Lee"}));

    RecordingClient inChannel;
    inChannel.channel = "#lobby";
    fromPeer(">#lobby CHAT PRIVATECHAT%5FREQUEST");
    EXPECT_EQ(inChannel.shown, (std::vector<std::string>{"Ann Lee: PRIVATECHAT_REQUEST"}));
    EXPECT_EQ(requests().size(), 1u);
    // Without a nick a keyword is text too.
    client.receive("<" + chatNodeText(peer) + " CHAT PRIVATECHAT%5FACCEPT\n");
    // DENY left this window inactive, so it would be active now if the line without a nick had
    // counted as ACCEPT.
    EXPECT_FALSE(withPeer.active);
}

TEST_F(ChatManagerTest, TheEndOfTheServerConnectionMakesEveryClientInactive) {
    client.logOn();
    RecordingClient radio, withPeer(peer);
    CNetwork::dropServerConnection();
    EXPECT_FALSE(radio.active);
    EXPECT_FALSE(withPeer.active);
}

TEST_F(ChatManagerTest, CollectingFindsAClientsMessagesInOrder) {
    client.logOn();
    fromPeer("CHAT one");
    fromPeer(">#lobby CHAT two");
    client.receive("<" + chatNodeText(stranger) + " =Bo >#lobby CHAT three\n");
    manager_->postSystemMessage("four");
    struct Case {
        RecordingClient* client;
        std::vector<std::string> texts;
    };
    // Made after the messages arrived, so what these windows find can come only from the manager's
    // kept list.
    RecordingClient withPeer(peer), inLobby, outside;
    inLobby.channel = "#lobby";
    for (const Case& c : {Case{&withPeer, {"one", "two"}}, Case{&inLobby, {"two", "three"}}, Case{&outside, {"one", "four"}}}) {
        // Holds references, so its end in each round leaves the messages with the manager.
        CChatMessageList found;
        manager_->collectForClient(found, *c.client);
        std::vector<std::string> texts;
        for (std::uint32_t i = 1; i <= found.count(); ++i) texts.emplace_back(found.at(i)->text.text());
        EXPECT_EQ(texts, c.texts);
    }
    CChatMessageList byNick, all;
    manager_->collectByName(byNick, "Bo");
    manager_->collectAll(all);
    EXPECT_EQ(byNick.count(), 1u);
    EXPECT_EQ(all.count(), 4u);
    // From here on byNick and all refer to deleted messages and must not be read through.
    manager_->clearMessages();
    EXPECT_EQ(manager_->messageList().count(), 0u);
}

TEST_F(ChatManagerTest, TheManagersEndDeletesItsClientsAndLaterOnesStayAlone) {
    bool deleted = false;
    // On the heap because the manager deletes it; a local object would be destroyed twice.
    auto* left = new RecordingClient;
    left->deleted = &deleted;
    delete manager_;
    // TearDown deletes whatever this pointer holds, so it must not keep the old address.
    manager_ = nullptr;
    EXPECT_TRUE(deleted);
    EXPECT_EQ(chatManager, nullptr);
    EXPECT_FALSE(chatManagerAlive);
    RecordingClient alone;  // no manager: nothing registers, nothing fails
    manager_ = new CChatManager;
    // A client made while there was no manager is not picked up by a later one.
    EXPECT_EQ(manager_->clientList().count(), 0u);
}

}  // namespace
