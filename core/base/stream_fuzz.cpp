// Feeds arbitrary bytes to the tagged-stream reader. The first byte picks text or binary
// mode; the rest is the stream. An object reads itself with every value reader, nested
// children and unknown tags, so a corrupt file can only end in the fatal report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "support/gtfo.h"
#include "core/base/qeltime.h"
#include "core/base/stream.h"
#include "core/base/streamable.h"
#include "support/tag.h"
#include "support/stringsb.h"

namespace {

struct Fatal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void throwFatal(const char* message, const char*, int) { throw Fatal(message); }

class Probe : public CStreamableObject {
public:
    explicit Probe(int nesting) : depth(nesting) {}

    int handleTag(const char* tagText, CStream& s) override {
        std::int32_t i = 0;
        double d = 0;
        float f = 0;
        char c = 0;
        double x = 0, y = 0, z = 0;
        switch (makeTag(tagText)) {
            case makeTag("int_"):
                return s.readInt(i);
            case makeTag("dbl_"):
                return s.readDouble(d);
            case makeTag("flt_"):
                return s.readFloat(f);
            case makeTag("chr_"):
                return s.readChar(c);
            case makeTag("code"):
                s.readCode();
                return kHandled;
            case makeTag("str_"):
                s.readString(text);
                return kHandled;
            case makeTag("vect"):
                return s.readVectorParts(x, y, z);
            case makeTag("posn"):
                return s.readPositionParts(x, y, z);
            case makeTag("time"):
                s.readTime(time);
                return kHandled;
            case makeTag("clck"):
                s.readClockTime(time);
                return kHandled;
            case makeTag("span"):
                s.readTimeRange(span);
                return kHandled;
            case makeTag("dura"):
                s.readDuration(duration);
                return kHandled;
            case makeTag("seek"):
                return s.seekTag("endo");
            case makeTag("chld"):
                // Children nest as deep as the data says, within a bound the stack can take.
                if (depth >= 64) return kNotHandled;
                {
                    Probe child(depth + 1);
                    child.readFrom(s, 1);
                }
                return kHandled;
            default:
                return CStreamableObject::handleTag(tagText, s);
        }
    }

    int depth;
    StringSB text;
    CQelTime time;
    CTimeOfDaySpan span;
    SDuration duration;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The fatal report appends to "gtfo.txt" in the current folder. Run where that name is a
    // folder, so the report cannot be written: neither the tree nor the disk fills up.
    std::error_code error;
    const auto folder = std::filesystem::temp_directory_path(error) / "zylvane_stream_fuzz";
    std::filesystem::remove(folder / "gtfo.txt", error);
    std::filesystem::create_directories(folder / "gtfo.txt", error);
    std::filesystem::current_path(folder, error);
    setFatalHandler(&throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    try {
        CMemoryStream direct(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "fuzz", 1, mode);
        CMemoryStream copy(direct, "fuzz", 1, mode);  // the path a data file takes
        Probe probe(0);
        probe.readFrom(copy, 1);
        while (!copy.atEnd()) {
            Probe next(0);
            next.readFrom(copy, 0);
        }
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    // The same bytes through the file stream's own line reader and tag skipper.
    if (std::FILE* file = std::tmpfile()) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
        try {
            CFileStream stream(file, "fuzz", 1, mode);
            Probe probe(0);
            probe.readFrom(stream, 1);
        } catch (const Fatal&) {
            resetGtfoForTests();
        }
        std::fclose(file);
    }
    return 0;
}
