/*
 * Phrases flow from the registry to the decoder as a JSGF grammar, and heard sentences flow back
 * to the clients. A registry change only marks the grammar stale; the next update rebuilds it and
 * then matches whatever the decoder has heard. Grammar and matching both go through
 * normalizedPhrase, which is what lets a decoded sentence equal a registered phrase. While a
 * recognizer runs, a deferred task calls update, and stopping takes that task away before the
 * recognizer is deleted.
 */
#include "core/sound/speechrecognizer.h"

#include <cstdio>
#include <utility>

#include "core/base/deferred.h"

std::string normalizedPhrase(const char* text) {
    std::string out;
    bool space = false;
    for (const char* c = text ? text : ""; *c; ++c) {
        const unsigned char ch = static_cast<unsigned char>(*c);
        // Only ASCII letters, digits and the apostrophe belong to words. Any other byte separates
        // them, including each byte of a UTF-8 accented letter: "27-L" becomes "27 L".
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '\'') {
            // The space waits until another word begins, so runs of separators shrink to one and
            // none is left at either end.
            if (space && !out.empty()) out += ' ';
            space = false;
            out += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        } else {
            space = true;
        }
    }
    return out;
}

std::string speechGrammar(const std::vector<std::string>& phrases, const std::function<bool(const std::string&)>& known,
                          std::vector<std::string>* leftOut) {
    std::string alternatives;
    std::set<std::string> seen;
    for (const std::string& phrase : phrases) {
        const std::string words = normalizedPhrase(phrase.c_str());
        // Duplicates are judged after normalizing and before the dictionary check, so a phrase
        // with an unknown word is listed once even if it is registered twice. A phrase without
        // words is skipped and not listed.
        if (words.empty() || !seen.insert(words).second) continue;
        bool allKnown = true;
        // For "READY FOR" the first pass takes 0 to 5, the second 6 to 9, and 10 is then past the
        // end. The walk stops at the first unknown word.
        for (std::size_t at = 0; at < words.size() && allKnown;) {
            std::size_t end = words.find(' ', at);
            if (end == std::string::npos) end = words.size();
            allKnown = known(words.substr(at, end - at));
            at = end + 1;
        }
        if (!allKnown) {
            if (leftOut) leftOut->push_back(phrase);
            continue;
        }
        if (!alternatives.empty()) alternatives += " | ";
        alternatives += words;
    }
    // With no phrase left the result is empty, so a rule without alternatives is never written.
    if (alternatives.empty()) return {};
    return "#JSGF V1.0;\ngrammar zylvane;\npublic <phrase> = " + alternatives + ";\n";
}

CPocketSphinxRecognizer::CPocketSphinxRecognizer(std::string modelFolder) : modelFolder_(std::move(modelFolder)) {}

bool CPocketSphinxRecognizer::load() {
    ready_ = decoder_.load(modelFolder_);
    return ready_;
}

void CPocketSphinxRecognizer::startup() {
    // startSpeechRecognition has already loaded the model by the time it gets here, and it is not
    // loaded twice.
    if (!ready_) load();
    if (ready_) decoder_.startListening();
    // Set whether or not the model loaded, so it tells that startup ran and not that anything is
    // listening.
    started_ = 1;
}

void CPocketSphinxRecognizer::shutdownHook() { decoder_.stopListening(); }

bool CPocketSphinxRecognizer::appendPhrase(SClientData* record, SPhraseData* phrase) {
    // Marked whatever the base call answers; a refused change costs one needless rebuild. Several
    // changes between two updates share a single rebuild.
    grammarStale_ = true;
    return CSpeechRecognitionManager::appendPhrase(record, phrase);
}

bool CPocketSphinxRecognizer::removePhrase(SClientData* record, SPhraseData* phrase) {
    grammarStale_ = true;
    return CSpeechRecognitionManager::removePhrase(record, phrase);
}

bool CPocketSphinxRecognizer::removeClientRecord(SClientData* record) {
    grammarStale_ = true;
    return CSpeechRecognitionManager::removeClientRecord(record);
}

bool CPocketSphinxRecognizer::deactivateClientRecord(SClientData* record) {
    // rebuildGrammar skips inactive clients, so clearing the flag takes their phrases out of the
    // grammar although they stay registered.
    grammarStale_ = true;
    return CSpeechRecognitionManager::deactivateClientRecord(record);
}

