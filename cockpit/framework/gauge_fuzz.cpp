// Feeds arbitrary bytes to a gauge as its panel-file description: every tag of the gauge base,
// its mask from a size the data gives, its value format shown in its help text, a copy and the
// file listing. The first byte picks text or binary mode.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cockpit/framework/gauge.h"
#include "core/base/stream.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

namespace {

class CFuzzGauge : public CGauge {};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("gauge_fuzz");
    std::filesystem::create_directory("art");
    std::ofstream("art/mask.raw", std::ios::binary) << std::string(64 * 64, '\x01');
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 16) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "fuzz", 1, mode);
    {
        CFuzzGauge gauge;
        gauge.readFrom(stream, 1);
        for (int unit : {0, 1, 7, 8, 25, 26, gauge.unit}) {
            gauge.unit = unit;
            const StringSB text = gauge.helpValueText();
            (void)text;
        }
        gauge.fetchValue();
        CFuzzGauge copy;
        static_cast<CGauge&>(copy) = gauge;
        StringList files(false);  // owns the names
        copy.findArtFiles(files);
    }
    return 0;
}
