/*
 * Reduces true-colour images to a palette and one index byte per pixel, for an image in memory and
 * for a TGA reader whose result goes to files. Both paths collect the pixels with a brightness
 * value, hand them to the same box splitter, and then read the source again to match each pixel
 * with its nearest palette entry. The second read is needed because splitting reorders the
 * collected pixels. The in-memory path matches pixels independently, while the file path carries
 * the error of each choice on to later pixels. The progress callback is shared state and serves
 * the in-memory path alone.
 */
#include "engine/quantizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/texturergb.h"
#include "support/gtfo.h"

namespace {

QuantizeProgress quantizeProgress = nullptr;

struct SQuantPixel {
    std::uint8_t c[4];  // three colour bytes and the brightness
};

// The factor is 1 / sqrt(3) rounded up, which scales the length of (255, 255, 255), about 441.67,
// back to 255, so the result fits a byte and white is not cut to 254.
std::uint8_t brightnessOf(int c0, int c1, int c2) {
    return static_cast<std::uint8_t>(std::sqrt(static_cast<double>(c0 * c0 + c1 * c1 + c2 * c2)) * 0.57735027);
}

template <class Real>
struct SColourBox {
    // A box owns the run [first, first + count) of the shared pixel array. Boxes never overlap, so
    // splitting one only reorders pixels inside its own run.
    int mean[4] = {};
    Real error = 0;
    Real axis[4] = {};
    Real largest = 0;
    int first = 0, count = 0;
};

// The error weights decide how far a pixel is from a mean; the axis weights only rank the channels
// when choosing where to cut. The fourth number belongs to the brightness.
constexpr double kErrorWeights[4] = {0.3, 0.59, 0.11, 0.7};
constexpr double kAxisWeights[4] = {0.33, 0.59, 0.11, 0.7};

template <class Real>
Real boxDistance(const SQuantPixel& p, const int* mean) {
    // The distance stays squared, which is enough for comparing and for summing into a box's
    // error.
    Real sum = 0;
    for (int k = 0; k < 4; ++k) {
        const Real d = static_cast<Real>(p.c[k] - mean[k]);
        sum += static_cast<Real>(kErrorWeights[k]) * d * d;
    }
    return sum;
}

template <class Real>
void boxStatistics(SColourBox<Real>& box, const std::vector<SQuantPixel>& pixels) {
    // Two passes are needed, since errors and spreads are measured from the finished mean. For
    // channel values 0, 0 and 30 the mean is 10, the spread 10 + 10 + 20 = 40 and the widest 20,
    // so with weight 0.59 the axis scores 40 * 0.59 * 20 = 472.
    long long sums[4] = {};
    for (int i = box.first; i < box.first + box.count; ++i)
        for (int k = 0; k < 4; ++k) sums[k] += pixels[static_cast<std::size_t>(i)].c[k];
    // The mean is a whole number, rounded down, so a channel whose values differ has at least one
    // pixel above it and one not above it. An empty box gets mean 0 and error 0 and is therefore
    // never split.
    for (int k = 0; k < 4; ++k) box.mean[k] = box.count ? static_cast<int>(sums[k] / box.count) : 0;
    box.error = 0;
    Real spread[4] = {}, widest[4] = {};
    for (int i = box.first; i < box.first + box.count; ++i) {
        const SQuantPixel& p = pixels[static_cast<std::size_t>(i)];
        box.error += boxDistance<Real>(p, box.mean);
        for (int k = 0; k < 4; ++k) {
            const Real d = static_cast<Real>(std::abs(p.c[k] - box.mean[k]));
            spread[k] += d;
            widest[k] = std::max(widest[k], d);
        }
    }
    box.largest = 0;
    for (int k = 0; k < 4; ++k) {
        box.axis[k] = spread[k] * static_cast<Real>(kAxisWeights[k]) * widest[k];
        box.largest = std::max(box.largest, box.axis[k]);
    }
}

// Moves the pixels of [first, end) for which `behind` holds after the others; returns where
// they start. Scans inward from both ends.
template <class Behind>
int partitionPixels(std::vector<SQuantPixel>& pixels, int first, int end, Behind behind) {
    int low = first, high = end - 1;
    // Everything before low fails the test and everything after high passes it, so low is the
    // boundary when they cross. The order within either side is not kept.
    while (low <= high) {
        if (!behind(pixels[static_cast<std::size_t>(low)]))
            ++low;
        else if (behind(pixels[static_cast<std::size_t>(high)]))
            --high;
        else
            std::swap(pixels[static_cast<std::size_t>(low++)], pixels[static_cast<std::size_t>(high--)]);
    }
    return low;
}

// An entry that no box fills stays black with luminance 0.
struct SPaletteEntry {
    double c[3] = {};
    double luminance = 0;
};

template <class Real>
std::vector<SPaletteEntry> splitIntoPalette(std::vector<SQuantPixel>& pixels, int colours, bool report) {
    // At least one colour is required, because box 0 starts out holding all the pixels.
    std::vector<SColourBox<Real>> boxes(static_cast<std::size_t>(colours));
    boxes[0].count = static_cast<int>(pixels.size());
    boxStatistics(boxes[0], pixels);
    int made = 1;
    for (int i = 1; i < colours; ++i) {
        if (report && quantizeProgress && quantizeProgress("Phase 2", colours, i)) GTFO("Quantizer failed");
        // Among equal errors the earliest box wins, which keeps the result repeatable.
        int chosen = 0;
        for (int b = 1; b < i; ++b)
            if (boxes[static_cast<std::size_t>(b)].error > boxes[static_cast<std::size_t>(chosen)].error) chosen = b;
        SColourBox<Real>& box = boxes[static_cast<std::size_t>(chosen)];
        // No box has any error left once each holds a single colour, so an image with fewer
        // colours than asked for ends the splitting early.
        if (!(box.error > 0)) break;
        // The largest score is a copy of one of the four, so an exact comparison finds it; if the
        // first three differ from it, it must be the fourth.
        int axis = 0;
        while (axis < 3 && box.axis[axis] != box.largest) ++axis;
        const int end = box.first + box.count;
        const int mean = box.mean[axis];
        const int cut = partitionPixels(pixels, box.first, end, [axis, mean](const SQuantPixel& p) { return p.c[axis] > mean; });
        SColourBox<Real>& upper = boxes[static_cast<std::size_t>(i)];
        upper.first = cut;
        upper.count = end - cut;
        box.count = cut - box.first;
        boxStatistics(box, pixels);
        boxStatistics(upper, pixels);
        // The two boxes still lie side by side, so their joint run is divided again by the nearer
        // mean, with ties staying in the lower box. The means must not change while pixels move,
        // which is why both statistics are recomputed only afterwards.
        const int refined = partitionPixels(pixels, box.first, end, [&box, &upper](const SQuantPixel& p) {
            return boxDistance<Real>(p, upper.mean) < boxDistance<Real>(p, box.mean);
        });
        upper.first = refined;
        upper.count = end - refined;
        box.count = refined - box.first;
        boxStatistics(box, pixels);
        boxStatistics(upper, pixels);
        made = i + 1;
    }
    // All requested entries are returned, and the sort puts unfilled black ones first. One colour
    // in 256 entries therefore ends up at index 255.
    std::vector<SPaletteEntry> palette(static_cast<std::size_t>(colours));
    for (int k = 0; k < made; ++k) {
        SPaletteEntry& e = palette[static_cast<std::size_t>(k)];
        for (int c = 0; c < 3; ++c) e.c[c] = boxes[static_cast<std::size_t>(k)].mean[c];
        e.luminance = 0.3 * e.c[0] + 0.59 * e.c[1] + 0.11 * e.c[2];
    }
    // Full bubble passes: equal entries keep their order.
    for (int pass = 0; pass < colours; ++pass)
        for (int j = 0; j + 1 < colours; ++j)
            if (palette[static_cast<std::size_t>(j)].luminance > palette[static_cast<std::size_t>(j) + 1].luminance)
                std::swap(palette[static_cast<std::size_t>(j)], palette[static_cast<std::size_t>(j) + 1]);
    return palette;
}

// The entry nearest the target (c0, c1, c2, L) from a bound of 9999; `kept` when none is nearer.
int nearestEntry(const std::vector<SPaletteEntry>& palette, const double* target, int kept) {
    // Distances are squared, so the bound is about 100 in plain terms. The strict comparison gives
    // equal entries to the lowest index, and a target farther from everything keeps the caller's
    // index.
    double best = 9999;
    int index = kept;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const SPaletteEntry& e = palette[i];
        const double d0 = e.c[0] - target[0], d1 = e.c[1] - target[1], d2 = e.c[2] - target[2];
        const double dl = e.luminance - target[3];
        const double d = 0.3 * d0 * d0 + 0.59 * d1 * d1 + 0.11 * d2 * d2 + 0.15 * dl * dl;
        if (d < best) {
            best = d;
            index = static_cast<int>(i);
        }
    }
    return index;
}

