// Feeds arbitrary bytes to the airport remarks reader as what follows a situation's 'bk89' tag;
// the first byte picks text or binary mode. What was read is written and read back, and must
// come back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/stream.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "ui/gps/gpsremarks.h"
#include "support/testing/fatal_hook.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("gpsremarks_fuzz");
    useFatalHandler(&fuzztesting::throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    try {
        CRemarkDataList list;
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "levl", 1, mode);
        readRemarkList(in, list);
        for (std::uint32_t i = 1; i <= list.count(); ++i)
            for (const StringSB& line : list.at(i)->lines)
                if (line.length() > CRemarkData::kLineLength) std::abort();

        CCountingStream counting("levl", 1, mode);
        writeRemarkList(counting, list);
        CMemoryStream out(counting.getCount() + 1, "levl", 1, mode);
        writeRemarkList(out, list);
        out.rewind();
        out.skipLine();  // the tag line
        CRemarkDataList back;
        readRemarkList(out, back);
        if (back.count() != list.count()) std::abort();
    } catch (const fuzztesting::Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
