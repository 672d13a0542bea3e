/*
 * Plays the server's side of a logged-on client and checks what its lines become and what the
 * client sends back. Text given to client.receive() is parsed into events, a hook registered with
 * CNetwork copies each one into the shared list protocolEvents, and the tests filter that list by
 * event kind. In the other direction, CNetwork calls write to the fake transport and sent() hands
 * the bytes back. Because the list only grows, a test that feeds several cases clears it between
 * them. Most tests are tables of cases, and the last ones cover the sending side.
 */
#include "core/net/netlines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/net/testing/fake_transport.h"
#include "support/tag.h"

namespace {

// What the hooks saw, copied while each event was dispatched.
struct SSeenLine {
    // One flat struct serves the different event kinds, so a field means something only together
    // with this number; what a kind does not carry keeps its default.
    int event = 0;
    std::string command, nick, channel;
    std::vector<std::string> params;
    SNetAddress sender;
    bool hasPosition = false;
    // Batches and query records.
    std::uint32_t id = 0, classTag = 0, requestId = 0;
    // Shared by several kinds: query records put their row and total here, MOTD lines their index
    // and count, and an admin notice stores isAdmin in row as 0 or 1.
    int row = 0, total = 0;
    std::vector<std::pair<std::string, std::string>> values;
    std::string text;
};
// A global because the hook is a plain function registered with a null context pointer. It
// outlives each fixture object, so SetUp has to empty it.
std::vector<SSeenLine> protocolEvents;

// Turns the record's values into owned strings, since the record's pointers die with the dispatch.
// A std::string is built from each text, so a value without one must not get here. The tag buffer
// holds four characters and the terminating zero.
std::vector<std::pair<std::string, std::string>> copyValues(const SNetValue* values, int count) {
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < count; ++i) {
        char tag[5];
        tagToString(static_cast<std::uint32_t>(values[i].tag), tag);
        out.emplace_back(tag, values[i].text);
    }
    return out;
}

// Receives events of every kind, and data points to a different record for each, so the cast must
// match the event number. A kind without a branch is still stored, with its number alone. Every
// path returns 0.
int keepProtocolEvent(int event, void*, void* data) {
    SSeenLine s;
    s.event = event;
    if (event == kNetEventLine) {
        const auto* l = static_cast<SNetLine*>(data);
        s.command = l->command;
        // Null and empty become the same here, so line tests check an absent nick or channel by
        // comparing with "". The MOTD and admin branches write "(null)" instead, because their
        // tests must tell an absent text from an empty one.
        s.nick = l->nick ? l->nick : "";
        s.channel = l->channel ? l->channel : "";
        for (int i = 0; i < l->paramCount; ++i) s.params.emplace_back(l->params[i]);
        s.sender = l->sender;
        s.hasPosition = l->position != nullptr;
    } else if (event == kNetEventNewObject) {
        const auto* o = static_cast<SNetNewObject*>(data);
        s.classTag = o->classTag;
        s.id = o->objectId;
        s.requestId = o->requestId;
        s.nick = o->nick;
        s.sender = o->owner;
        s.values = copyValues(o->values, o->valueCount);
    } else if (event == kNetEventObjectChange) {
        const auto* o = static_cast<SNetObjectChange*>(data);
        s.id = o->objectId;
        s.sender = o->sender;
        s.values = copyValues(o->values, o->valueCount);
    } else if (event == kNetEventDeleteObject) {
        const auto* d = static_cast<SNetDeleteObject*>(data);
        s.id = d->objectId;
        s.sender = d->sender;
    } else if (event == kNetEventQueryResult) {
        const auto* r = static_cast<SNetQueryResult*>(data);
        s.id = r->queryId;
        s.row = r->row;
        s.total = r->total;
        s.sender = r->node;
        // The end record of a query is also stored through this branch, and the values pointer is
        // tested before it is walked.
        if (r->values) s.values = copyValues(r->values, r->valueCount);
    } else if (event == kNetEventMotd) {
        const auto* m = static_cast<SNetMotdLine*>(data);
        s.row = m->line;
        s.total = m->count;
        s.id = m->id;
        s.text = m->text ? m->text : "(null)";
    } else if (event == kNetEventChat) {
        s.text = static_cast<SNetChatLine*>(data)->text;
    } else if (event == kNetEventError) {
        const auto* e = static_cast<SNetError*>(data);
        s.command = e->command;
        for (int i = 0; i < e->paramCount; ++i) s.params.emplace_back(e->params[i]);
    } else if (event == kNetEventAdmin) {
        const auto* a = static_cast<SNetAdminNotice*>(data);
        s.row = a->isAdmin;
        s.nick = a->nick ? a->nick : "(null)";
        s.text = a->text ? a->text : "(null)";
    } else if (event == kNetEventMessage) {
        // For this kind data is the address of a char pointer, not a record, hence the extra level
        // of indirection.
        s.text = *static_cast<char**>(data);
    }
    protocolEvents.push_back(s);
    return 0;
}

// Returns copies in order of arrival, so a result stays usable after protocolEvents is cleared or
// grows.
std::vector<SSeenLine> eventsOf(int event) {
    std::vector<SSeenLine> out;
    for (const SSeenLine& s : protocolEvents)
        if (s.event == event) out.push_back(s);
    return out;
}

