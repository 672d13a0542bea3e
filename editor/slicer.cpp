/*
 * Cuts source images and an elevation raster into the 64 by 64 subtiles of each globe tile and
 * hands the results to the terrain engine. runSlicer walks the globe tiles of the job's rectangle,
 * and sliceGlobeTile takes each through textures, elevations, saving and far textures.
 * textureStage runs sliceSubtile on every overlapping subtile, which samples the source images
 * through CSliceImage and writes palette textures or water files. Dialogs, the airport search and
 * pod building go through a replaceable CSlicerServices. The abort flag and the counters are
 * globals that runSlicer resets, so one run must end before another begins.
 */
#include "editor/slicer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/navdb/database.h"
#include "core/sim/airport.h"
#include "core/sim/modelobject.h"
#include "core/sim/worldobject.h"
#include "core/terrain/globe.h"
#include "core/terrain/groundgrid.h"
#include "core/terrain/tiling.h"
#include "engine/texturecache.h"
#include "platform/atomicfile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shape/edtools.h"
#include "shape/filemanager.h"
#include "support/filelookup.h"
#include "support/tag.h"

// Tallies of the latest run. They are cleared when a run starts and not when it ends, so they can
// be read afterwards.
SSliceCounters gSliceCounters;

// ---- services ----

void CSlicerServices::showMessage(const char* text) {
    // The text goes in as an argument and not as the format, so a '%' in a file name is shown as
    // it is. Without editor tools the message is dropped.
    if (gEdTools) gEdTools->showMessage("%s", text);
}
void CSlicerServices::openProgress(const char* title) {
    if (gEdTools) gEdTools->openPercentageWindow(title, kEdProgressTextLine);
}
void CSlicerServices::updateProgress(double done, double total, const char* text) {
    if (gEdTools) gEdTools->updatePercentageWindow(done, total, text);
}
void CSlicerServices::closeProgress() {
    if (gEdTools && gEdTools->windowCount() > 0) gEdTools->closeWindow();
}
void CSlicerServices::showScreenText(const char* text, bool below) {
    if (gEdTools) gEdTools->showStatus(below ? "\n%s" : "%s", text);
}
bool CSlicerServices::escapePressed() { return gEdTools && CEditorTools::wasPressed(0x01); }
std::vector<SSliceAirport> CSlicerServices::airportsInGlobeTile(int x, int z) {
    std::vector<SSliceAirport> out;
    CDatabase database("airport", "aprtglob", 0, makeTag("aprt"), nullptr, 0);
    if (!database.isOpen()) return out;
    char key[16];
    // The search key is three digits for each coordinate: tile (12,7) is looked up as "012007",
    // and the search gets its length of 6.
    std::snprintf(key, sizeof key, "%03d%03d", x, z);
    SAirportRecordArray records(database, database.search(key, 6, 0));
    for (int i = 0; i < records.count(); ++i) {
        CAirport airport(records.at(i));
        // A missing name or key becomes an empty string, because a std::string must not be built
        // from a null pointer.
        SSliceAirport a{airport.name.text() ? airport.name.text() : "", airport.key.text() ? airport.key.text() : "", {}, {},
                        airport.elevation};
        sliceLog("Loading taxiway model set for %s (%s).", a.name.c_str(), a.id.c_str());
        airport.loadTaxiwayModels();
        airport.extendBoundsByTaxiways();
        // These three merely receive what getBounds also returns. The height that is kept is the
        // airport's own, copied above.
        SPosition se, nw;
        std::int32_t elevation = 0;
        airport.getBounds(a.extentSouthWest, se, nw, a.extentNorthEast, elevation);
        out.push_back(std::move(a));
    }
    return out;
}
void CSlicerServices::buildPod(const char* responsePath) {
    CZylFileManager manager;
    manager.buildFromResponseFile(responsePath, 0, 1);
}

namespace {

CSlicerServices gDefaultSlicerServices;
// Never null: setSlicerServices puts the default object back when it is given null, so
// slicerServices can dereference it without a test.
CSlicerServices* gSlicerServices = &gDefaultSlicerServices;

// Set in textureStage once Escape has been seen. The loops and later steps test it, and it stays
// set until the next runSlicer.
bool gSliceAborted = false;

// Serves both as the colour white and as the mask for the 24 colour bits of a pixel.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// sliceSubtile takes a file as finished when its size is exactly the expected one, so this result
// is compared for equality.
std::int32_t fileSizeOf(const char* name) { return getFileSize("", name); }

void deleteNamed(const char* name) {
    std::string disk;
    if (platform::resolvePath(name, disk)) std::remove(disk.c_str());
}

// The parent folder is made first, as the tile's folder lies in it. Tile (12,7) gets
// "DATA\D012007".
void makeTileFolders(int x, int z) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "DATA\\D%03d%03d", x, z);
    std::string disk;
    if (platform::resolvePath("Data", disk)) platform::makeFolder(disk);
    if (platform::resolvePath(folder, disk)) platform::makeFolder(disk);
}

// A plain subtraction fails across the zero meridian: 0.5 minus 359.5 degrees would give -359
// instead of 1. Callers read the sign of the wrapped result as east or west.
double lonDifference(const SPosition& a, const SPosition& b) { return wrapLongitude(a.longitude.value - b.longitude.value); }

