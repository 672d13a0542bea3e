/*
 * Keeps the registered clients and their phrases, and passes a recognized phrase to its client as
 * a number. gSpeechRecognition names the manager in use: a newly built one takes over, and the
 * default one steps in when that one is destroyed. The manager owns the client and phrase records
 * but not the clients; the removal steps unlink a record first, and their callers then delete it.
 */
#include "core/sound/speechrecognition.h"

#include <new>

// Null before any constructor runs, so managers built during static construction can test it.
CSpeechRecognitionManager* gSpeechRecognition = nullptr;

namespace {

// Built in place and never destroyed, like the default sound engine: clients that outlive
// other statics may still unregister at exit.
alignas(CSpeechRecognitionManager) unsigned char defaultManagerStorage[sizeof(CSpeechRecognitionManager)];
// Lets the constructor and destructor recognise the default manager by address. Calling
// defaultSpeechRecognition() in the constructor would re-enter the static initialisation that is
// running it.
const void* const defaultManagerAddress = defaultManagerStorage;

}  // namespace

// Built on the first call, so static constructors elsewhere may call it before this file's own
// statics exist.
CSpeechRecognitionManager* defaultSpeechRecognition() {
    static CSpeechRecognitionManager* const manager = new (defaultManagerStorage) CSpeechRecognitionManager;
    return manager;
}

namespace {
// The default manager exists from static construction on.
[[maybe_unused]] CSpeechRecognitionManager* const defaultAtStart = defaultSpeechRecognition();
}  // namespace

CSpeechRecognitionManager::CSpeechRecognitionManager() {
    // The default manager takes the pointer only if it is empty; any other always takes it. A
    // custom manager built earlier thus stays in use.
    if (!gSpeechRecognition || this != defaultManagerAddress) gSpeechRecognition = this;
}

CSpeechRecognitionManager::~CSpeechRecognitionManager() {
    while (SClientData* record = clients_.first()) {
        // If removal by client fails, the record is unlinked directly; otherwise first() would
        // return it forever.
        if (!removeClient(record->client)) delete clients_.remove(record);
    }
    // Falls back to the default manager, not to the one in use before; the default itself leaves
    // null.
    if (gSpeechRecognition == this)
        gSpeechRecognition = this != defaultManagerAddress ? defaultSpeechRecognition() : nullptr;
}

void CSpeechRecognitionManager::startup() {}
void CSpeechRecognitionManager::shutdownHook() {}

bool CSpeechRecognitionManager::disable() {
    enabled_ = 0;
    return true;
}

bool CSpeechRecognitionManager::enable() {
    enabled_ = 1;
    return true;
}

bool CSpeechRecognitionManager::appendPhrase(SClientData* record, SPhraseData* phrase) {
    record->phrases.append(phrase);
    return true;
}

bool CSpeechRecognitionManager::appendClient(SClientData* record) {
    clients_.append(record);
    return true;
}

bool CSpeechRecognitionManager::addClient(CSpeechRecognitionClient* client) {
    if (!client) return false;
    // Adding a client again drops its old record and phrases, so findClient never has two records
    // to choose from.
    removeClient(client);
    return appendClient(newClientRecord(client));
}

// Only unlinks; the phrase stays valid until the caller deletes it.
bool CSpeechRecognitionManager::removePhrase(SClientData* record, SPhraseData* phrase) {
    record->phrases.remove(phrase);
    return true;
}

bool CSpeechRecognitionManager::removeClientRecord(SClientData* record) {
    clients_.remove(record);
    return true;
}

bool CSpeechRecognitionManager::removeClient(CSpeechRecognitionClient* client) {
    SClientData* record = findClient(client);
    if (!record) return false;
    // Must come before the client record is unlinked, because removeAllPhrases looks the client up
    // again.
    removeAllPhrases(client);
    // Phrases removeAllPhrases could not reach (a derived removePhraseByValue may refuse).
    while (SPhraseData* phrase = record->phrases.first()) {
        removePhrase(record, phrase);
        delete phrase;
    }
    removeClientRecord(record);
    delete record;
    return true;
}

// Clears the flag but keeps the record and its phrases.
bool CSpeechRecognitionManager::deactivateClientRecord(SClientData* record) {
    record->active = 0;
    return true;
}

bool CSpeechRecognitionManager::deactivateClient(CSpeechRecognitionClient* client) {
    SClientData* record = findClient(client);
    return record && deactivateClientRecord(record);
}

bool CSpeechRecognitionManager::stopClientRecord(SClientData* record) {
    record->active = 0;
    return true;
}

bool CSpeechRecognitionManager::stopClient(CSpeechRecognitionClient* client) {
    SClientData* record = findClient(client);
    return record && stopClientRecord(record);
}

// Values are not checked for duplicates; removePhraseByValue takes out one match per call.
bool CSpeechRecognitionManager::addPhrase(CSpeechRecognitionClient* client, const char* text, std::int32_t value) {
    SClientData* record = findClient(client);
    if (!record) return false;
    return appendPhrase(record, newPhraseRecord(record, text, value));
}

bool CSpeechRecognitionManager::removePhraseByValue(CSpeechRecognitionClient* client, std::int32_t value) {
    SClientData* record = findClient(client);
    if (!record) return false;
    SPhraseDataIter it(&record->phrases);
    while (SPhraseData* phrase = it.getItem(true)) {
        if (phrase->value != value) continue;
        removePhrase(record, phrase);
        delete phrase;
        // Leaves at once, so the iterator is not used after the list has changed.
        return true;
    }
    return false;
}

void CSpeechRecognitionManager::removeAllPhrases(CSpeechRecognitionClient* client) {
    SClientData* record = findClient(client);
    if (!record) return;
    // Removes by the first phrase's value, one per pass, so duplicates go too. A refusal ends the
    // loop, which would otherwise spin on the same phrase.
    while (SPhraseData* phrase = record->phrases.first())
        if (!removePhraseByValue(client, phrase->value)) break;
}

void CSpeechRecognitionManager::reportPhrase(SClientData* record, SPhraseData* phrase) {
    if (!record || !phrase || !record->client) return;
    // Keep this call last: the client may unregister inside it, which frees both records.
    record->client->onPhraseRecognized(phrase->value);
}

CSpeechRecognitionManager::SClientData* CSpeechRecognitionManager::findClient(const CSpeechRecognitionClient* client) {
    SClientDataIter it(&clients_);
    while (SClientData* record = it.getItem(true))
        if (record->client == client) return record;
    return nullptr;
}

CSpeechRecognitionManager::SClientData* CSpeechRecognitionManager::newClientRecord(CSpeechRecognitionClient* client) {
    auto* record = new SClientData;
    record->client = client;
    return record;
}

CSpeechRecognitionManager::SPhraseData* CSpeechRecognitionManager::newPhraseRecord(SClientData*, const char* text,
                                                                                   std::int32_t value) {
    auto* phrase = new SPhraseData;
    // A null text is stored as an empty one.
    phrase->text = text ? text : "";
    phrase->value = value;
    return phrase;
}
