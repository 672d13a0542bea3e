// Feeds arbitrary text to the stream entry that reads a message description (entry 46), as a
// plug-in hands it a file it got from elsewhere, then writes the message back (entry 56).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/base/stream.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/testing/fuzz_testing.h"

namespace {

ZylHostEntry table[ZYL_HOST_API_ENTRIES];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("hostapi_streams_fuzz");
    fillHostApi(table);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> text(size + 1, 0);
    if (size) std::memcpy(text.data(), data, size);
    CMemoryStream stream(text.data(), static_cast<std::uint32_t>(size), "none", 1, CStream::kTextMode);
    SStream record;
    std::memset(&record, 0, sizeof record);
    record.stream = &stream;
    SMessage message;
    std::memset(&message, 0, sizeof message);
    reinterpret_cast<ZylReadMessageFn>(table[kHostReadMessage])(&message, &record);
    CMemoryStream out(4096, "none", 1, CStream::kTextMode);
    SStream written;
    std::memset(&written, 0, sizeof written);
    written.stream = &out;
    reinterpret_cast<ZylWriteMessageFn>(table[kHostWriteMessage])(&message, &written);
    return 0;
}
