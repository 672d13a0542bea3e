// Test support: map descriptions, raw tiles and the viewer's icon sets written into the
// test's folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/testing/pbm_files.h"

namespace maptesting {

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

struct SGridPoint {
    const char* latitude;
    const char* longitude;
    int x, y;
};

// A description with the tags given first and a grid of points after them.
inline std::string mapText(const std::string& tags, int columns, int rows, const std::vector<SGridPoint>& points) {
    std::string text = "<bgno>\n" + tags;
    if (columns || rows) {
        text += "<grid>\n" + std::to_string(columns) + "\n" + std::to_string(rows) + "\n";
        for (const SGridPoint& p : points)
            text += std::string("<bgno>\n<mpll>\n") + p.latitude + "\n" + p.longitude + "\n<mpxy>\n" +
                    std::to_string(p.x) + "\n" + std::to_string(p.y) + "\n<endo>\n";
    }
    return text + "<endo>\n";
}

// One degree square north of 45N and east of 122W, 1024 pixels each way.
inline const std::vector<SGridPoint> kDegreeCorners = {{"46 00'N", "122 00'W", 0, 0},
                                                       {"46 00'N", "121 00'W", 1024, 0},
                                                       {"45 00'N", "122 00'W", 0, 1024},
                                                       {"45 00'N", "121 00'W", 1024, 1024}};
inline const char* const kDegreeChartTags =
    "<name>\nChart\n<type>\n2\n<prfx>\nchart\n<tile>\n256\n<size>\n1024\n1024\n<plot>\n1\n"
    "<area>\n45 00'N\n122 00'W\n46 00'N\n121 00'W\n";

// The four icon sets of the viewer in "art": `frames` frames of size x size pixels, frame k
// of index k + 1.
inline void writeIconSets(int frames, int size) {
    for (const char* name : {"mapicon", "mapiconx", "mapsmall", "mapsmalx"}) {
        std::vector<pbmfiles::Rows> set;
        for (int k = 0; k < frames; ++k) set.push_back(pbmfiles::solid(size, size, k + 1));
        pbmfiles::writePbg(std::string("art/") + name + ".pbg", set);
    }
}

}  // namespace maptesting
