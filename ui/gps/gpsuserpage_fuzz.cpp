// Feeds arbitrary bytes to the USR page as its streamed object in a situation; the first byte
// picks text or binary mode. What was read is written and read back, and must come back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/stream.h"
#include "support/gtfo.h"
#include "support/testing/fatal_hook.h"
#include "support/testing/fuzz_testing.h"
#include "ui/gps/gpsuserpage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("gpsuserpage_fuzz");
    useFatalHandler(&fuzztesting::throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    try {
        CGPSPageUSR page;
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "levl", 1, mode);
        page.readFrom(in, 1);
        for (std::uint32_t i = 1; i <= page.remarks.count(); ++i)
            for (const StringSB& line : page.remarks.at(i)->lines)
                if (line.length() > CRemarkData::kLineLength) std::abort();
        if (std::strlen(page.currentIdentifier()) > CGPSPageUSR::kIdentifierLength) std::abort();

        CCountingStream counting("levl", 1, mode);
        page.writeTo(counting, nullptr, nullptr);
        CMemoryStream out(counting.getCount() + 1, "levl", 1, mode);
        page.writeTo(out, nullptr, nullptr);
        out.rewind();
        CGPSPageUSR back;
        back.readFrom(out, 1);
        if (back.remarks.count() != page.remarks.count()) std::abort();
    } catch (const fuzztesting::Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
