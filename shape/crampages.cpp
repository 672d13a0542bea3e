/*
 * Turns the finished packing layout into page images on disk, and converts texture coordinates to
 * page coordinates afterwards. writePages drives the work: it numbers and names the pages, scales
 * the layout to the page size, then for each page resamples the source textures, builds normals
 * from their bump maps, quantises to 8 bits, fills gaps, stamps the edges and saves. The entries,
 * page names and page size live in the shared state, and writePages fills in the page boxes there.
 * fixupCramUV reads those boxes, so it has a mapping to apply only after writePages has run. The
 * gap filling and the stamp work on plain arrays, and the stamp must come second.
 */
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/terrain/imagefile.h"
#include "engine/texturecache.h"
#include "shape/crammer.h"
#include "shape/crampages.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace cram {

namespace {

// Nothing is masked here, so each argument must already be 0 to 255; a larger or negative value
// would spill into the channels above it.
std::uint32_t argb(int a, int r, int g, int b) {
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

int channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }

// Maps a component from -1..1 to 1..255, with 0 landing on 128. The cast drops the fraction, and
// the clamp catches anything outside that range.
int toByte(double component) { return std::clamp(static_cast<int>(component * 127 + 128), 0, 255); }

// A vector of three channels less 128, normalised, back into channels; alpha kept.
std::uint32_t renormalised(std::uint32_t c) {
    const double x = channel(c, 16) - 128.0, y = channel(c, 8) - 128.0, z = channel(c, 0) - 128.0;
    const double length = std::sqrt(x * x + y * y + z * z);
    // Opposite normals can average to nothing. Such a pixel gets the zero vector, 128 in each
    // channel, instead of a division by zero.
    if (length <= 0) return (c & 0xFF000000u) | argb(0, 128, 128, 128);
    return argb(channel(c, 24), toByte(x / length), toByte(y / length), toByte(z / length));
}

// The height map's normals and gloss, one pixel each; turned textures swap their slopes.
bool buildNormalImage(const SImageFile& height, bool turned, SImageFile& normals) {
    // Treats the brightness of the height map as a surface and takes its slope at each pixel from
    // the eight neighbours, the nearer ones counting double. The normal is (-gx, -gy, 1) scaled to
    // length one, so a flat area gives 128, 128, 255. On failure nothing is computed, and the
    // caller still owns the image record.
    initImageRecord(normals);
    normals.width = height.width;
    normals.height = height.height;
    normals.bitsPerPixel = 32;
    normals.hasAlpha = 1;
    if (!allocImageBuffers(normals)) return false;
    const auto b = [&](int x, int y) {
        // Reads past the border are clamped to it, so edge pixels need no special case. The sum of
        // three channels over 765 (3 times 255) gives 0 to 1.
        const std::uint32_t c = imagePixelClamped(height, x, y);
        return (channel(c, 16) + channel(c, 8) + channel(c, 0)) / 765.0;
    };
    for (int y = 0; y < height.height; ++y)
        for (int x = 0; x < height.width; ++x) {
            const double gx = (b(x + 1, y - 1) + 2 * b(x + 1, y) + b(x + 1, y + 1)) -
                              (b(x - 1, y - 1) + 2 * b(x - 1, y) + b(x - 1, y + 1));
            const double gy = (b(x - 1, y + 1) + 2 * b(x, y + 1) + b(x + 1, y + 1)) -
                              (b(x - 1, y - 1) + 2 * b(x, y - 1) + b(x + 1, y - 1));
            const double length = std::sqrt(gx * gx + gy * gy + 1);
            int red = toByte(-gx / length), green = toByte(-gy / length);
            const int blue = toByte(1 / length);
            // resampleInto sends source rows to page columns running right to left, and source
            // columns to page rows. The slopes must turn the same way: the new x slope is the old
            // y slope negated (255 - green), and the new y slope is the old x slope.
            if (turned) {
                const int r = red;
                red = 255 - green;
                green = r;
            }
            // The alpha of the height map is the gloss and passes through unchanged.
            putImagePixel(normals, x, y, argb(channel(imagePixel(height, x, y), 24), red, green, blue));
        }
    return true;
}

// Owns an image record for one scope, so each way out of a page or a texture frees its buffers.
// Copying is forbidden because two holders would clear the same buffers.
struct SImageHolder {
    SImageFile image;
    SImageHolder() { initImageRecord(image); }
    ~SImageHolder() { clearImageRecord(image); }
    SImageHolder(const SImageHolder&) = delete;
    SImageHolder& operator=(const SImageHolder&) = delete;
};

void loadOrDie(SImageFile& image, const char* name) {
    // The folder is left empty because the entry's name is passed as it stands.
    initImageRecordNamed(image, "", name);
    char reason[256] = {};
    if (!openImageFile(image, reason)) GTFO("Can't load %s: %s", name, reason);
}

bool allocPage(SImageFile& page, int size, int bits) {
    initImageRecord(page);
    page.width = page.height = size;
    page.bitsPerPixel = bits;
    page.hasAlpha = 1;
    return allocImageBuffers(page) != 0;
}

// Resamples a texture's box into the page at its place, the value of each page pixel given
// by `sample` over its fractional source rectangle.
template <class Sample>
void resampleInto(SImageFile& page, const SCramEntry& e, int W, int H, Sample sample) {
    // Walks the box in its unturned orientation and turns only the destination. With uMin 0, uMax
    // 1, a source width of 64 and a pageWidth of 16, column i = 3 covers source pixels 12 to 16.
    // Neighbouring rectangles share their edges, so no part of the source box is skipped or
    // counted twice.
    const double du = e.uMax - e.uMin, dv = e.vMax - e.vMin;
    for (int j = 0; j < e.pageHeight; ++j)
        for (int i = 0; i < e.pageWidth; ++i) {
            const double u0 = (e.uMin + du * i / e.pageWidth) * W, u1 = (e.uMin + du * (i + 1) / e.pageWidth) * W;
            const double v0 = (e.vMin + dv * j / e.pageHeight) * H, v1 = (e.vMin + dv * (j + 1) / e.pageHeight) * H;
            const std::uint32_t c = sample(u0, v0, u1, v1);
            if (e.rotated)
                putImagePixel(page, e.pageX + e.pageHeight - 1 - j, e.pageY + i, c);
            else
                putImagePixel(page, e.pageX + i, e.pageY + j, c);
        }
}

// The box a texture covers on its page, in page pixels, ends excluded.
void pageBox(const SCramEntry& e, int& x1, int& y1) {
    // For a turned texture the sides trade places: at 10,20 with pageWidth 8 and pageHeight 4 the
    // box ends at 14,28.
    x1 = e.pageX + (e.rotated ? e.pageHeight : e.pageWidth);
    y1 = e.pageY + (e.rotated ? e.pageWidth : e.pageHeight);
}

bool writeWhole(const std::string& file, const std::uint8_t* bytes, std::size_t count, char* errorText) {
    std::FILE* f = openFileInFolder("art", file.c_str(), "wb");
    if (!f) {
        std::snprintf(errorText, 256, "Can't create art\\%s", file.c_str());
        return false;
    }
    // The file is closed whether or not the write succeeded, and the result of closing counts too,
    // because buffered bytes may only reach the disk then. errorText must hold 256 characters.
    const bool ok = std::fwrite(bytes, 1, count, f) == count;
    if (std::fclose(f) != 0 || !ok) {
        std::snprintf(errorText, 256, "Error writing art\\%s", file.c_str());
        return false;
    }
    return true;
}

// ".raw" pages: indices, palette and, when something is see-through, the opacity plane.
bool writeRawPage(const SImageFile& page, const char* name, char* errorText) {
    // The three files share the name up to its last dot, so "page.raw" gives page.raw, page.act
    // and page.opa.
    const char* dot = std::strrchr(name, '.');
    const std::string base(name, dot ? static_cast<std::size_t>(dot - name) : std::strlen(name));
    const std::size_t n = static_cast<std::size_t>(page.width) * page.height;
    std::vector<std::uint8_t> indices(n), opacity(n, 255);
    bool seeThrough = false;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const std::size_t k = static_cast<std::size_t>(y) * page.width + x;
            // Rows in the image may be padded to the pitch, while the file holds them tightly
            // packed, so pixels are copied one at a time.
            indices[k] = page.pixels[static_cast<std::ptrdiff_t>(y) * page.pitch + x];
            // Without an alpha plane the opacity keeps its initial 255, and no .opa file results.
            if (page.alpha) opacity[k] = page.alpha[static_cast<std::ptrdiff_t>(y) * page.alphaPitch + x];
            seeThrough = seeThrough || opacity[k] < 255;
        }
    if (!writeWhole(base + ".raw", indices.data(), n, errorText)) return false;
    if (!writeWhole(base + ".act", page.palette, 768, errorText)) return false;
    if (seeThrough) return writeWhole(base + ".opa", opacity.data(), n, errorText);
    std::string disk;
    // A fully opaque page must not leave an .opa from an earlier run beside it, as that would no
    // longer belong to these pixels.
    if (diskPathForWriting("art", (base + ".opa").c_str(), disk)) std::remove(disk.c_str());
    return true;
}

