// Feeds arbitrary bytes to the profile functions as a settings file: lists its sections and
// keys, reads them as texts and integers, then makes the same writes twice, once call by
// call and once inside a session. Both must leave the same bytes, and a value written must
// read back as written.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/fuzz_folder.h"
#include "platform/profile.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void put(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string contents(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names of a zero-separated list.
std::vector<std::string> namesOf(const char* list, std::uint32_t length) {
    std::vector<std::string> names;
    for (std::uint32_t at = 0; at < length;) {
        const std::string name(list + at);
        names.push_back(name);
        at += static_cast<std::uint32_t>(name.size()) + 1;
    }
    return names;
}

struct Write {
    std::string section, key;
    const char* value;  // null deletes
    bool deleteSection;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterFreshFolder("profile_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    put("f.ini", data, size);

    char list[4096];
    const std::vector<std::string> sections =
        namesOf(list, platform::getPrivateProfileString(nullptr, nullptr, "", list, sizeof list, "f.ini"));
    std::vector<std::string> keys;
    char value[256];
    for (std::size_t s = 0; s < sections.size() && s < 4; ++s) {
        const char* section = sections[s].c_str();
        const std::uint32_t n = platform::getPrivateProfileString(section, nullptr, "", list, sizeof list, "f.ini");
        for (const std::string& key : namesOf(list, n)) {
            const std::uint32_t length =
                platform::getPrivateProfileString(section, key.c_str(), "default", value, sizeof value, "f.ini");
            check(length < sizeof value && value[length] == 0);
            platform::getPrivateProfileInt(section, key.c_str(), -1, "f.ini");
            if (keys.size() < 8) keys.push_back(key);
        }
    }

    const std::string first = sections.empty() ? "Fuzz" : sections[0];
    const std::string second = sections.size() > 1 ? sections[1] : "Other";
    const std::string someKey = keys.empty() ? "key" : keys[0];
    const std::string otherKey = keys.size() > 1 ? keys[1] : "other";
    const Write writes[] = {
        {first, someKey, "v1", false},      {first, "fuzzAdded", "n", false}, {"New Section", "k", "x", false},
        {second, otherKey, nullptr, false}, {second, "", nullptr, true},      {first, someKey, "v2", false},
    };

    // Call by call, each value read back as written.
    for (const Write& w : writes) {
        const bool ok = platform::writePrivateProfileString(
            w.section.c_str(), w.deleteSection ? nullptr : w.key.c_str(), w.value, "f.ini");
        if (!ok || !w.value) continue;
        platform::getPrivateProfileString(w.section.c_str(), w.key.c_str(), "<none>", value, sizeof value, "f.ini");
        check(std::strcmp(value, w.value) == 0);
    }
    const std::string byCalls = contents("f.ini");

    // The same writes in a session, on the same starting bytes.
    put("f.ini", data, size);
    {
        platform::ProfileSession session("f.ini");
        for (const Write& w : writes)
            platform::writePrivateProfileString(w.section.c_str(), w.deleteSection ? nullptr : w.key.c_str(), w.value,
                                                "f.ini");
    }
    check(contents("f.ini") == byCalls);
    return 0;
}