// Compares the whole message, so a text that is only contained in a longer one does not count.
bool sawMessage(const std::string& text) {
    for (const SSeenLine& s : eventsOf(kNetEventMessage))
        if (s.text == text) return true;
    return false;
}

// The wire form of an address is eight characters, and the ninth byte is for the terminating zero
// that the conversion to std::string relies on.
std::string nodeText(const SNetAddress& a) {
    char text[9];
    encodeNetAddress(a, text);
    return text;
}

class NetLinesTest : public ::testing::Test {
protected:
    // Logging on comes before the hook is added, so its events are not recorded. The -1 registers
    // the hook for all event kinds, and clearing last drops whatever an earlier test left in the
    // global list.
    void SetUp() override {
        client.logOn();
        CNetwork::addEventHook(-1, &keepProtocolEvent, nullptr);
        protocolEvents.clear();
    }
    // Takes the bytes out of the transport, so each call returns only what was sent since the one
    // before. The loops that compare one reply per case depend on that.
    std::string sent() { return client.transport.takeTcpSent(); }

    ScopedNetClient client;
    const SNetAddress peer = makeNetAddress(10, 9, 8, 7, 1234);
};

TEST_F(NetLinesTest, PingIsAnsweredToTheServerOrToTheNodeThatRelayedIt) {
    const SNetAddress server = makeNetAddress(10, 0, 0, 1, 4000);
    struct Case {
        std::string line, reply;
    };
    // A '<' naming the server itself is treated like no prefix, so the reply goes out bare. Any
    // other sender gets the reply addressed back with '>' and its node text. An argument returns
    // in its wire spelling: x_y is still x_y in the PONG.
    const Case cases[] = {
        {"PING", "PONG\n"},
        {"ping 42", "PONG 42\n"},
        {"<" + nodeText(server) + " PING", "PONG\n"},
        {"<" + nodeText(peer) + " PING", ">" + nodeText(peer) + " PONG\n"},
        {"<" + nodeText(peer) + " PING x_y", ">" + nodeText(peer) + " PONG x_y\n"},
    };
    for (const Case& c : cases) {
        client.receive(c.line + "\n");
        EXPECT_EQ(sent(), c.reply) << c.line;
    }
    EXPECT_TRUE(sawMessage("Rx PING"));
}

TEST_F(NetLinesTest, PrefixesAreReadOnlyBeforeTheCommandWord) {
    // Prefixes come in any order before the command word. After it the same four characters start
    // ordinary parameters, which is why "<x" and "@w" are expected in params with their marks
    // still on.
    client.receive("=Ann_Lee >#lobby @bad <" + nodeText(peer) + " CHAT hello_there <x =y >z @w\n");
    const auto lines = eventsOf(kNetEventLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].command, "CHAT");
    EXPECT_EQ(lines[0].nick, "Ann Lee");
    EXPECT_EQ(lines[0].channel, "#lobby");
    EXPECT_EQ(lines[0].sender, peer);
    EXPECT_FALSE(lines[0].hasPosition);  // an '@' token that does not decode is ignored
    EXPECT_EQ(lines[0].params, (std::vector<std::string>{"hello there", "<x", "=y", ">z", "@w"}));
    ASSERT_EQ(eventsOf(kNetEventChat).size(), 1u);
    EXPECT_EQ(eventsOf(kNetEventChat)[0].text, "hello there");

    protocolEvents.clear();
    client.receive(">Bob <short CHAT hi\n");  // a '<' that does not decode drops the line
    client.receive("=Cy CHAT\n");                 // no parameter: the line only
    client.receive("=Cy\n");                      // no command word: nothing
    // Of the three lines only "=Cy CHAT" counts: the first is dropped for its sender and the last
    // has no command. The chat event needs a first parameter, so that line raises the line event
    // alone.
    ASSERT_EQ(eventsOf(kNetEventLine).size(), 1u);
    EXPECT_EQ(eventsOf(kNetEventLine)[0].channel, "");
    EXPECT_TRUE(eventsOf(kNetEventChat).empty());
}

TEST_F(NetLinesTest, ParametersPastSixteenAreDroppedAndOverlongLinesIgnored) {
    std::string line = "STATS";
    // Twenty parameters, p0 to p19, go in. The first sixteen are kept, so the last one seen is
    // p15, and the surplus does not cost the line its event.
    for (int i = 0; i < 20; ++i) line += " p" + std::to_string(i);
    client.receive(line + "\n");
    ASSERT_EQ(eventsOf(kNetEventLine).size(), 1u);
    EXPECT_EQ(eventsOf(kNetEventLine)[0].params.size(), 16u);
    EXPECT_EQ(eventsOf(kNetEventLine)[0].params.back(), "p15");

    protocolEvents.clear();
    client.receive("STATS " + std::string(1100, 'x') + "\n");
    EXPECT_TRUE(eventsOf(kNetEventLine).empty());
    // Dropping an overlong line leaves the connection up: the status is still 3, not the -1 that a
    // failed send leaves behind.
    EXPECT_EQ(CNetwork::getServerStatus(nullptr), 3);
}

