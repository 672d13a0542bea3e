// The window tests' program: a copy of the built program's folders as the current folder,
// its real window on the X display drawn by the transforming renderer through Mesa's software
// GL, and the situation's 3D frame read back from the renderer's back buffer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/intro_click.h"
#include "core/base/framestep.h"
#include "core/input/controls.h"
#include "core/models/camera.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "core/terrain/globedraw.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "platform/testing/temp_folder.h"
#include "platform/window.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace program_window {

// The desktop's first window of the class; none without one (or without a desktop).
template <class T>
T* windowOnDesktop() {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<T*>(child)) return window;
    return nullptr;
}

constexpr std::int32_t kFixedStep = 65536 / 60;

// The program's folders copied into a temporary folder, which is current while this lives.
class CProgramFolder {
public:
    explicit CProgramFolder(const std::vector<const char*>& folders) {
        for (const char* sub : folders)
            std::filesystem::copy(std::string(ZYL_PROGRAM_DIR) + "/" + sub, folder_ / sub,
                                  std::filesystem::copy_options::recursive);
    }

private:
    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
};

// The program's window made, shown and active: 0, or the code the test's child process exits
// with.
inline int openMainWindow() {
    if (!platform::initVideo()) return 100;
    mainWindow = platform::createWindow("Zylvane", windowProc);
    if (!mainWindow) return 101;
    platform::showWindow(mainWindow);
    appActive = 1;
    appInactive = 0;
    return 0;
}

// The same drawn by the software frame: the dummy video driver when there is no display.
// Headless, the 3D scene is not rasterised (the windows, panel and 2D layer are): filling it
// is most of such a run's time, and only a few tests look at it.
inline int openSoftwareWindow() {
    setHeadlessScenePixels(false);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return openMainWindow();
}

// The same with the 3D scene rasterised, for the tests that read its pixels back.
inline int openSoftwareWindowWithScene() {
    const int failed = openSoftwareWindow();
    setHeadlessScenePixels(true);
    return failed;
}

// One key of the program folder's settings given a new value (the key must be in the file).
inline void setProgramSetting(const char* key, const char* value) {
    const std::filesystem::path ini = "system/zyl.ini";
    std::ifstream in(ini, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string line = std::string("\n") + key + "=";
    if (const auto at = text.find(line); at != std::string::npos) {
        const std::size_t from = at + line.size();
        text.replace(from, text.find_first_of("\r\n", from) - from, value);
    }
    std::ofstream(ini, std::ios::binary) << text;
}

// The program folder's settings with the renderer library (useDirect3D=1) or without it, drawn
// in the software frame.
inline void chooseRendererLibrary(bool use) { setProgramSetting("useDirect3D", use ? "1" : "0"); }

// The flight flies a situation file of the program folder instead of the stored quick flight:
// the start-up resumes it as the auto-saved flight.
inline void resumeSituation(const char* file) {
    std::filesystem::copy_file(file, "system/AutoSave.sit", std::filesystem::copy_options::overwrite_existing);
    setProgramSetting("startupOptions", "4");
}

// The same with the default situation ("world\\default.sit").
inline void resumeDefaultSituation() { resumeSituation("world/default.sit"); }

// The same on X11 with software GL, for the renderer library.
inline int openProgramWindow() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The renderer library draws through GL into an X window; the other tests' dummy video
    // has none.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return openMainWindow();
}

// The user vehicle's spot camera made current.
inline void lookFromSpot() {
    if (CVehicle* user = userVehicle())
        if (CCameraManager* cameras = user->getCameraManager()) cameras->selectCameraByTag(makeTag("spot"));
}

// The sun follows the situation's clock, and a flight without a situation file starts at the
// computer's: the window tests fly at one time of day, a spring morning at Zylvane Valley
// (10:00 UTC, the default flight's own), whenever they run.
inline void startInTheMorning() {
    if (!situation) return;
    CQelTime morning;
    morning.setDate(4, 20, 2026);
    morning.setTime(10, 0, 0, 0);
    situation->setSituationTime(morning);
}

