/*
 * Reorders triangles into chains in which each face shares an edge with the one before it.
 * stripTriangles() loads the index list into a TriStripper, runs sortEm() and writes the faces
 * back in place. sortEm() works in three stages that build on each other: it records which faces
 * meet along oppositely directed edges, links the faces one by one into unbranched chains, and
 * then walks each chain from an end. The links refer to faces by index, so the list must not
 * change order until the last stage is done.
 */
#include "core/models/stripper.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "support/gtfo.h"

namespace {

struct SStrip {
    std::int32_t state = -1;  // -1 not placed, else the number of links
    std::int32_t link[3] = {-1, -1, -1};
};

// Packs a directed edge into one number: 1 to 2 gives 0x00010002, while 2 to 1 gives 0x00020001.
// Keys are unique because addFace() takes 16-bit indices.
std::uint32_t edgeKey(std::int32_t from, std::int32_t to) {
    return static_cast<std::uint32_t>(from) << 16 | static_cast<std::uint32_t>(to & 0xFFFF);
}

}  // namespace

// Edge k lies opposite vertex k. The direction counts: two faces wound the same way run along
// their common edge in opposite directions, and sortEm() matches them by that. The face index is
// not checked here.
void TriStripper::getEdge(int face, int edge, int& first, int& second) const {
    const std::int32_t* v = faces[static_cast<std::size_t>(face)].vertex;
    switch (edge) {
        case 0:
            first = v[1], second = v[2];
            return;
        case 1:
            first = v[2], second = v[0];
            return;
        case 2:
            first = v[0], second = v[1];
            return;
        default:
            GTFO("TriStripper::getEdge - invalid edge!");
            first = second = 0;
    }
}

// The reference points into the face list, so addFace() and sortEm() may invalidate it.
const TriStripper::SFace& TriStripper::getFace(int index) const {
    if (index < 0 || index >= static_cast<int>(faces.size())) {
        GTFO("Stripper::getFace - invalid index");
        static const SFace none{};
        return none;
    }
    return faces[static_cast<std::size_t>(index)];
}

void TriStripper::addFace(const std::uint16_t* indices) {
    SFace f{};
    for (int i = 0; i < 3; ++i) f.vertex[i] = indices[i];
    faces.push_back(f);
}