// Colour quantisation by median cut over the distinct colours, each weighted by its count:
// the palette and each pixel's index.
void quantise(const std::vector<std::uint32_t>& pixels, int colours, std::vector<std::uint8_t>& indices,
              std::array<std::uint8_t, 768>& palette) {
    struct SColour {
        std::uint32_t rgb;
        std::uint32_t count;
    };
    // Sorting a copy brings equal colours together, so one pass counts them while the caller's
    // pixels keep their order.
    std::vector<std::uint32_t> sorted(pixels);
    std::sort(sorted.begin(), sorted.end());
    std::vector<SColour> distinct;
    for (std::uint32_t p : sorted) {
        if (distinct.empty() || distinct.back().rgb != p) distinct.push_back({p, 0});
        ++distinct.back().count;
    }
    struct SBox {
        std::size_t first, last;  // into distinct
    };
    std::vector<SBox> boxes{{0, distinct.size()}};
    const auto channel = [](std::uint32_t p, int c) { return static_cast<int>((p >> (16 - 8 * c)) & 255); };
    // Each round splits the box with the widest spread in a single channel. The comparison is
    // strict, so on a tie the earlier box and the earlier channel win.
    while (static_cast<int>(boxes.size()) < colours) {
        int best = -1, bestChannel = 0, bestRange = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].last - boxes[b].first < 2) continue;
            for (int c = 0; c < 3; ++c) {
                int lo = 255, hi = 0;
                for (std::size_t i = boxes[b].first; i < boxes[b].last; ++i) {
                    lo = std::min(lo, channel(distinct[i].rgb, c));
                    hi = std::max(hi, channel(distinct[i].rgb, c));
                }
                if (hi - lo > bestRange) best = static_cast<int>(b), bestChannel = c, bestRange = hi - lo;
            }
        }
        // No box has two different colours left, so the image has fewer colours than the palette
        // has entries. The rest of the palette stays black.
        if (best < 0) break;
        SBox& box = boxes[static_cast<std::size_t>(best)];
        const auto first = distinct.begin() + static_cast<long>(box.first);
        const auto last = distinct.begin() + static_cast<long>(box.last);
        // Only this box's own stretch of the list is reordered, so the index ranges of the other
        // boxes still hold.
        std::sort(first, last, [&](const SColour& a, const SColour& b) {
            return channel(a.rgb, bestChannel) < channel(b.rgb, bestChannel);
        });
        // Split where half the box's pixels lie on each side.
        std::uint64_t total = 0, running = 0;
        for (auto it = first; it != last; ++it) total += it->count;
        // Starting one past the first colour and stopping before the last leaves at least one
        // colour on each side. With counts 1, 1 and 10 the split falls after the second colour.
        std::size_t middle = box.first + 1;
        for (std::size_t i = box.first; i + 1 < box.last; ++i) {
            running += distinct[i].count;
            middle = i + 1;
            if (running * 2 >= total) break;
        }
        // The upper half is copied and the old box shortened before push_back, which may move the
        // vector and leave the reference dangling.
        const SBox upper{middle, box.last};
        box.last = middle;
        boxes.push_back(upper);
    }
    palette.fill(0);
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        // A palette entry is the mean of its box weighted by pixel count, with the fraction
        // dropped: three pixels of 10 and one of 20 give 50 / 4 = 12.
        std::uint64_t sum[3] = {}, n = 0;
        for (std::size_t i = boxes[b].first; i < boxes[b].last; ++i) {
            n += distinct[i].count;
            for (int c = 0; c < 3; ++c) sum[c] += static_cast<std::uint64_t>(channel(distinct[i].rgb, c)) * distinct[i].count;
        }
        for (int c = 0; c < 3; ++c) palette[b * 3 + static_cast<std::size_t>(c)] = n ? static_cast<std::uint8_t>(sum[c] / n) : 0;
    }
    // Each distinct colour's nearest palette entry, then every pixel by lookup.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> nearest(distinct.size());
    for (std::size_t d = 0; d < distinct.size(); ++d) {
        long bestDistance = -1;
        nearest[d].first = distinct[d].rgb;
        // All boxes are searched and not just the colour's own, since the mean of a neighbouring
        // box can lie closer.
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            long e2 = 0;
            for (int c = 0; c < 3; ++c) {
                const long e = channel(distinct[d].rgb, c) - palette[b * 3 + static_cast<std::size_t>(c)];
                e2 += e * e;
            }
            if (bestDistance < 0 || e2 < bestDistance) bestDistance = e2, nearest[d].second = static_cast<std::uint8_t>(b);
        }
    }
    // The box splits left the distinct colours out of numeric order, and the binary search below
    // needs them sorted. Every pixel has an entry, as the list was built from the same pixels, so
    // the search result can be used without a test.
    std::sort(nearest.begin(), nearest.end());
    indices.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        indices[i] = std::lower_bound(nearest.begin(), nearest.end(), std::make_pair(pixels[i], std::uint8_t{0}))->second;
}

// An output replaced whole: a slice stopped by a kill or a full disk leaves no cut tile that
// a later run told to keep what exists would take as done.
bool replaceNamed(const char* name, const void* bytes, std::size_t count) {
    std::string disk;
    return diskPathForWriting("", name, disk) &&
           platform::replaceFile(disk, std::string_view(static_cast<const char*>(bytes), count));
}

bool writeTarga(const char* name, const std::uint32_t* pixels, int size) {
    // The vector starts zeroed, so header bytes that are not set below are 0. One of them is the
    // descriptor, and with it at 0 the first row in the file counts as the bottom row. When
    // convertTargaToRaw reads the file back, its row 0 is therefore the last row of this buffer.
    std::vector<std::uint8_t> bytes(18 + static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 3);
    std::uint8_t* header = bytes.data();
    header[2] = 2;
    // Width and height are stored low byte first: 256 becomes 0 and 1.
    header[12] = static_cast<std::uint8_t>(size & 255);
    header[13] = static_cast<std::uint8_t>(size >> 8);
    header[14] = header[12];
    header[15] = header[13];
    header[16] = 24;
    std::uint8_t* out = bytes.data() + 18;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = pixels[y * size + x];
            *out++ = static_cast<std::uint8_t>(p);
            *out++ = static_cast<std::uint8_t>(p >> 8);
            *out++ = static_cast<std::uint8_t>(p >> 16);
        }
    }
    return replaceNamed(name, bytes.data(), bytes.size());
}

// The intermediate Targa read back whole and turned into the RAW indices and ACT palette.
bool convertTargaToRaw(const char* targa, const char* raw, const char* act, int bits) {
    CSliceImage image;
    if (!image.open(targa)) return false;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels[static_cast<std::size_t>(y * image.width() + x)] = image.pixel(x, y);
    // The file is closed as soon as its pixels are copied, since writeTexture deletes it right
    // after the conversion.
    image.close();
    // Any depth other than 5, 7 or 8 gives 64 colours, the configured default of 6 included. The
    // RAW file holds one byte per pixel whatever the depth, so its size depends on the image size
    // alone.
    const int colours = bits == 5 ? 32 : bits == 7 ? 128 : bits == 8 ? 256 : 64;
    std::vector<std::uint8_t> indices;
    std::array<std::uint8_t, 768> palette{};
    quantise(pixels, colours, indices, palette);
    // the palette first: a texture whose indices are there is taken as done
    return replaceNamed(act, palette.data(), palette.size()) && replaceNamed(raw, indices.data(), indices.size());
}

bool writeBytes(const char* name, const std::uint8_t* bytes, std::size_t count) {
    return replaceNamed(name, bytes, count);
}

// The source images of one globe tile, opened by textureStage and shared by all its subtiles, so
// that rows already read serve neighbouring cells.
struct SSliceImages {
    CSliceImage day, water, night;
};

// What the passes of one subtile need. The pointers borrow objects that live in textureStage or
// its caller, so a job must not outlive the loop step that made it.
struct SSubtileJob {
    int x, z, c, r;
    const SSliceSettings* settings;
    SSliceImages* images;
    SPosition cellSW, cellNE;
    // Folder and subtile number, to which fileName adds a tail. Subtile column 3, row 2 of tile
    // (12,7) has the base "DATA\d012007\07281FF3".
    char base[48];
    char number[9];
    // Shared scratch space of 256 by 256 pixels; a 128 pass uses its first 16384 entries.
    std::vector<std::uint32_t>* buffer;
};

