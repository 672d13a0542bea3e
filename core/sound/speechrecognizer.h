// The manager that listens: the active clients' phrases make the decoder's grammar, and each
// sentence the decoder hears is reported, on the main thread, to the client whose phrase it is.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/sound/speechrecognition.h"
#include "platform/speechdecoder.h"

// A phrase as the grammar and the matching see it: upper case, punctuation dropped, words
// separated by single spaces.
std::string normalizedPhrase(const char* text);
// The JSGF grammar of the phrases whose every word `known` accepts; empty when none is left.
// `leftOut` gets each phrase left out.
std::string speechGrammar(const std::vector<std::string>& phrases, const std::function<bool(const std::string&)>& known,
                          std::vector<std::string>* leftOut = nullptr);

class CPocketSphinxRecognizer : public CSpeechRecognitionManager {
public:
    // The model folder is loaded by `startup`.
    explicit CPocketSphinxRecognizer(std::string modelFolder = platform::kDefaultSpeechModel);

    // Loads the model and starts listening; false when either fails.
    bool load();
    void startup() override;
    void shutdownHook() override;
    bool appendPhrase(SClientData* record, SPhraseData* phrase) override;
    bool removePhrase(SClientData* record, SPhraseData* phrase) override;
    bool removeClientRecord(SClientData* record) override;
    bool deactivateClientRecord(SClientData* record) override;
    bool stopClientRecord(SClientData* record) override;

    // Main thread, once a frame: rebuilds the grammar when phrases changed, then reports what
    // was heard since.
    void update();
    // Reports a heard sentence to the active client whose phrase it is (while enabled).
    void hear(const std::string& sentence);
    // The grammar as it was last given to the decoder.
    const std::string& grammar() const { return grammar_; }
    platform::SpeechDecoder& decoder() { return decoder_; }
    bool ready() const { return ready_; }

private:
    void rebuildGrammar();

    std::string modelFolder_;
    platform::SpeechDecoder decoder_;
    bool ready_ = false;
    bool grammarStale_ = true;
    std::string grammar_;
    std::set<std::string> reportedLeftOut_;
};

// Puts a recognizer in the default manager's place when `use` is set and the model and the
// capture device open; otherwise the default manager stays. Then starts the current manager.
void startSpeechRecognition(int use);
// Ends the recognizer, if one was started; the default manager is current again.
void stopSpeechRecognition();
