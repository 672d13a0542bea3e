// Feeds arbitrary country and state databases to the directory's naming of country and state
// codes: the input is cut at "\n----\n" marks into the country data file and its key index,
// then the state data file and its key index (the templates are the writer's own), and the
// codes to name follow the last mark.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/navdb/dbwriter.h"
#include "platform/testing/fuzz_folder.h"
#include "ui/windows/waypointdir.h"

namespace {
void putDirectoryFile(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool entered = (fuzztesting::enterFreshFolder("waypointdir"), std::filesystem::create_directory("database"),
                           writeTemplateFile("database/COUNTRY.DBT", countrySchema()),
                           writeTemplateFile("database/STATE.DBT", stateSchema()), true);
    (void)entered;
    const std::string all(reinterpret_cast<const char*>(data), size), mark = "\n----\n";
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (parts.size() < 4) {
        const std::size_t next = all.find(mark, at);
        parts.push_back(all.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next == std::string::npos ? all.size() : next + mark.size();
    }
    const std::string codes = all.substr(at);
    putDirectoryFile("database/COUNTRY.DBD", parts[0]);
    putDirectoryFile("database/COUNTRY.DBI", parts[1]);
    putDirectoryFile("database/STATE.DBD", parts[2]);
    putDirectoryFile("database/STATE.DBI", parts[3]);
    SDirectoryLocationNamer namer;
    StringSB country, state;
    const std::string countryCode = codes.substr(0, 3), stateCode = codes.size() > 3 ? codes.substr(3, 8) : "";
    namer.names(countryCode.c_str(), stateCode.c_str(), country, state);
    namer.names("XZ", "LW", country, state);
    return 0;
}
