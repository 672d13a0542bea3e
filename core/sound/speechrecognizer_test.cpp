/*
 * The tests climb from plain text to captured sound. Normalizing and grammar building run against
 * a small made-up dictionary, and matching is tested by calling hear directly, so neither needs a
 * model. The rest load the real model, and skip when it is not installed, to check the grammar,
 * the decoding of samples and the whole path from a capture host to the client.
 */
#include "core/sound/speechrecognizer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/sound/testing/spoken_samples.h"
#include "platform/audio.h"
#include "platform/testing/stream_capture.h"

namespace {

struct HeardOnThread : CSpeechRecognitionClient {
    std::vector<std::int32_t> values;
    // Filled in step with values, so the same index gives the thread on which that value arrived.
    std::vector<std::thread::id> threads;
    void onPhraseRecognized(std::int32_t value) override {
        values.push_back(value);
        threads.push_back(std::this_thread::get_id());
    }
};

struct PhraseCase {
    const char* text;
    const char* normalized;
};

TEST(SpeechGrammar, PhrasesAreUpperCaseWordsWithoutPunctuation) {
    const PhraseCase cases[] = {
        {"Request taxi", "REQUEST TAXI"},
        {"  ready,  for departure. ", "READY FOR DEPARTURE"},
        {"Say again?", "SAY AGAIN"},
        {"runway 27-L", "RUNWAY 27 L"},
        {"what's up", "WHAT'S UP"},
        {"...", ""},
        {"", ""},
    };
    // The source text is added to the message because several rows expect the same empty result.
    for (const PhraseCase& c : cases) EXPECT_EQ(normalizedPhrase(c.text), c.normalized) << c.text;
    EXPECT_EQ(normalizedPhrase(nullptr), "");
}

TEST(SpeechGrammar, TheGrammarIsAnAlternativeOfThePhrasesWithKnownWords) {
    // Upper case, because speechGrammar asks about words after normalizing them.
    const std::set<std::string> dictionary{"REQUEST", "TAXI", "READY", "FOR", "DEPARTURE"};
    const auto known = [&](const std::string& word) { return dictionary.count(word) > 0; };
    std::vector<std::string> leftOut;
    // "request TAXI" normalizes to the first phrase and adds no second alternative, while
    // "flurbles" is not in the dictionary and takes its whole phrase out.
    EXPECT_EQ(speechGrammar({"Request taxi.", "Ready for departure!", "Request flurbles", "request TAXI"}, known,
                            &leftOut),
              "#JSGF V1.0;\ngrammar zylvane;\npublic <phrase> = REQUEST TAXI | READY FOR DEPARTURE;\n");
    // The phrase comes back as it was passed in, not in upper case, and the duplicate is not
    // counted as left out.
    EXPECT_EQ(leftOut, std::vector<std::string>{"Request flurbles"});
    // One phrase has an unknown word and the other no word at all, so nothing is left. No list is
    // passed here, which speechGrammar allows.
    EXPECT_EQ(speechGrammar({"flurbles", "?"}, known), "");
    EXPECT_EQ(speechGrammar({}, known), "");
}

bool modelInstalled() {
    // The probe loads the whole model and drops it again; the test that asked then loads its own.
    platform::SpeechDecoder probe;
    return probe.load(platform::kDefaultSpeechModel);
}

// The recognizer with the two requests of a ground call registered by one client.
struct TwoRequests {
    CPocketSphinxRecognizer recognizer;
    HeardOnThread client;
    TwoRequests() {
        // Loads without listening, so no capture device is needed; the test that wants one calls
        // startup itself. The result is not checked, so tests ask modelInstalled first.
        recognizer.load();
        recognizer.addClient(&client);
        recognizer.addPhrase(&client, "Request taxi", 1);
        recognizer.addPhrase(&client, "Ready for departure", 2);
        // The first update builds the grammar, so it is ready to read or decode with as soon as
        // the fixture exists.
        recognizer.update();
    }
};

TEST(PocketSphinxRecognizer, TheGrammarFollowsTheActiveClientsPhrases) {
    if (!modelInstalled()) GTEST_SKIP() << "no speech model";
    // Captures the log line for the phrase left out, which is read back further down.
    ScopedStreamCapture quiet;
    TwoRequests t;
    EXPECT_EQ(t.recognizer.grammar(),
              "#JSGF V1.0;\ngrammar zylvane;\npublic <phrase> = REQUEST TAXI | READY FOR DEPARTURE;\n");
    // A word the dictionary lacks leaves its phrase out.
    t.recognizer.addPhrase(&t.client, "Request zzqxv", 3);
    t.recognizer.update();
    EXPECT_EQ(t.recognizer.grammar().find("ZZQXV"), std::string::npos);
    t.recognizer.addPhrase(&t.client, "Radio check", 4);  // rebuilt: the same phrase is left out again
    t.recognizer.update();
    EXPECT_NE(t.recognizer.grammar().find("RADIO CHECK"), std::string::npos);
    const std::string log = quiet.text();
    // The quotes and the lower case follow the log line, which prints the phrase as it was
    // registered.
    const std::size_t first = log.find("\"Request zzqxv\"");
    EXPECT_NE(first, std::string::npos) << "the phrase left out is logged";
    // Adding "Radio check" forced a second rebuild that left the phrase out again, so a second
    // line would show here if it were not remembered.
    EXPECT_EQ(log.find("\"Request zzqxv\"", first + 1), std::string::npos) << "once";
    t.recognizer.removePhraseByValue(&t.client, 4);
    t.recognizer.removePhraseByValue(&t.client, 1);
    // Phrase 3 is still registered at this point but has an unknown word, so only phrase 2 reaches
    // the grammar.
    t.recognizer.update();
    EXPECT_EQ(t.recognizer.grammar(), "#JSGF V1.0;\ngrammar zylvane;\npublic <phrase> = READY FOR DEPARTURE;\n");
    t.recognizer.deactivateClient(&t.client);
    t.recognizer.update();
    EXPECT_EQ(t.recognizer.grammar(), "");
}

TEST(PocketSphinxRecognizer, AHeardSentenceGoesToTheActiveClientWhileEnabled) {
    // The model is never loaded in this test; hear is called directly and matches against the
    // registry, not the grammar.
    CPocketSphinxRecognizer recognizer("/nonexistent");
    HeardOnThread client, other;
    recognizer.addClient(&client);
    recognizer.addClient(&other);
    recognizer.addPhrase(&client, "Request taxi", 1);
    recognizer.addPhrase(&other, "Ready for departure", 2);
    recognizer.hear("request taxi");
    recognizer.hear("unknown words");
    recognizer.disable();
    // Dropped and not kept: enabling the manager again must not bring it back.
    recognizer.hear("READY FOR DEPARTURE");
    recognizer.enable();
    recognizer.stopClient(&other);
    // The manager is enabled this time, so it is the cleared active flag of the second client that
    // stops the report.
    recognizer.hear("READY FOR DEPARTURE");
    EXPECT_EQ(client.values, std::vector<std::int32_t>{1});
    EXPECT_TRUE(other.values.empty());
}

TEST(PocketSphinxRecognizer, WithoutAModelTheDefaultManagerStays) {
    ScopedStreamCapture quiet;
    CSpeechRecognitionManager* before = gSpeechRecognition;
    // With 0 no recognizer is created, whatever model is installed, and stopSpeechRecognition then
    // has nothing to end.
    startSpeechRecognition(0);
    EXPECT_EQ(gSpeechRecognition, before);
    stopSpeechRecognition();
    EXPECT_EQ(gSpeechRecognition, before);
}

TEST(PocketSphinxRecognizer, DecodesSpokenRequestsAndSilence) {
    if (!modelInstalled()) GTEST_SKIP() << "no speech model";
    const std::vector<std::int16_t> taxi = spokentesting::spokenSamples("request taxi");
    // Guards against an empty or cut-off recording, which would otherwise look like a decoding
    // failure.
    ASSERT_GT(taxi.size(), 16000u);
    TwoRequests t;
    // Normalized first, so the case and spacing of the decoder's text do not matter. Silence is
    // compared as it comes and must give no text at all.
    EXPECT_EQ(normalizedPhrase(t.recognizer.decoder().decode(taxi.data(), taxi.size()).c_str()), "REQUEST TAXI");
    const std::vector<std::int16_t> silence(32000, 0);
    EXPECT_EQ(t.recognizer.decoder().decode(silence.data(), silence.size()), "");
}

// The capture device's audio is decoded on the decoder's thread; the client hears it only
// when the main thread's update hands it over.
TEST(PocketSphinxRecognizer, CapturedSpeechReachesTheClientOnTheMainThread) {
    if (!modelInstalled()) GTEST_SKIP() << "no speech model";
    platform::CaptureAudioHost host;
    host.setCaptureSource(spokentesting::asBytes(spokentesting::spokenSamples("ready for departure")));
    // Set before startup opens the capture device. The inner block then destroys the recognizer
    // before the host is taken away again.
    platform::setAudioHost(&host);
    {
        TwoRequests t;
        t.recognizer.startup();
        ASSERT_TRUE(t.recognizer.decoder().listening());
        const auto start = std::chrono::steady_clock::now();
        // Decoding runs on another thread in real time, so the test polls until the first value
        // arrives and gives up after 20 seconds.
        while (t.client.values.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            host.advance(1600);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Only this call hands a sentence to the client; without it the loop would run to its
            // time limit.
            t.recognizer.update();
        }
        t.recognizer.shutdownHook();
        // Stops the test here if nothing was heard, since front on an empty vector is undefined.
        ASSERT_FALSE(t.client.values.empty());
        EXPECT_EQ(t.client.values.front(), 2);
        EXPECT_EQ(t.client.threads.front(), std::this_thread::get_id());
    }
    platform::setAudioHost(nullptr);
}

}  // namespace
