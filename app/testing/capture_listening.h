// The program's sound as the window tests hear it: a capture host plays the output 1/60 s
// after each frame of the flight while the mixer keeps up, and the test looks at what played
// (its left channel), at its tones and at the mixer's float ring.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/base/deferred.h"
#include "core/input/controls.h"
#include "core/sound/jexa.h"
#include "core/sound/jexadriver.h"
#include "core/sound/testing/wave_files.h"
#include "platform/audio.h"
#include "platform/testing/wait_for.h"
#include "wincore/winmain.h"

namespace capture_listening {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

class CCaptureEar {
public:
    explicit CCaptureEar(platform::CaptureAudioHost& host) : host_(host) {}

    // One frame's 1/60 s of output (367 or 368 frames of it); false when the mixer thread did
    // not refill what the host played before the host plays on.
    bool hearFrame() {
        host_.advance((frames_ + 1) * kRate / 60 - frames_ * kRate / 60);
        ++frames_;
        if (!host_.outputPlaying()) return true;
        return testwait::waitFor([] {
            JEXA::Lock guard;
            return JEXA::playBlock() == JEXA::state().nextBlock;
        });
    }
    int frames() const { return frames_; }
    // The output plays 16-bit stereo at 22,050 Hz.
    bool formatIsTheProgramOne() {
        const platform::AudioFormat format = host_.outputFormat();
        return format.bits == 16 && format.channels == 2 && format.rate == kRate;
    }
    // The left channel of what has played so far.
    std::vector<double> left() const {
        const std::vector<std::uint8_t> bytes = host_.captured();
        std::vector<double> out(bytes.size() / 4);
        for (std::size_t i = 0; i < out.size(); ++i) {
            std::int16_t s;
            std::memcpy(&s, &bytes[i * 4], 2);
            out[i] = s;
        }
        return out;
    }
    // The 16-bit output turns a NaN into silence, so the mix is looked at before it is:
    // every float of the ring is finite.
    static bool mixIsFinite() {
        JEXA::Lock guard;
        const JEXA::State& st = JEXA::state();
        for (std::size_t i = 0; i < st.ringFloats; ++i)
            if (!std::isfinite(st.ringMemory[i])) return false;
        return true;
    }
    // What has played, as a 16-bit stereo WAV file.
    void writeWave(const std::string& path) const {
        using namespace wavetesting;
        const std::vector<std::uint8_t> bytes = host_.captured();
        writeFile(path, riff(chunk("fmt ", formatContent(1, 2, kRate, kRate * 4, 16)) +
                             chunk("data", std::string(bytes.begin(), bytes.end()))));
    }

private:
    platform::CaptureAudioHost& host_;
    int frames_ = 0;
};

// One frame as the shell runs it, undrawn, and heard: the window's messages, the situation's
// step and the simulation, then the tasks queued for the frame's end (a window's close). False
// when the mixer did not keep up with the output.
inline bool runHeardUndrawnFrame(program_window::SWindowRun& run, CCaptureEar& ear) {
    pumpMessages();
    run.runUndrawnFrame();
    if (deferredTaskManager) deferredTaskManager->runTasks();
    if (controlEventManager) controlEventManager->endFrame();
    return ear.hearFrame();
}

// The program started in its copied folders with a capture host for its output, which `ear`
// hears while `onShell` follows the flight; `started` runs after start-up (its non-zero result
// ends the run) and `ending` before shut-down. 0, or the code the test's child process exits with.
inline int flyHeard(CCaptureEar*& ear, void (*onShell)(const char*), const std::function<int()>& started = {},
                    const std::function<void()>& ending = {}) {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "sound"});
    // The default flight: the trainer parked on the runway, master and engine off.
    program_window::resumeDefaultSituation();
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    platform::CaptureAudioHost capture;
    CCaptureEar listening(capture);
    ear = &listening;
    platform::setAudioHost(&capture);
    startUp(0, nullptr);
    if (started)
        if (const int failed = started()) return failed;
    setShellTrace(onShell);
    shellLoop();
    if (ending) ending();
    shutDown();
    return 0;
}

// The drawn frame just run, then frames without drawing up to the next drawn one, so seconds
// of flight cost a few drawings; each frame is followed by `afterFrame`.
inline void runHeardFrames(program_window::SWindowRun& run, int framesPerDrawing, void (*afterFrame)()) {
    afterFrame();
    for (int i = 1; i < framesPerDrawing && !quitRequested; ++i) {
        run.runUndrawnFrame();
        afterFrame();
    }
}

// The energy at one frequency of the samples from `first` to `last`, Hann-windowed so a loud
// tone does not leak far into its neighbours.
inline double goertzel(const std::vector<double>& x, std::size_t first, std::size_t last, double hz) {
    if (last > x.size()) last = x.size();
    if (last <= first + 1) return 0.0;
    const double k = 2.0 * std::cos(2.0 * kPi * hz / kRate);
    const double n = static_cast<double>(last - first - 1);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i - first) / n);
        const double s0 = w * x[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// The summed energy of a band, every `step` Hz from `low` to `high`.
inline double bandEnergy(const std::vector<double>& x, std::size_t first, std::size_t last, double low, double high,
                         double step) {
    double sum = 0.0;
    for (double hz = low; hz <= high; hz += step) sum += goertzel(x, first, last, hz);
    return sum;
}

// The frequency of the strongest tone between `low` and `high`, scanned in quarter hertz.
inline double strongestTone(const std::vector<double>& x, std::size_t first, std::size_t last, double low,
                            double high) {
    double best = low, bestEnergy = -1.0;
    for (double hz = low; hz <= high; hz += 0.25) {
        const double e = goertzel(x, first, last, hz);
        if (e > bestEnergy) {
            bestEnergy = e;
            best = hz;
        }
    }
    return best;
}

inline bool silent(const std::vector<double>& x, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last && i < x.size(); ++i)
        if (x[i] != 0.0) return false;
    return true;
}

}  // namespace capture_listening
