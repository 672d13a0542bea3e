// Rectangles of tile coordinates (columns may wrap around the earth; east and north
// exclusive) and of doubles.
#pragma once

#include <cstdint>

// A half-open rectangle of tiles: west and south belong to it, east and north do not. Equal bounds
// on either axis make it empty, as a default one is.
class CTileRegion {
public:
    CTileRegion() = default;
    CTileRegion(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2);
    virtual ~CTileRegion() = default;
    CTileRegion(const CTileRegion&) = default;
    CTileRegion& operator=(const CTileRegion&) = default;

    // The bounds only; the wrap stays.
    virtual void assign(const CTileRegion& other);
    // Compares the four bounds only, so regions with different wraps can be equal.
    virtual bool equals(const CTileRegion& other) const;
    // Goes through the virtual equals, so overriding that one is enough.
    virtual bool differs(const CTileRegion& other) const { return !equals(other); }

    // Takes the corners in either order; the later bounds are exclusive. Set wrap first, as it
    // decides which column becomes west.
    void set(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2);
    // The same with both corners included: column 5 to 5 gives 5..6, one tile wide.
    void setInclusive(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2);
    static CTileRegion intersect(const CTileRegion& a, const CTileRegion& b);
    bool isEmpty() const;
    CTileRegion northWestQuarter() const;
    CTileRegion northEastQuarter() const;
    CTileRegion southWestQuarter() const;
    CTileRegion southEastQuarter() const;

    // Columns in a full circle, or 0 for no wrapping. Otherwise it must be a power of two, because
    // columns are reduced with a mask.
    std::int32_t wrap = 0;
    std::int32_t west = 0;
    std::int32_t south = 0;
    std::int32_t east = 0;
    std::int32_t north = 0;

private:
    // Negative when column a lies west of column b.
    static std::int32_t compareColumns(std::int32_t a, std::int32_t b, std::int32_t wrap);
    // Builds a part that carries this region's wrap.
    CTileRegion quarter(std::int32_t w, std::int32_t e, std::int32_t s, std::int32_t n) const;
};

class CFloatRegion {
public:
    CFloatRegion() = default;
    // Keeps the bounds as given: swapped corners make an empty region, unlike the tile
    // constructor, which sorts them.
    CFloatRegion(double ax0, double ay0, double ax1, double ay1) : x0(ax0), y0(ay0), x1(ax1), y1(ay1) {}
    virtual ~CFloatRegion() = default;
    CFloatRegion(const CFloatRegion&) = default;
    CFloatRegion& operator=(const CFloatRegion&) = default;

    virtual void assign(const CFloatRegion& other);
    virtual bool equals(const CFloatRegion& other) const;
    virtual bool differs(const CFloatRegion& other) const { return !equals(other); }

    bool isEmpty() const { return x0 >= x1 || y0 >= y1; }
    static CFloatRegion intersect(const CFloatRegion& a, const CFloatRegion& b);
    // Regions that merely share an edge do not overlap: 0..1 and 1..2 intersect in 1..1, which is
    // empty.
    static bool overlaps(const CFloatRegion& a, const CFloatRegion& b) { return !intersect(a, b).isEmpty(); }
    // Both corners of a inside b, upper bounds exclusive.
    static bool isInside(const CFloatRegion& a, const CFloatRegion& b);

    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};