TEST_F(NetLinesTest, TokensReadTheSameWhereverTheyLieInTheLine) {
    // Plain lines are split sixteen bytes at a time: tokens and white space cross those
    // bounds here, and an escape anywhere sends the whole line to the other reader.
    const std::string node = nodeText(peer);
    // Holds p0 to p14, so the first case can supply the sixteenth parameter as an escape: %31%35
    // decodes to "15", which gives p15, and the p16 after it is one too many. The result must
    // equal the list in sixteen.
    std::string fifteen;
    std::vector<std::string> sixteen;
    for (int i = 0; i < 16; ++i) {
        if (i < 15) fifteen += " p" + std::to_string(i);
        sixteen.push_back("p" + std::to_string(i));
    }
    // Cases with a zero byte pass an explicit length, since a string built from the bare literal
    // would stop at the zero. "STATS one two", the zero and "three" make 13 + 1 + 5 = 19 bytes.
    // The length has to change with the literal.
    const struct {
        std::string line, nick;
        std::vector<std::string> params;  // empty: no line event
        bool fromPeer = false;
    } cases[] = {
        {"STATS" + fifteen + " p%31%35 p16", "", sixteen},  // an escape after fifteen parameters
        {"_STATS_ x", "", {"x"}},                      // a command may begin with a blank
        {"=Ann_Lee_Smith_Jones CHAT fifteen_chars__ x", "Ann Lee Smith Jones", {"fifteen chars  ", "x"}},
        {"STATS \t\v\f  a" + std::string(15, 'b') + "\t\t" + std::string(16, 'c'), "", {"a" + std::string(15, 'b'), std::string(16, 'c')}},
        {"STATS \x01\x7f \x80\xff_ z", "", {"\x01\x7f", "\x80\xff ", "z"}},  // other bytes are ordinary
        {std::string("STATS one two\0three", 19), "", {"one", "two"}},      // a zero ends the text
        {std::string("STATS one\0 two", 14), "", {"one"}},                   // even with a token after it
        {std::string("STATS one_two\0%zz", 17), "", {"one two"}},            // what follows it is not read
        {"<" + node + " =Bo STATS " + std::string(20, 'q') + " %41%42", "Bo", {std::string(20, 'q'), "AB"}, true},
        {"<" + node + " =Bo STATS " + std::string(20, 'q') + " %4", "", {}},  // an escape that does not read
        {"<short =Bo STATS " + std::string(20, 'q') + " %41", "", {}},        // the sender fails first
        {"STATS " + std::string(40, 'w') + " _%5F_", "", {std::string(40, 'w'), " _ "}},  // an escaped '_' stays one
    };
    for (const auto& c : cases) {
        protocolEvents.clear();
        client.receive(c.line + "\n");
        const auto lines = eventsOf(kNetEventLine);
        ASSERT_EQ(lines.size(), c.params.empty() ? 0u : 1u) << c.line;
        // Lines that must be dropped end here, as there is no element 0 to look at.
        if (lines.empty()) continue;
        EXPECT_EQ(lines[0].nick, c.nick) << c.line;
        EXPECT_EQ(lines[0].params, c.params) << c.line;
        EXPECT_EQ(lines[0].sender == peer, c.fromPeer) << c.line;
    }
}

// Everything the hooks saw, as one text to compare.
std::string describeEvents() {
    std::string out;
    for (const SSeenLine& s : protocolEvents) {
        // The event number comes first and each event ends with a newline, so two texts are equal
        // only if the same events came in the same order.
        out += std::to_string(s.event) + " " + s.command + " =" + s.nick + " >" + s.channel + " <" + nodeText(s.sender) +
               (s.hasPosition ? " @" : "") + " " + std::to_string(s.id) + " [" + s.text + "]";
        for (const std::string& p : s.params) out += " (" + p + ")";
        for (const auto& [tag, value] : s.values) out += " " + tag + "=" + value;
        out += "\n";
    }
    return out;
}

TEST_F(NetLinesTest, LinesReadTheSameHoweverTheirBytesArrive) {
    // A line is read as its end is found, in the bytes held so far; past them lie those an
    // earlier line left, line ends among them, which are not this line's.
    std::string stale = "STATS stale";
    for (int i = 0; i < 40; ++i) stale += "\r\n";
    const std::string node = nodeText(peer);
    const std::string cases[] = {
        "STATS a_b c\nSTATS d\n",
        "=Ann_Lee >#lobby <" + node + " CHAT hi_there\r\nSTATS x\r",
        "STATS " + std::string(9, 'x') + "\nSTATS " + std::string(10, 'y') + "\r\nSTATS z\n",  // ends at 15 and 16
        "OBJCHG 0000001F\nOBJVAL posn 1,2,3 velo 4,5,6\nOBJVAL ctrl 0.1 end\n",
        std::string("STATS one\0 two\nSTATS three\n", 27),  // a zero before the end
        "STATS %41_b c\n\nSTATS d\n",                       // an escape, an empty line
        "STATS " + std::string(1001, 'w') + "\nSTATS " + std::string(1002, 'v') + "\n",  // about the longest plain lines
    };
    for (const std::string& c : cases) {
        client.receive(stale);
        protocolEvents.clear();
        client.receive(c);
        // The expected text is not written out: it is what the same bytes give when they arrive in
        // one piece. The check that follows keeps a case that raises nothing from passing by
        // comparing empty with empty.
        const std::string whole = describeEvents();
        ASSERT_FALSE(whole.empty());
        // Tries each cut that leaves both pieces non-empty, including those inside an escape,
        // between '\r' and '\n' and within a batch. The stale bytes are sent again before each
        // cut, because the previous round has overwritten them.
        for (std::size_t split = 1; split < c.size(); ++split) {
            client.receive(stale);
            protocolEvents.clear();
            client.receive(c.substr(0, split));
            client.receive(c.substr(split));
            ASSERT_EQ(describeEvents(), whole) << c << " split at " << split;
        }
    }
    EXPECT_EQ(CNetwork::getServerStatus(nullptr), 3);
}

