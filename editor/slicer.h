// The tile slicer: cuts a day image, a water mask and a night-lights image that cover a
// latitude and longitude rectangle into the textures of the terrain's subtiles, samples an
// elevation raster for them, has the terrain save what it was given and, when asked, builds a
// pod of the results. One modal run on the main thread, logged to "slicelog.txt".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/math/position.h"

struct SSliceSettings {
    SPosition textureLowerLeft, textureUpperRight;
    SPosition elevationLowerLeft, elevationUpperRight;
    std::int32_t elevationSamplesX = 0;
    std::int32_t elevationSamplesY = 0;
    std::int32_t createTextures = 0;
    std::int32_t colorDepth = 6;
    char textureFile[256] = {};
    std::int32_t createElevations = 0;
    char elevationFile[256] = {};
    std::int32_t subdivideTolerance = 500;  // feet
    std::int32_t subdivideDensity = 4;
    std::int32_t createWater = 0;
    char waterFile[256] = {};
    std::int32_t pureWater = 0;
    std::int32_t createNight = 0;
    char nightFile[256] = {};
    float nightCutoff = 0.2f;  // fraction 0..1
    std::int32_t keepExisting = 0;
    std::int32_t createDistance = 0;
    std::int32_t createPod = 0;
    char podFile[256] = {};
    char podVolume[256] = {};
    std::int32_t specificTileEnabled = 0;
    std::int32_t specificTileX = 0;
    std::int32_t specificTileZ = 0;
};

// An airport the elevation stage flattens: its extent and the elevation it keeps.
struct SSliceAirport {
    std::string name, id;
    SPosition extentSouthWest, extentNorthEast;
    int elevation = 0;  // feet
};

// What the slicer asks of the screen, the keyboard, the navigation data and the pod builder.
// The default speaks through the editor toolkit (nothing without one), finds no airports and
// builds the pod with the file manager.
class CSlicerServices {
public:
    virtual ~CSlicerServices() = default;
    virtual void showMessage(const char* text);
    virtual void openProgress(const char* title);
    virtual void updateProgress(double done, double total, const char* text);
    virtual void closeProgress();
    // A line centred on a cleared screen; `below` puts it 20 pixels lower in the small font.
    virtual void showScreenText(const char* text, bool below);
    virtual bool escapePressed();
    // The airports of globe tile (x, z) with their elevation from the record ("%03d%03d").
    virtual std::vector<SSliceAirport> airportsInGlobeTile(int x, int z);
    // Builds the pod "response.txt" describes, unattended, keeping the listed files.
    virtual void buildPod(const char* responsePath);
};
// Null puts the default back; the caller keeps ownership.
void setSlicerServices(CSlicerServices* services);
CSlicerServices& slicerServices();

// Counts of the last run, for the editor's reports and the tests.
struct SSliceCounters {
    int sampledPasses = 0;   // texture passes that read the source image
    int demSubtiles = 0;     // subtiles sampled from the raster
    int handedOver = 0;      // texture names given to the terrain
    std::vector<int> slicedColumns;  // globe tile columns in slicing order
};
extern SSliceCounters gSliceCounters;

// The eight-digit upper-case hexadecimal name of subtile (c, r) of globe tile (x, z).
std::uint32_t subtileNumber(int x, int z, int c, int r);
void formatSubtileNumber(char (&out)[9], int x, int z, int c, int r);

bool cellOverlapsRectangle(const SPosition& cellSouthWest, const SPosition& cellNorthEast,
                           const SPosition& southWest, const SPosition& northEast);

void runSlicer(const SSliceSettings& settings);
void sliceGlobeTile(int x, int z, const SPosition& southWest, const SPosition& northEast, const SSliceSettings& settings);
void deleteDerivedTileFiles(int x, int z);
void writeSliceResponseFile(const std::vector<std::string>& folders, const char* podFile, const char* volumeName);
// One "%s\%s" line per file below the folder (sub-folders too, ".s00", ".s01", ".s10" and
// ".s11" left out); the number of lines.
int listFilesForPod(const char* folder, std::FILE* out);
void sliceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

using SElevationGrid = int[9][9];  // [row from the south][column from the west], feet
int subdivisionLevel(const SElevationGrid& grid, int tolerance);
int flattenedSubdivisionLevel(const SElevationGrid& grid, int elevation);
// Metres as read from the raster to whole feet, truncated, then to a multiple of 4 toward 0.
int demMetresToFeet(int metres);
// The first airport whose extent, widened by the cell's height and width on every side,
// overlaps the cell; null when none does.
const SSliceAirport* findAirportAtCell(const std::vector<SSliceAirport>& airports, const SPosition& cellSouthWest,
                                       const SPosition& cellNorthEast);

// A source Targa (uncompressed, 24 or 32 bits) read in a window of at most 1024 rows, so
// images larger than memory can be sliced. Pixels are 0x00RRGGBB.
class CSliceImage {
public:
    CSliceImage() = default;
    ~CSliceImage() { close(); }
    CSliceImage(const CSliceImage&) = delete;
    CSliceImage& operator=(const CSliceImage&) = delete;

    bool open(const char* path);
    void close();
    int width() const { return width_; }
    int height() const { return height_; }
    // Row 0 is the north edge; coordinates are clamped into the image.
    std::uint32_t pixel(int x, int y);

private:
    void loadWindow(int y);
    std::FILE* file_ = nullptr;
    int width_ = 0, height_ = 0, bytesPerPixel_ = 0;
    bool topDown_ = false;
    long dataOffset_ = 0;
    int windowFirst_ = 0, windowRows_ = 0;
    std::vector<std::uint8_t> window_;
};

// Fills an S x S buffer (rows north to south) from the image for the subtile with the
// given corners: its inner (S - 16) x (S - 16) pixels, the 8-pixel border continuing the
// steps; samples outside the image's rectangle stay 0. The image covers imageSouthWest to
// imageNorthEast.
void sampleSubtilePixels(CSliceImage& image, const SPosition& imageSouthWest, const SPosition& imageNorthEast,
                         const SPosition& cellSouthWest, const SPosition& cellNorthEast, int size, bool bilinear,
                         std::uint32_t* pixels);
