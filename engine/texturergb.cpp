/*
 * Holds an image as palette indices (format 0), 16-bit 5-6-5 pixels (1) or 32-bit pixels with
 * alpha in the top byte (2), and loads, converts, copies, resamples and saves it. `format` tells
 * which buffers are in use, rows lie `stride` pixels apart, and width and height include the
 * border, so methods that work on the interior add `border` to their coordinates. A separate
 * reader serves 24-bit TGA files, either whole or through a window that moves to the pixel asked
 * for. Saving a 32-bit image joins the two: it is written as a temporary TGA, reopened by the
 * reader and passed to the palette builder. Failures are reported through GTFO.
 */
#include "engine/texturergb.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/quantizer.h"
#include "platform/paths.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/ownedfile.h"

namespace {

// Returns null instead of throwing, so each caller must test the result. The trailing parentheses
// zero the elements.
template <class T>
T* allocateZeroed(std::size_t count) {
    return new (std::nothrow) T[count]();
}

// Takes the pointer by reference and nulls it, so freeing the same member twice does nothing the
// second time.
template <class T>
void freeBuffer(T*& p) {
    delete[] p;
    p = nullptr;
}

// Widens before multiplying, and yields 0 for a zero or negative side.
std::size_t area(int w, int h) { return w > 0 && h > 0 ? static_cast<std::size_t>(w) * h : 0; }

// Accepts only the squares of 32, 64 and so on up to 1024: 65536 gives 256, while 2048 or a
// negative length gives 0.
int rawEdge(std::int32_t length) {
    for (int edge = 32; edge <= 1024; edge *= 2)
        if (length == edge * edge) return edge;
    return 0;
}

// The name with its extension (if any) replaced.
std::string withExtension(const char* name, const char* extension) {
    std::string s = name;
    const std::size_t dot = s.find_last_of('.');
    const std::size_t slash = s.find_last_of("\\/");
    // A dot before the last slash belongs to a folder: "a.b\wall" just gets the extension added,
    // while "a.b\wall.raw" loses ".raw" first.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) s.erase(dot);
    return s + extension;
}

// Channels must be 0 to 255, or their high bits would run into the neighbouring field. The low 3,
// 2 and 3 bits are dropped.
std::uint16_t to565(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return static_cast<std::uint16_t>((r / 8) << 11 | (g / 4) << 5 | (b / 8));
}

}  // namespace

void CTextureRGB::release() {
    // Borrowed memory belongs to someone else, so the pointers are forgotten, not deleted.
    // Clearing the flag makes buffers allocated afterwards the object's own. Size and format are
    // left alone in both cases.
    if (borrowed) {
        pixels32 = nullptr;
        pixels16 = nullptr;
        palette = opacity = indices = nullptr;
        borrowed = 0;
        return;
    }
    freeBuffer(pixels32);
    freeBuffer(pixels16);
    freeBuffer(palette);
    freeBuffer(opacity);
    freeBuffer(indices);
}

// `format` must be set before the call, as it chooses the buffers to create. An empty size counts
// as a failed allocation and ends in the same message.
void CTextureRGB::allocate(int w, int h) {
    width = stride = w;
    height = h;
    border = 0;
    const std::size_t n = area(w, h);
    bool ok = n > 0;
    if (format == 0) {
        release();
        if (ok) {
            indices = allocateZeroed<std::uint8_t>(n);
            palette = allocateZeroed<std::uint8_t>(768);
            ok = indices && palette;
        }
    } else if (format == 1) {
        // release comes first for the sake of a borrowed buffer, which must not be deleted;
        // freeBuffer then finds a null pointer.
        if (pixels16) release();
        freeBuffer(pixels16);
        if (ok) ok = (pixels16 = allocateZeroed<std::uint16_t>(n)) != nullptr;
    } else if (format == 2) {
        if (pixels32) release();
        freeBuffer(pixels32);
        if (ok) ok = (pixels32 = allocateZeroed<std::uint32_t>(n)) != nullptr;
    } else {
        GTFO("Unsupported CTextureRGB pixel format.");
        return;
    }
    if (!ok) GTFO("No memory to alloc %d x %d CTextureRGB", w, h);
}