TEST_F(NetLinesTest, LinesLongerThanTheTokenPoolKeepTheirTokensIfTheyFit) {
    const std::string blanks(1100, ' ');
    // What counts is the room the tokens take, not the length of the line: the first case is 2211
    // bytes long, mostly blanks, and is delivered. With a terminating zero per token, STATS and
    // 1017 x's need 6 + 1018 = 1024 and are kept, while 1018 x's need 1025 and are dropped. The
    // "%4" line fails for its broken escape instead.
    const struct {
        std::string line;
        std::vector<std::string> params;  // empty: the line is dropped
    } cases[] = {
        {"STATS" + blanks + "a_b" + blanks + "%41", {"a b", "A"}},
        {"STATS " + std::string(1017, 'x'), {std::string(1017, 'x')}},  // the pool's last unit
        {"STATS " + std::string(1018, 'x'), {}},
        {"STATS" + blanks + "%4", {}},
        {"STATS " + std::string(1015, 'y') + " b", {std::string(1015, 'y'), "b"}},  // 1023 bytes
    };
    for (const auto& c : cases) {
        protocolEvents.clear();
        client.receive(c.line + "\n");
        const auto lines = eventsOf(kNetEventLine);
        ASSERT_EQ(lines.size(), c.params.empty() ? 0u : 1u) << c.line.size();
        if (!c.params.empty()) {
            EXPECT_EQ(lines[0].params, c.params) << c.line.size();
        }
    }
}

TEST_F(NetLinesTest, CommandWordsAreMatchedWholeInAnyCase) {
    // Decoding comes before matching: C_HAT is the word "C HAT" and matches nothing, while
    // CHAT%00X becomes CHAT followed by a zero and matches. A word that is not recognised still
    // raises the line event, so that count is 1 in each case.
    const struct {
        const char* line;
        bool chat;
    } cases[] = {
        {"cHaT hi", true},  {"CHAT%00X hi", true},  // the word ends at its first zero
        {"CHATS hi", false}, {"CHA hi", false},     {"C_HAT hi", false},
        {"CHAT_ hi", false}, {"chatchatchat hi", false}, {"\x01" "CHAT hi", false},
    };
    for (const auto& c : cases) {
        protocolEvents.clear();
        client.receive(std::string(c.line) + "\n");
        EXPECT_EQ(eventsOf(kNetEventChat).size(), c.chat ? 1u : 0u) << c.line;
        EXPECT_EQ(eventsOf(kNetEventLine).size(), 1u) << c.line;
    }
    client.receive("usrudp 1.2.3.4:5\nObjChg 2A\nOBJVAL posn x end\n");
    EXPECT_TRUE(sawMessage("Rx USRUDP"));
    ASSERT_EQ(eventsOf(kNetEventObjectChange).size(), 1u);
    EXPECT_EQ(eventsOf(kNetEventObjectChange)[0].id, 0x2Au);
}

TEST_F(NetLinesTest, IdentifiersReadAsHexadecimalNumbers) {
    // DELOBJ serves as the probe because its event appears only if the identifier reads. Reading
    // skips a leading blank, takes a sign or 0x, and stops at the first character that is no
    // hexadecimal digit, so 1Fz gives 0x1F. It fails without a digit, for -1, and when the value
    // needs more than 32 bits: 000000001F has ten digits but fits, 100000000 does not.
    const struct {
        const char* id;
        bool reads;
        std::uint32_t value;
    } cases[] = {
        {"1f", true, 0x1F},          {"FFFFFFFF", true, 0xFFFFFFFF}, {"000000001F", true, 0x1F},
        {"1Fz", true, 0x1F},         {"0x1F", true, 0x1F},           {"_1F", true, 0x1F},
        {"-0", true, 0},             {"+a", true, 0xA},              {"100000000", false, 0},
        {"-1", false, 0},            {"z", false, 0},                {"%00", false, 0},
        {"123456789", false, 0},
        // eight digits, as the server writes them, and the bytes next to the digits' ranges
        {"aBcDeF09", true, 0xABCDEF09},  {"1234567g", true, 0x1234567},  {"1234567:", true, 0x1234567},
        {"123456/8", true, 0x123456},    {"12345678", true, 0x12345678}, {"00000000F", true, 0xF},
        {"@ABCDEF1", false, 0},          {"`abcdef1", false, 0},         {"GABCDEF1", false, 0},
        {"0123456789", false, 0},        {"1234567%41", true, 0x1234567A},
    };
    for (const auto& c : cases) {
        protocolEvents.clear();
        client.receive(std::string("DELOBJ ") + c.id + "\n");
        const auto deleted = eventsOf(kNetEventDeleteObject);
        ASSERT_EQ(deleted.size(), c.reads ? 1u : 0u) << c.id;
        if (c.reads) {
            EXPECT_EQ(deleted[0].id, c.value) << c.id;
        }
    }
}