// A window test's run as its child process keeps it: the frames, the frame its flight began
// at and the failures, each reported with the frame it was seen at.
struct SWindowRun {
    int frame = 0;
    int flightFrame = -1;
    int failures = 0;
    // The default flight starts in the cockpit; a test that looks at the world from outside
    // turns to the spot view as the flight's first frame begins.
    bool keepCockpit = false;

    void check(bool ok, const char* what) {
        if (ok) return;
        std::fprintf(stderr, "failed at frame %d: %s\n", frame, what);
        ++failures;
    }
    // Follows the shell's trace: the intro's Fly Now clicked, the flight's first frame noted.
    // True for a frame, counted and given the fixed 1/60 s step.
    bool followShell(const char* what) {
        const std::string event = what;
        if (event == "flight" && flightFrame < 0) flightFrame = frame;
        if (event == "intro" && desktop && !clickIntroFlyNow()) check(false, "the intro has its Fly Now button");
        if (event != "frame") return false;
        ++frame;
        if (frame == flightFrame + 1) {
            startInTheMorning();
            if (!keepCockpit) lookFromSpot();
        }
        frameStep = kFixedStep;  // the coming frame's step
        return true;
    }
    // False until the flight has begun; a flight not begun within 200 frames fails the run and
    // ends it.
    bool flightBegun() {
        if (flightFrame >= 0) return true;
        if (frame > 200) {
            check(false, "the flight starts");
            quitRequested = 1;
        }
        return false;
    }
    // The shell's trace followed: true for the frame `step` frames after the flight began.
    bool atFlightStep(const char* what, int step) {
        return followShell(what) && flightBegun() && frame - flightFrame == step;
    }
    // One frame of the flight run between the shell's frames without drawing, so a long flight
    // costs seconds, not minutes: the situation's step, the globe and the simulation.
    void runUndrawnFrame() {
        ++frame;
        situation->step();
        if (globe) globe->update();
        situation->simulate();
        frameStep = kFixedStep;
    }
};

// The program from start-up to shut-down in the window `open` makes, with the shell's trace
// going to `trace`: 0, or the code of a window that did not open.
inline int runProgram(void (*trace)(const char*), int (*open)() = openSoftwareWindow) {
    if (const int failed = open()) return failed;
    startUp(0, nullptr);
    setShellTrace(trace);
    shellLoop();
    shutDown();
    return 0;
}

// A copy of the program's folders that the runs of one test share: made in `name` by the test's
// own process, which names it in the environment variable, and found there by the child
// processes of its runs.
inline std::string sharedProgramFolder(const char* variable, const char* name) {
    if (const char* made = std::getenv(variable)) return made;
    namespace fs = std::filesystem;
    const fs::path folder = fs::absolute(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* sub : {"data", "system", "art", "world", "UI", "models", "database"})
        fs::copy(fs::path(ZYL_PROGRAM_DIR) / sub, folder / sub, fs::copy_options::recursive);
    setenv(variable, folder.c_str(), 1);
    return folder.string();
}

// The program from start-up to shut-down in a copy of its folders, drawn in the software frame
// (or in the window `open` makes), with the shell's trace going to `trace`: the run's failures,
// one more when its flight did not reach `lastFrame`, or the code of a window that did not open.
inline int runFlightScript(SWindowRun& run, void (*trace)(const char*), int lastFrame,
                           int (*open)() = openSoftwareWindow) {
    CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    if (const int failed = runProgram(trace, open)) return failed;
    run.check(run.flightFrame >= 0 && run.frame - run.flightFrame >= lastFrame, "the script ran to its end");
    return run.failures;
}

// The default flight in a copy of the program's folders with the weather reports (and the
// planner's maps and icons when asked), drawn in the software frame, with the shell's trace
// going to `trace`: 0, or the code of a window that did not open.
inline int runDefaultFlight(void (*trace)(const char*), bool plannerMaps = false) {
    std::vector<const char*> folders = {"data", "system", "art", "world", "UI", "models", "database", "metar"};
    if (plannerMaps) folders.insert(folders.end(), {"map", "Icons"});
    CProgramFolder folder(folders);
    resumeDefaultSituation();
    return runProgram(trace);
}

