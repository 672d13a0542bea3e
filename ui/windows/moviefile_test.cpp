/*
 * Checks the Animation codec and the movie writer and reader against each other and against bytes
 * set by hand. Small helpers make pictures from pixel functions, encode them and find atoms by
 * their type; the fixture turns them into whole movie files that the tests parse, patch or cut.
 * Broken files go through both parseMovie and CMovieFileReader, which have to refuse the same
 * input. The last test hands a finished movie to ffprobe, so the layout is also judged by a reader
 * that shares no code with the writer. Files are written under relative paths, into the current
 * folder.
 */
#include "ui/windows/moviefile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>


namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture of w x h pixels, alpha, red, green, blue, from a pixel function.
template <typename F>
Bytes picture(int w, int h, F f) {
    Bytes out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = f(x, y);
            // The high byte goes first, so 0x01020304 is stored as 1, 2, 3, 4: the codec's alpha,
            // red, green, blue order, and the one be32 reads back.
            std::uint8_t* p = out.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = static_cast<std::uint8_t>(v >> 24);
            p[1] = static_cast<std::uint8_t>(v >> 16);
            p[2] = static_cast<std::uint8_t>(v >> 8);
            p[3] = static_cast<std::uint8_t>(v);
        }
    return out;
}

Bytes encode(const Bytes& pixels, int w, int h) {
    // The encoder takes no buffer size, so the buffer has to start at the worst case; it is cut to
    // the bytes written afterwards.
    Bytes out(maxAnimationFrameSize(w, h));
    out.resize(encodeAnimationFrame(pixels.data(), w, h, w * 4, out.data()));
    return out;
}

Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Reads a big-endian number, the byte order of atom fields and of the codec's header. Nothing is
// checked here: the caller needs four bytes from `at` on.
std::uint32_t be32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Where the first atom of that type starts, searching the bytes.
std::size_t findTag(const Bytes& b, const char* tag, std::size_t from = 0) {
    // An atom is a 4-byte size followed by its type, hence the step back of 4 from the match. The
    // search compares raw bytes and does not walk the atoms, so the same four bytes inside the
    // media data would match too.
    for (std::size_t i = from; i + 4 <= b.size(); ++i)
        if (std::memcmp(b.data() + i, tag, 4) == 0) return i - 4;
    return std::string::npos;
}

TEST(AnimationCodec, KeyFramesDecodeToTheirPictures) {
    struct Case {
        const char* name;
        int w, h;
        std::uint32_t (*pixel)(int, int);
    };
    // The widths push the codes to their limits. A run holds at most 128 pixels, so the 290 equal
    // ones need three (128, 128 and 34), and 200 different pixels do not fit the 127 of one
    // literal code. The pairs case gives each line its own mix, since the factor y + 1 changes
    // which pairs are equal.
    const Case cases[] = {
        {"one colour", 40, 3, [](int, int) { return 0x00112233u; }},
        {"a run longer than a code holds", 300, 2, [](int x, int) { return x < 290 ? 0xFF0000FFu : 0u; }},
        {"no two alike", 200, 2, [](int x, int y) { return static_cast<std::uint32_t>(x * 977 + y); }},
        {"pairs and singles", 31, 4, [](int x, int y) { return static_cast<std::uint32_t>((x / 2) * (y + 1) % 3); }},
        {"one pixel wide", 1, 5, [](int, int y) { return static_cast<std::uint32_t>(y) << 8; }},
        {"noise", 97, 13,
         [](int x, int y) { return (static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u) >> 3; }},
    };
    for (const Case& c : cases) {
        const Bytes pixels = picture(c.w, c.h, c.pixel);
        const Bytes sample = encode(pixels, c.w, c.h);
        EXPECT_LE(sample.size(), maxAnimationFrameSize(c.w, c.h)) << c.name;
        EXPECT_EQ(be32(sample, 0), sample.size()) << c.name;
        // Filled with a value unlike the pictures, so a pixel the decoder leaves out shows up in
        // the comparison.
        Bytes decoded(pixels.size(), 0xAB);
        EXPECT_TRUE(decodeAnimationFrame(sample.data(), sample.size(), decoded.data(), c.w, c.h, c.w * 4)) << c.name;
        EXPECT_EQ(decoded, pixels) << c.name;
    }
}

