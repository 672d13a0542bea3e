#include "core/terrain/imagefile.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "engine/texturecache.h"
#include "support/charstream.h"
#include "support/filelookup.h"

namespace {

void setError(char* errorText, const char* text) { std::snprintf(errorText, 256, "%s", text); }

const char* extensionOf(const char* name) {
    const char* dot = std::strrchr(name, '.');
    const char* slash = std::strrchr(name, '\\');
    return dot && (!slash || dot > slash) ? dot : "";
}

constexpr const char* kCorrupt = "Error accessing file, or file is corrupt";

int byteOr255(CInStream& in) {
    const int c = in.getc();
    return c < 0 ? 255 : c;
}

int readTgaHeader(SImageFile& image, CInStreamFile& in, char* errorText) {
    std::uint8_t h[18];
    if (in.read(h, 18) != 18) {
        setError(errorText, kCorrupt);
        return 0;
    }
    const int mapType = h[1], type = h[2], bits = h[16];
    if (type == 2) {
        if (bits != 24 && bits != 32) {
            std::snprintf(errorText, 256, "%d-bit truecolor image not supported", bits);
            return 0;
        }
        if (mapType != 0) {
            setError(errorText, "Truecolor image with colormap not supported");
            return 0;
        }
    } else if (type == 1) {
        const int first = h[3] | h[4] << 8, entries = h[5] | h[6] << 8;
        if (mapType != 1 || bits != 8 || first != 0 || entries != 256 || h[7] != 24) {
            setError(errorText, "Invalid colormapped image file format");
            return 0;
        }
    } else {
        std::snprintf(errorText, 256, ".TGA image type %d not supported", type);
        return 0;
    }
    const int width = h[12] | h[13] << 8, height = h[14] | h[15] << 8;
    // The pixels must be in the file before anything is allocated for them.
    const std::int64_t need = 18 + (type == 1 ? 768 : 0) + static_cast<std::int64_t>(width) * height * (bits / 8);
    if (width <= 0 || height <= 0 || need > in.length()) {
        setError(errorText, kCorrupt);
        return 0;
    }
    image.width = width;
    image.height = height;
    image.formatWords[0] = (h[17] & 0x10) ? 1 : 0;
    image.formatWords[1] = (h[17] & 0x20) ? 0 : 1;
    image.formatWords[2] = bits;
    image.bitsPerPixel = bits == 8 ? 8 : 32;
    image.hasAlpha = bits == 32 ? 1 : 0;
    return 1;
}

int readTgaPixels(SImageFile& image, CInStreamFile& in, char* errorText) {
    if (!in.seek(18, 0)) {
        setError(errorText, kCorrupt);
        return 0;
    }
    const int fileBits = image.formatWords[2];
    if (fileBits == 8) {
        for (int i = 0; i < 256; ++i) {
            const int b = byteOr255(in), g = byteOr255(in), r = byteOr255(in);
            image.palette[i * 3] = static_cast<std::uint8_t>(r);
            image.palette[i * 3 + 1] = static_cast<std::uint8_t>(g);
            image.palette[i * 3 + 2] = static_cast<std::uint8_t>(b);
        }
    }
    for (int row = 0; row < image.height; ++row) {
        const int y = image.formatWords[1] ? image.height - 1 - row : row;
        std::uint8_t* out = image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch;
        if (fileBits == 8) {
            if (in.read(out, image.width) != image.width) {
                setError(errorText, kCorrupt);
                return 0;
            }
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            out[x * 4] = static_cast<std::uint8_t>(byteOr255(in));
            out[x * 4 + 1] = static_cast<std::uint8_t>(byteOr255(in));
            out[x * 4 + 2] = static_cast<std::uint8_t>(byteOr255(in));
            out[x * 4 + 3] = static_cast<std::uint8_t>(fileBits == 32 ? byteOr255(in) : 255);
        }
        if (!in.isOpen()) {
            setError(errorText, kCorrupt);
            return 0;
        }
    }
    return 1;
}

// Finds the file and opens it; the format is known by extension.
int openFound(SImageFile& image, CInStreamFile& in, char* errorText) {
    if (!image.name[0]) {
        setError(errorText, "No filename specified");
        return 0;
    }
    if (strcasecmp(extensionOf(image.name), ".tga") != 0) {
        setError(errorText, "Unknown file format");
        return 0;
    }
    SFileInfo info{};
    std::memcpy(info.name, image.name, sizeof info.name);
    if (!getFileInfo(info)) {
        setError(errorText, "File not found");
        return 0;
    }
    std::memcpy(image.path, info.path, sizeof image.path);
    if (!in.openInfo(info, 1)) {
        setError(errorText, "Can't open file");
        return 0;
    }
    return 1;
}

}  // namespace

void initImageRecord(SImageFile& image) { std::memset(&image, 0, sizeof image); }

void clearImageRecord(SImageFile& image) {
    freeImageBuffers(image);
    initImageRecord(image);
}

void initImageRecordNamed(SImageFile& image, const char* folder, const char* name) {
    initImageRecord(image);
    char joined[256];
    if (joinPath(folder, name, joined)) std::memcpy(image.name, joined, sizeof image.name);
}

int allocImageBuffers(SImageFile& image) {
    freeImageBuffers(image);
    if (image.width <= 0 || image.height <= 0) return 1;
    if (!image.pitch) image.pitch = (image.width * image.bitsPerPixel / 8 + 3) & ~3;
    const std::size_t rows = static_cast<std::size_t>(image.height);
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

void freeImageBuffers(SImageFile& image) {
    if (image.ownsBuffers) {
        delete[] image.pixels;
        delete[] image.alpha;
    }
    image.pixels = nullptr;
    image.alpha = nullptr;
    image.ownsBuffers = 0;
}

int readImageHeader(SImageFile& image, char* errorText) {
    CInStreamFile in;
    if (!openFound(image, in, errorText)) return 0;
    return readTgaHeader(image, in, errorText);
}

int openImageFile(SImageFile& image, char* errorText) {
    CInStreamFile in;
    if (!openFound(image, in, errorText)) return 0;
    if (!image.bitsPerPixel && !readTgaHeader(image, in, errorText)) return 0;
    if (!image.pixels && !allocImageBuffers(image)) {
        setError(errorText, "Out of memory");
        return 0;
    }
    return readTgaPixels(image, in, errorText);
}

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

int imageHasAlpha(const SImageFile& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((imagePixel(image, x, y) >> 24) != 255) return 1;
    return 0;
}

void listRawCompanionFiles(const char* folder, const char* path, std::FILE* file) {
    char joined[256];
    if (!joinPath(folder, path, joined)) return;
    std::fprintf(file, "%s\n", joined);
    if (strcasecmp(extensionOf(path), ".raw") != 0) return;
    const std::size_t stem = std::strlen(path) - 4;
    for (const char* extension : {".act", ".opa"}) {
        char companion[256];
        std::snprintf(companion, sizeof companion, "%.*s%s", static_cast<int>(stem), path, extension);
        const std::int32_t size = getFileSize(folder, companion);
        if (size > (extension[1] == 'a' ? 0 : -1) && joinPath(folder, companion, joined))
            std::fprintf(file, "%s\n", joined);
    }
}

bool readTextureImage(const char* folder, const char* name, STextureImage& texture, char* errorText) {
    SImageFile image;
    initImageRecordNamed(image, folder, name);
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

void listImageFiles(const char* folder, const char* name, std::FILE* file) {
    listRawCompanionFiles(folder, name, file);
}
