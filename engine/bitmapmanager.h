// The shared gauge art: single packed bitmaps and bitmap sets loaded once by file name and
// kept until the manager goes, so the many gauges and click areas that name the same picture
// share one copy. The situation makes the one manager when it is built.
#pragma once

#include "engine/packedbitmap.h"
#include "support/dslist.h"

class CPackedBitmapList : public DSTypedList<CPackedBitmap> {
public:
    CPackedBitmapList() : DSTypedList(false) {}
};

class CPackedBitmapSetList : public DSTypedList<CPackedBitmapSet> {
public:
    CPackedBitmapSetList() : DSTypedList(false) {}
};

class CPackedBitmapManager {
public:
    CPackedBitmapManager() = default;
    CPackedBitmapManager(const CPackedBitmapManager&) = delete;
    CPackedBitmapManager& operator=(const CPackedBitmapManager&) = delete;
    // Deletes every picture; clears the global when it names this manager.
    virtual ~CPackedBitmapManager();

    // The picture of that file in "art", loaded (fatal when it cannot be) on the first request;
    // names compare without regard to case.
    CPackedBitmap* getBitmap(const char* name);
    CPackedBitmapSet* getBitmapSet(const char* name);

    CPackedBitmapList bitmaps;
    CPackedBitmapSetList sets;
};

// Null outside a situation's life.
extern CPackedBitmapManager* packedBitmapManager;
