/*
 * Loads, saves and converts pictures held in an SImageFile record. Opening finds the file, picks a
 * format by extension, reads the header, allocates buffers and lets the format decode the pixels.
 * Pixel access goes through 32-bit ARGB values whatever the stored depth, and conversion builds on
 * it with area averaging and the engine's colour quantiser. A record must be initialised before
 * use and cleared afterwards, because it may own its pixel and alpha buffers.
 */
#include "core/terrain/imagefile.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/terrain/imageformats.h"

#include "engine/quantizer.h"
#include "engine/texturecache.h"
#include "support/charstream.h"
#include "support/filelookup.h"

namespace {

// Writes up to 256 characters, so each errorText passed into these functions must point to a
// buffer of at least that size.
void setError(char* errorText, const char* text) { std::snprintf(errorText, 256, "%s", text); }

// Finds the file, chooses its format by extension and opens it.
int openFound(SImageFile& image, CInStreamFile& in, char* errorText) {
    SFileInfo info{};
    std::memcpy(info.name, image.name, sizeof info.name);
    if (!image.name[0]) {
        setError(errorText, "No filename specified");
        return 0;
    }
    if (!getFileInfo(info)) {
        setError(errorText, "File not found");
        return 0;
    }
    std::memcpy(image.path, info.path, sizeof image.path);
    // A format already set in the record wins over the extension.
    if (!image.format) image.format = findImageFormat(imageNameExtension(image.name));
    if (!image.format) {
        setError(errorText, "Unknown file format");
        return 0;
    }
    if (!in.openInfo(info, 1)) {
        setError(errorText, "Can't open file");
        return 0;
    }
    return 1;
}

}  // namespace

// Overwrites the buffer pointers without freeing them, so use it on a new record or one whose
// buffers are already released; clearImageRecord does both steps.
void initImageRecord(SImageFile& image) { std::memset(&image, 0, sizeof image); }

// Dropping the format makes the next open or save choose it again from the new extension. The
// pixels and sizes stay, so a loaded picture can be saved under another name. If the path can't be
// joined, the name stays empty and opening reports that.
void renameImageRecord(SImageFile& image, const char* folder, const char* name) {
    char joined[256];
    std::memset(image.name, 0, sizeof image.name);
    std::memset(image.path, 0, sizeof image.path);
    if (joinPath(folder, name, joined)) std::memcpy(image.name, joined, sizeof image.name);
    image.format = nullptr;
}

void clearImageRecord(SImageFile& image) {
    freeImageBuffers(image);
    initImageRecord(image);
}

void initImageRecordNamed(SImageFile& image, const char* folder, const char* name) {
    initImageRecord(image);
    char joined[256];
    if (joinPath(folder, name, joined)) std::memcpy(image.name, joined, sizeof image.name);
}

// Returns 1 without buffers for an empty picture, so success alone doesn't mean pixels is set. A
// pitch already in the record is kept; otherwise rows are padded to 4 bytes, so 5 pixels at 24
// bits take 15 bytes and get a pitch of 16.
int allocImageBuffers(SImageFile& image) {
    freeImageBuffers(image);
    if (image.width <= 0 || image.height <= 0) return 1;
    if (!image.pitch) image.pitch = (image.width * image.bitsPerPixel / 8 + 3) & ~3;
    const std::size_t rows = static_cast<std::size_t>(image.height);
    // Both buffers stay in local owners until both exist, so running out of memory leaves the
    // record with none.
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[rows * image.pitch]());
    std::unique_ptr<std::uint8_t[]> alpha;
    if (image.bitsPerPixel == 8 && image.hasAlpha) {
        image.alphaPitch = (image.width + 3) & ~3;
        alpha.reset(new (std::nothrow) std::uint8_t[rows * image.alphaPitch]());
        if (!alpha) return 0;
    }
    if (!pixels) return 0;
    image.pixels = pixels.release();
    image.alpha = alpha.release();
    image.ownsBuffers = 1;
    return 1;
}

// Buffers the record does not own are just forgotten, which lets a caller lend its own memory.
void freeImageBuffers(SImageFile& image) {
    if (image.ownsBuffers) {
        delete[] image.pixels;
        delete[] image.alpha;
    }
    image.pixels = nullptr;
    image.alpha = nullptr;
    image.ownsBuffers = 0;
}

