// Feeds arbitrary bytes to the message description reader. The first byte picks text or
// binary mode; the rest is a run of descriptions as object files hold them. Each message read
// is written back out and read again, which runs every field through both directions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/testing/fuzz_testing.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/object/msgreader.h"
#include "core/base/stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("msgreader_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 16) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream direct(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "fuzz", 1, mode);
    CMemoryStream stream(direct, "fuzz", 1, mode);  // the path a data file takes
    CEventHandler holder;
    EventMessage* slot = nullptr;
    // A reader stops at its end tag or at the end of the data, so each pass moves on.
    for (int i = 0; i < 64 && (i == 0 || !stream.atEnd()); ++i) {
        EventMessage::readSpec(&holder, stream, slot);

        CMemoryStream written(4096, "fuzz", 1, mode);
        written.writeTag("bgno", nullptr);
        EventMessage::writeSpec(written, slot);
        written.writeTag("endo", nullptr);
        written.rewind();
        EventMessage* copy = nullptr;
        EventMessage::readSpec(&holder, written, copy);
        delete copy;
    }
    delete slot;
    return 0;
}
