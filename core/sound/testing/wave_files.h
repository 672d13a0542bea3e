// Test support: RIFF WAVE files made in memory, chunk by chunk, so a test can build a usable
// file or the one fault it needs.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace wavetesting {

inline void putLong(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
inline void putWord(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

inline std::string chunk(const char* id, const std::string& content) {
    std::string out(id, 4);
    putLong(out, static_cast<std::uint32_t>(content.size()));
    return out + content;
}

// The 16 bytes of a format chunk's content.
inline std::string formatContent(std::uint32_t tag, std::uint32_t channels, std::uint32_t rate,
                                 std::uint32_t bytesPerSecond, std::uint32_t bits) {
    std::string out;
    putWord(out, tag);
    putWord(out, channels);
    putLong(out, rate);
    putLong(out, bytesPerSecond);
    putWord(out, channels * bits / 8);
    putWord(out, bits);
    return out;
}

// "RIFF", its size, "WAVE" and the chunks.
inline std::string riff(const std::string& chunks) {
    std::string out = "RIFF";
    putLong(out, static_cast<std::uint32_t>(chunks.size() + 4));
    return out + "WAVE" + chunks;
}

// A mono PCM file of `samples` samples of silence.
inline std::string monoWave(std::uint32_t rate, std::uint32_t bits, std::uint32_t samples) {
    const std::uint32_t bytes = bits / 8;
    return riff(chunk("fmt ", formatContent(1, 1, rate, rate * bytes, bits)) +
                chunk("data", std::string(samples * bytes, bits == 8 ? '\x80' : '\0')));
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace wavetesting
