/*
 * Builds a table of host devices, opens one, and moves mixed blocks to it. State's waveOutDevice
 * chooses the path: negative means the looping buffer, zero or more the queue, and the buffer,
 * start and service functions branch on it. An open function picks an entry and hands over to
 * deviceOpened; buffers must exist before startDriver, and serviceDriver then refills blocks the
 * host has finished with. Capture has its own stream and memory: startCapture finds the closest
 * format the host will open for the stored request, and readCapture converts when the two differ.
 */
#include "core/sound/jexadriver.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/sound/jexa.h"
#include "core/sound/mixpass.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "support/translate.h"

namespace JEXA {

namespace {

// One line of the table. A waveOutDevice of -1 marks a looping-buffer entry; otherwise it is the
// position in the host's device list. isDefault is set for the first looping entry alone, so the
// queued entry of the same device leaves it 0.
struct DeviceEntry {
    int waveOutDevice = -1;
    int isDefault = 0;
    std::string hostDevice;  // the host's name; empty for the default device
    char name[128] = {};
};

// What the output and capture calls share. The streams work on memory owned here, so a stream has
// to be reset before the memory it was opened on.
struct DriverState {
    bool tableBuilt = false;
    std::vector<DeviceEntry> table;
    std::string hostDevice;  // the open device's host name
    int emulated = 0;
    std::unique_ptr<platform::AudioStream> stream;
    // Looping-buffer driver.
    platform::LoopingAudioBuffer loop;
    std::unique_ptr<std::uint8_t[]> loopMemory;
    // Queued driver: the blocks, the byte count played when each is done, the oldest queued.
    std::unique_ptr<std::uint8_t[]> blockMemory;
    // Has maxWaveOutBlocks slots, so the queued path needs a blockCount of at most 8.
    std::uint64_t blockDoneAt[maxWaveOutBlocks] = {};
    std::uint64_t bytesQueued = 0;
    int oldestBlock = 0;
    // Capture.
    struct {
        int bufferFrames = 0, rate = 0, bits = 0, channels = 0, bytesPerFrame = 0, isSigned = 0;
    } request;
    // What the device delivers, as opposed to request, which is what the caller wants to read.
    SampleFormat deviceFormat{};
    int deviceBytesPerFrame = 0;
    std::unique_ptr<platform::AudioStream> captureStream;
    platform::LoopingAudioBuffer captureLoop;
    std::unique_ptr<std::uint8_t[]> captureMemory;
    // Room for converted frames; empty means the device already delivers the requested format.
    std::vector<std::uint8_t> conversion;
    // Length of the capture ring in device frames; captureReadAt counts in the same unit.
    int captureFrames = 0;
    int captureReadAt = 0;
};

DriverState& driver() {
    // Allocated once and never deleted, so no static destructor tears down the streams and buffers
    // at exit.
    static auto* d = new DriverState;
    return *d;
}

WarningBox gWarningBox = nullptr;

int showWarning(const char* text, const char* caption, unsigned flags) {
    return gWarningBox ? gWarningBox(text, caption, flags) : platform::messageBox(text, caption, flags);
}

void buildTable() {
    DriverState& d = driver();
    if (d.tableBuilt) return;
    d.tableBuilt = true;
    d.table.clear();
    const std::vector<std::string> devices = platform::audioHost().outputDevices();
    // Looping entries fill the table first and both loops share the limit of ten: six devices give
    // six looping entries and leave room for four queued ones.
    for (std::size_t i = 0; i < devices.size() && d.table.size() < maxDeviceEntries; ++i) {
        DeviceEntry e;
        e.isDefault = i == 0;
        e.hostDevice = i == 0 ? std::string() : devices[i];
        std::snprintf(e.name, sizeof e.name, "DirectSound: %s", devices[i].c_str());
        d.table.push_back(e);
    }
    for (std::size_t i = 0; i < devices.size() && d.table.size() < maxDeviceEntries; ++i) {
        DeviceEntry e;
        e.waveOutDevice = static_cast<int>(i);
        e.hostDevice = i == 0 ? std::string() : devices[i];
        char product[128];
        cleanProductName(devices[i].c_str(), product, sizeof product);
        // The precision of 119 leaves room in the 128 bytes for the 8-character prefix and the
        // terminating null. A product name with nothing usable at its start gets the fixed name
        // instead.
        if (product[0])
            std::snprintf(e.name, sizeof e.name, "WavOut: %.*s", static_cast<int>(sizeof e.name - sizeof "WavOut: "),
                          product);
        else
            std::snprintf(e.name, sizeof e.name, "Unknown Sound Board");
        d.table.push_back(e);
    }
}

// The pointer leads into the table, so it is valid until forgetDeviceTable clears it.
const DeviceEntry* waveOutEntry(int number) {
    buildTable();
    for (const DeviceEntry& e : driver().table)
        if (e.waveOutDevice == number) return &e;
    return nullptr;
}

// The name the host knows a device by, the default device's for an empty name.
std::string hostName(const std::string& device) {
    if (!device.empty()) return device;
    const std::vector<std::string> devices = platform::audioHost().outputDevices();
    return devices.empty() ? std::string() : devices[0];
}

// Reads outRate at the time of the call, so createBuffers has to settle the rate first.
platform::AudioFormat outputFormat() {
    const State& st = state();
    return {st.outRate, st.outBits, st.mixChannels};
}

// The standard formats in list order: by rate, then 8-bit mono, 16-bit mono, 8-bit stereo,
// 16-bit stereo.
struct StandardFormat {
    std::uint32_t bit;
    int rate, bits, channels;
};
// The order is relied on: openWaveOut takes the first format offered, probeRate needs rising
// rates, and startCapture gives a tie to the earlier row.
constexpr StandardFormat kStandardFormats[12] = {
    {0x1, 11025, 8, 1},   {0x4, 11025, 16, 1},   {0x2, 11025, 8, 2},   {0x8, 11025, 16, 2},
    {0x10, 22050, 8, 1},  {0x40, 22050, 16, 1},  {0x20, 22050, 8, 2},  {0x80, 22050, 16, 2},
    {0x100, 44100, 8, 1}, {0x400, 44100, 16, 1}, {0x200, 44100, 8, 2}, {0x800, 44100, 16, 2},
};

void releaseCapture() {
    DriverState& d = driver();
    // The stream was opened on captureLoop, which points into captureMemory, so it is stopped and
    // destroyed before that memory goes. The request is kept, and capture can start again without
    // setting it anew.
    if (d.captureStream) d.captureStream->play(false);
    d.captureStream.reset();
    d.captureMemory.reset();
    d.captureLoop.data = nullptr;
    d.captureLoop.bytes = 0;
    d.conversion.clear();
    d.conversion.shrink_to_fit();
}

// Queues block n of the queued driver.
bool queueBlock(int n) {
    DriverState& d = driver();
    const State& st = state();
    if (!d.stream->queue(d.blockMemory.get() + static_cast<std::size_t>(n) * st.bytesPerBlock,
                         static_cast<std::uint32_t>(st.bytesPerBlock)))
        return false;
    // bytesQueued is a running total since startDriver. With four blocks of 1000 bytes,
    // blockDoneAt becomes 1000, 2000, 3000 and 4000, and block 0 queued again gets 5000. A refused
    // block leaves both counts untouched.
    d.bytesQueued += static_cast<std::uint32_t>(st.bytesPerBlock);
    d.blockDoneAt[n] = d.bytesQueued;
    return true;
}

}  // namespace

void setWarningBox(WarningBox box) { gWarningBox = box; }

void cleanProductName(const char* product, char* out, int length) {
    int n = 0;
    for (const char* p = product; *p && n < length - 1; ++p) {
        // isalnum and isspace are undefined for negative values, which a plain char above 127 can
        // be; the cast prevents that.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c) && !std::isspace(c)) break;
        out[n++] = *p;
    }
    while (n > 0 && std::isspace(static_cast<unsigned char>(out[n - 1]))) --n;
    // Written even when nothing was kept, so length must be at least 1.
    out[n] = 0;
}

void forgetDeviceTable() {
    driver().tableBuilt = false;
    driver().table.clear();
}

int hasSoundDevice() {
    buildTable();
    return driver().table.empty() ? 0 : 1;
}

int getDeviceCount() {
    buildTable();
    return static_cast<int>(driver().table.size());
}

int getDeviceName(int index, char* buffer, int length) {
    buildTable();
    if (!buffer || length <= 0) return 0;
    // Cleared before the index is checked, so a bad index leaves an empty string. A name too long
    // for the buffer is cut and still terminated.
    std::memset(buffer, 0, static_cast<std::size_t>(length));
    if (index < 0 || index >= getDeviceCount()) return 0;
    std::snprintf(buffer, static_cast<std::size_t>(length), "%s", driver().table[static_cast<std::size_t>(index)].name);
    return 1;
}

int driverEmulated() { return driver().emulated; }

int openDefaultDevice() {
    // The open functions called below take Lock again, so the engine mutex has to be recursive.
    Lock guard;
    // The first try is quiet because an emulated device is not wanted yet. If it turns out
    // emulated, it is closed and the queued devices are tried in table order; when none opens, the
    // last line takes the looping driver after all, this time with the warning allowed.
    if (openDirectSound(-1, 1)) {
        if (!driver().emulated) return 1;
        closeDevice();
        for (const DeviceEntry& e : driver().table)
            if (e.waveOutDevice >= 0 && openWaveOut(e.waveOutDevice)) return 1;
    }
    return openDirectSound(-1, 0);
}

int openDeviceEntry(const char* name) {
    if (!name) return 0;
    buildTable();
    const auto& table = driver().table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The comparison ignores case, and the first entry of that name decides: if it fails to
        // open, later entries with the same name are not tried.
        if (strcasecmp(table[i].name, name) != 0) continue;
        if (table[i].waveOutDevice >= 0) return openWaveOut(table[i].waveOutDevice);
        // A looping entry is passed on by its position in the table, the default one as -1.
        return openDirectSound(table[i].isDefault ? -1 : static_cast<int>(i), 0);
    }
    return 0;
}