void CTextureRGB::assign(const CTextureRGB& other) {
    // Without this test, release would free the very buffers about to be copied.
    if (&other == this) return;
    release();
    width = other.width;
    height = other.height;
    stride = other.stride;
    border = other.border;
    format = other.format;
    // Counts rows without padding, which holds because allocate, loadRaw, loadTGA and resize all
    // set stride equal to width.
    const std::size_t n = area(width, height);
    // A missing source buffer counts as success, so an indexed image without opacity copies fine
    // and keeps a null there. The copy is owned even when the source only borrows.
    auto copy = [&](auto* from, auto*& to, std::size_t count) {
        if (!from) return true;
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(to)>>;
        to = allocateZeroed<T>(count);
        if (to) std::memcpy(to, from, count * sizeof(T));
        return to != nullptr;
    };
    bool ok = true;
    if (format == 0)
        ok = copy(other.palette, palette, 768) && copy(other.indices, indices, n) && copy(other.opacity, opacity, n);
    else if (format == 1)
        ok = copy(other.pixels16, pixels16, n);
    else if (format == 2)
        ok = copy(other.pixels32, pixels32, n);
    if (!ok) GTFO("No memory to alloc %d x %d CTextureRGB", width, height);
}

// Coordinates start at the interior, and negative ones down to -border reach the border. With
// border 2 and stride 68, (0, 0) is element 2 * 68 + 2 = 138. Nothing is checked against the size;
// null means only that the format's buffer is absent.
void* CTextureRGB::pixelAddress(int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y + border) * stride + border + x;
    switch (format) {
        case 0:
            return indices ? indices + i : nullptr;
        case 1:
            return pixels16 ? pixels16 + i : nullptr;
        default:
            return pixels32 ? pixels32 + i : nullptr;
    }
}

// Both textures must have the same format, as the byte count comes from this one and the target
// address from the other. Rectangles are not clipped, so the caller must keep them inside both
// images. Opacity is not copied.
void CTextureRGB::copyRect(int x, int y, int w, int h, int destX, int destY, CTextureRGB& dest) {
    const std::size_t bytes = format == 0 ? 1 : format == 1 ? 2 : 4;
    // The whole palette is replaced, so indices already in `dest` outside the rectangle take their
    // colours from the new one too.
    if (format == 0 && palette && dest.palette) std::memcpy(dest.palette, palette, 768);
    for (int row = 0; row < h; ++row) {
        void* to = dest.pixelAddress(destX, destY + row);
        const void* from = pixelAddress(x, y + row);
        // A negative width would turn into a huge byte count in the cast, hence the test.
        if (to && from && w > 0) std::memcpy(to, from, static_cast<std::size_t>(w) * bytes);
    }
}

// Converts pixels only between formats 1 and 2. Any other change just stores the number and leaves
// the buffers as they are, which suits a call made before allocate or a load.
void CTextureRGB::setFormat(int newFormat) {
    const std::size_t n = area(width, height);
    if (format == 2 && newFormat == 1 && pixels32) {
        // Asks for at least one element even if the image is empty. The old buffer goes only after
        // the new one is filled, so a failed allocation leaves the image as it was.
        auto* out = allocateZeroed<std::uint16_t>(n ? n : 1);
        if (!out) {
            GTFO("No memory to alloc %d x %d CTextureRGB", width, height);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t p = pixels32[i];
            out[i] = to565(p >> 16 & 255, p >> 8 & 255, p & 255);
        }
        freeBuffer(pixels16);
        pixels16 = out;
        freeBuffer(pixels32);
    } else if (format == 1 && newFormat == 2 && pixels16) {
        auto* out = allocateZeroed<std::uint32_t>(n ? n : 1);
        if (!out) {
            GTFO("No memory to alloc %d x %d CTextureRGB", width, height);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t p = pixels16[i];
            // The lost low bits come back as zeros: full white returns as 248, 252, 248. Alpha
            // becomes 255 because 5-6-5 has none. Converting the result to 5-6-5 again gives the
            // same value.
            out[i] = 0xFF000000u | (p >> 11 & 31) * 8 << 16 | (p >> 5 & 63) * 4 << 8 | (p & 31) * 8;
        }
        freeBuffer(pixels32);
        pixels32 = out;
        freeBuffer(pixels16);
    }
    format = newFormat;
}

