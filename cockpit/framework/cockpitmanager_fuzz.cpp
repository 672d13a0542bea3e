// Feeds arbitrary bytes to the cockpit manager as a vehicle's cockpit list ('ckmg'), with lists
// in the world folder that name themselves, each other and one missing, then writes it and
// reads it back. The first byte picks text or binary mode; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cockpit/framework/cockpitmanager.h"
#include "core/base/stream.h"
#include "engine/testing/pbm_files.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

namespace {

void writeList(const char* name, const char* text) {
    std::filesystem::create_directories("world");
    std::ofstream(std::string("world/") + name, std::ios::binary) << text;
}

void readList(std::vector<char>& bytes, int mode) {
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, mode);
    CCockpitManager manager;
    manager.readFrom(in, 1);
    manager.selectCockpit("left", 0);
    manager.findCockpit("frnt");
    StringList files;
    manager.collectDataFiles(files);
    CCountingStream counting("sveh", 1, mode);
    manager.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "sveh", 1, mode);
    manager.writeTo(out, nullptr, nullptr);
    out.rewind();
    CCockpitManager back;
    back.readFrom(out, 1);
    if (back.count() != manager.count()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("cockpitmanager");
    for (const char* name : {"divileft.pbm", "divirght.pbm"})
        pbmfiles::writePbm(std::filesystem::path("art") / name, pbmfiles::solid(8, 10, 3));
    writeList("self.pit", "<bgno>\n<file>\nself.pit\n<ckpt>\nfrnt\nfront\n<endo>\n");
    writeList("ping.pit", "<bgno>\n<ckpt>\nping\nping\n<file>\npong.pit\n<endo>\n");
    writeList("pong.pit", "<bgno>\n<ckpt>\npong\npong\n<file>\nping.pit\n<file>\nnone.pit\n<endo>\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    readList(bytes, mode);
    return 0;
}
