/*
 * Tests the stripper through stripTriangles(), comparing whole face lists so that both the order
 * and the rotation of each triangle count. Small fixed meshes pin down chain direction and the
 * cases that must stay as they are, and a large grid checks that nothing is lost and that the
 * chains are long. The last test sets the stripper against wholeScans(), a plain reference that
 * makes the same choices by brute force, so a change to scoring or tie-breaking in one has to be
 * made in the other.
 */
#include "core/models/stripper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Face = std::array<std::uint16_t, 3>;

// Works on its own copy and relies on the arrays lying back to back in the vector, so that the
// first one's data starts a flat index list. An empty list goes in as null.
std::vector<Face> stripped(std::vector<Face> faces) {
    stripTriangles(static_cast<int>(faces.size()), faces.empty() ? nullptr : faces[0].data());
    return faces;
}

// Counts the vertices of one face found in the other and ignores direction, so it is looser than
// the stripper's own test for neighbours.
bool shareAnEdge(const Face& a, const Face& b) {
    int shared = 0;
    for (std::uint16_t v : a) shared += std::count(b.begin(), b.end(), v) > 0;
    return shared >= 2;
}

TEST(TriangleStripper, AScrambledFanBecomesOneChainFromAnOuterFace) {
    const Face t0 = {0, 1, 2}, t1 = {0, 2, 3}, t2 = {0, 3, 4}, t3 = {0, 4, 5};
    // Here t0 and t3 have one neighbour each and score 998, the middle faces 997. t0 has the lower
    // index, so it starts the chain, and t1, t2 and t3 link on in turn. The output begins at t0
    // because t2, though first in the list, has two links.
    EXPECT_EQ(stripped({t2, t0, t3, t1}), (std::vector<Face>{t0, t1, t2, t3}));
    // Now t3 comes first among the outer faces, so the same chain is built and written from the
    // other side.
    EXPECT_EQ(stripped({t3, t1, t2, t0}), (std::vector<Face>{t3, t2, t1, t0}));
}

// Faces without neighbours all score 999 and remain single, so ties by index keep them in input
// order.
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
    // Sorted copies are equal only if each triple survives with its indices in place: {1, 2, 0}
    // would not match {0, 1, 2}.
    std::vector<Face> a = grid, b = out;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    int chained = 0;
    for (std::size_t i = 1; i < out.size(); ++i) chained += shareAnEdge(out[i - 1], out[i]);
    // The 1800 faces make 1799 neighbouring pairs in the output, and more than 1620 of them must
    // share an edge. The rest is room for the jumps between chains.
    EXPECT_GT(chained, static_cast<int>(out.size()) * 9 / 10);
}

