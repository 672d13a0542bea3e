// Feeds arbitrary bytes to the file manager's text readers: the first byte picks the file
// ('c' "system\fileman.txt", 'l' "level.lst", 'p' "pod.ini"), the rest is its contents. The
// tables read stay within their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/base/podset.h"
#include "shape/filemanager.h"
#include "shape/strlist.h"
#include "support/testing/fuzz_testing.h"

namespace {
CFileManagerScreens silentScreens;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("filemanager_fuzz");
    std::filesystem::create_directory("system");
    setFileManagerScreens(&silentScreens);
    podSet = nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1 << 16) return 0;
    const char kind = static_cast<char>(data[0]);
    const char* file = kind == 'c' ? "system/fileman.txt" : kind == 'l' ? "level.lst" : kind == 'p' ? "pod.ini" : nullptr;
    if (!file) return 0;
    fuzztesting::writeWholeFile(file, data + 1, size - 1);
    {
        fileManager fm;  // reads the configuration
        if (ignoreCount < 0 || ignoreCount > kMaxIgnoreRecords) std::abort();
        for (int i = 0; i < ignoreCount; ++i)
            if (std::strlen(ignoreTable[i].pattern) >= sizeof ignoreTable[i].pattern) std::abort();
        if (kind == 'l') {
            fm.readFileList();
            for (int i = 0; i < fm.fileCount(); ++i)
                if (fm.fileAt(i).size() > 511) std::abort();
        }
        if (kind == 'p') {
            CStrList list;
            fm.readPodIni(list);
            for (int i = 0; i < list.count(); ++i)
                if (std::strlen(list.get(i)) >= 260) std::abort();
        }
    }
    std::remove(file);
    return 0;
}
