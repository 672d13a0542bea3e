// Reading and writing a tagged file of about 1 MB: objects with integer, double, string and
// vector members, in text and in binary, through memory streams and through a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/base/streamable.h"
#include "support/tag.h"
#include "support/stringsb.h"

namespace {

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
        records[next++ % records.size()].readFrom(s, 1);
        return kHandled;
    }
    void writeBody(CStream& s) override {
        for (Record& r : records) {
            s.writeTag("recd", "---- record ----");
            r.writeTo(s, nullptr, nullptr);
        }
    }
    std::vector<Record> records;
    std::size_t next = 0;
};

// Enough records for about 1 MB in the given mode.
int recordsForOneMegabyte(int mode) {
    Document one(1);
    CCountingStream counting(nullptr, 1, mode);
    one.writeTo(counting, nullptr, nullptr);
    return static_cast<int>((1u << 20) / counting.getCount());
}

void writeMemory(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    Document doc(recordsForOneMegabyte(mode));
    CCountingStream counting(nullptr, 1, mode);
    doc.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount(), nullptr, 1, mode);
    for (auto _ : state) {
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
        doc.readFrom(data, 1);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * data.tell());
}

void writeAndReadFile(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    Document doc(recordsForOneMegabyte(mode));
    const std::string name = "stream_bench.tmp";
    std::uint32_t bytes = 0;
    for (auto _ : state) {
        {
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
    std::error_code error;
    std::filesystem::remove(name, error);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * bytes);
}

}  // namespace

BENCHMARK(writeMemory)->Arg(CStream::kTextMode)->Arg(CStream::kBinaryMode)->Unit(benchmark::kMillisecond);
BENCHMARK(readMemory)->Arg(CStream::kTextMode)->Arg(CStream::kBinaryMode)->Unit(benchmark::kMillisecond);
BENCHMARK(writeAndReadFile)->Arg(CStream::kTextMode)->Arg(CStream::kBinaryMode)->Unit(benchmark::kMillisecond);
