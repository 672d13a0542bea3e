// Image records: a picture in memory (8-bit indices with a palette and an optional alpha
// plane, or 32-bit blue, green, red, alpha), read from a file chosen by its extension.
// Only uncompressed TGA is read here; other extensions are "Unknown file format".
#pragma once
#include <cstdint>
#include <cstdio>

struct STextureImage;

struct SImageFile {
    char name[256];
    char path[256];  // empty until the file has been found
    std::int32_t width, height;
    std::int32_t bitsPerPixel;  // 8 or 32 in memory; 0 until the header is read
    std::int32_t hasAlpha;
    std::uint8_t* pixels;
    std::uint8_t* alpha;
    std::int32_t ownsBuffers;
    std::int32_t pitch, alphaPitch;
    std::uint8_t palette[768];
    std::int32_t formatWords[6];  // TGA: right-to-left, bottom-up, the file's bits per pixel
};

void initImageRecord(SImageFile& image);
void clearImageRecord(SImageFile& image);
void initImageRecordNamed(SImageFile& image, const char* folder, const char* name);
// 1, or 0 when out of memory (nothing kept); a zero size makes no buffer.
int allocImageBuffers(SImageFile& image);
void freeImageBuffers(SImageFile& image);
// 1, or 0 with the reason in errorText (at least 256 bytes).
int readImageHeader(SImageFile& image, char* errorText);
int openImageFile(SImageFile& image, char* errorText);
// 0xAARRGGBB; 0 outside the image or without pixels.
std::uint32_t imagePixel(const SImageFile& image, int x, int y);
int imageHasAlpha(const SImageFile& image);
// The file and, for a .raw path, its .act and .opa companions when they exist, one a line.
void listRawCompanionFiles(const char* folder, const char* path, std::FILE* file);

// The texture cache's reader: folder\name into an image whose buffers it takes over.
bool readTextureImage(const char* folder, const char* name, STextureImage& texture, char* errorText);
void listImageFiles(const char* folder, const char* name, std::FILE* file);
