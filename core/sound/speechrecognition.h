// The registry of spoken commands: each client registers phrases with a value, and a
// recognizer hands a heard phrase's value back to its client. This base keeps the registry and
// hears nothing; a recognizer derives from it and takes its place as the current manager.
#pragma once
#include <cstdint>

#include "support/dslist.h"
#include "support/stringsb.h"

// What listens for phrases: told the value of the phrase it registered.
class CSpeechRecognitionClient {
public:
    virtual ~CSpeechRecognitionClient() = default;
    virtual void onPhraseRecognized(std::int32_t value) = 0;
};

class CSpeechRecognitionManager {
public:
    struct SPhraseData {
        StringSB text;
        std::int32_t value = 0;
    };
    class SPhraseDataList : public DSTypedList<SPhraseData> {
        using DSTypedList::DSTypedList;
    };
    class SPhraseDataIter : public DSTypedIter<SPhraseData> {
        using DSTypedIter::DSTypedIter;
    };

    struct SClientData {
        CSpeechRecognitionClient* client = nullptr;
        SPhraseDataList phrases;
        std::uint8_t active = 1;
    };
    class SClientDataList : public DSTypedList<SClientData> {
        using DSTypedList::DSTypedList;
    };
    class SClientDataIter : public DSTypedIter<SClientData> {
        using DSTypedIter::DSTypedIter;
    };

    // A manager other than the default one becomes the current manager.
    CSpeechRecognitionManager();
    CSpeechRecognitionManager(const CSpeechRecognitionManager&) = delete;
    CSpeechRecognitionManager& operator=(const CSpeechRecognitionManager&) = delete;
    virtual ~CSpeechRecognitionManager();

    virtual void startup();
    virtual void shutdownHook();
    virtual bool disable();
    virtual bool enable();
    virtual bool appendPhrase(SClientData* record, SPhraseData* phrase);
    virtual bool appendClient(SClientData* record);
    // Any earlier registration of the client goes, phrases and all.
    virtual bool addClient(CSpeechRecognitionClient* client);
    virtual bool removePhrase(SClientData* record, SPhraseData* phrase);
    virtual bool removeClientRecord(SClientData* record);
    virtual bool removeClient(CSpeechRecognitionClient* client);
    virtual bool deactivateClientRecord(SClientData* record);
    virtual bool deactivateClient(CSpeechRecognitionClient* client);
    virtual bool stopClientRecord(SClientData* record);
    virtual bool stopClient(CSpeechRecognitionClient* client);
    virtual bool addPhrase(CSpeechRecognitionClient* client, const char* text, std::int32_t value);
    // Only the first phrase with that value goes.
    virtual bool removePhraseByValue(CSpeechRecognitionClient* client, std::int32_t value);
    virtual void removeAllPhrases(CSpeechRecognitionClient* client);
    virtual void reportPhrase(SClientData* record, SPhraseData* phrase);
    virtual SClientData* findClient(const CSpeechRecognitionClient* client);
    virtual SClientData* newClientRecord(CSpeechRecognitionClient* client);
    virtual SPhraseData* newPhraseRecord(SClientData* record, const char* text, std::int32_t value);

    bool enabled() const { return enabled_ != 0; }
    SClientDataList& clients() { return clients_; }

protected:
    std::uint8_t started_ = 0;
    std::uint8_t enabled_ = 1;
    std::uint8_t stopping_ = 0;

private:
    SClientDataList clients_;
};

// The current manager; never null while the program runs.
extern CSpeechRecognitionManager* gSpeechRecognition;
// The manager that stands when no recognizer does.
CSpeechRecognitionManager* defaultSpeechRecognition();
