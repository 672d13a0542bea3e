// Movie files of one video track in the QuickTime layout, and the Animation ('rle ') codec at
// 32 bits per pixel. The writer appends samples to the media data as they come and writes the
// movie atom after it when the movie is finished; the reader finds the first video track and
// reads its samples back. Pixels of the codec are 4 bytes in memory: alpha, red, green, blue.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/ownedfile.h"
#include "support/tag.h"

inline constexpr std::uint32_t kAnimationCodec = makeTag("rle ");
inline constexpr std::uint32_t kVideoMedia = makeTag("vide");
inline constexpr std::uint32_t kMovieTimeScale = 600;
inline constexpr std::uint32_t kNormalQuality = 512;
// Sizes a movie frame may have, in pixels a side.
inline constexpr int kMaxMovieSide = 16384;

// ---- the Animation codec ----

// The most bytes a key frame of that size encodes to.
std::size_t maxAnimationFrameSize(int width, int height);
// Encodes the picture (rows `rowBytes` apart) as a key frame into `out`, which holds at least
// maxAnimationFrameSize bytes; answers the bytes written.
std::size_t encodeAnimationFrame(const std::uint8_t* pixels, int width, int height, int rowBytes,
                                 std::uint8_t* out);
// Decodes a sample over the picture: key frames cover it, other frames change some of its
// lines. False for a malformed sample; what was decoded before the fault stays.
bool decodeAnimationFrame(const std::uint8_t* data, std::size_t size, std::uint8_t* pixels, int width, int height,
                          int rowBytes);

// ---- writing ----

struct SMovieTrackLayout {
    int width = 0, height = 0;  // track and sample size
    std::uint32_t codec = kAnimationCodec;
    int depth = 32;
    std::uint32_t quality = kNormalQuality;
    std::uint32_t timeScale = kMovieTimeScale;
    // The track's place in the movie (its matrix's translation); 0, 0 for our recordings.
    int left = 0, top = 0;
};

class CMovieFileWriter {
public:
    CMovieFileWriter() = default;
    CMovieFileWriter(const CMovieFileWriter&) = delete;
    CMovieFileWriter& operator=(const CMovieFileWriter&) = delete;

    // Replaces the file at the disk path with an empty movie; false when it cannot be made.
    bool create(const std::string& diskPath);
    bool isOpen() const { return file_ != nullptr; }
    // Appends a sample (every sample a key frame) lasting `duration` units of the time scale.
    bool addSample(const std::uint8_t* data, std::size_t size, std::uint32_t duration);
    // Writes the movie atom after the media data and closes the file.
    bool finish(const SMovieTrackLayout& layout);
    std::size_t sampleCount() const { return sizes_.size(); }

private:
    OwnedFile file_;
    std::uint64_t end_ = 0;  // bytes written so far
    std::vector<std::uint32_t> sizes_;
    std::vector<std::uint64_t> offsets_;
    std::vector<std::uint32_t> durations_;
};

// ---- reading ----

struct SMovieSample {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
    std::uint64_t time = 0;  // start, in units of the media's time scale
    std::uint32_t duration = 0;
};

struct SMovieTrack {
    std::uint32_t codec = 0;  // of the first sample description
    int depth = 0;
    int width = 0, height = 0;  // the sample description's
    // The track's box in the movie: its place and its size.
    int boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
    std::uint32_t timeScale = 0;
    std::uint64_t duration = 0;  // sum of the samples' durations
    std::vector<SMovieSample> samples;
};

// The first video track of a movie file held in memory: false when there is none or its atoms
// or sample tables do not hold together (a sample outside the file among them).
bool parseMovie(const std::uint8_t* data, std::size_t size, SMovieTrack& out);

class CMovieFileReader {
public:
    // Reads the movie atom of the file at the disk path and its first video track.
    bool open(const std::string& diskPath);
    const SMovieTrack& track() const { return track_; }
    // The bytes of one sample; false when it cannot be read.
    bool readSample(std::size_t index, std::vector<std::uint8_t>& out);

private:
    OwnedFile file_;
    SMovieTrack track_;
};
