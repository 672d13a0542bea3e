/*
 * Plays and records sound through an AudioHost, which is either SDL or a CaptureAudioHost that
 * keeps the output in memory and moves only when advance() is called. audioHost() chooses between
 * them. A stream opened with a LoopingAudioBuffer runs round that buffer and moves its cursor,
 * while an output stream opened without one plays bytes handed to queue(). Both hosts share the
 * same two copying functions for looping buffers. If no real driver or default output works, the
 * SDL side changes to SDL's silent driver and says so once.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace platform {

// Gives each combination of three rates, two widths and one or two channels its own bit, four bits
// to a rate. For 22050 Hz, 16 bits, stereo the shift is 1 * 4 + 2 + 1 = 7, so the result is 128.
// Other formats give 0, which matches nothing in a mask.
int standardFormatBit(int rate, int bits, int channels) {
    const int rateIndex = rate == 11025 ? 0 : rate == 22050 ? 1 : rate == 44100 ? 2 : -1;
    if (rateIndex < 0 || (bits != 8 && bits != 16) || channels < 1 || channels > 2) return 0;
    return 1 << (rateIndex * 4 + (bits == 16 ? 2 : 0) + (channels == 2 ? 1 : 0));
}

namespace {

// Copies the looping buffer's bytes from the cursor on into `out`, or records `in` into it.
void pullLooping(LoopingAudioBuffer& loop, std::uint8_t* out, std::uint32_t bytes) {
    std::uint32_t at = loop.cursor.load(std::memory_order_acquire);
    // An empty buffer skips the loop, which would otherwise divide by zero in the wrap.
    while (bytes && loop.bytes) {
        // Copies at most up to the end of the buffer, then goes on from the start. With 4096
        // bytes, the cursor at 4000 and 512 wanted, the parts are 96 and 416, and the cursor ends
        // at 416. This relies on the cursor being below loop.bytes, which the modulo keeps.
        const std::uint32_t part = std::min(bytes, loop.bytes - at);
        std::memcpy(out, loop.data + at, part);
        out += part;
        bytes -= part;
        at = (at + part) % loop.bytes;
    }
    loop.cursor.store(at, std::memory_order_release);
}

// The mirror of pullLooping: once round the buffer, new bytes overwrite the oldest ones.
void pushLooping(LoopingAudioBuffer& loop, const std::uint8_t* in, std::uint32_t bytes) {
    std::uint32_t at = loop.cursor.load(std::memory_order_acquire);
    while (bytes && loop.bytes) {
        const std::uint32_t part = std::min(bytes, loop.bytes - at);
        std::memcpy(loop.data + at, in, part);
        in += part;
        bytes -= part;
        at = (at + part) % loop.bytes;
    }
    // Stored only after the copying and with release order, so a thread that loads the cursor with
    // acquire order finds the recorded bytes in place.
    loop.cursor.store(at, std::memory_order_release);
}

// ALSA's library writes its own errors to standard error: dozens of "ALSA lib ..." lines on
// a machine without a sound card. SDL loads the library by name, and its error handler is
// the library's own global: a handler set here, on the library kept loaded, quiets SDL's
// use of it too.
extern "C" void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    // With the variable unset SDL tries its drivers by itself, ALSA among them, so only a setting
    // that names other drivers ends it here.
    if (driver && *driver && SDL_strcasestr(driver, "alsa") == nullptr) return;  // ALSA is not to be used
    // The handle is never closed: unloading the library would lose the handler with it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsaError);
}

// Said once in a run, the first time sound cannot be had.
void saySoundIsOff(const char* why) {
    static std::atomic<bool> said{false};
    // exchange() returns the previous value, so exactly one caller gets past this line even when
    // several threads fail together.
    if (said.exchange(true)) return;
    std::fprintf(stderr, "Zylvane: sound is off: %s\n", why && *why ? why : "no sound device could be opened");
}

// Counts the open SDL streams. fallBackToSilence() needs it because SDL_AudioInit shuts down the
// current driver together with its devices.
std::atomic<int> openStreams{0};

class SdlAudioStream : public AudioStream {
public:
    explicit SdlAudioStream(SDL_AudioDeviceID id) : id_(id) { ++openStreams; }
    ~SdlAudioStream() override {
        // Closing waits for a running callback, so the looping buffer is no longer touched once
        // this returns. The count drops afterwards, so zero means that the devices really are
        // closed.
        SDL_CloseAudioDevice(id_);
        --openStreams;
    }
    // SDL opens a device paused, so nothing sounds or records until play(true).
    void play(bool on) override { SDL_PauseAudioDevice(id_, on ? 0 : 1); }
    // SDL refuses to queue on a device that has a callback, so this returns false for a stream
    // with a looping buffer.
    bool queue(const void* data, std::uint32_t bytes) override { return SDL_QueueAudio(id_, data, bytes) == 0; }
    std::uint32_t queuedBytes() override { return SDL_GetQueuedAudioSize(id_); }
    void clearQueue() override { SDL_ClearQueuedAudio(id_); }

    // Runs on SDL's audio thread. The user pointer is the buffer that open() was given, so that
    // buffer must outlive the stream.
    static void playCallback(void* user, Uint8* stream, int len) {
        pullLooping(*static_cast<LoopingAudioBuffer*>(user), stream, static_cast<std::uint32_t>(len));
    }
    static void recordCallback(void* user, Uint8* stream, int len) {
        pushLooping(*static_cast<LoopingAudioBuffer*>(user), stream, static_cast<std::uint32_t>(len));
    }

private:
    SDL_AudioDeviceID id_;
};

class SdlAudioHost : public AudioHost {
public:
    std::vector<std::string> outputDevices() override {
        std::vector<std::string> names;
        if (!ready()) return names;
        char* defaultName = nullptr;
        SDL_AudioSpec spec{};
        // Not every SDL driver can name its default device. Where this fails, the driver's own
        // name takes the first place in the list.
        if (SDL_GetDefaultAudioInfo(&defaultName, &spec, 0) == 0 && defaultName) {
            names.emplace_back(defaultName);
            SDL_free(defaultName);
        } else {
            names.emplace_back(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "default");
        }
        const int count = SDL_GetNumAudioDevices(0);
        for (int i = 0; i < count; ++i) {
            const char* name = SDL_GetAudioDeviceName(i, 0);
            // The default device usually turns up in SDL's list again, so names already present
            // are skipped.
            if (name && std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
        }
        return names;
    }

    std::unique_ptr<AudioStream> openOutput(const std::string& device, const AudioFormat& format,
                                            LoopingAudioBuffer* loop) override {
        return open(device, format, loop, false);
    }
    std::unique_ptr<AudioStream> openCapture(const AudioFormat& format, LoopingAudioBuffer* loop) override {
        return open(std::string(), format, loop, true);
    }

private:
    // SDL counts the users of its audio; the host is one for the whole run. Without a driver
    // that starts, sound is off: SDL's silent driver stands in, so the program runs as with
    // sound.
    static bool ready() {
        // Decided once, on first use, and remembered even when it failed. quietAlsa() has to come
        // first because starting SDL's audio is what makes ALSA print.
        static const bool initialised = [] {
            quietAlsa();
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
            saySoundIsOff(SDL_GetError());
            return SDL_AudioInit("dummy") == 0;
        }();
        return initialised;
    }

    // The default output failed on a real driver: sound is off for the rest of the run, and
    // the silent driver takes over (once no device of the real one is open), so that later
    // opens neither fail nor ask the sound system again.
    static bool fallBackToSilence() {
        const char* driver = SDL_GetCurrentAudioDriver();
        // Already on the silent driver: changing again would gain nothing, so open() is told not
        // to retry.
        if (driver && SDL_strcmp(driver, "dummy") == 0) return false;
        // Reported before SDL_AudioInit, which may replace the error text, and also when open
        // streams prevent the change.
        saySoundIsOff(SDL_GetError());
        return openStreams.load() == 0 && SDL_AudioInit("dummy") == 0;
    }

    // The first device name is the default device, opened without a name.
    std::unique_ptr<AudioStream> open(const std::string& device, const AudioFormat& format, LoopingAudioBuffer* loop,
                                      bool capture) {
        if (!ready()) return nullptr;
        SDL_AudioSpec want{};
        want.freq = format.rate;
        want.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(format.channels);
        // 512 frames are about 23 ms at 22050 Hz, and a looping cursor advances in steps of that
        // size.
        want.samples = 512;
        if (loop) {
            want.callback = capture ? SdlAudioStream::recordCallback : SdlAudioStream::playCallback;
            want.userdata = loop;
        }
        const char* name = nullptr;
        // A name that SDL does not list, such as a driver name from outputDevices(), leaves the
        // pointer null, which SDL takes as the default device.
        if (!capture && !device.empty()) {
            const int count = SDL_GetNumAudioDevices(0);
            for (int i = 0; i < count; ++i) {
                const char* listed = SDL_GetAudioDeviceName(i, 0);
                if (listed && device == listed) name = listed;
            }
        }
        SDL_AudioSpec have{};
        // The final 0 allows no deviation from the wanted format: SDL converts where the hardware
        // differs, so callers' byte counts keep their meaning.
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(name, capture ? 1 : 0, &want, &have, 0);
        // Only a failed default output brings in the silent driver. A failed capture or named
        // device just returns null and leaves the current driver running.
        if (id == 0 && !capture && !name && fallBackToSilence()) id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) return nullptr;
        return std::make_unique<SdlAudioStream>(id);
    }
};

AudioHost* gAudioHostOverride = nullptr;

}  // namespace

AudioHost& audioHost() {
    // Never deleted, so no destructor runs at exit while something may still use the host.
    // Creating it does not start SDL, which waits for the first call that needs a device.
    static auto* sdl = new SdlAudioHost;
    return gAudioHostOverride ? *gAudioHostOverride : *sdl;
}

// The host is not owned and must stay alive while it is set. Null brings the SDL host back.
void setAudioHost(AudioHost* host) { gAudioHostOverride = host; }

// ---- the capture host ----

struct CaptureAudioHost::Stream : AudioStream {
    CaptureAudioHost* host;
    AudioFormat format;
    LoopingAudioBuffer* loop;
    bool capture;
    bool playing = false;
    std::vector<std::uint8_t> pending;  // queued bytes not yet played

    Stream(CaptureAudioHost* h, const AudioFormat& f, LoopingAudioBuffer* l, bool c)
        : host(h), format(f), loop(l), capture(c) {}
    ~Stream() override {
        std::lock_guard<std::mutex> guard(host->mutex_);
        (capture ? host->capture_ : host->output_) = nullptr;
    }
    void play(bool on) override {
        std::lock_guard<std::mutex> guard(host->mutex_);
        playing = on;
    }
    // Accepts bytes even on a stream with a looping buffer, but advance() then plays the buffer
    // and leaves these pending.
    bool queue(const void* data, std::uint32_t bytes) override {
        std::lock_guard<std::mutex> guard(host->mutex_);
        const auto* p = static_cast<const std::uint8_t*>(data);
        pending.insert(pending.end(), p, p + bytes);
        return true;
    }
    std::uint32_t queuedBytes() override {
        std::lock_guard<std::mutex> guard(host->mutex_);
        return static_cast<std::uint32_t>(pending.size());
    }
    void clearQueue() override {
        std::lock_guard<std::mutex> guard(host->mutex_);
        pending.clear();
    }
};

bool CaptureAudioHost::emulated(const std::string& device) {
    return std::find(emulatedDevices.begin(), emulatedDevices.end(), device) != emulatedDevices.end();
}

int CaptureAudioHost::acceptedRate(const std::string&, int, int, int rate) {
    // The device, width and channels play no part. std::clamp requires that lowestRate is not
    // above highestRate.
    return std::clamp(rate, lowestRate, highestRate);
}

std::unique_ptr<AudioStream> CaptureAudioHost::openOutput(const std::string& device, const AudioFormat& format,
                                                          LoopingAudioBuffer* loop) {
    std::lock_guard<std::mutex> guard(mutex_);
    // One output at a time. An empty name means the default and is accepted whatever the device
    // list holds.
    if (output_ || (!device.empty() && std::find(devices.begin(), devices.end(), device) == devices.end()))
        return nullptr;
    auto stream = std::make_unique<Stream>(this, format, loop, false);
    output_ = stream.get();
    ++outputOpens;
    // Each successful open starts a new recording, so the bytes of a closed stream can be read
    // until the next open.
    captured_.clear();
    return stream;
}

std::unique_ptr<AudioStream> CaptureAudioHost::openCapture(const AudioFormat& format, LoopingAudioBuffer* loop) {
    std::lock_guard<std::mutex> guard(mutex_);
    // advance() writes through the loop pointer without testing it, so a capture without a buffer
    // is refused here. A format outside the standard ones has no bit and so cannot be refused by
    // the mask.
    if (capture_ || !loop || (refusedCaptureFormats & standardFormatBit(format.rate, format.bits, format.channels)))
        return nullptr;
    auto stream = std::make_unique<Stream>(this, format, loop, true);
    capture_ = stream.get();
    return stream;
}

// Lets the given number of frames pass for both directions, on the calling thread and under one
// lock. A stream that is not playing stays where it is.
void CaptureAudioHost::advance(int frames) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (output_ && output_->playing && frames > 0) {
        // Frames to bytes: 100 frames of 16-bit stereo are 100 * 16 / 8 * 2 = 400.
        const std::uint32_t bytes =
            static_cast<std::uint32_t>(frames) * output_->format.bits / 8 * output_->format.channels;
        if (output_->loop) {
            const std::size_t at = captured_.size();
            // Grown first, because pullLooping writes through a raw pointer.
            captured_.resize(at + bytes);
            pullLooping(*output_->loop, captured_.data() + at, bytes);
        } else {
            // A queue that runs short gives what it has, and no silence is added, so captured_ may
            // grow by less than the time asked for.
            const std::uint32_t taken =
                std::min<std::uint32_t>(bytes, static_cast<std::uint32_t>(output_->pending.size()));
            captured_.insert(captured_.end(), output_->pending.begin(), output_->pending.begin() + taken);
            output_->pending.erase(output_->pending.begin(), output_->pending.begin() + taken);
        }
    }
    if (capture_ && capture_->playing && frames > 0 && !captureSource_.empty()) {
        const std::uint32_t bytes =
            static_cast<std::uint32_t>(frames) * capture_->format.bits / 8 * capture_->format.channels;
        std::vector<std::uint8_t> recorded(bytes);
        // The source repeats and its position carries over between calls. With a 3-byte source, 8
        // bytes end after the second byte, and the next call begins with the third.
        for (auto& b : recorded) {
            b = captureSource_[captureSourceAt_];
            captureSourceAt_ = (captureSourceAt_ + 1) % captureSource_.size();
        }
        pushLooping(*capture_->loop, recorded.data(), bytes);
    }
}

std::vector<std::uint8_t> CaptureAudioHost::captured() {
    std::lock_guard<std::mutex> guard(mutex_);
    // Returns a copy made under the lock, so later calls to advance() do not change what the
    // caller holds.
    return captured_;
}

AudioFormat CaptureAudioHost::outputFormat() {
    std::lock_guard<std::mutex> guard(mutex_);
    return output_ ? output_->format : AudioFormat{0, 0, 0};
}

AudioFormat CaptureAudioHost::captureFormat() {
    std::lock_guard<std::mutex> guard(mutex_);
    return capture_ ? capture_->format : AudioFormat{0, 0, 0};
}

bool CaptureAudioHost::outputOpen() {
    std::lock_guard<std::mutex> guard(mutex_);
    return output_ != nullptr;
}

bool CaptureAudioHost::outputPlaying() {
    std::lock_guard<std::mutex> guard(mutex_);
    return output_ && output_->playing;
}

void CaptureAudioHost::setCaptureSource(std::vector<std::uint8_t> bytes) {
    std::lock_guard<std::mutex> guard(mutex_);
    captureSource_ = std::move(bytes);
    // Back to the start, since the old position could lie past the end of a shorter source.
    captureSourceAt_ = 0;
}

}  // namespace platform