void fileName(char (&out)[64], const SSubtileJob& job, const char* tail) {
    std::snprintf(out, sizeof out, "%s%s", job.base, tail);
}

void handOver(const SSubtileJob& job, const char* name) {
    sliceLog("\tAssigning tile (%s) to terrain engine at location (%d,%d)", name, job.c, job.r);
    // This hands over a texture name without elevation samples. elevationStage makes the opposite
    // call, with samples and no name.
    CGlobe::assignSubtile(name, nullptr, 0, job.x, job.z, job.c, job.r);
    ++gSliceCounters.handedOver;
}

void handOverAllWater(const SSubtileJob& job) {
    char name[64];
    // A cell that is all water needs no day textures, so those of both sizes are removed,
    // including any left by an earlier run.
    for (const char* tail : {"4.RAW", "4.ACT", "5.RAW", "5.ACT"}) {
        fileName(name, job, tail);
        deleteNamed(name);
    }
    char water[24];
    // The name passed to the engine has neither the folder nor the size digit that the files on
    // disk carry.
    std::snprintf(water, sizeof water, "%sW.RAW", job.number);
    handOver(job, water);
}

void handOverDay(const SSubtileJob& job) {
    char day[24];
    std::snprintf(day, sizeof day, "%s.RAW", job.number);
    handOver(job, day);
}

void samplePass(SSubtileJob& job, CSliceImage& image, int size, bool bilinear) {
    const SSliceSettings& s = *job.settings;
    sliceLog("\tReading texture pixels from source image (start).");
    sampleSubtilePixels(image, s.textureLowerLeft, s.textureUpperRight, job.cellSW, job.cellNE, size, bilinear,
                        job.buffer->data());
    // These lines log no work of their own. The borders are already in the sampled grid, whose
    // outer 8 pixels reach beyond the cell.
    sliceLog("\tCreating horizontal borders (start).");
    sliceLog("\tCreating horizontal borders (end).");
    sliceLog("\tCreating vertical borders (start).");
    sliceLog("\tCreating vertical borders (end).");
    sliceLog("\tReading texture pixels from source image (end).");
    // Counts the passes that read a source image. Passes satisfied by existing files do not reach
    // this point.
    ++gSliceCounters.sampledPasses;
}

bool writeTexture(const SSubtileJob& job, int size, const char* stem) {
    char targa[64], raw[64], act[64], tail[16];
    std::snprintf(tail, sizeof tail, "%s.TGA", stem);
    fileName(targa, job, tail);
    std::snprintf(tail, sizeof tail, "%s.RAW", stem);
    fileName(raw, job, tail);
    std::snprintf(tail, sizeof tail, "%s.ACT", stem);
    fileName(act, job, tail);
    sliceLog("\tWriting texture data (%s) to disk.", targa);
    if (!writeTarga(targa, job.buffer->data(), size)) return false;
    sliceLog("\tConverting TGA image (%s) to RAW/ACT file (%d bits).", targa, job.settings->colorDepth);
    const bool ok = convertTargaToRaw(targa, raw, act, job.settings->colorDepth);
    // The Targa is an intermediate file and goes away whether or not the conversion succeeded.
    deleteNamed(targa);
    return ok;
}

// The five passes of one subtile; true when any of them counts as work done.
bool sliceSubtile(SSubtileJob& job) {
    const SSliceSettings& s = *job.settings;
    bool work = false;
    // Set when the mask shows only land, so that the second water pass is left out.
    bool toDay = false;
    for (int pass = 0; pass < 5; ++pass) {
        const bool waterPass = pass < 2, nightPass = pass == 4;
        if (waterPass && (!s.createWater || toDay)) continue;
        if (nightPass && !s.createNight) continue;
        const int size = pass == 0 || pass == 2 ? 256 : 128;
        const char suffix = pass == 1 || pass == 3 ? '4' : '5';
        // The clearing matters: sampling can return without writing a pixel, and the forced water
        // case below relies on the buffer being black.
        std::fill(job.buffer->begin(), job.buffer->end(), 0u);
        std::vector<std::uint32_t>& px = *job.buffer;
        const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
        char name[64], tail[16];
        if (waterPass) {
            char opa[64], marker[64];
            std::snprintf(tail, sizeof tail, "%c.OPA", suffix);
            fileName(opa, job, tail);
            std::snprintf(tail, sizeof tail, "%cW.RAW", suffix);
            fileName(marker, job, tail);
            if (s.keepExisting) {
                sliceLog("\tChecking for existing opacity map %s", opa);
                // An opacity map has one byte per pixel, so a finished one is 65536 or 16384 bytes
                // long.
                if (fileSizeOf(opa) == static_cast<std::int32_t>(count)) {
                    sliceLog("\tOpacity map %s already exists...skipping.", opa);
                    handOverDay(job);
                    work = true;
                    continue;
                }
                sliceLog("\tChecking for existing water tile %s", marker);
                // An all-water cell is recorded by a one-byte file in place of a texture. This
                // size is tested again in the low-resolution and night passes.
                if (fileSizeOf(marker) == 1) {
                    sliceLog("\tWater tile %s already exists...skipping.", marker);
                    handOverAllWater(job);
                    work = true;
                    // With the second water pass settled the cell is finished, and the day and
                    // night passes are not run.
                    if (pass == 1) return work;
                    continue;
                }
            }
            fileName(name, job, "5W.RAW");
            // If the 256 size was found to be pure water, nothing is sampled and the black buffer
            // falls into the water branch below. Otherwise the coarser sampling could judge the
            // same cell differently.
            if (pass == 1 && fileSizeOf(name) == 1) {
                sliceLog("\tHigh res water tile detected; forcing low res water tile to match.");
            } else {
                samplePass(job, job.images->water, size, false);
            }
            // In the mask white is land and black is water. The tests cover only the pixels of
            // this pass's size and ignore the top byte of each.
            const bool white = std::all_of(px.begin(), px.begin() + static_cast<long>(count),
                                           [](std::uint32_t p) { return (p & kWhite) == kWhite; });
            const bool black = std::all_of(px.begin(), px.begin() + static_cast<long>(count),
                                           [](std::uint32_t p) { return (p & kWhite) == 0; });
            if (white) {
                sliceLog("\tNo water exists on this tile...moving to texturing stage.");
                toDay = true;
            } else if (black) {
                // With pureWater off an all-black cell gets no water file and goes on to the day
                // passes.
                if (s.pureWater) {
                    const std::uint8_t zero = 0;
                    writeBytes(marker, &zero, 1);
                    handOverAllWater(job);
                    work = true;
                    if (pass == 1) return work;
                }
            } else {
                std::vector<std::uint8_t> map(count);
                for (std::size_t i = 0; i < count; ++i) {
                    // A mixed cell stores the mean of the three channels as its opacity: 0x0A141E
                    // gives (10 + 20 + 30) / 3 = 20.
                    const std::uint32_t p = px[i] & kWhite;
                    map[i] = p == kWhite ? 255
                                         : static_cast<std::uint8_t>(((p >> 16) + ((p >> 8) & 255) + (p & 255)) / 3);
                }
                sliceLog("\tWriting water OPA file (%s) to disk.", opa);
                writeBytes(opa, map.data(), map.size());
            }
            continue;
        }
        if (!nightPass) {
            std::snprintf(tail, sizeof tail, "%c.RAW", suffix);
            fileName(name, job, tail);
            if (s.keepExisting) {
                sliceLog("\tChecking for existing texture %s", name);
                // The RAW file is written after its palette, so its full size shows that the pair
                // is complete.
                if (fileSizeOf(name) == static_cast<std::int32_t>(count)) {
                    sliceLog("\tTexture %s already exists...skipping.", name);
                    handOverDay(job);
                    work = true;
                    continue;
                }
            }
            samplePass(job, job.images->day, size, true);
            const char stem[2] = {suffix, 0};
            writeTexture(job, size, stem);
            handOverDay(job);
            work = true;
            continue;
        }
        // Night textures are written to disk but not handed to the engine here, unlike the day and
        // water ones.
        fileName(name, job, "5N.RAW");
        if (s.keepExisting) {
            sliceLog("\tChecking for existing night tile %s", name);
            if (fileSizeOf(name) == static_cast<std::int32_t>(count)) {
                sliceLog("\tNight tile %s already exists...skipping.", name);
                work = true;
                continue;
            }
        }
        fileName(name, job, "5W.RAW");
        // The one-byte marker can come from an earlier run while this one has water turned off.
        if (fileSizeOf(name) == 1) {
            sliceLog("\tNight lights detected on pure water tile...skipping.");
            continue;
        }
        samplePass(job, job.images->night, size, true);
        const auto lit = static_cast<std::size_t>(std::count_if(
            px.begin(), px.begin() + static_cast<long>(count), [](std::uint32_t p) { return (p & kWhite) != 0; }));
        // The cutoff is a share of the pixels, borders included, that are not black. At 0.2 a 128
        // tile has 16384 * 0.2 = 3276.8, so 3276 lit pixels are enough. An entirely dark tile is
        // dropped even with a cutoff of 0.
        if (lit == 0) {
            sliceLog("\tNo night lights on this tile...skipping.");
        } else if (lit < static_cast<std::size_t>(static_cast<double>(count) * s.nightCutoff)) {
            sliceLog("\tNight lights do not meet minimum light coverage...skipping.");
        } else {
            writeTexture(job, size, "5N");
            work = true;
        }
    }
    return work;
}

