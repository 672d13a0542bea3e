// Reading and writing tagged files: objects with integer, double, string and vector members,
// in text and in binary, through memory streams and through files. The large text reads
// (a 17 MB file from disk and from a pod member) carry a "ratio" counter: the time of a
// memchr scan over the lines of the same bytes (in memory, run beside each read) over the
// time of the read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/base/streamable.h"
#include "support/tag.h"
#include "support/filelookup.h"
#include "core/base/podset.h"
#include "engine/testing/podbuilder.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"

namespace stream_bench {

// Each benchmark here builds a Document of Records, sends it through a stream as tagged values and
// reads it back into the same objects. Writing puts a tag before each value; reading passes each
// tag to handleTag, which picks the member by tag, and a "recd" tag hands the stream on to the
// next Record. The small benchmarks size the document to about a megabyte and run in either mode.
// The large ones share one LargeText, built on first use, so they also share its document and must
// reset that document's read count before each pass. Versus times a line scan beside each of those
// reads.
class Record : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& s) override {
        switch (makeTag(tagText)) {
            case makeTag("id__"):
                return s.readInt(id);
            case makeTag("mass"):
                return s.readDouble(mass);
            case makeTag("name"):
                return s.readString(name);
            case makeTag("offs"):
                return s.readVectorParts(x, y, z);
            default:
                return CStreamableObject::handleTag(tagText, s);
        }
    }
    // The tags and value kinds here must match the cases in handleTag: a tag changed on one side
    // alone would send that value to the base class on reading.
    void writeBody(CStream& s) override {
        s.writeTag("id__", "---- id ----");
        s.writeInt(id);
        s.writeTag("mass", "---- mass ----");
        s.writeDouble(mass);
        s.writeTag("name", "---- name ----");
        s.writeString(name);
        s.writeTag("offs", "---- offset ----");
        s.writeVectorParts(x, y, z);
    }
    std::int32_t id = 0;
    double mass = 0;
    StringSB name;
    double x = 0, y = 0, z = 0;
};

class Document : public CStreamableObject {
public:
    // The vector is sized once and reading refills it in place, so a read never adds records. A
    // count of at least 1 is needed before reading, since handleTag takes the read count modulo
    // the size.
    explicit Document(int count) : records(static_cast<std::size_t>(count)) {
        for (int i = 0; i < count; ++i) {
            Record& r = records[static_cast<std::size_t>(i)];
            r.id = i;
            r.mass = 1234.5678 / (i + 1);
            r.name = "component name of a record";
            r.x = i * 0.1;
            r.y = -i * 0.25;
            r.z = 1e-3 * i;
        }
    }
    int handleTag(const char* tagText, CStream& s) override {
        if (makeTag(tagText) != makeTag("recd")) return CStreamableObject::handleTag(tagText, s);
        // The modulo lets the document be read again and again without a reset. With 3 records, a
        // second pass starts at next = 3, and 3 % 3 is record 0 again.
        records[next++ % records.size()].readFrom(s, 1);
        return kHandled;
    }
    // No record count is written; the reader learns of each record from its "recd" tag.
    void writeBody(CStream& s) override {
        for (Record& r : records) {
            s.writeTag("recd", "---- record ----");
            r.writeTo(s, nullptr, nullptr);
        }
    }
    std::vector<Record> records;
    // Counts the records read since it was last set to 0; it is not wrapped itself, only where it
    // is used as an index. That lets readLargeText compare it with the number of records and
    // notice too many as well as too few.
    std::size_t next = 0;
};

// Enough records for about `bytes` in the given mode.
int recordsFor(std::uint32_t bytes, int mode) {
    Document one(1);
    CCountingStream counting(nullptr, 1, mode);
    one.writeTo(counting, nullptr, nullptr);
    return static_cast<int>(bytes / counting.getCount());
}

int recordsForOneMegabyte(int mode) { return recordsFor(1u << 20, mode); }

