// Test support: writes ".bsp" files (binary tagged streams of the model's tags) from a vertex
// table, an optional normal table and a tree of nodes with their planes and MRGL words.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct BSPNodeSpec {
    std::array<float, 4> plane = {0.0f, 0.0f, 0.0f, 0.0f};
    // The stream's records and their end word; none writes no 'mrgl' tag.
    std::vector<std::int32_t> mrgl;
    bool hasMrgl = false;
    std::unique_ptr<BSPNodeSpec> front, back;

    BSPNodeSpec& withPlane(float a, float b, float c, float d) {
        plane = {a, b, c, d};
        return *this;
    }
    BSPNodeSpec& withStream(std::vector<std::int32_t> words) {
        mrgl = std::move(words);
        hasMrgl = true;
        return *this;
    }
    BSPNodeSpec& addFront() {
        front = std::make_unique<BSPNodeSpec>();
        return *front;
    }
    BSPNodeSpec& addBack() {
        back = std::make_unique<BSPNodeSpec>();
        return *back;
    }
};

class BSPFileBuilder {
public:
    using Triple = std::array<std::int32_t, 3>;

    BSPFileBuilder& tag(const char* name) {
        bytes_ += "<";
        bytes_ += name;
        bytes_ += ">";
        bytes_.push_back('\0');
        return *this;
    }
    BSPFileBuilder& word(std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
        return *this;
    }
    BSPFileBuilder& raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    BSPFileBuilder& real(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return word(static_cast<std::int32_t>(bits));
    }
    // The table's tag, its length word and its triples.
    BSPFileBuilder& table(const char* name, const std::vector<Triple>& triples) {
        tag(name).word(static_cast<std::int32_t>(triples.size() * 12));
        for (const Triple& t : triples) word(t[0]).word(t[1]).word(t[2]);
        return *this;
    }
    BSPFileBuilder& vertices(const std::vector<Triple>& triples) { return table("vbin", triples); }
    BSPFileBuilder& normals(const std::vector<Triple>& triples) { return table("ibin", triples); }
    BSPFileBuilder& node(const BSPNodeSpec& n) {
        tag("bgno");
        tag("abcd");
        for (float v : n.plane) real(v);
        if (n.hasMrgl) {
            tag("mrgl");
            for (std::int32_t w : n.mrgl) word(w);
        }
        if (n.front) tag("frnt").node(*n.front);
        if (n.back) tag("back").node(*n.back);
        return tag("endo");
    }
    BSPFileBuilder& root(const BSPNodeSpec& n) { return tag("root").node(n); }
    BSPFileBuilder& end() { return tag("endo"); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A texture record naming the texture, as MRGL opcode 13 lays it out.
inline std::vector<std::int32_t> bspTextureRecord(const char* name) {
    std::vector<std::int32_t> words = {13, 0, 0, 0, 0, 0};
    std::strncpy(reinterpret_cast<char*>(&words[2]), name, 15);
    return words;
}

// A textured triangle (opcode 14) on the vertices, facing every eye (a plane of zeros).
inline std::vector<std::int32_t> bspTriangle(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t op = 14) {
    return {op, 3, 0, 0, 0, 0, a, 0, 0, b, 0x10000, 0, c, 0, 0x10000};
}

inline std::vector<std::int32_t> bspStream(std::initializer_list<std::vector<std::int32_t>> records) {
    std::vector<std::int32_t> words;
    for (const auto& r : records) words.insert(words.end(), r.begin(), r.end());
    words.push_back(0);
    return words;
}