TEST_F(NetLinesTest, WordsBeginningWithErrRaiseTheErrorEvent) {
    // Matching is by the first three letters in any case, so Err alone is enough and XERR is not.
    // The message repeats the line as it was received, and the event keeps the command's own
    // spelling.
    const struct {
        const char* line;
        bool raises;
    } cases[] = {{"errcode 5 what", true}, {"ERROR", true}, {"Err", true}, {"ER 5", false}, {"XERR", false}};
    for (const auto& c : cases) {
        protocolEvents.clear();
        client.receive(std::string(c.line) + "\n");
        EXPECT_EQ(eventsOf(kNetEventError).size(), c.raises ? 1u : 0u) << c.line;
        EXPECT_EQ(sawMessage(std::string("Error: ") + c.line), c.raises) << c.line;
    }
    protocolEvents.clear();
    client.receive("errcode 5 what\n");
    EXPECT_EQ(eventsOf(kNetEventError)[0].command, "errcode");
    EXPECT_EQ(eventsOf(kNetEventError)[0].params, (std::vector<std::string>{"5", "what"}));
}

TEST_F(NetLinesTest, ObjectValuesArriveInBatchesClosedByEnd) {
    // The class tag may come as eight hexadecimal digits: 61 69 72 76 are the codes of a, i, r and
    // v. The object id 1F is hexadecimal too, and the 7 is the optional request id. No object
    // event is raised until a line brings the end word.
    client.receive("=Ann <" + nodeText(peer) + " NEWOBJ 61697276 1F 7\n");
    client.receive("OBJVAL tail N1 vehf\n");
    client.receive("OBJVAL vehf aircraft\\trainer.nfo posn 1 END\n");
    const auto objects = eventsOf(kNetEventNewObject);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].classTag, makeTag("airv"));
    EXPECT_EQ(objects[0].id, 0x1Fu);
    EXPECT_EQ(objects[0].requestId, 7u);
    EXPECT_EQ(objects[0].nick, "Ann");
    EXPECT_EQ(objects[0].sender, peer);
    // A tag left without a value at the end of a line is dropped; the next line starts afresh.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"tail", "N1"}, {"vehf", "aircraft\\trainer.nfo"}, {"posn", "1"}};
    EXPECT_EQ(objects[0].values, expected);

    // As clients send it and the server relays it: the tag's own four characters.
    client.receive("=Ann <" + nodeText(peer) + " NEWOBJ aveh 20\n");
    client.receive("OBJVAL tail N1 end\n");
    ASSERT_EQ(eventsOf(kNetEventNewObject).size(), 2u);
    EXPECT_EQ(eventsOf(kNetEventNewObject)[1].classTag, makeTag("aveh"));
    EXPECT_EQ(eventsOf(kNetEventNewObject)[1].id, 0x20u);

    // The batch before was closed by its end word, so these values belong to nothing. The one
    // change expected below must come from the OBJCHG that follows.
    client.receive("OBJVAL tail N2 end\n");  // no batch open: ignored
    client.receive("OBJCHG 1f\n");
    client.receive("OBJVAL tail N2 end\n");
    ASSERT_EQ(eventsOf(kNetEventObjectChange).size(), 1u);
    EXPECT_EQ(eventsOf(kNetEventObjectChange)[0].id, 0x1Fu);
    EXPECT_EQ(eventsOf(kNetEventObjectChange)[0].values, (std::vector<std::pair<std::string, std::string>>{{"tail", "N2"}}));
}

TEST_F(NetLinesTest, ABatchIsAbandonedByATagThatIsNotFourCharacters) {
    client.receive("NEWOBJ 61697276 1F\n");
    client.receive("OBJVAL tail N1 vehf\n");
    // Here x.nfo stands where a tag is expected and has five characters, so the whole batch goes,
    // including the N1 already collected. The end on this line and the one after it then find
    // nothing to deliver.
    client.receive("OBJVAL x.nfo aaa end\n");
    client.receive("OBJVAL end\n");
    EXPECT_TRUE(eventsOf(kNetEventNewObject).empty());
}

