/*
 * Runs the slicer on small generated images and rasters and checks what it leaves behind: the tile
 * files, slicelog.txt, the messages and pod lists the recording services keep, gSliceCounters and
 * the store read through assignedSubtile. A typical test makes a SliceFolder, fills SSliceSettings
 * by hand or with textureJob, calls runSlicer once and then inspects the results. The folder has
 * to come first, because the sources and outputs are named by relative paths. Other tests call the
 * conversion, sampling, subdivision and clean-up functions directly, without a run. The store and
 * the counters are reached without an object, so they outlive a single run.
 */
#include "editor/slicer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/terrain/subtilestore.h"
#include "core/terrain/tiling.h"
#include "platform/paths.h"
#include "editor/testing/slice_sources.h"
#include "platform/testing/child_process.h"
#include "shape/testing/filemanager_screens.h"

using slicetesting::RecordingServices;
using slicetesting::SSubtile;

namespace {

// Globe tile 100, 150 and, inside it, column 10 and row 20. With 64 subtiles to a side, the store
// knows this cell as 64 * 100 + 10 = 6410 and 64 * 150 + 20 = 9620.
constexpr SSubtile kCell{100, 150, 10, 20};

// Declared ahead of its definition because slurp calls it first.
std::string disk(const std::string& windowsPath);

// Reads in binary, so the \r\n of the log stays as written. A file that can't be opened gives an
// empty string, so a check that some text is absent needs another check that the file was there.
std::string slurp(const std::string& path) {
    std::ifstream in(disk(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The disk path of a program-folder path, letter case as found on disk.
std::string disk(const std::string& windowsPath) {
    std::string out;
    platform::resolvePath(windowsPath.c_str(), out);
    return out;
}

bool exists(const std::string& path) { return std::filesystem::exists(disk(path)); }

// Builds the path of one output: the folder comes from x and z, the file name from the subtile
// number plus the tail. The tail starts with the size digit, 5 for the 256 files and 4 for the 128
// ones, and carries the kind and extension too.
std::string cellFile(const SSubtile& cell, const char* tail) {
    // Eight digits and the terminating zero.
    char number[9];
    formatSubtileNumber(number, cell.x, cell.z, cell.c, cell.r);
    char path[96];
    std::snprintf(path, sizeof path, "DATA\\d%03d%03d\\%s%s", cell.x, cell.z, number, tail);
    return path;
}

std::uintmax_t sizeOf(const std::string& path) {
    // With an error code, file_size doesn't throw for a missing file but returns the largest
    // uintmax_t, so an absent output shows up as a failed size comparison.
    std::error_code ignored;
    return std::filesystem::file_size(disk(path), ignored);
}

// A folder of its own, recorded screens and an empty subtile store for each test.
struct SliceFolder : FileManagerFolder {
    RecordingServices services;
    // Clearing at both ends keeps a subtile handed over in one test from being found by
    // assignedSubtile in the next, whichever fixture that one uses.
    SliceFolder() { clearAssignedSubtiles(); }
    ~SliceFolder() { clearAssignedSubtiles(); }
};

// Textures (day, water, and night lights when a colour is given) over the cell widened by a tenth on every side.
SSliceSettings textureJob(std::uint32_t water, std::uint32_t night) {
    // The three images share one rectangle, and only the water and night colours vary between
    // callers. A night value of 0 means no night job at all, so a black night image can't be asked
    // for here.
    SSliceSettings s;
    // The margin keeps samples on the cell's own edges inside the image.
    kCell.widened(0.1, s.textureLowerLeft, s.textureUpperRight);
    s.createTextures = 1;
    std::snprintf(s.textureFile, sizeof s.textureFile, "day.tga");
    // The factor runs from 0 to 4, so the brightest colour is 0x4080C0 and no channel carries into
    // its neighbour.
    slicetesting::writeTarga("day.tga", 64, 64, [](int x, int y) { return 0x102030u * static_cast<std::uint32_t>((x + y) % 5); });
    s.createWater = 1;
    std::snprintf(s.waterFile, sizeof s.waterFile, "dayw.tga");
    slicetesting::writeTarga("dayw.tga", 64, 64, [water](int, int) { return water; });
    if (night) {
        s.createNight = 1;
        // With no minimum coverage, the lights can't be skipped as too sparse.
        s.nightCutoff = 0;
        std::snprintf(s.nightFile, sizeof s.nightFile, "dayn.tga");
        slicetesting::writeTarga("dayn.tga", 64, 64, [night](int, int) { return night; });
    }
    s.pureWater = 1;
    // Restricts the run to the globe tile that holds kCell.
    s.specificTileEnabled = 1;
    s.specificTileX = kCell.x;
    s.specificTileZ = kCell.z;
    return s;
}

TEST(SubtileNumber, IsWrittenAsEightUpperCaseHexadecimalDigits) {
    struct Case {
        int x, z, c, r;
        const char* text;
    };
    // The cases fit x * 10000000 + z * 10000 + r * 64 + c, written in hexadecimal. For 1, 2, 3, 4
    // that is 10000000 + 20000 + 256 + 3 = 10020259, or 0098E5A3. The second case comes to
    // 2551204095, beyond a signed 32-bit integer, so it also catches a signed overflow.
    for (const Case& k : {Case{1, 2, 3, 4, "0098E5A3"}, Case{255, 120, 63, 63, "981048FF"}, Case{0, 0, 0, 0, "00000000"}}) {
        char out[9];
        formatSubtileNumber(out, k.x, k.z, k.c, k.r);
        EXPECT_STREQ(out, k.text) << k.x << "," << k.z << "," << k.c << "," << k.r;
    }
}

TEST(Slicer, RectangleOverLongitudeZeroSlicesTheWrappedColumnsInOrder) {
    SliceFolder here;
    SSliceSettings s;
    const SPosition corner = CGlobe::globeTileCorner(254, 150);
    // A globe column spans 1296000 / 256 = 5062.5 units of longitude. The west edge lies in the
    // middle of column 254 and the east edge in the middle of column 1, so west is numerically
    // greater than east and the column loop must wrap from 255 to 0.
    s.elevationLowerLeft = makePosition(corner.latitude + 10, 254.5 * 1296000.0 / 256, 0);
    s.elevationUpperRight = makePosition(corner.latitude + 20, 1.5 * 1296000.0 / 256, 0);
    s.createElevations = 1;
    // No raster is needed: the columns are still visited, and each one reports the missing file.
    std::snprintf(s.elevationFile, sizeof s.elevationFile, "missing.ras");
    runSlicer(s);
    EXPECT_EQ(gSliceCounters.slicedColumns, (std::vector<int>{254, 255, 0, 1}));
    // One message for each of the four columns. The assertion stops the test before messages[0] is
    // read from an empty list.
    ASSERT_EQ(here.services.messages.size(), 4u);
    EXPECT_EQ(here.services.messages[0], "Unable to open DEM file missing.ras.");
    // The tile folders are made even though no elevation data could be read.
    for (const char* folder : {"DATA\\D254150", "DATA\\D255150", "DATA\\D000150", "DATA\\D001150"})
        EXPECT_TRUE(std::filesystem::is_directory(disk(folder))) << folder;
}

TEST(Slicer, PureWhiteMaskWritesNoWaterFiles) {
    SliceFolder here;
    // White in the mask stands for land, so neither opacity maps nor all-water markers may appear
    // at either size.
    runSlicer(textureJob(0xFFFFFF, 0));
    EXPECT_FALSE(exists(cellFile(kCell, "5.OPA")));
    EXPECT_FALSE(exists(cellFile(kCell, "4.OPA")));
    EXPECT_FALSE(exists(cellFile(kCell, "5W.RAW")));
    EXPECT_FALSE(exists(cellFile(kCell, "4W.RAW")));
    // The day textures are made and handed over; the intermediate Targa is gone.
    EXPECT_EQ(sizeOf(cellFile(kCell, "5.RAW")), 256u * 256u);
    EXPECT_EQ(sizeOf(cellFile(kCell, "4.RAW")), 128u * 128u);
    // A palette of 256 colours at three bytes each.
    EXPECT_EQ(sizeOf(cellFile(kCell, "5.ACT")), 768u);
    EXPECT_FALSE(exists(cellFile(kCell, "5.TGA")));
    // The store is indexed by subtile over the whole globe, not within one globe tile, hence 64
    // times the tile plus the column or row.
    const SAssignedSubtile* assigned = assignedSubtile(64 * kCell.x + kCell.c, 64 * kCell.z + kCell.r);
    ASSERT_NE(assigned, nullptr);
    char number[9];
    formatSubtileNumber(number, kCell.x, kCell.z, kCell.c, kCell.r);
    // The name handed over leaves out the size digit: files ending in 5.RAW and 4.RAW exist on
    // disk, but the store gets the bare number with .RAW.
    EXPECT_EQ(assigned->texture, std::string(number) + ".RAW");
    EXPECT_NE(slurp("slicelog.txt").find("\tNo water exists on this tile...moving to texturing stage."), std::string::npos);
}

TEST(Slicer, ATerrainSaveThatFailsIsLoggedAsFailed) {
    SliceFolder here;
    // A folder where the tile's elevation list belongs: the terrain cannot write it.
    std::filesystem::create_directories("DATA/D100150/D100150.alt");
    runSlicer(textureJob(0xFFFFFF, 0));
    const std::string log = slurp("slicelog.txt");
    // Finding the failure line also proves that the log was read, which gives the two checks for
    // absent success lines their meaning.
    EXPECT_NE(log.find("Terrain data could not be saved to disk."), std::string::npos);
    EXPECT_EQ(log.find("Globe successfully saved terrain data to disk."), std::string::npos);
    EXPECT_EQ(log.find("Terrain data successfully saved to disk."), std::string::npos);
}

TEST(Slicer, MixedMaskGivesOpacityMapsOfEachSize) {
    SliceFolder here;
    runSlicer(textureJob(0x306090, 0));
    const std::string opa = slurp(cellFile(kCell, "5.OPA"));
    ASSERT_EQ(opa.size(), 256u * 256u);
    // The opacity of a pixel is the mean of its three mask channels: (48 + 96 + 144) / 3 = 96. The
    // index picks row 128, column 128, the middle of the 256 map.
    EXPECT_EQ(static_cast<unsigned char>(opa[128 * 256 + 128]), (0x30 + 0x60 + 0x90) / 3);
    EXPECT_EQ(sizeOf(cellFile(kCell, "4.OPA")), 128u * 128u);
}

// A slice stopped by a full disk (or a kill) leaves no cut texture or opacity map that a run
// keeping what exists would take as done: each file is there whole or not at all.
TEST(Slicer, OutputsThatCannotBeWrittenWholeAreNotLeftCut) {
    SliceFolder here;
    // The sources are written here, before the disk is limited, so only the slicer's own outputs
    // can run out of room.
    const SSliceSettings s = textureJob(0x306090, 0xFFFFFF);
    // The limit of 40000 lies between the output sizes: 768 and 128 * 128 = 16384 bytes fit, 256 *
    // 256 = 65536 does not.
    EXPECT_EQ(childprocess::runOnAFullDisk(40000, [&] {
        runSlicer(s);
        return 0;
    }), 0);
    // The full size of each output the job can make. A file may be missing after the run, but one
    // that exists must have exactly this size.
    const std::pair<const char*, std::uintmax_t> kWhole[] = {
        {"5.OPA", 256 * 256}, {"4.OPA", 128 * 128}, {"5.RAW", 256 * 256}, {"4.RAW", 128 * 128},
        {"5.ACT", 768},       {"4.ACT", 768},       {"5N.RAW", 256 * 256}, {"5N.ACT", 768}};
    // Missing files are passed over in the loop, so a run that wrote nothing would satisfy it.
    // This flag demands that at least one file below the limit was really written.
    bool small = false;
    for (const auto& [tail, size] : kWhole) {
        SCOPED_TRACE(tail);
        if (!exists(cellFile(kCell, tail))) continue;
        EXPECT_EQ(sizeOf(cellFile(kCell, tail)), size);
        small = small || size < 40000;
    }
    EXPECT_TRUE(small) << "the files that fit were written";
    EXPECT_FALSE(exists(cellFile(kCell, "5.OPA")));
    // A failed write may not leave its temporary file behind either, in any folder below the
    // test's own.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST(Slicer, AllWaterAt256ForcesThe128TileAllWaterAndLeavesNoDayOrNightTextures) {
    SliceFolder here;
    // A grey mask would give opacity maps; the 256 marker already there forces the 128 pass.
    char number[9];
    formatSubtileNumber(number, kCell.x, kCell.z, kCell.c, kCell.r);
    // A single byte is enough for the marker, which counts by being there. The old day texture
    // written next must be gone after the run, since an all-water tile keeps none.
    here.write(std::string("DATA/D100150/") + number + "5W.RAW", std::string(1, '\0'));
    here.write(std::string("DATA/D100150/") + number + "5.RAW", "old");
    runSlicer(textureJob(0x808080, 0xFFFFFF));
    // The forced 128 tile gets a one-byte marker of its own in place of the opacity map that grey
    // would have given.
    EXPECT_EQ(sizeOf(cellFile(kCell, "4W.RAW")), 1u);
    EXPECT_FALSE(exists(cellFile(kCell, "4.OPA")));
    EXPECT_FALSE(exists(cellFile(kCell, "5.RAW")));
    EXPECT_FALSE(exists(cellFile(kCell, "4.RAW")));
    EXPECT_FALSE(exists(cellFile(kCell, "5N.RAW")));
    EXPECT_NE(slurp("slicelog.txt").find("\tHigh res water tile detected; forcing low res water tile to match."),
              std::string::npos);
    // For an all-water subtile the store gets the number with W.RAW, again without a size digit.
    EXPECT_EQ(assignedSubtile(64 * kCell.x + kCell.c, 64 * kCell.z + kCell.r)->texture, std::string(number) + "W.RAW");
}

TEST(Slicer, BlackMaskIsAllWaterOnlyWithPureWater) {
    for (const int pure : {1, 0}) {
        // Made anew in each round, so files from the first setting can't satisfy or spoil the
        // checks of the second.
        SliceFolder here;
        SSliceSettings s = textureJob(0x000000, 0);
        s.pureWater = pure;
        runSlicer(s);
        // With pure water on, black gives the marker and no day texture. With it off, the marker
        // is missing and the day texture is made. Neither setting writes an opacity map for a mask
        // that is black all over.
        EXPECT_EQ(exists(cellFile(kCell, "5W.RAW")), pure == 1) << pure;
        EXPECT_FALSE(exists(cellFile(kCell, "5.OPA"))) << pure;
        EXPECT_EQ(exists(cellFile(kCell, "5.RAW")), pure == 0) << pure;
    }
}

TEST(Slicer, KeepExistingRerunSamplesNothingAndHandsTheNamesOverAgain) {
    SliceFolder here;
    SSliceSettings s = textureJob(0x306090, 0xFFFFFF);
    s.keepExisting = 1;
    runSlicer(s);
    EXPECT_GT(gSliceCounters.sampledPasses, 0);
    EXPECT_TRUE(exists(cellFile(kCell, "5N.RAW")));
    const std::string day = slurp(cellFile(kCell, "5.RAW"));
    // Emptied between the runs, so the entry found afterwards can only come from the second one.
    clearAssignedSubtiles();
    runSlicer(s);
    // The counter was above zero after the first run, so runSlicer must start its counts anew each
    // time. Zero here means that no image was sampled, while the names were still handed over.
    EXPECT_EQ(gSliceCounters.sampledPasses, 0);
    EXPECT_GT(gSliceCounters.handedOver, 0);
    EXPECT_NE(assignedSubtile(64 * kCell.x + kCell.c, 64 * kCell.z + kCell.r), nullptr);
    EXPECT_EQ(slurp(cellFile(kCell, "5.RAW")), day);
    EXPECT_NE(slurp("slicelog.txt").find("already exists...skipping."), std::string::npos);
}

TEST(Slicer, NightLightsBelowTheCutoffAreSkipped) {
    SliceFolder here;
    // Night is passed as 0 and set up by hand below, because textureJob would set the cutoff to 0
    // and light the whole image.
    SSliceSettings s = textureJob(0xFFFFFF, 0);
    s.createNight = 1;
    // The lit part covers a quarter of the cell as well: half the image is 0.6 of a cell, 0.1 of
    // it lies outside, and 0.5 by 0.5 remains. That is 0.25, under the cutoff.
    s.nightCutoff = 0.5f;
    std::snprintf(s.nightFile, sizeof s.nightFile, "dayn.tga");
    // A quarter of the image lit.
    slicetesting::writeTarga("dayn.tga", 64, 64, [](int x, int y) { return x < 32 && y < 32 ? 0xFFFF00u : 0u; });
    runSlicer(s);
    EXPECT_FALSE(exists(cellFile(kCell, "5N.RAW")));
    EXPECT_NE(slurp("slicelog.txt").find("\tNight lights do not meet minimum light coverage...skipping."), std::string::npos);
}

TEST(Slicer, MissingSourceImageShowsItsMessageAndEndsTheGlobeTile) {
    SliceFolder here;
    SSliceSettings s = textureJob(0xFFFFFF, 0);
    std::snprintf(s.textureFile, sizeof s.textureFile, "(none specified)");
    // Elevations are asked for so that a count of zero at the end shows the run left the globe
    // tile before reaching them.
    s.createElevations = 1;
    runSlicer(s);
    ASSERT_EQ(here.services.messages.size(), 1u);
    EXPECT_EQ(here.services.messages[0], "Source image ((none specified)) not found or incorrect format.");
    EXPECT_EQ(gSliceCounters.demSubtiles, 0);
}

TEST(Slicer, SourceImageRowsRunFromTheNorthEdge) {
    SliceFolder here;
    // Row 0 is the first row of the picture, so red has to land in the north.
    slicetesting::writeTarga("halves.tga", 32, 32, [](int, int y) { return y < 16 ? 0xFF0000u : 0x0000FFu; });
    CSliceImage image;
    ASSERT_TRUE(image.open("halves.tga"));
    SPosition sw, ne;
    // Half a cell on every side makes the image two cells wide and high. Its colour change at row
    // 16 of 32 then falls on the middle of the cell, row 64 of the 128 sampled, and rows 20 and
    // 108 are well clear of it.
    kCell.widened(0.5, sw, ne);
    std::vector<std::uint32_t> pixels(128 * 128);
    sampleSubtilePixels(image, sw, ne, kCell.sw(), kCell.ne(), 128, false, pixels.data());
    EXPECT_EQ(pixels[20 * 128 + 64], 0xFF0000u);   // north of the middle: red
    EXPECT_EQ(pixels[108 * 128 + 64], 0x0000FFu);  // south: blue
    // A subtile wholly east of the image samples nothing.
    const SSubtile east{kCell.x, kCell.z, kCell.c + 3, kCell.r};
    // The buffer still holds red and blue from the first call, so zeros prove that the function
    // writes every pixel even where the image has nothing.
    sampleSubtilePixels(image, sw, ne, east.sw(), east.ne(), 128, true, pixels.data());
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), 128 * 128);
}

TEST(DemConversion, MetresGoToWholeFeetThenDownToAMultipleOfFour) {
    struct Case {
        int metres, feet;
    };
    // 2 m is about 6.56 feet and ends at 4; 10 m is about 32.8 and ends at 32. One metre below
    // zero is about -3.28 feet and gives 0 rather than -4, so the cut goes towards zero.
    for (const Case& k : {Case{-1, 0}, Case{0, 0}, Case{1, 0}, Case{2, 4}, Case{10, 32}, Case{-10, -32}, Case{100, 328}})
        EXPECT_EQ(demMetresToFeet(k.metres), k.feet) << k.metres;
}

TEST(SubdivisionLevel, FollowsTheLargestStepAcrossCells) {
    struct Case {
        int step, level;  // feet per sample eastwards
    };
    // Level n divides the nine samples into cells 8 / n samples wide, and the cases fit the
    // coarsest level whose cells rise by no more than 500. A step of 100 rises 800 over the full
    // width but 400 over half, giving level 2. A step of 300 still rises 600 over two samples,
    // giving level 8.
    for (const Case& k : {Case{0, 1}, Case{100, 2}, Case{200, 4}, Case{300, 8}}) {
        SElevationGrid grid{};
        for (auto& row : grid)
            for (int i = 0; i < 9; ++i) row[i] = i * k.step;
        EXPECT_EQ(subdivisionLevel(grid, 500), k.level) << k.step;
    }
}

TEST(SubdivisionLevel, FlattenedSamplesAskForTheLevelOfTheirRowAndColumn) {
    struct Case {
        int row, column, level;
    };
    // An odd row or column exists only on the finest grid and asks for 8, while 2 and 6 ask for 4.
    // The more demanding of the two wins: row 8, column 3 gives 8. The corner 8, 8 is the one case
    // that stays at 1; the corner 0, 0 gives 2.
    for (const Case& k : {Case{0, 0, 2}, Case{4, 8, 2}, Case{2, 0, 4}, Case{8, 6, 4}, Case{1, 0, 8}, Case{8, 3, 8}, Case{8, 8, 1}}) {
        SElevationGrid grid{};
        for (auto& row : grid)
            for (int& v : row) v = 10;
        // One sample at the height passed in counts as flattened; the rest stay at 10.
        grid[k.row][k.column] = 500;
        EXPECT_EQ(flattenedSubdivisionLevel(grid, 500), k.level) << k.row << "," << k.column;
    }
}

TEST(Slicer, FlatRasterGivesLevelOneAndTheNorthEdgeReadsInsideTheRaster) {
    SliceFolder here;
    SSliceSettings s;
    // The raster's north and east edges are the cell's: their corner samples fall one row
    // above and one column past the raster.
    SPosition unused;
    kCell.widened(0.25, s.elevationLowerLeft, unused);
    s.elevationUpperRight = kCell.ne();
    s.elevationSamplesX = s.elevationSamplesY = 8;
    s.createElevations = 1;
    // Even a tolerance of zero must not subdivide level ground.
    s.subdivideTolerance = 0;
    s.subdivideDensity = 8;
    s.specificTileEnabled = 1;
    s.specificTileX = kCell.x;
    s.specificTileZ = kCell.z;
    std::snprintf(s.elevationFile, sizeof s.elevationFile, "flat.ras");
    slicetesting::writeRaster("flat.ras", 8, 8, [](int, int) { return 100; });
    runSlicer(s);
    const SAssignedSubtile* cell = assignedSubtile(64 * kCell.x + kCell.c, 64 * kCell.z + kCell.r);
    ASSERT_NE(cell, nullptr);
    // Level one has one cell and so two samples a side. All four corners read 328 feet, the value
    // of 100 m, including those that would fall outside the raster if the reading were not held to
    // its edge.
    EXPECT_EQ(cell->samplesPerSide, 2);
    EXPECT_EQ(cell->samples, (std::vector<double>{328, 328, 328, 328}));
}

TEST(Slicer, GroundHeightFollowsTheRaster) {
    SliceFolder here;
    SSliceSettings s;
    s.elevationLowerLeft = kCell.sw();
    s.elevationUpperRight = kCell.ne();
    // Nine columns over exactly one cell put a raster column on each of the nine samples of the
    // finest grid.
    s.elevationSamplesX = 9;
    s.elevationSamplesY = 9;
    s.createElevations = 1;
    // A step of 50 m is about 164 feet, far over 10, so the finest level of 8 is used and gives
    // nine samples a side.
    s.subdivideTolerance = 10;
    s.subdivideDensity = 8;
    s.specificTileEnabled = 1;
    s.specificTileX = kCell.x;
    s.specificTileZ = kCell.z;
    std::snprintf(s.elevationFile, sizeof s.elevationFile, "ramp.ras");
    // Rising 50 m a column eastwards.
    slicetesting::writeRaster("ramp.ras", 9, 9, [](int x, int) { return 50 * x; });
    runSlicer(s);
    const SAssignedSubtile* cell = assignedSubtile(64 * kCell.x + kCell.c, 64 * kCell.z + kCell.r);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->samplesPerSide, 9);
    const SPosition sw = kCell.sw(), ne = kCell.ne();
    double west = 0, middle = 0;
    // Just inside the west edge, where the ramp is still close to zero.
    ASSERT_TRUE(assignedSubtileAltitude(makePosition((sw.latitude + ne.latitude) / 2, sw.longitude.value + 0.01, 0), west));
    ASSERT_TRUE(assignedSubtileAltitude(
        makePosition((sw.latitude + ne.latitude) / 2, (sw.longitude.value + ne.longitude.value) / 2, 0), middle));
    EXPECT_NEAR(west, 0, 1);
    // The middle is column 4 of the ramp, 4 * 50 = 200 m, which converts to 656 feet.
    EXPECT_NEAR(middle, demMetresToFeet(200), 0.5);
    // Saved for the terrain.
    EXPECT_NE(slurp("DATA\\D100150\\D100150.alt").find("10 20 9 0 "), std::string::npos);
}

TEST(Slicer, AirportCellsAreFlattenedToTheAirportElevation) {
    SliceFolder here;
    SSliceSettings s;
    s.elevationLowerLeft = kCell.sw();
    s.elevationUpperRight = kCell.ne();
    s.elevationSamplesX = s.elevationSamplesY = 9;
    s.createElevations = 1;
    s.subdivideDensity = 8;
    s.specificTileEnabled = 1;
    s.specificTileX = kCell.x;
    s.specificTileZ = kCell.z;
    std::snprintf(s.elevationFile, sizeof s.elevationFile, "flat.ras");
    slicetesting::writeRaster("flat.ras", 9, 9, [](int, int) { return 100; });
    // A point-sized airport at the cell's south-west corner; the ground there (0 ft) is
    // within 199 ft of the record, which wins.
    SSliceAirport airport{"Test Field", "XZVA", kCell.sw(), kCell.sw(), 120};
    // The services supply the airports during the run, so the record must be in place before it
    // starts.
    here.services.airports.push_back(airport);
    runSlicer(s);
    const SAssignedSubtile* cell = assignedSubtile(64 * kCell.x + kCell.c, 64 * kCell.z + kCell.r);
    ASSERT_NE(cell, nullptr);
    // The first sample is the south-west corner, where the airport lies. It takes the 120 feet of
    // the record instead of the 328 that the raster gives.
    EXPECT_EQ(cell->samples[0], 120);
    EXPECT_EQ(cell->samplesPerSide, 9);  // flattened at row and column 0 and 1
    EXPECT_NE(slurp("slicelog.txt").find("\tDEM points fell within airport Test Field (XZVA). Flattening to 120 feet."),
              std::string::npos);
}

TEST(SliceResponse, ListsTheSlicedFilesForThePodAndRemovesTheList) {
    SliceFolder here;
    here.write("DATA/D001002/a.raw", "x");
    here.write("DATA/D001002/sub/b.act", "y");
    // Not expected in the list below: this extension is left out, whereas files in subfolders are
    // included with their path.
    here.write("DATA/D001002/skip.s10", "z");
    writeSliceResponseFile({"DATA\\D001002"}, "slice.pod", "Volume");
    ASSERT_EQ(here.services.podResponses.size(), 1u);
    std::string text = here.services.podResponses[0];
    // Dropped so that the comparison doesn't depend on the line endings.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    EXPECT_EQ(text, "podFilename:slice.pod\nvolumeName:Volume\nDATA\\D001002\\a.raw\nDATA\\D001002\\sub\\b.act\n");
    EXPECT_FALSE(exists("response.txt"));
    // Nothing to list: no pod.
    writeSliceResponseFile({"DATA\\D009009"}, "slice.pod", "Volume");
    EXPECT_EQ(here.services.podResponses.size(), 1u);
}

TEST(Slicer, DeletesTheDerivedTileFilesBeforeSlicing) {
    SliceFolder here;
    // The mixed case of b.TYP checks that extensions match whatever their letter case.
    for (const char* name : {"a.trn", "b.TYP", "c.alt", "d.al2", "e.tex", "f.ref"}) here.write(std::string("DATA/D100150/") + name, "1");
    here.write("DATA/D100150/keep.raw", "1");
    deleteDerivedTileFiles(100, 150);
    // Directory order is unspecified, but with a single survivor the comparison doesn't depend on
    // it.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator("DATA/D100150")) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"keep.raw"}));
}

TEST(Slicer, EscapeStopsAfterTheCurrentSubtileAndBuildsNoPod) {
    SliceFolder here;
    here.services.escapeAfter = 1;  // the first call clears the key; the first subtile sees it
    SSliceSettings s = textureJob(0xFFFFFF, 0);
    // Without the water stage, the 256 and the 128 day pass are the only sampling a subtile
    // causes, so the count shows how many subtiles were done.
    s.createWater = 0;
    // The pod is asked for, so an empty list of responses is the effect of the abort and not of
    // the settings.
    s.createPod = 1;
    runSlicer(s);
    EXPECT_EQ(gSliceCounters.sampledPasses, 2);  // one subtile's two day passes
    EXPECT_TRUE(here.services.podResponses.empty());
    EXPECT_NE(slurp("slicelog.txt").find("Slicer aborted!"), std::string::npos);
}

TEST(Slicer, OneSubtileSliceNearAnAirportWritesItsFilesLogAndPodAndTheGroundFollowsTheRaster) {
    SliceFolder here;
    std::error_code ignored;
    // A failed copy isn't reported here; it shows up as a wrong airport count below.
    std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "database", "database", ignored);
    // Both switches must be set before the airports are asked for.
    here.services.realPod = here.services.realAirports = true;
    const std::vector<SSliceAirport> airports = here.services.airportsInGlobeTile(5, 165);
    // Must hold before airports[1] is used. That index relies on XZVA coming second, the order the
    // database test further down expects.
    ASSERT_EQ(airports.size(), 2u);
    const SSliceAirport& field = airports[1];
    ASSERT_EQ(field.id, "XZVA");
    // Dividing the subtile column by 64 gives the globe column, so this confirms that the field's
    // corner lies in the tile about to be sliced.
    ASSERT_EQ(detailTileX(field.extentSouthWest) / 64, 5);
    const SSubtile cell = slicetesting::subtileBesideAirport(field, 5, 165);
    runSlicer(slicetesting::oneSubtileJob(cell, 250));
    EXPECT_EQ(sizeOf(cellFile(cell, "5.RAW")), 256u * 256u);
    EXPECT_TRUE(exists("slicelog.txt"));
    // The list is only a step towards the pod: it is gone once sliced.pod exists.
    EXPECT_FALSE(exists("response.txt"));
    EXPECT_TRUE(exists("sliced.pod"));
    const std::string log = slurp("slicelog.txt");
    char line[96];
    // The log ends its lines with \r\n, which slurp keeps.
    std::snprintf(line, sizeof line, "Processing tile (%d,%d) of globe tile (5,165)\r\n", cell.c, cell.r);
    EXPECT_NE(log.find(line), std::string::npos);
    EXPECT_NE(log.find("2 airports located within globe tile (5,165)"), std::string::npos);
    EXPECT_NE(log.find("Globe successfully saved terrain data to disk."), std::string::npos);
    // Away from the field the ground stands at the raster's 250 m.
    const SPosition sw = cell.sw(), ne = cell.ne();
    double feet = 0;
    ASSERT_TRUE(assignedSubtileAltitude(
        makePosition((sw.latitude + ne.latitude) / 2, (sw.longitude.value + ne.longitude.value) / 2, 0), feet));
    // 250 m is about 820.2 feet and converts to 820, already a multiple of four.
    EXPECT_NEAR(feet, demMetresToFeet(250), 0.5);
}

}  // namespace

namespace {

TEST(Slicer, AirportsOfTheGlobeTileComeFromTheNavigationDatabase) {
    SliceFolder here;
    std::error_code ignored;
    std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "database", "database", ignored);
    // The slicer's real services are asked here, not the recording ones.
    CSlicerServices database;
    const std::vector<SSliceAirport> airports = database.airportsInGlobeTile(5, 165);
    std::vector<std::string> ids;
    for (const SSliceAirport& a : airports) {
        ids.push_back(a.id);
        EXPECT_LE(a.extentSouthWest.latitude, a.extentNorthEast.latitude) << a.id;
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"XZKR", "XZVA"}));
    // The neighbouring globe tile has none, so the lookup does filter by tile.
    EXPECT_TRUE(database.airportsInGlobeTile(6, 165).empty());
}

}  // namespace
