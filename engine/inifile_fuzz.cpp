// Feeds arbitrary bytes to the engine's settings file reader and writer as a file: every
// "[section]" line and "key=value" line of it is read back through readProfileString and
// CIniFile's typed reads, then values are written into sections of the file and must read
// back as written.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/gtfo.h"
#include "engine/inifile.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

void check(bool condition) {
    if (!condition) std::abort();
}

bool plainName(const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("inifile_fuzz");
    useFatalHandler(&throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream("f.ini", std::ios::binary | std::ios::trunc) << bytes;

    // The sections and keys the file names, as the reader splits lines.
    std::vector<std::string> sections, keys;
    std::size_t from = 0;
    while (from < bytes.size() && sections.size() + keys.size() < 16) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            sections.push_back(line.substr(1, line.size() - 2));
        else if (const std::size_t equals = line.find('='); equals != std::string::npos)
            keys.push_back(line.substr(0, equals));
        from = end + 1;
    }
    if (sections.empty()) sections.push_back("Fuzz");
    if (keys.empty()) keys.push_back("key");

    try {
        char buffer[300];
        for (const std::string& section : sections) {
            CIniFile ini("f.ini", section.c_str());
            for (const std::string& key : keys) {
                std::snprintf(buffer, sizeof buffer, "default");
                ini.getString(key.c_str(), buffer, static_cast<int>(sizeof buffer));
                check(std::memchr(buffer, 0, sizeof buffer) != nullptr);
                int i = 0;
                float f = 0;
                ini.getInt(key.c_str(), i);
                ini.getFloat(key.c_str(), f);
            }
        }

        // A written value reads back.
        const char* const values[] = {"written", "", "v=w"};
        int round = 0;
        for (const std::string& section : sections) {
            for (const std::string& key : keys) {
                if (round >= 6) break;
                const char* value = values[round++ % 3];
                if (!writeProfileString(section.c_str(), key.c_str(), value, "f.ini")) continue;
                // Names holding a line end, an '=' or a zero cannot be found again: they are
                // cut or split, as the file format has it.
                if (!plainName(section) || !plainName(key) || key.find('=') != std::string::npos) continue;
                readProfileString(section.c_str(), key.c_str(), "<none>", buffer, sizeof buffer, "f.ini");
                check(std::strcmp(buffer, value) == 0);
            }
        }
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
