// Altitude edits reach every grid that shares the vertex, and nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/terrain/groundgrid.h"

namespace {

// A 4 x 4 root over lat/lon 0..400 arc-seconds, a 2 x 2 child under every tile except
// (1, 2) (4 x 4, twice as fine) and (2, 2) (1 x 1, coarser); the children at (3, 0) and
// (3, 1) have 2 x 2 children of their own. Every grid is named: "root", "c21", "g30_01".
struct STree {
    CGroundGrid root;
    // Doubles as the list of all grids in the tree, which raised() walks to look for changes.
    std::map<const CGroundGrid*, std::string> names;

    // Hangs a new n x n grid under tile (c, r) of the parent and records its name; every grid but
    // the root is made here.
    CGroundGrid* add(CGroundGrid* parent, int c, int r, int n, const std::string& name) {
        auto* g = new CGroundGrid;
        g->setDimension(n);
        g->parentGrid = parent;
        parent->setChild(c, r, g);
        names[g] = name;
        return g;
    }

    STree() {
        root.setDimension(4);
        names[&root] = "root";
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                // The odd sizes at (1, 2) and (2, 2) give c11 and c21 a finer and a coarser
                // neighbour to the north.
                const int n = (c == 1 && r == 2) ? 4 : (c == 2 && r == 2) ? 1 : 2;
                CGroundGrid* g = add(&root, c, r, n, "c" + std::to_string(c) + std::to_string(r));
                // The digits after the underscore are column then row within the parent, so g30_01
                // is the north-west quarter of c30.
                if (c == 3 && r < 2)
                    for (int i = 0; i < 2; ++i)
                        for (int j = 0; j < 2; ++j)
                            add(g, j, i, 2, "g3" + std::to_string(r) + "_" + std::to_string(j) + std::to_string(i));
            }
        // Root tiles are 100 arc-seconds wide, which puts vertex (1, 1) at (100, 100); the area
        // cases choose their boxes around that.
        root.setCorners(makePosition(0, 0, 0), makePosition(400, 400, 0));
    }

    // Searches by name and gives null for an unknown one. The cast is allowed because no grid in
    // the map was created const.
    CGroundGrid* grid(const std::string& name) {
        for (auto& [g, n] : names)
            if (n == name) return const_cast<CGroundGrid*>(g);
        return nullptr;
    }

    // Every vertex whose altitude is not 0, as "name(c,r)".
    std::set<std::string> raised() const {
        // Relies on a fresh tree being flat at 0, so whatever differs was written by the edit. An
        // edit to altitude 0 would not show up here.
        std::set<std::string> out;
        for (auto& [g, n] : names)
            for (int r = 0; r <= g->dimension(); ++r)
                for (int c = 0; c <= g->dimension(); ++c)
                    if (g->vertexAltitude(c, r) != 0.0)
                        out.insert(n + "(" + std::to_string(c) + "," + std::to_string(r) + ")");
        return out;
    }
};

// The edit is a function so that each case can run on a tree of its own; the expected set names
// every changed vertex, including the edited one.
struct SEditCase {
    const char* what;
    std::function<void(STree&)> edit;
    std::set<std::string> changed;
};