bool writePage(SImageFile& page, const char* name, char* errorText) {
    char text[256];
    std::snprintf(text, sizeof text, "Writing art\\%s..", name);
    display().showStatus(text);
    const char* dot = std::strrchr(name, '.');
    char reason[256] = {};
    bool ok;
    // Only 8-bit pages take the raw route. A 32-bit normal page goes through createImageFile even
    // when its name ends in .raw.
    if (dot && strcasecmp(dot, ".raw") == 0 && page.bitsPerPixel == 8) {
        ok = writeRawPage(page, name, reason);
        if (!ok) std::snprintf(errorText, 256, "%s", reason);
    } else {
        renameImageRecord(page, "art", name);
        ok = createImageFile(page, reason) != 0;
        // The limits keep the message inside 256 bytes: 15 characters of fixed text, 196 of name,
        // 2 of separator and 40 of reason make 253 and the terminator.
        if (!ok) std::snprintf(errorText, 256, "Can't save art\\%.196s: %.40s", name, reason);
    }
    if (ok) {
        std::snprintf(text, sizeof text, "Saved art\\%s OK.", name);
        display().showStatus(text);
    }
    return ok;
}

// Failure here is shown to the user and goes no further: the pages are produced from the image in
// memory, not from this file. statusFormat must contain exactly one %s.
void saveTrueColour(SImageFile& page, const char* statusFormat, const char* file) {
    char text[256];
    std::snprintf(text, sizeof text, statusFormat, file);
    display().showStatus(text);
    renameImageRecord(page, "art", file);
    char reason[256] = {};
    if (!createImageFile(page, reason)) {
        std::snprintf(text, sizeof text, "Can't save out %s:\n%s", file, reason);
        display().showStatus(text);
    }
}