TEST_F(NetLinesTest, BatchTagsAndValuesAreReadUpToTheirFirstZero) {
    using Values = std::vector<std::pair<std::string, std::string>>;
    const std::string longValue(40, 'v');
    // The end word is matched whole, in any case and up to its first zero: eNd and END%00X close
    // the batch, while endx is an ordinary tag. A zero also shortens a tag, so en%00d reads as
    // "en" and ta%00l as "ta", neither has four characters, and the batch is abandoned.
    const struct {
        std::string values;
        bool delivered;
        Values expected;
    } cases[] = {
        {"tail N1 eNd", true, {{"tail", "N1"}}},
        {"tail N1 END%00X", true, {{"tail", "N1"}}},
        {"endx N1 end", true, {{"endx", "N1"}}},
        {"tail " + longValue + " posn 7 end", true, {{"tail", longValue}, {"posn", "7"}}},
        {"tail %41B end", true, {{"tail", "AB"}}},
        {"tail N1 en%00d N2 end", false, {}},
        {"ta%00l N1 end", false, {}},
    };
    for (const auto& c : cases) {
        protocolEvents.clear();
        client.receive("OBJCHG 1F\nOBJVAL " + c.values + "\n");
        const auto changes = eventsOf(kNetEventObjectChange);
        ASSERT_EQ(changes.size(), c.delivered ? 1u : 0u) << c.values;
        if (c.delivered) {
            EXPECT_EQ(changes[0].values, c.expected) << c.values;
        }
    }
}

TEST_F(NetLinesTest, BadObjectIdentifiersLeaveNoBatchOpen) {
    // Each opener has one unreadable parameter, in a different place. The OBJVAL line sent after
    // it would complete a batch if one had been opened, so the absence of both events shows that
    // none was.
    const char* const openers[] = {"NEWOBJ zz 1F", "NEWOBJ 61697276 zz", "NEWOBJ 61697276 1F zz", "OBJCHG zz"};
    for (const char* opener : openers) {
        protocolEvents.clear();
        client.receive(std::string(opener) + "\nOBJVAL tail N1 end\n");
        EXPECT_TRUE(eventsOf(kNetEventNewObject).empty()) << opener;
        EXPECT_TRUE(eventsOf(kNetEventObjectChange).empty()) << opener;
    }
}

TEST_F(NetLinesTest, AnOverfullBatchIsDeliveredAndGoesOnAsChanges) {
    client.receive("NEWOBJ 61697276 2A\n");
    // Twelve lines bring 96 values, so the hundredth falls in the middle of the thirteenth. The
    // new object gets 100, the limit kMaxBatchValues, and the other four follow as a change to the
    // same id. Using i % 10 keeps each tag at four characters; tags then repeat from the eleventh
    // line on, and repeated ones still count separately.
    for (int i = 0; i < 13; ++i) {  // eight pairs a line, 104 values
        std::string line = "OBJVAL";
        for (int j = 0; j < 8; ++j) line += " v" + std::to_string(i % 10) + std::to_string(j) + "x " + std::to_string(i);
        client.receive(line + "\n");
    }
    client.receive("OBJVAL end\n");
    ASSERT_EQ(eventsOf(kNetEventNewObject).size(), 1u);
    EXPECT_EQ(eventsOf(kNetEventNewObject)[0].values.size(), 100u);
    ASSERT_EQ(eventsOf(kNetEventObjectChange).size(), 1u);
    EXPECT_EQ(eventsOf(kNetEventObjectChange)[0].id, 0x2Au);
    EXPECT_EQ(eventsOf(kNetEventObjectChange)[0].values.size(), 4u);
}

TEST_F(NetLinesTest, DeleteNeedsExactlyOneIdentifier) {
    client.receive("DELOBJ 1F 20\nDELOBJ\nDELOBJ 1f\n");
    ASSERT_EQ(eventsOf(kNetEventDeleteObject).size(), 1u);
    EXPECT_EQ(eventsOf(kNetEventDeleteObject)[0].id, 0x1Fu);
    EXPECT_EQ(eventsOf(kNetEventLine).size(), 3u);
}

TEST_F(NetLinesTest, ChangesAndDeletionsNameTheirSender) {
    const SNetAddress server = makeNetAddress(10, 0, 0, 1, 4000);
    // Only the opening line carries the '<' prefix. The finished change still names the peer, so
    // the sender is remembered from OBJCHG and not taken from the OBJVAL line that closes the
    // batch.
    client.receive("<" + nodeText(peer) + " OBJCHG 1F\nOBJVAL posi x end\n");
    client.receive("OBJCHG 20\nOBJVAL posi x end\n");
    client.receive("<" + nodeText(peer) + " DELOBJ 1F\nDELOBJ 20\n");
    const auto changes = eventsOf(kNetEventObjectChange), deletions = eventsOf(kNetEventDeleteObject);
    ASSERT_EQ(changes.size(), 2u);
    ASSERT_EQ(deletions.size(), 2u);
    EXPECT_EQ(changes[0].sender, peer);
    EXPECT_EQ(changes[1].sender, server);
    EXPECT_EQ(deletions[0].sender, peer);
    EXPECT_EQ(deletions[1].sender, server);

    // A batch too full for one record goes on as changes from the same sender.
    protocolEvents.clear();
    client.receive("<" + nodeText(peer) + " NEWOBJ 61697276 2A\n");
    for (int i = 0; i < 13; ++i) {
        std::string line = "OBJVAL";
        for (int j = 0; j < 8; ++j) line += " v" + std::to_string(i % 10) + std::to_string(j) + "x 1";
        client.receive(line + "\n");
    }
    client.receive("OBJVAL end\n");
    ASSERT_EQ(eventsOf(kNetEventObjectChange).size(), 1u);
    EXPECT_EQ(eventsOf(kNetEventObjectChange)[0].sender, peer);
}

