// The typed list of world objects, and the model-object cache: for up to 64 model objects,
// which other world objects are near them. A pass re-tests the share of each list that the
// frame time is of a second, so every object is re-tested about once a second.
#pragma once

#include <cstdint>

#include "core/sim/worldobject.h"
#include "support/dslist.h"

class CModelObject;

class CWorldObjectList : public DSTypedList<CWorldObject> {
public:
    using DSTypedList::DSTypedList;
};

class CWorldObjectIter : public DSTypedIter<CWorldObject> {
public:
    using DSTypedIter::DSTypedIter;
};

// The process-wide list of the objects whose detail level is accepted (the visible
// objects); the situation fills it, the cache and the draw submission walk it. Owns nothing.
CWorldObjectList& visibleObjects();

struct SModelObjectCache {
    static constexpr int kEntries = 64;
    static constexpr std::uint32_t kTicksPerSecond = 65536;
    static constexpr std::uint32_t kAgeLimit = 0xA0000;  // ten seconds

    struct Entry {
        Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        CModelObject* owner = nullptr;
        CWorldObjectList nearList{true};
        CWorldObjectList farList{true};
        CWorldObjectIter nearCursor;
        CWorldObjectIter farCursor;
        std::uint32_t stamp = 0;

        void free();
    };

    SModelObjectCache() = default;
    SModelObjectCache(const SModelObjectCache&) = delete;
    SModelObjectCache& operator=(const SModelObjectCache&) = delete;
    ~SModelObjectCache() { clear(); }

    void clear();
    // The owner's near list (an entry is made for it when it has none).
    CWorldObjectList* entryFor(CModelObject* object);
    // One pass with the situation's frame time.
    void update();
    // One pass with the given frame time in seconds.
    void update(float frameSeconds);
    void release(CWorldObject* object);

    // True when b takes part in proximity and the bounding spheres come within 1,000 ft.
    static bool isNear(CWorldObject* a, CWorldObject* b);

    const Entry& entry(int index) const { return entries[index]; }
    std::uint32_t clock() const { return clock_; }
    void setClock(std::uint32_t value) { clock_ = value; }

private:
    Entry* takeEntry();
    void fill(Entry& entry);

    Entry entries[kEntries];
    std::uint32_t clock_ = 0;
};