// Only format 2 is produced. Any other value except 1, or a missing index or palette buffer,
// leaves the image unchanged without a message.
void CTextureRGB::expandIndexed(int newFormat) {
    if (newFormat == 1) {
        GTFO("Converting from indexed to 565 is unsupported at this time.");
        return;
    }
    if (newFormat != 2 || !indices || !palette) return;
    const std::size_t n = area(width, height);
    auto* out = allocateZeroed<std::uint32_t>(n ? n : 1);
    if (!out) {
        GTFO("Out of memory");
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The highest index, 255, starts at byte 765, so its three bytes just fit the 768 of the
        // palette.
        const std::uint8_t* c = palette + indices[i] * 3;
        const std::uint32_t a = opacity ? opacity[i] : 255;
        // Index 2 reads palette bytes 6 to 8; if they are 10, 20 and 30 and there is no opacity,
        // the pixel is 0xFF0A141E.
        out[i] = a << 24 | static_cast<std::uint32_t>(c[0]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[2];
    }
    freeBuffer(pixels32);
    pixels32 = out;
    freeBuffer(palette);
    freeBuffer(indices);
    freeBuffer(opacity);
    format = 2;
}

// The object keeps its pointers and can still read the pixels, but a later release only forgets
// them. The flag covers all five buffers, not just the one returned.
void* CTextureRGB::detach(int which) {
    borrowed = 1;
    switch (which) {
        case 0:
            return indices;
        case 1:
            return pixels16;
        default:
            return pixels32;
    }
}

// The .raw and .act files are required, the .opa is optional. The image is read as indexed first
// and then turned into the format that was set before the call.
void CTextureRGB::loadRaw(const char* name, int newBorder) {
    const std::int32_t length = getFileSize("", name);
    const int edge = rawEdge(length);
    if (!edge) {
        GTFO("load - Bad texture length : %s,%d", name, length);
        return;
    }
    const std::size_t n = area(edge, edge);
    // The buffers are reused when an indexed image of the same edge is loaded over another. After
    // a conversion `indices` is null, so a reload comes through here and drops the old pixels.
    if (width != edge || height != edge || !indices) {
        release();
        indices = allocateZeroed<std::uint8_t>(n);
        palette = allocateZeroed<std::uint8_t>(768);
        if (!indices || !palette) {
            GTFO("Out of memory");
            return;
        }
    }
    // Otherwise a texture without an .opa would keep the opacity of the one loaded before it.
    freeBuffer(opacity);
    const std::string act = withExtension(name, ".act"), opa = withExtension(name, ".opa");
    CInStreamFile in;
    if (!in.open("", act.c_str(), 1)) {
        GTFO("Can't open act file %s", act.c_str());
        return;
    }
    // Clearing first means that a short file leaves zeros instead of the previous texture's bytes;
    // the indices below are treated the same way.
    std::memset(palette, 0, 768);
    in.read(palette, 768);
    in.close();
    std::memset(indices, 0, n);
    if (in.open("", name, 1)) in.read(indices, static_cast<std::int32_t>(n));
    in.close();
    if (fileExists("", opa.c_str())) {
        opacity = allocateZeroed<std::uint8_t>(n);
        if (!opacity) {
            GTFO("Out of memory");
            return;
        }
        if (in.open("", opa.c_str(), 1)) in.read(opacity, static_cast<std::int32_t>(n));
    }
    width = height = stride = edge;
    // The border is part of the edge, not added to it: width and height stay at the file's edge.
    border = newBorder;
    if (format == 2) {
        const int keep = format;
        // The buffers are indexed at this point. If the expansion fails, the format still matches
        // them; if it succeeds, it is set back to 2.
        format = 0;
        expandIndexed(keep);
    } else if (format == 1) {
        // Done here because expandIndexed refuses format 1. Opacity is discarded, as 5-6-5 has no
        // place for it.
        freeBuffer(pixels16);
        pixels16 = allocateZeroed<std::uint16_t>(n);
        if (!pixels16) {
            GTFO("Out of memory");
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t* c = palette + indices[i] * 3;
            pixels16[i] = to565(c[0], c[1], c[2]);
        }
        freeBuffer(palette);
        freeBuffer(indices);
        freeBuffer(opacity);
    }
}

// Everything is read into a separate buffer, and the old image is replaced only at the end, so
// each early return leaves it untouched.
void CTextureRGB::loadTGA(const char* path) {
    OwnedFile f(platform::openResolved(path, "rb"));
    if (!f) {
        GTFO("Can't open file %s\n", path);
        return;
    }
    std::uint8_t h[18];
    if (std::fread(h, 1, 18, f.get()) != 18) {
        GTFO("Could not read TGA header");
        return;
    }
    if (h[2] != 2) {
        GTFO("Sorry, only uncompressed true color images can be loaded");
        return;
    }
    const int bits = h[16];
    if (bits != 24 && bits != 32) {
        GTFO("Sorry, must be 24 or 32 bits per pixel");
        return;
    }
    // Sizes are stored low byte first: bytes 0 and 1 give 256.
    const int w = h[12] | h[13] << 8, hgt = h[14] | h[15] << 8;
    const int bytes = bits / 8;
    // The header's size must fit the file before anything is allocated for it.
    std::fseek(f.get(), 0, SEEK_END);
    const long length = std::ftell(f.get());
    std::fseek(f.get(), 18, SEEK_SET);
    // A 64 x 64 image at 24 bits needs at least 18 + 4096 * 3 = 12306 bytes.
    if (length < 18 + static_cast<long>(area(w, hgt)) * bytes) {
        GTFO("error reading TGA file %s", path);
        return;
    }
    std::unique_ptr<std::uint32_t[]> out(allocateZeroed<std::uint32_t>(area(w, hgt) ? area(w, hgt) : 1));
    if (!out) {
        GTFO("can't allocate memory for loading TGA (%dx%d)", w, hgt);
        return;
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * bytes);
    const bool topDown = (h[17] & 0x20) != 0, rightToLeft = (h[17] & 0x10) != 0;
    for (int r = 0; r < hgt; ++r) {
        if (!row.empty() && std::fread(row.data(), 1, row.size(), f.get()) != row.size()) {
            GTFO("error reading TGA file %s", path);
            return;
        }
        // Rows run from the bottom up unless the flag is set: with a height of 4, the first row in
        // the file becomes y = 3.
        const int y = topDown ? r : hgt - 1 - r;
        for (int c = 0; c < w; ++c) {
            const std::uint8_t* p = row.data() + static_cast<std::size_t>(c) * bytes;
            // A 24-bit image gets alpha 0, unlike expandIndexed, which uses 255 when opacity is
            // missing.
            const std::uint32_t a = bytes == 4 ? p[3] : 0;
            const int x = rightToLeft ? w - 1 - c : c;
            // The file stores blue, green, red and then alpha, so the third byte goes into the red
            // position.
            out[static_cast<std::size_t>(y) * w + x] =
                a << 24 | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
        }
    }
    release();
    format = 2;
    width = stride = w;
    height = hgt;
    border = 0;
    // Hands the buffer over to the object; until here the unique_ptr would have freed it on a
    // return.
    pixels32 = out.release();
}

// Any depth other than 32 is written as 24 bits, without alpha. The border is written along with
// the interior. An image without 32-bit pixels gives a file holding just the header.
void CTextureRGB::writeTGA(const char* path, int bitsPerPixel) {
    OwnedFile f(platform::openResolved(path, "wb"));
    if (!f) {
        GTFO("Can't open file %s for writing.\n", path);
        return;
    }
    std::uint8_t h[18] = {};
    h[2] = 2;
    h[12] = static_cast<std::uint8_t>(width & 255);
    h[13] = static_cast<std::uint8_t>(width >> 8 & 255);
    h[14] = static_cast<std::uint8_t>(height & 255);
    h[15] = static_cast<std::uint8_t>(height >> 8 & 255);
    h[16] = static_cast<std::uint8_t>(bitsPerPixel == 32 ? 32 : 24);
    // Marks the rows as top first, so they can be written in memory order.
    h[17] = 0x20;
    std::fwrite(h, 1, 18, f.get());
    const int bytes = bitsPerPixel == 32 ? 4 : 3;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width > 0 ? width : 0) * bytes);
    for (int y = 0; y < height && pixels32; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels32[static_cast<std::size_t>(y) * stride + x];
            std::uint8_t* o = row.data() + static_cast<std::size_t>(x) * bytes;
            o[0] = p & 255;
            o[1] = p >> 8 & 255;
            o[2] = p >> 16 & 255;
            if (bytes == 4) o[3] = p >> 24 & 255;
        }
        std::fwrite(row.data(), 1, row.size(), f.get());
    }
}

