// Test support: tracker modules made in memory, so a test can build the song or the one
// fault it needs. Cells are given in the Amiga layout the files hold.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace modtesting {

struct Instrument {
    std::uint32_t lengthBytes = 0;
    std::uint8_t finetune = 0;
    std::uint8_t volume = 64;
    std::uint32_t loopStartBytes = 0;
    std::uint32_t loopLengthBytes = 2;  // 2: no loop
};

struct Cell {
    std::uint32_t period = 0;  // Amiga period, 0 = no note
    std::uint32_t instrument = 0;
    std::uint32_t effect = 0;
    std::uint32_t parameter = 0;
};

// The module: its patterns are rows x channels cells, all empty until set.
struct Module {
    std::string title = "test song";
    std::string signature = "M.K.";
    int channels = 4;
    std::vector<Instrument> instruments;
    std::vector<std::uint8_t> orders{0};
    int orderCountByte = -1;                  // the count written; -1: the orders' count
    std::vector<std::vector<Cell>> patterns;  // each 64 x channels

    Cell& at(int pattern, int row, int channel) {
        while (static_cast<int>(patterns.size()) <= pattern)
            patterns.emplace_back(static_cast<std::size_t>(64 * channels));
        return patterns[static_cast<std::size_t>(pattern)][static_cast<std::size_t>(row * channels + channel)];
    }

    std::string bytes() {
        int patternCount = 0;
        for (std::uint8_t o : orders) patternCount = std::max(patternCount, o + 1);
        while (static_cast<int>(patterns.size()) < patternCount)
            patterns.emplace_back(static_cast<std::size_t>(64 * channels));
        std::string out = title.substr(0, 20);
        out.resize(20, '\0');
        for (int i = 0; i < 31; ++i) {
            const Instrument in =
                i < static_cast<int>(instruments.size()) ? instruments[static_cast<std::size_t>(i)] : Instrument{};
            std::string entry(22, '\0');
            auto word = [&entry](std::uint32_t v) {
                entry.push_back(static_cast<char>(v >> 8));
                entry.push_back(static_cast<char>(v));
            };
            word(in.lengthBytes / 2);
            entry.push_back(static_cast<char>(in.finetune));
            entry.push_back(static_cast<char>(in.volume));
            word(in.loopStartBytes / 2);
            word(in.loopLengthBytes / 2);
            out += entry;
        }
        out.push_back(static_cast<char>(orderCountByte >= 0 ? orderCountByte : static_cast<int>(orders.size())));
        out.push_back(127);
        std::string list(orders.begin(), orders.end());
        list.resize(128, '\0');
        out += list + signature.substr(0, 4);
        for (int p = 0; p < patternCount; ++p)
            for (const Cell& c : patterns[static_cast<std::size_t>(p)]) {
                out.push_back(static_cast<char>((c.instrument & 0xF0) | (c.period >> 8)));
                out.push_back(static_cast<char>(c.period & 0xFF));
                out.push_back(static_cast<char>(((c.instrument & 0x0F) << 4) | c.effect));
                out.push_back(static_cast<char>(c.parameter));
            }
        for (const Instrument& in : instruments)
            for (std::uint32_t i = 0; i < in.lengthBytes; ++i) out.push_back(static_cast<char>(i * 7));
        return out;
    }
};

}  // namespace modtesting
