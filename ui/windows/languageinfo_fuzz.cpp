// Feeds arbitrary bytes to the language list reader as "data\Languages.dat", read the way
// start-up reads it: through the file lookup in text mode. One message file exists in the
// work folder, so a language can be found available or not; then the choice of the start-up
// is made over the list, with a marker file for the id "A" in place.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/testing/fuzz_testing.h"
#include "ui/windows/languageinfo.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("languageinfo_fuzz");
    std::filesystem::create_directories("data");
    fuzztesting::writeWholeFile("data/Deutsch.msg", reinterpret_cast<const std::uint8_t*>("messages"), 8);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    fuzztesting::writeWholeFile("data/Languages.dat", data, size);
    CLanguageInfo list;
    for (std::uint32_t i = 1; i <= list.languages.count(); ++i) {
        const SLanguageInfo& language = *list.languages.at(i);
        check(language.name.text() && language.id.text() && language.messageFile.text());
        check(language.available == 0 || language.available == 1);
    }
    fuzztesting::writeWholeFile("Language.A", reinterpret_cast<const std::uint8_t*>(""), 0);
    const SLanguageInfo* choice = list.pickLanguage();
    check(!choice || (list.languages.findIndex(const_cast<SLanguageInfo*>(choice)) != 0 && choice->hasUsableId()));
    return 0;
}