// Writes one alpha byte per pixel with no header, the layout loadRaw reads from an .opa file.
// Without 32-bit pixels the file has the right length but holds zeros.
void CTextureRGB::writeOpacity(const char* path) {
    OwnedFile f(platform::openResolved(path, "wb"));
    if (!f) {
        GTFO("Can't open file %s for writing.\n", path);
        return;
    }
    std::vector<std::uint8_t> alpha(area(width, height));
    for (std::size_t i = 0; i < alpha.size() && pixels32; ++i) alpha[i] = static_cast<std::uint8_t>(pixels32[i] >> 24);
    std::fwrite(alpha.data(), 1, alpha.size(), f.get());
}

// `colours` matters only for a 32-bit image. An indexed one is written as it is, a 5-6-5 one is
// not written at all, and opacity is left out of both routes.
void CTextureRGB::save(const char* path, int colours) {
    if (format == 2 && pixels32) {
        // Through a 24-bit TGA and the palette builder, which writes `path` and its ".ACT".
        writeTGA("temp.tga", 24);
        // The reader accepts nothing but 24 bits, hence the depth above. writeTGA has closed its
        // file on return, so the data is complete when it is opened here.
        CTgaReader reader;
        if (reader.open("temp.tga", 1, 0)) buildTexturePalette(reader, path, colours);
        return;
    }
    if (format != 0 || !indices || !palette) return;
    const std::string raw = withExtension(path, ".raw"), act = withExtension(path, ".act");
    OwnedFile r(platform::openResolved(raw.c_str(), "wb"));
    if (!r) {
        GTFO("Can't open file %s for writing.\n", raw.c_str());
        return;
    }
    std::fwrite(indices, 1, area(width, height), r.get());
    OwnedFile a(platform::openResolved(act.c_str(), "wb"));
    if (!a) {
        GTFO("Can't open file %s for writing.\n", act.c_str());
        return;
    }
    std::fwrite(palette, 1, 768, a.get());
}

