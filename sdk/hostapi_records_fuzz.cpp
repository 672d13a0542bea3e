// Feeds arbitrary bytes to what the world-object entries read from a plug-in: the first line
// is a file name split into folder, name and extension; the rest is a world-object file whose
// class is read after its 'wobj' tag.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "sdk/hostapi_records.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("hostapi_records_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* end = static_cast<const char*>(std::memchr(bytes, '\n', size));
    const std::size_t nameLength = end ? static_cast<std::size_t>(end - bytes) : size;
    const std::string name(bytes, nameLength);
    const SWorldFileName parts = splitWorldFileName(name.c_str());
    if (parts.folder.size() + parts.file.size() > name.size()) __builtin_trap();
    if (parts.extension.size() > parts.file.size()) __builtin_trap();

    const std::size_t rest = end ? size - nameLength - 1 : 0;
    std::vector<char> file(rest + 1, 0);
    if (rest) std::memcpy(file.data(), end + 1, rest);
    CMemoryStream stream(file.data(), static_cast<std::uint32_t>(rest), "wobj", 1, CStream::kTextMode);
    readWorldObjectClass(stream);
    return 0;
}
