// Ground-type polygons (land or water near coastlines), the shoreline reader that makes them,
// and the ground area: the polygons of one detail cell, stored per globe tile in
// "coast\v%03d%03d.gtp". Positions are arc-seconds: x the longitude, z the latitude, y 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/terrain/complexpolygon.h"

class CGroundTypePolygonSet;

class CGroundTypePolygon : public CComplexPolygon {
public:
    explicit CGroundTypePolygon(CComplexPolygonSet* owner) : CComplexPolygon(owner) {}
    ~CGroundTypePolygon() override;
    // "levl" and "type", then the base's tags.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CComplexPolygon* clone() const override;
    // Debug display of the outline, through the 3D pipeline's lines or the software 3D layer.
    virtual void drawOutline();
    virtual void drawOutlineSoftware();
    // The base polygon, then level and type.
    virtual void assign(const CGroundTypePolygon& other);

    std::int32_t level = 0;
    std::int32_t type = 3;
};

class CGroundTypePolygonSet : public CComplexPolygonSet {
public:
    CGroundTypePolygonSet() = default;
    ~CGroundTypePolygonSet() override;

    CComplexPolygon* polygonContainingRect(const SVector& corner0, const SVector& corner1) override;
    // The smallest polygon holding the globe's ground point under the screen point.
    CComplexPolygon* pickPolygon(int screenX, int screenY) override;
    SComplexVertex* pickVertex(int screenX, int screenY) override;
    void drawOutlines() override;
    // Level 0, type 3 (land); with a template, its level and type.
    CComplexPolygon* NewPolygon(CComplexPolygonSet* owner) override;
    CComplexPolygon* NewPolygon(CComplexPolygonSet* owner, const CComplexPolygon* templatePolygon) override;
    CComplexPolygonSet* NewPolygonSet() override;
    // The type, or the level, of the containing polygon of highest level (the earliest on
    // equal levels); -1 when none holds the position.
    virtual std::int32_t typeAt(const SPosition& position) const;
    virtual std::int32_t levelAt(const SPosition& position) const;

    // Replaces the set by the shoreline file "coast\<name>" (GSHHS binary). A missing file
    // leaves it empty; false, with the polygons read before it, when a point list is cut short.
    bool readGSHHS(const char* name);
    // Cuts the set (a globe tile's shoreline polygons) at every detail cell of globe tile
    // (globeColumn, globeRow), writes the tile coastline file and fills the cell summary
    // (local column x 64 + local row: 1 land, 2 water, 3 coastline cell). Defined with the
    // coastline jobs.
    void SliceIntoGroundTiles(int globeColumn, int globeRow, std::uint8_t (&summary)[4096]);

private:
    const CGroundTypePolygon* highestAt(const SPosition& position) const;
};

// One entry of a tile coastline file's directory.
struct SCoastDirectoryEntry {
    std::int16_t cell;    // local column + 64 x local row
    std::int32_t offset;  // of the cell record, from the start of the file
};

// The directory of an open tile coastline file of `size` bytes, read from where the file
// starts (`base`). False (out left empty) when it is cut short, an offset lies outside the
// file or a cell index outside the tile.
bool readCoastDirectory(std::FILE* file, long base, long size, std::vector<SCoastDirectoryEntry>& out);
// "coast\v%03d%03d.gtp" without the folder.
void coastFileName(int globeColumn, int globeRow, char (&out)[16]);

class CGroundArea : public CStreamableObject {
public:
    CGroundArea() = default;
    CGroundArea(const CGroundArea&) = delete;
    CGroundArea& operator=(const CGroundArea&) = delete;
    ~CGroundArea() override;

    // "typ1" (column, row, default type) and "typ2" (the same and the polygon set).
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Fills the area from the tile coastline file of the globe tile holding detail cell
    // (column, row); `polygons` must hold an empty set. False, the area unchanged, when the
    // file or the cell is missing; false too when the cell record is cut short or names a
    // vertex it does not hold (the set then stays empty).
    virtual bool loadFromGTP(int column, int row);
    // Writes the polygons as one cell record to a new file at path (in the program folder;
    // not creatable is fatal), the vertices as
    // offsets from the south-west corner of globe tile (globeColumn, globeRow). False, writing
    // nothing, when the record cannot hold the cell (more than 255 polygons, more than 32,767
    // vertices, or a polygon of more than 32,767 vertices).
    virtual bool SaveAsGTP(int globeColumn, int globeRow, const char* path);
    virtual void drawOutlines();
    // The sorted parameters (0..1) along from-to at which it crosses the polygon edges,
    // followed by 1; returns their number plus one.
    int edgeCrossings(const SPosition& from, const SPosition& to, std::vector<float>& out) const;

    std::int32_t column = -1;
    std::int32_t row = -1;
    std::int32_t defaultType = 3;
    std::int32_t stamp = 0;
    CGroundTypePolygonSet* polygons = nullptr;  // owned
};
