// The shared gauge art: single packed bitmaps and bitmap sets loaded once by file name and
// kept until the manager goes, so the many gauges and click areas that name the same picture
// share one copy. The situation makes the one manager when it is built.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/packedbitmap.h"
#include "support/dslist.h"

class CPackedBitmapList : public DSTypedList<CPackedBitmap> {
public:
    CPackedBitmapList() : DSTypedList(false) {}
};

class CPackedBitmapIter : public DSTypedIter<CPackedBitmap> {
public:
    using DSTypedIter::DSTypedIter;
};

class CPackedBitmapSetList : public DSTypedList<CPackedBitmapSet> {
public:
    CPackedBitmapSetList() : DSTypedList(false) {}
};

class CPackedBitmapSetIter : public DSTypedIter<CPackedBitmapSet> {
public:
    using DSTypedIter::DSTypedIter;
};

class CPackedBitmapManager {
public:
    CPackedBitmapManager() = default;
    CPackedBitmapManager(const CPackedBitmapManager&) = delete;
    CPackedBitmapManager& operator=(const CPackedBitmapManager&) = delete;
    // Deletes every picture; clears the global when it names this manager.
    virtual ~CPackedBitmapManager();

    // The picture of that file in "art", loaded (fatal when it cannot be) on the first request;
    // names compare in upper case, and the first picture loaded under a name answers it.
    CPackedBitmap* getBitmap(const char* name);
    CPackedBitmapSet* getBitmapSet(const char* name);

    // Appended in load order; items stay until the manager goes.
    CPackedBitmapList bitmaps;
    CPackedBitmapSetList sets;

private:
    // Upper-cased names to the items above: panels name hundreds of pictures, each several
    // times, and the lookup stays flat however many are loaded.
    std::unordered_map<std::string, CPackedBitmap*> bitmapIndex_;
    std::unordered_map<std::string, CPackedBitmapSet*> setIndex_;
};

// Null outside a situation's life.
extern CPackedBitmapManager* packedBitmapManager;
