// Speech to text over PocketSphinx: a model and a grammar in, heard sentences out. Audio comes
// from the capture device (16 kHz mono 16-bit) and is decoded on a thread of its own; what it
// hears waits in a queue until the main thread takes it, so no caller code runs on the audio
// or decoding threads.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

struct ps_decoder_s;

namespace platform {

inline constexpr int kSpeechRate = 16000;
// Where Debian's pocketsphinx-en-us puts the US English model.
inline constexpr const char* kDefaultSpeechModel = "/usr/share/pocketsphinx/model/en-us";

class SpeechDecoder {
public:
    SpeechDecoder();
    SpeechDecoder(const SpeechDecoder&) = delete;
    SpeechDecoder& operator=(const SpeechDecoder&) = delete;
    ~SpeechDecoder();

    // The acoustic model and dictionary of a model folder; false when they do not load.
    bool load(const std::string& modelFolder);
    bool loaded() const { return decoder_ != nullptr; }
    // Whether the dictionary has the word (any case).
    bool knowsWord(const std::string& word);
    // A JSGF grammar whose public rule is what can be heard; empty: nothing can.
    bool setGrammar(const std::string& jsgf);

    // Decodes a whole recording at once; the sentence heard, empty for none.
    std::string decode(const std::int16_t* samples, std::size_t count);

    // Opens the capture device and decodes what it records on the decoding thread.
    bool startListening();
    void stopListening();
    bool listening() const { return thread_.joinable(); }

    // The sentences heard since the last call, oldest first (main thread).
    std::vector<std::string> takeHeard();

private:
    void listen();
    // Feeds samples to the running utterance; a finished utterance's sentence is queued.
    void feed(const std::int16_t* samples, std::size_t count);
    void restartUtterance();

    ps_decoder_s* decoder_ = nullptr;
    std::mutex decoderMutex_;  // the decoder and its grammar
    bool hasGrammar_ = false;
    bool inUtterance_ = false;
    bool heardSpeech_ = false;

    std::mutex heardMutex_;
    std::vector<std::string> heard_;

    LoopingAudioBuffer loop_;
    std::vector<std::uint8_t> loopBytes_;
    std::unique_ptr<AudioStream> capture_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace platform
