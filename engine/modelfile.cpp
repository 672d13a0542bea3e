/*
 * Reads a model file from the "models" folder into one allocation and answers questions about the
 * records in it. The allocation keeps the byte length in the word before the pointer handed out;
 * modelBlockLength reads it there, and it is why a block must be released through freeModelStruct
 * and not with a plain delete. loadModelFile checks name, size, opcode and display list in turn,
 * getModelExtents follows level-of-detail records from file to file, and swapModelBytes walks the
 * records by the lengths MRGLSize gives.
 */
#include "engine/modelfile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/mrgl.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

// Record-32 files name other files; a chain this deep is taken as a loop.
constexpr int kMaxModelReferences = 8;

// A block is one allocation of words: its byte length, then the file's bytes.
std::int32_t* allocateBlock(std::int32_t length) {
    // Rounds up to whole words and adds one for the length: 10 bytes take 3 + 1 = 4 words. The
    // words start at zero, so the padding after the last byte is zero too.
    const std::size_t words = (static_cast<std::size_t>(length) + 3) / 4 + 1;
    auto* raw = new (std::nothrow) std::int32_t[words]();
    if (!raw) return nullptr;
    raw[0] = length;
    return raw + 1;
}

void releaseBlock(std::int32_t* block) { delete[](block - 1); }

std::int32_t* loadModel(const char* name, int depth);

// Nothing is written to result until every check has passed, so if GTFO returns, the caller gets
// its array back unchanged. A reference record loads the named file and recurses with depth + 1,
// and each loaded file is freed when its level ends.
std::int32_t* extentsOf(std::int32_t* result, const std::int32_t* block, const char* name, int depth) {
    if (!block) {  // a list the reader refused
        GTFO("Invalid model: %s", name);
        return result;
    }
    const std::int32_t length = modelBlockLength(block);
    if (block[0] == 32) {
        // 344 is the length of a whole record 32, so the 256 name bytes from offset 24 lie inside
        // the block.
        if (length < 344 || depth >= kMaxModelReferences) {
            GTFO("Invalid model: %s", name);
            return result;
        }
        // One byte more than the field, because the 256 bytes need not contain a terminator.
        char referenced[257];
        std::memcpy(referenced, reinterpret_cast<const char*>(block) + 24, 256);
        referenced[256] = 0;
        // Held so that a fatal report that returns, or unwinds, still frees it.
        struct Held {
            std::int32_t* block;
            ~Held() { freeModelStruct(block); }
        } other{loadModel(referenced, depth + 1)};
        if (!other.block) return result;
        return extentsOf(result, other.block, referenced, depth + 1);
    }
    if (block[0] == 38) {
        GTFO("modelStruct is no more!");
        return result;
    }
    if (block[0] != 20 || length < 8 || block[1] == 0) {
        GTFO("Unable to read magnify!");
        return result;
    }
    // The division comes first and drops its remainder: magnify 65536 gives 2147483647 / 65536 =
    // 32767, then 65534, not 65536.
    const auto scale = static_cast<std::int32_t>(static_cast<std::int64_t>(2147483647 / block[1]) * 2);
    if (length < 20 || block[2] != 2) {
        GTFO("Unable to read verticies in model!");
        return result;
    }
    const std::int32_t n = block[4];
    // Computed in 64 bits so that a huge n cannot wrap round and pass. A count of 1000 needs 12020
    // bytes.
    if (n < 0 || 20 + 12 * static_cast<std::int64_t>(n) > length) {
        GTFO("Invalid model: %s", name);
        return result;
    }
    std::int32_t low[3] = {2147483647, 2147483647, 2147483647};
    std::int32_t high[3] = {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1};
    long double sum[3] = {};
    const std::int32_t* v = block + 5;
    for (std::int32_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) {
            const std::int32_t c = v[3 * i + k];
            if (c < low[k]) low[k] = c;
            if (c > high[k]) high[k] = c;
            sum[k] += c;
        }
    // The shift rounds towards minus infinity: with scale 65534, 10 becomes 9 while -2 stays -2.
    auto scaled = [scale](std::int32_t value) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(value) * scale >> 16);
    };
    std::int32_t largest[3];
    for (int k = 0; k < 3; ++k) {
        const std::int32_t mean =
            n > 0 ? static_cast<std::int32_t>(std::lround(static_cast<float>(sum[k]) / static_cast<float>(n))) : 0;
        result[k] = scaled(low[k]);
        result[3 + k] = scaled(high[k]);
        result[6 + k] = scaled(mean);
        const std::int64_t a = std::llabs(static_cast<std::int64_t>(result[k]));
        const std::int64_t b = std::llabs(static_cast<std::int64_t>(result[3 + k]));
        largest[k] = static_cast<std::int32_t>(a > b ? a : b);
        result[10 + k] = largest[k];
    }
    const double squares = static_cast<double>(largest[0]) * largest[0] + static_cast<double>(largest[1]) * largest[1] +
                           static_cast<double>(largest[2]) * largest[2];
    // The radius is the distance to the corner made of the three largest coordinates, not to the
    // farthest vertex: 3, 4 and 0 give 5.
    result[9] = static_cast<std::int32_t>(std::lround(std::sqrt(squares)));
    return result;
}

