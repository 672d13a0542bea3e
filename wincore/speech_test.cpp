/*
 * Runs the speech functions against a fake engine that counts starts and stops, keeps the texts it
 * gets and can refuse to start or speak. The engine pointer and the started flag outlive a single
 * test, so the fixture resets both each time. The last test checks the text conversion, which
 * needs no engine.
 */
#include "wincore/speech.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/speech.h"

namespace {

class CFakeSpeech : public CSpeechEngine {
public:
    bool starts = true, accepts = true;
    int startCalls = 0, stopCalls = 0;
    std::vector<std::string> spoken;
    bool start() override {
        ++startCalls;
        return starts;
    }
    void stop() override { ++stopCalls; }
    bool speak(const std::string& text) override {
        spoken.push_back(text);
        return accepts;
    }
};

// Installs the fake for the test and leaves speech stopped and the host engine in place.
class SpeechTest : public ::testing::Test {
protected:
    void SetUp() override { setSpeechEngine(&fake); }
    void TearDown() override {
        // Must come first: speechKill stops whichever engine is set at that moment, and that has
        // to be the fake.
        speechKill();
        setSpeechEngine(nullptr);
    }
    CFakeSpeech fake;
};

TEST_F(SpeechTest, WithoutAnEngineNothingIsSpokenAndSpeakTextReturnsZero) {
    fake.starts = false;
    speechInit();
    EXPECT_EQ(isSpeechAvailable(), 0);
    EXPECT_EQ(speakText("hello"), 0);
    EXPECT_TRUE(fake.spoken.empty());
    // After a failed start there is nothing to stop, so the engine isn't called.
    speechKill();
    EXPECT_EQ(fake.stopCalls, 0);
}

TEST_F(SpeechTest, StartsOnceSpeaksAndStops) {
    speechInit();
    speechInit();
    EXPECT_EQ(fake.startCalls, 1);
    EXPECT_EQ(isSpeechAvailable(), 1);
    EXPECT_EQ(speakText("Cleared for takeoff"), 0);
    fake.accepts = false;
    EXPECT_EQ(speakText("again"), kSpeechFailed);
    EXPECT_EQ(fake.spoken, (std::vector<std::string>{"Cleared for takeoff", "again"}));
    speechKill();
    EXPECT_EQ(fake.stopCalls, 1);
    EXPECT_EQ(isSpeechAvailable(), 0);
    EXPECT_EQ(speakText("gone"), 0);
}

TEST_F(SpeechTest, SpokenTextsAreCutTo1023Characters) {
    speechInit();
    const std::string longText(3000, 'a');
    speakText(longText.c_str());
    // Exactly at the limit, so nothing is cut.
    speakText(std::string(1023, 'b').c_str());
    ASSERT_EQ(fake.spoken.size(), 2u);
    EXPECT_EQ(fake.spoken[0].size(), 1023u);
    EXPECT_EQ(fake.spoken[1].size(), 1023u);
}

TEST(SpeechText, Windows1252BecomesUtf8) {
    EXPECT_EQ(platform::windows1252ToUtf8("Caf\xE9 \x80 \x93x\x94"),
              "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
    // 0x81 has no character in Windows-1252 and becomes the code point of the same number, U+0081.
    EXPECT_EQ(platform::windows1252ToUtf8("\x81"), "\xC2\x81");
}

}  // namespace
