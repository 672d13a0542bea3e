/*
 * Turns a position into grid columns and rows at three sizes. Columns scale the longitude; rows
 * look up the absolute latitude in a band table. Rows grow northward, the equator lying between
 * 127 and 128, and finer rows add the fraction of the band crossed.
 */
#include "core/terrain/globetile.h"

#include <cmath>

#include "core/math/position.h"

namespace {

constexpr int kBands = 128;
constexpr double kTurn = 1296000.0;

struct BandTables {
    double edges[kBands + 1];
    double heights[kBands + 1];
    BandTables() {
        const double s = 131241600.0 / 256.0;
        const double quarter = 131241600.0 / 4.0;
        edges[0] = 0.0;
        heights[0] = s;
        double a = s;
        // Each band is s times the cosine of its lower edge; a sums them. The first sum, quarter /
        // 64, gives 90 / 64 degrees, about 5062.5 arc-seconds.
        for (int i = 1; i <= kBands; ++i) {
            const double theta = (a / quarter) * M_PI / 2.0;
            edges[i] = theta * 206264.806;
            heights[i] = s * std::cos(theta);
            a += s * std::cos(theta);
        }
    }
};

const BandTables& tables() {
    static const BandTables t;
    return t;
}

// Only a speed-up: the band the last lookup found is tried first.
int bandCache = 0;

int bandOf(double absLatitude) {
    const double* e = tables().edges;
    if (e[bandCache] <= absLatitude && absLatitude < e[bandCache + 1]) return bandCache;
    for (int b = 0; b < kBands; ++b) {
        if (e[b] <= absLatitude && absLatitude < e[b + 1]) {
            bandCache = b;
            return b;
        }
    }
    // The last edge stops near 85.2 degrees, so latitudes from there to the pole count as band
    // 127.
    return kBands - 1;
}

int detailColumn(const SPosition& p) { return static_cast<int>(p.longitude.value / kTurn * 16384.0); }

}  // namespace

const double* latitudeBandEdges() { return tables().edges; }

int globeTileX(const SPosition& p) { return static_cast<int>(p.longitude.value * 256.0 / kTurn) & 255; }

int globeTileZ(const SPosition& p) {
    const int band = bandOf(std::fabs(p.latitude));
    return p.latitude >= 0.0 ? 128 + band : 127 - band;
}

int halfGlobeTileX(const SPosition& p) { return (detailColumn(p) >> 5) & 511; }

int detailTileX(const SPosition& p) { return detailColumn(p) & 16383; }

int detailTileZ(const SPosition& p) {
    const int row = globeTileZ(p);
    const int band = row >= 128 ? row - 128 : 127 - row;
    const double* e = tables().edges;
    double f = (std::fabs(p.latitude) - e[band]) / (e[band + 1] - e[band]);
    // The fraction grows away from the equator but rows grow northward: just south of it, row 127
    // with f near 0 must give 8191.
    if (p.latitude < 0.0) f = 1.0 - f;
    return static_cast<int>(64.0 * row + 64.0 * f);
}

int halfGlobeTileZ(const SPosition& p) { return detailTileZ(p) / 32; }
