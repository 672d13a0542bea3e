// The designer model's textures: the check after each load, the simple texture and face map,
// combining texture maps from a response file, tile normalisation, and the hand-off to the
// texture crammer that packs a model's textures into pages and rewrites its polygons.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

struct SCramTexParams;

// Reports the polygons whose texture in folder is missing or bad and empties their names.
// Mode 0 wants a square 8-bit map of 16 to 512 texels, mode 1 a ".TGA" of the same name;
// any other mode returns -1. Result: the number of report lines.
int checkTextures(const char* folder, int mode);

// Main menu 6: one texture on every polygon, on corners 0 to 3 or projected along z.
void applySimpleTexture();
// Main menu P: polygons of listed source textures move into one combined map.
void combineTextureMaps();
// Every polygon's coordinates move back to the first tile of the map they use.
void normaliseTextureTiles();
void clearTextureNames();

// Crams the model's textures. With params (the model tools' callers): the model as it is.
// Without: ask for a model to load (ask set; else the model name becomes "?") and cram with
// the crammer's defaults on 256-pixel pages named after the model. 1 after the polygons were
// rewritten, 0 when the load or the cram failed.
int cramDesignerTextures(const SCramTexParams* params, bool ask);
// Main menu Q.
void cramTexturesMenu();

// The combine response file: the combined map's name and size, then each source texture and
// its place x, y, w, h in the combined map.
struct SCombinedMap {
    struct SPlace {
        std::string source;
        float x = 0, y = 0, w = 0, h = 0;
    };
    std::string name;
    float width = 0, height = 0;
    std::vector<SPlace> places;
};
// False when the file does not hold a usable header (a name and a size above 0 each way);
// entries are read up to the count given or the file's end.
bool readCombinedMap(std::FILE* file, SCombinedMap& map);
// Applies a combined map to the designer model's polygons.
void applyCombinedMap(const SCombinedMap& map);
