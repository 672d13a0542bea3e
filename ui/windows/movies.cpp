/*
 * Plays Animation movies into a surface and records the screen into such a movie. Opening a movie
 * decodes its first picture into the player's world; runMovieTask then moves the movie's time on
 * by the tick clock and decodes up to the sample due, and updateMovieFrame turns the world into
 * host pixels and blits them. Recording goes through the one global recorder: start creates the
 * file, each capture scales the screen into the recorder's world and appends it as a key frame,
 * and stop writes the movie atom. Worlds hold the codec's byte order, surfaces and the screen the
 * host's, so pixels are reversed on the way between them.
 */
#include "ui/windows/movies.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "platform/paths.h"
#include "support/filelookup.h"
#include "wincore/clock.h"
#include "ui/windows/windowsworld.h"

// Null while no capture is on. A recorder whose file could not be made still stands here, with a
// null `movie`.
CMovieRecorder* movieRecorder = nullptr;

namespace {

bool quickTimeReady = true;

constexpr std::size_t kMaxMoviePath = 255;
// In units of the movie time scale, 600 a second: each captured frame shows for a tenth of a
// second.
constexpr std::uint32_t kCapturedSampleDuration = 60;

bool fitsMovieSide(int side) { return side >= 1 && side <= kMaxMovieSide; }

// The sample showing at the movie's time: the last one starting at or before it.
std::int64_t sampleAt(const SMovieTrack& track, std::uint64_t time) {
    const auto& samples = track.samples;
    // Needs the samples in order of their start. With starts 0, 60 and 120, time 60 finds the
    // third sample as the first later one and answers 1. An empty track gives -1, which showSample
    // takes as nothing to show.
    auto after = std::upper_bound(samples.begin(), samples.end(), time,
                                  [](std::uint64_t t, const SMovieSample& s) { return t < s.time; });
    return static_cast<std::int64_t>(after - samples.begin()) - 1;
}

// Decodes the samples after the one shown up to `target`, so frames that change only some
// lines build on the ones before.
void showSample(SMoviePlayer& player, std::int64_t target) {
    SMovie& movie = player.movie;
    // Going back means decoding again from the first sample, since the picture in the world
    // already holds later changes.
    if (target < movie.shownSample) movie.shownSample = -1;
    SMovieWorld& world = player.world;
    while (movie.shownSample < target) {
        // Counted before the read, so a sample that cannot be read is passed over and the loop
        // still ends; the picture before it stays.
        ++movie.shownSample;
        if (!movie.file.readSample(static_cast<std::size_t>(movie.shownSample), movie.sampleBytes)) continue;
        decodeAnimationFrame(movie.sampleBytes.data(), movie.sampleBytes.size(), world.pixels.data(), world.width,
                             world.height, world.rowBytes);
    }
}

// The codec's bytes of a host pixel 0xAARRGGBB are its four bytes reversed.
inline void storeReversed(std::uint8_t* to, std::uint32_t pixel) {
    // On a little-endian host 0xAARRGGBB lies in memory as blue, green, red, alpha; the swap puts
    // alpha first.
    const std::uint32_t reversed = __builtin_bswap32(pixel);
    std::memcpy(to, &reversed, 4);
}

inline std::uint32_t widenChannel(std::uint32_t value, int shift, int loss) {
    const int bits = 8 - loss;
    if (bits <= 0) return 0;
    const std::uint32_t channel = (value >> shift) & ((1u << bits) - 1);
    // The channel's top bits fill the low bits it lost, so full brightness stays full: with 5
    // bits, 31 becomes 248 | 7 = 255, and 22 becomes 176 | 5 = 181. The test on `bits` keeps the
    // shift count from going negative.
    return (channel << loss | (bits > loss ? channel >> (bits - loss) : 0)) & 0xFF;
}

// A 16-bit frame pixel as the 32-bit frame would hold it.
inline std::uint32_t hostPixelOf16(std::uint16_t value) {
    const SChannelLayout& c = displayChannels16;
    return widenChannel(value, c.redShift, c.redLoss) << 16 | widenChannel(value, c.greenShift, c.greenLoss) << 8 |
           widenChannel(value, c.blueShift, c.blueLoss);
}

// The recording's file: the path's folder is made when missing; false when the path is too
// long, unsafe or leads out of the program folder.
bool moviePathForWriting(const char* path, std::string& disk) {
    if (!path || std::strlen(path) > kMaxMoviePath) return false;
    const std::string text(path);
    // Either slash separates folders. A bare file name gives an empty folder, and a path ending in
    // a slash is refused for its empty name.
    const std::size_t cut = text.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : text.substr(0, cut);
    const std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
    if (name.empty()) return false;
    return diskPathForWriting(folder.c_str(), name.c_str(), disk);
}

}  // namespace

// ---- the player ----

