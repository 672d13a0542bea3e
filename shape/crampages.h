// The crammer's own pieces shared by its two sources: the texture table and state, the
// display, the log, and the page production that follows the packing search.
#pragma once
#include <cstdio>
#include <vector>

#include "shape/crammer.h"

namespace cram {

struct SPageNames {
    char name[80];
    char bumpName[80];
};

struct SState {
    std::vector<SCramEntry> entries;
    int longestName = 16;
    char extension[16] = ".TIF";
    SPageNames pages[kCramMaxPages] = {};
    int pagesUsed = 0;
    int pageSize = 0;
};
SState& state();
CCramDisplay& display();

// Fails the cram: the text goes into the caller's buffer, or is fatal without one.
bool fail(char* errorText, const char* format, ...) __attribute__((format(printf, 2, 3)));

// After the search: numbers the used pages, names them and writes them into "art". square is
// the side S the textures were laid out in.
bool writePages(const SCramTexParams& params, int square, char* errorText);

// The stamp and floodfill steps, on an 8-bit page (indices, opacity) and its optional
// 32-bit normal page, all pageSize x pageSize, rows top to bottom.
void floodFillGaps(int size, const std::vector<std::uint8_t>& boxMask, std::uint8_t* indices, std::uint8_t* opacity,
                   std::uint32_t* normals);
void stampPage(int size, const std::uint8_t* palette, std::uint8_t* indices, std::uint8_t* opacity,
               const char* const texts[4]);
// The palette colour nearest to index c other than c itself.
int nearestOtherColour(const std::uint8_t* palette, int c);

}  // namespace cram