// Subtiles are numbered across the whole globe, 64 to a tile. Column 5, row 3 of tile (2,1) runs
// from corner (133,67) to (134,68). Neighbours share corners, so no gap can open between them.
void subtileCorners(int x, int z, int c, int r, SPosition& sw, SPosition& ne) {
    sw = CGlobe::detailCorner(64 * x + c, 64 * z + r);
    ne = CGlobe::detailCorner(64 * x + c + 1, 64 * z + r + 1);
}

// A save that failed is logged as such: the slice's heights would be lost at the next run.
void saveTerrain(const char* before, const char* after) {
    sliceLog("%s", before);
    if (CGroundGrid::saveTerrainData())
        sliceLog("%s", after);
    else
        sliceLog("Terrain data could not be saved to disk.");
}

void clearGlobeFlag() {
    if (globe) globe->clearFlags(1);
}

// False when the globe tile ends here: a source image is missing, no subtile overlaps, or
// no work was done.
bool textureStage(int x, int z, const SSliceSettings& s) {
    CSlicerServices& ui = slicerServices();
    SSliceImages images;
    char text[400];
    if (!images.day.open(s.textureFile)) {
        std::snprintf(text, sizeof text, "Source image (%s) not found or incorrect format.", s.textureFile);
        ui.showMessage(text);
        return false;
    }
    if (s.createWater && !images.water.open(s.waterFile)) {
        std::snprintf(text, sizeof text, "Source water image (%s) not found or incorrect format.", s.waterFile);
        ui.showMessage(text);
        return false;
    }
    if (s.createNight && !images.night.open(s.nightFile)) {
        std::snprintf(text, sizeof text, "Source night image (%s) not found or incorrect format.", s.nightFile);
        ui.showMessage(text);
        return false;
    }
    // A first walk counts the overlapping subtiles, so the progress total is known from the start
    // and stays the same while done and remaining shift.
    int remaining = 0;
    SPosition sw, ne;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) {
            subtileCorners(x, z, c, r, sw, ne);
            if (cellOverlapsRectangle(sw, ne, s.textureLowerLeft, s.textureUpperRight)) ++remaining;
        }
    // This return comes before the progress window is opened, so there is nothing to close.
    if (remaining == 0) return false;
    makeTileFolders(x, z);
    std::snprintf(text, sizeof text, "Creating textures for globe tile %03d,%03d", x, z);
    ui.openProgress(text);
    std::vector<std::uint32_t> buffer(256 * 256);
    bool work = false;
    int done = 0;
    for (int r = 0; r < 64 && !gSliceAborted; ++r) {
        for (int c = 0; c < 64 && !gSliceAborted; ++c) {
            subtileCorners(x, z, c, r, sw, ne);
            if (!cellOverlapsRectangle(sw, ne, s.textureLowerLeft, s.textureUpperRight)) continue;
            std::snprintf(text, sizeof text, "%d tiles remaining...", remaining);
            ui.updateProgress(done, done + remaining, text);
            sliceLog("Processing tile (%d,%d) of globe tile (%d,%d)", c, r, x, z);
            SSubtileJob job{x, z, c, r, &s, &images, sw, ne, {}, {}, &buffer};
            // The number has to be formatted first, because the base name contains it.
            formatSubtileNumber(job.number, x, z, c, r);
            std::snprintf(job.base, sizeof job.base, "DATA\\d%03d%03d\\%s", x, z, job.number);
            // The call stands on the left of the ||. The other way round, the first subtile with
            // work done would keep all later ones from being cut.
            work = sliceSubtile(job) || work;
            ++done;
            --remaining;
            // Escape is read after a subtile is finished, so an abort does not leave one half
            // processed.
            if (ui.escapePressed()) gSliceAborted = true;
        }
    }
    sliceLog("Freeing memory for source image files");
    images.day.close();
    images.water.close();
    images.night.close();
    // With no work done there is no terrain to save, and the false result makes sliceGlobeTile
    // skip the rest of this tile.
    if (!work) {
        ui.closeProgress();
        return false;
    }
    if (!gSliceAborted)
        saveTerrain("Notifying globe to save terrain data to disk.", "Globe successfully saved terrain data to disk.");
    ui.closeProgress();
    return true;
}

