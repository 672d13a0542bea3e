// Feeds arbitrary bytes to the vehicle description readers: as a description file (.NFO),
// written and read back, and as a vehicle's main file and a saved vehicle. The first byte
// picks text or binary mode; the rest is the stream. The parts the vehicle cannot make are
// passed over, as in the program until their classes join.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "support/testing/fuzz_testing.h"

namespace {

void readDescription(std::vector<char>& bytes, int mode) {
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, mode);
    CVehicleInfo info;
    info.readFrom(in, 1);
    vehicleClassText(info.classification());
    for (int index = 0; index <= CVehicleInfo::kPartCount + 1; ++index) {
        info.isPartSpecified(index);
        info.getPartName(index);
    }
    StringList files;
    info.listFiles(files);
    info.sameFileAs(info.partFileName(1));
    CCountingStream counting("sveh", 1, mode);
    info.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "sveh", 1, mode);
    info.writeTo(out, nullptr, nullptr);
    out.rewind();
    CVehicleInfo back;
    back.readFrom(out, 1);
}

void readVehicle(std::vector<char>& bytes, int mode, const char* purpose) {
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), purpose, 1, mode);
    CVehicle vehicle("plan");
    vehicle.readFrom(in, 1);
    vehicle.engineState(0);
    vehicle.maximumWeight();
    vehicle.massPass();
    StringList files;
    vehicle.listFiles(files);
    CVehicleInfo info;
    info.setPartFileName("fuzz.nfo", 1);
    vehicle.setVehicleInfo(&info);
    CCountingStream counting("levl", 1, mode);
    vehicle.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "levl", 1, mode);
    vehicle.writeTo(out, nullptr, nullptr);
    out.rewind();
    CVehicle back("plan");
    back.readFrom(out, 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("vehicleinfo");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    readDescription(bytes, mode);
    readVehicle(bytes, mode, "sveh");
    readVehicle(bytes, mode, "levl");
    return 0;
}