TEST(GridEditing, EditsReachExactlyTheGridsSharingTheVertex) {
    // In the case climbing two levels, (2, 2) of g30_11 is the north-east corner of c30 and so
    // root vertex (4, 1). That lies on the root's east border, leaving c31 to the north as the one
    // neighbour, and from c31 the edit descends to g31_10.
    const SEditCase cases[] = {
        {"interior vertex of a child", [](STree& t) { t.grid("c11")->setVertexAltitude(50, 1, 1); }, {"c11(1,1)"}},
        {"south-east corner of a child off the border",
         [](STree& t) { t.grid("c11")->setVertexAltitude(50, 2, 0); },
         {"c11(2,0)", "root(2,1)", "c21(0,0)", "c20(0,2)", "c10(2,2)"}},
        {"north edge into a twice finer child",
         [](STree& t) { t.grid("c11")->setVertexAltitude(50, 1, 2); },
         {"c11(1,2)", "c12(2,0)"}},
        {"north edge into a coarser child without that vertex",
         [](STree& t) { t.grid("c21")->setVertexAltitude(50, 1, 2); },
         {"c21(1,2)"}},
        {"west edge on the root's border", [](STree& t) { t.grid("c00")->setVertexAltitude(50, 0, 1); }, {"c00(0,1)"}},
        {"north edge into a child of the parent's northern neighbour",
         [](STree& t) { t.grid("g30_01")->setVertexAltitude(50, 1, 2); },
         {"g30_01(1,2)", "g31_00(1,0)"}},
        {"corner up two levels and across",
         [](STree& t) { t.grid("g30_11")->setVertexAltitude(50, 2, 2); },
         {"g30_11(2,2)", "c30(2,2)", "root(4,1)", "c31(2,0)", "g31_10(2,0)"}},
        {"a root vertex down into the four children around it",
         [](STree& t) { t.root.setVertexAltitude(50, 1, 1); },
         {"root(1,1)", "c00(2,2)", "c10(0,2)", "c01(2,0)", "c11(0,0)"}},
        {"top-row tile and the grid to the north",
         [](STree& t) { t.grid("c10")->setCellAltitude(50, 1, 1); },
         {"c10(1,1)", "c10(2,1)", "c10(1,2)", "c10(2,2)", "c11(1,0)", "c11(2,0)"}},
        {"area around one root vertex",
         [](STree& t) { t.root.setAltitudeInArea(50, makePosition(99, 99, 0), makePosition(101, 101, 0)); },
         {"root(1,1)", "c00(2,2)", "c10(0,2)", "c01(2,0)", "c11(0,0)"}},
        {"area covering no vertex",
         [](STree& t) { t.root.setAltitudeInArea(50, makePosition(110, 110, 0), makePosition(120, 120, 0)); },
         {}},
    };
    for (const SEditCase& k : cases) {
        // A new tree for each case, since raised() would otherwise also report the vertices of
        // earlier edits.
        STree tree;
        k.edit(tree);
        // Comparing whole sets fails both for a grid that was missed and for one that should have
        // been left alone.
        EXPECT_EQ(tree.raised(), k.changed) << k.what;
    }
}

// Checks the refresh in a neighbour as well as in the edited grid, since a vertex stored without
// it would leave an outdated range and triangles.
TEST(GridEditing, AnEditRefreshesTheRangeAndDropsTheTriangles) {
    STree tree;
    CGroundGrid* c21 = tree.grid("c21");
    for (CGroundGrid* g : {tree.grid("c11"), c21}) {
        g->updateAltitudeRange();
        // A made-up count stands for built triangles, so that dropping them is visible as a return
        // to 0.
        g->triangles.vertexCount = 3;
    }
    // This corner of c11 is vertex (0, 0) of c21, which is reached through the search for
    // neighbours around a corner.
    tree.grid("c11")->setVertexAltitude(75, 2, 0);
    EXPECT_EQ(c21->maxAltitude(), 75.0f);
    EXPECT_EQ(c21->triangles.vertexCount, 0);
    EXPECT_EQ(tree.grid("c11")->triangles.vertexCount, 0);
}

// One search: from vertex (a, b) of the named grid in direction (dx, dy). The expected column and
// row are ignored when no grid should be found.
struct SSearchCase {
    const char* from;
    int a, b, dx, dy;
    const char* found;  // null: none
    int column, row;
};