TEST(AnimationCodec, RunsOfOneColourAreShort) {
    const Bytes sample = encode(picture(256, 192, [](int, int y) { return static_cast<std::uint32_t>(y); }), 256, 192);
    // Each line: a skip code, two runs of 128 and the end code.
    EXPECT_EQ(sample.size(), 4u + 2u + 192u * (1 + 2 * 5 + 1) + 1u);
}

TEST(AnimationCodec, ChangedLinesLandWhereTheHeaderSays) {
    const int w = 4, h = 5;
    Bytes pixels(static_cast<std::size_t>(w) * h * 4, 0);
    // Lines 2 and 3: skip 1 pixel, a run of 2 of 0x01020304, end; then a skip code of 0 ends.
    const Bytes sample = {0,    0, 0, 28, 0, 8, 0, 2, 0, 0, 0, 2, 0, 0, 2, 0xFE, 1, 2, 3, 4,
                          0xFF, 1, 1, 9,  8, 7, 6, 0xFF};
    // The header value 8 announces a first line and a line count, here 2 and 2, each followed by
    // two unused bytes. Skip codes are one more than the pixels skipped: 2 leaves out one pixel, 1
    // none. 0xFE is -2 as a signed byte, a run of 2; the 1 on the next line is a literal of one
    // pixel, 9 8 7 6; 0xFF ends a line.
    ASSERT_TRUE(decodeAnimationFrame(sample.data(), sample.size(), pixels.data(), w, h, w * 4));
    auto at = [&](int x, int y) { return be32(pixels, (static_cast<std::size_t>(y) * w + x) * 4); };
    EXPECT_EQ(at(0, 2), 0u);
    EXPECT_EQ(at(1, 2), 0x01020304u);
    EXPECT_EQ(at(2, 2), 0x01020304u);
    EXPECT_EQ(at(3, 2), 0u);
    EXPECT_EQ(at(0, 3), 0x09080706u);
    EXPECT_EQ(at(0, 1), 0u);
    EXPECT_EQ(at(0, 4), 0u);
}

TEST(AnimationCodec, MalformedSamplesStopInsideThePicture) {
    const int w = 4, h = 2;
    const Bytes good = encode(picture(w, h, [](int x, int) { return static_cast<std::uint32_t>(x); }), w, h);
    struct Case {
        const char* name;
        Bytes sample;
    };
    Bytes cut(good.begin(), good.end() - 6);
    Bytes longRun = good;
    // Bytes 0 to 3 are the size, 4 and 5 the header and 6 the first line's skip code, so byte 7 is
    // its first run or literal code.
    longRun[7] = 0x80;  // a run of 128 on a line of 4
    Bytes farSkip = {0, 0, 0, 12, 0, 0, 9, 0xFF, 1, 0xFF, 0, 0};
    Bytes manyLines = {0, 0, 0, 20, 0, 8, 0, 1, 0, 0, 0, 5, 0, 0, 1, 0xFF, 1, 0xFF, 0, 0};
    Bytes literalPastEnd = {0, 0, 0, 12, 0, 0, 1, 3, 1, 2, 3, 4};
    const Case cases[] = {{"cut short", cut},
                          {"run past the line", longRun},
                          {"skip past the line", farSkip},
                          {"more lines than the picture", manyLines},
                          {"literal past the data", literalPastEnd}};
    for (const Case& c : cases) {
        Bytes pixels(static_cast<std::size_t>(w) * h * 4, 0);
        EXPECT_FALSE(decodeAnimationFrame(c.sample.data(), c.sample.size(), pixels.data(), w, h, w * 4)) << c.name;
    }
}

// Shares the movie writing among the file tests. Each frame is one plain colour equal to its
// number, so a decoded pixel tells which sample it came from.
class MovieFiles : public ::testing::Test {
protected:
    // A movie of `count` frames of 6 x 4, frame k filled with k.
    Bytes writeMovie(const std::string& path, int count, SMovieTrackLayout layout = {}) {
        // The size is set here whatever the caller passed, because the samples are encoded at 6 x
        // 4; tests only choose the other fields, such as the track's place.
        layout.width = 6;
        layout.height = 4;
        CMovieFileWriter writer;
        EXPECT_TRUE(writer.create(path));
        for (int k = 0; k < count; ++k) {
            const Bytes sample = encode(picture(6, 4, [k](int, int) { return static_cast<std::uint32_t>(k); }), 6, 4);
            EXPECT_TRUE(writer.addSample(sample.data(), sample.size(), 60));
        }
        EXPECT_TRUE(writer.finish(layout));
        // Read only after finish, which writes the movie atom and closes the file.
        return readAll(path);
    }
};

