// Builds small POD1, POD2, POD3 and EPD archives in memory for tests and benchmarks, with
// every offset and checksum filled in. Tests corrupt the bytes afterwards with put32.
// Header-only so that any folder's tests can include it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace podtesting {

using Bytes = std::vector<unsigned char>;

// The archive checksum done bit by bit, apart from the table-driven one under test.
inline std::uint32_t referenceCrc(const void* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= std::uint32_t(p[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

inline std::uint32_t crcOfRange(const Bytes& b, std::size_t from, std::size_t size) {
    return referenceCrc(b.data() + from, size);
}

inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

inline std::uint32_t get32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// A text in a fixed field, cut to the field (a text that fills it has no NUL).
inline void putText(Bytes& b, std::size_t at, const std::string& text, std::size_t field) {
    if (b.size() < at + field) b.resize(at + field);
    std::memset(b.data() + at, 0, field);
    std::memcpy(b.data() + at, text.data(), text.size() < field ? text.size() : field);
}

inline void append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

struct Member {
    std::string name;
    std::string data;
    std::int32_t time = 0;
};

struct AuditRecord {
    std::string user;
    std::int32_t time = 0;
    std::int32_t action = 0;
    std::string text;
};

struct PodContent {
    std::string volume = "Test volume";
    std::vector<Member> members;
    std::vector<AuditRecord> audits;        // POD2 and POD3
    std::vector<std::string> dependencies;  // POD3: the pods depended on
    std::string company = "Test company";   // POD3
    std::string copyright = "Test rights";  // POD3
    std::int32_t revision = 1000;           // POD3
    std::int32_t mountPriority = 1000;      // POD3
    std::size_t nameTablePadding = 0;       // POD2 and POD3: zero bytes after the names
};

inline void appendAudits(Bytes& b, const PodContent& c) {
    for (const AuditRecord& a : c.audits) {
        const std::size_t at = b.size();
        putText(b, at, a.user, 32);
        put32(b, at + 32, static_cast<std::uint32_t>(a.time));
        put32(b, at + 36, static_cast<std::uint32_t>(a.action));
        putText(b, at + 40, a.text, 272);
    }
}

// POD1: count, volume name (80, the last four bytes the whole-file checksum when stamped),
// 40-byte entries, data.
inline Bytes buildPod1(const PodContent& c, bool stampCrc = true) {
    Bytes b;
    const auto n = static_cast<std::uint32_t>(c.members.size());
    put32(b, 0, n);
    putText(b, 4, c.volume, 80);
    std::size_t data = 84 + 40 * std::size_t{n};
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = 84 + 40 * i;
        putText(b, at, c.members[i].name, 32);
        put32(b, at + 32, static_cast<std::uint32_t>(c.members[i].data.size()));
        put32(b, at + 36, static_cast<std::uint32_t>(data));
        data += c.members[i].data.size();
    }
    for (const Member& m : c.members) append(b, m.data);
    if (stampCrc) put32(b, 80, crcOfRange(b, 84, b.size() - 84));
    return b;
}

// POD2: header, directory, name table, data, audit records; whole-file checksum stamped.
inline Bytes buildPod2(const PodContent& c) {
    Bytes b(96, 0);
    std::memcpy(b.data(), "POD2", 4);
    putText(b, 8, c.volume, 80);
    const auto n = static_cast<std::uint32_t>(c.members.size());
    put32(b, 88, n);
    put32(b, 92, static_cast<std::uint32_t>(c.audits.size()));
    Bytes names;
    std::vector<std::size_t> nameAt;
    for (const Member& m : c.members) {
        nameAt.push_back(names.size());
        append(names, m.name);
        names.push_back(0);
    }
    names.resize(names.size() + c.nameTablePadding, 0);
    std::size_t data = 96 + 20 * std::size_t{n} + names.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = 96 + 20 * i;
        const Member& m = c.members[i];
        put32(b, at, static_cast<std::uint32_t>(nameAt[i]));
        put32(b, at + 4, static_cast<std::uint32_t>(m.data.size()));
        put32(b, at + 8, static_cast<std::uint32_t>(data));
        put32(b, at + 12, static_cast<std::uint32_t>(m.time));
        put32(b, at + 16, referenceCrc(m.data.data(), m.data.size()));
        data += m.data.size();
    }
    b.insert(b.end(), names.begin(), names.end());
    for (const Member& m : c.members) append(b, m.data);
    appendAudits(b, c);
    put32(b, 4, crcOfRange(b, 8, b.size() - 8));
    return b;
}

// POD3: header, data, then directory, name table, dependency and audit records; every
// section checksum filled in.
inline Bytes buildPod3(const PodContent& c) {
    Bytes b(288, 0);
    std::memcpy(b.data(), "POD3", 4);
    putText(b, 8, c.volume, 80);
    const auto n = static_cast<std::uint32_t>(c.members.size());
    put32(b, 88, n);
    put32(b, 92, static_cast<std::uint32_t>(c.audits.size()));
    put32(b, 96, static_cast<std::uint32_t>(c.revision));
    put32(b, 100, static_cast<std::uint32_t>(c.mountPriority));
    putText(b, 104, c.company, 80);
    putText(b, 184, c.copyright, 80);
    std::vector<std::size_t> dataAt;
    for (const Member& m : c.members) {
        dataAt.push_back(b.size());
        append(b, m.data);
    }
    const std::size_t directory = b.size();
    Bytes names;
    for (std::size_t i = 0; i < n; ++i) {
        const Member& m = c.members[i];
        const std::size_t at = directory + 20 * i;
        put32(b, at, static_cast<std::uint32_t>(names.size()));
        put32(b, at + 4, static_cast<std::uint32_t>(m.data.size()));
        put32(b, at + 8, static_cast<std::uint32_t>(dataAt[i]));
        put32(b, at + 12, static_cast<std::uint32_t>(m.time));
        put32(b, at + 16, referenceCrc(m.data.data(), m.data.size()));
        append(names, m.name);
        names.push_back(0);
    }
    names.resize(names.size() + c.nameTablePadding, 0);
    b.insert(b.end(), names.begin(), names.end());
    const std::size_t dependencies = b.size();
    for (const std::string& d : c.dependencies) putText(b, b.size(), d, 264);
    const std::size_t audits = b.size();
    appendAudits(b, c);
    put32(b, 264, static_cast<std::uint32_t>(directory));
    put32(b, 268, crcOfRange(b, directory, 20 * std::size_t{n} + names.size()));
    put32(b, 272, static_cast<std::uint32_t>(names.size()));
    put32(b, 276, static_cast<std::uint32_t>(c.dependencies.size()));
    put32(b, 280, crcOfRange(b, dependencies, audits - dependencies));
    put32(b, 284, crcOfRange(b, audits, b.size() - audits));
    put32(b, 4, crcOfRange(b, 8, 280));
    return b;
}

// EPD: a 272-byte header (volume name at 4, count at 260), 80-byte entries, data.
inline Bytes buildEpd(const PodContent& c) {
    Bytes b(272, 0);
    std::memcpy(b.data(), "EPD ", 4);
    putText(b, 4, c.volume, 256);
    const auto n = static_cast<std::uint32_t>(c.members.size());
    put32(b, 260, n);
    std::size_t data = 272 + 80 * std::size_t{n};
    for (std::size_t i = 0; i < n; ++i) {
        const Member& m = c.members[i];
        const std::size_t at = 272 + 80 * i;
        putText(b, at, m.name, 64);
        put32(b, at + 64, static_cast<std::uint32_t>(m.data.size()));
        put32(b, at + 68, static_cast<std::uint32_t>(data));
        put32(b, at + 72, 0);
        put32(b, at + 76, referenceCrc(m.data.data(), m.data.size()));
        data += m.data.size();
    }
    for (const Member& m : c.members) append(b, m.data);
    return b;
}

// Writes the bytes to a disk path (a plain path, as the test's own files are).
inline bool writeBytes(const std::string& diskPath, const Bytes& b) {
    std::FILE* f = std::fopen(diskPath.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace podtesting