int openDirectSound(int entry, int quiet) {
    State& st = state();
    DriverState& d = driver();
    Lock guard;
    buildTable();
    st.waveOutDevice = -1;
    releaseCapture();
    if (st.deviceOpen) return 0;
    const DeviceEntry* chosen = nullptr;
    for (std::size_t i = 0; i < d.table.size(); ++i) {
        const DeviceEntry& e = d.table[i];
        // entry is a table position, not a device number. Queued entries are passed over, so the
        // position of one chooses nothing and the call fails.
        if (e.waveOutDevice < 0 && (entry < 0 ? e.isDefault : static_cast<int>(i) == entry)) chosen = &e;
    }
    if (!chosen) return 0;
    st.formatReady = 0;
    // Has to come before the fields below are set, because closeDriver clears hostDevice and
    // emulated.
    closeDriver();
    st.deviceOpen = 1;
    d.hostDevice = chosen->hostDevice;
    d.emulated = platform::audioHost().emulated(hostName(chosen->hostDevice)) ? 1 : 0;
    if (!d.emulated) {
        // Meeting a native driver arms the warning again; after a No it stays off until this
        // happens.
        st.warnEmulDriver = 1;
    } else if (!quiet && st.warnEmulDriver) {
        const int answer = showWarning(
            translateText("The sound device does not have a DirectSound driver.\n\nDirectSound functions are being "
                          "emulated through standard WavOut functions.\n\nExpect high latency, performance and "
                          "quality degradation, possibly malfunctions.\n\nDo you want to see this warning again?"),
            translateText("No native DirectSound Driver."), platform::mbYesNo | platform::mbIconExclamation);
        if (answer == platform::idNo) st.warnEmulDriver = 0;
    }
    st.snapRates = 1;
    // When deviceOpened refuses, closeDevice undoes the open begun above.
    if (!deviceOpened(chosen->name)) {
        closeDevice();
        return 0;
    }
    return 1;
}

