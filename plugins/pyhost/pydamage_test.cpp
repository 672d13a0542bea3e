/*
 * Calls the zylsdk methods as a script would and compares the repr of each result, along with a
 * text log of what the fake entries received. The entries share damageHost, which SetUp renews
 * before installing them. Its vehicle flag switches the damage entries between real answers and
 * zeros. The card entries return values that differ from one another, so a test sees both that the
 * arguments arrived and that the answer came back.
 */
#include "plugins/pyhost/pydamage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// A user vehicle that may be there or not, damage by entry, and a card library that notes
// every event record in hex.
struct DamageFakeHost {
    bool vehicle = true;
    int repairs = 0;
    std::vector<std::string> calls;
};
DamageFakeHost damageHost;

std::int32_t needsRepair() { return damageHost.vehicle ? 1 : 0; }
std::int32_t repair() {
    // Counts only repairs with a vehicle present, so the second test can call RepairUser again
    // without one and still find 1.
    if (damageHost.vehicle) ++damageHost.repairs;
    return damageHost.vehicle ? 1 : 0;
}
template <int Entry>
float damage() {
    // Gives each entry its own value, which shows up a method wired to the wrong one: the first
    // gives 0.125, the next 0.25, and so on to 0.75 for the wheels. This relies on the six entry
    // numbers being consecutive. Multiples of 0.125 are exact in float and double, so their repr
    // stays short.
    return damageHost.vehicle ? 0.125f * static_cast<float>(Entry - kHostReportAllDamage + 1) : 0.0f;
}
std::int32_t speak(const char* text) {
    // Logs the length instead of the text, which is enough to show where a long text was cut.
    damageHost.calls.push_back("speak " + std::to_string(std::strlen(text)));
    return 1;
}
std::int32_t available() { return 1; }
std::int32_t sendEvent(const std::uint8_t* record) {
    // Eight pairs of digits, seven spaces and the end mark need 24 characters.
    char hex[32];
    std::snprintf(hex, sizeof hex, "%02x %02x %02x %02x %02x %02x %02x %02x", record[0], record[1], record[2],
                  record[3], record[4], record[5], record[6], record[7]);
    damageHost.calls.emplace_back(hex);
    return 9;
}
std::int32_t sendPH(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e) {
    damageHost.calls.push_back("ph " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                               std::to_string(d) + " " + std::to_string(e));
    // The sum of the first and last arguments shows that both ends of the list arrived: 1 and 5
    // give 6.
    return a + e;
}
std::int32_t sendQP(std::int32_t a) {
    damageHost.calls.push_back("qp " + std::to_string(a));
    return -a;
}

class DamageTest : public ZylsdkModuleTest {
protected:
    // The EpicAvailable entry is left unset on purpose of the second test, which expects 0 for it,
    // while speech is reported as available.
    void SetUp() override {
        damageHost = DamageFakeHost{};
        setEntry(kHostUserNeedsRepair, needsRepair);
        setEntry(kHostRepairUser, repair);
        setEntry(kHostReportAllDamage, damage<kHostReportAllDamage>);
        setEntry(kHostReportRotorDamage, damage<kHostReportRotorDamage>);
        setEntry(kHostReportPropellerDamage, damage<kHostReportPropellerDamage>);
        setEntry(kHostReportEngineDamage, damage<kHostReportEngineDamage>);
        setEntry(kHostReportWingDamage, damage<kHostReportWingDamage>);
        setEntry(kHostReportWheelDamage, damage<kHostReportWheelDamage>);
        setEntry(kHostTextToSpeech, speak);
        setEntry(kHostTextToSpeechAvailable, available);
        setEntry(kHostEpicSendEvent, sendEvent);
        setEntry(kHostEpicSendPH, sendPH);
        setEntry(kHostEpicSendQP, sendQP);
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("import zylsdk\n"));
    }
    // The repr of a zylsdk call.
    std::string eval(const std::string& call) { return reprOf("zylsdk." + call); }
};

