/*
 * Builds small wave files as byte strings and checks what the header reader, the duration lookup
 * and the sample conversion make of them. The header tests go through readWavHeaderOf, which opens
 * the bytes as a temporary file, optionally behind some leading bytes, and settles who closes it.
 * The duration test writes real files into a temporary folder instead, since getWavDuration takes
 * a name. The last two tests cover the conversion alone and then header, seek, read and conversion
 * together.
 */
#include "core/sound/wavheader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/sound/testing/wave_files.h"
#include "platform/testing/temp_folder.h"

using namespace wavetesting;

namespace {

// The bytes as an open file, `lead` bytes of something else before them (a pod member's place).
std::FILE* openWavBytes(const std::string& bytes, std::size_t lead = 0) {
    // A temporary file vanishes when it is closed, so nothing is left to clean up.
    std::FILE* f = std::tmpfile();
    const std::string all = std::string(lead, 'x') + bytes;
    std::fwrite(all.data(), 1, all.size(), f);
    // A stream that was written to must be repositioned before it is read; this does so and puts
    // it at the start.
    std::rewind(f);
    return f;
}

// Closes the file only after kWavUsable: the reader closes it on the other results, and a second
// fclose on the same stream is undefined.
int readWavHeaderOf(const std::string& bytes, JEXA::SWavHeader& header, std::size_t lead = 0) {
    std::FILE* f = openWavBytes(bytes, lead);
    const int result = JEXA::readWavHeader(f, static_cast<long>(lead), header);
    if (result == JEXA::kWavUsable) std::fclose(f);  // a usable file is left open
    return result;
}

// Format code 1, one channel, 44100 Hz, 88200 bytes a second, 16 bits. The 88200 is 2 * 44100,
// which is what makes the reader choose 16 bits.
const std::string kWavFormat16 = chunk("fmt ", formatContent(1, 1, 44100, 88200, 16));

}  // namespace

// The "LIST" chunk between format and data must be stepped over by its size, and the offset must
// not change when the whole file moves.
TEST(WavHeader, ReadsMonoPcmPastOtherChunks) {
    const std::string data(1000, '\0');
    const std::string file = riff(kWavFormat16 + chunk("LIST", "INFOsome") + chunk("data", data));
    // With 100 bytes in front, dataOffset stays the same because it counts from the RIFF header
    // and not from the start of the file.
    for (std::size_t lead : {0, 100}) {
        JEXA::SWavHeader h;
        ASSERT_EQ(readWavHeaderOf(file, h, lead), JEXA::kWavUsable) << lead;
        EXPECT_EQ(h.bits, 16);
        EXPECT_EQ(h.is16Bit, 1);
        EXPECT_EQ(h.rate, 44100);
        EXPECT_EQ(h.dataBytes, 1000u);
        EXPECT_EQ(h.samples, 500u);
        EXPECT_EQ(h.dataOffset, file.size() - 1000) << "from the RIFF header, wherever it lies";
    }
    // The width comes from the bytes a second, whatever the bits field says.
    JEXA::SWavHeader h8;
    // 22050 bytes a second at 22050 Hz mono is one byte a sample, so the four data bytes are four
    // samples although the bits field says 16.
    ASSERT_EQ(readWavHeaderOf(riff(chunk("fmt ", formatContent(1, 1, 22050, 22050, 16)) + chunk("data", "abcd")), h8),
              JEXA::kWavUsable);
    EXPECT_EQ(h8.bits, 8);
    EXPECT_EQ(h8.is16Bit, 0);
    EXPECT_EQ(h8.samples, 4u);
}

