// A quad-tree index read from a tagged stream: nested quarters of a rectangle of the plane,
// each leaf holding the shapefile record numbers (or the shapes) that fall into it. Only
// queried after loading; indexes are built by the tools that write them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/streamable.h"
#include "core/terrain/complexpolygon.h"
#include "core/terrain/region.h"

class CQuadTreeIndexNode : public CStreamableObject {
public:
    // Children nested deeper than this are skipped on reading: a damaged file must not run
    // the reader out of stack.
    static constexpr int kMaxDepth = 64;

    explicit CQuadTreeIndexNode(int depth = 0) : depth(depth) {}
    ~CQuadTreeIndexNode() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::uint8_t leaf = 1;
    CFloatRegion region;
    std::int32_t nodeNumber = -1;
    std::unique_ptr<CQuadTreeIndexNode> lowerLeft, lowerRight, upperRight, upperLeft;
    std::unique_ptr<CComplexPolygonSet> shapes;
    std::vector<std::int32_t> recordList;
    std::int32_t recordCount = 0;

private:
    bool readChild(std::unique_ptr<CQuadTreeIndexNode>& child, CStream& stream);
    int depth;
};

class CQuadTreeIndex : public CStreamableObject {
public:
    CQuadTreeIndex() = default;
    CQuadTreeIndex(CQuadTreeIndex&&) = default;
    CQuadTreeIndex& operator=(CQuadTreeIndex&&) = default;
    ~CQuadTreeIndex() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // Reads "database\<name>"; a file that does not open is fatal.
    void load(const char* fileName);
    // The leaf whose region holds (x, y): its number, its first min(count, maximum) records
    // and its full record count. count is 0, and nothing else set, when no leaf holds it.
    void findLeaf(double x, double y, std::int32_t& nodeNumber, std::int32_t* records, std::int32_t& count,
                  std::int32_t maximum) const;

    std::unique_ptr<CQuadTreeIndexNode> root;
};