double luminanceOf(const std::uint8_t* c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

// Columns in serpentine order: even rows from the last column, odd rows from the first.
int serpentineColumn(int row, int step, int width) { return row % 2 == 0 ? width - 1 - step : step; }

}  // namespace

// Returns the callback it replaces, so that a caller can put that one back when done.
QuantizeProgress setQuantizeProgress(QuantizeProgress progress) {
    const QuantizeProgress previous = quantizeProgress;
    quantizeProgress = progress;
    return previous;
}

// The last two parameters are ignored. The output pointers are set only at the very end, so a
// refused image leaves them as they were; on success the caller must delete[] both arrays.
void quantizeImage(const std::uint8_t* pixels, std::uint8_t** outIndices, std::uint8_t** outPalette, int width,
                   int height, int bitsPerPixel, int, int) {
    if (bitsPerPixel != 8 && bitsPerPixel != 15 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        GTFO("Invalid bit depth [%d] for bitmap", bitsPerPixel);
        return;
    }
    if (bitsPerPixel != 24 || width <= 0 || height <= 0 || !pixels) {
        GTFO("Nothing to quantize.");
        return;
    }
    std::vector<SQuantPixel> array;
    array.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        if (quantizeProgress && quantizeProgress("Phase 1", height, y)) GTFO("Quantizer failed");
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* c = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
            array.push_back(SQuantPixel{{c[0], c[1], c[2], brightnessOf(c[0], c[1], c[2])}});
        }
    }
    const std::vector<SPaletteEntry> palette = splitIntoPalette<float>(array, 256, true);
    auto* indices = new std::uint8_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)];
    auto* colours = new std::uint8_t[768]();
    // Channels are written in reverse: a mean of (10, 20, 200) is stored as 200, 20, 10.
    for (int k = 0; k < 256; ++k)
        for (int c = 0; c < 3; ++c)
            colours[k * 3 + c] = static_cast<std::uint8_t>(palette[static_cast<std::size_t>(k)].c[2 - c]);
    for (int y = 0; y < height; ++y) {
        if (quantizeProgress && quantizeProgress("Phase 3", height, y)) GTFO("Quantizer failed");
        int index = 0;
        for (int step = 0; step < width; ++step) {
            const int x = serpentineColumn(y, step, width);
            const std::uint8_t* c = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
            const double target[4] = {double(c[0]), double(c[1]), double(c[2]), std::clamp(luminanceOf(c), 0.0, 255.0)};
            index = nearestEntry(palette, target, index);
            indices[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(index);
        }
    }
    *outIndices = indices;
    *outPalette = colours;
}

