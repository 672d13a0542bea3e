/*
 * Loads a cursor picture through a file stream and keeps it beside its hot spot and file name. The
 * name is stored only after a successful load, so it tells which file the image came from.
 */
#include "ui/toolkit/cursorrecord.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/base/stream.h"

namespace {

// The PBM by its data path; false (the image untouched) when it is missing or broken.
bool readCursorImage(const char* path, CPackedBitmap& image) {
    const char* slash = std::strrchr(path, '\\');
    const std::string folder = slash ? std::string(path, static_cast<std::size_t>(slash - path)) : std::string();
    CPodFileStream stream(folder.c_str(), slash ? slash + 1 : path, "rb", nullptr, CStream::kBinaryMode);
    if (!stream.isOpen()) return false;
    const std::uint32_t length = stream.getLength();
    // An empty file or one above 16 MiB (1 << 24 bytes) is refused before the buffer is allocated.
    if (length == 0 || length > (1u << 24)) return false;
    std::vector<std::uint8_t> bytes(length);
    std::uint32_t count = length;
    stream.readBytes(bytes.data(), count);
    return image.readPBM(bytes.data(), count);
}

}  // namespace

void SCursorSpec::set(const char* fileName, int hotSpotX, int hotSpotY) {
    hotX = hotSpotX;
    hotY = hotSpotY;
    if (!fileName) return;
    if (hasImage() && std::strcmp(fileName, name) == 0) return;
    // Freed before the load, so after a failure hasImage() is false and the next call tries the
    // file again.
    image.freePackedBitmap();
    if (!readCursorImage(fileName, image)) return;
    std::strncpy(name, fileName, sizeof name - 1);
    name[sizeof name - 1] = 0;
}

void SCursorSpec::setDefault() { set(kDefaultCursorFile, 4, 4); }