std::int16_t readDemSample(std::FILE* f, const SSliceSettings& s, int row, int column) {
    // Corner samples on the north and east edges land one past the raster: kept inside.
    row = std::clamp(row, 0, std::max(0, s.elevationSamplesY - 1));
    column = std::clamp(column, 0, std::max(0, s.elevationSamplesX - 1));
    // The raster is rows of two-byte samples with no header. Row 2, column 3 of a raster 1201 wide
    // lies at (2 * 1201 + 3) * 2 = 4810.
    const long offset = (static_cast<long>(row) * s.elevationSamplesX + column) * 2;
    std::uint8_t bytes[2] = {};
    // A sample that cannot be read counts as height 0 and does not stop the import.
    if (std::fseek(f, offset, SEEK_SET) != 0 || std::fread(bytes, 1, 2, f) != 2) return 0;
    // Samples are signed with the high byte first: 0x01 0x2C is 300.
    return static_cast<std::int16_t>((bytes[0] << 8) | bytes[1]);
}

void elevationStage(int x, int z, const SSliceSettings& s) {
    CSlicerServices& ui = slicerServices();
    char text[400];
    std::snprintf(text, sizeof text, "Importing elevations for globe tile %03d,%03d", x, z);
    sliceLog("%s", text);
    ui.openProgress(text);
    sliceLog("Searching for airports within globe tile (%d,%d).", x, z);
    std::vector<SSliceAirport> airports = ui.airportsInGlobeTile(x, z);
    sliceLog("%d airports located within globe tile (%d,%d)", static_cast<int>(airports.size()), x, z);
    for (SSliceAirport& a : airports) {
        sliceLog("Computing airport extent for %s (%s).", a.name.c_str(), a.id.c_str());
        sliceLog("Averaging airport elevation for %s (%s).", a.name.c_str(), a.id.c_str());
        SPosition centre = a.extentSouthWest;
        centre.latitude = (a.extentSouthWest.latitude + a.extentNorthEast.latitude) / 2;
        // Half of the wrapped difference is added to the western edge, so the centre is also right
        // for an airport that straddles the zero meridian.
        centre.longitude.value = a.extentSouthWest.longitude.value + lonDifference(a.extentNorthEast, a.extentSouthWest) / 2;
        SPosition se = a.extentSouthWest, nw = a.extentNorthEast;
        se.longitude = a.extentNorthEast.longitude;
        nw.longitude = a.extentSouthWest.longitude;
        const double sum = groundAltitudeAt(a.extentSouthWest) + groundAltitudeAt(se) + groundAltitudeAt(a.extentNorthEast) +
                           groundAltitudeAt(nw) + groundAltitudeAt(centre);
        const int average = static_cast<int>(sum * 0.2);
        // The stored airport elevation wins unless the mean of the five ground heights is 200 or
        // more away from it. Against a stored 100, a mean of 299 changes nothing and one of 300
        // replaces it.
        if (std::abs(average - a.elevation) > 199) a.elevation = average;
        sliceLog("Airport elevation is %d for %s (%s).", a.elevation, a.name.c_str(), a.id.c_str());
    }
    std::FILE* f = openFileInFolder("", s.elevationFile, "rb");
    if (!f) {
        std::snprintf(text, sizeof text, "Unable to open DEM file %s.", s.elevationFile);
        ui.showMessage(text);
        ui.closeProgress();
        sliceLog("Freeing airport list from memory.");
        return;
    }
    const double lonSpan = std::fabs(lonDifference(s.elevationUpperRight, s.elevationLowerLeft));
    const double latSpan = std::fabs(s.elevationUpperRight.latitude - s.elevationLowerLeft.latitude);
    // The count is lowered in the loop header, so subtiles skipped by continue are included in the
    // progress.
    int remaining = 4096;
    SPosition sw, ne;
    for (int r = 0; r < 64; ++r) {
        for (int c = 0; c < 64; ++c, --remaining) {
            std::snprintf(text, sizeof text, "%d tiles remaining...", remaining);
            ui.updateProgress(4096 - remaining, 4096, text);
            subtileCorners(x, z, c, r, sw, ne);
            if (!cellOverlapsRectangle(sw, ne, s.elevationLowerLeft, s.elevationUpperRight)) continue;
            sliceLog("Processing DEM data for tile %d,%d.", c, r);
            ++gSliceCounters.demSubtiles;
            const double width = lonDifference(ne, sw), height = ne.latitude - sw.latitude;
            // Nine points a side mark the corners of 8 by 8 cells. The outer points lie on edges
            // shared with the neighbouring subtiles.
            SElevationGrid grid{};
            for (int j = 0; j < 9; ++j) {
                for (int i = 0; i < 9; ++i) {
                    SPosition p = sw;
                    p.latitude = sw.latitude + height * j / 8;
                    p.longitude.value = sw.longitude.value + width * i / 8;
                    const double dx = std::fabs(lonDifference(p, s.elevationLowerLeft));
                    const double dz = std::fabs(p.latitude - s.elevationLowerLeft.latitude);
                    // Columns count from the west and rows from the north, while distances are
                    // measured from the south-west corner. With 1201 rows the southern edge gives
                    // row 1200, and the northern edge gives -1, which readDemSample moves to 0.
                    const int column = lonSpan > 0 ? static_cast<int>(dx / lonSpan * s.elevationSamplesX) : 0;
                    const int row = latSpan > 0 ? static_cast<int>(s.elevationSamplesY - dz / latSpan * s.elevationSamplesY - 1) : 0;
                    grid[j][i] = demMetresToFeet(readDemSample(f, s, row, column));
                }
            }
            bool flattened = false;
            int flatElevation = 0;
            for (int j = 0; j < 8; ++j) {
                for (int i = 0; i < 8; ++i) {
                    SPosition a = sw, b = sw;
                    // These are the corners of one grid cell and not of the subtile, so an airport
                    // flattens just the cells it reaches.
                    a.latitude = sw.latitude + height * j / 8;
                    a.longitude.value = sw.longitude.value + width * i / 8;
                    b.latitude = sw.latitude + height * (j + 1) / 8;
                    b.longitude.value = sw.longitude.value + width * (i + 1) / 8;
                    const SSliceAirport* airport = findAirportAtCell(airports, a, b);
                    if (!airport) continue;
                    sliceLog("\tDEM points fell within airport %s (%s). Flattening to %d feet.", airport->name.c_str(),
                             airport->id.c_str(), airport->elevation);
                    // All four corners take the airport's height, which makes the cell level.
                    // Adjoining cells share corners, so where two airports meet the later cell
                    // wins.
                    grid[j][i] = grid[j][i + 1] = grid[j + 1][i] = grid[j + 1][i + 1] = airport->elevation;
                    flattened = true;
                    flatElevation = airport->elevation;
                }
            }
            const int density = std::max(1, s.subdivideDensity);
            // A flattened subtile gets a level that retains the airport's points, while any other
            // gets the coarsest one within the tolerance. The job's density caps both.
            int level = flattened ? flattenedSubdivisionLevel(grid, flatElevation) : subdivisionLevel(grid, s.subdivideTolerance);
            level = std::min(level, density);
            // The level must divide 8, so other values are rounded down: a density of 5 can leave
            // 5, which becomes 4, and 3 becomes 2.
            if (level != 1 && level != 2 && level != 4 && level != 8) level = level > 4 ? 4 : level > 2 ? 2 : 1;
            // Level 4 means a step of 2 and 5 by 5 samples, which is why level + 1 is passed as
            // the count per side.
            const int step = 8 / level;
            std::vector<double> samples;
            for (int j = 0; j <= 8; j += step)
                for (int i = 0; i <= 8; i += step) samples.push_back(grid[j][i]);
            sliceLog("\tAssigning elevation samples for tile %d,%d.", c, r);
            CGlobe::assignSubtile(nullptr, samples.data(), level + 1, x, z, c, r);
            sliceLog("\tSamples successfully assigned for tile %d,%d.", c, r);
        }
    }
    std::fclose(f);
    ui.closeProgress();
    sliceLog("Freeing airport list from memory.");
}

}  // namespace