// The default flight drawn in the software frame, the renderer library left out.
inline int openOnTheDefaultFlight() {
    resumeDefaultSituation();
    chooseRendererLibrary(false);
    return openSoftwareWindow();
}

// The traffic situation ("world\\traffic.sit") in a copy of the program's folders with the
// sounds, drawn in the software frame, with the shell's trace going to `trace` and the ATC log
// kept when asked: 0, or the code of a window that did not open.
inline int runTrafficSituation(void (*trace)(const char*), bool atcLog = false) {
    CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "sound", "database", "metar"});
    resumeSituation("world/traffic.sit");
    if (atcLog) setProgramSetting("useATCLog", "1");
    return runProgram(trace);
}

// The flight of a situation file (laid over the auto-saved one the start-up resumes) in the
// renderer's window, with the shell's trace going to `trace`: the run's failures, one more
// when the flight did not start, or the code of a window that did not open.
inline int flySituationFile(SWindowRun& run, void (*trace)(const char*), const char* situationFile) {
    CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database", "metar"});
    resumeSituation(situationFile);
    if (const int failed = runProgram(trace, openProgramWindow)) return failed;
    run.check(run.flightFrame >= 0, "the flight started");
    return run.failures;
}

struct SFrame {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// The frame the program's window presented last, as RGB; outside it a pixel reads 0xDEAD.
struct SPresentedFrame {
    std::vector<std::uint32_t> rgb;
    int width = 0, height = 0;
    // False when the window's frame cannot be read.
    bool read() { return platform::readPresentedFrame(mainWindow, rgb, width, height); }
    std::uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xDEAD;
        return rgb[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
    }
};

// A pixel of the 2D layer's rows as RGB (16-bit widened).
inline std::uint32_t framePixel(const std::uint8_t* row, int x, int bits) {
    if (bits == 16) {
        std::uint16_t v;
        std::memcpy(&v, row + x * 2, 2);
        return (v >> 11 & 31) << 19 | (v >> 5 & 63) << 10 | (v & 31) << 3;
    }
    std::uint32_t p;
    std::memcpy(&p, row + x * 4, 4);
    return p & 0xFFFFFF;
}

// The frame the 2D layer's rows address now.
inline SFrame rowsFrame() {
    SFrame f;
    f.width = xSize;
    f.height = ySize;
    f.rgb.resize(static_cast<std::size_t>(xSize) * ySize);
    for (int y = 0; y < ySize; ++y)
        for (int x = 0; x < xSize; ++x)
            f.rgb[static_cast<std::size_t>(y) * xSize + x] = framePixel(rowTable[y], x, bitsPerPixel);
    return f;
}

// The situation's 3D frame at the fixed 1/60 s step (or the step given), read back as RGB;
// empty when the renderer's frame cannot be read.
inline SFrame drawnFrame(std::int32_t step = kFixedStep) {
    frameStep = step;
    // As the frame's step does: a display list that lives for one drawing.
    if (globe) globe->clearDisplayList();
    situation->draw3D();
    if (!rendererEntries.APIDLLlockFrame || rendererEntries.APIDLLlockFrame() != 1) return {};
    SFrame f = rowsFrame();
    rendererEntries.APIDLLunlockFrame(0);
    return f;
}

// The same drawn without a renderer, into the software frame the rows address; with the 2D
// pass (the cockpit's panel) over it, as the program's frame draws it, when asked.
inline SFrame softwareFrame(bool with2D = false) {
    frameStep = kFixedStep;
    if (globe) globe->clearDisplayList();
    situation->draw3D();
    if (with2D) situation->draw2D();
    if (rendererActive || ySize <= 0 || !rowTable[0] || (bitsPerPixel != 16 && bitsPerPixel != 32)) return {};
    return rowsFrame();
}

// One 3D frame read before and after the 2D layer is drawn over it: the two differ only where
// the 2D layer draws, however the 3D view moves with the clock between two frames.
struct SFramePair {
    SFrame with2D, without2D;
};
inline SFramePair framesWithAndWithout2D() {
    frameStep = kFixedStep;
    if (globe) globe->clearDisplayList();
    situation->draw3D();
    if (rendererActive || ySize <= 0 || !rowTable[0] || (bitsPerPixel != 16 && bitsPerPixel != 32)) return {};
    SFramePair pair;
    pair.without2D = rowsFrame();
    situation->draw2D();
    pair.with2D = rowsFrame();
    return pair;
}

// The sky: the fog colour within 8 levels, where the dome meets the fogged ground, or the
// dome's day sky, blue above red by more than 12 and not below green.
inline bool isSky(std::uint32_t p) {
    const int red = static_cast<int>(p >> 16 & 0xFF), green = static_cast<int>(p >> 8 & 0xFF),
              blue = static_cast<int>(p & 0xFF);
    if (blue > red + 12 && blue >= green) return true;
    const std::uint8_t* c = globeFrame.fogColor;
    return std::abs(red - c[0]) <= 8 && std::abs(green - c[1]) <= 8 && std::abs(blue - c[2]) <= 8;
}

// The fog colour alone, within 8 levels.
inline bool isFogColour(std::uint32_t p) {
    const std::uint8_t* c = globeFrame.fogColor;
    for (int k = 0; k < 3; ++k) {
        const int channel = static_cast<int>(p >> (16 - 8 * k) & 0xFF);
        if (std::abs(channel - c[k]) > 8) return false;
    }
    return true;
}

// Rows [from, to) are all sky (want true) or hold no sky pixel at all (want false).
inline bool rowsAre(const SFrame& f, int from, int to, bool wantSky) {
    for (int y = from; y < to; ++y)
        for (int x = 0; x < f.width; ++x)
            if (isSky(f.at(x, y)) != wantSky) return false;
    return true;
}

// Airports in or out of the drawing.
inline void showAirports(bool show) {
    CWorldObjectIter walker(situation->airportObjects);
    while (CWorldObject* airport = walker.getItem(true)) {
        if (show)
            airport->setGestalt(gestalt::visible);
        else
            airport->clearGestalt(gestalt::visible);
    }
}

// A camera the test places itself: the situation leaves a camera of a family's type alone.
class CTestCamera : public CCamera {
public:
    CTestCamera() : CCamera(makeTag("test"), false) {}
};

// The situation's frame seen from a test camera at the eye with the view angles (pitch, bank,
// heading in radians), the user's vehicle left out of it.
inline SFrame frameFromEye(const SPosition& eye, double pitch, double heading) {
    CVehicle* plane = userVehicle();
    plane->clearGestalt(gestalt::visible);
    CTestCamera camera;
    CCamera* previous = CCamera::currentCamera;
    CCamera::currentCamera = &camera;
    camera.setEyePosition(eye);
    camera.setView(pitch, 0.0, heading);
    SFrame f = drawnFrame();
    CCamera::currentCamera = previous;
    plane->setGestalt(gestalt::visible);
    return f;
}

// A point of a runway's frame: along the runway from its threshold and to the right of it.
inline SPosition onRunway(const SPosition& threshold, double heading, double along, double right) {
    const double east = std::sin(heading) * along + std::cos(heading) * right;
    const double north = std::cos(heading) * along - std::sin(heading) * right;
    return addVector(threshold, SVector(east, 0.0, north));
}

// A box on the screen, grown by the points it takes.
struct SScreenBox {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    bool contains(int x, int y, float margin) const {
        return x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
    }
};

// Where a point lies on the screen of the frame drawn last from the eye; false when it lies
// behind the eye.
inline bool projectToScreen(const SPosition& eye, const SPosition& point, float& sx, float& sy) {
    CMini3D::translateTo(0.0, 0.0, 0.0);
    const SVector d = subtractPosition(point, eye);
    const float p[3] = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)};
    SClipVertex v;
    CMini3D::transformToEye(p, v);
    if (v.z <= 0) return false;
    sx = v.x / v.z * CMini3D::viewportHalfWidth + CMini3D::viewportCenterX;
    sy = v.y / v.z * CMini3D::viewportNegHalfHeight + CMini3D::viewportCenterY;
    return true;
}

