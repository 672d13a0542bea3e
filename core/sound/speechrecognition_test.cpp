/*
 * These tests drive the base manager's registry directly, with no recognizer behind it. Registry
 * steps sit in a table: for each row a fresh manager and two clients are set up, one step is run,
 * and phraseValues reads both clients' phrases back as text to compare. The other tests cover what
 * that text cannot show: the active flag, delivery to a client, copying of the text and freeing. A
 * manager constructed here also becomes gSpeechRecognition until it is destroyed, so each test has
 * to let its manager go before the next relies on the default one.
 */
#include "core/sound/speechrecognition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps each delivery in order of arrival, so a test can tell one report from none or from two.
struct HeardValues : CSpeechRecognitionClient {
    std::vector<std::int32_t> values;
    void onPhraseRecognized(std::int32_t value) override { values.push_back(value); }
};

// The values of a client's phrases, in order; "-" when it is not registered.
std::string phraseValues(CSpeechRecognitionManager& manager, const CSpeechRecognitionClient* client) {
    CSpeechRecognitionManager::SClientData* record = manager.findClient(client);
    // The dash keeps an unregistered client apart from a registered one without phrases, which
    // gives the empty string.
    if (!record) return "-";
    std::string out;
    CSpeechRecognitionManager::SPhraseDataIter it(&record->phrases);
    while (CSpeechRecognitionManager::SPhraseData* phrase = it.getItem(true)) {
        if (!out.empty()) out += ',';
        // Two phrases that share a value still differ here by their text: "ONE" and "TWO" under 5
        // read "ONE=5,TWO=5".
        out += std::string(phrase->text.text()) + '=' + std::to_string(phrase->value);
    }
    return out;
}

TEST(SpeechRecognitionManager, TheDefaultManagerIsCurrentAndEnabled) {
    ASSERT_EQ(gSpeechRecognition, defaultSpeechRecognition());
    EXPECT_TRUE(gSpeechRecognition->enabled());
    // Neither call has a result to check; the test asks only that the default manager takes both
    // without failing.
    gSpeechRecognition->startup();
    gSpeechRecognition->shutdownHook();
}

TEST(SpeechRecognitionManager, ANewManagerIsCurrentUntilItGoes) {
    {
        // The inner block ends the manager's life before the last expectation, which looks at what
        // its destructor left as current.
        CSpeechRecognitionManager manager;
        EXPECT_EQ(gSpeechRecognition, &manager);
    }
    EXPECT_EQ(gSpeechRecognition, defaultSpeechRecognition());
}

// One step on the registry and what follows: the call's answer, then each client's phrases.
struct RegistryCase {
    // Shown by SCOPED_TRACE when a row fails, since the expectations themselves do not say which
    // row they belong to.
    const char* what;
    // Plain function pointers, so a row's lambdas cannot capture; they reach the manager, the
    // first client and the second only through these parameters.
    void (*before)(CSpeechRecognitionManager&, HeardValues&, HeardValues&);
    bool (*step)(CSpeechRecognitionManager&, HeardValues&, HeardValues&);
    bool answer;
    // In the form phraseValues gives: "" means registered without phrases, "-" means not
    // registered.
    const char* firstPhrases;
    const char* secondPhrases;
};

void firstWithTwoPhrases(CSpeechRecognitionManager& m, HeardValues& a, HeardValues&) {
    m.addClient(&a);
    m.addPhrase(&a, "REQUEST TAXI", 1);
    m.addPhrase(&a, "READY", 2);
}

// Two phrases share the value 5, so a removal by value has to choose between them: removing 5 once
// must leave "TWO=5,THREE=6".
void firstSharingAValue(CSpeechRecognitionManager& m, HeardValues& a, HeardValues&) {
    m.addClient(&a);
    m.addPhrase(&a, "ONE", 5);
    m.addPhrase(&a, "TWO", 5);
    m.addPhrase(&a, "THREE", 6);
}

void nothingBefore(CSpeechRecognitionManager&, HeardValues&, HeardValues&) {}

const RegistryCase kRegistryCases[] = {
    {"a null client is refused", nothingBefore,
     [](CSpeechRecognitionManager& m, HeardValues&, HeardValues&) { return m.addClient(nullptr); }, false, "-", "-"},
    {"a new client has no phrases", nothingBefore,
     [](CSpeechRecognitionManager& m, HeardValues& a, HeardValues&) { return m.addClient(&a); }, true, "", "-"},
    {"adding a client again drops its phrases", firstWithTwoPhrases,
     [](CSpeechRecognitionManager& m, HeardValues& a, HeardValues&) { return m.addClient(&a); }, true, "", "-"},
    {"a phrase for an unregistered client", firstWithTwoPhrases,
     [](CSpeechRecognitionManager& m, HeardValues&, HeardValues& b) { return m.addPhrase(&b, "X", 1); }, false,
     "REQUEST TAXI=1,READY=2", "-"},
    {"removing by value takes only the first", firstSharingAValue,
     [](CSpeechRecognitionManager& m, HeardValues& a, HeardValues&) { return m.removePhraseByValue(&a, 5); }, true,
     "TWO=5,THREE=6", "-"},
    {"removing a value nobody has", firstSharingAValue,
     [](CSpeechRecognitionManager& m, HeardValues& a, HeardValues&) { return m.removePhraseByValue(&a, 7); }, false,
     "ONE=5,TWO=5,THREE=6", "-"},
    {"removing all phrases keeps the client", firstSharingAValue,
     [](CSpeechRecognitionManager& m, HeardValues& a, HeardValues&) {
         // removeAllPhrases returns nothing, so the lambda supplies the answer itself. The row is
         // really checked by its phrases column, where "" and not "-" shows that the client is
         // still registered.
         m.removeAllPhrases(&a);
         return true;
     },
     true, "", "-"},
    {"removing a client", firstWithTwoPhrases,
     [](CSpeechRecognitionManager& m, HeardValues& a, HeardValues&) { return m.removeClient(&a); }, true, "-", "-"},
    {"removing an unregistered client", firstWithTwoPhrases,
     [](CSpeechRecognitionManager& m, HeardValues&, HeardValues& b) { return m.removeClient(&b); }, false,
     "REQUEST TAXI=1,READY=2", "-"},
    {"the second client's phrases stay its own", firstWithTwoPhrases,
     [](CSpeechRecognitionManager& m, HeardValues&, HeardValues& b) {
         // The phrase is added only if the client was, so a true answer needs both calls to
         // succeed.
         return m.addClient(&b) && m.addPhrase(&b, "HOLD", 9);
     },
     true, "REQUEST TAXI=1,READY=2", "HOLD=9"},
    {"deactivating an unregistered client", nothingBefore,
     [](CSpeechRecognitionManager& m, HeardValues& a, HeardValues&) { return m.deactivateClient(&a); }, false, "-",
     "-"},
    {"stopping an unregistered client", nothingBefore,
     [](CSpeechRecognitionManager& m, HeardValues& a, HeardValues&) { return m.stopClient(&a); }, false, "-", "-"},
};