int openWaveOut(int deviceNumber) {
    State& st = state();
    DriverState& d = driver();
    Lock guard;
    const DeviceEntry* e = waveOutEntry(deviceNumber);
    if (!e) return 0;
    const std::uint32_t formats = platform::audioHost().standardFormats(hostName(e->hostDevice));
    const StandardFormat* first = nullptr;
    // Keeps the first standard format the device offers, which is enough to test that it opens.
    // The format for playing is chosen later.
    for (const StandardFormat& f : kStandardFormats)
        if (!first && (formats & f.bit)) first = &f;
    if (!first) return 0;
    // Reached after the device number and a format have been found, so an unknown number or a
    // device without standard formats does not close the current device.
    if (st.deviceOpen) closeDevice();
    {
        // The test stream lives in this block and is destroyed at its end, before createBuffers
        // opens the real one on the same device.
        auto test =
            platform::audioHost().openOutput(e->hostDevice, {first->rate, first->bits, first->channels}, nullptr);
        if (!test) return 0;
    }
    releaseCapture();
    st.deviceOpen = 1;
    st.waveOutDevice = deviceNumber;
    d.hostDevice = e->hostDevice;
    d.emulated = 0;
    // A copy, because e points into the table and would dangle if the table were cleared during
    // deviceOpened.
    const std::string name = e->name;
    if (!deviceOpened(name.c_str())) {
        st.waveOutDevice = -1;
        return 0;
    }
    return 1;
}

