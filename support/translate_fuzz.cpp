// Feeds arbitrary bytes to the message-file loader, then looks up what the file quotes and
// checks the lookup order of the quoted texts.
// The first byte picks the system code page (so lead bytes differ); the rest is the file.
// A malformed file may only end in the fatal report.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/gtfo.h"
#include "platform/codepage.h"
#include "support/testing/fuzz_testing.h"
#include "support/translate.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

// The texts between quotes, with the loader's escapes undone (a rough reading: an escaped
// quote ends a text here, and double-byte characters are not looked at).
std::vector<std::string> quotedTexts(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> texts;
    std::size_t i = 0;
    while (i < size) {
        while (i < size && data[i] != '"') ++i;
        if (i++ >= size) break;
        std::string text;
        for (; i < size && data[i] != '"'; ++i) {
            char c = static_cast<char>(data[i]);
            if (c == '\\' && i + 1 < size) {
                switch (data[++i]) {
                    case 'n':
                        c = '\n';
                        break;
                    case 'r':
                        c = '\r';
                        break;
                    case 't':
                        c = '\t';
                        break;
                    default:
                        c = static_cast<char>(data[i]);
                }
            }
            text.push_back(c);
        }
        ++i;
        texts.push_back(std::move(text));
    }
    return texts;
}

void lookUp(const char* text) {
    const char* translated = translateText(text);
    if (!translated) __builtin_trap();
    // a translation is a whole string of at most 1024 characters
    if (translated != text && std::strlen(translated) > 1024) __builtin_trap();
    const char* format = translateFormat(text);
    if (format != text && format != translated) __builtin_trap();
    // the translation as a key and as a format in its turn
    translateFormat(translateText(translated));
}

// The lookup order must be the one the exchange sort (each position against every later
// one) gives, repeated tags included.
void checkLookupOrder(const std::vector<std::string>& texts) {
    std::vector<const char*> tags;
    for (std::size_t i = 0; i < texts.size() && i < 200; ++i) tags.push_back(texts[i].c_str());
    std::vector<std::size_t> expected(tags.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (std::size_t j = i + 1; j < expected.size(); ++j)
            if (std::strcmp(tags[expected[j]], tags[expected[i]]) < 0) std::swap(expected[i], expected[j]);
    if (messageLookupOrder(tags) != expected) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("translate_fuzz");
    useFatalHandler(&throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const int codePages[] = {1252, 932, 936, 949, 950};
    platform::setSystemCodePage(codePages[data[0] % 5]);
    ++data;
    --size;
    if (std::FILE* f = std::fopen("msg.txt", "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        loadMessageFile("msg.txt");
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    const std::vector<std::string> texts = quotedTexts(data, size);
    for (const std::string& text : texts) lookUp(text.c_str());
    checkLookupOrder(texts);
    lookUp("");
    unloadMessageFile();
    return 0;
}
