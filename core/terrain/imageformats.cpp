/*
 * Reads and writes TGA, TIFF and headerless RAW images, and keeps the table that maps a file
 * extension to its format object. A format adds itself to that table when constructed, and
 * findImageFormat searches it. Loading takes two steps: readHeader validates the stream and sets
 * size and depth, then readPixels fills buffers that must be in place in the image by then. TGA
 * and TIFF pass details between the steps in formatWords. Pixels are either 8-bit palette indices
 * with an optional separate alpha plane, or four bytes in the order blue, green, red, alpha. A
 * failed read or write returns 0 with a message in errorText.
 */
#include "core/terrain/imageformats.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/terrain/imagefile.h"
#include "support/filelookup.h"

// Both variables are set up before any constructor runs, so a format object built during static
// initialisation finds a count of 0 or more and can register at once.
CImageFileFormat* imageFormatRegistry[kImageFormatCapacity];
int imageFormatCount = 0;

namespace {

constexpr const char* kFormatCorrupt = "Error accessing file, or file is corrupt";
constexpr const char* kTiffCorrupt = "File is corrupt.";

// The caller's buffer must hold 256 bytes; longer text is cut and still terminated.
void formatError(char* errorText, const char* text) { std::snprintf(errorText, 256, "%s", text); }

// The stream's size, leaving the position where it was; -1 when it cannot seek.
std::int64_t streamLength(CInStream& in) {
    // On -1 the TGA and TIFF readers skip their fits-in-the-file checks, while RAW gives up
    // because the size is its only clue to the dimensions.
    const std::int32_t here = in.tell();
    if (here < 0 || !in.seek(0, 2)) return -1;
    const std::int32_t end = in.tell();
    // CRawFileFormat::readPixels does not seek, so it depends on this return to the old position.
    in.seek(here, 0);
    return end;
}

// Reads count bytes; whatever lies beyond the end of the file comes back as 255.
void readOr255(CInStream& in, std::uint8_t* out, int count) {
    // A negative result counts as zero bytes, so the whole buffer becomes 255. With 5 bytes left
    // and 12 wanted, 5 are kept and 7 are filled. Nothing is reported to the caller, which is why
    // callers test in.isOpen() afterwards.
    const std::int32_t got = in.read(out, count);
    const int have = got < 0 ? 0 : got;
    if (have < count) std::memset(out + have, 255, static_cast<std::size_t>(count - have));
}

// Pitch is in bytes. The cast widens y first, so the product is formed at pointer width rather
// than in int.
std::uint8_t* rowOf(const SImageFile& image, int y) { return image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch; }

std::uint8_t* alphaRowOf(const SImageFile& image, int y) {
    return image.alpha + static_cast<std::ptrdiff_t>(y) * image.alphaPitch;
}

// A partial write counts as failure. The count must fit in a signed 32-bit integer.
int writeAll(COutStream& out, const void* data, std::size_t count) {
    return out.write(data, static_cast<std::int32_t>(count)) == static_cast<std::int32_t>(count);
}

// The ".act" or ".opa" companion of a ".raw" name.
void companionName(const char* name, const char* extension, char (&out)[256]) {
    // "hill.raw" with ".act" copies the 4 characters before the dot and gives "hill.act". A name
    // without an extension gets the companion's simply appended, because ext then points at the
    // terminator.
    const char* ext = imageNameExtension(name);
    std::snprintf(out, sizeof out, "%.*s%s", static_cast<int>(ext - name), name, extension);
}

}  // namespace

// Once the table is full, a further format still constructs but is not entered, so findImageFormat
// cannot return it.
CImageFileFormat::CImageFileFormat() {
    if (imageFormatCount < kImageFormatCapacity) imageFormatRegistry[imageFormatCount++] = this;
}

// One leading dot is dropped on either side and case is ignored, so ".TGA" equals "tga". Neither
// string may be null.
int CImageFileFormat::matchesExtension(const char* ext) const {
    const char* ours = extension();
    if (*ext == '.') ++ext;
    if (*ours == '.') ++ours;
    return strcasecmp(ext, ours) == 0;
}

// Fallback for a format without a writer of its own; the stream is left untouched.
int CImageFileFormat::write(const SImageFile&, COutStream&, char* errorText) {
    formatError(errorText, "Can't save this file format");
    return 0;
}

// The result points into name itself and is the terminator when there is no extension, so callers
// can subtract name from it without a null test. A dot before the last separator belongs to a
// folder: in "maps.v2\\hill" the dot is at 4 and the separator at 7, so the extension is empty.
const char* imageNameExtension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    const char* slash = std::strrchr(name, '\\');
    const char* forward = std::strrchr(name, '/');
    if (forward > slash) slash = forward;
    return dot && (!slash || dot > slash) ? dot : name + std::strlen(name);
}