// Tells the two failures apart: kWavRejected for bytes that were read but don't fit,
// kWavReadFailed where the file ends too soon. In the 24-bit case 132300 bytes a second leave 1228
// in the low 16 bits, which matches neither 44100 nor 22664. A RIFF size of 16 puts the end at 24,
// and the format chunk that starts at 12 runs past it.
TEST(WavHeader, RefusesWhatIsNoUsableWave) {
    const std::string data = chunk("data", std::string(16, '\0'));
    const struct {
        const char* label;
        std::string bytes;
        int expected;
    } cases[] = {
        {"stereo", riff(chunk("fmt ", formatContent(1, 2, 44100, 176400, 16)) + data), JEXA::kWavRejected},
        {"floating point", riff(chunk("fmt ", formatContent(3, 1, 44100, 176400, 32)) + data), JEXA::kWavRejected},
        {"24-bit", riff(chunk("fmt ", formatContent(1, 1, 44100, 132300, 24)) + data), JEXA::kWavRejected},
        {"data first", riff(data + kWavFormat16), JEXA::kWavRejected},
        {"short format", riff(chunk("fmt ", formatContent(1, 1, 44100, 88200, 16).substr(0, 8)) + data),
         JEXA::kWavRejected},
        {"no RIFF", "RIFX" + riff(kWavFormat16 + data).substr(4), JEXA::kWavRejected},
        {"no WAVE", riff(kWavFormat16 + data).replace(8, 4, "AVI "), JEXA::kWavRejected},
        {"a chunk past the RIFF size", riff(kWavFormat16 + chunk("junk", "xx")).replace(4, 4, "\x10\0\0\0", 4),
         JEXA::kWavRejected},
        // The rate's low 16 bits are its rate: 65,536 Hz is none.
        {"rate 0", riff(chunk("fmt ", formatContent(1, 1, 0, 0, 8)) + data), JEXA::kWavRejected},
        {"rate 65536", riff(chunk("fmt ", formatContent(1, 1, 65536, 0, 8)) + data), JEXA::kWavRejected},
        {"cut in the header", riff(kWavFormat16 + data).substr(0, 6), JEXA::kWavReadFailed},
        {"ends before data", riff(kWavFormat16), JEXA::kWavReadFailed},
        {"empty", "", JEXA::kWavReadFailed},
    };
    for (const auto& c : cases) {
        JEXA::SWavHeader h;
        EXPECT_EQ(readWavHeaderOf(c.bytes, h), c.expected) << c.label;
    }
}