// Where a strip of ground along a runway projects from the eye, on the screen; false when a
// corner lies behind the eye or off the frame.
inline bool projectStrip(const SPosition& eye, const SPosition& threshold, double heading, double from, double to,
                         double halfWidth, SScreenBox& box) {
    for (double along : {from, to})
        for (double right : {-halfWidth, halfWidth}) {
            float sx = 0, sy = 0;
            if (!projectToScreen(eye, onRunway(threshold, heading, along, right), sx, sy)) return false;
            box.left = std::min(box.left, sx);
            box.right = std::max(box.right, sx);
            box.top = std::min(box.top, sy);
            box.bottom = std::max(box.bottom, sy);
        }
    return box.left >= 0 && box.right < xSize && box.top >= 0 && box.bottom < ySize;
}

// The brightest of a pixel's three channels.
inline int brightness(std::uint32_t p) { return std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}); }

// The host window's presenting for the content tools' tests, which run outside the frame loop:
// the window shows each frame, and a copy of the last one is kept.
class CRecordingDisplay : public CVideoDisplay {
public:
    std::vector<std::uint32_t> last;
    int width = 0, height = 0, presents = 0;
    bool setMode(int w, int h, int bits) override {
        if (!platform::displayCanShow(w, h, bits)) return false;
        if (mainWindow) platform::setWindowSize(mainWindow, w, h);
        return true;
    }
    void present(const std::uint32_t* pixels, int w, int h, int pitchBytes) override {
        if (mainWindow) platform::presentFrame(mainWindow, pixels, w, h, pitchBytes);
        ++presents;
        width = w;
        height = h;
        last.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(&last[static_cast<std::size_t>(y) * w],
                        reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitchBytes,
                        static_cast<std::size_t>(w) * 4);
    }
    void yieldToRenderer() override {
        if (mainWindow) platform::dropPresenter(mainWindow);
    }
};

