// Extracts a fuzzed pod into a folder of its own and checks that nothing was written outside
// it. A first byte 'R' takes the rest as the archive's bytes; otherwise the input is lines of
// member name and member bytes, made into a POD2 or POD3 with valid checksums, so that the
// names reach the extraction.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/podset.h"
#include "engine/testing/podbuilder.h"
#include "shape/filemanager.h"
#include "support/testing/fuzz_testing.h"

namespace {

// Answers Yes to everything, so extraction goes on past a bad checksum.
class CYesScreens : public CFileManagerScreens {
public:
    bool askYesNo(const char*) override { return true; }
    int askYesAllCancel(const char*) override { return 2; }
};
CYesScreens yesScreens;
std::filesystem::path outerFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("podextract_fuzz");
    setFileManagerScreens(&yesScreens);
    podSet = nullptr;
    outerFolder = std::filesystem::current_path();
    std::filesystem::create_directory("box");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    podtesting::Bytes pod;
    if (size > 0 && data[0] == 'R') {
        pod.assign(data + 1, data + size);
    } else {
        podtesting::PodContent content;
        const std::string text(reinterpret_cast<const char*>(data), size);
        std::size_t at = 0;
        while (at < text.size() && content.members.size() < 16) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            const std::string name = text.substr(at, end - at);
            at = end + 1;
            std::size_t dataEnd = text.find('\n', at);
            if (dataEnd == std::string::npos || at > text.size()) dataEnd = text.size();
            const std::string bytes = at < text.size() ? text.substr(at, dataEnd - at) : std::string();
            at = dataEnd + 1;
            content.members.push_back({name, bytes, 1400000000});
        }
        pod = size > 0 && data[0] == '3' ? podtesting::buildPod3(content) : podtesting::buildPod2(content);
    }
    const std::filesystem::path box = outerFolder / "box";
    fuzztesting::writeWholeFile((box / "p.pod").c_str(), pod.data(), pod.size());
    std::filesystem::current_path(box);
    {
        CZylFileManager fm;
        fm.extractPod("p.pod", 0);
    }
    std::filesystem::current_path(outerFolder);
    for (const auto& e : std::filesystem::directory_iterator(outerFolder)) {
        const std::string name = e.path().filename().string();
        if (name != "box" && name != "gtfo.txt") std::abort();  // written outside the box
    }
    std::filesystem::remove_all(box);
    std::filesystem::create_directory(box);
    return 0;
}