// Lengths are samples over rate: 4000 at 8000 Hz is 0.5 s, 44100 at 22050 Hz is 2 s. "HALF.WAV"
// must find half.wav whatever its case. A name with a backslash is looked up without the "sound"
// folder, so "..\one.wav" doesn't reach sound/one.wav.
TEST(WavHeader, DurationsComeFromTheSoundFolder) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    writeFile("sound/one.wav", monoWave(11025, 16, 11025));
    writeFile("sound/half.wav", monoWave(8000, 8, 4000));
    writeFile("other/two.wav", monoWave(22050, 16, 44100));
    writeFile("sound/stereo.wav", riff(chunk("fmt ", formatContent(1, 2, 8000, 32000, 16)) + chunk("data", "xxxx")));
    // A rate whose low 16 bits are 0 is no rate: no length rather than a division by it.
    writeFile("sound/rate0.wav", riff(chunk("fmt ", formatContent(1, 1, 65536, 0, 8)) + chunk("data", "xxxx")));
    const struct {
        const char* name;
        float seconds;
    } cases[] = {{"one.wav", 1.0f},    {"HALF.WAV", 0.5f},  {"other\\two.wav", 2.0f}, {"missing.wav", 0.0f},
                 {"stereo.wav", 0.0f}, {"rate0.wav", 0.0f}, {"..\\one.wav", 0.0f},    {"", 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(JEXA::getWavDuration(c.name), c.seconds) << c.name;
}

TEST(WavHeader, SkipsThePadByteOfAnOddChunk) {
    // "LIST" of 5 bytes and its pad byte, as a writer that follows the RIFF rules leaves them.
    const std::string odd = chunk("LIST", "INFOx") + std::string(1, '\0');
    const std::string data = chunk("data", std::string(6, '\0'));
    // The odd chunk stands once before the format and once between format and data. Its 5 bytes
    // take 8 + 5 + 1 = 14 in the file; without the pad byte counted, the next chunk's name would
    // be read one byte early.
    for (const std::string& file : {riff(odd + kWavFormat16 + data), riff(kWavFormat16 + odd + data)}) {
        JEXA::SWavHeader h;
        ASSERT_EQ(readWavHeaderOf(file, h), JEXA::kWavUsable);
        EXPECT_EQ(h.samples, 3u);
        EXPECT_EQ(h.dataOffset, file.size() - 6);
    }
}

// `in` holds the stored values and `out` the signed samples expected. The 8-bit deltas 0x80, 0x01,
// 0xff, 0x80 sum to 0x80, 0x81, 0x80, 0x00, and flipping the top bit then gives 0, 1, 0, -128.
TEST(WavSamples, ConvertIntoSignedSamples) {
    const struct {
        const char* label;
        int bits, isSigned, delta;
        std::vector<int> in, out;
    } cases[] = {
        {"8-bit WAV data", 8, 0, 0, {0, 128, 255, 1}, {-128, 0, 127, -127}},
        {"signed 8-bit", 8, 1, 0, {0x80, 0, 0x7f}, {-128, 0, 127}},
        {"16-bit WAV data stays", 16, 1, 0, {0x8000, 0, 0x7fff, 0xffff}, {-32768, 0, 32767, -1}},
        {"unsigned 16-bit", 16, 0, 0, {0, 0x8000, 0xffff}, {-32768, 0, 32767}},
        // The running sum comes before the sign flip, and wraps in the sample width.
        {"8-bit deltas", 8, 0, 1, {0x80, 0x01, 0xff, 0x80}, {0, 1, 0, -128}},
        {"16-bit deltas", 16, 1, 1, {0x7fff, 0x0001, 0xfffe}, {32767, -32768, 32766}},
    };
    for (const auto& c : cases) {
        const int width = c.bits / 8;
        std::vector<unsigned char> buffer;
        // Splits each value into bytes, the low one first, as the samples lie in a file.
        for (int v : c.in)
            for (int b = 0; b < width; ++b) buffer.push_back(static_cast<unsigned char>(v >> (8 * b)));
        JEXA::convertLoadedSamples(buffer.data(), c.bits, c.isSigned, static_cast<std::uint32_t>(c.in.size()), c.delta);
        std::vector<int> out;
        for (std::size_t i = 0; i < c.in.size(); ++i)
            out.push_back(width == 1 ? static_cast<std::int8_t>(buffer[i])
                                     : static_cast<std::int16_t>(buffer[2 * i] | buffer[2 * i + 1] << 8));
        EXPECT_EQ(out, c.out) << c.label;
    }
}

TEST(WavSamples, ReadFromTheDataOfAFileInsideAnother) {
    std::string data;
    // As unsigned bytes these are 0, 16, 128, 255 and 129; less 128 they are the values expected
    // below.
    for (int v : {0, 0x10, 0x80, 0xff, 0x81}) data.push_back(static_cast<char>(v));
    const std::string file = riff(chunk("fmt ", formatContent(1, 1, 8000, 8000, 8)) + chunk("data", data));
    std::FILE* f = openWavBytes(file, 7);
    JEXA::SWavHeader h;
    ASSERT_EQ(JEXA::readWavHeader(f, 7, h), JEXA::kWavUsable);
    std::int8_t samples[5] = {};
    // The base is the 7 leading bytes, the same offset the header was read at. is16Bit serves as
    // isSigned, since 8-bit WAV data is unsigned and 16-bit data signed.
    ASSERT_EQ(JEXA::readSamplesAt(f, 7, static_cast<long>(h.dataOffset), h.bits, h.is16Bit, h.samples, samples, 0), 1);
    EXPECT_EQ(std::vector<int>(samples, samples + 5), (std::vector<int>{-128, -112, 0, 127, 1}));
    // Where the file stands now is its end: one sample more cannot be read.
    EXPECT_EQ(JEXA::readSamples(f, 8, 0, 1, samples, 0), 0);
    // Four bytes into the data one byte is left, and a 16-bit sample needs two.
    EXPECT_EQ(JEXA::readSamplesAt(f, 7, static_cast<long>(h.dataOffset) + 4, 16, 1, 1, samples, 0), 0);
    std::fclose(f);
}