// Numbers the used pages from 0 without gaps.
int compactPages() {
    // Entries on pages 0, 2, 2 and 5 end up on 0, 1, 1 and 2, and the result is 3. Both loops
    // clamp the page in the same way, so an entry always finds the number that its own mark
    // produced.
    std::vector<SCramEntry>& entries = state().entries;
    int used[kCramMaxPages] = {};
    for (const SCramEntry& e : entries) used[std::clamp(e.page, 0, kCramMaxPages - 1)] = 1;
    int renumber[kCramMaxPages] = {}, count = 0;
    for (int p = 0; p < kCramMaxPages; ++p) renumber[p] = used[p] ? count++ : -1;
    for (SCramEntry& e : entries) e.page = renumber[std::clamp(e.page, 0, kCramMaxPages - 1)];
    return count;
}

bool namePages(const SCramTexParams& params, int pages, char* errorText) {
    char base[80];
    std::snprintf(base, sizeof base, "%s", params.baseName);
    if (char* dot = std::strrchr(base, '.')) *dot = 0;
    // With longestName 16 and several pages the limit is 10. A name of 9 gets "_1" and one of 10
    // gets just "1", so either stem has 11 characters, and "_bump" brings it to 16. The extension
    // is not counted. A single page has no number and may use 11.
    const int limit = state().longestName - 5 - (pages > 1 ? 1 : 0);
    const int length = static_cast<int>(std::strlen(base));
    if (length > limit) return fail(errorText, "Cram base name '%s' is too long, max is %d chars", base, limit);
    const char* ext = state().extension;
    for (int p = 0; p < pages; ++p) {
        SPageNames& names = state().pages[p];
        char stem[80];
        if (pages == 1)
            std::snprintf(stem, sizeof stem, "%s", base);
        else
            std::snprintf(stem, sizeof stem, length < limit ? "%s_%X" : "%s%X", base, p + 1);
        std::snprintf(names.name, sizeof names.name, "%.70s%.9s", stem, ext);
        std::snprintf(names.bumpName, sizeof names.bumpName, "%.65s_bump%.9s", stem, ext);
    }
    return true;
}