TEST_F(DamageTest, AnEventDictionaryBecomesTheCardsEightBytes) {
    // Each row pairs a dictionary with the record it must become. In the second, cmd 258 is 0x102
    // and keeps its low byte 02. Further down, a text for next reads as 0, 4.9 for cmd is cut to
    // 4, and a list in place of the dictionary gives eight zeros.
    const std::pair<const char*, const char*> rows[] = {
        {"{'next': 1, 'cmd': 2, 'data': [1, 2, 3, 4, 5, 6]}", "01 02 01 02 03 04 05 06"},
        {"{'next': 1, 'cmd': 258, 'data': [255, 256, -1, 0x1234, 0, 7]}", "01 02 ff 00 ff 34 00 07"},
        {"{'cmd': 2, 'data': [1, 2, 3, 4, 5, 6, 7, 8]}", "00 02 01 02 03 04 05 06"},
        // Missing, short or no lists: zeros for the bytes they lack.
        {"{'next': 3, 'cmd': 4}", "03 04 00 00 00 00 00 00"},
        {"{'next': 3, 'cmd': 4, 'data': [9, 8]}", "03 04 09 08 00 00 00 00"},
        {"{'next': 3, 'cmd': 4, 'data': (9, 8)}", "03 04 00 00 00 00 00 00"},
        {"{'next': 'x', 'cmd': 4.9}", "00 04 00 00 00 00 00 00"},
        {"[]", "00 00 00 00 00 00 00 00"},
    };
    for (const auto& [dict, bytes] : rows) {
        // Clearing the log for each row lets the comparison demand exactly one record.
        damageHost.calls.clear();
        EXPECT_EQ(eval(std::string("EpicSendEvent(") + dict + ")"), "9") << dict;
        EXPECT_EQ(damageHost.calls, std::vector<std::string>{bytes}) << dict;
    }
    damageHost.calls.clear();
    // The bad item follows a good one, so the empty log below proves that nothing is sent once any
    // item fails.
    EXPECT_EQ(eval("EpicSendEvent({'data': [1, 'two']})"), "<TypeError>");
    EXPECT_EQ(eval("EpicSendEvent({'data': [1.5]})"), "<TypeError>");
    EXPECT_TRUE(damageHost.calls.empty());
    EXPECT_EQ(eval("EpicSendPH(1, 2, 3, 4, 5)"), "6");
    EXPECT_EQ(eval("EpicSendQP(7)"), "-7");
    EXPECT_EQ(damageHost.calls, (std::vector<std::string>{"ph 1 2 3 4 5", "qp 7"}));
}

TEST_F(DamageTest, DamageAndSpeechComeFromTheUserVehicleAndTheVoice) {
    const std::pair<const char*, const char*> rows[] = {
        {"UserNeedsRepair()", "1"},         {"ReportAllDamage()", "0.125"},   {"ReportRotorDamage()", "0.25"},
        {"ReportPropellerDamage()", "0.375"}, {"ReportEngineDamage()", "0.5"}, {"ReportWingDamage()", "0.625"},
        {"ReportWheelDamage()", "0.75"},    {"TextToSpeechAvailable()", "1"}, {"EpicAvailable()", "0"},
        {"RepairUser()", "None"},           {"TextToSpeech('x' * 2000)", "None"},
    };
    for (const auto& [call, shown] : rows) EXPECT_EQ(eval(call), shown) << call;
    EXPECT_EQ(damageHost.repairs, 1);
    // The speech buffer of 1023 bytes includes the end mark, which leaves 1022 for the text.
    EXPECT_EQ(damageHost.calls, std::vector<std::string>{"speak 1022"});
    // From here on the same calls must answer zeros, still without raising an error.
    damageHost.vehicle = false;
    EXPECT_EQ(eval("ReportAllDamage()"), "0.0");
    EXPECT_EQ(eval("UserNeedsRepair()"), "0");
    EXPECT_EQ(eval("RepairUser()"), "None");
    EXPECT_EQ(damageHost.repairs, 1);
    // Wrong counts and types must fail while the arguments are parsed.
    for (const char* call : {"ReportAllDamage(1)", "TextToSpeech(5)", "EpicSendPH(1, 2, 3, 4)", "EpicSendQP()"})
        EXPECT_EQ(eval(call), "<TypeError>") << call;
}

}  // namespace
