// Feeds arbitrary bytes to the tagged-stream readers. The first byte picks text or binary
// mode (bit 0) and the length of the lines read one by one (the rest); the other bytes are
// the stream. An object reads itself with every value reader, nested children and unknown
// tags, so a corrupt file can only end in the fatal report.
//
// The same bytes go through a memory stream, a file stream over an open file, a file stream
// opened by name, and a pod file stream over a member of an archive with other members
// around it. The file readers are held to a plain reader that takes one byte at a time from
// the C library, as the system's first file reader did: the same lines, values, positions
// and end marks, and never a byte beyond the member.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/gtfo.h"
#include "core/base/qeltime.h"
#include "core/base/stream.h"
#include "core/base/streamable.h"
#include "support/tag.h"
#include "support/filelookup.h"
#include "core/base/podset.h"
#include "engine/testing/podbuilder.h"
#include "support/charstream.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

[[noreturn]] void fail(const char* what, const std::string& expected, const std::string& got) {
    std::fprintf(stderr, "%s differs:\nexpected %s\ngot      %s\n", what, expected.c_str(), got.c_str());
    std::abort();
}

// Reads a file one byte at a time through the C library, from `base`, never past `limit`
// bytes: the reading the streams must keep.
class ReferenceStream : public CStream {
public:
    ReferenceStream(std::FILE* f, std::uint32_t base, std::uint32_t size, bool limited, int mode)
        : CStream("fuzz", 1, mode), file(f), limited_(limited) {
        std::fseek(file, base, SEEK_SET);
        length = size;
    }
    int writeLine(const char*) override { return 0; }
    int writeBytes(const void*, std::uint32_t) override { return 0; }
    void writeIndent() override {}
    const char* getTypeName() override { return "File"; }
    int atEndOfFile() { return (limited_ && position >= length) || std::feof(file); }

    int nextLine(char* buffer, std::uint32_t maxLength) override {
        char line[kLineBufferSize];
        std::uint32_t kept = 0;
        bool any = false;
        if (isText()) {
            lineBuffer[0] = 0;
            for (std::uint32_t read = 0; read < kMaxLine - 1; ++read) {
                const int c = getByte();
                if (c == EOF) break;
                any = true;
                if (c == '\r') continue;
                line[kept++] = static_cast<char>(c);
                if (c == '\n') break;
            }
        } else {
            for (;;) {
                const int c = getByte();
                if (c == EOF) break;
                any = true;
                if (c == 0) break;
                if (kept < kMaxLine) line[kept++] = static_cast<char>(c);
            }
        }
        if (!any) return 0;
        if (kept > 0 && line[kept - 1] == '\n') --kept;
        const char* from = line;
        if (isText())
            while (kept > 0 && *from == '\t') {
                ++from;
                --kept;
            }
        const std::uint32_t n = kept < maxLength ? kept : maxLength;
        std::memmove(buffer, from, n);
        buffer[n] = 0;
        return 1;
    }

    int readBytes(void* data, std::uint32_t& inOutCount) override {
        const std::uint32_t wanted = inOutCount;
        const std::uint32_t n = wanted < limit() ? wanted : limit();
        const std::size_t got = n ? std::fread(data, 1, n, file) : 0;
        position += static_cast<std::uint32_t>(got);
        inOutCount = static_cast<std::uint32_t>(got);
        return got == wanted;
    }

    void skipToNextTag() override {
        for (;;) {
            const int c = getByte();
            if (c == EOF) return;
            if (c == '<') {
                std::ungetc(c, file);
                --position;
                break;
            }
        }
        char ahead[5] = {};
        std::uint32_t n = 0;
        for (; n < sizeof ahead; ++n) {
            const int c = getByte();
            if (c == EOF) break;
            ahead[n] = static_cast<char>(c);
        }
        std::fseek(file, -static_cast<long>(n), SEEK_CUR);
        position -= n;
        if (n == sizeof ahead && std::memcmp(ahead + 1, "bgno", 4) == 0) skipObject();
    }

private:
    std::uint32_t limit() const {
        if (!limited_) return 0xFFFFFFFFu;
        return position < length ? length - position : 0;
    }
    int getByte() {
        if (limit() == 0) return EOF;
        const int c = std::getc(file);
        if (c != EOF) ++position;
        return c;
    }

    std::FILE* file;
    bool limited_;
};

// Reads every kind of value and notes what it read, and where the stream stood.
class Probe : public CStreamableObject {
public:
    Probe(int nesting, std::string& record) : depth(nesting), log(record) {}