const char* buildDate() { return __DATE__; }

}  // namespace

// Compares weighted squared channel differences plus a term for the difference in brightness. From
// black, (10,0,0) scores 30 + 23.3 = 53.3 and (0,10,0) scores 59 + 23.3 = 82.3, so the red one is
// nearer. Equal scores keep the lowest index. The palette must hold 256 colours of three bytes.
int nearestOtherColour(const std::uint8_t* palette, int c) {
    const auto length = [&](int k) {
        const double r = palette[k * 3], g = palette[k * 3 + 1], b = palette[k * 3 + 2];
        return std::sqrt(r * r + g * g + b * b) / std::sqrt(3.0);
    };
    int best = c == 0 ? 1 : 0;
    double bestDistance = 1e300;
    for (int k = 0; k < 256; ++k) {
        // Index c itself would win with distance 0. Another index holding the same colour may
        // still be chosen.
        if (k == c) continue;
        const double dr = palette[k * 3] - palette[c * 3], dg = palette[k * 3 + 1] - palette[c * 3 + 1],
                     db = palette[k * 3 + 2] - palette[c * 3 + 2], dl = length(c) - length(k);
        const double d = 0.3 * dr * dr + 0.59 * dg * dg + 0.11 * db * db + 0.7 * dl * dl;
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

void floodFillGaps(int size, const std::vector<std::uint8_t>& boxMask, std::uint8_t* indices, std::uint8_t* opacity,
                   std::uint32_t* normals) {
    // Pass by pass, each gap pixel next to a pixel filled in an earlier pass takes the first
    // such neighbour of left, right, above, below. Only the front of the last pass can have
    // new neighbours, so each pass looks at those alone.
    const std::size_t n = static_cast<std::size_t>(size) * size;
    // With no box on the page the front starts empty and the arrays stay untouched. Otherwise
    // every gap is reached, and each pixel joins the front once, so the work grows with the page
    // area and not with the number of passes.
    std::vector<int> pass(n, 0);  // 0 unfilled, else the pass that filled it (boxes: 1)
    std::vector<std::size_t> front, next;
    for (std::size_t k = 0; k < n; ++k)
        if (boxMask[k] == 2) {
            pass[k] = 1;
            front.push_back(k);
        }
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    std::vector<std::uint8_t> queued(n, 0);
    for (int current = 2; !front.empty(); ++current) {
        next.clear();
        for (const std::size_t k : front) {
            const int x = static_cast<int>(k % size), y = static_cast<int>(k / size);
            for (int d = 0; d < 4; ++d) {
                const int nx = x + dx[d], ny = y + dy[d];
                if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                const std::size_t t = static_cast<std::size_t>(ny) * size + nx;
                // A gap pixel often touches several front pixels; the queued mark keeps it from
                // entering the list twice.
                if (pass[t] || queued[t]) continue;
                queued[t] = 1;
                next.push_back(t);
            }
        }
        for (const std::size_t t : next) {
            const int x = static_cast<int>(t % size), y = static_cast<int>(t / size);
            for (int d = 0; d < 4; ++d) {
                const int nx = x + dx[d], ny = y + dy[d];
                if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                const std::size_t s = static_cast<std::size_t>(ny) * size + nx;
                // Neighbours queued in this same pass still have pass 0 and are skipped, so the
                // result does not depend on the order of the list. A one pixel gap between two
                // boxes takes the left box's value.
                if (!pass[s] || pass[s] >= current) continue;
                indices[t] = indices[s];
                opacity[t] = opacity[s];
                if (normals) normals[t] = normals[s];
                break;
            }
        }
        // Marked only after the whole list has its values, so that this pass cannot feed on
        // itself.
        for (const std::size_t t : next) pass[t] = current;
        front.swap(next);
    }
}

// Writes each text as bits along one edge: a set bit gives the edge pixel another palette index
// than its inner neighbour, a clear bit gives it the same one. Every edge pixel of a stamped line
// is overwritten, also beyond the end of the text. Lines share corner pixels, where the later line
// wins.
void stampPage(int size, const std::uint8_t* palette, std::uint8_t* indices, std::uint8_t* opacity,
               const char* const texts[4]) {
    // Each line: its first pixel, step along it, step to the inner neighbour; and its text.
    struct SLine {
        int x, y, stepX, stepY, innerX, innerY;
    };
    // In the order of texts: top row, left column, right column, bottom row.
    const SLine lines[4] = {{0, 0, 1, 0, 0, 1},
                            {0, 0, 0, 1, 1, 0},
                            {size - 1, 0, 0, 1, -1, 0},
                            {0, size - 1, 1, 0, 0, -1}};
    // A page one pixel wide has no inner neighbour to copy from.
    if (size < 2) return;
    for (int l = 0; l < 4; ++l) {
        // Small pages get the bottom line alone.
        if (l < 3 && size < 32) continue;
        const char* text = texts[l] ? texts[l] : "";
        const std::size_t chars = std::strlen(text);
        const SLine& line = lines[l];
        for (int k = 0; k < size; ++k) {
            const int x = line.x + line.stepX * k, y = line.y + line.stepY * k;
            const std::size_t at = static_cast<std::size_t>(y) * size + x;
            const std::size_t inner = static_cast<std::size_t>(y + line.innerY) * size + (x + line.innerX);
            const std::size_t c = static_cast<std::size_t>(k) / 8;
            // Eight pixels per character, lowest bit first: 'A' is 0x41, so pixels 0 and 6 of its
            // eight are set. A page of 64 has room for 8 characters, and the rest is cut off.
            const bool bit = c < chars && (static_cast<unsigned char>(text[c]) >> (k % 8) & 1);
            indices[at] = bit ? static_cast<std::uint8_t>(nearestOtherColour(palette, indices[inner])) : indices[inner];
            opacity[at] = opacity[inner];
        }
    }
}

bool writePages(const SCramTexParams& params, int square, char* errorText) {
    std::vector<SCramEntry>& entries = state().entries;
    const int pages = compactPages();
    // Stays 0 if naming fails, so no stale page count is left behind.
    state().pagesUsed = 0;
    if (!namePages(params, pages, errorText)) return false;
    state().pagesUsed = pages;
    const int size = params.pageSize;
    // The larger side is used, so a layout smaller than the page is never enlarged.
    const int S = std::max(square, size);
    state().pageSize = size;
    for (SCramEntry& e : entries) {
        // With S 2048 and a page of 256, a placed width of 100 becomes 12.5 and rounds to 13. Tiny
        // textures keep at least one pixel.
        e.pageWidth = std::max(1, static_cast<int>(e.placedWidth * static_cast<double>(size) / S + 0.5));
        e.pageHeight = std::max(1, static_cast<int>(e.placedHeight * static_cast<double>(size) / S + 0.5));
        e.pageX = std::min(size - 1, static_cast<int>(e.x * static_cast<double>(size) / S + 0.5));
        e.pageY = std::min(size - 1, static_cast<int>(e.y * static_cast<double>(size) / S + 0.5));
    }
    for (int p = 0; p < pages; ++p) {
        SImageHolder colour, normal, quantised;
        if (!allocPage(colour.image, size, 32) || !allocPage(normal.image, size, 32)) GTFO("Out of memory");
        double total = 0, done = 0;
        for (const SCramEntry& e : entries)
            if (e.page == p) total += static_cast<double>(e.placedWidth) * e.placedHeight;
        display().openProgress("Sampling down TrueColor images into cram...");
        bool hasNormals = false;
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(size) * size, 0);
        for (const SCramEntry& e : entries) {
            if (e.page != p) continue;
            SImageHolder source;
            loadOrDie(source.image, e.name);
            // The layout was made from the size recorded in the entry, so a file of another size
            // would be sampled at the wrong places.
            if (source.image.width != e.width || source.image.height != e.height)
                GTFO("%s: image size mismatch on 2nd pass!", e.name);
            SImageFile& img = source.image;
            // A texture whose alpha is 0 in every pixel is taken as having no opacity information
            // and is made opaque. One pixel with alpha is enough to keep the alpha as it is.
            bool clear = true;
            for (int y = 0; y < img.height && clear; ++y)
                for (int x = 0; x < img.width && clear; ++x) clear = (imagePixel(img, x, y) >> 24) == 0;
            resampleInto(colour.image, e, e.width, e.height, [&](double u0, double v0, double u1, double v1) {
                const std::uint32_t c = imageAreaAverage(img, u0, v0, u1, v1);
                return clear ? c | 0xFF000000u : c;
            });
            int x1 = 0, y1 = 0;
            pageBox(e, x1, y1);
            // Position and size are rounded separately, so a box can end past the page: at S 2048
            // and page size 256, x 12 gives 2 and width 2036 gives 255, ending at 257. The mask
            // must stop at the page edge.
            for (int y = e.pageY; y < std::min(y1, size); ++y)
                for (int x = e.pageX; x < std::min(x1, size); ++x) {
                    mask[static_cast<std::size_t>(y) * size + x] = 2;
                    // Textures without a bump map get a flat normal and the default gloss, since
                    // their neighbours on the page may still need a normal page.
                    if (!e.bumpName[0]) putImagePixel(normal.image, x, y, argb(params.gloss & 255, 128, 128, 255));
                }
            if (e.bumpName[0]) {
                SImageHolder height, normals;
                loadOrDie(height.image, e.bumpName);
                // Normals are computed at the bump map's full size and then averaged, which
                // shortens them; renormalised restores the length. The bump map may differ in size
                // from the colour texture because its own width and height are used.
                if (!buildNormalImage(height.image, e.rotated != 0, normals.image)) GTFO("Out of memory");
                const SImageFile& n = normals.image;
                resampleInto(normal.image, e, n.width, n.height, [&](double u0, double v0, double u1, double v1) {
                    return renormalised(imageAreaAverage(n, u0, v0, u1, v1));
                });
                hasNormals = true;
            }
            done += static_cast<double>(e.placedWidth) * e.placedHeight;
            display().advanceProgress(done, total);
        }
        display().closeProgress();
        saveTrueColour(colour.image, "Saving 32-bit cram to %s...", "$$cram$$.tga");
        if (hasNormals)
            saveTrueColour(normal.image, "Saving 32-bit bump/gloss cram to %s...", "$$cram_bump$$.tga");
        else
            state().pages[p].bumpName[0] = 0;

        display().showStatus("Performing color quantization");
        if (!allocPage(quantised.image, size, 8)) GTFO("Out of memory");
        char reason[256] = {};
        if (!convertImage(colour.image, quantised.image, reason)) GTFO("%s", reason);
        SImageFile& q = quantised.image;
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(size) * size), opacity(indices.size());
        std::vector<std::uint32_t> normalPixels(hasNormals ? indices.size() : 0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::size_t k = static_cast<std::size_t>(y) * size + x;
                indices[k] = q.pixels[static_cast<std::ptrdiff_t>(y) * q.pitch + x];
                opacity[k] = q.alpha ? q.alpha[static_cast<std::ptrdiff_t>(y) * q.alphaPitch + x] : 255;
                if (hasNormals) normalPixels[k] = imagePixel(normal.image, x, y);
            }
        // The fill comes before the stamp. Done afterwards it would overwrite stamped pixels that
        // lie in gaps.
        if (params.floodFill) {
            display().showStatus("Floodfilling gaps between images for bilinear filtering");
            floodFillGaps(size, mask, indices.data(), opacity.data(), hasNormals ? normalPixels.data() : nullptr);
        }
        const char* texts[4] = {"VizoVor AZ", state().pages[p].name, "Zylvane", buildDate()};
        stampPage(size, q.palette, indices.data(), opacity.data(), texts);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::size_t k = static_cast<std::size_t>(y) * size + x;
                q.pixels[static_cast<std::ptrdiff_t>(y) * q.pitch + x] = indices[k];
                // When the quantised image has no alpha plane, the opacity array was only a
                // working copy of 255s.
                if (q.alpha) q.alpha[static_cast<std::ptrdiff_t>(y) * q.alphaPitch + x] = opacity[k];
                if (hasNormals) putImagePixel(normal.image, x, y, normalPixels[k]);
            }
        // A failure ends the run here; pages already written stay on disk.
        if (!writePage(q, state().pages[p].name, errorText)) return false;
        if (hasNormals && !writePage(normal.image, state().pages[p].bumpName, errorText)) return false;
    }
    flushTextureCache();
    return true;
}

}  // namespace cram