// The caller keeps ownership, so a replacement must live until it is replaced itself or reset with
// null.
void setSlicerServices(CSlicerServices* services) { gSlicerServices = services ? services : &gDefaultSlicerServices; }
CSlicerServices& slicerServices() { return *gSlicerServices; }

// Decimal fields keep the numbers apart: row * 64 + column is at most 4095 and fits below the
// 10000 of z. Column 3, row 2 of tile (12,7) is 120070131. The sum is unsigned because a column
// such as 255 takes it past the signed range.
std::uint32_t subtileNumber(int x, int z, int c, int r) {
    return static_cast<std::uint32_t>(x) * 10000000u + static_cast<std::uint32_t>(z) * 10000u +
           static_cast<std::uint32_t>(r) * 64u + static_cast<std::uint32_t>(c);
}

// Eight hex digits hold any 32-bit number, so nothing is cut: 120070131 becomes "07281FF3".
void formatSubtileNumber(char (&out)[9], int x, int z, int c, int r) {
    std::snprintf(out, sizeof out, "%08X", subtileNumber(x, z, c, r));
}

bool cellOverlapsRectangle(const SPosition& cellSW, const SPosition& cellNE, const SPosition& sw, const SPosition& ne) {
    if (cellSW.latitude > ne.latitude || cellNE.latitude < sw.latitude) return false;
    if (lonDifference(cellSW, ne) > 0) return false;
    if (lonDifference(cellNE, sw) < 0) return false;
    return true;
}

void sliceLog(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The log is opened and closed for each line, so what was logged is in the file even if the
    // run ends abruptly. A message over 2047 characters is cut, and a log that cannot be opened is
    // ignored.
    if (std::FILE* f = openFileInFolder("", "slicelog.txt", "a")) {
        std::fprintf(f, "%s\n", text);
        std::fclose(f);
    }
}

int demMetresToFeet(int metres) {
    const int feet = static_cast<int>(metres * 3.2808399);
    // Heights are cut to multiples of 4 feet, towards zero: 101 metres is 331 feet and becomes
    // 328, and -1 metre becomes 0.
    return feet / 4 * 4;
}

// Tries 1, 2 and 4 cells a side and returns the first at which the four corners of each cell
// differ by no more than the tolerance. Only points on that level's step are compared. With a
// tolerance of 500, subtile corners of 100, 200, 300 and 700 rule out level 1. Level 8 uses all
// the points and needs no test.
int subdivisionLevel(const SElevationGrid& grid, int tolerance) {
    for (int level : {1, 2, 4}) {
        const int step = 8 / level;
        bool fits = true;
        for (int j = 0; j < 8 && fits; j += step) {
            for (int i = 0; i < 8 && fits; i += step) {
                const int k[4] = {grid[j][i], grid[j][i + step], grid[j + step][i], grid[j + step][i + step]};
                for (int a = 0; a < 4; ++a)
                    for (int b = a + 1; b < 4; ++b)
                        if (std::abs(k[a] - k[b]) > tolerance) fits = false;
            }
        }
        if (fits) return level;
    }
    return 8;
}

int flattenedSubdivisionLevel(const SElevationGrid& grid, int elevation) {
    // Odd points are sampled only at a step of 1, which is level 8, and points 2 and 6 need a step
    // of 2, which is level 4. A match at row 2, column 3 therefore asks for 8. Points are
    // recognised by height alone, so ground that happens to have the airport's height counts too.
    const auto need = [](int index) { return index % 2 ? 8 : index == 2 || index == 6 ? 4 : index == 0 || index == 4 ? 2 : 1; };
    int level = 1;
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 9; ++i)
            if (grid[j][i] == elevation) level = std::max({level, need(j), need(i)});
    return level;
}

// The extent is widened by one cell on each side, so the cells around an airport are levelled with
// it. The first airport in the list that matches is returned, as a pointer into the vector that is
// valid until the vector changes.
const SSliceAirport* findAirportAtCell(const std::vector<SSliceAirport>& airports, const SPosition& cellSW,
                                       const SPosition& cellNE) {
    const double height = cellNE.latitude - cellSW.latitude;
    const double width = lonDifference(cellNE, cellSW);
    for (const SSliceAirport& a : airports) {
        SPosition sw = a.extentSouthWest, ne = a.extentNorthEast;
        sw.latitude -= height;
        ne.latitude += height;
        sw.longitude.value = wrapLongitudeArcsecPositive(sw.longitude.value - width);
        ne.longitude.value = wrapLongitudeArcsecPositive(ne.longitude.value + width);
        if (cellOverlapsRectangle(cellSW, cellNE, sw, ne)) return &a;
    }
    return nullptr;
}

// Clears the files with these six extensions before a tile is cut again. The RAW, ACT and OPA
// files stay, as the job may ask to keep them. The listing is taken once before anything is
// deleted, and a missing folder means no work.
void deleteDerivedTileFiles(int x, int z) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "data\\d%03d%03d", x, z);
    std::string disk;
    std::vector<platform::FolderEntry> entries;
    if (!platform::resolvePath(folder, disk) || !platform::listFolder(disk, entries)) return;
    for (const char* extension : {".trn", ".typ", ".alt", ".al2", ".tex", ".ref"}) {
        for (const platform::FolderEntry& e : entries) {
            // The length test keeps the pointer to the last four characters inside the name.
            if (!e.status.isFile || e.name.size() < 4) continue;
            if (strcasecmp(e.name.c_str() + e.name.size() - 4, extension) != 0) continue;
            char name[300];
            std::snprintf(name, sizeof name, "%s\\%s", folder, e.name.c_str());
            deleteNamed(name);
        }
    }
}

