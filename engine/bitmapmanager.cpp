#include "engine/bitmapmanager.h"

#include <strings.h>

#include <cstdio>

CPackedBitmapManager* packedBitmapManager = nullptr;

CPackedBitmapManager::~CPackedBitmapManager() {
    if (packedBitmapManager == this) packedBitmapManager = nullptr;
}

CPackedBitmap* CPackedBitmapManager::getBitmap(const char* name) {
    if (!name) return nullptr;
    for (std::uint32_t i = 1; i <= bitmaps.count(); ++i)
        if (strcasecmp(bitmaps.at(i)->name, name) == 0) return bitmaps.at(i);
    auto* bitmap = new CPackedBitmap;
    bitmap->loadPBM(name);
    // The bitmap keeps the name it was asked by, so the next request finds it.
    std::snprintf(bitmap->name, sizeof bitmap->name, "%s", name);
    bitmaps.append(bitmap);
    return bitmap;
}

CPackedBitmapSet* CPackedBitmapManager::getBitmapSet(const char* name) {
    if (!name) return nullptr;
    for (std::uint32_t i = 1; i <= sets.count(); ++i)
        if (strcasecmp(sets.at(i)->name, name) == 0) return sets.at(i);
    auto* set = new CPackedBitmapSet;
    set->load(name, 1, 1);
    std::snprintf(set->name, sizeof set->name, "%s", name);
    sets.append(set);
    return set;
}