// Converts a texture coordinate to its place on the page, in place. It is the counterpart of
// resampleInto and must turn boxes the same way. Box 10,20 with pageWidth 8, pageHeight 4 and page
// size 64, turned: u 0.5, v 0.25 over a full 0..1 range gives a 4, b 1, hence 13/64 and 24/64.
void fixupCramUV(int index, float& u, float& v) {
    const SCramEntry* e = cramEntry(index);
    const int size = cram::state().pageSize;
    // An unknown entry, a page size not yet set or an empty source range leaves u and v as they
    // were; the range is divided by below.
    if (!e || size <= 0 || e->pageWidth <= 0 || e->uMax <= e->uMin || e->vMax <= e->vMin) return;
    // Coordinates outside the source box are pulled to its edge, or they would land on another
    // texture's pixels.
    const float cu = std::clamp(u, e->uMin, e->uMax), cv = std::clamp(v, e->vMin, e->vMax);
    const float a = (cu - e->uMin) / (e->uMax - e->uMin) * static_cast<float>(e->pageWidth);
    const float b = (cv - e->vMin) / (e->vMax - e->vMin) * static_cast<float>(e->pageHeight);
    float ru, rv;
    if (e->rotated) {
        ru = static_cast<float>(e->pageX + e->pageHeight) - b;
        rv = static_cast<float>(e->pageY) + a;
    } else {
        ru = static_cast<float>(e->pageX) + a;
        rv = static_cast<float>(e->pageY) + b;
    }
    ru /= static_cast<float>(size);
    rv /= static_cast<float>(size);
    // A deviation up to 0.001 is accepted as rounding and clamped below.
    if (ru > 1.001f || ru < -0.001f || rv > 1.001f || rv < -0.001f) {
        GTFO("fixupCramUV - UV out of range: %f, %f", static_cast<double>(ru), static_cast<double>(rv));
        return;
    }
    u = std::clamp(ru, 0.0f, 1.0f);
    v = std::clamp(rv, 0.0f, 1.0f);
}
