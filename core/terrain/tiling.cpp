/*
 * Turns positions into globe, half globe and detail tile numbers, and tile numbers back into
 * latitudes, origins and names. Columns come from scaling the longitude and masking. Rows come
 * from a search in a band table built on first use, with the last band found tried first; one
 * globe row holds 2 half rows or 64 detail rows.
 */
#include "core/terrain/tiling.h"

#include <cmath>
#include <cstdio>

double latitudeBandEdges[kLatitudeBands + 1];
double bandTileHeights[kLatitudeBands + 1];

namespace {

bool bandsBuilt = false;
// Must stay within 0 to 127, because the lookup also reads the edge after it.
int bandCache = 0;

constexpr double kCircumferenceFeet = 131241600.0;
constexpr double kTurnArcsec = 1296000.0;

// Toward zero; a value no int holds (a position read from a file may be anything) saturates,
// NaN gives 0.
inline int tilingTruncateToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

inline void ensureBands() {
    if (!bandsBuilt) buildLatitudeBands();
}

// The band holding |lat|; past the last edge it is 127 and the cache stays as it was.
int bandOf(double latitude) {
    // Bands include their lower edge and exclude their upper one. NaN fails every comparison and
    // so ends as band 127.
    const double x = std::fabs(latitude);
    const int c = bandCache;
    if (latitudeBandEdges[c] <= x && x < latitudeBandEdges[c + 1]) return c;
    for (int b = 0; b < kLatitudeBands; ++b) {
        if (latitudeBandEdges[b] <= x && x < latitudeBandEdges[b + 1]) {
            bandCache = b;
            return b;
        }
    }
    return kLatitudeBands - 1;
}

// Band 0 is row 128 north of the equator and 127 south of it; band 127 is row 255 or 0. Negative
// zero counts as north.
int rowOfBand(double latitude, int band) { return latitude >= 0.0 ? 128 + band : 127 - band; }

// The fraction of the band, growing northward in both hemispheres.
double bandFraction(double latitude, int band) {
    double f =
        (std::fabs(latitude) - latitudeBandEdges[band]) / (latitudeBandEdges[band + 1] - latitudeBandEdges[band]);
    // Bands are measured from the equator but rows run north, hence the flip: -0.001 lies near 0
    // in its band, becomes almost 1, and gives detail row 8191.
    if (latitude < 0.0) f = 1.0 - f;
    return f;
}

}  // namespace

void buildLatitudeBands() {
    const double s = kCircumferenceFeet / 256.0;
    const double q = kCircumferenceFeet / 4.0;
    latitudeBandEdges[0] = 0.0;
    bandTileHeights[0] = s;
    // Here a is the distance from the equator in feet. The first edge is at s / q = 1/64 of a
    // quarter turn, 1.40625 degrees or 5062.5 arc-seconds; each later step shrinks with the cosine
    // of the latitude reached.
    double a = s;
    for (int i = 1; i <= kLatitudeBands; ++i) {
        const double theta = (a / q) * M_PI / 2.0;
        latitudeBandEdges[i] = theta * 206264.806;
        bandTileHeights[i] = s * std::cos(theta);
        a += s * std::cos(theta);
    }
    bandsBuilt = true;
}

// The mask wraps a full turn: 1296000 gives 256, which becomes column 0.
int globeTileX(const SPosition& p) { return tilingTruncateToInt(p.longitude.value * 256.0 / kTurnArcsec) & 255; }

int detailTileX(const SPosition& p) { return tilingTruncateToInt(p.longitude.value / kTurnArcsec * 16384.0) & 16383; }

// A half globe tile spans 32 detail cells, hence the shift by 5.
int halfGlobeTileX(const SPosition& p) { return (tilingTruncateToInt(p.longitude.value / kTurnArcsec * 16384.0) >> 5) & 511; }

int globeTileZ(const SPosition& p) {
    ensureBands();
    return rowOfBand(p.latitude, bandOf(p.latitude));
}

int detailTileZ(const SPosition& p) {
    ensureBands();
    const int band = bandOf(p.latitude);
    const int g = rowOfBand(p.latitude, band);
    // Not masked, so a latitude past the last northern edge gives a row above 16383.
    return tilingTruncateToInt(64.0 * g + 64.0 * bandFraction(p.latitude, band));
}

int globeTileZ(const SPosition& p, int& detailRow) {
    ensureBands();
    const int band = bandOf(p.latitude);
    const int g = rowOfBand(p.latitude, band);
    detailRow = tilingTruncateToInt(64.0 * g + 64.0 * bandFraction(p.latitude, band));
    return g;
}

int halfGlobeTileZ(const SPosition& p) { return detailTileZ(p) / 32; }

double halfGlobeTileZExact(const SPosition& p) {
    ensureBands();
    const int band = bandOf(p.latitude);
    const int g = rowOfBand(p.latitude, band);
    return 2.0 * g + 2.0 * bandFraction(p.latitude, band);
}

double halfGlobeTileZExact(const SPosition& p, int& detailRow) {
    ensureBands();
    const int band = bandOf(p.latitude);
    const int g = rowOfBand(p.latitude, band);
    const double fraction = bandFraction(p.latitude, band);
    detailRow = tilingTruncateToInt(64.0 * g + 64.0 * fraction);
    return 2.0 * g + 2.0 * fraction;
}

double globeRowSouthLatitude(int row) {
    ensureBands();
    // Distances from row 128 are clamped to the table: row 127 gives minus edge 1, and row 300
    // gives edge 128.
    if (row >= 128) return latitudeBandEdges[row - 128 > kLatitudeBands ? kLatitudeBands : row - 128];
    return -latitudeBandEdges[128 - row > kLatitudeBands ? kLatitudeBands : 128 - row];
}

SPosition globeTileOrigin(int column, int row) {
    return makePosition(globeRowSouthLatitude(row & 255), (column & 255) * kTurnArcsec / 256.0, 0.0);
}

double detailRowLatitude(int row) {
    const int g = row >> 6;
    const double south = globeRowSouthLatitude(g);
    // For row 16384 both globe rows clamp to the last edge, so the result is that edge.
    return south + ((row & 63) / 64.0) * (globeRowSouthLatitude(g + 1) - south);
}

void globeTileFolder(int column, int row, char (&out)[32]) {
    std::snprintf(out, sizeof out, "DATA\\d%03d%03d", column, row);
}

void halfTileBaseName(int halfColumn, int halfRow, char (&out)[8]) {
    std::snprintf(out, sizeof out, "g%d%d", halfColumn & 1, halfRow & 1);
}