    int handleTag(const char* tagText, CStream& s) override {
        std::int32_t i = 0;
        double d = 0;
        float f = 0;
        char c = 0;
        double x = 0, y = 0, z = 0;
        int result = CStreamableObject::kHandled;
        note("<", tagText);
        switch (makeTag(tagText)) {
            case makeTag("int_"):
                s.readInt(i);
                note("i", std::to_string(i));
                break;
            case makeTag("dbl_"):
                s.readDouble(d);
                note("d", bits(d));
                break;
            case makeTag("flt_"):
                s.readFloat(f);
                note("f", bits(f));
                break;
            case makeTag("chr_"):
                s.readChar(c);
                note("c", std::to_string(c));
                break;
            case makeTag("code"):
                note("k", std::to_string(s.readCode()));
                break;
            case makeTag("str_"):
                note("s", std::to_string(s.readString(text)) + text.text());
                break;
            case makeTag("vect"):
                s.readVectorParts(x, y, z);
                note("v", bits(x) + bits(y) + bits(z));
                break;
            case makeTag("posn"):
                s.readPositionParts(x, y, z);
                note("p", bits(x) + bits(y) + bits(z));
                break;
            case makeTag("time"):
                note("t", std::to_string(s.readTime(time)) + fields(time));
                break;
            case makeTag("clck"):
                note("o", std::to_string(s.readClockTime(time)) + fields(time));
                break;
            case makeTag("span"):
                note("r", std::to_string(s.readTimeRange(span)) + fields(span.start) + fields(span.end));
                break;
            case makeTag("dura"):
                s.readDuration(duration);
                note("u", std::to_string(duration.years) + ":" + std::to_string(duration.days) + ":" +
                              std::to_string(duration.ms));
                break;
            case makeTag("seek"):
                result = s.seekTag("endo");
                break;
            case makeTag("skip"):
                s.skipLine();
                break;
            case makeTag("chld"):
                // Children nest as deep as the data says, within a bound the stack can take.
                if (depth >= 64) {
                    result = kNotHandled;
                    break;
                }
                {
                    Probe child(depth + 1, log);
                    child.readFrom(s, 1);
                }
                break;
            default:
                result = CStreamableObject::handleTag(tagText, s);
        }
        note("@", std::to_string(s.tell()) + "/" + std::to_string(result));
        return result;
    }

    int depth;
    std::string& log;
    StringSB text;
    CQelTime time;
    CTimeOfDaySpan span;
    SDuration duration;

private:
    void note(const char* kind, const std::string& what) {
        if (log.size() < 1 << 20) log.append(kind).append(what).push_back(' ');
    }
    template <class T>
    static std::string bits(T value) {
        unsigned char b[sizeof value];
        std::memcpy(b, &value, sizeof value);
        std::string out;
        for (unsigned char v : b) out += "0123456789abcdef"[v >> 4], out += "0123456789abcdef"[v & 15];
        return out;
    }
    static std::string fields(const CQelTime& t) {
        return std::to_string(t.year) + "." + std::to_string(t.month) + "." + std::to_string(t.day) + "." +
               std::to_string(t.hour) + "." + std::to_string(t.minute) + "." + std::to_string(t.second) + "." +
               std::to_string(t.ms);
    }
};

// Reads objects until the reading is fatal, as it is at the end; the log of it all.
template <class Stream>
std::string readObjects(Stream& stream) {
    std::string log;
    try {
        for (int objects = 0; objects < 64; ++objects) {
            Probe probe(0, log);
            probe.readFrom(stream, objects == 0);
        }
    } catch (const Fatal&) {
        resetGtfoForTests();
        log += "fatal ";
    }
    log += "@" + std::to_string(stream.tell());
    return log;
}

// Every line with its length cut and the position after it.
template <class Stream>
std::string readLines(Stream& stream, std::uint32_t maxLength) {
    std::string log;
    char line[CStream::kLineBufferSize];
    for (int lines = 0; lines < 4096 && stream.nextLine(line, maxLength); ++lines)
        log.append(line).append("@" + std::to_string(stream.tell()) + "\n");
    return log;
}

// The member's neighbours: each a whole object, so that a read running past the member
// would find tags to take.
const std::string kNeighbour = "<bgno>\r\n<int_>\r\n77\r\n<endo>\r\n";

struct Fixture {
    Fixture() {
        fuzztesting::enterWorkFolder("stream_fuzz");
        useFatalHandler(&throwFatal);
        podSet = &pods;
        addGetFileInfoHook(podFileInfoHook);
        addGetFileInfoHook(diskFileInfoHook);
    }
    CZylPod pods;
};

Fixture* fixture = nullptr;