// Answers the rate the open device would really run at, or 0 when the arguments are out of range
// or nothing fits. Channel values 2 and 3 both count as stereo.
int probeRate(int bits, int rate, int channels) {
    const State& st = state();
    if ((bits != 8 && bits != 16) || rate < 8192 || rate > 44100 || channels < 1 || channels > 3) return 0;
    const int kindChannels = channels == 1 ? 1 : 2;
    if (st.waveOutDevice >= 0) {
        const DeviceEntry* e = waveOutEntry(st.waveOutDevice);
        if (!e) return 0;
        const std::uint32_t formats = platform::audioHost().standardFormats(hostName(e->hostDevice));
        int above = 0, below = 0;
        for (const StandardFormat& f : kStandardFormats) {
            if (!(formats & f.bit) || f.bits != bits || f.channels != kindChannels) continue;
            if (f.rate == rate) return f.rate;
            // Rates rise through the list, so above keeps the first higher rate and below ends on
            // the last lower one. Asked for 30000 with 11025, 22050 and 44100 offered, the answer
            // is 44100; without 44100 it is 22050.
            if (f.rate > rate && !above) above = f.rate;
            if (f.rate < rate) below = f.rate;  // the nearest one below
        }
        return above ? above : below;
    }
    // In cooperative mode the rate is taken as asked, and createBuffers likewise skips the host's
    // check.
    if (st.cooperative) return rate;
    return platform::audioHost().acceptedRate(hostName(driver().hostDevice), bits, kindChannels, snapRate(rate));
}

int createBuffers() {
    State& st = state();
    DriverState& d = driver();
    const std::size_t total = static_cast<std::size_t>(st.blockCount) * st.bytesPerBlock;
    if (st.waveOutDevice >= 0) {
        // The old stream goes before the memory it may still be playing from is replaced.
        d.stream.reset();
        d.blockMemory.reset(new (std::nothrow) std::uint8_t[total]);
        if (!d.blockMemory) return 0;
        d.stream = platform::audioHost().openOutput(d.hostDevice, outputFormat(), nullptr);
        return d.stream ? 1 : 0;
    }
    d.stream.reset();
    releaseCapture();
    // The host may run at another rate than asked. Both outRate and currentFormat take the actual
    // one before outputFormat reads it for the stream.
    if (!st.cooperative) {
        const int actual =
            platform::audioHost().acceptedRate(hostName(d.hostDevice), st.outBits, st.mixChannels, st.outRate);
        if (!actual) return 0;
        st.outRate = actual;
        st.currentFormat.rate = actual;
    }
    d.loopMemory.reset(new (std::nothrow) std::uint8_t[total]);
    if (!d.loopMemory) return 0;
    // Silence is 0x80 for unsigned 8-bit samples and 0 for 16-bit ones, so a block played before
    // it is mixed is quiet.
    std::memset(d.loopMemory.get(), st.outBits == 8 ? 0x80 : 0, total);
    d.loop.data = d.loopMemory.get();
    d.loop.bytes = static_cast<std::uint32_t>(total);
    d.loop.cursor = 0;
    // Passing the loop selects looping playback; the queued path passes null. The host moves
    // d.loop.cursor, which playBlock reads.
    d.stream = platform::audioHost().openOutput(d.hostDevice, outputFormat(), &d.loop);
    return d.stream ? 1 : 0;
}

int fillBlock(int byteOffset) {
    State& st = state();
    DriverState& d = driver();
    std::uint8_t* memory = st.waveOutDevice >= 0 ? d.blockMemory.get() : d.loopMemory.get();
    // A whole block must fit after the offset: with four blocks of 1000 bytes, 3000 is accepted
    // and 3001 refused.
    if (!memory || byteOffset < 0 ||
        static_cast<std::size_t>(byteOffset) + st.bytesPerBlock >
            static_cast<std::size_t>(st.blockCount) * st.bytesPerBlock)
        return 0;
    mixBlock(memory + byteOffset);
    return 1;
}

