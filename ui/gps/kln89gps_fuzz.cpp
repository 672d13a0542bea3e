// Feeds arbitrary bytes to the KLN 89 receiver's description reader. The first byte picks text
// or binary mode and the caller (a vehicle description or a level's saved state); the rest is
// the stream. What was read is written back and copied, and the copy is started, sent every
// event code and run for a few frames without a vehicle.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "support/testing/fuzz_testing.h"
#include "ui/gps/gpsfont.h"
#include "ui/gps/kln89gps.h"

namespace {

void writeBackReceiver(CKLN89GPSRadio& gps, const char* caller, int mode) {
    CCountingStream counting(caller, 1, mode);
    gps.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, caller, 1, mode);
    gps.writeTo(out, nullptr, nullptr);
}

void exerciseReceiver(CKLN89GPSRadio& gps) {
    gps.setActive(1);
    gps.connect();
    gps.start();
    gps.setStatus(4);
    for (std::int32_t code = -1; code <= 32; ++code) {
        gps.command(code);
        gps.update(0.1f);
    }
    gps.setDisplaySize(1);
    gps.command(10);
    gps.update(0.1f);
    gps.command(10);
    gps.update(0.1f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("kln89gps_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 16) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const char* caller = (data[0] & 2) ? "levl" : "sveh";
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), caller, 1, mode);
    const std::uint8_t flags = gpsTextFlags;
    {
        CKLN89GPSRadio gps;
        gps.readFrom(in, 1);
        writeBackReceiver(gps, caller, mode);
        std::unique_ptr<CKLN89GPSRadio> copy(gps.clone());
        writeBackReceiver(*copy, caller, mode);
        exerciseReceiver(*copy);
    }
    gpsTextFlags = flags;
    return 0;
}