TEST_F(NetLinesTest, QueryResultsCountTheirRowsWhenTheEndGivesNoTotal) {
    // The column list gives the parameters of each QR line their meaning. The addr column becomes
    // the record's node and is not repeated among the values, so Ann's row has two values, nick
    // and tail.
    client.receive("QRBEG 2a 0 addr,nick,tail\n");
    client.receive("QR " + nodeText(peer) + " Ann N1\n");
    client.receive("QR " + nodeText(peer) + " Bob\n");
    client.receive("QREND\n");
    const auto records = eventsOf(kNetEventQueryResult);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].id, 0x2Au);
    EXPECT_EQ(records[0].row, 0);
    EXPECT_EQ(records[0].total, -1);
    EXPECT_EQ(records[0].sender, peer);
    EXPECT_EQ(records[0].values, (std::vector<std::pair<std::string, std::string>>{{"nick", "Ann"}, {"tail", "N1"}}));
    EXPECT_EQ(records[1].row, 1);
    EXPECT_EQ(records[2].row, -1);
    EXPECT_EQ(records[2].total, 2);

    protocolEvents.clear();
    // Without a total on QREND, the total is the first index plus the rows received: 5 + 1 = 6.
    // The row counts although x is no readable address. A number on QREND replaces the count, as
    // the 40 below shows.
    client.receive("QRBEG 2b 5 addr\nQR x\nQREND\n");
    EXPECT_EQ(eventsOf(kNetEventQueryResult).back().total, 6);
    client.receive("QRBEG 2c 0 addr\nQREND 40\n");
    EXPECT_EQ(eventsOf(kNetEventQueryResult).back().total, 40);
}

TEST_F(NetLinesTest, MalformedQueryLinesAreReportedAndClearTheContext) {
    const struct {
        const char* lines;
        const char* message;
    } cases[] = {
        {"QRBEG 1 0\n", "Received QRBEG with invalid number of parms"},
        {"QRBEG zz 0 addr\n", "Received QRBEG with invalid queryId"},
        {"QRBEG 1 -1 addr\n", "Received QRBEG with invalid firstIndexReturned"},
        {"QRBEG 1 0 addr,ni\n", "Received QRBEG with invalid infoReturned"},
        {"QRBEG 1 0 addr\nQRBEG 2 0 addr\n", "Received QRBEG, but previous query context still active!"},
        {"QR a b\n", "Received QR, but no query result context established!"},
        {"QREND\n", "Received QREND, but no query result context established!"},
    };
    for (const auto& c : cases) {
        protocolEvents.clear();
        client.receive(c.lines);
        EXPECT_TRUE(sawMessage(c.message)) << c.lines;
        // If a context had survived, this would raise an end record. The check after it therefore
        // covers both the malformed lines and what they left behind, including the second QRBEG,
        // which also closes the first query.
        client.receive("QREND\n");  // no context is left open
        EXPECT_TRUE(eventsOf(kNetEventQueryResult).empty()) << c.lines;
    }
}

TEST_F(NetLinesTest, MessageOfTheDayHeaderAndLines) {
    // A header gives the number of lines and an id, and the single-parameter lines after it are
    // numbered from 0. A header announcing 0 lines raises its one event at once, with row -1 and
    // no text.
    client.receive("MOTD 2 77\nMOTD Welcome_aboard\nMOTD Fly_safe\nMOTD 0 78\nMOTD x 1\n");
    const auto lines = eventsOf(kNetEventMotd);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].row, 0);
    EXPECT_EQ(lines[0].total, 2);
    EXPECT_EQ(lines[0].id, 77u);
    EXPECT_EQ(lines[0].text, "Welcome aboard");
    EXPECT_EQ(lines[1].row, 1);
    EXPECT_EQ(lines[2].row, -1);
    EXPECT_EQ(lines[2].total, 0);
    EXPECT_EQ(lines[2].text, "(null)");
    EXPECT_TRUE(sawMessage("Received invalid MOTD header"));
}

TEST_F(NetLinesTest, AdminNotices) {
    // The first parameter must be a number, so "yes" is reported and raises no event. The text is
    // optional and stays null for the second line.
    client.receive("=Sysop ADMIN 1 Server_restarts_soon\nADMIN 0\nADMIN yes\n");
    const auto notices = eventsOf(kNetEventAdmin);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].row, 1);
    EXPECT_EQ(notices[0].nick, "Sysop");
    EXPECT_EQ(notices[0].text, "Server restarts soon");
    EXPECT_EQ(notices[1].row, 0);
    EXPECT_EQ(notices[1].text, "(null)");
    EXPECT_TRUE(sawMessage("Received invalid ADMIN message - ignoring"));
}

// ---------------------------------------------------------------- senders