TEST_F(MovieFiles, ARecordingParsesBackAsOneVideoTrackOfAnimationSamples) {
    const Bytes file = writeMovie("clip.mov", 3);
    // The media data first, the movie atom after it.
    const std::size_t mdat = findTag(file, "mdat"), moov = findTag(file, "moov");
    ASSERT_NE(mdat, std::string::npos);
    ASSERT_NE(moov, std::string::npos);
    EXPECT_LT(mdat, moov);
    // An atom's size counts its own header, so start plus size is where the next one begins. The
    // two checks together leave no gap between the atoms and no bytes after the last.
    EXPECT_EQ(mdat + be32(file, mdat), moov);
    EXPECT_EQ(moov + be32(file, moov), file.size());

    SMovieTrack track;
    ASSERT_TRUE(parseMovie(file.data(), file.size(), track));
    EXPECT_EQ(track.codec, kAnimationCodec);
    EXPECT_EQ(track.depth, 32);
    EXPECT_EQ(track.timeScale, 600u);
    EXPECT_EQ(track.width, 6);
    EXPECT_EQ(track.height, 4);
    EXPECT_EQ(track.boxRight - track.boxLeft, 6);
    EXPECT_EQ(track.duration, 180u);
    ASSERT_EQ(track.samples.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const SMovieSample& s = track.samples[k];
        EXPECT_EQ(s.duration, 60u);
        EXPECT_EQ(s.time, 60u * k);
        Bytes pixels(6 * 4 * 4, 0xEE);
        // Sample offsets count from the start of the file, not of the media data, so they index
        // the file's bytes directly.
        ASSERT_TRUE(decodeAnimationFrame(file.data() + s.offset, s.size, pixels.data(), 6, 4, 24));
        // Byte 20 is the sixth pixel, the last one of the first line.
        EXPECT_EQ(be32(pixels, 20), k);
    }
    // The file names the media 'vide' and the codec 'rle ', with normal quality.
    EXPECT_NE(findTag(file, "vide"), std::string::npos);
    const std::size_t description = findTag(file, "rle ");
    ASSERT_NE(description, std::string::npos);
    // The sample description starts with 16 bytes of size, codec, reserved bytes and data
    // reference index, then 8 of version, revision and vendor; the temporal quality follows at 24.
    EXPECT_EQ(be32(file, description + 24), kNormalQuality);

    CMovieFileReader reader;
    ASSERT_TRUE(reader.open("clip.mov"));
    Bytes sample;
    ASSERT_TRUE(reader.readSample(2, sample));
    EXPECT_EQ(sample.size(), track.samples[2].size);
    EXPECT_FALSE(reader.readSample(3, sample));
}

TEST_F(MovieFiles, AnExistingFileIsReplaced) {
    writeAll("again.mov", Bytes(100000, 0x55));
    const Bytes file = writeMovie("again.mov", 1);
    // One small frame stays far below this, while any tail of the old 100000 bytes left in place
    // would exceed it.
    EXPECT_LT(file.size(), 2000u);
    SMovieTrack track;
    EXPECT_TRUE(parseMovie(file.data(), file.size(), track));
}

TEST_F(MovieFiles, TheTrackBoxKeepsItsPlace) {
    SMovieTrackLayout layout;
    layout.left = 30;
    // A negative place checks that the matrix's translation is read back as a signed number: -7
    // plus the height 4 gives the bottom edge -3.
    layout.top = -7;
    const Bytes file = writeMovie("placed.mov", 1, layout);
    SMovieTrack track;
    ASSERT_TRUE(parseMovie(file.data(), file.size(), track));
    EXPECT_EQ(track.boxLeft, 30);
    EXPECT_EQ(track.boxTop, -7);
    EXPECT_EQ(track.boxRight, 36);
    EXPECT_EQ(track.boxBottom, -3);
}

