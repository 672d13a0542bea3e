// Image records: a picture in memory (8-bit indices with a palette and an optional alpha
// plane, or 24/32-bit blue, green, red(, alpha)), read and written through the format its
// extension picks (TGA, TIFF, RAW).
#pragma once
#include <cstdint>
#include <cstdio>

struct STextureImage;
class CImageFileFormat;

struct SImageFile {
    char name[256];
    char path[256];  // empty until the file has been found
    CImageFileFormat* format;  // null until chosen by the extension
    std::int32_t width, height;
    std::int32_t bitsPerPixel;  // 8 or 32 in memory; 0 until the header is read
    std::int32_t hasAlpha;
    std::uint8_t* pixels;
    std::uint8_t* alpha;
    std::int32_t ownsBuffers;
    std::int32_t pitch, alphaPitch;
    std::uint8_t palette[768];
    // TGA: right-to-left, bottom-up, the file's bits per pixel. TIFF: rows per strip, the
    // strip offset (or the offset table's position), strip count, colour map position,
    // big-endian, the file's bits per pixel.
    std::int32_t formatWords[6];
};

void initImageRecord(SImageFile& image);
void clearImageRecord(SImageFile& image);
void initImageRecordNamed(SImageFile& image, const char* folder, const char* name);
// A new name and no format; size, depth and pixels are kept (before writing elsewhere).
void renameImageRecord(SImageFile& image, const char* folder, const char* name);
// 1, or 0 when out of memory (nothing kept); a zero size makes no buffer.
int allocImageBuffers(SImageFile& image);
void freeImageBuffers(SImageFile& image);
// 1, or 0 with the reason in errorText (at least 256 bytes).
int openImageFile(SImageFile& image, char* errorText);
// Writes the file named in the record; a failed write leaves no file behind.
int createImageFile(SImageFile& image, char* errorText);
// 0xAARRGGBB; 0 outside the image or without pixels.
std::uint32_t imagePixel(const SImageFile& image, int x, int y);
std::uint32_t imagePixelClamped(const SImageFile& image, int x, int y);
// Stores 0xAARRGGBB in a 24 or 32-bit image; nothing outside it or for 8-bit images.
void putImagePixel(SImageFile& image, int x, int y, std::uint32_t argb);
int imageHasAlpha(const SImageFile& image);
// The area-weighted average colour over [x0, x1) x [y0, y1), coordinates wrapping around.
std::uint32_t imageAreaAverage(const SImageFile& image, double x0, double y0, double x1, double y1);
// Resamples source into target's size and depth (target's buffers allocated).
int convertImage(const SImageFile& source, SImageFile& target, char* errorText);
// The file and, for a .raw path, its .act (when not empty) and .opa companions: the count.
int rawCompanionFiles(const char* folder, const char* path, char (*names)[256]);
// The file and, for a .raw path, its .act and .opa companions when they exist, one a line.
void listRawCompanionFiles(const char* folder, const char* path, std::FILE* file);

// The texture cache's reader: folder\name into an image whose buffers it takes over.
bool readTextureImage(const char* folder, const char* name, STextureImage& texture, char* errorText);
void listImageFiles(const char* folder, const char* name, std::FILE* file);
