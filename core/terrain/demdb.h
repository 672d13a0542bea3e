// The whole-earth elevation raster (16,384 x 16,384 signed 16-bit metres) kept as quad-tree
// files, one per 512 x 512 quad ("data\%03x.qtr", number = quad row x 32 + quad column).
// Quads are read on demand; at most a few stay loaded, the least recently used replaced.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/terrain/imagedb.h"

struct SQuadNode {
    std::uint8_t flags = 0;
    std::int16_t value = 0;
    std::uint16_t children[4] = {};  // inner: NW, NE, SW, SE
    std::int32_t offset = 0;         // stored leaf: into the sample block
    std::int16_t corners[4] = {};    // smooth leaf: NW, NE, SW, SE
};

struct SLoadedQuad {
    int width = 0;
    int height = 0;
    std::vector<SQuadNode> nodes;
    std::vector<std::uint8_t> data;
    int number = -1;
    int lastUse = 0;
};

class CPackedDEMDatabase : public CCompressedImageDatabase {
public:
    explicit CPackedDEMDatabase(int maximumQuads);

    int width() const override { return 0x4000; }
    int height() const override { return 0x4000; }
    int bytesPerPixel() const override { return 2; }
    void loadRegion(int x0, int y0, int x1, int y1, SRawImage& image) override;

    // Reads one quad file; false (nothing kept) when it is short or its tree does not fit.
    static bool readQuad(std::FILE* file, SLoadedQuad& quad);
    static std::int16_t smoothSample(const SQuadNode& node, int x, int y, int w, int h);

    int quadsLoaded() const { return static_cast<int>(quads_.size()); }
    bool isLoaded(int number) const;

private:
    int loadQuad(int number);
    void copyRect(SRawImage& image, int ix, int iy, int sx, int sy, int columns, int rows);
    void copyQuad(SLoadedQuad& quad, SRawImage& image, int ix, int iy, int sx, int sy, int columns, int rows);
    void copyNode(const SLoadedQuad& quad, int node, int nx, int ny, int nw, int nh, SRawImage& image, int ix, int iy,
                  int sx, int sy, int columns, int rows) const;

    int maximumQuads_;
    std::vector<SLoadedQuad> quads_;
    int useCounter_ = 0;
    int quadReads_ = 0;
};
