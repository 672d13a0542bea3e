// The 2D layer: the software frame buffer described by a table of row pointers, the palette
// and its pixel tables, the inverse palette, the clip window, and the clipped primitives
// every software drawing path builds on. All of it is global state read directly.
#pragma once
#include <cstdint>

#include "engine/palettesearch.h"

constexpr int kMaxRows = 1440;

extern std::int32_t bitsPerPixel;
extern std::int32_t xSize;
extern std::int32_t ySize;
extern std::uint8_t* rowTable[kMaxRows];
extern std::uint32_t* zRowTable[kMaxRows];
extern std::uint32_t colorIndex;
extern std::uint8_t vgaPalette[768];
extern std::uint16_t colorTable16[256];
extern std::uint32_t colorTable32[256];
extern float paletteBrightness[256];
extern std::uint8_t quickMap[32768];
extern std::uint32_t reciprocalTable[1920];

extern std::int32_t clipLeft, clipTop, clipRight, clipBottom;
extern std::int32_t clipWidth, clipHeight;
// The software projection of the clip window, 16.16.
extern std::int32_t projScaleX, projScaleY, projCenterX, projCenterY;

// Channel layout of the display's pixels (shift of the lowest bit, bits dropped from 8).
struct SChannelLayout {
    int redShift, greenShift, blueShift;
    int redLoss, greenLoss, blueLoss;
};
extern SChannelLayout displayChannels16;
extern SChannelLayout displayChannels32;

// ---- start-up and shut-down ----
void init2d();
void shutdown2d();
// What the video layer hands the 2D layer when it sets a mode: the frame's first row, its
// stride, size and depth, and the depth buffer (xSize values a row, contiguous rows).
void attachScreenBuffer(void* firstRow, int width, int height, int bits, int strideBytes, std::uint32_t* depthRows);
// Tells the video layer to hand its buffers and modes to the functions below.
void installScreenHooks();
// Moves only the frame's rows, for the video layer's back buffer and back.
void pointFrameRows(void* firstRow, int strideBytes);
// Takes the display's channel layout (16 or 32 bits) and rebuilds the colour tables.
struct SVideoChannels;
void rebuildPixelConversionTables(int bits, const SVideoChannels& channels);
// Rebuilds colorTable16 and colorTable32 from vgaPalette in the display's pixel formats.
void setColorTable16();

void loadVgaPalette(const char* name);
void loadQuickMap(const char* name);
void buildQuickMap();
void buildReciprocalTable();

// ---- buffers and clipping ----
void mapFrameBuffer(void* buffer, int width, int height, int bits, int stride);
void unmapFrameBuffer();
bool isFrameBufferMapped();
void setClipWindow(int left, int top, int right, int bottom);
void clearFrameBuffer();
// The frame's rows themselves, whether or not a renderer draws the picture.
void clearFrameRows();
void clearDepthRows();
void fillClipWindow(int colour);

// ---- pixels and lines ----
void putPixel(int x, int y);
void hLine(int x1, int y, int x2);
void vLine(int x, int y1, int y2);
void fillRect(int x1, int y1, int x2, int y2, int colour);
void drawFramedRect(int x1, int y1, int x2, int y2, int fillColour, int frameColour);
void drawLine(int x1, int y1, int x2, int y2);
void clipLine2d(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom);
void drawLineUnclipped(int x1, int y1, int x2, int y2);
void drawLineZ(int x1, int y1, std::int32_t z1, int x2, int y2, std::int32_t z2);