// A file of its own, unnamed as tmpfile's is, but in the work folder: tmpfile's folder is
// on disk, where making and dropping a file for every input costs more than the input.
std::FILE* fileOf(const std::vector<char>& bytes) {
    std::FILE* file = std::fopen("unnamed.bin", "w+b");
    if (!file) return nullptr;
    std::remove("unnamed.bin");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

void compare(const char* what, const std::string& expected, const std::string& got) {
    if (expected != got) fail(what, expected, got);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fixture = new Fixture;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const std::uint32_t lineLength = (data[0] >> 1) < 100 ? (data[0] >> 1) : CStream::kMaxLine;
    std::vector<char> bytes(data + 1, data + size);
    const auto count = static_cast<std::uint32_t>(bytes.size());

    // Memory, over the bytes and over a copy (the path a data file takes).
    try {
        CMemoryStream direct(bytes.data(), count, "fuzz", 1, mode);
        CMemoryStream copy(direct, "fuzz", 1, mode);
        readObjects(copy);
        readObjects(direct);
    } catch (const Fatal&) {
        resetGtfoForTests();
    }

    // What the plain reader finds in [base, base + length) of the bytes; `limited` bounds the
    // reading there, as a member's end does.
    auto expect = [&](const std::vector<char>& file, std::uint32_t base, std::uint32_t length, bool limited) {
        std::string objects, lines;
        if (std::FILE* f = fileOf(file)) {
            {
                ReferenceStream stream(f, base, length, limited, mode);
                objects = readObjects(stream) + " end" + std::to_string(stream.atEndOfFile());
            }
            {
                ReferenceStream stream(f, base, length, limited, mode);
                lines = readLines(stream, lineLength) + " end" + std::to_string(stream.atEndOfFile());
            }
            std::fclose(f);
        }
        return std::make_pair(objects, lines);
    };

    // A file stream over an open file: its length is the file's, and it leaves the file where
    // its reads ended.
    if (std::FILE* file = fileOf(bytes)) {
        const auto expected = expect(bytes, 0, count, false);
        {
            CFileStream stream(file, "fuzz", 1, mode);
            const std::string log = readObjects(stream);
            compare("open file objects", expected.first, log + " end" + std::to_string(stream.atEndOfFile()));
        }
        std::rewind(file);
        long at = 0;
        {
            CFileStream stream(file, "fuzz", 1, mode);
            const std::string log = readLines(stream, lineLength);
            compare("open file lines", expected.second, log + " end" + std::to_string(stream.atEndOfFile()));
            at = stream.tell();
        }
        if (std::ftell(file) != at) fail("open file left at", std::to_string(at), std::to_string(std::ftell(file)));
        std::fclose(file);
    }

    // A file stream opened by name.
    {
        const auto expected = expect(bytes, 0, count, false);
        podtesting::writeBytes("fuzz.txt", podtesting::Bytes(bytes.begin(), bytes.end()));
        CFileStream stream("", "fuzz.txt", mode == CStream::kTextMode ? "rt" : "rb", "fuzz", 1, mode);
        std::string log = readObjects(stream);
        compare("named file objects", expected.first, log + " end" + std::to_string(stream.atEndOfFile()));
        stream.rewind();
        log = readLines(stream, lineLength);
        compare("named file lines", expected.second, log + " end" + std::to_string(stream.atEndOfFile()));
    }

    // A member of a mounted archive, between two others.
    podtesting::PodContent content;
    content.members = {{"fuzz\\before.txt", kNeighbour},
                       {"fuzz\\member.txt", std::string(bytes.begin(), bytes.end())},
                       {"fuzz\\zafter.txt", kNeighbour}};
    const podtesting::Bytes archive = podtesting::buildPod2(content);
    podtesting::writeBytes("fuzz.pod", archive);
    char error[256];
    if (fixture->pods.mount("fuzz.pod", error)) {
        // The last member's bytes end the archive; this one's lie just before them.
        const auto base = static_cast<std::uint32_t>(archive.size() - kNeighbour.size() - count);
        const auto expected = expect(std::vector<char>(archive.begin(), archive.end()), base, count, true);
        for (int pass = 0; pass < 2; ++pass) {  // the second through a kept archive handle
            CPodFileStream stream("fuzz", "member.txt", "rb", "fuzz", mode);
            if (!stream.isOpen() || stream.getMemberBase() != base) fail("member base", std::to_string(base), "other");
            std::string log = readObjects(stream);
            compare("member objects", expected.first, log + " end" + std::to_string(stream.atEndOfFile()));
            stream.seek(0);
            log = readLines(stream, lineLength);
            compare("member lines", expected.second, log + " end" + std::to_string(stream.atEndOfFile()));
        }
    }
    closeCachedFileHandles();
    return 0;
}