namespace {

// "folder\\file" as the folder and the file the lookup joins again.
void splitImageName(const char* name, std::string& folder, std::string& leaf) {
    // The split is at the last backslash, which goes into neither part: "maps\\hill.act" becomes
    // "maps" and "hill.act". Without a backslash the folder is empty and the whole name is the
    // leaf.
    const char* slash = std::strrchr(name, '\\');
    folder = slash ? std::string(name, static_cast<std::size_t>(slash - name)) : std::string();
    leaf = slash ? slash + 1 : name;
}

}  // namespace

int openImageForWriting(COutStreamFile& out, const char* name) {
    std::string folder, leaf;
    splitImageName(name, folder, leaf);
    // A name that ends in a backslash has no leaf and is refused before anything is opened.
    return !leaf.empty() && out.open(folder.c_str(), leaf.c_str(), "wb");
}

void removeImageFile(const char* name) {
    std::string folder, leaf, disk;
    splitImageName(name, folder, leaf);
    // Best effort: when no disk path is found nothing is removed, and the result of the removal is
    // not reported.
    if (diskPathForWriting(folder.c_str(), leaf.c_str(), disk)) std::remove(disk.c_str());
}

// The earliest registered match wins. The result belongs to the table, so the caller must not
// delete it; it is null when no format matches.
CImageFileFormat* findImageFormat(const char* ext) {
    for (int i = 0; i < imageFormatCount; ++i)
        if (imageFormatRegistry[i]->matchesExtension(ext)) return imageFormatRegistry[i];
    return nullptr;
}

// ---- TGA ----

int CTgaFileFormat::readHeader(SImageFile& image, CInStream& in, char* errorText) {
    std::uint8_t h[18];
    if (in.read(h, 18) != 18) {
        formatError(errorText, kFormatCorrupt);
        return 0;
    }
    // Multi-byte header fields are little-endian and are assembled from bytes, so the host's byte
    // order does not matter.
    const int mapType = h[1], type = h[2], bits = h[16];
    if (type == 2) {
        if (bits != 24 && bits != 32) {
            std::snprintf(errorText, 256, "%d-bit truecolor image not supported", bits);
            return 0;
        }
        if (mapType != 0) {
            formatError(errorText, "Truecolor image with colormap not supported");
            return 0;
        }
    } else if (type == 1) {
        // readPixels reads a fixed 768 bytes of colour map, so only a full map of 256 three-byte
        // entries starting at index 0 is accepted. An entry count of 256 arrives as h[5] = 0 and
        // h[6] = 1.
        const int first = h[3] | h[4] << 8, entries = h[5] | h[6] << 8;
        if (mapType != 1 || bits != 8 || first != 0 || entries != 256 || h[7] != 24) {
            formatError(errorText, "Invalid colormapped image file format");
            return 0;
        }
    } else {
        std::snprintf(errorText, 256, ".TGA image type %d not supported", type);
        return 0;
    }
    const int width = h[12] | h[13] << 8, height = h[14] | h[15] << 8;
    // The pixels must lie in the file before anything is allocated for them.
    const std::int64_t need = 18 + (type == 1 ? 768 : 0) + static_cast<std::int64_t>(width) * height * (bits / 8);
    // For a 256 by 256 colormapped image need is 18 + 768 + 65536 = 66322. The product is formed
    // in 64 bits, so large sides cannot wrap past the test.
    const std::int64_t length = streamLength(in);
    if (width <= 0 || height <= 0 || (length >= 0 && need > length)) {
        formatError(errorText, kFormatCorrupt);
        return 0;
    }
    image.width = width;
    image.height = height;
    image.formatWords[0] = (h[17] & 0x10) ? 1 : 0;
    // Bit 0x20 marks rows stored top-down; this word is the reverse, 1 when the file starts with
    // the bottom row.
    image.formatWords[1] = (h[17] & 0x20) ? 0 : 1;
    // The depth in the file is kept apart from bitsPerPixel because 24-bit files are widened to 32
    // in memory, and readPixels must still know to take three bytes per pixel.
    image.formatWords[2] = bits;
    image.bitsPerPixel = bits == 8 ? 8 : 32;
    image.hasAlpha = bits == 32 ? 1 : 0;
    return 1;
}