// Takes the nearest source pixel and drops the border. One scale, from the widths, serves both
// directions, so the new size should keep the proportions of the interior.
void CTextureRGB::resize(int w, int h) {
    if (!pixels32 || w <= 0 || h <= 0) return;
    const int iw = interiorWidth(), ih = interiorHeight();
    const double s = static_cast<double>(iw) / w;
    std::unique_ptr<std::uint32_t[]> out(allocateZeroed<std::uint32_t>(area(w, h)));
    if (!out) {
        GTFO("No memory to alloc %d x %d CTextureRGB", w, h);
        return;
    }
    for (int y = 0; y < h; ++y) {
        const int sy = std::min(static_cast<int>(y * s + s / 2), ih - 1);
        for (int x = 0; x < w; ++x) {
            // Half a step is added to sample the middle: going from 64 to 32 gives s = 2, so x = 0
            // reads column 1 and x = 31 reads column 63. The limit guards the last column.
            const int sx = std::min(static_cast<int>(x * s + s / 2), iw - 1);
            out[static_cast<std::size_t>(y) * w + x] =
                pixels32[static_cast<std::size_t>(sy + border) * stride + border + sx];
        }
    }
    // Must follow the loop, which still reads the old pixels, stride and border.
    release();
    pixels32 = out.release();
    width = stride = w;
    height = h;
    border = 0;
}