int playBlock() {
    const State& st = state();
    if (st.waveOutDevice >= 0) return 0;
    const DriverState& d = driver();
    if (!d.stream || st.bytesPerBlock <= 0) return -1;
    // The cursor is a byte offset, so 2500 with 1000-byte blocks is block 2. The queued driver has
    // no cursor and answers 0 above.
    return static_cast<int>(d.loop.cursor.load() / static_cast<std::uint32_t>(st.bytesPerBlock));
}

int startDriver() {
    State& st = state();
    DriverState& d = driver();
    if (!d.stream) return 0;
    if (st.waveOutDevice >= 0) {
        // Leftover blocks from an earlier run would upset the count of bytes played, so the queue
        // is emptied and the totals restart together.
        d.stream->clearQueue();
        d.bytesQueued = 0;
        d.oldestBlock = 0;
        // The blocks are queued as they stand, without mixing. One refusal gives up before
        // playback or the mixer thread starts.
        for (int n = 0; n < st.blockCount; ++n)
            if (!queueBlock(n)) return 0;
        d.stream->play(true);
        return startMixerThread();
    }
    // The mixer thread comes first, so if it cannot start, nothing plays without being refilled.
    if (!startMixerThread()) return 0;
    d.loop.cursor = 0;
    d.stream->play(true);
    return 1;
}

int serviceDriver() {
    State& st = state();
    DriverState& d = driver();
    if (!st.running || !d.stream) return 0;
    if (st.waveOutDevice >= 0) {
        // Taken once, before anything is queued again. With 4000 bytes queued and 2500 still
        // waiting, 1500 have played: block 0, done at 1000, is mixed and queued again, while block
        // 1, done at 2000, waits.
        const std::uint64_t played = d.bytesQueued - d.stream->queuedBytes();
        for (int guard = 0; guard < st.blockCount && d.blockDoneAt[d.oldestBlock] <= played; ++guard) {
            const int n = d.oldestBlock;
            mixBlock(d.blockMemory.get() + static_cast<std::size_t>(n) * st.bytesPerBlock);
            if (!queueBlock(n)) return 0;
            d.oldestBlock = (n + 1) % st.blockCount;
        }
        return 1;
    }
    // Refills from nextBlock up to the block being played, which is left alone. With four blocks,
    // nextBlock 0 and the cursor in block 2, blocks 0 and 1 are mixed and nextBlock ends at 2. The
    // guard limits one call to a single round even if the cursor keeps moving.
    for (int guard = 0; guard < st.blockCount; ++guard) {
        const int playing = playBlock();
        if (playing < 0) {
            stopOutput(0);
            return 0;
        }
        if (playing == st.nextBlock) break;
        if (!fillBlock(st.nextBlock * st.bytesPerBlock)) {
            stopOutput(0);
            return 0;
        }
        st.nextBlock = (st.nextBlock + 1) % st.blockCount;
    }
    return 1;
}

// Silences playback, then ends the mixer thread. The stream and its memory stay, so startDriver
// can run again without createBuffers.
int stopDriver() {
    DriverState& d = driver();
    if (d.stream) {
        d.stream->play(false);
        if (state().waveOutDevice >= 0) d.stream->clearQueue();
    }
    return stopMixerThread();
}

int closeDriver() {
    State& st = state();
    DriverState& d = driver();
    // The stream is destroyed first because it plays from the memory freed below. Stopping the
    // mixer thread is stopDriver's part, not done here.
    d.stream.reset();
    d.blockMemory.reset();
    st.waveOutDevice = -1;
    d.loopMemory.reset();
    d.loop.data = nullptr;
    d.loop.bytes = 0;
    releaseCapture();
    d.hostDevice.clear();
    d.emulated = 0;
    return 1;
}

// ---- capture ----

int setCaptureFormat(int bufferFrames, int rate, int bits, int channels, int isSigned) {
    Lock guard;
    auto& r = driver().request;
    // Raised to 1024 at least. The call just stores the request; startCapture checks rate, bits
    // and channels.
    r.bufferFrames = std::max(bufferFrames, 1024);
    r.rate = rate;
    r.bits = bits;
    r.channels = channels;
    r.bytesPerFrame = bits / 8 * channels;
    r.isSigned = isSigned ? 1 : 0;
    return 1;
}

