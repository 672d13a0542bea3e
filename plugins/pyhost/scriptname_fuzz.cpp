// Feeds arbitrary script names (as situations and other plug-ins hand them to the script
// host) to the script folder search: whatever the name, a file found lies inside the searched
// script folder, and a name with a separator or ".." finds nothing.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "plugins/pyhost/scripthost.h"

namespace {
std::string resolvedFolders[5];
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/scriptname_fuzz.XXXXXX";
    if (!::mkdtemp(pattern) || ::chdir(pattern) != 0) std::abort();
    for (int i = 0; i < 5; ++i) {
        std::string path = kScriptFolders[i];
        for (char& c : path)
            if (c == '\\') c = '/';
        std::filesystem::create_directories(path);
        std::ofstream(path + "/inner.py") << "pass\n";
        resolvedFolders[i] = std::filesystem::canonical(path).string() + "/";
    }
    std::ofstream("outside.py") << "pass\n";
    std::ofstream("adventures/Mixed.PY") << "pass\n";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 600) return 0;
    const int folder = data[0] % 5;
    const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string found = findScriptFile(kScriptFolders[folder], name.c_str());
    if (found.empty()) return 0;
    if (!isPlainScriptName(name.c_str())) std::abort();
    std::error_code error;
    const std::string real = std::filesystem::canonical(found, error).string();
    if (error || real.compare(0, resolvedFolders[folder].size(), resolvedFolders[folder]) != 0) std::abort();
    return 0;
}
