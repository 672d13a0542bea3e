/*
 * Walks the chunks of a RIFF file to find its format and sample data, and turns raw samples into
 * signed ones. readWavHeader moves by absolute seeks from the given offset and needs the format
 * chunk before the data chunk. The dataOffset it reports, added to the same base, is what
 * readSamplesAt takes; that passes through readSamples to convertLoadedSamples, which works in
 * place. getWavDuration runs the header part alone on a named file.
 */
#include "core/sound/wavheader.h"

#include <cstdint>
#include <cstring>

#include "support/filelookup.h"

namespace JEXA {
namespace {

std::uint32_t wavWord(const unsigned char* p) { return p[0] | p[1] << 8; }
// Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more shifted by 24
// would reach the sign bit. The bytes 44 AC 00 00 give 0xAC44, 44100.
std::uint32_t wavLong(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A short read counts as a failure, so callers don't go on with a partly filled buffer.
bool readWavBytesAt(std::FILE* file, long at, unsigned char* bytes, std::size_t count) {
    return std::fseek(file, at, SEEK_SET) == 0 && std::fread(bytes, 1, count, file) == count;
}

int closeWavFileWith(std::FILE* file, int result) {
    std::fclose(file);
    return result;
}

}  // namespace

// The header is filled in only at the data chunk, so a call that fails leaves the caller's fields
// as they were.
int readWavHeader(std::FILE* file, long offset, SWavHeader& header) {
    if (!file) return kWavReadFailed;
    unsigned char riff[12];
    // Eight bytes come first, so a short file with the wrong first word is rejected rather than
    // reported as a failed read.
    if (offset < 0 || !readWavBytesAt(file, offset, riff, 8)) return closeWavFileWith(file, kWavReadFailed);
    if (std::memcmp(riff, "RIFF", 4) != 0) return closeWavFileWith(file, kWavRejected);
    if (std::fread(riff + 8, 1, 4, file) != 4) return closeWavFileWith(file, kWavReadFailed);
    if (std::memcmp(riff + 8, "WAVE", 4) != 0) return closeWavFileWith(file, kWavRejected);
    // Positions from the RIFF header's start, wide enough that no size wraps them.
    const std::int64_t end = static_cast<std::int64_t>(wavLong(riff + 4)) + 8;
    // The first chunk follows "RIFF", the size and "WAVE", 12 bytes in.
    std::int64_t at = 12;
    bool haveFormat = false;
    std::uint32_t channels = 0, rate = 0, bits = 0;
    // Leaves only by a return; each pass moves `at` on by 8 bytes or more, so the walk ends.
    for (;;) {
        // Holds the 8-byte chunk header, then is reused for the first 10 bytes of the format.
        unsigned char chunk[10];
        const std::int64_t where = offset + at;
        if (where > 0x7fffffff || !readWavBytesAt(file, static_cast<long>(where), chunk, 8))
            return closeWavFileWith(file, kWavReadFailed);
        const std::uint32_t size = wavLong(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // Stereo passes the format check and is refused here. A format seen means bits is 8 or
            // 16, so the division below is never by 0.
            if (!haveFormat || channels != 1) return closeWavFileWith(file, kWavRejected);
            const std::uint32_t bytesPerSample = bits / 8;
            header.bits = static_cast<std::int32_t>(bits);
            header.is16Bit = bits == 16;
            header.dataBytes = size;
            header.samples = size / bytesPerSample;
            header.dataOffset = static_cast<std::uint32_t>(at + 8);
            header.rate = static_cast<std::int32_t>(rate);
            return kWavUsable;
        }
        if (std::memcmp(chunk, "fmt", 3) == 0) {
            if (size < 10) return closeWavFileWith(file, kWavRejected);
            if (std::fread(chunk, 1, 10, file) != 10) return closeWavFileWith(file, kWavReadFailed);
            if (wavWord(chunk) != 1) return closeWavFileWith(file, kWavRejected);
            channels = wavWord(chunk + 2);
            if (channels != 1 && channels != 2) return closeWavFileWith(file, kWavRejected);
            rate = wavLong(chunk + 4) & 0xffff;
            // A rate whose low 16 bits are 0 would stand for no rate at all.
            if (rate == 0) return closeWavFileWith(file, kWavRejected);
            const std::uint32_t fullRate = wavLong(chunk + 4);
            // The width follows from the bytes a second, not from the bits-per-sample field.
            const std::uint32_t perSecond = wavWord(chunk + 8);
            // Only the low 16 bits of the bytes a second are read, so the products are cut alike.
            // Mono at 44100 Hz with 88200 bytes a second reads 22664; 44100 differs, 88200 &
            // 0xffff matches, so it is 16 bits.
            if (perSecond == ((fullRate * channels) & 0xffff))
                bits = 8;
            else if (perSecond == ((2 * fullRate * channels) & 0xffff))
                bits = 16;
            else
                return closeWavFileWith(file, kWavRejected);
            haveFormat = true;
        }
        // A chunk of odd size is followed by a pad byte.
        at += 8 + static_cast<std::int64_t>(size) + (size & 1);
        if (at > end) return closeWavFileWith(file, kWavRejected);
    }
}

void convertLoadedSamples(void* buffer, int bits, int isSigned, std::uint32_t count, int delta) {
    if (!buffer || count == 0) return;
    if (bits == 16 && isSigned && !delta) return;  // WAV's own form
    if (bits == 16) {
        auto* words = static_cast<unsigned char*>(buffer);
        std::uint16_t previous = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Built from single bytes, so neither the machine's byte order nor the buffer's
            // alignment matters.
            std::uint16_t v = static_cast<std::uint16_t>(words[2 * i] | words[2 * i + 1] << 8);
            if (delta && i > 0) v = static_cast<std::uint16_t>(v + previous);
            // Kept before the sign flip: the next difference adds to the raw sum.
            previous = v;
            if (!isSigned) v ^= 0x8000;
            words[2 * i] = static_cast<unsigned char>(v);
            words[2 * i + 1] = static_cast<unsigned char>(v >> 8);
        }
        return;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    if (delta)
        for (std::uint32_t i = 1; i < count; ++i) bytes[i] = static_cast<unsigned char>(bytes[i] + bytes[i - 1]);
    if (!isSigned)
        for (std::uint32_t i = 0; i < count; ++i) bytes[i] ^= 0x80;
}

int readSamples(std::FILE* file, int bits, int isSigned, std::uint32_t count, void* buffer, int delta) {
    if (!file || !buffer) return 0;
    // Bytes, not samples; the buffer must have room for that many.
    const std::size_t bytes = static_cast<std::size_t>(count) * (bits == 16 ? 2 : 1);
    if (std::fread(buffer, 1, bytes, file) != bytes) return 0;
    convertLoadedSamples(buffer, bits, isSigned, count, delta);
    return 1;
}

int readSamplesAt(std::FILE* file, long base, long offset, int bits, int isSigned, std::uint32_t count, void* buffer,
                  int delta) {
    if (!file || std::fseek(file, base + offset, SEEK_SET) != 0) return 0;
    return readSamples(file, bits, isSigned, count, buffer, delta);
}

float getWavDuration(const char* name) {
    if (!name || !*name) return 0.0f;
    std::FILE* file = openPodFileStream("sound", name, "rb");
    if (!file) return 0.0f;
    // The stream may start inside an archive, so its place now is the header's base.
    const long offset = std::ftell(file);
    SWavHeader header;
    // Any result but kWavUsable has already closed the file.
    if (readWavHeader(file, offset, header) != kWavUsable) return 0.0f;
    std::fclose(file);
    return static_cast<float>(header.samples) / static_cast<float>(header.rate);
}

}  // namespace JEXA
