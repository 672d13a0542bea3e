// Feeds arbitrary bytes to the port manager as a vehicle's pitot-static description: it is
// read (with its `file` tags reaching into a world folder that holds a few files), driven
// through icing and air data, written as a description and as a saved situation, and the
// saved situation is read back onto it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/stream.h"
#include "core/math/vector.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/systems/ports.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("ports_fuzz");
    std::filesystem::create_directories("world");
    std::ofstream("world/pitot.psy") << "<port>\n<bgno>\n<type>\nPITOT\n<gNum>\n1\n<endo>\n<endo>\n";
    std::ofstream("world/self.psy") << "<port>\n<bgno>\n<type>\nSTATIC\n<endo>\n<file>\nself.psy\n<endo>\n";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    static ScopedFlightEvents events;
    std::string text(reinterpret_cast<const char*>(data), size);
    CPortManager ports;
    {
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
        ports.readFrom(in, 1);
    }
    ports.prepare();
    ports.setIcingCondition(0);
    for (std::int32_t level : {2, 1, 0}) {
        ports.setIcingCondition(level);
        ports.updatePressure(1760.0, 0.0017, 1077.0, SVector(3.0, -2.0, 180.0), SVector(0.1, 0.2, -0.05));
        ports.updateIce(4.0);
        for (std::int32_t n = 0; n <= 3; ++n) {
            ports.setHeater(n, level);
            ports.setEnabled(n, n != level);
        }
        for (std::int32_t group = 0; group <= 2; ++group) {
            (void)ports.getPitotPressure(group);
            (void)ports.getStaticPressure(group);
        }
    }
    StringList files;
    ports.listFiles(files);
    std::string saved;
    {
        CMemoryStream description(1u << 18, "sveh", 1, CStream::kTextMode);
        ports.writeTo(description, nullptr, nullptr);
        CMemoryStream situation(1u << 18, "levl", 1, CStream::kTextMode);
        ports.writeTo(situation, nullptr, nullptr);
        saved.assign(situation.getData(), situation.tell());
    }
    {
        CMemoryStream in(saved.data(), static_cast<std::uint32_t>(saved.size()), "levl", 0, CStream::kTextMode);
        ports.readFrom(in, 1);
    }
    events.expireAll();
    return 0;
}
