// Ordered collections. Every list in the system is a DSList of pointer-sized item words kept
// in a DSArray and addressed from 1 (index 0 is never an item). Iterators attached to a list
// are told of every insertion and removal, so a loop can remove the item it stands on.
//
// Typed lists only change the item type. Declare one in a line:
//
//     class CAirportList : public DSTypedList<CAirport> { using DSTypedList::DSTypedList; };
//     class CAirportIter : public DSTypedIter<CAirport> { using DSTypedIter::DSTypedIter; };
//
// (or `using CAirportList = DSTypedList<CAirport>;` where no forward declaration is needed).
// A typed list deletes its items when it dies unless it was built with referencesOnly set;
// the item type must be complete where the list is destroyed.
//
// first, last, at, remove, removeAt and insertSorted (and the iterator's getItem and previous)
// are the only operations that are not virtual: typed lists re-declare them with the item type,
// which C++ allows cleanly only for non-virtual functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

class DSFilter;
class DSList;
class DSListIterator;

// The item store: `capacity` usable places, items()[1] .. items()[count()] in one block.
class DSArray {
public:
    DSArray();                            // capacity 10, step 10, empty
    explicit DSArray(uint32_t capacity);  // that capacity, step 10
    DSArray(const DSArray& other);        // same capacity, step and items
    DSArray& operator=(const DSArray&) = delete;

    virtual ~DSArray();
    virtual void setCapacity(uint32_t n);
    virtual void setGrowStep(int32_t n);
    virtual uint32_t push(void* item);  // returns the new count
    virtual uint32_t insertAt(uint32_t index, void* item);
    virtual uint32_t insertAfter(uint32_t index, void* item);
    virtual void setAt(uint32_t index, void* item);
    virtual void* removeAt(uint32_t index);
    virtual void removeItem(void* item);
    virtual void clear();
    virtual uint32_t find(void* item) const;  // 0 when absent
    virtual uint32_t add(void* item);
    virtual void grow();

    uint32_t capacity() const { return capacity_; }
    uint32_t count() const { return count_; }
    // The raw block: items()[1] .. items()[count()].
    void** items() const { return items_; }
    // The item at index, none outside 1..count.
    void* itemAt(uint32_t index) const { return index >= 1 && index <= count_ ? items_[index] : nullptr; }

private:
    bool ensureRoom();
    // Makes items_[count_ + 1] lie inside the block; false when no memory can be had.
    bool ensureRoomAtBack();
    // Takes a new empty block of capacity + 1 words, keeping the items that fit.
    void adopt(void** block, uint32_t capacity);

    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    int32_t growStep_ = 10;
    // items_ lies at or after block_: removals at the front move the start, not the items.
    void** items_ = nullptr;
    void** block_ = nullptr;
    std::size_t blockWords_ = 0;
};

// An ordering and selection object for sorted insertion, sorting and findFirst.
class DSFilter {
public:
    virtual ~DSFilter();
    // -1 when a orders before b, 0 when equal, 1 when after.
    virtual int compare(void* a, void* b);
    // True to pass over the item in findFirst.
    virtual bool rejects(void* item);
    // Told before items i and j of the list are swapped while sorting.
    virtual void onSwap(DSList* list, uint32_t i, uint32_t j);
};

class DSList {
public:
    explicit DSList(bool referencesOnly = false);
    DSList(uint32_t capacity, bool referencesOnly);
    // A copy of the other's items; no filter, no iterators.
    DSList(const DSList& other, bool referencesOnly);
    // Takes the other's items, filter and flags; the other is left empty (its iterators rewound).
    DSList(DSList&& other) noexcept;
    DSList& operator=(DSList&& other) noexcept;
    DSList(const DSList&) = delete;
    DSList& operator=(const DSList&) = delete;

    virtual ~DSList();
    // Adopts newArray (none: nothing). Returns the previous array when the list owned it
    // (the caller now owns it), else deletes it and returns none.
    virtual DSArray* setArray(DSArray* newArray);
    virtual DSFilter* setFilter(DSFilter* filter);  // returns the previous filter
    virtual DSFilter* takeFilter();

    // Not virtual: see the note at the top.
    void* first() const;             // none when empty
    void* last() const;              // none when empty
    void* at(uint32_t index) const { return array_->itemAt(index); }  // none outside 1..count

    virtual uint32_t findIndex(void* item) const;        // 0 when absent
    virtual uint32_t findFirst(DSFilter* filter) const;  // first item not rejected, 0 when none
    void* remove(void* item);                            // none when absent; not virtual
    void* removeAt(uint32_t index);                      // tells the iterators; not virtual
    virtual void removeAll();
    // Lands after the first item that compares equal, before the first greater one, else at
    // the end; returns the index. Not virtual.
    uint32_t insertSorted(void* item, DSFilter* filter);
    virtual DSList plus(const DSList& other) const;
    virtual DSList& appendList(const DSList& other);
    virtual DSList& assignList(const DSList& other);
    virtual DSList unionWith(const DSList& other) const;
    virtual DSList itemsNotHeld(const DSList& other) const;
    virtual DSList minus(const DSList& other) const;
    virtual DSList& removeList(const DSList& other);
    virtual void sort();
    virtual bool isSorted() const;
    virtual void reverse();
    virtual void notifyInsert(uint32_t index);
    virtual void attachIterator(DSListIterator* iterator);
    virtual void detachIterator(DSListIterator* iterator);
    virtual uint32_t pivotIndex(uint32_t low, uint32_t high);
    virtual uint32_t partition(uint32_t low, uint32_t high);