int listFilesForPod(const char* folder, std::FILE* out) {
    std::string disk;
    std::vector<platform::FolderEntry> entries;
    if (!platform::resolvePath(folder, disk) || !platform::listFolder(disk, entries)) return 0;
    int lines = 0;
    for (const platform::FolderEntry& e : entries) {
        // Following these two entries would make the recursion endless.
        if (e.name == "." || e.name == "..") continue;
        char path[600];
        std::snprintf(path, sizeof path, "%s\\%s", folder, e.name.c_str());
        if (e.status.isFolder) {
            lines += listFilesForPod(path, out);
            continue;
        }
        const char* dot = std::strrchr(e.name.c_str(), '.');
        // Files with these four extensions are left out of the pod and are not counted.
        if (dot && (!strcasecmp(dot, ".s00") || !strcasecmp(dot, ".s01") || !strcasecmp(dot, ".s10") || !strcasecmp(dot, ".s11")))
            continue;
        std::fprintf(out, "%s\n", path);
        ++lines;
    }
    return lines;
}

void writeSliceResponseFile(const std::vector<std::string>& folders, const char* podFile, const char* volumeName) {
    std::FILE* f = openFileInFolder("", "response.txt", "w");
    if (!f) return;
    std::fprintf(f, "podFilename:%s\n", podFile);
    std::fprintf(f, "volumeName:%s\n", volumeName);
    int lines = 0;
    for (const std::string& folder : folders) lines += listFilesForPod(folder.c_str(), f);
    // The file is closed before the build, so that its contents are on disk when the builder opens
    // it.
    std::fclose(f);
    // The two heading lines are not counted, so a slice that left no files builds no pod. The
    // response file is removed in either case.
    if (lines > 0) slicerServices().buildPod("response.txt");
    deleteNamed("response.txt");
}

void sliceGlobeTile(int x, int z, const SPosition& southWest, const SPosition& northEast, const SSliceSettings& s) {
    (void)southWest;
    (void)northEast;
    CSlicerServices& ui = slicerServices();
    gSliceCounters.slicedColumns.push_back(x);
    clearGlobeFlag();
    const SPosition first = CGlobe::globeTileCorner(x, z), second = CGlobe::globeTileCorner(x + 1, z + 1);
    // The view is moved to the middle of the tile before any work starts. runSlicer puts the user
    // object back when the run is over.
    SPosition middle = first;
    middle.latitude = (first.latitude + second.latitude) / 2;
    middle.longitude.value = wrapLongitudeArcsecPositive(first.longitude.value + lonDifference(second, first) / 2);
    if (globe) globe->setViewPosition(middle);
    char text[200];
    std::snprintf(text, sizeof text, "Determining tiles to process for %03d,%03d...", x, z);
    ui.showScreenText(text, false);
    // A false result ends this tile altogether: no elevations, no save and no far textures.
    if (s.createTextures && !textureStage(x, z, s)) return;
    // Needed for jobs without textures, where textureStage has not made the folders.
    makeTileFolders(x, z);
    if (s.createElevations && !gSliceAborted) elevationStage(x, z, s);
    ui.showScreenText("Saving ground tiles to disk...", false);
    // After an abort the terrain is not saved here.
    if (gSliceAborted)
        sliceLog("Slicer aborted!");
    else
        saveTerrain("Notifying terrain engine to save data to disk.", "Terrain data successfully saved to disk.");
    clearGlobeFlag();
    flushTextureCache();  // the sliced files replace what the cache holds
    if (s.createTextures && s.createDistance && !gSliceAborted) {
        SPosition to = first;
        // The far corner lies nine tenths of the way across, which keeps it inside this tile.
        to.latitude = first.latitude + 0.9 * std::fabs(second.latitude - first.latitude);
        to.longitude.value = wrapLongitudeArcsecPositive(first.longitude.value + 0.9 * std::fabs(lonDifference(second, first)));
        std::snprintf(text, sizeof text, "Generating far distance textures for %03d,%03d...", x, z);
        ui.showScreenText(text, false);
        ui.showScreenText("This process can take up to 45 minutes.", true);
        sliceLog("%s", text);
        CGlobe::generateFarTextures(first, to, s.keepExisting != 0);
        sliceLog("Far texture created for %03d,%03d.", x, z);
    }
}

void runSlicer(const SSliceSettings& s) {
    gSliceAborted = false;
    gSliceCounters = {};
    slicerServices().escapePressed();  // clears the key's state
    // sliceLog appends, so the old log has to go before the first line of this run.
    deleteNamed("slicelog.txt");
    const float savedMaxVisibility = maxUserVisibility;
    maxUserVisibility = 60;
    // The view settings changed here belong to the running editor, so each old value is kept and
    // put back at the end.
    const float savedVisibility = globe ? globe->getVisibility() : 0.0f;
    if (globe) {
        globe->setVisibleRange(364560);
        globe->clearFlags(1);
    }
    CWorldObject* user = gCurrentObject;
    SPosition savedUserPosition;
    if (user) user->getPosition(savedUserPosition);
    // The texture rectangle decides which globe tiles are visited when both kinds are wanted. With
    // neither, sw stays null and the run goes straight to restoring the state.
    const SPosition* sw = s.createTextures ? &s.textureLowerLeft : s.createElevations ? &s.elevationLowerLeft : nullptr;
    const SPosition* ne = s.createTextures ? &s.textureUpperRight : &s.elevationUpperRight;
    if (sw) {
        int firstX, firstZ, lastX, lastZ;
        if (s.specificTileEnabled) {
            firstX = lastX = s.specificTileX & 255;
            firstZ = lastZ = s.specificTileZ;
        } else {
            firstX = globeTileX(*sw);
            firstZ = globeTileZ(*sw);
            lastX = globeTileX(*ne);
            lastZ = globeTileZ(*ne);
        }
        auto remaining = static_cast<std::int8_t>(static_cast<std::int8_t>(lastX - firstX + 1) *
                                                  static_cast<std::int8_t>(lastZ - firstZ + 1));
        std::vector<std::string> folders;
        for (int z = firstZ; z <= lastZ && !gSliceAborted; ++z) {
            // Columns wrap from 255 to 0, so a range from 254 to 1 visits 254, 255, 0 and 1. A
            // plain x <= lastX test would end at once there, so the exit is an equality test at
            // the bottom of the loop.
            for (int x = firstX; !gSliceAborted; x = (x + 1) & 255) {
                // The derived files must go first, as they describe the tile as it was before this
                // slice.
                deleteDerivedTileFiles(x, z);
                sliceGlobeTile(x, z, *sw, *ne, s);
                char folder[32];
                std::snprintf(folder, sizeof folder, "DATA\\D%03d%03d", x, z);
                folders.emplace_back(folder);
                remaining = static_cast<std::int8_t>(remaining - 1);
                if (x == (lastX & 255)) break;
            }
        }
        if (s.createPod && !gSliceAborted) writeSliceResponseFile(folders, s.podFile, s.podVolume);
    }
    if (globe) {
        globe->setFlags(1);
        globe->setVisibleRange(savedVisibility);
    }
    maxUserVisibility = savedMaxVisibility;
    // The object is used again only if it is still the current one, since the saved pointer may no
    // longer be valid otherwise.
    if (user && user == gCurrentObject) {
        user->setPosition(savedUserPosition);
        if (auto* model = dynamic_cast<CModelObject*>(user)) model->updateCameraTarget();
    }
}