// The same that also keeps the last frame the intro showed, while the keyboard's control
// events were on (before a content tool took the keyboard).
class CIntroRecordingDisplay final : public CRecordingDisplay {
public:
    std::vector<std::uint32_t> intro;
    void present(const std::uint32_t* pixels, int w, int h, int pitchBytes) override {
        CRecordingDisplay::present(pixels, w, h, pitchBytes);
        if (keyboardEnabled) intro = last;
    }
};

// ---- content tools opened from the intro ----

// The program from start-up at its intro to shut-down in the software frame (or in the window
// `open` makes), presenting through `display`, with the content tools' keys coming from `feed`
// and the shell's trace going to `trace`: 0, or the code of a window that did not open.
inline int runFromIntro(CVideoDisplay& display, KeyFeed feed, void (*trace)(const char*),
                        int (*open)() = openSoftwareWindow) {
    if (const int failed = open()) return failed;
    setVideoDisplay(&display);
    const KeyFeed previousFeed = setKeyFeed(feed);
    startUp(0, nullptr);
    showIntroDialog = 1;
    setShellTrace(trace);
    shellLoop();
    shutDown();
    setKeyFeed(previousFeed);
    setVideoDisplay(nullptr);
    return 0;
}

// A content tool reached by an intro button and left back to the intro, as the shell's trace
// shows it: the first intro has the button clicked (a missing one fails the run and ends it),
// the next one means the tool was left, and ends the run.
struct SIntroVisit {
    int intros = 0;
    bool left = false;

    void follow(SWindowRun& run, const char* what, std::uint32_t button, const char* hasButton) {
        if (std::strcmp(what, "intro") != 0) return;
        if (++intros == 1) {
            const bool clicked = clickIntroButton(button);
            run.check(clicked, hasButton);
            if (!clicked) quitRequested = 1;
            return;
        }
        left = true;
        quitRequested = 1;
    }
};

// ---- end of content tools opened from the intro ----

// ---- frames until something comes, and the files a run writes ----

// Frames run by `frames` one at a time until `done`, at most `limit`; whether it came.
inline bool framesUntil(int limit, const std::function<bool()>& done, void (*frames)(int)) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        frames(1);
    }
    return done();
}

// A file's bytes; empty when it does not open.
inline std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the ATC trace has written to "atclog.txt" so far; empty without one.
inline std::string atcLog() { return fileText("atclog.txt"); }

// ---- end of frames until something comes, and the files a run writes ----

}  // namespace program_window