// Times the benchmark's work against a baseline run beside it in every iteration, so that
// both meet the same load on the machine. "ratio" is the baseline's total time over the
// work's; "best_ratio" the same for the fastest run of each, the least disturbed. The
// baseline's time is kept out of the benchmark's own.
class Versus {
public:
    using Clock = std::chrono::steady_clock;
    explicit Versus(benchmark::State& state) : state_(state) {}
    // Call this inside the benchmark loop with the timer running, because it pauses the timer and
    // then starts it again.
    template <class Baseline>
    void baseline(Baseline&& run) {
        state_.PauseTiming();
        baseline_.add(time(run));
        state_.ResumeTiming();
    }
    template <class Work>
    void work(Work&& run) {
        // The run is measured twice: by the benchmark's own timer, which is left running, and by
        // this clock for the ratios.
        work_.add(time(run));
    }
    // Call this after the loop. A scan of 10 ms beside a read of 50 ms gives 0.2, so a higher
    // ratio means a faster read. With no work timed there is nothing to divide by, and no counter
    // is set.
    void report() const {
        if (work_.total <= 0) return;
        state_.counters["ratio"] = baseline_.total / work_.total;
        state_.counters["best_ratio"] = baseline_.best / work_.best;
    }

private:
    struct Times {
        double total = 0;
        // Larger than any real run, so the first one added replaces it.
        double best = 1e30;
        void add(double seconds) {
            total += seconds;
            if (seconds < best) best = seconds;
        }
    };
    template <class Run>
    static double time(Run& run) {
        const auto start = Clock::now();
        run();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    benchmark::State& state_;
    Times baseline_;
    Times work_;
};

// The baseline: finds every line of the bytes with memchr.
std::size_t countLines(const std::vector<char>& bytes) {
    std::size_t lines = 0;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
        p = static_cast<const char*>(lf) + 1;
        ++lines;
    }
    return lines + (p != end);
}

void writeMemory(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    Document doc(recordsForOneMegabyte(mode));
    CCountingStream counting(nullptr, 1, mode);
    doc.writeTo(counting, nullptr, nullptr);
    // The counting pass gives the exact size of one write, so the stream can be created with room
    // for the whole document before timing starts.
    CMemoryStream out(counting.getCount(), nullptr, 1, mode);
    for (auto _ : state) {
        // Without this, the second pass would go on behind the first instead of writing over it.
        // It also makes tell() after the loop the size of a single write.
        out.rewind();
        doc.writeTo(out, nullptr, nullptr);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * out.tell());
}

void readMemory(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    Document doc(recordsForOneMegabyte(mode));
    CCountingStream counting(nullptr, 1, mode);
    doc.writeTo(counting, nullptr, nullptr);
    CMemoryStream data(counting.getCount(), nullptr, 1, mode);
    doc.writeTo(data, nullptr, nullptr);
    for (auto _ : state) {
        data.rewind();
        // The document reads back its own output. Its `next` is not reset here; the modulo in
        // handleTag brings each full pass back to record 0.
        doc.readFrom(data, 1);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * data.tell());
}

void writeAndReadFile(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    Document doc(recordsForOneMegabyte(mode));
    TempFolder folder;
    // The file names below are relative, so they resolve in the temporary folder. Being declared
    // after `folder`, this object is destroyed before it.
    ScopedCurrentFolder current(folder.path());
    const std::string name = "stream_bench.tmp";
    std::uint32_t bytes = 0;
    for (auto _ : state) {
        {
            // The inner block ends this stream's life before the same file is opened for reading.
            // The size is taken with tell() while it still exists.
            CFileStream out("", name.c_str(), mode == CStream::kTextMode ? "wt" : "wb", nullptr, 1, mode);
            if (!out.isOpen()) {
                state.SkipWithError("cannot write the file");
                break;
            }
            doc.writeTo(out, nullptr, nullptr);
            bytes = out.tell();
        }
        CFileStream in("", name.c_str(), mode == CStream::kTextMode ? "rt" : "rb", nullptr, 1, mode);
        doc.readFrom(in, 1);
    }
    // Twice the size, as each iteration writes the bytes once and reads them once.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * bytes);
}

// ---- a 17 MB text file, on disk and as a member of a mounted pod ----

constexpr std::uint32_t kLargeBytes = 17u << 20;

// Holds the same text three ways: in `bytes`, in large.txt and as a member of large.pod, so the
// reads can be compared. `pods` is declared after `folder` and is therefore destroyed before it.
struct LargeText {
    LargeText() : doc(recordsFor(kLargeBytes, CStream::kTextMode)) {
        ScopedCurrentFolder current(folder.path());
        {
            // Written in text mode: CR LF line ends, as the system's files have.
            CFileStream out("", "made.txt", "wt", nullptr, 1, CStream::kTextMode);
            doc.writeTo(out, nullptr, nullptr);
        }
        const std::string text = folder.read("made.txt");
        bytes.assign(text.begin(), text.end());
        // The disk file and the archive are each written in one piece, so that the system
        // keeps both alike in its cache.
        podtesting::writeBytes(folder / "large.txt", podtesting::Bytes(text.begin(), text.end()));
        std::filesystem::remove(folder / "made.txt");
        podtesting::PodContent content;
        // The neighbours' names sort on either side of large.txt, so the member measured is
        // neither first nor last in the archive.
        content.members.push_back({"data\\before.txt", "not this one", 0});
        content.members.push_back({"data\\large.txt", text, 0});
        content.members.push_back({"data\\zafter.txt", "nor this one", 0});
        podtesting::writeBytes(folder / "large.pod", podtesting::buildPod2(content));
        char error[256];
        if (!pods.mount("large.pod", error)) std::fprintf(stderr, "mount failed: %s\n", error);
        lines = countLines(bytes);
        // Written out now rather than by the system while the first benchmark runs.
        for (const char* name : {"large.txt", "large.pod"}) {
            // A read-only descriptor is enough, since fsync flushes the file's pending data
            // whoever wrote it. If the open fails, the flush is just skipped.
            const int fd = ::open((folder / name).c_str(), O_RDONLY);
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
        }
    }
    TempFolder folder;
    Document doc;
    std::vector<char> bytes;
    std::size_t lines = 0;
    CZylPod pods;
};