int CTgaFileFormat::readPixels(SImageFile& image, CInStream& in, char* errorText) {
    // An absolute seek makes this step independent of where the header pass left the stream.
    if (!in.seek(18, 0)) {
        formatError(errorText, kFormatCorrupt);
        return 0;
    }
    const int fileBits = image.formatWords[2];
    if (fileBits == 8) {
        std::uint8_t map[768];
        readOr255(in, map, 768);
        // The file stores map entries blue first, while the palette holds red first, so the outer
        // bytes swap.
        for (int i = 0; i < 256; ++i) {
            image.palette[i * 3] = map[i * 3 + 2];
            image.palette[i * 3 + 1] = map[i * 3 + 1];
            image.palette[i * 3 + 2] = map[i * 3];
        }
    }
    const int fileBytes = fileBits / 8;
    // A bottom-up file cannot take this path because its first row belongs at the bottom, and
    // padded rows would shift if read in one block.
    if (fileBytes == 4 && !image.formatWords[1] && image.pitch == image.width * 4) {
        // Top-down rows that fill the pitch are the file's bytes as they lie: one read.
        readOr255(in, image.pixels, image.pitch * image.height);
        // readOr255 hides a short read, so a truncated file still loads here; only a stream that
        // is no longer open counts as failure.
        if (!in.isOpen()) {
            formatError(errorText, kFormatCorrupt);
            return 0;
        }
        return 1;
    }
    // Scratch space for 24-bit rows; the other depths read straight into the image.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * (fileBytes > 0 ? fileBytes : 1));
    for (int r = 0; r < image.height; ++r) {
        // With height 4, a bottom-up file puts file row 0 at y = 3 and file row 3 at y = 0.
        const int y = image.formatWords[1] ? image.height - 1 - r : r;
        std::uint8_t* out = rowOf(image, y);
        if (fileBits == 8) {
            // Palette indices get no 255 filling: a short row fails the load, unlike the truecolor
            // rows below.
            if (in.read(out, image.width) != image.width) {
                formatError(errorText, kFormatCorrupt);
                return 0;
            }
            continue;
        }
        // A whole row at once; the missing tail of a short file reads as 255.
        if (fileBytes == 4) {
            readOr255(in, out, image.width * 4);
        } else {
            readOr255(in, row.data(), image.width * 3);
            const std::uint8_t* p = row.data();
            // Colour bytes already lie in memory order, so they are copied as they are, and the
            // missing fourth byte becomes opaque alpha.
            for (int x = 0; x < image.width; ++x, p += 3) {
                out[x * 4] = p[0];
                out[x * 4 + 1] = p[1];
                out[x * 4 + 2] = p[2];
                out[x * 4 + 3] = 255;
            }
        }
        if (!in.isOpen()) {
            formatError(errorText, kFormatCorrupt);
            return 0;
        }
    }
    return 1;
}

int CTgaFileFormat::write(const SImageFile& image, COutStream& out, char* errorText) {
    // The colormapped layout written here has one byte per pixel and no place for the alpha plane,
    // so the save is refused before any output rather than losing the alpha.
    if (image.bitsPerPixel == 8 && image.alpha && imageHasAlpha(image)) {
        formatError(errorText, "Cannot save paletted imaged with alpha");
        return 0;
    }
    // A 32-bit image in which imageHasAlpha finds no alpha is saved as 24 bits; readPixels gives
    // it alpha 255 when it is loaded again.
    const int fileBits = image.bitsPerPixel == 8 ? 8 : image.bitsPerPixel == 32 && imageHasAlpha(image) ? 32 : 24;
    std::uint8_t h[18] = {};
    if (fileBits == 8) {
        h[1] = 1;
        h[2] = 1;
        h[6] = 1;  // 256 entries
        h[7] = 24;
    } else {
        h[2] = 2;
    }
    // Each side has only 16 bits in the header, so it must not exceed 65535. A width of 640 is
    // stored as 0x80, 0x02.
    h[12] = static_cast<std::uint8_t>(image.width);
    h[13] = static_cast<std::uint8_t>(image.width >> 8);
    h[14] = static_cast<std::uint8_t>(image.height);
    h[15] = static_cast<std::uint8_t>(image.height >> 8);
    h[16] = static_cast<std::uint8_t>(fileBits);
    // Declares top-down rows, which must agree with the loop below that starts at y = 0.
    h[17] = 0x20;
    if (!writeAll(out, h, 18)) {
        formatError(errorText, "Error writing file");
        return 0;
    }
    if (fileBits == 8) {
        std::uint8_t map[768];
        // Undoes the swap made in readPixels, from red first back to blue first.
        for (int i = 0; i < 256; ++i) {
            map[i * 3] = image.palette[i * 3 + 2];
            map[i * 3 + 1] = image.palette[i * 3 + 1];
            map[i * 3 + 2] = image.palette[i * 3];
        }
        if (!writeAll(out, map, 768)) {
            formatError(errorText, "Error writing file");
            return 0;
        }
    }
    const int bytes = fileBits / 8;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * bytes);
    for (int y = 0; y < image.height; ++y) {
        if (fileBits == 8) {
            if (!writeAll(out, rowOf(image, y), static_cast<std::size_t>(image.width))) {
                formatError(errorText, "Error writing file");
                return 0;
            }
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            // The packed colour has alpha in its top byte and blue in its lowest: 0xFF102030 is
            // written as 30 20 10, followed by FF when the file keeps alpha.
            const std::uint32_t c = imagePixel(image, x, y);
            std::uint8_t* p = row.data() + static_cast<std::ptrdiff_t>(x) * bytes;
            p[0] = static_cast<std::uint8_t>(c);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c >> 16);
            if (bytes == 4) p[3] = static_cast<std::uint8_t>(c >> 24);
        }
        if (!writeAll(out, row.data(), row.size())) {
            formatError(errorText, "Error writing file");
            return 0;
        }
    }
    return 1;
}

