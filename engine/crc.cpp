#include "engine/crc.h"

#include <array>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
namespace {

// x^n mod P, the remainder that a bit at x^n leaves.
constexpr std::uint64_t powerMod(int n) {
    std::uint64_t r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x100000000ull) r ^= 0x100000000ull | kPolynomial;
    }
    return r;
}

// Sixteen bytes as one big-endian number.
__attribute__((target("ssse3"))) inline __m128i bigEndianBlock(const unsigned char* p, __m128i reverse) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

// Whole 16-byte blocks folded with the processor's carry-less multiply: the blocks read so far
// are kept as a 128-bit remainder A of the same residue (each block's bytes as one big-endian
// number, the first byte highest). A block more makes it A x^128 + B, and A x^128 is
// A's high half times (x^192 mod P) plus its low half times (x^128 mod P). The checksum of the
// blocks from a start of 0 is then the checksum of A's 16 bytes; the running value enters as
// the first four bytes' own. Returns the checksum of the `blocks` blocks.
__attribute__((target("pclmul,ssse3"))) std::uint32_t foldBlocks(std::uint32_t crc, const unsigned char* p,
                                                                 std::size_t blocks) {
    const __m128i k = _mm_set_epi64x(static_cast<long long>(powerMod(192)), static_cast<long long>(powerMod(128)));
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i a = _mm_xor_si128(bigEndianBlock(p, reverse),
                              _mm_set_epi64x(static_cast<long long>(std::uint64_t{crc} << 32), 0));
    for (std::size_t b = 1; b < blocks; ++b)
        a = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x11), _mm_clmulepi64_si128(a, k, 0x00)),
                          bigEndianBlock(p + 16 * b, reverse));
    std::uint64_t halves[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(halves), a);
    const std::uint64_t bytes[2] = {__builtin_bswap64(halves[1]), __builtin_bswap64(halves[0])};
    return updateCRC(0, bytes, sizeof bytes);
}

// Asked once: the multiply is on every processor of the last fifteen years, not on all.
bool hasCarrylessMultiply() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") != 0;
    }();
    return has;
}
// Below this the tables are as quick.
constexpr std::size_t kFoldFrom = 64;

}  // namespace
#endif

std::uint32_t updateCRC(std::uint32_t crc, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
#if defined(__x86_64__)
    if (size >= kFoldFrom && hasCarrylessMultiply()) {
        const std::size_t blocks = size / 16;
        crc = foldBlocks(crc, p, blocks);
        p += 16 * blocks;
        size -= 16 * blocks;
    }
#endif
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