int startCapture() {
    State& st = state();
    DriverState& d = driver();
    Lock guard;
    stopCapture();
    // Without full duplex, capture is refused while output runs. An earlier capture has already
    // been ended by then.
    if (!st.fullDuplex && st.running) return 0;
    const auto& r = d.request;
    // bufferFrames is still 0 if setCaptureFormat was never called, so that case is refused here
    // too.
    if (r.bufferFrames < 1024 || r.rate <= 0 || (r.bits != 8 && r.bits != 16) || r.channels < 1 || r.channels > 2)
        return 0;
    std::uint32_t formats = platform::audioHost().captureFormats();
    // Tries the closest format first and strikes it from the mask if it does not open, so the loop
    // ends with a stream or with no format left.
    for (;;) {
        const StandardFormat* best = nullptr;
        int bestScore = 0;
        for (const StandardFormat& f : kStandardFormats) {
            if (!(formats & f.bit)) continue;
            // Lower is closer, and too much is preferred to too little. For 8000 Hz, 16-bit mono,
            // the 11025 Hz 8-bit mono format scores 1 + 2 + 0 = 3 and its stereo form 5. Equal
            // scores keep the earlier row, here the lower rate.
            int score = f.rate == r.rate ? 0 : r.rate < f.rate ? 1 : 2;
            score += f.bits > r.bits ? 1 : f.bits < r.bits ? 2 : 0;
            score += f.channels > r.channels ? 2 : f.channels < r.channels ? 3 : 0;
            if (!best || score < bestScore) {
                best = &f;
                bestScore = score;
            }
        }
        if (!best) return 0;
        const std::size_t bytes = static_cast<std::size_t>(best->bits) * r.bufferFrames / 8 * best->channels;
        d.captureMemory.reset(new (std::nothrow) std::uint8_t[bytes]());
        // A failed allocation is treated like a refused format: captureStream stays null and the
        // next best is tried.
        if (d.captureMemory) {
            d.captureLoop.data = d.captureMemory.get();
            d.captureLoop.bytes = static_cast<std::uint32_t>(bytes);
            d.captureLoop.cursor = 0;
            d.captureStream =
                platform::audioHost().openCapture({best->rate, best->bits, best->channels}, &d.captureLoop);
        }
        if (d.captureStream) {
            d.deviceFormat = {best->rate, best->bits, best->channels, best->bits == 16 ? 1 : 0};
            d.deviceBytesPerFrame = best->bits / 8 * best->channels;
            d.captureFrames = r.bufferFrames;
            break;
        }
        formats &= ~best->bit;
    }
    const SampleFormat& f = d.deviceFormat;
    if (f.rate != r.rate || f.bits != r.bits || f.channels != r.channels || f.isSigned != r.isSigned) {
        // Room for a full ring after conversion, plus 200 bytes. For 2048 frames from 11025 Hz
        // 8-bit mono to 8000 Hz 16-bit mono: 11025 x 2048 x 2 / 11025 + 200 = 4296.
        const std::size_t bytes = static_cast<std::size_t>(std::max(f.rate, r.rate)) * r.bufferFrames *
                                      std::max(r.bytesPerFrame, d.deviceBytesPerFrame) / f.rate +
                                  200;
        d.conversion.assign(bytes, 0);
    }
    d.captureReadAt = 0;
    d.captureStream->play(true);
    return 1;
}

int stopCapture() {
    Lock guard;
    releaseCapture();
    return 1;
}

