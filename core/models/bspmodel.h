// The BSP model (".bsp", class 'bspm'): polygons kept in a binary space partitioning tree so
// they draw back to front without a depth buffer. The vertices and their normals are two
// flat tables in model units (1/256 ft); each node holds a splitting plane, a front and a
// back child and an MRGL stream of the polygons in its plane, drawn through the fixed-point
// 3D layer. The file is a binary tagged stream of the model's tags.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/models/model.h"

class CStream;

class CBSPNode : public CStreamableObject {
public:
    // Deeper trees are refused: reading and drawing recurse once a level.
    static constexpr int kMaxDepth = 1024;

    CBSPNode() = default;
    explicit CBSPNode(int depth) : depth_(depth) {}
    ~CBSPNode() override;
    CBSPNode(const CBSPNode&) = delete;
    CBSPNode& operator=(const CBSPNode&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    // A deep copy: plane, stream and children.
    CBSPNode* copy() const;
    // The stream's size in bytes with its end word; 0 without one.
    std::uint32_t streamBytes() const { return static_cast<std::uint32_t>(polygons.size() * 4); }
    bool hasPolygons() const { return polygons.size() > 1; }
    // A point is in front when a x + b y + c z >= d.
    bool inFront(float x, float y, float z) const { return a * x + b * y + c * z >= d; }

    CBSPNode* front = nullptr;
    CBSPNode* back = nullptr;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    // The MRGL records and their end word; empty for none.
    std::vector<std::int32_t> polygons;

private:
    void readChild(CBSPNode*& child, CStream& stream);
    void readPolygons(CStream& stream);

    int depth_ = 0;
};

class CBSPModel : public CModel {
public:
    CBSPModel() = default;
    ~CBSPModel() override;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    // "models\<name>" through the pods, binary; a missing file is fatal.
    void load(const char* fileName) override;
    // The model's tags up to an end tag or the stream's end, then readFinished.
    void read(CStream& stream);
    void draw() override;
    void drawShadow(const SVector& offset, const SVector& normal) override;
    void drawBox() override {}
    bool isShared() const override { return true; }
    void getBoundingBox(SVector& minimum, SVector& maximum) const override;
    float getRadius() const override { return boxRadius_; }
    void getSize(double& dx, double& dy, double& dz) const override;
    // A new model that draws as this one: its name, flags, tables and tree.
    CModel* clone() override;
    void collectTextureNames(StringList& list) override;
    void collectFileNames(StringList& list) override;
    bool segmentHits(const SVector&, const SVector&) override { return false; }
    bool segmentHitNearest(const SVector&, const SVector&, SModelHit&) override { return false; }

    virtual void copyFrom(const CBSPModel& other);
    // The tree into "debug.txt": depth and node per entry, the front chain along a line.
    virtual void dumpTree();
    // The box (feet) and radius from the vertex table's least and greatest coordinates.
    virtual void computeBounds();
    virtual void transformVertices();

    // The nodes whose streams draw, in the order they draw from that eye (model frame, feet).
    void drawOrder(float ex, float ey, float ez, std::vector<const CBSPNode*>& out) const;
    std::int32_t vertexCount() const { return static_cast<std::int32_t>(vertices_.size() / 3); }
    bool hasNormals() const { return !normals_.empty(); }
    std::int32_t normalCount() const { return static_cast<std::int32_t>(normals_.size() / 3); }
    const CBSPNode* root() const { return root_; }

private:
    // A length word and that many bytes of int32 triples; false when the table is refused.
    bool readTable(CStream& stream, std::vector<std::int32_t>& table);
    // Drops what the tables do not back: a short normal table, streams that name vertices
    // outside the vertex table or hold records that do not check.
    void checkTables();

    std::vector<std::int32_t> normals_;   // x, y, z per vertex, or none
    std::vector<std::int32_t> vertices_;  // x, y, z per vertex
    CBSPNode* root_ = nullptr;
    SVector boxMinimum_;
    SVector boxMaximum_;
    float boxRadius_ = 0.0f;
    bool read_ = false;
    std::vector<const CBSPNode*> order_;  // kept between frames
};
