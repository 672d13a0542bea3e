// The pod archives' checksum: CRC-32 with polynomial 0x04C11DB7, most significant bit first,
// no reflection, started at 0xFFFFFFFF and stored without a final inversion (the parameters
// known as CRC-32/MPEG-2).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr std::uint32_t kCrcStart = 0xFFFFFFFFu;

// The checksum continued by one byte.
std::uint32_t updateCRC(std::uint32_t crc, std::uint8_t byte);
// The checksum continued over a block of memory.
std::uint32_t updateCRC(std::uint32_t crc, const void* data, std::size_t size);

// Continues a checksum over `length` bytes of a file from `offset`. A length of 0 or less
// gives `crc` back; a short read is fatal.
std::uint32_t calculateCRC(std::FILE* file, std::int32_t offset, std::int32_t length, std::uint32_t crc);