// Each pixel counts by the area of it that the rectangle covers, measured in interior coordinates.
// From left 0.5 to right 2, columns 0 and 1 weigh 0.5 and 1, so values 100 and 200 average to 250
// / 1.5, cut to 166.
std::uint32_t CTextureRGB::averageRect(double left, double top, double right, double bottom) const {
    if (!pixels32) return 0;
    double sum[4] = {}, total = 0;
    const int x0 = std::max(0, static_cast<int>(std::floor(left))), y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(interiorWidth(), static_cast<int>(std::ceil(right)));
    const int y1 = std::min(interiorHeight(), static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y < y1; ++y) {
        const double wy = std::min<double>(y + 1, bottom) - std::max<double>(y, top);
        for (int x = x0; x < x1; ++x) {
            const double wx = std::min<double>(x + 1, right) - std::max<double>(x, left);
            const double weight = wx * wy;
            if (weight <= 0) continue;
            const std::uint32_t p = pixels32[static_cast<std::size_t>(y + border) * stride + border + x];
            for (int c = 0; c < 4; ++c) sum[c] += weight * (p >> (8 * c) & 255);
            total += weight;
        }
    }
    // Nothing was covered, because the rectangle is empty or lies outside; this also prevents a
    // division by zero.
    if (total <= 0) return 0;
    std::uint32_t result = 0;
    for (int c = 0; c < 4; ++c) result |= static_cast<std::uint32_t>(sum[c] / total) << (8 * c);
    return result;
}

void CTextureRGB::replaceKeyed(const CTextureRGB& source, int key) {
    if (!pixels32 || !source.pixels32 || width <= 0 || height <= 0) return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t& p = pixels32[static_cast<std::size_t>(y) * stride + x];
            // The key is compared with alpha alone, so a key outside 0 to 255 matches no pixel. A
            // replaced pixel takes the source's alpha too.
            if (static_cast<int>(p >> 24) != key) continue;
            // Positions are scaled over the full widths, borders included: x = 10 in a width of 64
            // reads column 20 of a source 128 wide. The limit keeps float rounding inside the row.
            const int sx = std::min(static_cast<int>(static_cast<float>(x) * source.width / width), source.width - 1);
            const int sy =
                std::min(static_cast<int>(static_cast<float>(y) * source.height / height), source.height - 1);
            p = source.pixels32[static_cast<std::size_t>(sy) * source.stride + sx];
        }
}

