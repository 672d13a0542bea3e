#include "engine/crc.h"

#include <array>

#include "support/gtfo.h"

namespace {

constexpr std::uint32_t kPolynomial = 0x04C11DB7u;

// kTables[0] has one entry per value of the register's top byte: the eight shift steps done
// at once. kTables[k][b] is what byte b contributes once k more bytes have followed it, so
// sixteen bytes fold into the register with sixteen independent lookups.
constexpr int kSlices = 16;
using Tables = std::array<std::array<std::uint32_t, 256>, kSlices>;

constexpr Tables makeTables() {
    Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ kPolynomial : r << 1;
        t[0][i] = r;
    }
    for (int k = 1; k < kSlices; ++k)
        for (std::uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    return t;
}

constexpr Tables kTables = makeTables();
constexpr const std::array<std::uint32_t, 256>& kTable = kTables[0];

// Four bytes as a big-endian word: the first byte meets the register's top byte.
inline std::uint32_t loadBigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

inline std::uint32_t fold(std::uint32_t word, int slice) {
    return kTables[slice + 3][word >> 24] ^ kTables[slice + 2][(word >> 16) & 0xFF] ^
           kTables[slice + 1][(word >> 8) & 0xFF] ^ kTables[slice][word & 0xFF];
}

// Large ranges run through one shared block buffer (main thread only).
constexpr std::size_t kBlockSize = 64 * 1024;
unsigned char block[kBlockSize];

}  // namespace

std::uint32_t updateCRC(std::uint32_t crc, std::uint8_t byte) { return (crc << 8) ^ kTable[(crc >> 24) ^ byte]; }

std::uint32_t updateCRC(std::uint32_t crc, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= kSlices; size -= kSlices, p += kSlices) {
        crc = fold(crc ^ loadBigEndian(p), 12) ^ fold(loadBigEndian(p + 4), 8) ^ fold(loadBigEndian(p + 8), 4) ^
              fold(loadBigEndian(p + 12), 0);
    }
    for (; size > 0; --size) crc = (crc << 8) ^ kTable[(crc >> 24) ^ *p++];
    return crc;
}

std::uint32_t calculateCRC(std::FILE* file, std::int32_t offset, std::int32_t length, std::uint32_t crc) {
    if (length <= 0) return crc;
    if (!file || offset < 0 || std::fseek(file, offset, SEEK_SET) != 0) {
        GTFO_AT("pod", 264, "calculateCRC - error reading file");
        return crc;
    }
    std::int32_t left = length;
    while (left >= static_cast<std::int32_t>(kBlockSize)) {
        if (std::fread(block, 1, kBlockSize, file) != kBlockSize) {
            GTFO_AT("pod", 264, "calculateCRC - error reading file");
            return crc;
        }
        crc = updateCRC(crc, block, kBlockSize);
        left -= static_cast<std::int32_t>(kBlockSize);
    }
    if (left > 0) {
        const auto rest = static_cast<std::size_t>(left);
        if (std::fread(block, 1, rest, file) != rest) {
            GTFO_AT("pod", 275, "calculateCRC - error reading file");
            return crc;
        }
        crc = updateCRC(crc, block, rest);
    }
    return crc;
}
