// Feeds arbitrary bytes to the reader of a radio's saved messages: a queue of `radt` objects.
// The first byte picks text or binary mode; the rest is the stream. What was read is peeked at,
// written and read back, and popped; a stream with more than seven messages keeps seven.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/radio/transmission.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("transmission");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "levl", 1, mode);
    static fuzztesting::KeptStorage<CRadioTransmissionQueue> storage;
    CRadioTransmissionQueue& queue = storage.make();
    queue.readFrom(in, 1);
    if (queue.count() > 7) std::abort();
    if (!queue.isEmpty()) {
        queue.peekTag();
        queue.front().needsReadback();
        queue.front().computeDuration();
    }

    CRadioTransmissionQueue back;
    writeAndReadBack(queue, back, "levl", mode);
    if (back.count() != queue.count()) std::abort();
    while (!back.isEmpty()) {
        CRadioTransmission message;
        back.pop(message);
    }
    return 0;
}