// Each filler copies row stretches; stretches are cut to what both textures hold.
void CTextureRGB::fillTopBorder(const CTextureRGB& n) {
    const int b = border, nb = n.border;
    // Starts at the first interior column and runs to the right edge, so the right corner is
    // filled too while the left one is not.
    const int count = std::min(width - b, n.width - nb);
    for (int r = 0; r < b && count > 0; ++r) {
        // Takes the last interior rows of the texture above: with a height of 68 and both borders
        // 2, rows 64 and 65 go to rows 0 and 1.
        const int from = n.height - nb - b + r;
        if (from < 0 || from >= n.height) continue;
        std::memcpy(pixels32 + static_cast<std::size_t>(r) * stride + b,
                    n.pixels32 + static_cast<std::size_t>(from) * n.stride + nb, sizeof(std::uint32_t) * count);
    }
}

void CTextureRGB::fillBottomBorder(const CTextureRGB& n) {
    const int b = border, nb = n.border;
    const int count = std::min(width - b, n.width - nb);
    for (int r = 0; r < b && count > 0; ++r) {
        // Takes the first interior rows of the texture below: with a height of 68 and both borders
        // 2, rows 2 and 3 go to rows 66 and 67.
        const int from = nb + r;
        if (from >= n.height) continue;
        std::memcpy(pixels32 + static_cast<std::size_t>(height - b + r) * stride + b,
                    n.pixels32 + static_cast<std::size_t>(from) * n.stride + nb, sizeof(std::uint32_t) * count);
    }
}

void CTextureRGB::fillLeftBorder(const CTextureRGB& n) {
    const int b = border, nb = n.border;
    // The last `b` interior columns of the left neighbour are used. A neighbour narrower than the
    // border supplies nothing.
    const int column = n.interiorWidth() - b;
    if (column < 0) return;
    // Covers interior rows only, so the corners are not touched here.
    for (int y = b; y < height - b; ++y) {
        if (y - b >= n.interiorHeight()) break;
        std::memcpy(pixels32 + static_cast<std::size_t>(y) * stride,
                    n.pixels32 + static_cast<std::size_t>(y - b + nb) * n.stride + nb + column,
                    sizeof(std::uint32_t) * b);
    }
}

// Mirrors the left filler: the neighbour's first `b` interior columns go into the last `b` columns
// of each interior row.
void CTextureRGB::fillRightBorder(const CTextureRGB& n) {
    const int b = border, nb = n.border;
    if (b > n.interiorWidth()) return;
    for (int y = b; y < height - b; ++y) {
        if (y - b >= n.interiorHeight()) break;
        std::memcpy(pixels32 + static_cast<std::size_t>(y) * stride + width - b,
                    n.pixels32 + static_cast<std::size_t>(y - b + nb) * n.stride + nb, sizeof(std::uint32_t) * b);
    }
}

// ---- the windowed reader ----

int CTgaReader::open(const char* path, int whole, int maxWindow) {
    // Lets one reader open several files in turn, and sets the window bounds to -1, which the
    // windowed mode relies on.
    close();
    std::snprintf(fileName, sizeof fileName, "%s", path);
    file = openFileInFolder("", path, "rb");
    if (!file) return 0;
    if (std::fread(header, 1, 18, file) != 18 || header[2] != 2 || header[16] != 24) {
        close();
        return 0;
    }
    width = header[12] | header[13] << 8;
    height = header[14] | header[15] << 8;
    // The first header byte is the length of an extra field between the header and the pixels,
    // which must be skipped.
    dataOffset = 18 + header[0];
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    // A header naming more pixels than the file holds is refused before allocating.
    if (width <= 0 || height <= 0 || length < dataOffset + static_cast<long>(area(width, height)) * 3) {
        close();
        return 0;
    }
    wholeImage = whole;
    if (whole) {
        buffer = allocateZeroed<std::uint32_t>(area(width, height));
        if (!buffer) {
            close();
            return 0;
        }
        windowWidth = width;
        windowHeight = height;
        maxWindowEdge = std::max(width, height);
        // The window is the whole image, so this one fill reads everything and the file can be
        // closed.
        fillWindow(0, 0);
        std::fclose(file);
        file = nullptr;
        return 1;
    }
    // No pixels are read yet: with the bounds at -1, the first getPixel finds itself outside the
    // window and fills it.
    maxWindowEdge = maxWindow > 0 ? maxWindow : 1;
    windowWidth = std::min(maxWindowEdge, width);
    windowHeight = std::min(maxWindowEdge, height);
    buffer = allocateZeroed<std::uint32_t>(area(windowWidth, windowHeight));
    if (!buffer) {
        close();
        return 0;
    }
    return 1;
}