// ---- TIFF ----

namespace {

// Decodes numbers byte by byte in the order the file declares, so neither the host's byte order
// nor alignment matters. The bytes 01 00 read as 256 when big is set and as 1 otherwise.
struct TiffReader {
    CInStream& in;
    bool big;
    std::uint32_t u16(const std::uint8_t* p) const { return big ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]); }
    std::uint32_t u32(const std::uint8_t* p) const {
        // The top byte is widened to unsigned first, since shifting a value of 0x80 or more by 24
        // as a signed int would run into the sign bit.
        return big ? (std::uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3])
                   : (std::uint32_t{p[3]} << 24 | p[2] << 16 | p[1] << 8 | p[0]);
    }
};

// TIFF's own codes for field types, with elements of 1, 2 and 4 bytes.
enum { kTiffByte = 1, kTiffShort = 3, kTiffLong = 4 };

// Low byte first on every host, to match the "II" mark that the writer puts at the start.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Each directory entry is exactly 12 bytes: tag 2, type 2, count 4, value 4. The offsets computed
// in CTiffFileFormat::write rely on this size.
void putEntry(std::vector<std::uint8_t>& out, int tag, int type, std::uint32_t count, std::uint32_t value) {
    put16(out, static_cast<std::uint32_t>(tag));
    put16(out, static_cast<std::uint32_t>(type));
    put32(out, count);
    // A lone short sits in the first half of the value field, with zero after it. In the other
    // cases the field is one 32-bit number: a value, a file offset, or two shorts packed by the
    // caller.
    if (type == kTiffShort && count == 1) {
        put16(out, value);
        put16(out, 0);
    } else {
        put32(out, value);
    }
}

}  // namespace

// Replaces the base comparison because this format answers to two spellings.
int CTiffFileFormat::matchesExtension(const char* ext) const {
    if (*ext == '.') ++ext;
    return strcasecmp(ext, "tif") == 0 || strcasecmp(ext, "tiff") == 0;
}

