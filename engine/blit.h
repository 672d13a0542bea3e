// Pixel-row blits: putting rows of 8-bit palette bitmaps on the frame at any depth, and the
// block fill and copy routines of the same family.
#pragma once
#include <cstddef>
#include <cstdint>

// The current bitmap palette and its pixel tables in the display's formats.
extern std::uint8_t bitmapPalette[768];
extern std::uint16_t bitmapColorTable16[256];
extern std::uint32_t bitmapColorTable32[256];
// Entry i is byte i repeated eight times.
extern const std::uint64_t fillPatterns[256];

// Makes the 256-entry RGB palette current and fills the row routines' tables from it.
void setBitmapPalette(const std::uint8_t* rgb768);

using BlitRoutine = void (*)(void* destination, const std::uint8_t* source, int count);
BlitRoutine selectBlitRoutine();

void expand8to16(void* destination, const std::uint8_t* source, int count);
void expand8to32(void* destination, const std::uint8_t* source, int count);
void copyRowFPU(void* destination, const std::uint8_t* source, int count);
void copyRowMMX(void* destination, const std::uint8_t* source, int count);

void blockFill(void* destination, std::uint8_t value, std::size_t count);
void blockCopy(void* destination, const void* source, std::size_t count);
void stringCopy(char* destination, const char* source);
