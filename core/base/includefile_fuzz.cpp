// Feeds arbitrary bytes to the `file` tag of descriptions: the input is a description and,
// after each NUL byte, the world file "a.txt", "b.txt", then "c.txt", any of which may name
// any other (itself, a name that leaves the program folder, a link out of it). Reading must
// end with the nesting count back at zero, never past the nesting limit, and never take a tag
// from the file that lies beside the program folder.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

class Counter : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override {
        switch (makeTag(tagText)) {
            case makeTag("file"):
                readIncludedFile(*this, stream, fileName, depth);
                if (depth > deepest) deepest = depth;
                return kHandled;
            case makeTag("item"):
                if (depth > kMaxIncludeDepth) std::abort();
                ++items;
                return kHandled;
            case makeTag("scrt"): std::abort();  // the file outside the program folder was read
            default: return CStreamableObject::handleTag(tagText, stream);
        }
    }
    StringSB fileName;
    int depth = 0;
    int deepest = 0;
    int items = 0;
};

const char* const kWorldFiles[] = {"world/a.txt", "world/b.txt", "world/c.txt"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The program folder lies in the work folder, beside a file it must never read.
    fuzztesting::enterWorkFolder("includefile_fuzz");
    const std::string secret = "<bgno>\n<scrt>\n<endo>\n";
    fuzztesting::writeWholeFile("secret.txt", reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size());
    std::filesystem::create_directories("program/world");
    std::filesystem::create_directory("program/gtfo.txt");
    std::filesystem::create_symlink("../../secret.txt", "program/world/out.txt");
    std::filesystem::create_symlink(std::filesystem::absolute("secret.txt"), "program/world/far.txt");
    if (chdir("program") != 0) std::abort();
    useFatalHandler(&throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    // the tag of the file outside must come from that file alone
    std::string folded(reinterpret_cast<const char*>(data), size);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (folded.find("scrt") != std::string::npos) return 0;
    std::vector<std::vector<char>> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && pieces.size() <= 3) {
            pieces.emplace_back();
            continue;
        }
        pieces.back().push_back(static_cast<char>(data[i]));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        std::error_code ignored;
        std::filesystem::remove(kWorldFiles[i], ignored);
        if (i + 1 < pieces.size())
            fuzztesting::writeWholeFile(kWorldFiles[i], reinterpret_cast<const std::uint8_t*>(pieces[i + 1].data()),
                                        pieces[i + 1].size());
    }
    Counter counter;
    try {
        CMemoryStream stream(pieces[0].data(), static_cast<std::uint32_t>(pieces[0].size()), "sveh", 1,
                             CStream::kTextMode);
        counter.readFrom(stream, 1);
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    if (counter.depth != 0 || counter.deepest > kMaxIncludeDepth) std::abort();
    return 0;
}
