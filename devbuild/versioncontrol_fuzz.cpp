// Feeds arbitrary bytes to the share's text readers: the first byte picks the reader ('c' the
// check-out list, 'h' a history file), the rest is the file. Records stay within their fields
// and a list read back from its own rewrite is the same list.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devbuild/versioncontrol.h"
#include "shape/filemanager.h"
#include "support/testing/fuzz_testing.h"

namespace {
CFileManagerScreens silentScreens;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("versioncontrol_fuzz");
    setFileManagerScreens(&silentScreens);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] == 'h') {
        int bad = 0;
        const int revision = currentRevision(text, bad);
        if (revision < 0 && bad < 1) std::abort();
        return 0;
    }
    if (data[0] != 'c') return 0;
    fuzztesting::writeWholeFile("checkout.txt", data + 1, size - 1);
    std::FILE* file = std::fopen("checkout.txt", "r+b");
    if (!file) return 0;
    CCheckOutList list;
    if (list.read(file)) {
        for (int i = 0; i < list.count(); ++i)
            if (std::strlen(list.at(i).fileName) >= sizeof list.at(i).fileName ||
                std::strlen(list.at(i).userName) >= sizeof list.at(i).userName)
                std::abort();
        CCheckOutList again;
        if (!list.write(file) || !again.read(file) || again.count() != list.count()) std::abort();
        for (int i = 0; i < list.count(); ++i)
            if (std::strcmp(again.at(i).fileName, list.at(i).fileName) != 0 ||
                std::strcmp(again.at(i).userName, list.at(i).userName) != 0)
                std::abort();
    }
    std::fclose(file);
    std::remove("checkout.txt");
    return 0;
}
