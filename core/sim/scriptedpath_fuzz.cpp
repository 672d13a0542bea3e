// Feeds arbitrary bytes to the scripted path reader as a ".pth" text file; a path read is
// written out and read again, and must hold the same number of usable points; its packets
// never run back in time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/stream.h"
#include "core/sim/recorder.h"
#include "core/sim/scriptedpath.h"
#include "support/testing/fuzz_testing.h"

namespace {

class CStampCheck : public CBlackBoxRecorder {
public:
    CStampCheck() : CBlackBoxRecorder(nullptr, 1 << 16) {}
    void addPacket(const CBlackBoxEntry& packet, std::int32_t stampMs) override {
        if (stampMs < last) std::abort();
        last = stampMs;
        CBlackBoxRecorder::addPacket(packet, stampMs);
    }
    std::int32_t last = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("scriptedpath_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    std::vector<char> bytes(data, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    CPath path;
    const bool read = path.read(in);
    if (path.pointCount < 0 || path.pointCount > CPath::kMaxPoints) std::abort();
    if (!read && path.pointCount != 0) std::abort();
    for (int i = 0; i < path.pointCount; ++i)
        if (!path.points[i].isUsable()) std::abort();
    CMemoryStream out(1u << 20, nullptr, 0, CStream::kTextMode);
    path.write(out);
    CMemoryStream again(out.getData(), out.tell(), nullptr, 0, CStream::kTextMode);
    CPath back;
    if (!back.read(again) || back.pointCount != path.pointCount) std::abort();
    CStampCheck stamps;
    path.fillRecorder(stamps);
    return 0;
}