    uint32_t count() const { return array_ ? array_->count() : 0; }
    DSArray* array() const { return array_; }
    DSFilter* filter() const { return filter_; }
    bool referencesOnly() const { return referencesOnly_; }
    const DSArray& iterators() const { return *iterators_; }

private:
    void sortRange(uint32_t low, uint32_t high);
    void rewindIterators();

    DSFilter* filter_ = nullptr;
    DSArray* array_ = nullptr;
    bool ownsArray_ = true;
    bool referencesOnly_ = false;
    DSArray* iterators_ = nullptr;
};

// A cursor over a list. Position 0 is before the first item, n means item n was the last
// one returned, count + 1 is after the last item.
class DSListIterator {
public:
    explicit DSListIterator(DSList* list = nullptr);
    DSListIterator(const DSListIterator&) = delete;
    DSListIterator& operator=(const DSListIterator&) = delete;

    virtual ~DSListIterator();
    virtual void setList(DSList* list);
    virtual DSFilter* setFilter(DSFilter* filter);  // kept for the user; never consulted here
    virtual DSFilter* takeFilter();
    // The same word under the navigation data's names: a value kept for the iterator's user.
    std::intptr_t exchangeMark(std::intptr_t value) {
        return reinterpret_cast<std::intptr_t>(setFilter(reinterpret_cast<DSFilter*>(value)));
    }
    std::intptr_t takeMark() { return reinterpret_cast<std::intptr_t>(takeFilter()); }
    virtual void toStart();
    virtual void toEnd();

    // Not virtual: typed iterators re-declare them with the item type.
    void* getItem(bool advance);   // item position + 1, none at or past the end
    void* previous(bool advance);  // item position - 1, none at the start

    virtual bool isDone() const;
    virtual bool isAtStart() const;
    virtual uint32_t position() const;
    virtual void setPosition(uint32_t n);
    virtual bool seek(void* item);
    virtual void attach();
    virtual void detach();
    virtual void forgetList();
    virtual void rewind();
    virtual void onRemove(uint32_t index, uint32_t newCount);
    virtual void onInsert(uint32_t index);

    DSList* list() const { return list_; }
    DSFilter* filter() const { return filter_; }
    bool fromEnd() const { return fromEnd_; }

private:
    DSList* list_ = nullptr;
    DSFilter* filter_ = nullptr;
    uint32_t position_ = 0;
    bool fromEnd_ = false;
};

template <class T>
class DSTypedList : public DSList {
public:
    using Item = T;

    explicit DSTypedList(bool referencesOnly = false) : DSList(referencesOnly) {}
    DSTypedList(uint32_t capacity, bool referencesOnly) : DSList(capacity, referencesOnly) {}
    DSTypedList(const DSTypedList& other, bool referencesOnly) : DSList(other, referencesOnly) {}
    DSTypedList(DSTypedList&& other) noexcept = default;
    DSTypedList(const DSTypedList&) = delete;
    DSTypedList& operator=(const DSTypedList&) = delete;

    // Deletes the items this list owns before taking the other's.
    DSTypedList& operator=(DSTypedList&& other) noexcept {
        if (this != &other) {
            deleteOwnedItems();
            DSList::operator=(std::move(other));
        }
        return *this;
    }

    ~DSTypedList() override { deleteOwnedItems(); }

    uint32_t findFirst(DSFilter* filter) const override { return DSList::findFirst(filter); }

    T* first() const { return static_cast<T*>(DSList::first()); }
    T* last() const { return static_cast<T*>(DSList::last()); }
    T* at(uint32_t index) const { return static_cast<T*>(DSList::at(index)); }
    T* remove(T* item) { return static_cast<T*>(DSList::remove(item)); }
    T* removeAt(uint32_t index) { return static_cast<T*>(DSList::removeAt(index)); }
    // Pushes the item and tells the iterators; returns the new count.
    uint32_t append(T* item) {
        uint32_t n = array()->push(item);
        if (n) notifyInsert(n);
        return n;
    }
    uint32_t insertSorted(T* item, DSFilter* filter) { return DSList::insertSorted(item, filter); }
    uint32_t insertAt(uint32_t index, T* item) {
        uint32_t n = array()->insertAt(index, item);
        if (n) notifyInsert(index < 1 ? 1 : index > n ? n : index);
        return n;
    }
    uint32_t insertAfter(uint32_t index, T* item) {
        uint32_t n = array()->insertAfter(index, item);
        if (n) notifyInsert(index + 1 > n ? n : index + 1);
        return n;
    }
    // Iterators are not told.
    void setAt(uint32_t index, T* item) { array()->setAt(index, item); }
    // The address of item place index (the project builds with -fno-strict-aliasing).
    T** slotAt(uint32_t index) { return reinterpret_cast<T**>(array()->items() + index); }

private:
    void deleteOwnedItems() {
        if (referencesOnly()) return;
        static_assert(sizeof(T) > 0, "the item type must be complete where an owning list is destroyed");
        // A cursor rather than an index: an item's destructor may take itself out of the list.
        DSListIterator walker(this);
        while (!walker.isDone()) delete static_cast<T*>(walker.getItem(true));
        removeAll();
    }
};

template <class T>
class DSTypedIter : public DSListIterator {
public:
    using Item = T;

    explicit DSTypedIter(DSList* list = nullptr) : DSListIterator(list) {}

    T* getItem(bool advance) { return static_cast<T*>(DSListIterator::getItem(advance)); }
    T* previous(bool advance) { return static_cast<T*>(DSListIterator::previous(advance)); }
};