// Values set beforehand skip steps: a nonzero bitsPerPixel means the header is taken as known, and
// existing pixels are decoded into directly. When decoding fails the buffers stay in the record,
// so the caller still has to clear it.
int openImageFile(SImageFile& image, char* errorText) {
    CInStreamFile in;
    if (!openFound(image, in, errorText)) return 0;
    if (!image.bitsPerPixel && !image.format->readHeader(image, in, errorText)) return 0;
    if (!image.pixels && !allocImageBuffers(image)) {
        setError(errorText, "Out of memory");
        return 0;
    }
    return image.format->readPixels(image, in, errorText);
}

// The file is created before the format is checked, so an unknown format or a failed write removes
// it again. The stream is closed before that removal.
int createImageFile(SImageFile& image, char* errorText) {
    CImageFileFormat* format = image.format ? image.format : findImageFormat(imageNameExtension(image.name));
    COutStreamFile out;
    if (!image.name[0] || !openImageForWriting(out, image.name)) {
        setError(errorText, "Can't create file");
        return 0;
    }
    const int ok = format ? format->write(image, out, errorText) : 0;
    if (!format) setError(errorText, "Unknown file format");
    out.close();
    if (!ok) removeImageFile(image.name);
    return ok;
}

// Returns ARGB. Palette entries are stored as R, G, B, but 24 and 32-bit pixels as B, G, R, hence
// the reversed indices below. Positions outside the picture and other depths give 0, and pixels
// without stored alpha give 255.
std::uint32_t imagePixel(const SImageFile& image, int x, int y) {
    if (!image.pixels || x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    const std::uint8_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch;
    if (image.bitsPerPixel == 8) {
        const std::uint8_t* c = image.palette + row[x] * 3;
        const std::uint32_t a = image.alpha ? image.alpha[static_cast<std::ptrdiff_t>(y) * image.alphaPitch + x] : 255;
        return a << 24 | static_cast<std::uint32_t>(c[0]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[2];
    }
    if (image.bitsPerPixel == 24) {
        const std::uint8_t* p = row + x * 3;
        return 0xFF000000u | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    if (image.bitsPerPixel == 32) {
        const std::uint8_t* p = row + x * 4;
        return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
               static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    return 0;
}

// Tests the pixel values and not the hasAlpha field, so a picture with an alpha buffer that is 255
// throughout returns 0. An opaque picture is scanned to the end.
int imageHasAlpha(const SImageFile& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((imagePixel(image, x, y) >> 24) != 255) return 1;
    return 0;
}

std::uint32_t imagePixelClamped(const SImageFile& image, int x, int y) {
    // The inner max keeps the upper bound at 0 or more for an empty picture, because std::clamp
    // needs its bounds in order; imagePixel then returns 0.
    return imagePixel(image, std::clamp(x, 0, std::max(image.width - 1, 0)), std::clamp(y, 0, std::max(image.height - 1, 0)));
}

// Does nothing for 8-bit pictures, whose pixels are palette indices; convertImage fills those
// itself. At 24 bits the alpha is dropped.
void putImagePixel(SImageFile& image, int x, int y, std::uint32_t argb) {
    if (!image.pixels || x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    if (image.bitsPerPixel != 24 && image.bitsPerPixel != 32) return;
    const int bytes = image.bitsPerPixel / 8;
    std::uint8_t* p = image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch + static_cast<std::ptrdiff_t>(x) * bytes;
    p[0] = static_cast<std::uint8_t>(argb);
    p[1] = static_cast<std::uint8_t>(argb >> 8);
    p[2] = static_cast<std::uint8_t>(argb >> 16);
    if (bytes == 4) p[3] = static_cast<std::uint8_t>(argb >> 24);
}

// Averages the source pixels under a rectangle, each weighted by the part of it that is covered.
// For x from 0 to 1.5, pixel 0 counts 1 and pixel 1 counts 0.5, and the sum is divided by 1.5.
// Pixels outside the picture wrap round to the opposite edge. The four channels are averaged
// separately, so the colour of transparent pixels counts too.
std::uint32_t imageAreaAverage(const SImageFile& image, double x0, double y0, double x1, double y1) {
    double sum[4] = {}, total = 0;
    for (int i = static_cast<int>(std::floor(y0)); i < static_cast<int>(std::ceil(y1)); ++i) {
        for (int j = static_cast<int>(std::floor(x0)); j < static_cast<int>(std::ceil(x1)); ++j) {
            const double weight = std::min(1.0, y1 - i) * std::min(1.0, 1 - (y0 - i)) * std::min(1.0, x1 - j) *
                                  std::min(1.0, 1 - (x0 - j));
            std::uint32_t c = 0;
            if (image.width > 0 && image.height > 0)
                c = imagePixel(image, ((j % image.width) + image.width) % image.width,
                               ((i % image.height) + image.height) % image.height);
            for (int k = 0; k < 4; ++k) sum[k] += weight * static_cast<double>((c >> (k * 8)) & 255);
            total += weight;
        }
    }
    std::uint32_t result = 0;
    for (int k = 0; k < 4; ++k) {
        const double v = total > 0 ? sum[k] / total : sum[k];
        // Adding 0.5 before floor rounds to the nearest value, so 127.5 becomes 128 and is not cut
        // to 127.
        result |= static_cast<std::uint32_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0)) << (k * 8);
    }
    return result;
}

namespace {

// 256 colours for a picture through the engine's quantiser; the palette comes out as R, G, B.
void quantiseColours(const std::vector<std::uint32_t>& colours, int width, int height, std::uint8_t* palette,
                     std::uint8_t* indices) {
    std::memset(palette, 0, 768);
    if (colours.empty()) return;
    std::vector<std::uint8_t> packed(colours.size() * 3);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The quantiser gets 24-bit pixels in B, G, R order, and the alpha byte is left out.
        packed[i * 3] = static_cast<std::uint8_t>(colours[i]);
        packed[i * 3 + 1] = static_cast<std::uint8_t>(colours[i] >> 8);
        packed[i * 3 + 2] = static_cast<std::uint8_t>(colours[i] >> 16);
    }
    std::uint8_t* mapped = nullptr;
    std::uint8_t* entries = nullptr;
    quantizeImage(packed.data(), &mapped, &entries, width, height, 24, 0, 0);
    // The quantiser hands back two arrays that are freed here, after their contents have been
    // copied to the caller's buffers.
    std::unique_ptr<std::uint8_t[]> ownedIndices(mapped), ownedPalette(entries);
    std::memcpy(palette, entries, 768);
    std::memcpy(indices, mapped, colours.size());
}

}  // namespace

// The caller sets the target's size and depth and allocates its buffers first. An 8-bit target is
// quantised as a whole picture, while 24 and 32-bit targets are resampled pixel by pixel.
int convertImage(const SImageFile& source, SImageFile& target, char* errorText) {
    if (!target.pixels) {
        setError(errorText, "Out of memory");
        return 0;
    }
    if (target.bitsPerPixel == 8) {
        if (target.width != source.width || target.height != source.height) {
            // Palette indices can't be averaged, so a change of size goes through a 32-bit
            // picture. The first inner call resamples, and the second finds equal sizes and goes
            // straight to quantising.
            SImageFile resized;
            initImageRecord(resized);
            resized.width = target.width;
            resized.height = target.height;
            resized.bitsPerPixel = 32;
            resized.hasAlpha = 1;
            int ok = allocImageBuffers(resized);
            if (!ok) setError(errorText, "Out of memory");
            ok = ok && convertImage(source, resized, errorText) && convertImage(resized, target, errorText);
            // Runs after a failure as well, since resized owns its buffers and has no destructor
            // to rely on here.
            clearImageRecord(resized);
            return ok;
        }
        const std::size_t n = static_cast<std::size_t>(source.width) * source.height;
        std::vector<std::uint32_t> colours;
        std::vector<std::uint8_t> indices;
        try {
            colours.resize(n);
            indices.resize(n);
        } catch (const std::bad_alloc&) {
            setError(errorText, "Out of memory");
            return 0;
        }
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x)
                colours[static_cast<std::size_t>(y) * source.width + x] = imagePixel(source, x, y);
        quantiseColours(colours, source.width, source.height, target.palette, indices.data());
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x) {
                const std::size_t k = static_cast<std::size_t>(y) * target.width + x;
                target.pixels[static_cast<std::ptrdiff_t>(y) * target.pitch + x] = indices[k];
                // Alpha comes from the saved source colours, because the quantiser didn't see it.
                // Without an alpha buffer in the target it is lost.
                if (target.alpha)
                    target.alpha[static_cast<std::ptrdiff_t>(y) * target.alphaPitch + x] =
                        static_cast<std::uint8_t>(colours[k] >> 24);
            }
        return 1;
    }
    // Each target pixel covers its own share of the source. From 4 columns to 2, pixel 0 averages
    // columns 0 and 1; from 2 to 4, pixel 1 covers 0.5 to 1 and so repeats column 0.
    const double sw = source.width, sh = source.height, tw = target.width, th = target.height;
    for (int j = 0; j < target.height; ++j)
        for (int i = 0; i < target.width; ++i)
            putImagePixel(target, i, j, imageAreaAverage(source, sw * i / tw, sh * j / th, sw * (i + 1) / tw, sh * (j + 1) / th));
    return 1;
}

