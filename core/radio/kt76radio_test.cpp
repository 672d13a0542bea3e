/*
 * Drives the keypad through the public controls and reads back code, timer and window text. poll
 * is given its elapsed seconds by hand, so the five-second wait runs without a clock. A new
 * transponder holds code 1200, which the tests use as the value before a commit.
 */
#include "core/radio/kt76radio.h"

#include <gtest/gtest.h>

#include "support/stringsb.h"

namespace {

// A powered KT 76 in standby.
void standBy(CBKXPDRKT76Radio& kt76) {
    kt76.setActive(1);
    kt76.setModeSwitch(CTransponder::kStandby);
    kt76.setOperatingMode(CTransponder::kStandby);
}

std::string codeTextOf(const CBKXPDRKT76Radio& kt76) {
    StringSB text;
    kt76.codeText(text);
    return text.text();
}

TEST(KT76Transponder, TypedDigitsShowAtOnceAndCommitFiveSecondsAfterTheFirstKey) {
    CBKXPDRKT76Radio kt76;
    standBy(kt76);
    kt76.keyDigit(1);
    kt76.keyDigit(2);
    EXPECT_EQ(codeTextOf(kt76), "12");
    EXPECT_EQ(kt76.code(), 1200);  // not yet committed
    kt76.keyDigit(7);
    kt76.clearDigit();
    EXPECT_EQ(codeTextOf(kt76), "12");
    kt76.keyDigit(4);
    float early = 4.9f;
    kt76.poll(early);
    EXPECT_EQ(kt76.code(), 1200);
    // The two polls add up to 5.1 s, just past the entry time counted from the first key.
    float late = 0.2f;
    kt76.poll(late);
    EXPECT_EQ(kt76.code(), 1240);  // the missing places are zeros
    EXPECT_EQ(kt76.entryTimer(), 0);
    EXPECT_EQ(codeTextOf(kt76), "1240");
}

TEST(KT76Transponder, AnotherControlCommitsTheEntryFirstAndOnlyKeysZeroToSevenType) {
    // The typed entry is a lone 3, so a code of 3000 shows that it was committed; selectVFR ends
    // with its own 1200.
    const struct {
        void (*control)(CBKXPDRKT76Radio&);
        int code;
    } cases[] = {
        {[](CBKXPDRKT76Radio& r) { r.ident(); }, 3000},
        {[](CBKXPDRKT76Radio& r) { r.selectVFR(); }, 1200},
        {[](CBKXPDRKT76Radio& r) { r.modeSwitchUp(); }, 3000},
    };
    for (const auto& c : cases) {
        CBKXPDRKT76Radio kt76;
        standBy(kt76);
        kt76.keyDigit(3);
        c.control(kt76);
        EXPECT_EQ(kt76.code(), c.code);
        EXPECT_EQ(kt76.entryTimer(), 0);
    }
    CBKXPDRKT76Radio kt76;
    standBy(kt76);
    kt76.keyDigit(8);
    EXPECT_EQ(kt76.entryTimer(), 0);
    // The mode changes with no entry open, so nothing is waiting to be committed and 1200 stays.
    kt76.setOperatingMode(CTransponder::kOn);
    kt76.keyDigit(5);  // typing is for standby only
    EXPECT_EQ(codeTextOf(kt76), "1200");
}

TEST(KT76Transponder, AnswersItsOwnTagAndRefusesCodesPastTheRange) {
    CBKXPDRKT76Radio kt76;
    char signature[5] = {};
    kt76.classSignature(signature);
    EXPECT_STREQ(signature, "kt76");
    EXPECT_EQ(kt76.setActiveFrequency(CFreq(7778.0)), 0);
    EXPECT_EQ(kt76.code(), 1200);
    // The code is accepted without power, but the window stays blank until the power is on.
    EXPECT_EQ(kt76.setActiveFrequency(CFreq(4321.0)), 1);
    EXPECT_EQ(codeTextOf(kt76), "");  // not powered: no text
    kt76.setActive(1);
    kt76.setOperatingMode(CTransponder::kStandby);
    EXPECT_EQ(codeTextOf(kt76), "4321");
}

}  // namespace