int CTiffFileFormat::readHeader(SImageFile& image, CInStream& in, char* errorText) {
    std::uint8_t h[8];
    if (in.read(h, 8) != 8 || !((h[0] == 'I' && h[1] == 'I') || (h[0] == 'M' && h[1] == 'M'))) {
        formatError(errorText, kTiffCorrupt);
        return 0;
    }
    const TiffReader r{in, h[0] == 'M'};
    // The number 42 is read in the byte order just chosen, so it also confirms the mark.
    if (r.u16(h + 2) != 42) {
        formatError(errorText, kTiffCorrupt);
        return 0;
    }
    const std::int64_t length = streamLength(in);
    const std::uint32_t directory = r.u32(h + 4);
    std::uint8_t countBytes[2];
    // Seeks take a signed 32-bit position, so an offset above 0x7FFFFFFF is refused before the
    // cast could turn it negative.
    if (directory > 0x7FFFFFFFu || !in.seek(static_cast<std::int32_t>(directory), 0) || in.read(countBytes, 2) != 2) {
        formatError(errorText, kFormatCorrupt);
        return 0;
    }
    const std::uint32_t count = r.u16(countBytes);
    // Every entry must lie in the file before the directory is read.
    if (length >= 0 && directory + 2 + std::int64_t{count} * 12 > length) {
        formatError(errorText, kTiffCorrupt);
        return 0;
    }
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(count) * 12);
    if (in.read(entries.data(), static_cast<std::int32_t>(entries.size())) != static_cast<std::int32_t>(entries.size())) {
        formatError(errorText, kFormatCorrupt);
        return 0;
    }
    // An empty text means that no specific cause has been found yet; the failure exit then puts in
    // the general message.
    errorText[0] = 0;
    // The starting values stand for absent tags. Most of them fail the checks after the loop, such
    // as 0 for width or rowsPerStrip and -1 for photometric. A samples value of 0 is accepted, and
    // colourMap matters only for palette images.
    std::int64_t width = 0, height = 0, rowsPerStrip = 0, samples = 0;
    int bitsCount = 0, photometric = -1, fileBits = 0;
    std::int64_t stripWord = 0, stripCount = 0, colourMap = 0;
    bool fail = false;
    for (std::uint32_t e = 0; e < count && !fail; ++e) {
        const std::uint8_t* p = entries.data() + e * 12;
        const int tag = static_cast<int>(r.u16(p)), type = static_cast<int>(r.u16(p + 2));
        const std::uint32_t n = r.u32(p + 4);
        // Tags that are not used here are skipped before the type check, so an entry of another
        // type does not reject the file.
        if (tag != 256 && tag != 257 && tag != 258 && tag != 259 && tag != 262 && tag != 273 && tag != 277 &&
            tag != 278 && tag != 284 && tag != 320)
            continue;
        if (type != kTiffByte && type != kTiffShort && type != kTiffLong) {
            fail = true;
            break;
        }
        const int size = type == kTiffByte ? 1 : type == kTiffShort ? 2 : 4;
        const std::int64_t bytes = std::int64_t{n} * size;
        // Data of up to 4 bytes lies in the entry itself, 8 bytes in; longer data lies elsewhere
        // and the field holds its offset. Two shorts fill the field exactly, while three need 6
        // bytes and so are stored outside. Either way, where is a position in the file.
        const std::int64_t where = bytes <= 4 ? directory + 2 + e * 12 + 8 : r.u32(p + 8);
        if (length >= 0 && where + bytes > length) {
            fail = true;
            break;
        }
        std::uint32_t values[16] = {};
        // At most 16 values are decoded, and at 4 bytes each they just fill raw. Longer arrays,
        // the strip offsets and the colour map, are only located here and are read in readPixels.
        const int take = n < 16 ? static_cast<int>(n) : 16;
        std::uint8_t raw[64];
        if (bytes <= 4) {
            std::memcpy(raw, p + 8, 4);
        } else if (!in.seek(static_cast<std::int32_t>(where), 0) || in.read(raw, take * size) != take * size) {
            fail = true;
            break;
        }
        for (int i = 0; i < take; ++i)
            values[i] = size == 1 ? raw[i] : size == 2 ? r.u16(raw + i * 2) : r.u32(raw + i * 4);
        switch (tag) {
            case 256: width = values[0]; break;
            case 257: height = values[0]; break;
            case 258:
                // The count of this tag is taken as the number of samples per pixel, and one
                // sample that is not 8 bits wide rejects the file.
                bitsCount = static_cast<int>(n);
                for (int i = 0; i < take; ++i)
                    if (values[i] != 8) bitsCount = 0;
                if (bitsCount < 1 || bitsCount > 4) {
                    formatError(errorText, "Unsupported BitsPerSample/count");
                    fail = true;
                }
                // One sample is a palette index and two are an index with alpha, so both are 8
                // here; the value 16 stored in formatWords[5] later tells them apart.
                fileBits = bitsCount == 3 ? 24 : bitsCount == 4 ? 32 : 8;
                break;
            case 259:
                if (values[0] != 1) {
                    std::snprintf(errorText, 256, "Unsupported Compression: %d", static_cast<int>(values[0]));
                    fail = true;
                }
                break;
            case 262: photometric = static_cast<int>(values[0]); break;
            case 273:
                // A single strip stores its offset directly. For several, the position of the
                // offset table is kept and readPixels looks entries up as 4-byte values, so a
                // table of another type is refused.
                if (n == 1) {
                    stripWord = values[0];
                } else if (type == kTiffLong) {
                    stripWord = where;  // the table of offsets
                } else {
                    fail = true;
                }
                stripCount = n;
                break;
            case 277: samples = values[0]; break;
            case 278: rowsPerStrip = values[0]; break;
            case 284:
                if (values[0] != 1) {
                    std::snprintf(errorText, 256, "Unsupported PlanarConfiguration: %d", static_cast<int>(values[0]));
                    fail = true;
                }
                break;
            case 320:
                // A colour map has 3 channels of 256 shorts, hence 768.
                if (type != kTiffShort || n != 768) fail = true;
                colourMap = where;
                break;
        }
    }
    // Photometric code 3 is palette colour and 2 is RGB, and the code must agree with the number
    // of samples.
    if (!fail && photometric != (fileBits == 8 ? 3 : 2)) {
        if (photometric != 2 && photometric != 3)
            std::snprintf(errorText, 256, "Unsupported PhotometricInterpretation: %d", photometric);
        fail = true;
    }
    if (!fail && samples != 0 && samples != bitsCount) fail = true;
    // Uncompressed pixels must fit in the file, which also bounds the allocation.
    const std::int64_t pixelBytes = width * height * (bitsCount ? bitsCount : 1);
    // The strips together must cover each row: for 100 rows at 32 per strip, 3 strips give 96 and
    // fail, while 4 give 128 and pass. One- and two-sample images also need a colour map.
    if (!fail && (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || bitsCount == 0 ||
                  stripCount <= 0 || (bitsCount <= 2 && colourMap == 0) || stripCount * rowsPerStrip < height ||
                  (length >= 0 && pixelBytes > length)))
        fail = true;
    if (fail) {
        if (!errorText[0]) formatError(errorText, kTiffCorrupt);
        return 0;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.bitsPerPixel = fileBits == 8 ? 8 : 32;
    image.hasAlpha = bitsCount == 2 || bitsCount == 4 ? 1 : 0;
    // Capped at the height, so a file that states a huge value to mean a single strip still fits
    // in an int.
    image.formatWords[0] = static_cast<int>(rowsPerStrip < height ? rowsPerStrip : height);
    image.formatWords[1] = static_cast<int>(stripWord);
    image.formatWords[2] = static_cast<int>(stripCount);
    image.formatWords[3] = static_cast<int>(colourMap);
    image.formatWords[4] = r.big ? 1 : 0;
    image.formatWords[5] = fileBits == 8 && image.hasAlpha ? 16 : fileBits;
    return 1;
}

