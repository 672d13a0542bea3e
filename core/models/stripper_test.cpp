#include "core/models/stripper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Face = std::array<std::uint16_t, 3>;

std::vector<Face> stripped(std::vector<Face> faces) {
    stripTriangles(static_cast<int>(faces.size()), faces.empty() ? nullptr : faces[0].data());
    return faces;
}

bool shareAnEdge(const Face& a, const Face& b) {
    int shared = 0;
    for (std::uint16_t v : a) shared += std::count(b.begin(), b.end(), v) > 0;
    return shared >= 2;
}

TEST(TriangleStripper, AScrambledFanBecomesOneChainFromAnOuterFace) {
    const Face t0 = {0, 1, 2}, t1 = {0, 2, 3}, t2 = {0, 3, 4}, t3 = {0, 4, 5};
    EXPECT_EQ(stripped({t2, t0, t3, t1}), (std::vector<Face>{t0, t1, t2, t3}));
    EXPECT_EQ(stripped({t3, t1, t2, t0}), (std::vector<Face>{t3, t2, t1, t0}));
}

TEST(TriangleStripper, FacesWithoutReversedEdgesKeepTheirOrder) {
    struct Case {
        const char* what;
        std::vector<Face> faces;
    };
    const Case cases[] = {
        {"two faces are left alone", {{0, 2, 3}, {0, 1, 2}}},
        {"an edge in the same direction is no neighbour", {{0, 1, 2}, {0, 1, 3}, {5, 6, 7}}},
        {"apart", {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}},
    };
    for (const Case& c : cases) EXPECT_EQ(stripped(c.faces), c.faces) << c.what;
}

TEST(TriangleStripper, AGridKeepsEveryFaceUnrotatedAndMostlyChained) {
    std::vector<Face> grid;
    const int n = 30;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const auto v = [&](int dx, int dy) { return static_cast<std::uint16_t>((y + dy) * (n + 1) + x + dx); };
            grid.push_back({v(0, 0), v(1, 0), v(1, 1)});
            grid.push_back({v(0, 0), v(1, 1), v(0, 1)});
        }
    const std::vector<Face> out = stripped(grid);
    std::vector<Face> a = grid, b = out;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    int chained = 0;
    for (std::size_t i = 1; i < out.size(); ++i) chained += shareAnEdge(out[i - 1], out[i]);
    EXPECT_GT(chained, static_cast<int>(out.size()) * 9 / 10);
}

}  // namespace