bool CPocketSphinxRecognizer::stopClientRecord(SClientData* record) {
    grammarStale_ = true;
    return CSpeechRecognitionManager::stopClientRecord(record);
}

void CPocketSphinxRecognizer::rebuildGrammar() {
    grammarStale_ = false;
    std::vector<std::string> phrases;
    SClientDataIter clientIt(&clients());
    while (SClientData* record = clientIt.getItem(true)) {
        if (!record->active) continue;
        SPhraseDataIter phraseIt(&record->phrases);
        while (SPhraseData* phrase = phraseIt.getItem(true)) phrases.emplace_back(phrase->text.text());
    }
    std::vector<std::string> leftOut;
    // The words are checked against the decoder's dictionary, which is why update waits for a
    // loaded model before it calls this.
    grammar_ = speechGrammar(phrases, [this](const std::string& word) { return decoder_.knowsWord(word); }, &leftOut);
    // The set lasts as long as the recognizer, so a phrase left out of every rebuild is logged
    // only the first time.
    for (const std::string& phrase : leftOut)
        if (reportedLeftOut_.insert(phrase).second)
            std::fprintf(stderr, "Zylvane: the phrase \"%s\" has a word speech recognition does not know\n",
                         phrase.c_str());
    // An empty grammar is handed over too, so the decoder does not keep phrases that are gone.
    decoder_.setGrammar(grammar_);
}

void CPocketSphinxRecognizer::update() {
    if (grammarStale_ && ready_) rebuildGrammar();
    // The decoder is drained even while the manager is disabled; hear then drops the sentences,
    // and enabling later does not deliver old speech.
    for (const std::string& sentence : decoder_.takeHeard()) hear(sentence);
}

void CPocketSphinxRecognizer::hear(const std::string& sentence) {
    if (!enabled()) return;
    const std::string heard = normalizedPhrase(sentence.c_str());
    if (heard.empty()) return;
    SClientDataIter clientIt(&clients());
    // The first match in list order wins: if two active clients registered the same phrase, only
    // the earlier record's client is told.
    while (SClientData* record = clientIt.getItem(true)) {
        if (!record->active) continue;
        SPhraseDataIter phraseIt(&record->phrases);
        while (SPhraseData* phrase = phraseIt.getItem(true))
            if (normalizedPhrase(phrase->text.text()) == heard) {
                // The client may unregister itself: nothing of the lists is used after this.
                reportPhrase(record, phrase);
                return;
            }
    }
}

namespace {

CPocketSphinxRecognizer* runningRecognizer = nullptr;
CDeferredTask* speechPass = nullptr;

// Hands what was heard to the clients at each pass of the main loop.
class CSpeechPass : public CDeferredTask {
public:
    CSpeechPass() : CDeferredTask(&runningRecognizer, 0, kNextPass) {}
    bool run() override {
        if (!runningRecognizer) {
            // Forgotten here, so that no later code reaches this task through the pointer once its
            // recognizer is gone.
            speechPass = nullptr;
            return false;
        }
        runningRecognizer->update();
        return true;
    }
};

}  // namespace

void startSpeechRecognition(int use) {
    if (use == 1 && !runningRecognizer) {
        auto* recognizer = new CPocketSphinxRecognizer;
        // The recognizer became the current manager when it was constructed, so a failure of
        // either step has to delete it.
        if (recognizer->load() && recognizer->decoder().startListening()) {
            runningRecognizer = recognizer;
            if (deferredTaskManager) {
                speechPass = new CSpeechPass;
                if (!deferredTaskManager->addTask(speechPass)) {
                    delete speechPass;
                    speechPass = nullptr;
                }
            }
        } else {
            delete recognizer;  // the default manager is current again
        }
    }
    // Reached whatever `use` is, so the default manager is started as well when no recognizer
    // stands.
    if (gSpeechRecognition) gSpeechRecognition->startup();
}

void stopSpeechRecognition() {
    if (!runningRecognizer) return;
    // The task is disposed of here only if the task manager confirms that it gave it up.
    if (speechPass && deferredTaskManager && deferredTaskManager->removeTask(speechPass)) speechPass->dispose();
    speechPass = nullptr;
    CPocketSphinxRecognizer* recognizer = runningRecognizer;
    // Cleared before the shutdown and the delete, so a pass run from then on finds null and not a
    // dying recognizer.
    runningRecognizer = nullptr;
    recognizer->shutdownHook();
    delete recognizer;
}