std::int32_t moviePitch(std::int32_t width) { return (width + 3) & ~3; }

// The caller owns the player and gives it back through freeMovie. Null for any failure; until the
// release at the end the unique_ptr frees what was built so far.
SMoviePlayer* openMovie(const char* path) {
    if (!quickTimeReady || !path || std::strlen(path) > kMaxMoviePath) return nullptr;
    std::string disk;
    platform::FileStatus status;
    if (!platform::findFile(path, disk, status) || !status.isFile) return nullptr;
    auto player = std::make_unique<SMoviePlayer>();
    SMovie& movie = player->movie;
    if (!movie.file.open(disk)) return nullptr;
    const SMovieTrack& track = movie.file.track();
    // The decoder writes 4 bytes a pixel, so only this codec at 32 bits can be played.
    if (track.codec != kAnimationCodec || track.depth != 32) return nullptr;

    // The box moved to the origin of the world, its size kept.
    const int width = track.boxRight - track.boxLeft, height = track.boxBottom - track.boxTop;
    // Samples are decoded without scaling, so the track's box must have exactly their size. The
    // limit on a side also keeps the row sizes below within an int.
    if (!fitsMovieSide(width) || !fitsMovieSide(height) || width != track.width || height != track.height)
        return nullptr;
    SMovieWorld& world = player->world;
    world.width = width;
    world.height = height;
    world.rowBytes = width * 4;
    world.pixels.assign(static_cast<std::size_t>(world.rowBytes) * static_cast<std::size_t>(height), 0);

    SMovieSurface& surface = player->surface;
    surface.width = width;
    surface.height = height;
    // The pitch counts pixels, not bytes, and is rounded up to a multiple of 4: a movie 253 wide
    // gets rows of 256.
    surface.pitch = moviePitch(width);
    player->pixels.assign(static_cast<std::size_t>(surface.pitch) * static_cast<std::size_t>(height), 0);
    // Points into the player's own vector, which must not be resized or replaced while the surface
    // is in use.
    surface.buffer = player->pixels.data();

    movie.duration = track.duration;
    // The first picture is ready before the movie starts, so updateMovieFrame can show it straight
    // away.
    showSample(*player, sampleAt(track, 0));
    return player.release();
}

void updateMovieFrame(SMoviePlayer* player, int x, int y) {
    if (!quickTimeReady || !player) return;
    const SMovieWorld& world = player->world;
    SMovieSurface& surface = player->surface;
    for (int row = 0; row < surface.height; ++row) {
        const std::uint8_t* from = world.pixels.data() + static_cast<std::size_t>(row) * world.rowBytes;
        std::uint32_t* to = surface.buffer + static_cast<std::size_t>(row) * surface.pitch;
        for (int column = 0; column < surface.width; ++column) {
            std::uint32_t pixel;
            std::memcpy(&pixel, from + 4 * column, 4);
            // The reverse of storeReversed: codec bytes back to a host pixel. The pixels between
            // width and pitch are left alone.
            to[column] = __builtin_bswap32(pixel);
        }
    }
    surface.x = x;
    surface.y = y;
    windowsWorld().blitMovieSurface(surface);
}

void startMovie(SMoviePlayer* player) {
    if (!quickTimeReady || !player) return;
    player->movie.playing = true;
    // Counting starts from now, so the time spent stopped is not added to the movie on the next
    // runMovieTask.
    player->movie.lastTicks = readTicks();
}

void stopMovie(SMoviePlayer* player) {
    if (!quickTimeReady || !player) return;
    player->movie.playing = false;
}

int isMoviePlaying(SMoviePlayer* player) {
    if (!quickTimeReady || !player) return 0;
    // Asks whether the end is reached, not whether the movie runs: one stopped halfway still
    // answers 1.
    return player->movie.time < player->movie.duration ? 1 : 0;
}

void freeMovie(SMoviePlayer* player) {
    if (!quickTimeReady) return;
    delete player;
}

void runMovieTask(SMoviePlayer* player) {
    if (!quickTimeReady || !player) return;
    SMovie& movie = player->movie;
    if (!movie.playing) return;
    const std::uint32_t now = readTicks();
    const std::uint64_t ticks = now - movie.lastTicks;  // the clock wraps
    movie.lastTicks = now;
    const std::uint64_t scale = movie.file.track().timeScale;
    // The remainder is carried over, so frequent calls lose no time to rounding. If a second had
    // 1000 ticks, 16 ticks at scale 600 would make 9600: 9 units and 600 kept; the next 16 make
    // 10200: 10 units and 200 kept.
    const std::uint64_t scaled = movie.pendingTicks + ticks * scale;
    movie.pendingTicks = scaled % kTicksPerSecond;
    // Held at the duration, where sampleAt keeps answering the last sample and isMoviePlaying
    // turns to 0.
    movie.time = std::min(movie.duration, movie.time + scaled / kTicksPerSecond);
    showSample(*player, sampleAt(movie.file.track(), movie.time));
}

