// Feeds arbitrary bytes to the remark decoder as the tokens after "RMK", cut at white space,
// on a record whose body holds two special sky groups: every text field must stay terminated.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/weather/metar.h"
#include "core/weather/testing/metar_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    char body[] = "KXYZ 1/2SM FG SCT000 BKN///";
    SDecodedMetar record;
    decodeMetar(body, record);

    std::vector<char> text(data, data + size);
    text.push_back(0);
    static char rmk[] = "RMK";
    std::vector<const char*> tokens{rmk};
    for (char* p = text.data(); *p;) {
        if (std::isspace(static_cast<unsigned char>(*p))) {
            *p++ = 0;
            continue;
        }
        tokens.push_back(p);
        while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    }
    tokens.push_back(nullptr);
    decodeMetarRemarks(tokens.data(), record);
    if (!metarTextsTerminated(record)) std::abort();
    if (std::strcmp(record.specialSkyGroup[0], "SCT000") != 0) std::abort();  // remarks leave the body alone
    return 0;
}