void CTgaReader::fillWindow(int left, int top) {
    const bool topDown = (header[17] & 0x20) != 0, rightToLeft = (header[17] & 0x10) != 0;
    const int columns = std::min(windowWidth, width - left);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(columns > 0 ? columns : 0) * 3);
    // Cells past the image's right or bottom edge, and those of a short read, stay 0.
    std::fill(buffer, buffer + area(windowWidth, windowHeight), 0u);
    for (int wy = 0; wy < windowHeight && columns > 0; ++wy) {
        const int y = top + wy;
        if (y >= height) break;
        const int fileRow = topDown ? y : height - 1 - y;
        // Right-to-left rows hold the window's columns in reverse, ending at column `left`.
        const int fileColumn = rightToLeft ? width - left - columns : left;
        // Reversed rows by example: width 10, left 2 and 4 columns start at file column 4. File
        // columns 4 to 7 are image columns 5 down to 2, so the first pixel read goes to window
        // column 3.
        std::fseek(file, dataOffset + (static_cast<long>(fileRow) * width + fileColumn) * 3, SEEK_SET);
        const std::size_t got = std::fread(row.data(), 1, row.size(), file) / 3;
        // Clears the end or error mark left by a short read, so it doesn't carry over to the next
        // row.
        std::clearerr(file);
        for (std::size_t c = 0; c < got; ++c) {
            const std::uint8_t* p = row.data() + c * 3;
            const int x = rightToLeft ? columns - 1 - static_cast<int>(c) : static_cast<int>(c);
            // Red goes into the low byte and blue into the third, the reverse of CTextureRGB's
            // 32-bit pixels; the top byte stays 0.
            buffer[static_cast<std::size_t>(wy) * windowWidth + x] =
                p[2] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[0]) << 16;
        }
    }
    windowLeft = left;
    windowTop = top;
    // The bounds are inclusive and may lie beyond the image, where getPixel has already answered
    // 0.
    windowRight = left + windowWidth - 1;
    windowBottom = top + windowHeight - 1;
}

std::uint32_t CTgaReader::getPixel(int x, int y) {
    if (!buffer || x < 0 || y < 0 || x >= width || y >= height) return 0;
    if (!wholeImage && (x < windowLeft || x > windowRight || y < windowTop || y > windowBottom)) {
        if (!file) return 0;
        // Centres the window on the pixel, so nearby reads in any direction need no new fill: a
        // 64-wide window for x = 100 covers 68 to 131. Near the left or top edge it starts at 0.
        fillWindow(std::max(0, x - windowWidth / 2), std::max(0, y - windowHeight / 2));
    }
    return buffer[static_cast<std::size_t>(y - windowTop) * windowWidth + (x - windowLeft)];
}

// Takes fractions of the image's size. A value of 1 would land one past the end and is pulled back
// to the last pixel; a clearly negative one gives 0 through getPixel.
std::uint32_t CTgaReader::sample(double u, double v) {
    return getPixel(std::min(static_cast<int>(u * width), width - 1),
                    std::min(static_cast<int>(v * height), height - 1));
}

// Also serves the failure paths of `open`, so it must cope with a reader that is only half set up.
// Width and height keep their values, but without a buffer getPixel returns 0.
void CTgaReader::close() {
    delete[] buffer;
    buffer = nullptr;
    if (file) std::fclose(file);
    file = nullptr;
    windowLeft = windowTop = windowRight = windowBottom = -1;
}
