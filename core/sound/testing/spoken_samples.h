// Speech to feed the recognizer: espeak-ng says a text, resampled to 16 kHz mono 16-bit.
#pragma once
#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace spokentesting {

inline int collectSamples(short* wav, int count, espeak_EVENT* events) {
    auto* out = static_cast<std::vector<std::int16_t>*>(events->user_data);
    if (wav) out->insert(out->end(), wav, wav + count);
    return 0;
}

// Empty when espeak-ng cannot start. It starts once a process: starting it again after it
// ended hangs.
inline std::vector<std::int16_t> spokenSamples(const std::string& text) {
    static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0) return {};
    espeak_SetSynthCallback(collectSamples);
    espeak_SetParameter(espeakRATE, 140, 0);
    std::vector<std::int16_t> native;
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &native);
    espeak_Synchronize();
    // A quarter second of silence either side, as a speaker leaves.
    std::vector<std::int16_t> out(4000, 0);
    const double step = static_cast<double>(rate) / 16000.0;
    for (double at = 0; at + 1 < static_cast<double>(native.size()); at += step) {
        const auto i = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(i);
        out.push_back(static_cast<std::int16_t>(native[i] * (1 - f) + native[i + 1] * f));
    }
    out.insert(out.end(), 8000, 0);
    return out;
}

inline std::vector<std::uint8_t> asBytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    if (!samples.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

}  // namespace spokentesting
