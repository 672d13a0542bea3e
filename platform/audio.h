// Sound output and capture over SDL2's audio, the only code that talks to SDL's audio. A
// stream either plays a looping buffer that the host reads at an atomic play cursor (the
// writer fills the part behind the cursor, no lock shared with the host's thread), or plays
// blocks queued one after the other. Capture records into a looping buffer the same way.
// Tests put in a host of their own, such as the capture host below.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct AudioFormat {
    int rate = 22050;
    int bits = 16;  // 8: unsigned bytes, 16: signed native-endian samples
    int channels = 2;
};

// A buffer played or recorded round and round; the host moves the cursor (in bytes).
struct LoopingAudioBuffer {
    std::uint8_t* data = nullptr;
    std::uint32_t bytes = 0;
    std::atomic<std::uint32_t> cursor{0};
};

class AudioStream {
public:
    virtual ~AudioStream() = default;
    virtual void play(bool on) = 0;
    // Queued output only: appends a block, and the bytes not yet played.
    virtual bool queue(const void* data, std::uint32_t bytes) = 0;
    virtual std::uint32_t queuedBytes() = 0;
    virtual void clearQueue() = 0;
};

// The twelve standard formats as bits of a mask: for 11025, 22050 and 44100 Hz in turn,
// 8-bit mono, 8-bit stereo, 16-bit mono, 16-bit stereo.
int standardFormatBit(int rate, int bits, int channels);
constexpr std::uint32_t allStandardFormats = 0xFFF;

class AudioHost {
public:
    virtual ~AudioHost() = default;
    // The output devices' names, the default device first.
    virtual std::vector<std::string> outputDevices() = 0;
    // True when the device only emulates a looping buffer (high latency); SDL never does.
    virtual bool emulated(const std::string& device) { return false; }
    // The rate a looping-buffer output of that kind plays at when asked for `rate`; 0 for none.
    virtual int acceptedRate(const std::string& device, int bits, int channels, int rate) { return rate; }
    // The standard formats the device plays queued; and those it records.
    virtual std::uint32_t standardFormats(const std::string& device) { return allStandardFormats; }
    virtual std::uint32_t captureFormats() { return allStandardFormats; }
    // Opens output on a device (empty: the default one): a looping buffer when one is
    // given, else queued blocks. Starts paused.
    virtual std::unique_ptr<AudioStream> openOutput(const std::string& device, const AudioFormat& format,
                                                    LoopingAudioBuffer* loop) = 0;
    // Opens capture of the default recording device into the looping buffer. Starts paused.
    virtual std::unique_ptr<AudioStream> openCapture(const AudioFormat& format, LoopingAudioBuffer* loop) = 0;
};

// The current host: SDL's unless a test set its own; null puts SDL's back.
AudioHost& audioHost();
void setAudioHost(AudioHost* host);

// A host without a sound card that takes what the output plays as simulated time passes:
// `advance` pulls that many frames (the looping buffer's at its cursor, or the queue's
// blocks) into the captured bytes, and feeds capture streams with its capture source.
class CaptureAudioHost : public AudioHost {
public:
    std::vector<std::string> devices{"Capture Device"};
    std::vector<std::string> emulatedDevices;
    int lowestRate = 8000;  // looping outputs accept rates in this range, clamped
    int highestRate = 48000;
    std::uint32_t formats = allStandardFormats;
    std::uint32_t recordFormats = allStandardFormats;
    // Capture formats whose stream fails to open, as standard format bits.
    std::uint32_t refusedCaptureFormats = 0;
    int outputOpens = 0;  // output streams opened so far

    std::vector<std::string> outputDevices() override { return devices; }
    bool emulated(const std::string& device) override;
    int acceptedRate(const std::string& device, int bits, int channels, int rate) override;
    std::uint32_t standardFormats(const std::string&) override { return formats; }
    std::uint32_t captureFormats() override { return recordFormats; }
    std::unique_ptr<AudioStream> openOutput(const std::string& device, const AudioFormat& format,
                                            LoopingAudioBuffer* loop) override;
    std::unique_ptr<AudioStream> openCapture(const AudioFormat& format, LoopingAudioBuffer* loop) override;

    // Plays `frames` frames of the open output (while it plays) and records as many
    // frames of the capture source into an open capture stream.
    void advance(int frames);
    // What has been played so far, in the output's format.
    std::vector<std::uint8_t> captured();
    AudioFormat outputFormat();
    AudioFormat captureFormat();
    bool outputOpen();
    bool outputPlaying();
    // The bytes a capture stream records, repeated.
    void setCaptureSource(std::vector<std::uint8_t> bytes);

    struct Stream;

private:
    friend struct Stream;
    std::mutex mutex_;
    Stream* output_ = nullptr;
    Stream* capture_ = nullptr;
    std::vector<std::uint8_t> captured_;
    std::vector<std::uint8_t> captureSource_;
    std::size_t captureSourceAt_ = 0;
};

}  // namespace platform
