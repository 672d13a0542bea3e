// The movie layer: a player that decodes a movie file's frames into a 32-bit world and copies
// each into a surface in the host's pixel order for the screen blitter, and the one recorder
// that grabs the frame buffer once per drawn frame, scales it to the movie's size, compresses
// it with the Animation codec and appends it to a movie file. There is no QuickTime on this
// system: our own reader and writer of its file layout stand in for it, so the layer is
// always ready.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/windows/moviefile.h"

// ---- the player ----

// The plug-in drawing surface's layout: 32-bit pixels, `pitch` pixels a row, drawn with its
// top-left pixel at (x, y).
struct SMovieSurface {
    std::uint32_t* buffer = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The off-screen picture a movie draws into: 4 bytes a pixel, alpha, red, green, blue.
struct SMovieWorld {
    std::vector<std::uint8_t> pixels;
    std::int32_t width = 0, height = 0, rowBytes = 0;
};

// An opened movie and where its playback stands.
struct SMovie {
    CMovieFileReader file;
    std::uint64_t time = 0;      // in the media's time scale
    std::uint64_t duration = 0;  // the same
    bool playing = false;
    std::uint32_t lastTicks = 0;
    std::uint64_t pendingTicks = 0;  // clock ticks not yet a whole time unit
    std::int64_t shownSample = -1;   // the last sample decoded into the world
    std::vector<std::uint8_t> sampleBytes;
};

struct SMoviePlayer {
    SMovieWorld world;
    SMovie movie;
    SMovieSurface surface;
    std::vector<std::uint32_t> pixels;  // the surface's buffer
};

// `width` rounded up to a multiple of 4.
std::int32_t moviePitch(std::int32_t width);

// A data path of at most 255 characters; null when it does not open or holds no 32-bit
// Animation video track.
SMoviePlayer* openMovie(const char* path);
void updateMovieFrame(SMoviePlayer* player, int x, int y);
void startMovie(SMoviePlayer* player);
void stopMovie(SMoviePlayer* player);
int isMoviePlaying(SMoviePlayer* player);
void freeMovie(SMoviePlayer* player);
// Moves the movie on by the clock's time since the last task while it plays and decodes the
// frame of its time.
void runMovieTask(SMoviePlayer* player);

// ---- the recorder ----

class CMovieRecorder {
public:
    // The path is a data path relative to the program folder; when the file cannot be made the
    // recorder still exists and writes nothing.
    CMovieRecorder(const char* path, int width, int height, int framesPerSecond);
    CMovieRecorder(const CMovieRecorder&) = delete;
    CMovieRecorder& operator=(const CMovieRecorder&) = delete;

    void addFrame();
    void finish();

    std::unique_ptr<CMovieFileWriter> movie;  // null when the file could not be made
    std::int32_t sizeX = 0, sizeY = 0;
    std::int32_t fps = 0;

private:
    SMovieWorld world_;
    std::vector<std::uint8_t> data_;
};

// The file the situation's movie key records to, in the program folder.
inline constexpr const char* kMovieCaptureFile = "zylmovie.mov";

// The running recording, null when none.
extern CMovieRecorder* movieRecorder;

// Scales the whole frame buffer by the nearest pixel into the world (its size the movie's),
// each pixel as the codec stores it. A 16-bit or 8-bit frame is converted.
void grabScreen(SMovieWorld& world);

// Starts a recording unless one runs. A rate below 1 frame a second has no frame step, and a
// size outside 1..16,384 no frame: either is refused.
void startMovieCapture(const char* path, int width, int height, int framesPerSecond);
void captureMovieFrame();
void stopMovieCapture();
int isMovieCapturing();
int movieCaptureFPS();
