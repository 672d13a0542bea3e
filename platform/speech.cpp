#include "platform/speech.h"

#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio.h"

namespace platform {

namespace {

std::mutex speechMutex;
bool started = false;
std::unique_ptr<AudioStream> speechOutput;

// espeak-ng's thread hands over each synthesised block here.
int onSamples(short* samples, int count, espeak_EVENT*) {
    if (samples && count > 0 && speechOutput)
        speechOutput->queue(samples, static_cast<std::uint32_t>(count) * sizeof(short));
    return 0;  // go on synthesising
}

}  // namespace

std::string windows1252ToUtf8(const std::string& text) {
    // 0x80..0x9F of the code page; 0 where it defines no character (kept as the C1 control).
    static constexpr std::uint16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        std::uint32_t u = c;
        if (c >= 0x80 && c < 0xA0) u = kHigh[c - 0x80];
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

bool startSpeech() {
    std::lock_guard<std::mutex> lock(speechMutex);
    if (started) return true;
    // Retrieval mode: espeak-ng synthesises on its own thread and hands the samples back.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, 200, nullptr, 0);
    if (rate <= 0) return false;
    if (espeak_SetVoiceByName("en") != EE_OK) {
        espeak_Terminate();
        return false;
    }
    speechOutput = audioHost().openOutput(std::string(), AudioFormat{rate, 16, 1}, nullptr);
    if (!speechOutput) {
        espeak_Terminate();
        return false;
    }
    espeak_SetSynthCallback(onSamples);
    speechOutput->play(true);
    started = true;
    return true;
}

void stopSpeech() {
    std::lock_guard<std::mutex> lock(speechMutex);
    if (!started) return;
    espeak_Cancel();
    espeak_Terminate();  // waits for its thread, so no block arrives after this
    speechOutput.reset();
    started = false;
}

bool isSpeechStarted() { return started; }

bool speak(const std::string& text) {
    std::lock_guard<std::mutex> lock(speechMutex);
    if (!started) return false;
    const std::string utf8 = windows1252ToUtf8(text);
    return espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) ==
           EE_OK;
}

}  // namespace platform
