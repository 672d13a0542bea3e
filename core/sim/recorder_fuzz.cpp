// Feeds arbitrary bytes to the recording file reader (.BBR) as a recording file body, then
// replays what it kept: every packet, positions between them and past both ends, and the
// body written out again and read back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/sim/recorder.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("recorder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    CBlackBoxRecorder recorder(nullptr, 100000);
    if (!recorder.readPackets(in)) return 0;
    const int count = recorder.packetCount();
    for (int i = 0; i < count && i < 64; ++i) recorder.packetByIndex(i);
    const std::int32_t length = recorder.duration();
    for (std::int32_t at : {-1, 0, 1, length / 3, length, length < INT32_MAX ? length + 1 : length})
        recorder.packetAt(at);
    recorder.setEndMode(size % 4);
    recorder.play();
    for (int frame = 0; frame < 8; ++frame) recorder.advance(static_cast<std::int32_t>(size) * 37);
    CCountingStream counting(nullptr, 0, CStream::kTextMode);
    recorder.writePackets(counting);
    CMemoryStream out(counting.getCount() + 1, nullptr, 0, CStream::kTextMode);
    recorder.writePackets(out);
    out.rewind();
    CBlackBoxRecorder back(nullptr, 100000);
    back.readPackets(out);
    return 0;
}