// The stripping as first written: every pair of faces compared for neighbours, every round a
// scan of all unplaced faces, every output step a scan from the first face.
std::vector<Face> wholeScans(std::vector<Face> in) {
    const int n = static_cast<int>(in.size());
    if (n <= 2) return in;
    struct Rec {
        int count[3] = {};
        int other[3][3] = {}, edge[3][3] = {};
    };
    std::vector<Rec> r(static_cast<std::size_t>(n));
    // Gives the same numbering as getEdge(): edge 1 runs from v[2] to v[0].
    auto edgeOf = [&](int f, int e, int& p, int& q) {
        const Face& v = in[static_cast<std::size_t>(f)];
        p = v[(e + 1) % 3];
        q = v[(e + 2) % 3];
    };
    // Visits pairs in the order the stripper gets from its sorted partners, so the limit of three
    // neighbours per edge keeps the same ones.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l) {
                    int p, q, a, b;
                    edgeOf(i, k, p, q);
                    edgeOf(j, l, a, b);
                    Rec &ri = r[static_cast<std::size_t>(i)], &rj = r[static_cast<std::size_t>(j)];
                    if (a != q || b != p || ri.count[k] >= 3 || rj.count[l] >= 3) continue;
                    ri.other[k][ri.count[k]] = j;
                    ri.edge[k][ri.count[k]++] = l;
                    rj.other[l][rj.count[l]] = i;
                    rj.edge[l][rj.count[l]++] = k;
                }
    std::vector<int> state(static_cast<std::size_t>(n), -1);
    std::vector<std::array<int, 3>> link(static_cast<std::size_t>(n), {-1, -1, -1});
    for (;;) {
        // Any score beats -1, so best stays negative only when every face is placed, and that ends
        // the loop.
        int best = -1, bestScore = -1, bestK = -1, bestM = -1;
        for (int f = 0; f < n; ++f) {
            if (state[static_cast<std::size_t>(f)] != -1) continue;
            int score = 999, openK = -1, openM = -1;
            const Rec& rf = r[static_cast<std::size_t>(f)];
            for (int k = 0; k < 3; ++k)
                for (int m = 0; m < rf.count[k]; ++m) {
                    const int o = rf.other[k][m], s = state[static_cast<std::size_t>(o)];
                    if ((s == 0 || s == 1) &&
                        link[static_cast<std::size_t>(o)][static_cast<std::size_t>(rf.edge[k][m])] == -1) {
                        if (openK < 0) openK = k, openM = m;
                    } else if (s == -1 || s == 2) {
                        --score;
                    }
                }
            if (openK >= 0) score += 2000;
            // The strict comparison leaves a tie with the lower index, as the ordered set does in
            // the stripper.
            if (score > bestScore) best = f, bestScore = score, bestK = openK, bestM = openM;
        }
        if (best < 0) break;
        if (bestScore >= 1000) {
            const Rec& rb = r[static_cast<std::size_t>(best)];
            const int o = rb.other[bestK][bestM];
            state[static_cast<std::size_t>(best)] = 1;
            link[static_cast<std::size_t>(best)][static_cast<std::size_t>(bestK)] = o;
            ++state[static_cast<std::size_t>(o)];
            link[static_cast<std::size_t>(o)][static_cast<std::size_t>(rb.edge[bestK][bestM])] = best;
        } else {
            state[static_cast<std::size_t>(best)] = 0;
        }
    }
    std::vector<Face> out;
    int limit = 1;
    while (static_cast<int>(out.size()) < n) {
        int found = -1;
        // Starts from the first face each time; the stripper's moving start must lead to the same
        // face.
        for (int i = 0; i < n && found < 0; ++i)
            if (state[static_cast<std::size_t>(i)] != -1 && state[static_cast<std::size_t>(i)] <= limit) found = i;
        if (found < 0) {
            limit = 2;
            continue;
        }
        for (int c = found; c >= 0;) {
            out.push_back(in[static_cast<std::size_t>(c)]);
            state[static_cast<std::size_t>(c)] = -1;
            int next = -1;
            for (int k = 0; k < 3 && next < 0; ++k) {
                const int l = link[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
                if (l >= 0 && state[static_cast<std::size_t>(l)] != -1) next = l;
            }
            c = next;
        }
        limit = 1;
    }
    return out;
}

TEST(TriangleStripper, GivesTheOrderOfTheWholeScansOnScrambledMeshes) {
    // A fixed seed makes every run build the same meshes, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        return (seed >> 8) % range;
    };
    for (int round = 0; round < 20; ++round) {
        // A small grid with some faces dropped, some flipped and the rest shuffled.
        const int side = 3 + static_cast<int>(next(8));
        std::vector<Face> faces;
        for (int y = 0; y + 1 < side; ++y)
            for (int x = 0; x + 1 < side; ++x) {
                const auto v = [&](int dx, int dy) { return static_cast<std::uint16_t>((y + dy) * side + x + dx); };
                for (Face f : {Face{v(0, 0), v(1, 0), v(1, 1)}, Face{v(0, 0), v(1, 1), v(0, 1)}}) {
                    if (next(10) == 0) continue;
                    // Swapping two corners reverses all three edges. A flipped face then runs
                    // along its common edges in the same direction as its unflipped neighbours and
                    // cannot be linked to them.
                    if (next(10) == 0) std::swap(f[1], f[2]);
                    faces.push_back(f);
                }
            }
        // Swaps each place, from the last down, with a random one at or before it, so that face
        // indices no longer follow the grid.
        for (std::size_t i = faces.size(); i > 1; --i)
            std::swap(faces[i - 1], faces[next(static_cast<std::uint32_t>(i))]);
        ASSERT_EQ(stripped(faces), wholeScans(faces)) << "round " << round;
    }
}

}  // namespace