TEST(SpeechRecognitionManager, RegistryStepsChangeWhatTheyShouldAndNothingElse) {
    for (const RegistryCase& c : kRegistryCases) {
        SCOPED_TRACE(c.what);
        CSpeechRecognitionManager manager;
        // Declared after the manager, the clients are destroyed before it while records may still
        // hold their addresses. A manager whose destructor called its clients would fail here.
        HeardValues first, second;
        c.before(manager, first, second);
        EXPECT_EQ(c.step(manager, first, second), c.answer);
        EXPECT_EQ(phraseValues(manager, &first), c.firstPhrases);
        EXPECT_EQ(phraseValues(manager, &second), c.secondPhrases);
        // Two clients can account for at most two records. phraseValues looks only at the record
        // findClient returns, so a surplus one would show up here alone.
        EXPECT_LE(manager.clients().count(), 2u);
    }
}

TEST(SpeechRecognitionManager, AddingAClientTwiceLeavesOneRecord) {
    CSpeechRecognitionManager manager;
    HeardValues client;
    manager.addClient(&client);
    manager.addClient(&client);
    // The table's limit of two would let a duplicate of a single client pass; this asks for
    // exactly one.
    EXPECT_EQ(manager.clients().count(), 1u);
}

TEST(SpeechRecognitionManager, DeactivatingOrStoppingClearsTheActiveFlagOnly) {
    CSpeechRecognitionManager manager;
    HeardValues a, b;
    manager.addClient(&a);
    manager.addClient(&b);
    manager.addPhrase(&a, "TAXI", 1);
    EXPECT_EQ(manager.findClient(&a)->active, 1);
    EXPECT_TRUE(manager.deactivateClient(&a));
    EXPECT_TRUE(manager.stopClient(&b));
    // Both records are still found after the calls, so neither call unregisters its client. The
    // pointers are used without a null check, and a missing record would crash the test.
    EXPECT_EQ(manager.findClient(&a)->active, 0);
    EXPECT_EQ(manager.findClient(&b)->active, 0);
    EXPECT_EQ(phraseValues(manager, &a), "TAXI=1");
}

TEST(SpeechRecognitionManager, AReportedPhraseHandsItsValueToItsClient) {
    CSpeechRecognitionManager manager;
    HeardValues client;
    manager.addClient(&client);
    manager.addPhrase(&client, "READY FOR DEPARTURE", 2);
    CSpeechRecognitionManager::SClientData* record = manager.findClient(&client);
    // Of these three calls just this one has both a record and a phrase. The two with a null must
    // be ignored, so the client ends with a single 2.
    manager.reportPhrase(record, record->phrases.first());
    manager.reportPhrase(nullptr, record->phrases.first());
    manager.reportPhrase(record, nullptr);
    EXPECT_EQ(client.values, std::vector<std::int32_t>{2});
}

TEST(SpeechRecognitionManager, EnableAndDisableSwitchTheFlag) {
    CSpeechRecognitionManager manager;
    EXPECT_TRUE(manager.disable());
    EXPECT_FALSE(manager.enabled());
    EXPECT_TRUE(manager.enable());
    EXPECT_TRUE(manager.enabled());
}

TEST(SpeechRecognitionManager, ThePhraseTextIsTheManagersOwnCopy) {
    CSpeechRecognitionManager manager;
    HeardValues client;
    manager.addClient(&client);
    std::string text = "SAY AGAIN";
    manager.addPhrase(&client, text.c_str(), 3);
    // The assignment changes or replaces the buffer whose address addPhrase was given, so a
    // manager that kept the pointer would no longer read "SAY AGAIN".
    text = "CHANGED";
    EXPECT_EQ(phraseValues(manager, &client), "SAY AGAIN=3");
}

// Run under the leak checker: every record and text registered here is freed by the manager.
TEST(SpeechRecognitionManager, DestroyingTheManagerFreesEveryClientAndPhrase) {
    HeardValues a, b;
    auto* manager = new CSpeechRecognitionManager;
    manager->addClient(&a);
    manager->addClient(&b);
    // Odd numbers go to a and even ones to b, ten phrases each, so both records own several texts
    // when the manager is deleted.
    for (int i = 0; i < 20; ++i) manager->addPhrase(i % 2 ? &a : &b, "A LONG ENOUGH PHRASE TO LIVE ON THE HEAP", i);
    delete manager;
    EXPECT_EQ(gSpeechRecognition, defaultSpeechRecognition());
}

}  // namespace