// Hands out the frames recorded since the last call. The pointers lead into the ring or the
// conversion buffer, so the caller must use them before the next read or stop. Nothing new is a
// success with zero frames; 0 means capture is not running.
int readCapture(void** first, int* firstFrames, void** second, int* secondFrames) {
    DriverState& d = driver();
    Lock guard;
    *first = *second = nullptr;
    *firstFrames = *secondFrames = 0;
    if (!d.captureStream || d.deviceBytesPerFrame <= 0) return 0;
    const int position =
        static_cast<int>(d.captureLoop.cursor.load() / static_cast<std::uint32_t>(d.deviceBytesPerFrame));
    int fresh = position - d.captureReadAt;
    // The cursor has wrapped. In a ring of 2048 frames with captureReadAt 2000 and position 100,
    // fresh is -1900 + 2048 = 148: 48 frames up to the end, then 100 from the start.
    if (fresh < 0) fresh += d.captureFrames;
    // Equal positions count as nothing new, so reads must come more often than once per ring
    // length.
    if (fresh == 0) return 1;
    std::uint8_t* base = d.captureLoop.data;
    const int start = d.captureReadAt;
    const int firstCount = std::min(fresh, d.captureFrames - start);
    void* a = base + static_cast<std::size_t>(start) * d.deviceBytesPerFrame;
    void* b = firstCount < fresh ? base : nullptr;
    const int secondCount = fresh - firstCount;
    d.captureReadAt = position;
    if (d.conversion.empty()) {
        *first = a;
        *firstFrames = firstCount;
        *second = b;
        *secondFrames = secondCount;
        return 1;
    }
    const auto& r = d.request;
    const SampleFormat to{r.rate, r.bits, r.channels, r.isSigned};
    // Both parts are converted back to back into one region, so second stays null. The parts are
    // rounded down separately: 48 and 100 frames from 11025 to 8000 Hz become 34 + 72 = 106.
    int written = convertSamples(a, firstCount, d.deviceFormat, d.conversion.data(), to);
    if (b) {
        written += convertSamples(b, secondCount, d.deviceFormat,
                                  d.conversion.data() + static_cast<std::size_t>(written) * r.bytesPerFrame, to);
    }
    *first = d.conversion.data();
    *firstFrames = written;
    return 1;
}

// Nothing is held between calls: readCapture has already moved captureReadAt on.
int releaseCaptureRegion() { return 1; }

int convertSamples(const void* source, int frames, const SampleFormat& from, void* destination,
                   const SampleFormat& to) {
    if (frames <= 0 || from.rate <= 0 || to.rate <= 0) return 0;
    // The 64-bit product keeps long buffers at high rates from overflowing. The division rounds
    // down, and the destination needs room for this many frames.
    const int count = static_cast<int>(static_cast<long long>(frames) * to.rate / from.rate);
    const auto* s8 = static_cast<const std::uint8_t*>(source);
    const auto* s16 = static_cast<const std::int16_t*>(source);
    auto* d8 = static_cast<std::uint8_t*>(destination);
    auto* d16 = static_cast<std::int16_t*>(destination);
    // Signed and unsigned samples differ by half the range, so one addition, cut to the sample
    // width, converts in either direction.
    const bool flip = (from.isSigned != 0) != (to.isSigned != 0);
    // Samples are read in the source's own signedness; the flip below moves them to the
    // destination's.
    auto sampleAt = [&](long long index) -> int {
        if (from.bits == 16) return from.isSigned ? s16[index] : static_cast<std::uint16_t>(s16[index]);
        return from.isSigned ? static_cast<std::int8_t>(s8[index]) : s8[index];
    };
    for (int m = 0; m < count; ++m) {
        const long long at = static_cast<long long>(m) * from.rate / to.rate;
        for (int c = 0; c < to.channels; ++c) {
            const bool mean = from.channels == 2 && to.channels == 1;
            // A mono source feeds its one sample to both outputs. For stereo to mono, c is 0, so a
            // is the left sample and b the right.
            const int a = sampleAt(at * from.channels + (from.channels == 1 ? 0 : c));
            const int b = mean ? sampleAt(at * 2 + 1) : 0;
            int value;  // in the destination's width, before any sign flip
            if (from.bits == 16) {
                const int v = mean ? (a + b) >> 1 : a;
                value = to.bits == 16 ? v : ((v >> 8) & 0xFF);
            } else if (to.bits == 16) {
                // Widening multiplies by 256; for a mean, the sum times 128 gives the same scale
                // without losing the half. Unsigned 0xC0 becomes 0xC000, and the flip turns that
                // into 0x4000.
                value = mean ? (a + b) * 128 : a * 256;
            } else {
                value = mean ? (a + b) >> 1 : a;
            }
            if (to.bits == 16) {
                if (flip) value += 32768;
                // Going through the unsigned type drops the bits above 16: 0xC000 + 0x8000 =
                // 0x14000 is stored as 0x4000.
                d16[m * to.channels + c] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
            } else {
                if (flip) value += 128;
                d8[m * to.channels + c] = static_cast<std::uint8_t>(value);
            }
        }
    }
    return count;
}

}  // namespace JEXA
