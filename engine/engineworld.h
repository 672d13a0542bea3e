// What the engine reaches above it, and the frame its animations read. The cockpit draws
// smoothed lines and anti-aliased edges and reads raw art and byte images for the surfaces and
// packed bitmaps; the terrain's image readers read and list texture files. The program fills
// it; until then no smoothed line or edge is drawn, masks hide every pixel, art is read through
// the file lookup and textures are .raw art alone.
#pragma once
#include <cstdint>
#include <cstdio>

struct STextureImage;

class CEngineWorld {
public:
    virtual ~CEngineWorld() = default;

    // The anti-aliased line between two screen points in a palette index, drawn inside the 2D
    // clip window's interior whether or not the line lies outside the window.
    virtual void drawSmoothLine(int x0, int y0, int x1, int y1, int colour) { (void)x0, (void)y0, (void)x1, (void)y1, (void)colour; }
    // size bytes of a raw 8-bit bitmap from the art folder into buffer (allocated with new[]
    // when null); fatal on failure.
    virtual std::uint8_t* readBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size);
    virtual void drawAntialiasedEdge(int x0, int y0, int x1, int y1, int colour0, int colour1, int flag) {
        (void)x0, (void)y0, (void)x1, (void)y1, (void)colour0, (void)colour1, (void)flag;
    }
    // The address of byte (x, y) of an 8-bit image, or null outside it.
    virtual const std::uint8_t* byteImageAddress(const void* image, int x, int y) {
        (void)image, (void)x, (void)y;
        return nullptr;
    }
    // Reads folder\name by its extension; false with the reason in errorText (512 bytes).
    virtual bool readTextureImage(const char* folder, const char* name, STextureImage& image, char* errorText);
    // The names of the companion files the image readers list for a file (Windows-style).
    virtual void listImageFiles(const char* folder, const char* name, std::FILE* file);
};

// Returns the previous world; null puts the silent one back.
CEngineWorld* setEngineWorld(CEngineWorld* world);
CEngineWorld& engineWorld();

// The situation's frame as the engine's animations read it: its number and the last frame's
// time in 1/65,536 s. The situation hands it down each frame; until then frame 0 with no time
// passing, so dashed outlines and animated textures stand still.
struct SEngineFrame {
    std::int32_t number = 0;
    std::int32_t step = 0;
};
extern SEngineFrame engineFrame;