int CTiffFileFormat::readPixels(SImageFile& image, CInStream& in, char* errorText) {
    // The format words set by readHeader on the same image are required here, including the byte
    // order for the tables still to be read.
    const TiffReader r{in, image.formatWords[4] != 0};
    const int rowsPerStrip = image.formatWords[0], stripCount = image.formatWords[2];
    const int fileBits = image.formatWords[5];
    if (fileBits != 8 && fileBits != 16 && fileBits != 24 && fileBits != 32) {
        std::snprintf(errorText, 256, "Invalid bitsPerPixel: %d", fileBits);
        return 0;
    }
    const int bytes = fileBits / 8;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * bytes);
    // The row counter runs on across strips, so the last one may be short: 100 rows at 32 per
    // strip are read as 32, 32, 32 and 4.
    int y = 0;
    for (int s = 0; s < stripCount && y < image.height; ++s) {
        std::uint32_t offset = static_cast<std::uint32_t>(image.formatWords[1]);
        // With several strips, word 1 is the position of the offset table and entry s lies s * 4
        // bytes into it. The seek is repeated for each strip because reading pixels moves the
        // stream.
        if (stripCount > 1) {
            std::uint8_t o[4];
            if (!in.seek(image.formatWords[1] + s * 4, 0) || in.read(o, 4) != 4) {
                formatError(errorText, kFormatCorrupt);
                return 0;
            }
            offset = r.u32(o);
        }
        if (offset > 0x7FFFFFFFu || !in.seek(static_cast<std::int32_t>(offset), 0)) {
            formatError(errorText, kFormatCorrupt);
            return 0;
        }
        for (int k = 0; k < rowsPerStrip && y < image.height; ++k, ++y) {
            std::uint8_t* out = rowOf(image, y);
            if (fileBits == 8) {
                // Plain index rows must be complete, whereas the other depths below take 255 for
                // missing bytes.
                if (in.read(out, image.width) != image.width) {
                    formatError(errorText, kFormatCorrupt);
                    return 0;
                }
            } else {
                readOr255(in, row.data(), static_cast<int>(row.size()));
                const std::uint8_t* p = row.data();
                for (int x = 0; x < image.width; ++x, p += bytes) {
                    // Index and alpha alternate in the file and go to separate planes here.
                    // Without an alpha buffer the second byte is dropped, but it still has to be
                    // stepped over.
                    if (fileBits == 16) {
                        out[x] = p[0];
                        if (image.alpha) alphaRowOf(image, y)[x] = p[1];
                        continue;
                    }
                    // The file has red first and memory has blue first.
                    out[x * 4] = p[2];
                    out[x * 4 + 1] = p[1];
                    out[x * 4 + 2] = p[0];
                    out[x * 4 + 3] = bytes == 4 ? p[3] : 255;
                }
            }
            if (!in.isOpen()) {
                formatError(errorText, kFormatCorrupt);
                return 0;
            }
        }
    }
    if (image.bitsPerPixel == 8) {
        std::uint8_t map[1536];
        if (!in.seek(image.formatWords[3], 0) || in.read(map, 1536) != 1536) {
            formatError(errorText, kFormatCorrupt);
            return 0;
        }
        // The map holds all 256 reds, then the greens, then the blues, as 16-bit values. Green of
        // entry 2 is at byte (256 + 2) * 2 = 516 and goes to palette[7]. Dividing by 257 takes
        // 65535 to 255 and exactly undoes the scaling in write.
        for (int channel = 0; channel < 3; ++channel)
            for (int i = 0; i < 256; ++i)
                image.palette[i * 3 + channel] = static_cast<std::uint8_t>(r.u16(map + (channel * 256 + i) * 2) / 257);
    }
    return 1;
}

