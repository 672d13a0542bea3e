// Test support for articulated parts and models: parts built from point lists, objects read
// from stream text, and the message of a fatal path.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/models/articpart.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace artictesting {

struct SPoint {
    float x, y, z;
};

// A part with the points and polygons (vertex lists), planes and normals computed.
inline void fillPart(CArticPart& part, std::initializer_list<SPoint> points,
                     std::initializer_list<std::vector<int>> polygons, const char* texture = "skin.raw") {
    for (const SPoint& p : points) part.addVertex(p.x, p.y, p.z);
    for (const std::vector<int>& refs : polygons) {
        CPartPolygon polygon;
        polygon.vertexCount = static_cast<int>(refs.size());
        for (std::size_t k = 0; k < refs.size(); ++k) polygon.refs[k] = refs[k];
        polygon.setTexture(texture);
        part.addPolygon(polygon);
    }
    part.computePlanes();
    part.ComputeIntensities();
}

// The unit square x, y in 0..1 at z = 0, facing +z.
inline void unitSquare(CArticPart& part) {
    fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
}

inline void readText(CStreamableObject& object, std::string text, const char* purpose) {
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), purpose, 0, CStream::kTextMode);
    object.readFrom(in, 1);
}

inline std::string writeText(CStreamableObject& object, const char* purpose) {
    CMemoryStream out(1u << 20, purpose, 0, CStream::kTextMode);
    object.writeTo(out, nullptr, nullptr);
    return std::string(out.getData(), out.tell());
}

// The message of the fatal report the call makes; empty when it makes none.
template <class Call>
std::string fatalMessage(Call call) {
    ScopedFatalCatcher catcher;
    try {
        call();
    } catch (const FatalError& e) {
        return e.what();
    }
    return {};
}

// A fresh current folder for the files a test writes and reads.
struct SScratchFolder {
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    void write(const std::string& relative, const std::string& bytes) const { folder.write(relative, bytes); }
    std::string read(const std::string& relative) const {
        std::string bytes;
        if (std::FILE* f = std::fopen((folder / relative).c_str(), "rb")) {
            char block[4096];
            std::size_t n;
            while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.append(block, n);
            std::fclose(f);
        }
        return bytes;
    }
};

}  // namespace artictesting
