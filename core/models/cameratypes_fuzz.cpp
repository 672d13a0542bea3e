// Feeds arbitrary bytes to the camera file readers: the camera types as "data\cameras.txt"
// and the eight user cameras as "system\camera.sav".
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/base/stream.h"
#include "core/models/cameratypes.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("cameratypes");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    {
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kTextMode);
        CCameraTypes types;
        types.read(stream);
        if (types.count() > size + 1) __builtin_trap();  // every entry takes a line
        for (std::uint32_t i = 0; i < types.count(); ++i)
            if (std::strlen(types.at(i).name) > 66) __builtin_trap();
    }
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kTextMode);
    CCameraPos records[8];
    for (CCameraPos& record : records) {
        if (stream.atEnd()) break;  // as the start-up reader does
        record.readFrom(stream, 1);
    }
    return 0;
}