int CTiffFileFormat::write(const SImageFile& image, COutStream& out, char* errorText) {
    if (image.bitsPerPixel != 8 && image.bitsPerPixel != 32) {
        formatError(errorText, "Can't save this format");
        return 0;
    }
    const std::uint32_t w = static_cast<std::uint32_t>(image.width), hgt = static_cast<std::uint32_t>(image.height);
    // The whole file is built in memory and written with one call at the end, so the offsets in
    // the directory can be worked out beforehand and must match what is appended.
    std::vector<std::uint8_t> f;
    f.insert(f.end(), {'I', 'I'});
    put16(f, 42);
    put32(f, 8);
    if (image.bitsPerPixel == 32) {
        // The header, entry count, 11 entries and closing offset put the sample sizes at 8 + 2 +
        // 132 + 4 = 146 and the pixels at 154. Adding an entry means changing both this 11 and the
        // count written below. Entries stay in ascending tag order, as TIFF demands.
        const std::uint32_t bitsAt = 8 + 2 + 11 * 12 + 4, pixelsAt = bitsAt + 8;
        put16(f, 11);
        putEntry(f, 254, kTiffLong, 1, 0);
        putEntry(f, 256, kTiffLong, 1, w);
        putEntry(f, 257, kTiffLong, 1, hgt);
        putEntry(f, 258, kTiffShort, 4, bitsAt);
        putEntry(f, 259, kTiffShort, 1, 1);
        putEntry(f, 262, kTiffShort, 1, 2);
        putEntry(f, 273, kTiffLong, 1, pixelsAt);
        putEntry(f, 277, kTiffShort, 1, 4);
        putEntry(f, 278, kTiffLong, 1, hgt);
        putEntry(f, 279, kTiffLong, 1, w * hgt * 4);
        putEntry(f, 284, kTiffShort, 1, 1);
        put32(f, 0);
        // These four shorts are the 8 bytes at bitsAt; they do not fit in the entry, so it points
        // here.
        for (int i = 0; i < 4; ++i) put16(f, 8);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t c = imagePixel(image, x, y);
                // Turns the packed colour into the file's order of red, green, blue, alpha.
                f.insert(f.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)});
            }
    } else {
        const bool alpha = image.alpha && imageHasAlpha(image);
        // Here there are 12 entries, and the sample sizes fit in their own entry, so the pixels
        // start at 8 + 2 + 144 + 4 = 158.
        const std::uint32_t samples = alpha ? 2 : 1, pixelsAt = 8 + 2 + 12 * 12 + 4;
        const std::uint32_t pixelBytes = w * hgt * samples;
        put16(f, 12);
        putEntry(f, 254, kTiffLong, 1, 0);
        putEntry(f, 256, kTiffLong, 1, w);
        putEntry(f, 257, kTiffLong, 1, hgt);
        // With alpha, two shorts of 8 are packed into the value field; without it, a single one is
        // stored.
        putEntry(f, 258, kTiffShort, samples, alpha ? (8u | 8u << 16) : 8u);
        putEntry(f, 259, kTiffShort, 1, 1);
        putEntry(f, 262, kTiffShort, 1, 3);
        putEntry(f, 273, kTiffLong, 1, pixelsAt);
        putEntry(f, 277, kTiffShort, 1, samples);
        putEntry(f, 278, kTiffLong, 1, hgt);
        putEntry(f, 279, kTiffLong, 1, pixelBytes);
        putEntry(f, 284, kTiffShort, 1, 1);
        // The colour map follows the pixels. For 256 by 256 without alpha it begins at 158 + 65536
        // = 65694.
        putEntry(f, 320, kTiffShort, 768, pixelsAt + pixelBytes);
        put32(f, 0);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Alpha follows its index directly, the interleaving that readPixels takes apart
                // for depth 16.
                f.push_back(rowOf(image, y)[x]);
                if (alpha) f.push_back(alphaRowOf(image, y)[x]);
            }
        // Written one channel after another. Multiplying by 257 spreads a byte over the full
        // 16-bit range, so 255 becomes 65535.
        for (int channel = 0; channel < 3; ++channel)
            for (int i = 0; i < 256; ++i) put16(f, image.palette[i * 3 + channel] * 257u);
    }
    if (!writeAll(out, f.data(), f.size())) {
        formatError(errorText, "Error writing file");
        return 0;
    }
    return 1;
}

// ---- RAW ----

namespace {

// A RAW file has no header, so its pixel count alone must decide the shape: 307200 gives 640 by
// 480. Each count may stand in the table only once, as the first match wins. An unlisted count
// returns 0 and leaves width and height unchanged.
int rawEdge(std::int64_t pixels, int& width, int& height) {
    static const struct {
        std::int64_t count;
        int w, h;
    } kSizes[] = {{1024, 32, 32},       {4096, 64, 64},         {16384, 128, 128},      {65536, 256, 256},
                  {262144, 512, 512},   {307200, 640, 480},     {480000, 800, 600},     {786432, 1024, 768},
                  {1048576, 1024, 1024}, {4194304, 2048, 2048}};
    for (const auto& s : kSizes)
        if (s.count == pixels) {
            width = s.w;
            height = s.h;
            return 1;
        }
    return 0;
}

// Error texts hold 256 bytes: a file name is cut to leave room for the words around it.
constexpr int kErrorNameChars = 190;

// Reads a whole companion file's bytes, in rows of width bytes at the given pitch.
int readCompanion(const char* name, std::uint8_t* out, int width, int height, int pitch, char* errorText) {
    // The file must supply at least width * height bytes; anything after them is not looked at.
    // The palette is read as a single row of 768 bytes.
    CInStreamFile in;
    if (!in.open("", name, 1)) {
        std::snprintf(errorText, 256, "Can't open '%.*s'", kErrorNameChars, name);
        return 0;
    }
    for (int y = 0; y < height; ++y)
        if (in.read(out + static_cast<std::ptrdiff_t>(y) * pitch, width) != width) {
            std::snprintf(errorText, 256, "Error reading '%.*s'", kErrorNameChars, name);
            return 0;
        }
    return 1;
}

int writeCompanion(const char* name, const std::uint8_t* data, int width, int height, int pitch, char* errorText) {
    COutStreamFile out;
    if (!openImageForWriting(out, name)) {
        std::snprintf(errorText, 256, "Can't create '%.*s'", kErrorNameChars, name);
        return 0;
    }
    // Only width bytes of each row are written, so padding in the plane does not reach the file.
    for (int y = 0; y < height; ++y)
        if (!writeAll(out, data + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(width))) {
            std::snprintf(errorText, 256, "Error writing '%.*s'", kErrorNameChars, name);
            return 0;
        }
    return 1;
}

}  // namespace