TEST(GridEditing, NeighbourSearches) {
    STree tree;
    // The last case steps east from g30_11, which touches the root's east border, so the climb
    // runs out of parents. The case before it shows a corner leading to the diagonal's far side:
    // (2, 2) of c10 is (0, 2) of c20.
    const SSearchCase points[] = {
        {"c11", 2, 0, 1, 0, "c21", 0, 0},     {"c11", 2, 0, 1, -1, "c20", 0, 2},
        {"c03", 1, 2, 0, 1, nullptr, 0, 0},   {"g30_11", 2, 2, 0, 1, "g31_10", 2, 0},
        {"g30_01", 0, 2, 0, 1, "g31_00", 0, 0}, {"c10", 2, 2, 1, 0, "c20", 0, 2},
        {"g30_11", 2, 1, 1, 0, nullptr, 0, 0},
    };
    // From c12, four tiles wide, vertex 2 is halfway along the edge and matches vertex 1 of c11,
    // but vertex 1 is a quarter along, 0.5 in c11's units, and finds nothing.
    const SSearchCase corners[] = {
        {"c11", 1, 2, 0, 1, "c12", 2, 0},       {"c21", 1, 2, 0, 1, nullptr, 0, 0},
        {"c12", 2, 0, 0, -1, "c11", 1, 2},      {"c12", 1, 0, 0, -1, nullptr, 0, 0},
        {"g30_01", 1, 2, 0, 1, "g31_00", 1, 0}, {"c00", 0, 1, -1, 0, nullptr, 0, 0},
        {"g31_00", 1, 0, 0, -1, "g30_01", 1, 2},
    };
    using Search = CGroundGrid* (CGroundGrid::*)(int, int, int, int, int&, int&) const;
    // Both searches have the same signature, so a member pointer lets one checker serve the two
    // tables.
    const auto check = [&tree](Search search, const SSearchCase& k) {
        int c = -1, r = -1;
        const CGroundGrid* g = (tree.grid(k.from)->*search)(k.a, k.b, k.dx, k.dy, c, r);
        const CGroundGrid* want = k.found ? tree.grid(k.found) : nullptr;
        EXPECT_EQ(g, want) << k.from << " at " << k.a << "," << k.b << " towards " << k.dx << "," << k.dy;
        if (g && g == want) {
            // Folds column and row into one number for a single comparison; indices here stay far
            // below 100, so two different pairs cannot give the same number.
            EXPECT_EQ(c * 100 + r, k.column * 100 + k.row) << k.from;
        }
    };
    for (const SSearchCase& k : points) check(&CGroundGrid::findNeighbourPoint, k);
    for (const SSearchCase& k : corners) check(&CGroundGrid::findCornerNeighbour, k);
    // Across the top row to the bottom row under the northern neighbour of the parent.
    EXPECT_EQ(tree.grid("g30_11")->getNeighbourGrid(0, 1), tree.grid("g31_10"));
}

// The altitude of a grid's surface at fractions (fx, fz) of the whole grid.
double surfaceAt(const CGroundGrid& g, double fx, double fz) {
    const int n = g.dimension();
    // At fraction 1 the product equals n, one past the last tile, so the last tile is used and the
    // remainder becomes 1, its far edge.
    const int c = std::min(static_cast<int>(fx * n), n - 1), r = std::min(static_cast<int>(fz * n), n - 1);
    return interpolateCellAltitude(fx * n - c, fz * n - r, static_cast<float>(g.vertexAltitude(c, r)),
                                   static_cast<float>(g.vertexAltitude(c + 1, r)),
                                   static_cast<float>(g.vertexAltitude(c + 1, r + 1)),
                                   static_cast<float>(g.vertexAltitude(c, r + 1)), c, r);
}