// Differs from the in-memory path in computing with double, reporting no progress and diffusing
// errors.
void buildTexturePalette(CTgaReader& reader, const char* outPath, int colours) {
    if (!reader.fileName[0] || !reader.buffer || reader.width <= 0 || reader.height <= 0) return;
    // An index is one byte and the palette file has room for 256 entries, so more colours could
    // not be stored.
    colours = std::clamp(colours, 1, 256);
    const int width = reader.width, height = reader.height;
    std::vector<SQuantPixel> array;
    array.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = reader.getPixel(x, y);
            const int c0 = p & 0xFF, c1 = (p >> 8) & 0xFF, c2 = (p >> 16) & 0xFF;
            array.push_back(SQuantPixel{{std::uint8_t(c0), std::uint8_t(c1), std::uint8_t(c2), brightnessOf(c0, c1, c2)}});
        }
    if (array.empty()) {
        GTFO("Nothing to quantize.");
        return;
    }
    const std::vector<SPaletteEntry> palette = splitIntoPalette<double>(array, colours, false);

    std::FILE* indexFile = std::fopen(outPath, "wb");
    // A failed open does not end the work: the indices are computed but not written, and the
    // palette file is still attempted.
    if (!indexFile) std::fprintf(stderr, "buildTexturePalette - Unable to open %s for writing\n", outPath);
    constexpr double kDamping = 16;
    struct SColumn {
        // Holds a pixel's source colour and the error of its chosen entry, kept for the same
        // column of the next row.
        double value[4] = {};
        double error[4] = {};
    };
    std::vector<SColumn> rows[2] = {std::vector<SColumn>(static_cast<std::size_t>(width)),
                                    std::vector<SColumn>(static_cast<std::size_t>(width))};
    // These carry over from one row to the next. That works because the order is serpentine: a row
    // starts in the column where the one above it ended.
    double running[4] = {}, previous[4] = {};
    // Runs -1, 0, width, 0, width and so on, so rows 2, 4, 6 and later even ones also use the row
    // above, while the others use only the running error.
    int marker = -1;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::vector<SColumn>& above = rows[0];
        std::vector<SColumn>& current = rows[1];
        int index = 0;
        for (int step = 0; step < width; ++step) {
            const int x = serpentineColumn(y, step, width);
            const std::uint32_t p = reader.getPixel(x, y);
            const std::uint8_t c[3] = {std::uint8_t(p & 0xFF), std::uint8_t((p >> 8) & 0xFF), std::uint8_t((p >> 16) & 0xFF)};
            const double v[4] = {double(c[0]), double(c[1]), double(c[2]), luminanceOf(c)};
            const auto distance = [&v](const double* other) {
                return std::sqrt((v[0] - other[0]) * (v[0] - other[0]) + (v[1] - other[1]) * (v[1] - other[1]) +
                                 (v[2] - other[2]) * (v[2] - other[2]));
            };
            // Errors fade with the step in colour between neighbours, which keeps them from
            // bleeding over edges: equal colours pass on 16 / 18 = 0.89 of the error, a distance
            // of 14 passes on 16 / 32 = 0.5.
            const double h = kDamping / (kDamping + 2 + distance(previous));
            for (double& e : running) e *= h;
            double target[4];
            const SColumn& up = above[static_cast<std::size_t>(x)];
            if (marker > 0) {
                const double d = kDamping / (kDamping + 1 + distance(up.value));
                for (int k = 0; k < 4; ++k) target[k] = v[k] - 0.5 * running[k] + 0.5 * d * up.error[k];
            } else {
                // A pixel of 100 shown as 110 leaves an error of 10, so an equal neighbour aims at
                // 100 - 8.9 = 91.1.
                for (int k = 0; k < 4; ++k) target[k] = v[k] - running[k];
            }
            for (double& t : target) t = std::clamp(t, 0.0, 255.0);
            index = nearestEntry(palette, target, index);
            const SPaletteEntry& e = palette[static_cast<std::size_t>(index)];
            const double chosen[4] = {e.c[0], e.c[1], e.c[2], e.luminance};
            SColumn& here = current[static_cast<std::size_t>(x)];
            for (int k = 0; k < 4; ++k) {
                // Measured from the adjusted target rather than the source, so what earlier pixels
                // left over is included.
                running[k] = chosen[k] - target[k];
                here.error[k] = running[k];
                here.value[k] = v[k];
                previous[k] = v[k];
            }
            out[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(index);
        }
        // The finished row becomes the one above. The other buffer needs no clearing because every
        // column is overwritten.
        std::swap(rows[0], rows[1]);
        marker = marker < 0 ? 0 : (marker == 0 ? width : 0);
        if (indexFile) std::fwrite(out.data(), 1, out.size(), indexFile);
    }
    if (indexFile) std::fclose(indexFile);

    std::string actPath = outPath;
    // "tile.raw" becomes "tile.ACT"; a path without a dot gets the extension appended.
    actPath = actPath.substr(0, actPath.find('.')) + ".ACT";
    std::FILE* act = std::fopen(actPath.c_str(), "wb");
    if (!act) {
        std::fprintf(stderr, "buildTexturePalette - Unable to open %s for writing\n", actPath.c_str());
        return;
    }
    // The file is 768 bytes whatever the number of colours, with zeros after the last entry.
    // Channels keep their order here, unlike the palette of the in-memory path.
    std::uint8_t entries[768] = {};
    for (int k = 0; k < colours; ++k)
        for (int c = 0; c < 3; ++c) entries[k * 3 + c] = static_cast<std::uint8_t>(palette[static_cast<std::size_t>(k)].c[c]);
    std::fwrite(entries, 1, sizeof entries, act);
    std::fclose(act);
}
