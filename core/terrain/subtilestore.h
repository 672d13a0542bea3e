// What the tile slicer hands the terrain engine: per detail cell ("subtile") a day texture
// name and a square grid of elevation samples, kept until the terrain's own tile files take
// them over. Saving writes the changed globe tiles' lists into their "DATA\D%03d%03d" folders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/position.h"

struct SAssignedSubtile {
    std::string texture;           // empty: none handed over
    std::vector<double> samples;   // n x n feet, rows south to north, columns west to east
    int samplesPerSide = 0;
    bool changed = false;
};

// The entry of global detail cell (column, row), or null.
const SAssignedSubtile* assignedSubtile(int detailColumn, int detailRow);
// The elevation the assigned samples give under a position; false where none were assigned.
bool assignedSubtileAltitude(const SPosition& position, double& feet);
// Forgets every entry (tests, a new program folder).
void clearAssignedSubtiles();
int assignedSubtileCount();