// ---- source images ----

bool CSliceImage::open(const char* path) {
    // Closing first lets one object be opened repeatedly without leaking the earlier file.
    close();
    file_ = openFileInFolder("", path, "rb");
    if (!file_) return false;
    std::uint8_t h[18];
    // Accepts uncompressed true-colour Targa files without a colour map, at 24 or 32 bits.
    if (std::fread(h, 1, 18, file_) != 18 || h[1] != 0 || h[2] != 2 || (h[16] != 24 && h[16] != 32)) {
        close();
        return false;
    }
    width_ = h[12] | (h[13] << 8);
    height_ = h[14] | (h[15] << 8);
    bytesPerPixel_ = h[16] / 8;
    // This bit tells whether the first stored row is the top one. The pixel data begins after the
    // optional identification text, whose length is in the first byte.
    topDown_ = (h[17] & 0x20) != 0;
    dataOffset_ = 18 + h[0];
    // A file shorter than its pixels is refused rather than read as black.
    if (width_ <= 0 || height_ <= 0 || std::fseek(file_, 0, SEEK_END) != 0 ||
        std::ftell(file_) < dataOffset_ + static_cast<long>(width_) * height_ * bytesPerPixel_) {
        close();
        return false;
    }
    return true;
}

void CSliceImage::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    width_ = height_ = 0;
    // Zero rows mark the window as empty, so pixel loads it again after a later open.
    windowRows_ = 0;
    window_.clear();
    window_.shrink_to_fit();
}

// Holds at most 1024 rows in memory, so large images need not be loaded whole. The window is
// centred on the wanted row and pushed back inside the image: with 3000 rows, y = 2000 loads from
// 1488, and y = 2900 would start at 2388 but is held at 1976.
void CSliceImage::loadWindow(int y) {
    const int rows = std::min(height_, 1024);
    windowFirst_ = std::clamp(y - rows / 2, 0, height_ - rows);
    windowRows_ = rows;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(bytesPerPixel_);
    window_.assign(rowBytes * static_cast<std::size_t>(rows), 0);
    for (int i = 0; i < rows; ++i) {
        // The window is stored from the top down in both cases; for a bottom-up file, row 0 is the
        // last row on disk.
        const int fileRow = topDown_ ? windowFirst_ + i : height_ - 1 - (windowFirst_ + i);
        // A row that cannot be reached stays black, because the window was filled with zeroes.
        if (std::fseek(file_, dataOffset_ + static_cast<long>(rowBytes) * fileRow, SEEK_SET) != 0) continue;
        if (std::fread(window_.data() + rowBytes * static_cast<std::size_t>(i), 1, rowBytes, file_) != rowBytes) continue;
    }
}

std::uint32_t CSliceImage::pixel(int x, int y) {
    if (!file_) return 0;
    // Clamping repeats the edge pixels, which the blending relies on when it asks for the
    // neighbour past the last column or row.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    if (windowRows_ == 0 || y < windowFirst_ || y >= windowFirst_ + windowRows_) loadWindow(y);
    const std::uint8_t* p = window_.data() +
                            (static_cast<std::size_t>(y - windowFirst_) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
                                static_cast<std::size_t>(bytesPerPixel_);
    // The file stores blue, green and red in that order. The fourth byte of a 32-bit pixel is
    // dropped.
    return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

void sampleSubtilePixels(CSliceImage& image, const SPosition& imageSW, const SPosition& imageNE, const SPosition& cellSW,
                         const SPosition& cellNE, int size, bool bilinear, std::uint32_t* pixels) {
    const double w = image.width(), h = image.height();
    const double lonSpan = std::fabs(lonDifference(imageNE, imageSW));
    const double latSpan = std::fabs(imageNE.latitude - imageSW.latitude);
    // The output is left untouched here, so the caller must have cleared it.
    if (lonSpan <= 0 || latSpan <= 0 || w <= 0 || h <= 0) return;
    // Signed offsets, so the parts of a subtile west or south of the image stay black
    // instead of mirroring the image.
    const double west = lonDifference(cellSW, imageSW) / lonSpan * w;
    const double east = lonDifference(cellNE, imageSW) / lonSpan * w;
    // Image rows count downwards while latitude grows upwards. The image's northern edge falls at
    // -1 and its southern edge at h - 1, and the + 1 in the loop below turns these into v = 0 and
    // v = 1.
    const double north = h - (cellNE.latitude - imageSW.latitude) / latSpan * h - 1;
    const double south = h - (cellSW.latitude - imageSW.latitude) / latSpan * h - 1;
    // The cell itself covers size - 16 steps, which leaves 8 pixels of border on each side. At
    // size 256 its edges fall on pixels 8 and 248, and the pixels beyond them show the surrounding
    // ground.
    const double stepX = (east - west) / (size - 16), stepY = (south - north) / (size - 16);
    const auto channelMix = [](std::uint32_t a, std::uint32_t b, double t) {
        std::uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            // Each channel is mixed on its own and rounded to the nearest value: 10 and 21 halfway
            // give 15.5, which becomes 16.
            const double v = ((a >> shift) & 255) * (1 - t) + ((b >> shift) & 255) * t;
            out |= static_cast<std::uint32_t>(v + 0.5) << shift;
        }
        return out;
    };
    for (int j = 0; j < size; ++j) {
        const double sy = north + (j - 8) * stepY;
        const double v = (sy + 1) / h;
        for (int i = 0; i < size; ++i) {
            const double sx = west + (i - 8) * stepX;
            const double u = sx / w;
            std::uint32_t& out = pixels[j * size + i];
            if (u < 0 || u > 1 || v < 0 || v > 1) {
                out = 0;
                continue;
            }
            // Water masks take this path. Pixels are copied unblended, so a shoreline gains no
            // shades that the mask itself does not hold.
            if (!bilinear) {
                out = image.pixel(static_cast<int>(sx), static_cast<int>(sy));
                continue;
            }
            // sy can fall to -1 at the northern edge, where a plain cast would round towards zero
            // and make the weight negative. For -0.5, floor gives row -1 and a weight of 0.5.
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            const std::uint32_t top = channelMix(image.pixel(x0, y0), image.pixel(x0 + 1, y0), fx);
            const std::uint32_t bottom = channelMix(image.pixel(x0, y0 + 1), image.pixel(x0 + 1, y0 + 1), fx);
            out = channelMix(top, bottom, fy);
        }
    }
}