void TriStripper::sortEm() {
    const int n = static_cast<int>(faces.size());
    // Neighbours: pairs of faces in index order, each pair's edges in order. The directed
    // edges are indexed so that only faces with a reversed edge are compared.
    std::unordered_map<std::uint32_t, std::vector<int>> byEdge;
    byEdge.reserve(static_cast<std::size_t>(n) * 3);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
            int p, q;
            getEdge(i, k, p, q);
            byEdge[edgeKey(p, q)].push_back(i);
        }
        // Cleared for every face before any pair is linked, because a link writes to both of its
        // faces. The faces also carry their old counts through a sort, and these would be wrong
        // for the new order.
        for (int k = 0; k < 3; ++k) faces[static_cast<std::size_t>(i)].neighbourCount[k] = 0;
    }
    std::vector<int> partners;
    for (int i = 0; i < n; ++i) {
        partners.clear();
        for (int k = 0; k < 3; ++k) {
            int p, q;
            getEdge(i, k, p, q);
            auto it = byEdge.find(edgeKey(q, p));
            if (it == byEdge.end()) continue;
            // Taking only later faces handles each pair once, from its lower index.
            for (int j : it->second)
                if (j > i) partners.push_back(j);
        }
        // Two faces can share more than one edge and so turn up twice. Sorting also fixes which
        // neighbours get the three places an edge has when more faces than that meet there.
        std::sort(partners.begin(), partners.end());
        partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
        SFace& a = faces[static_cast<std::size_t>(i)];
        for (int j : partners) {
            SFace& b = faces[static_cast<std::size_t>(j)];
            for (int k = 0; k < 3; ++k) {
                int p, q;
                getEdge(i, k, p, q);
                for (int l = 0; l < 3; ++l) {
                    int r, s;
                    getEdge(j, l, r, s);
                    if (r != q || s != p || a.neighbourCount[k] >= 3 || b.neighbourCount[l] >= 3) continue;
                    a.neighbour[k][a.neighbourCount[k]] = j;
                    // The count goes up here and not in the line above, so that both arrays are
                    // filled at the same place.
                    a.sharedEdge[k][a.neighbourCount[k]++] = l;
                    b.neighbour[l][b.neighbourCount[l]] = i;
                    b.sharedEdge[l][b.neighbourCount[l]++] = k;
                }
            }
        }
    }

    // Strips: the best-scoring unplaced face is placed each round. A face's score changes
    // only when one of its neighbours is placed or linked, so scores are kept in an ordered
    // set and only those neighbours are scored again.
    std::vector<SStrip> strip(static_cast<std::size_t>(n));
    struct SChoice {
        int score, edge, slot;
    };
    // Starts at 999 and loses one for each neighbour that is unplaced or already has two links, so
    // faces with few such neighbours come first. An open neighbour, meaning one with fewer than
    // two links and a free shared edge, adds 2000 once. A lone face scores 999, a face with two
    // unplaced neighbours 997, and one with an open and an unplaced neighbour 2998.
    auto scoreOf = [&](int f) {
        const SFace& face = faces[static_cast<std::size_t>(f)];
        SChoice c{999, -1, -1};
        for (int k = 0; k < 3; ++k)
            for (int m = 0; m < face.neighbourCount[k]; ++m) {
                const SStrip& other = strip[static_cast<std::size_t>(face.neighbour[k][m])];
                if ((other.state == 0 || other.state == 1) && other.link[face.sharedEdge[k][m]] == -1) {
                    if (c.edge < 0) {
                        c.edge = k;
                        c.slot = m;
                    }
                } else if (other.state == -1 || other.state == 2) {
                    --c.score;
                }
            }
        if (c.edge >= 0) c.score += 2000;
        return c;
    };
    // Equal scores go to the lowest face index, which makes the result depend on the input order
    // alone.
    std::set<std::pair<int, int>> ranking;  // (-score, face): the first is the one to place
    std::vector<int> score(static_cast<std::size_t>(n));
    for (int f = 0; f < n; ++f) {
        score[static_cast<std::size_t>(f)] = scoreOf(f).score;
        ranking.emplace(-score[static_cast<std::size_t>(f)], f);
    }
    auto rescoreAround = [&](int f) {
        const SFace& face = faces[static_cast<std::size_t>(f)];
        for (int k = 0; k < 3; ++k)
            for (int m = 0; m < face.neighbourCount[k]; ++m) {
                const int g = face.neighbour[k][m];
                // Placed faces have left the ranking and must not be put back.
                if (strip[static_cast<std::size_t>(g)].state != -1) continue;
                const int s = scoreOf(g).score;
                if (s == score[static_cast<std::size_t>(g)]) continue;
                // The entry is found by its old score, so it has to be erased before the score is
                // overwritten.
                ranking.erase({-score[static_cast<std::size_t>(g)], g});
                score[static_cast<std::size_t>(g)] = s;
                ranking.emplace(-s, g);
            }
    };
    int strips = 0;
    while (!ranking.empty()) {
        const int f = ranking.begin()->second;
        ranking.erase(ranking.begin());
        // Scored again because the ranking keeps only the number, not the edge and slot to link
        // through.
        const SChoice c = scoreOf(f);
        SStrip& s = strip[static_cast<std::size_t>(f)];
        // At most nine neighbours are recorded, so a score stays between 990 and 999 without an
        // open neighbour and is at least 2991 with one. Any threshold in between tells the two
        // apart.
        if (c.score >= 1000) {
            const SFace& face = faces[static_cast<std::size_t>(f)];
            const int other = face.neighbour[c.edge][c.slot];
            s.state = 1;
            s.link[c.edge] = other;
            SStrip& o = strip[static_cast<std::size_t>(other)];
            // An open neighbour has 0 or 1 links, so this gives at most 2 and a chain never
            // branches.
            ++o.state;
            o.link[face.sharedEdge[c.edge][c.slot]] = f;
            // The linked face changed too, and its neighbours may have lost their open partner.
            // The new face's state is already set, so it is not ranked again.
            rescoreAround(other);
        } else {
            if (strips >= n) {
                GTFO("TriStripper::sortEm() - failed?!");
                return;
            }
            s.state = 0;
            ++strips;
        }
        rescoreAround(f);
    }

    // Output: each chain from its first end met in index order.
    std::vector<SFace> ordered;
    ordered.reserve(static_cast<std::size_t>(n));
    int limit = 1;
    std::size_t start = 0;  // faces before it are emitted or lie inside chains
    while (static_cast<int>(ordered.size()) < n) {
        int found = -1;
        // With limit 1 only chain ends and single faces qualify. The scan can begin at start
        // because an emitted face or one with two links never becomes an end later; limit 2 admits
        // those inner faces and so has to scan from the beginning.
        for (std::size_t i = limit == 1 ? start : 0; i < strip.size(); ++i) {
            const int state = strip[i].state;
            if (state != -1 && state <= limit) {
                found = static_cast<int>(i);
                break;
            }
            if (limit == 1 && i == start && (state == -1 || state == 2)) ++start;
        }
        if (found < 0) {
            if (limit == 2) {
                GTFO("Hell froze trying to dump strips");
                return;
            }
            limit = 2;
            continue;
        }
        for (int current = found; current >= 0;) {
            ordered.push_back(faces[static_cast<std::size_t>(current)]);
            SStrip& s = strip[static_cast<std::size_t>(current)];
            // All faces are placed by now, so -1 is free to mean emitted. It also keeps the walk
            // from turning back to the face it came from.
            s.state = -1;
            int next = -1;
            for (int k = 0; k < 3 && next < 0; ++k)
                if (s.link[k] >= 0 && strip[static_cast<std::size_t>(s.link[k])].state != -1) next = s.link[k];
            current = next;
        }
        limit = 1;
    }
    faces = std::move(ordered);
}

void stripTriangles(int count, std::uint16_t* faces) {
    if (count <= 2 || !faces) return;
    TriStripper stripper;
    stripper.faces.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) stripper.addFace(faces + 3 * i);
    stripper.sortEm();
    // sortEm() keeps the number of faces, even where it returns early, so every index up to count
    // is valid.
    for (int j = 0; j < count; ++j) {
        const TriStripper::SFace& f = stripper.getFace(j);
        for (int i = 0; i < 3; ++i) faces[3 * j + i] = static_cast<std::uint16_t>(f.vertex[i]);
    }
}