int CRawFileFormat::readHeader(SImageFile& image, CInStream& in, char* errorText) {
    const std::int64_t size = streamLength(in);
    char act[256], opa[256];
    companionName(image.name, ".act", act);
    companionName(image.name, ".opa", opa);
    std::int64_t pixels;
    // An ".act" file of exactly 768 bytes, 256 colours of 3, is what marks the image as paletted.
    // A file of 65536 bytes is 256 by 256 with such a companion, but 128 by 128 at four bytes per
    // pixel without it.
    if (getFileSize("", act) == 768) {
        image.bitsPerPixel = 8;
        // The ".opa" file counts as alpha only if it is as long as the image, one byte for each
        // index.
        image.hasAlpha = getFileSize("", opa) == size ? 1 : 0;
        pixels = size;
    } else {
        if (size < 0 || size % 4 != 0) {
            std::snprintf(errorText, 256, "No %.*s, and file size of %d bytes not a multiple of 4.", kErrorNameChars,
                          act, static_cast<int>(size));
            return 0;
        }
        image.bitsPerPixel = 32;
        image.hasAlpha = 1;
        pixels = size / 4;
    }
    if (!rawEdge(pixels, image.width, image.height)) {
        std::snprintf(errorText, 256, "Can't determine image dimensions from pixel count of %d", static_cast<int>(pixels));
        // The depth was set before the size was known, so it is cleared again on failure.
        image.bitsPerPixel = 0;
        return 0;
    }
    return 1;
}

int CRawFileFormat::readPixels(SImageFile& image, CInStream& in, char* errorText) {
    // Reading starts at the stream's current position, so the stream must still be at the start of
    // the file, where readHeader leaves it if it began there.
    const int rowBytes = image.width * image.bitsPerPixel / 8;
    const bool whole = image.pitch == rowBytes;
    // When the rows have no padding the loop runs once and takes all of them in a single read;
    // otherwise it goes row by row.
    for (int y = 0; y < (whole ? 1 : image.height); ++y) {
        const int count = whole ? rowBytes * image.height : rowBytes;
        if (in.read(rowOf(image, y), count) != count) {
            formatError(errorText, kFormatCorrupt);
            return 0;
        }
    }
    if (image.bitsPerPixel != 8) return 1;
    char act[256], opa[256];
    companionName(image.name, ".act", act);
    companionName(image.name, ".opa", opa);
    // The palette is indispensable and its failure ends the load. The alpha companion is read only
    // when readHeader found one and a buffer exists for it.
    if (!readCompanion(act, image.palette, 768, 1, 768, errorText)) return 0;
    return !image.hasAlpha || !image.alpha ||
           readCompanion(opa, image.alpha, image.width, image.height, image.alphaPitch, errorText);
}

// Pixels go to the given stream, but the companions are named after image.name, so that must
// already be the name being saved. They are written last, so an error there is reported after the
// pixels have gone out.
int CRawFileFormat::write(const SImageFile& image, COutStream& out, char* errorText) {
    const int rowBytes = image.width * image.bitsPerPixel / 8;
    for (int y = 0; y < image.height; ++y)
        if (!writeAll(out, rowOf(image, y), static_cast<std::size_t>(rowBytes))) {
            formatError(errorText, "Error writing file");
            return 0;
        }
    if (image.bitsPerPixel != 8) return 1;
    char act[256], opa[256];
    companionName(image.name, ".act", act);
    companionName(image.name, ".opa", opa);
    if (!writeCompanion(act, image.palette, 768, 1, 768, errorText)) return 0;
    return !image.hasAlpha || !image.alpha ||
           writeCompanion(opa, image.alpha, image.width, image.height, image.alphaPitch, errorText);
}

// One instance of each, registered in this order.
CTgaFileFormat tgaFileFormat;
// Objects in one file are constructed in the order they are defined, which fixes the order in
// which findImageFormat tries these three.
CTiffFileFormat tiffFileFormat;
CRawFileFormat rawFileFormat;