// First splits tiles without a child, then refines an existing child, and last tries the refusals.
// The later steps build on the grids left by the earlier ones.
TEST(GridEditing, SubdividingKeepsTheSurface) {
    CGroundGrid root;
    root.setDimension(2);
    // Indexed row first, while the grid's methods take the column first; the loops below swap
    // them.
    const float corners[3][3] = {{0, 40, 10}, {80, 20, 60}, {30, 90, 5}};
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= 2; ++c) root.storeVertexAltitude(c, r, corners[r][c]);
    root.setCorners(makePosition(0, 0, 0), makePosition(200, 200, 0));
    root.gridTextureIndex = 3;
    root.gridTextureSize = 128.0f;

    // Tiles (1, 0) and (0, 1) split on different diagonals.
    for (const int tile : {1, 2}) {
        // Tile 1 gives (1, 0) and tile 2 gives (0, 1).
        const int tc = tile & 1, tr = tile >> 1;
        CGroundGrid* g = root.subdivideCell(tc, tr, 2);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(root.child(tc, tr), g);
        EXPECT_EQ(g->tileType, 1);
        EXPECT_EQ(g->gridTextureIndex, 3);
        for (int i = 0; i <= 2; ++i)
            for (int j = 0; j <= 2; ++j)
                EXPECT_NEAR(g->vertexAltitude(j, i),
                            interpolateCellAltitude(j / 2.0, i / 2.0, corners[tr][tc], corners[tr][tc + 1],
                                                    corners[tr + 1][tc + 1], corners[tr + 1][tc], tc, tr),
                            1e-4)
                    << tile << ": " << j << "," << i;
        SPosition p;
        g->getVertexPosition(2, 2, p);
        // The grid's north-east vertex must lie on the parent's vertex: 200 arc-seconds over 2
        // rows puts it at 100 for row 0 and 200 for row 1.
        EXPECT_EQ(p.latitude, 100.0 * (tr + 1));
    }

    // A 2 x 2 child with bumps, refined to 8 x 8: old vertices stay, new ones lie on the old triangles.
    CGroundGrid* old = root.child(1, 0);
    // Raises the middle and lowers a corner in the child alone, so its surface no longer matches
    // the root's tile. Refining from the root's corners instead of the child's vertices would then
    // fail.
    old->storeVertexAltitude(1, 1, 500.0f);
    old->storeVertexAltitude(2, 0, -70.0f);
    old->textureList.addName("hill");
    old->nightGridTextureIndex = 4;
    // Taken before the subdivision, which deletes the old child.
    float was[3][3];
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) was[i][j] = static_cast<float>(old->vertexAltitude(j, i));
    // A separate grid with the same vertices gives surfaceAt something to measure against once the
    // old child is gone.
    CGroundGrid copy;
    copy.setDimension(2);
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) copy.storeVertexAltitude(j, i, was[i][j]);
    CGroundGrid* fine = root.subdivideCell(1, 0, 8);
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(root.child(1, 0), fine);
    // Going from 2 to 8 tiles puts each old vertex at every fourth new one, where the altitude
    // must come through exactly.
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) EXPECT_EQ(fine->vertexAltitude(4 * j, 4 * i), was[i][j]) << j << "," << i;
    // Points between old vertices are calculated along two routes, so they are compared with a
    // small tolerance.
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) EXPECT_NEAR(fine->vertexAltitude(j, i), surfaceAt(copy, j / 8.0, i / 8.0), 1e-3);
    EXPECT_EQ(fine->textureList.count(), 1);
    EXPECT_STREQ(fine->textureList.getName(0), "hill");
    EXPECT_EQ(fine->nightGridTextureIndex, 4);

    // Coarser than the child, or not a multiple of it: refused, the child kept.
    EXPECT_EQ(root.subdivideCell(1, 0, 4 + 2), nullptr);
    // Though 8 is a multiple of 4, the rule asks for the reverse: 4 % 8 leaves 4, so the finer
    // child stays.
    EXPECT_EQ(root.subdivideCell(1, 0, 4), nullptr);
    EXPECT_EQ(root.child(1, 0), fine);
    // The root is 2 x 2, so column 2 names a vertex but no tile.
    EXPECT_EQ(root.subdivideCell(2, 0, 2), nullptr);
}

}  // namespace
