// Test support: small raster files written byte by byte (pck, raw and quad-tree files).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rastertesting {

inline void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void put32(std::vector<std::uint8_t>& out, std::int64_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// Each test starts without the files an earlier test of the program left.
inline void clearDataFolder() {
    std::error_code ignored;
    for (const char* folder : {"data", "Data", "DATA"}) std::filesystem::remove_all(folder, ignored);
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// One quad-tree node: flags, value, then eight bytes of children, corners or offset.
struct Node {
    int flags = 1;
    int value = 0;
    int words[4] = {};         // children or corners (16-bit each)
    std::int32_t offset = -1;  // stored leaf when >= 0
};

inline std::vector<std::uint8_t> quadFile(int width, int height, const std::vector<Node>& nodes,
                                          const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    put16(out, static_cast<int>(nodes.size()));
    put32(out, 0);
    put32(out, width);
    put32(out, height);
    put32(out, static_cast<std::int64_t>(data.size()));
    for (int i = 0; i < 4; ++i) put16(out, 0);
    for (const Node& n : nodes) {
        out.push_back(static_cast<std::uint8_t>(n.flags));
        put16(out, n.value);
        if (n.offset >= 0) {
            put32(out, n.offset);
            put32(out, 0);
        } else {
            for (int w : n.words) put16(out, w);
        }
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Quad 0 as "data/000.qtr": a root over four raw leaves of 256 x 256 heights, each height the
// function of its index in the 512 x 512 block.
template <typename Height>
void writeQuadZeroOfLeaves(Height height) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < 512 * 512; ++i) put16(data, height(i));
    std::vector<Node> nodes{Node{0, 0, {1, 2, 3, 4}}};
    for (int k = 0; k < 4; ++k) nodes.push_back(Node{1 | 2, 0, {}, k * 256 * 256 * 2});
    writeBytes("data/000.qtr", quadFile(512, 512, nodes, data));
}

}  // namespace rastertesting