// The names array needs room for three entries. The extension test ignores case, and other file
// types return just their own name.
int rawCompanionFiles(const char* folder, const char* path, char (*names)[256]) {
    if (!joinPath(folder, path, names[0])) return 0;
    int count = 1;
    const char* ext = imageNameExtension(path);
    if (strcasecmp(ext, ".raw") != 0) return count;
    for (const char* extension : {".act", ".opa"}) {
        char companion[256];
        // Keeps the part of the path before the extension, so "rock.raw" gives "rock.act" and
        // "rock.opa".
        std::snprintf(companion, sizeof companion, "%.*s%s", static_cast<int>(ext - path), path, extension);
        const std::int32_t size = getFileSize(folder, companion);
        // An empty ".act" is left out, while an empty ".opa" still counts. The slots are filled
        // without gaps, so the opacity file comes second when there is no palette.
        if (size > (extension[1] == 'a' ? 0 : -1) && joinPath(folder, companion, names[count])) ++count;
    }
    return count;
}

void listRawCompanionFiles(const char* folder, const char* path, std::FILE* file) {
    char names[3][256];
    const int count = rawCompanionFiles(folder, path, names);
    for (int i = 0; i < count; ++i) std::fprintf(file, "%s\n", names[i]);
}

bool readTextureImage(const char* folder, const char* name, STextureImage& texture, char* errorText) {
    SImageFile image;
    initImageRecordNamed(image, folder, name);
    // Frees the picture's buffers on each return below, including the early ones.
    struct Clear {
        SImageFile& image;
        ~Clear() { clearImageRecord(image); }
    } clear{image};
    if (!openImageFile(image, errorText)) return false;
    const int w = image.width, h = image.height, bytes = image.bitsPerPixel / 8;
    const std::size_t n = static_cast<std::size_t>(w) * h;
    texture.width = w;
    texture.height = h;
    texture.bitsPerPixel = image.bitsPerPixel;
    texture.pixels.reset(new (std::nothrow) std::uint8_t[n * bytes]);
    if (!texture.pixels) {
        setError(errorText, "Out of memory");
        return false;
    }
    // Copies row by row to drop the padding: a 5-pixel, 24-bit row with a pitch of 16 gives 15
    // bytes. The texture's rows follow each other directly.
    for (int y = 0; y < h; ++y)
        std::memcpy(texture.pixels.get() + static_cast<std::size_t>(y) * w * bytes,
                    image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch, static_cast<std::size_t>(w) * bytes);
    if (image.bitsPerPixel == 8) {
        texture.palette.reset(new (std::nothrow) std::uint8_t[768]);
        if (!texture.palette) {
            setError(errorText, "Out of memory");
            return false;
        }
        std::memcpy(texture.palette.get(), image.palette, 768);
        // The opacity plane is made just for 8-bit pictures with alpha; 32-bit pixels already
        // carry theirs. A false return can leave the texture partly filled, so its contents count
        // only on true.
        if (image.alpha) {
            texture.opacity.reset(new (std::nothrow) std::uint8_t[n]);
            if (!texture.opacity) {
                setError(errorText, "Out of memory");
                return false;
            }
            for (int y = 0; y < h; ++y)
                std::memcpy(texture.opacity.get() + static_cast<std::size_t>(y) * w,
                            image.alpha + static_cast<std::ptrdiff_t>(y) * image.alphaPitch, w);
        }
    }
    return true;
}

// A ".raw" name is listed with the palette and opacity files found beside it, and another name by
// itself. Nothing is printed when the path can't be joined.
void listImageFiles(const char* folder, const char* name, std::FILE* file) {
    listRawCompanionFiles(folder, name, file);
}