TEST_F(MovieFiles, BrokenAtomsAndTablesAreRefused) {
    const Bytes good = writeMovie("good.mov", 2);
    struct Case {
        const char* name;
        const char* tag;
        std::size_t fieldOffset;  // from the atom's start
        std::uint32_t value;
    };
    // Offsets count the 8 bytes of size and type. In 'stsz', for example, version and flags are at
    // 8, the common sample size at 12, the number of samples at 16 and the first size at 20. The
    // movie has two samples, so an 'stts' entry for 1 leaves the second without a duration.
    const Case cases[] = {
        {"movie atom larger than the file", "moov", 0, 0xFFFFFF00u},
        {"media data shorter than its header", "mdat", 0, 3},
        {"sample table larger than its parent", "stbl", 0, 0x7FFFFFFFu},
        {"sample size past the file", "stsz", 20, 0x7FFFFFF0u},
        {"more sizes than the table holds", "stsz", 16, 1000000},
        {"chunk offset past the file", "stco", 16, 0xFFFFFFF0u},
        {"no chunks", "stco", 12, 0},
        {"first chunk 0", "stsc", 16, 0},
        {"durations for fewer samples", "stts", 16, 1},
        {"sample description larger than its table", "stsd", 16, 5000},
        {"time scale 0", "mdhd", 20, 0},
    };
    for (const Case& c : cases) {
        // Starting from a fresh copy keeps one fault per case, so a refusal can be put down to
        // that field alone.
        Bytes bad = good;
        const std::size_t at = findTag(bad, c.tag);
        ASSERT_NE(at, std::string::npos) << c.name;
        // Stores the value high byte first: 1000000 becomes 00 0F 42 40.
        for (int i = 0; i < 4; ++i) bad[at + c.fieldOffset + i] = static_cast<std::uint8_t>(c.value >> (24 - 8 * i));
        SMovieTrack track;
        EXPECT_FALSE(parseMovie(bad.data(), bad.size(), track)) << c.name;
        writeAll("bad.mov", bad);
        CMovieFileReader reader;
        EXPECT_FALSE(reader.open("bad.mov")) << c.name;
    }
}

TEST_F(MovieFiles, ACutFileHasNoMovie) {
    const Bytes good = writeMovie("whole.mov", 2);
    // The movie atom is the last thing in the file, so every cut damages it, even one of a single
    // byte. 7 bytes are one short of an atom's header.
    for (std::size_t keep : {std::size_t{0}, std::size_t{7}, good.size() / 2, good.size() - 1}) {
        SMovieTrack track;
        EXPECT_FALSE(parseMovie(good.data(), keep, track)) << keep;
    }
}

}  // namespace

namespace {

// Runs ffprobe on the file and answers what it prints of the streams; empty when it fails.
std::string probeStreams(const std::string& path) {
    const std::string command = "ffprobe -v error -show_entries stream=codec_type,codec_tag_string,width,height,"
                                "time_base,nb_frames,duration_ts -of default=noprint_wrappers=1 '" +
                                path + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) out += line;
        // A failed run answers its output behind "failed: ", and as 2>&1 adds the error text, the
        // test's message shows the reason. An empty answer means that popen failed or that nothing
        // was printed.
        if (pclose(pipe) != 0) return "failed: " + out;
    }
    return out;
}

TEST(MovieFileWriter, FfprobeReadsOneAnimationVideoTrackAtTheMovieTimeScale) {
    // Skipped, not failed, on a machine without ffprobe, as the tool is no part of the build.
    if (std::system("command -v ffprobe >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffprobe is not installed";
    const int w = 20, h = 12;
    CMovieFileWriter writer;
    ASSERT_TRUE(writer.create("probe.mov"));
    for (int frame = 0; frame < 3; ++frame) {
        // Red reaches at most 19 * 12 + 2 = 230 and blue 11 * 20 = 220, so neither spills into the
        // next channel.
        const Bytes sample = encode(picture(w, h, [frame](int x, int y) { return 0xFF000000u | (x * 12 + frame) << 16 | y * 20; }), w, h);
        ASSERT_TRUE(writer.addSample(sample.data(), sample.size(), 60));
    }
    SMovieTrackLayout layout;
    layout.width = w;
    layout.height = h;
    ASSERT_TRUE(writer.finish(layout));
    const std::string streams = probeStreams("probe.mov");
    EXPECT_NE(streams.find("codec_type=video"), std::string::npos) << streams;
    EXPECT_NE(streams.find("codec_tag_string=rle"), std::string::npos) << streams;
    EXPECT_NE(streams.find("width=20\nheight=12"), std::string::npos) << streams;
    EXPECT_NE(streams.find("time_base=1/600"), std::string::npos) << streams;
    // Three samples of 60 units each.
    EXPECT_NE(streams.find("duration_ts=180"), std::string::npos) << streams;
    EXPECT_NE(streams.find("nb_frames=3"), std::string::npos) << streams;
    EXPECT_EQ(streams.find("codec_type=audio"), std::string::npos) << streams;
}

}  // namespace
