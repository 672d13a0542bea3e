/*
 * Answers a request for a picture from an index keyed by upper-cased name; on a miss it loads the
 * file, appends the picture to the public list and then indexes it. Bitmaps and sets take the same
 * path through separate indexes, so one name can stand in both.
 */
#include "engine/bitmapmanager.h"

#include <cstdio>

CPackedBitmapManager* packedBitmapManager = nullptr;

namespace {

std::string upperCaseArtName(const char* name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace

CPackedBitmapManager::~CPackedBitmapManager() {
    if (packedBitmapManager == this) packedBitmapManager = nullptr;
}

CPackedBitmap* CPackedBitmapManager::getBitmap(const char* name) {
    if (!name) return nullptr;
    std::string key = upperCaseArtName(name);
    if (auto found = bitmapIndex_.find(key); found != bitmapIndex_.end()) return found->second;
    auto* bitmap = new CPackedBitmap;
    bitmap->loadPBM(name);
    // A name too long for the field is cut here, while the index keeps the whole key.
    std::snprintf(bitmap->name, sizeof bitmap->name, "%s", name);
    bitmaps.append(bitmap);
    bitmapIndex_.emplace(std::move(key), bitmap);
    return bitmap;
}

CPackedBitmapSet* CPackedBitmapManager::getBitmapSet(const char* name) {
    if (!name) return nullptr;
    std::string key = upperCaseArtName(name);
    if (auto found = setIndex_.find(key); found != setIndex_.end()) return found->second;
    auto* set = new CPackedBitmapSet;
    set->load(name, 1, 1);
    std::snprintf(set->name, sizeof set->name, "%s", name);
    sets.append(set);
    setIndex_.emplace(std::move(key), set);
    return set;
}