// ---- the recorder ----

CMovieRecorder::CMovieRecorder(const char* path, int width, int height, int framesPerSecond)
    : sizeX(width), sizeY(height), fps(framesPerSecond) {
    std::string disk;
    auto writer = std::make_unique<CMovieFileWriter>();
    // On failure `movie` stays null, which makes addFrame and finish return at once.
    if (!moviePathForWriting(path, disk) || !writer->create(disk)) return;
    movie = std::move(writer);
    world_.width = sizeX;
    world_.height = sizeY;
    world_.rowBytes = sizeX * 4;
    world_.pixels.assign(static_cast<std::size_t>(world_.rowBytes) * static_cast<std::size_t>(sizeY), 0);
    // Sized once for the worst frame, as the encoder is not told how much room it has.
    data_.resize(maxAnimationFrameSize(sizeX, sizeY));
}

void CMovieRecorder::addFrame() {
    if (!movie) return;
    grabScreen(world_);
    const std::size_t size =
        encodeAnimationFrame(world_.pixels.data(), world_.width, world_.height, world_.rowBytes, data_.data());
    movie->addSample(data_.data(), size, kCapturedSampleDuration);
}

void CMovieRecorder::finish() {
    if (!movie) return;
    SMovieTrackLayout layout;
    layout.width = sizeX;
    layout.height = sizeY;
    movie->finish(layout);
    // Dropping the writer makes a second finish, or a frame added later, do nothing.
    movie.reset();
}

void grabScreen(SMovieWorld& world) {
    const int screenWidth = xSize, screenHeight = ySize;
    if (screenWidth <= 0 || screenHeight <= 0 || world.width <= 0 || world.height <= 0) return;
    // Screen pixels per world pixel; the nearest one is taken without blending. From 640 to 256
    // the step is 2.5, which reads columns 0, 2, 5, 7 and so on.
    const float stepX = static_cast<float>(screenWidth) / static_cast<float>(world.width);
    const float stepY = static_cast<float>(screenHeight) / static_cast<float>(world.height);
    const int depth = bitsPerPixel;
    int row = 0;
    float rowSum = 0.0f;
    for (int y = 0; y < world.height; ++y) {
        std::uint8_t* to = world.pixels.data() + static_cast<std::size_t>(y) * world.rowBytes;
        // Summed float steps may round up to the screen's height, so the row is held to the last
        // one; the column gets the same limit below.
        const std::uint8_t* from = rowTable[std::min(row, screenHeight - 1)];
        if (!from) {
            std::memset(to, 0, static_cast<std::size_t>(world.width) * 4);
        } else {
            int column = 0;
            float columnSum = 0.0f;
            for (int x = 0; x < world.width; ++x, to += 4) {
                columnSum += stepX;
                // Stays 0, black, at a depth none of the branches knows.
                std::uint32_t pixel = 0;
                if (depth == 32) {
                    std::memcpy(&pixel, from + 4 * column, 4);
                } else if (depth == 16) {
                    std::uint16_t value;
                    std::memcpy(&value, from + 2 * column, 2);
                    pixel = hostPixelOf16(value);
                } else if (depth == 8) {
                    pixel = colorTable32[from[column]];
                }
                storeReversed(to, pixel);
                column = std::min(static_cast<int>(columnSum), screenWidth - 1);
            }
        }
        rowSum += stepY;
        row = static_cast<int>(rowSum);
    }
}

void startMovieCapture(const char* path, int width, int height, int framesPerSecond) {
    if (movieRecorder) return;
    if (framesPerSecond < 1 || !fitsMovieSide(width) || !fitsMovieSide(height)) return;
    // Kept even if the file could not be made: isMovieCapturing then answers 1 and new starts are
    // ignored until stopMovieCapture.
    movieRecorder = new CMovieRecorder(path, width, height, framesPerSecond);
}

void captureMovieFrame() {
    if (!movieRecorder || !movieRecorder->movie) return;
    // A renderer's frame is read back from its back buffer.
    const bool locked = lockScreenFrameForCapture() != 0;
    // Grabbed whether or not the lock was taken; only a lock that succeeded is undone.
    movieRecorder->addFrame();
    if (locked) unlockScreenFrame(0);
}

void stopMovieCapture() {
    if (!movieRecorder) return;
    // Has to come before the delete: finish writes the movie atom, without which the file holds
    // samples but no movie to open.
    movieRecorder->finish();
    delete movieRecorder;
    movieRecorder = nullptr;
}

int isMovieCapturing() { return movieRecorder ? 1 : 0; }

int movieCaptureFPS() { return movieRecorder ? movieRecorder->fps : 0; }
