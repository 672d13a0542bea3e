// Test support: packed bitmap files (.PBM), frame sets (.PBG) and palettes (.ACT) written
// from rows of palette indices, -1 for a transparent pixel. Header-only so that any folder's
// tests, benchmarks and fuzz targets can make their art.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/packedbitmap.h"

namespace pbmfiles {

using Rows = std::vector<std::vector<int>>;

inline void appendLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One PBM record: the header, the row table and each row's runs of opaque pixels.
inline std::vector<std::uint8_t> record(const Rows& rows) {
    const auto h = static_cast<std::uint32_t>(rows.size());
    const auto w = static_cast<std::uint32_t>(rows.empty() ? 0 : rows[0].size());
    std::vector<std::uint8_t> runs;
    std::vector<std::uint32_t> table;
    for (const auto& row : rows) {
        table.push_back(static_cast<std::uint32_t>(runs.size()));
        for (std::size_t x = 0; x < row.size();) {
            if (row[x] < 0) {
                ++x;
                continue;
            }
            std::size_t end = x;
            while (end < row.size() && row[end] >= 0) ++end;
            const auto n = static_cast<std::uint32_t>(end - x);
            runs.push_back(static_cast<std::uint8_t>(x));
            runs.push_back(static_cast<std::uint8_t>(x >> 8));
            runs.push_back(static_cast<std::uint8_t>(n));
            runs.push_back(static_cast<std::uint8_t>(n >> 8));
            for (std::size_t i = x; i < end; ++i) runs.push_back(static_cast<std::uint8_t>(row[i]));
            while (runs.size() % 4) runs.push_back(0);
            x = end;
        }
    }
    table.push_back(static_cast<std::uint32_t>(runs.size()));
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : {kPbmMagic, w, h, 0u, 0u, w - 1, h - 1}) appendLe32(out, v);
    for (std::uint32_t v : table) appendLe32(out, v);
    out.insert(out.end(), runs.begin(), runs.end());
    return out;
}

// A rectangle of one index.
inline Rows solid(int width, int height, int index) { return Rows(height, std::vector<int>(width, index)); }

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writePbm(const std::filesystem::path& path, const Rows& rows) { writeBytes(path, record(rows)); }

inline void writePbg(const std::filesystem::path& path, const std::vector<Rows>& frames) {
    std::vector<std::uint8_t> out;
    appendLe32(out, kPbgMagic);
    appendLe32(out, static_cast<std::uint32_t>(frames.size()));
    for (const Rows& f : frames) {
        const auto r = record(f);
        out.insert(out.end(), r.begin(), r.end());
    }
    writeBytes(path, out);
}

// 256 entries of red, green, blue.
inline void writeAct(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgb) { writeBytes(path, rgb); }

}  // namespace pbmfiles
