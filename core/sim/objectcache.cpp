/*
 * Splits the visible objects into a near and a far list for each model object that asks. entryFor
 * fills an entry on the first ask and only renews its stamp on later ones. Each update pass
 * advances the clock, frees entries that were not asked for lately and re-sorts a share of the
 * objects that fill put in. An object that goes away is taken out of every entry with release.
 */
#include "core/sim/objectcache.h"

#include "core/sim/modelobject.h"
#include "core/sim/situation.h"

CWorldObjectList& visibleObjects() {
    static CWorldObjectList list(true);
    return list;
}

// Each cursor points at a list inside the same entry, so entries cannot be copied and the lists
// must be declared before the cursors.
SModelObjectCache::Entry::Entry() : nearCursor(&nearList), farCursor(&farList) {}

void SModelObjectCache::Entry::free() {
    owner = nullptr;
    nearList.removeAll();
    farList.removeAll();
    nearCursor.rewind();
    farCursor.rewind();
    stamp = 0;
}

bool SModelObjectCache::isNear(CWorldObject* a, CWorldObject* b) {
    if (!b->testGestalt(gestalt::proximity)) return false;
    const double d = subtractPosition(b->position(), a->position()).length();
    const double ra = a->testGestalt(gestalt::hasModel) ? a->getRadius() : 0.0;
    const double rb = b->testGestalt(gestalt::hasModel) ? b->getRadius() : 0.0;
    const double reach = ra + rb + 1000.0;
    // Strictly within reach: with radii 0 and 1 the reach is 1,001 ft, and an object exactly that
    // far away is not near.
    return reach * reach > d * d;
}

void SModelObjectCache::clear() {
    for (Entry& e : entries) e.free();
    clock_ = 0;
}

SModelObjectCache::Entry* SModelObjectCache::takeEntry() {
    for (Entry& e : entries)
        if (!e.owner) return &e;
    // All used: the least recently asked for, the last of equal stamps.
    Entry* oldest = &entries[0];
    for (Entry& e : entries)
        if (static_cast<std::int32_t>(e.stamp) <= static_cast<std::int32_t>(oldest->stamp)) oldest = &e;
    // Emptied first, as fill only appends and would otherwise mix in the old owner's objects.
    oldest->free();
    return oldest;
}

void SModelObjectCache::fill(Entry& entry) {
    // Room for every object in either list, so that passes moving objects allocate nothing.
    const std::uint32_t room = visibleObjects().count();
    for (CWorldObjectList* list : {&entry.nearList, &entry.farList})
        if (list->array()->capacity() < room) list->array()->setCapacity(room);
    CWorldObjectIter walker(&visibleObjects());
    while (CWorldObject* other = walker.getItem(true)) {
        // The owner is in neither of its lists, even when it is visible itself.
        if (other == entry.owner) continue;
        if (isNear(entry.owner, other))
            entry.nearList.append(other);
        else
            entry.farList.append(other);
    }
}

CWorldObjectList* SModelObjectCache::entryFor(CModelObject* object) {
    for (Entry& e : entries) {
        if (e.owner && e.owner == object) {
            e.stamp = clock_;
            return &e.nearList;
        }
    }
    Entry* e = takeEntry();
    e->owner = object;
    e->stamp = clock_;
    fill(*e);
    return &e->nearList;
}

void SModelObjectCache::update() { update(situation ? situation->getFrameSeconds() : 0.0f); }

namespace {

// Re-tests n objects of `from` at its cursor; those whose nearness changed move to `to`.
void resort(CWorldObject* owner, CWorldObjectList& from, CWorldObjectIter& cursor, CWorldObjectList& to, bool keepNear,
            double f) {
    // Rounded down: 40 objects at 0.25 s give 10 tests, while 3 objects give 0.75, so 0, and the
    // whole list is tested instead.
    std::uint32_t n = static_cast<std::uint32_t>(static_cast<double>(from.count()) * f);
    if (n == 0) n = from.count();
    for (std::uint32_t i = 0; i < n; ++i) {
        if (cursor.isDone()) cursor.rewind();
        CWorldObject* other = cursor.getItem(true);
        if (!other) break;
        if (SModelObjectCache::isNear(owner, other) != keepNear) {
            from.remove(other);
            to.append(other);
        }
    }
}

}  // namespace

void SModelObjectCache::update(float frameSeconds) {
    if (!(frameSeconds > 0.0f)) return;  // no time passed (a negative step counts as none)
    double f = frameSeconds;
    if (f > 1.0) f = 1.0;
    // The clock wraps; stamps are compared by their difference.
    clock_ += static_cast<std::uint32_t>(f * 65536.0);
    for (Entry& e : entries) {
        if (!e.owner) continue;
        // Unsigned subtraction keeps the age right over a wrap: clock 0x00010000 less stamp
        // 0xFFFF0000 is 0x20000, two seconds. An age of exactly kAgeLimit stays.
        if (clock_ - e.stamp > kAgeLimit) {
            e.free();
            continue;
        }
        resort(e.owner, e.nearList, e.nearCursor, e.farList, true, f);
        resort(e.owner, e.farList, e.farCursor, e.nearList, false, f);
    }
}

void SModelObjectCache::release(CWorldObject* object) {
    for (Entry& e : entries) {
        if (!e.owner) continue;
        if (e.owner == object) {
            e.free();
        } else {
            e.nearList.remove(object);
            e.farList.remove(object);
        }
    }
}