TEST_F(NetLinesTest, AnAnnouncementIsNewObjectThenObjectValueLinesClosedByEnd) {
    CNetwork::sendNewObject(makeTag("airv"), 7);
    // Adding i to the tag raises its last character, from tx00 up to tx09 and on to the two
    // characters after '9'. Each pair takes 28 bytes once encoded, so four fit in a line of at
    // most 134 bytes (6 + 4 * 28 + 1 = 119) and a fifth does not. That forces several OBJVAL
    // lines.
    for (int i = 0; i < 12; ++i) CNetwork::addObjectText(makeTag("tx00") + i, "a value with spaces_");
    CNetwork::addObjectInt(makeTag("numb"), -42);
    const std::string tooLong(130, 'z');
    CNetwork::addObjectText(makeTag("long"), tooLong.c_str());  // cannot fit: not sent
    CNetwork::endObjectValues();
    const std::string out = sent();
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(out.substr(at, end - at + 1));
        at = end + 1;
    }
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "NEWOBJ airv 00000007\n");
    std::string all;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("OBJVAL ", 0), 0u) << lines[i];
        EXPECT_LE(lines[i].size(), 134u) << lines[i];
        // Cuts off the six letters of OBJVAL and the newline but keeps the blank before the first
        // tag, so pairs from different lines stay apart when joined. "OBJVAL tail N1" and its
        // newline, 15 bytes, leaves the 8 bytes " tail N1".
        all += lines[i].substr(6, lines[i].size() - 7);
    }
    EXPECT_EQ(lines.back().substr(lines.back().size() - 5), " end\n");
    EXPECT_EQ(all.find("zzz"), std::string::npos);
    EXPECT_NE(all.find(" tx00 a_value_with_spaces%5F"), std::string::npos);
    EXPECT_NE(all.find(" numb -42 end"), std::string::npos);

    // What was sent reads back as the same values.
    client.receive(out);
    ASSERT_EQ(eventsOf(kNetEventNewObject).size(), 1u);
    const auto values = eventsOf(kNetEventNewObject)[0].values;
    // Twelve texts and one number: the value that was too long left no trace, not even its tag,
    // and the numb after it still came through.
    ASSERT_EQ(values.size(), 13u);
    EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"tx00", "a value with spaces_"}));
    EXPECT_EQ(values[12], (std::pair<std::string, std::string>{"numb", "-42"}));
}

TEST_F(NetLinesTest, ValuesOutsideABatchAreRefused) {
    // With no sendNewObject before it, adding a value returns a negative number, and ending the
    // batch does not send a stray end line either.
    EXPECT_LT(CNetwork::addObjectInt(makeTag("numb"), 1), 0);
    CNetwork::endObjectValues();
    EXPECT_EQ(sent(), "");
}

TEST_F(NetLinesTest, ALineThatCannotBeFormattedEndsTheConnection) {
    // On the wire '_' stands for a blank, and a command word containing one is refused. The
    // refusal is not local to the call: it closes the connection, sets status -1 and leaves the
    // reason in the status text.
    CNetwork::sendLine("BAD_WORD");
    char status[256];
    EXPECT_EQ(CNetwork::getServerStatus(status), -1);
    EXPECT_STREQ(status, "Tried to send invalid message");
    EXPECT_EQ(sent(), "");
    CNetwork::requestMotd();  // the socket is closed: nothing goes out
    EXPECT_EQ(sent(), "");
}

TEST_F(NetLinesTest, ChatAndChannelLines) {
    EXPECT_TRUE(CNetwork::joinChannel("#VHF119.450"));
    EXPECT_FALSE(CNetwork::joinChannel("lobby"));
    CNetwork::partChannel("#VHF119.450");
    CNetwork::sendChannelChat("#VHF119.450", "hello all");
    CNetwork::sendPrivateChat(peer, "hi 100%");
    // The refused name without '#' leaves no JOIN line here. In chat text a blank goes out as '_'
    // and a percent sign is doubled, so "hi 100%" becomes hi_100%%.
    EXPECT_EQ(sent(), "JOIN #VHF119.450\nPART #VHF119.450\n>#VHF119.450 CHAT hello_all\n>" + nodeText(peer) +
                          " CHAT hi_100%%\n");
}

TEST_F(NetLinesTest, AQueryNamesItsColumnsAndConditions) {
    // The return value is the tag's column. Column 0 is addr, which is present without being asked
    // for, so nick gets 1 and tail 2, and asking for nick again finds the same column.
    EXPECT_EQ(CNetwork::addQueryTag(makeTag("nick")), 1);
    EXPECT_EQ(CNetwork::addQueryTag(makeTag("tail")), 2);
    EXPECT_EQ(CNetwork::addQueryTag(makeTag("nick")), 1);
    EXPECT_GT(CNetwork::addQueryCondition("nick = Ann"), 0);
    const std::string tooLong(600, 'q');
    EXPECT_LT(CNetwork::addQueryCondition(tooLong.c_str()), 0);  // removed again
    CNetwork::sendQuery(0x2A, 0, 25);
    EXPECT_EQ(sent(), "QUERY 0000002A 0 25 addr,nick,tail nick_=_Ann\n");
    CNetwork::sendQuery(1, 0, 1);  // the builder was reset
    EXPECT_EQ(sent(), "QUERY 00000001 0 1 addr\n");
    // After the reset only addr is left, so without a limit the tag "more" would get column 21.
    // The answer stays at 16, which is kMaxQueryTags.
    for (int i = 0; i < 20; ++i) CNetwork::addQueryTag(makeTag("t000") + i);
    EXPECT_EQ(CNetwork::addQueryTag(makeTag("more")), 16);
}

}  // namespace
