#include "platform/speechdecoder.h"

#include <pocketsphinx.h>

#include <chrono>
#include <cstring>

namespace platform {

namespace {

constexpr const char* kSearchName = "zylvane";
// Four seconds of capture: far more than the decoding thread falls behind between reads.
constexpr std::uint32_t kLoopBytes = kSpeechRate * 2 * 4;

}  // namespace

SpeechDecoder::SpeechDecoder() = default;

SpeechDecoder::~SpeechDecoder() {
    stopListening();
    if (decoder_) ps_free(decoder_);
}

bool SpeechDecoder::load(const std::string& modelFolder) {
    if (decoder_) return true;
    const std::string hmm = modelFolder + "/en-us";
    const std::string dict = modelFolder + "/cmudict-en-us.dict";
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(), "-logfn",
                                   "/dev/null", "-samprate", "16000", nullptr);
    if (!config) return false;
    decoder_ = ps_init(config);
    cmd_ln_free_r(config);
    return decoder_ != nullptr;
}

bool SpeechDecoder::knowsWord(const std::string& word) {
    std::lock_guard<std::mutex> lock(decoderMutex_);
    if (!decoder_ || word.empty()) return false;
    char* phones = ps_lookup_word(decoder_, word.c_str());
    if (!phones) {
        std::string lower = word;
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        phones = ps_lookup_word(decoder_, lower.c_str());
    }
    if (!phones) return false;
    ckd_free(phones);
    return true;
}

bool SpeechDecoder::setGrammar(const std::string& jsgf) {
    std::lock_guard<std::mutex> lock(decoderMutex_);
    if (!decoder_) return false;
    if (inUtterance_) ps_end_utt(decoder_);
    inUtterance_ = false;
    heardSpeech_ = false;
    hasGrammar_ = false;
    if (jsgf.empty()) return true;
    // The dictionary's words are lower case: so are the rules' words the decoder is given.
    std::string lowered = jsgf;
    for (std::size_t at = lowered.find('='); at != std::string::npos && at < lowered.size(); ++at)
        if (lowered[at] >= 'A' && lowered[at] <= 'Z') lowered[at] = static_cast<char>(lowered[at] - 'A' + 'a');
    if (ps_set_jsgf_string(decoder_, kSearchName, lowered.c_str()) != 0) return false;
    if (ps_set_search(decoder_, kSearchName) != 0) return false;
    hasGrammar_ = true;
    return true;
}

std::string SpeechDecoder::decode(const std::int16_t* samples, std::size_t count) {
    std::lock_guard<std::mutex> lock(decoderMutex_);
    if (!decoder_ || !hasGrammar_) return {};
    if (inUtterance_) ps_end_utt(decoder_);
    inUtterance_ = false;
    if (ps_start_utt(decoder_) != 0) return {};
    ps_process_raw(decoder_, samples, count, FALSE, TRUE);
    ps_end_utt(decoder_);
    const char* hyp = ps_get_hyp(decoder_, nullptr);
    return hyp ? hyp : "";
}

void SpeechDecoder::restartUtterance() {
    if (inUtterance_) ps_end_utt(decoder_);
    inUtterance_ = ps_start_utt(decoder_) == 0;
    heardSpeech_ = false;
}

void SpeechDecoder::feed(const std::int16_t* samples, std::size_t count) {
    std::lock_guard<std::mutex> lock(decoderMutex_);
    if (!decoder_ || !hasGrammar_) return;
    if (!inUtterance_) restartUtterance();
    if (!inUtterance_) return;
    ps_process_raw(decoder_, samples, count, FALSE, FALSE);
    const bool inSpeech = ps_get_in_speech(decoder_) != 0;
    if (inSpeech) heardSpeech_ = true;
    if (inSpeech || !heardSpeech_) return;
    // Speech has ended: the utterance's sentence is what was said.
    ps_end_utt(decoder_);
    inUtterance_ = false;
    heardSpeech_ = false;
    const char* hyp = ps_get_hyp(decoder_, nullptr);
    if (hyp && *hyp) {
        std::lock_guard<std::mutex> heardLock(heardMutex_);
        heard_.emplace_back(hyp);
    }
}

bool SpeechDecoder::startListening() {
    if (!decoder_ || listening()) return listening();
    loopBytes_.assign(kLoopBytes, 0);
    loop_.data = loopBytes_.data();
    loop_.bytes = kLoopBytes;
    loop_.cursor.store(0);
    AudioFormat format;
    format.rate = kSpeechRate;
    format.bits = 16;
    format.channels = 1;
    capture_ = audioHost().openCapture(format, &loop_);
    if (!capture_) return false;
    stop_.store(false);
    capture_->play(true);
    thread_ = std::thread([this] { listen(); });
    return true;
}

void SpeechDecoder::stopListening() {
    if (thread_.joinable()) {
        stop_.store(true);
        thread_.join();
    }
    if (capture_) {
        capture_->play(false);
        capture_.reset();
    }
}

void SpeechDecoder::listen() {
    std::uint32_t readAt = 0;
    std::vector<std::int16_t> block;
    while (!stop_.load()) {
        const std::uint32_t cursor = loop_.cursor.load() % loop_.bytes & ~1u;
        if (cursor != readAt) {
            block.clear();
            while (readAt != cursor) {
                std::int16_t sample = 0;
                std::memcpy(&sample, loop_.data + readAt, 2);
                block.push_back(sample);
                readAt = (readAt + 2) % loop_.bytes;
            }
            feed(block.data(), block.size());
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

std::vector<std::string> SpeechDecoder::takeHeard() {
    std::lock_guard<std::mutex> lock(heardMutex_);
    std::vector<std::string> taken;
    taken.swap(heard_);
    return taken;
}

}  // namespace platform
