#include "engine/crc.h"

#include <array>

#include "support/gtfo.h"

namespace {

constexpr std::uint32_t kPolynomial = 0x04C11DB7u;

// One entry per value of the register's top byte: the eight shift steps done at once.
constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ kPolynomial : r << 1;
        table[i] = r;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

// Large ranges run through one shared block buffer (main thread only).
constexpr std::size_t kBlockSize = 64 * 1024;
unsigned char block[kBlockSize];

}  // namespace

std::uint32_t updateCRC(std::uint32_t crc, std::uint8_t byte) { return (crc << 8) ^ kTable[(crc >> 24) ^ byte]; }

std::uint32_t updateCRC(std::uint32_t crc, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ kTable[(crc >> 24) ^ p[i]];
    return crc;
}

std::uint32_t calculateCRC(std::FILE* file, std::int32_t offset, std::int32_t length, std::uint32_t crc) {
    if (length <= 0) return crc;
    if (!file || offset < 0 || std::fseek(file, offset, SEEK_SET) != 0) {
        gtfoFile = "pod";
        gtfoLine = 264;
        gtfo("calculateCRC - error reading file");
        return crc;
    }
    std::int32_t left = length;
    while (left >= static_cast<std::int32_t>(kBlockSize)) {
        if (std::fread(block, 1, kBlockSize, file) != kBlockSize) {
            gtfoFile = "pod";
            gtfoLine = 264;
            gtfo("calculateCRC - error reading file");
            return crc;
        }
        crc = updateCRC(crc, block, kBlockSize);
        left -= static_cast<std::int32_t>(kBlockSize);
    }
    if (left > 0) {
        const auto rest = static_cast<std::size_t>(left);
        if (std::fread(block, 1, rest, file) != rest) {
            gtfoFile = "pod";
            gtfoLine = 275;
            gtfo("calculateCRC - error reading file");
            return crc;
        }
        crc = updateCRC(crc, block, rest);
    }
    return crc;
}
