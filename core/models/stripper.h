// The triangle stripper: reorders a face list so that faces sharing edges follow one another
// in chains, each face keeping its three indices in their order.
#pragma once
#include <cstdint>
#include <vector>

// count triangles of three indices each; two or fewer are left alone.
void stripTriangles(int count, std::uint16_t* faces);

class TriStripper {
public:
    struct SFace {
        std::int32_t vertex[3];
        std::int32_t neighbourCount[3];
        std::int32_t neighbour[3][3];
        std::int32_t sharedEdge[3][3];
    };

    // Edge 0 runs from the second vertex to the third, 1 from the third to the first, 2 from
    // the first to the second.
    void getEdge(int face, int edge, int& first, int& second) const;
    const SFace& getFace(int index) const;
    void addFace(const std::uint16_t* indices);
    void sortEm();

    std::vector<SFace> faces;
};