// Built on the first call and kept until the program ends. The benchmarks call it before their
// loops, so the building is not timed.
LargeText& largeText() {
    static LargeText text;
    return text;
}

void BM_LineScanMemchr17MB(benchmark::State& state) {
    const LargeText& text = largeText();
    for (auto _ : state) benchmark::DoNotOptimize(countLines(text.bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.bytes.size()));
}
BENCHMARK(BM_LineScanMemchr17MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// `open` returns a smart pointer to a new stream. It is called inside the timed work and the
// stream is destroyed there too, so opening and closing count towards the read.
template <class Open>
void readLargeText(benchmark::State& state, Open&& open) {
    LargeText& text = largeText();
    ScopedCurrentFolder current(text.folder.path());
    Versus versus(state);
    for (auto _ : state) {
        versus.baseline([&text] { benchmark::DoNotOptimize(countLines(text.bytes)); });
        versus.work([&] {
            text.doc.next = 0;
            auto stream = open();
            if (!stream->isOpen()) {
                state.SkipWithError("cannot open the text");
                // This leaves only the lambda. `next` is still 0 at that point, so the check after
                // the work ends the loop.
                return;
            }
            text.doc.readFrom(*stream, 1);
        });
        if (text.doc.next != text.doc.records.size()) {
            state.SkipWithError("records missing");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.bytes.size()));
    versus.report();
}

void BM_ReadTaggedText17MBFromDisk(benchmark::State& state) {
    readLargeText(state,
                  [] { return std::make_unique<CFileStream>("", "large.txt", "rt", nullptr, 1, CStream::kTextMode); });
}
BENCHMARK(BM_ReadTaggedText17MBFromDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1);

void BM_ReadTaggedText17MBFromPodMember(benchmark::State& state) {
    LargeText& text = largeText();
    CZylPod* saved = podSet;
    // The pod set and the hooks are global, so they are in place before the first open and put
    // back after the last read, the hooks in reverse order. The stream asks for large.txt under
    // "data", which matches the archive's member; the disk copy lies at the top of the folder.
    podSet = &text.pods;
    addGetFileInfoHook(podFileInfoHook);
    addGetFileInfoHook(diskFileInfoHook);
    readLargeText(
        state, [] { return std::make_unique<CPodFileStream>("data", "large.txt", "rb", nullptr, CStream::kTextMode); });
    removeGetFileInfoHook(diskFileInfoHook);
    removeGetFileInfoHook(podFileInfoHook);
    podSet = saved;
}
BENCHMARK(BM_ReadTaggedText17MBFromPodMember)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1);

void BM_ReadTaggedText17MBFromMemory(benchmark::State& state) {
    LargeText& text = largeText();
    // The stream parses its own copy, so the scan of text.bytes just before does not pull the very
    // bytes to be read into the processor's cache. The copy must outlive the streams, which are
    // built on its memory.
    std::vector<char> copy = text.bytes;
    Versus versus(state);
    for (auto _ : state) {
        versus.baseline([&text] { benchmark::DoNotOptimize(countLines(text.bytes)); });
        versus.work([&] {
            text.doc.next = 0;
            CMemoryStream stream(copy.data(), static_cast<std::uint32_t>(copy.size()), nullptr, 1, CStream::kTextMode);
            text.doc.readFrom(stream, 1);
        });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.bytes.size()));
    versus.report();
}
BENCHMARK(BM_ReadTaggedText17MBFromMemory)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(warmUpThenFixedIterations);

// Each Arg becomes state.range(0), the stream mode, so these functions run once for text and once
// for binary.
BENCHMARK(writeMemory)->Arg(CStream::kTextMode)->Arg(CStream::kBinaryMode)->Unit(benchmark::kMillisecond);
BENCHMARK(readMemory)->Arg(CStream::kTextMode)->Arg(CStream::kBinaryMode)->Unit(benchmark::kMillisecond);
BENCHMARK(writeAndReadFile)->Arg(CStream::kTextMode)->Arg(CStream::kBinaryMode)->Unit(benchmark::kMillisecond);

}  // namespace stream_bench
