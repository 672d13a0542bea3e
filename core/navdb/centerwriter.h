// Writes ATC centre boundary files as the centre database reads them: "centerdb.shp" with its
// ".shx" and a ".dbf" whose records hold the name at bytes 10 to 41 and the frequency as
// text from byte 72, and a quad-tree index naming the records of each leaf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/terrain/shapefile.h"

class CQuadTreeIndex;
class CQuadTreeIndexNode;

struct SCenterBoundary {
    std::string name;
    double mhz = 0.0;
    std::vector<std::vector<SShapePoint>> rings;  // degrees: x longitude, y latitude; closed
};

// A closed ring round the rectangle, counter-clockwise.
std::vector<SShapePoint> rectangleRing(double west, double south, double east, double north);

// One Polygon record per centre, in order (record numbers from 1).
bool writeCenterBoundaries(const std::string& folder, const std::vector<SCenterBoundary>& centres);
// Gives a leaf its record numbers in the form an index file keeps them: one shape each.
void setLeafRecords(CQuadTreeIndexNode& leaf, const std::vector<std::int32_t>& records);
// "centerdb.qti" in the folder, binary, the leaves listing their records.
bool writeQuadTreeIndex(const std::string& folder, const CQuadTreeIndex& index);