// On each failure an open file is closed and an allocated block released before the report, since
// GTFO may not return.
std::int32_t* loadModel(const char* name, int depth) {
    (void)depth;
    const char* dot = std::strchr(name, '.');
    if (dot && (dot[1] == 'T' || dot[1] == 't')) {
        GTFO("modelStruct is no more!");
        return nullptr;
    }
    const std::int32_t size = getFileSize("models", name);
    // Only zero is reported as a size failure; a negative size leaves file null below and is
    // reported as a failed open.
    if (size == 0) {
        GTFO("Unable to get file size: %s", name);
        return nullptr;
    }
    std::FILE* file = size > 0 ? openPodFileStream("models", name, "rb") : nullptr;
    if (!file) {
        GTFO("Unable to open model: %s", name);
        return nullptr;
    }
    std::int32_t* block = allocateBlock(size);
    if (!block) {
        closePodFileStream(file);
        GTFO("Out of model memory: %s", name);
        return nullptr;
    }
    const std::size_t got = std::fread(block, 1, static_cast<std::size_t>(size), file);
    closePodFileStream(file);
    if (got != static_cast<std::size_t>(size)) {
        releaseBlock(block);
        GTFO("Model file read error: %s", name);
        return nullptr;
    }
    if (size < 4 || (block[0] != 20 && block[0] != 32)) {
        releaseBlock(block);
        GTFO("Invalid model: %s", name);
        return nullptr;
    }
    // A display list that drawing could not walk safely is refused here, with the reason
    // logged, rather than stopping the program when it is drawn.
    if (block[0] == 20 && !validateMRGL(block, size)) {
        releaseBlock(block);
        return nullptr;
    }
    return block;
}

}  // namespace

std::int32_t* loadModelFile(const char* name) { return loadModel(name, 0); }

void freeModelStruct(std::int32_t* block) {
    if (!block) return;
    if (modelBlockLength(block) >= 4 && block[0] == 38) {
        GTFO("modelStruct is no more!");
        return;
    }
    releaseBlock(block);
}

std::int32_t modelBlockLength(const std::int32_t* block) { return block ? block[-1] : 0; }

// Reads three words whatever the opcode, so the caller must have 12 readable bytes even for a
// 4-byte record 0. The counts are taken as they stand: opcode 2 with a count of 5 gives 72, with
// -1 it gives 0.
std::int64_t MRGLSize(const std::int32_t* record) {
    const std::int64_t w1 = record[1], w2 = record[2];
    switch (record[0]) {
        case 0:
            return 4;
        case 1:
            return 16;
        case 2:
        case 3:
            return 12 * w2 + 12;
        case 4:
            return 8 * w2 + 12;
        case 5:
        case 6:
        case 7:
        case 8:
        case 15:
        case 21:
        case 25:
        case 26:
        case 27:
        case 33:
        case 36:
        case 37:
        case 46:
        case 47:
        case 59:
            return 4 * w1 + 24;
        case 10:
        case 20:
        case 61:
            return 8;
        case 13:
            return 24;
        case 14:
        case 17:
        case 24:
        case 30:
        case 34:
        case 41:
        case 51:
        case 52:
        case 56:
        case 62:
        case 65:
        case 66:
            return 12 * w1 + 24;
        case 22:
            return 4 * w1 + 8;
        case 29:
            return 32 * w2 + 28;
        case 31:
            return 4 * w2 + 12;
        case 32:
            return 344;
        case 64:
            return 72;
        default:
            break;
    }
    GTFO("MRGLSize: Bad type : %d", record[0]);
    return 0;
}

// The block's own name is not known here, so errors in it are reported with an empty name; errors
// in a referenced file show that file's name.
std::int32_t* getModelExtents(std::int32_t* result, const std::int32_t* block) {
    return extentsOf(result, block, "", 0);
}

void swapModelBytes(const std::int32_t* block, std::int32_t length) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(block);
    std::int64_t at = 0;
    // A record whose words or whose length reach past the block ends the walk.
    while (at + 12 <= length) {
        const auto* record = reinterpret_cast<const std::int32_t*>(bytes + at);
        const std::int64_t size = MRGLSize(record);
        // A zero size would keep the walk in place for ever and a negative one would send it
        // backwards.
        if (size <= 0) return;
        // Of the opcodes listed here only 59 has a size; the others already end in MRGLSize with
        // its own message.
        switch (const std::int32_t op = record[0]) {
            case 9:
            case 11:
            case 12:
            case 16:
            case 18:
            case 19:
            case 28:
            case 58:
            case 59:
            case 60:
            case 63:
                GTFO("Need a new byteswap!");
                return;
            default:
                if (op > 66) {
                    GTFO("Need a new byteswap!");
                    return;
                }
        }
        at += size;
    }
}
