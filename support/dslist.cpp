/*
 * Keeps a growable array of untyped pointers, numbered from 1, and builds on it a list that can be
 * sorted, combined with others and walked by iterators. Iterators register with their list;
 * insertions and removals made through the list shift their positions, and a destroyed list makes
 * them forget it. Changes made directly on the array reach no iterator. A filter supplies the
 * order for sorting and the test for searching. Index 0 means not found or not inserted, and no
 * code here frees the items themselves.
 */
#include "support/dslist.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "support/gtfo.h"

namespace {

// A block of n + 1 words (word 0 unused), or none when it cannot be had.
void** newBlock(uint32_t n) {
    // The count is widened before 1 is added, so with a 64-bit size the largest n does not wrap to
    // an empty block.
    void** block = new (std::nothrow) void*[static_cast<std::size_t>(n) + 1];
    if (block) std::memset(block, 0, (static_cast<std::size_t>(n) + 1) * sizeof(void*));
    return block;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// DSArray

DSArray::DSArray() : DSArray(10) {}

DSArray::DSArray(uint32_t capacity) {
    // When no block can be had, items_ stays null and the first insertion tries again through
    // grow().
    items_ = block_ = newBlock(capacity);
    if (items_) {
        capacity_ = capacity;
        blockWords_ = static_cast<std::size_t>(capacity) + 1;
    }
}

DSArray::DSArray(const DSArray& other) : growStep_(other.growStep_) {
    // The copy has its items at the start of its block, even if removals have moved the first item
    // of the original further in. Only the pointers are copied, so both arrays refer to the same
    // items.
    items_ = block_ = newBlock(other.capacity_);
    if (!items_) return;
    capacity_ = other.capacity_;
    blockWords_ = static_cast<std::size_t>(capacity_) + 1;
    count_ = other.count_;
    if (other.items_) std::memcpy(items_ + 1, other.items_ + 1, static_cast<std::size_t>(count_) * sizeof(void*));
}

DSArray::~DSArray() { delete[] block_; }

// Takes ownership of block, which must have capacity + 1 words. The items are copied before the
// old block is freed, and any room in front of them is gone afterwards.
void DSArray::adopt(void** block, uint32_t capacity) {
    // Never keep more items than the new block holds.
    if (count_ > capacity) count_ = capacity;
    if (items_) std::memcpy(block + 1, items_ + 1, static_cast<std::size_t>(count_) * sizeof(void*));
    delete[] block_;
    items_ = block_ = block;
    blockWords_ = static_cast<std::size_t>(capacity) + 1;
    capacity_ = capacity;
}

// A capacity below the count drops the items at the end. If the new block cannot be had, the array
// stays as it was.
void DSArray::setCapacity(uint32_t n) {
    if (n == capacity_ && items_) return;
    void** block = newBlock(n);
    if (!block) return;
    adopt(block, n);
}

void DSArray::setGrowStep(int32_t n) { growStep_ = n; }

// Checks the nominal capacity only; whether the block has a free word behind the last item is for
// ensureRoomAtBack() to settle. The result is false if growing failed.
bool DSArray::ensureRoom() {
    if (count_ + 1 > capacity_ || !items_) grow();
    return items_ && count_ + 1 <= capacity_;
}

bool DSArray::ensureRoomAtBack() {
    const std::size_t front = static_cast<std::size_t>(items_ - block_);
    const std::size_t count = count_;
    // A new last item goes to word front + count + 1, so the block needs one word more than that.
    // With 16 words and no front room, 14 items still leave a place; 15 do not, and the block
    // grows to 32 words.
    if (front + count + 2 <= blockWords_) return true;
    // Room left before the first item by removals at the front is reused once as many
    // removals as there are items have paid for sliding them down. Otherwise the block
    // doubles: the capacity grows by its step, but the copying must not grow with the square
    // of the count.
    if (front < count || count + 2 > blockWords_) {
        const std::size_t words = std::max<std::size_t>(2 * count + 2, 16);
        void** block = newBlock(words - 1);
        if (block) {
            std::memcpy(block + 1, items_ + 1, count * sizeof(void*));
            delete[] block_;
            items_ = block_ = block;
            blockWords_ = words;
            return true;
        }
        // Without a larger block the insertion can still succeed, as long as sliding the items
        // down frees a word at the end.
        if (count + 2 > blockWords_) return false;
    }
    std::memmove(block_ + 1, items_ + 1, count * sizeof(void*));
    // Clears the words the items have left. With 5 words in front and 3 items, words 6 to 8 move
    // to 1 to 3, and 4 to 8 become null.
    std::memset(block_ + count + 1, 0, front * sizeof(void*));
    items_ = block_;
    return true;
}

uint32_t DSArray::push(void* item) {
    // The order matters: ensureRoom() makes sure there is a block, which ensureRoomAtBack() relies
    // on for its pointer arithmetic.
    if (!ensureRoom() || !ensureRoomAtBack()) return 0;
    items_[++count_] = item;
    return count_;
}

uint32_t DSArray::insertAt(uint32_t index, void* item) {
    // Places outside the array are moved to its nearest end, so 0 inserts at the front and a large
    // index appends.
    if (index < 1) index = 1;
    if (index > count_ + 1) index = count_ + 1;
    if (!ensureRoom()) return 0;
    if (items_ > block_ && index - 1 <= count_ - index + 1) {
        // Fewer items before the place than after it, and room before the first: those move.
        std::memmove(items_, items_ + 1, (index - 1) * sizeof(void*));
        // The items in front have moved one word down, the first into the unused word 0. Stepping
        // the start back gives them their old numbers and leaves items_[index] free.
        --items_;
    } else {
        if (!ensureRoomAtBack()) return 0;
        std::memmove(items_ + index + 1, items_ + index, (count_ - index + 1) * sizeof(void*));
    }
    items_[index] = item;
    return ++count_;
}

uint32_t DSArray::insertAfter(uint32_t index, void* item) {
    // Clamping before the addition keeps the largest index from wrapping to 0, which would insert
    // at the front.
    if (index > count_) index = count_;
    return insertAt(index + 1, item);
}

void DSArray::setAt(uint32_t index, void* item) {
    if (index >= 1 && index <= count_) items_[index] = item;
}

void* DSArray::removeAt(uint32_t index) {
    if (index < 1 || index > count_) return nullptr;
    void* item = items_[index];
    // Moves the shorter side. Removing the second of five items shifts one pointer up and steps
    // the start forward; removing the fourth shifts the fifth down instead.
    if (index - 1 < count_ - index) {
        // The items before it are fewer: they move up and the array starts one word later,
        // so emptying a list from the front costs one step per item.
        std::memmove(items_ + 2, items_ + 1, (index - 1) * sizeof(void*));
        items_[1] = nullptr;
        ++items_;
        --count_;
    } else {
        std::memmove(items_ + index, items_ + index + 1, (count_ - index) * sizeof(void*));
        items_[count_--] = nullptr;
    }
    // An empty array has nothing to move, so the room gathered at the front is won back for free.
    if (count_ == 0) items_ = block_;
    return item;
}

// Removes the first occurrence only; an item that is not held changes nothing.
void DSArray::removeItem(void* item) {
    // The index goes on at full width, so arrays past 65,535 items work too.
    uint32_t index = find(item);
    if (index) removeAt(index);
}

// The block and the capacity are kept for reuse.
void DSArray::clear() {
    count_ = 0;
    if (items_) items_ = block_;
}

uint32_t DSArray::find(void* item) const {
    for (uint32_t i = 1; i <= count_; ++i)
        if (items_[i] == item) return i;
    return 0;
}

uint32_t DSArray::add(void* item) { return push(item); }

void DSArray::grow() {
    // A step below 1 would never make room; such arrays grow one place at a time.
    uint32_t step = growStep_ > 0 ? static_cast<uint32_t>(growStep_) : 1;
    // From here on the nominal capacity can exceed what the block holds, so it must not be taken
    // as the size of the block.
    uint32_t n = capacity_ + step;
    if (n < capacity_) return;  // would wrap
    if (items_) {
        // The block itself grows when an item needs the room.
        capacity_ = n;
        return;
    }
    void** block = newBlock(n);
    if (!block) return;
    adopt(block, n);
}

// ---------------------------------------------------------------------------------------------
// DSFilter

DSFilter::~DSFilter() = default;
// Calls all items equal, so with an unchanged filter insertSorted() puts a new item right after
// the first one.
int DSFilter::compare(void*, void*) { return 0; }
bool DSFilter::rejects(void*) { return false; }
void DSFilter::onSwap(DSList*, uint32_t, uint32_t) {}

// ---------------------------------------------------------------------------------------------
// DSList

DSList::DSList(bool referencesOnly)
    : array_(new DSArray()), referencesOnly_(referencesOnly), iterators_(new DSArray()) {}

DSList::DSList(uint32_t capacity, bool referencesOnly)
    : array_(new DSArray(capacity)), referencesOnly_(referencesOnly), iterators_(new DSArray()) {}

// Copies the pointers into an array of its own. Iterators remain registered with the other list.
DSList::DSList(const DSList& other, bool referencesOnly)
    : array_(new DSArray(*other.array_)), referencesOnly_(referencesOnly), iterators_(new DSArray()) {}

// The source receives a new empty array and so stays usable. Its iterators stay with it and are
// rewound, since their items are now elsewhere.
DSList::DSList(DSList&& other) noexcept
    : filter_(std::exchange(other.filter_, nullptr)),
      array_(std::exchange(other.array_, new DSArray())),
      ownsArray_(std::exchange(other.ownsArray_, true)),
      referencesOnly_(other.referencesOnly_),
      iterators_(new DSArray()) {
    other.rewindIterators();
}

DSList& DSList::operator=(DSList&& other) noexcept {
    // Without this test a move onto itself would delete the array it is about to take.
    if (this == &other) return *this;
    if (ownsArray_) delete array_;
    filter_ = std::exchange(other.filter_, nullptr);
    array_ = std::exchange(other.array_, new DSArray());
    ownsArray_ = std::exchange(other.ownsArray_, true);
    referencesOnly_ = other.referencesOnly_;
    rewindIterators();
    other.rewindIterators();
    return *this;
}

DSList::~DSList() {
    if (ownsArray_) delete array_;
    array_ = nullptr;
    // The iterators outlive the list, and their destructors would otherwise call back into it.
    for (uint32_t i = 1; i <= iterators_->count(); ++i)
        static_cast<DSListIterator*>(iterators_->itemAt(i))->forgetList();
    delete iterators_;
}

DSArray* DSList::setArray(DSArray* newArray) {
    if (!newArray) return nullptr;
    DSArray* previous = array_;
    array_ = newArray;
    if (ownsArray_) return previous;
    delete previous;
    return nullptr;
}

// The previous filter goes back to the caller and is not deleted here.
DSFilter* DSList::setFilter(DSFilter* filter) { return std::exchange(filter_, filter); }

DSFilter* DSList::takeFilter() { return std::exchange(filter_, nullptr); }

void* DSList::first() const { return array_->itemAt(1); }

void* DSList::last() const { return array_->itemAt(array_->count()); }

uint32_t DSList::findIndex(void* item) const { return array_->find(item); }

// Uses the filter passed in, not the one set on the list; without one, any list that is not empty
// gives 1.
uint32_t DSList::findFirst(DSFilter* filter) const {
    for (uint32_t i = 1; i <= count(); ++i)
        if (!filter || !filter->rejects(at(i))) return i;
    return 0;
}

void* DSList::remove(void* item) {
    uint32_t index = findIndex(item);
    return index ? removeAt(index) : nullptr;
}

void* DSList::removeAt(uint32_t index) {
    if (index < 1 || index > count()) return nullptr;
    // The item leaves the array first, then the iterators learn the index it had.
    void* item = array_->removeAt(index);
    uint32_t newCount = count();
    for (uint32_t i = 1; i <= iterators_->count(); ++i)
        static_cast<DSListIterator*>(iterators_->itemAt(i))->onRemove(index, newCount);
    return item;
}

void DSList::removeAll() {
    array_->clear();
    rewindIterators();
}

void DSList::rewindIterators() {
    for (uint32_t i = 1; i <= iterators_->count(); ++i) static_cast<DSListIterator*>(iterators_->itemAt(i))->rewind();
}

// Expects the list to be in the filter's order already and searches from the front. In 1, 3, 3, 5
// a new 3 goes after the first equal item, at place 3, and a 4 goes before the 5, at place 4.
// Without a filter the item is appended.
uint32_t DSList::insertSorted(void* item, DSFilter* filter) {
    if (filter) {
        for (uint32_t i = 1; i <= count(); ++i) {
            int order = filter->compare(at(i), item);
            if (order == 0) {
                if (!array_->insertAfter(i, item)) return 0;
                notifyInsert(i + 1);
                return i + 1;
            }
            if (order > 0) {
                if (!array_->insertAt(i, item)) return 0;
                notifyInsert(i);
                return i;
            }
        }
    }
    uint32_t n = array_->push(item);
    if (n) notifyInsert(n);
    return n;
}

DSList DSList::plus(const DSList& other) const {
    DSList result(*this, false);
    result.appendList(other);
    return result;
}

DSList& DSList::appendList(const DSList& other) {
    // The count is taken first, so appending a list to itself doubles it rather than looping.
    uint32_t n = other.count();
    for (uint32_t i = 1; i <= n; ++i) {
        uint32_t index = array_->push(other.at(i));
        // An item that could not be stored gives 0, and iterators must not move for it.
        if (index) notifyInsert(index);
    }
    return *this;
}

DSList& DSList::assignList(const DSList& other) {
    // Clearing the list first would also empty the source if both are the same.
    if (&other == this) return *this;
    removeAll();
    return appendList(other);
}

// Duplicates already in this list stay, but the result is searched before each addition, so 1, 1
// with 2, 2 gives 1, 1, 2.
DSList DSList::unionWith(const DSList& other) const {
    DSList result(*this, false);
    for (uint32_t i = 1; i <= other.count(); ++i)
        if (!result.findIndex(other.at(i))) result.array_->push(other.at(i));
    return result;
}

// The search is in this list and not in the result, so repeated items are kept: a list of 1 asked
// about 1, 2, 2 gives 2, 2.
DSList DSList::itemsNotHeld(const DSList& other) const {
    DSList result(false);
    for (uint32_t i = 1; i <= other.count(); ++i)
        if (!findIndex(other.at(i))) result.array_->push(other.at(i));
    return result;
}

DSList DSList::minus(const DSList& other) const {
    DSList result(*this, false);
    result.removeList(other);
    return result;
}

// Each entry of other removes one occurrence, so 1, 1, 2 less a single 1 leaves 1, 2.
DSList& DSList::removeList(const DSList& other) {
    uint32_t n = other.count();
    // The count is checked again each time because other may be this very list, which shrinks
    // while it is read.
    for (uint32_t i = 1; i <= n && i <= other.count(); ++i) {
        uint32_t index = findIndex(other.at(i));
        if (index) removeAt(index);
    }
    return *this;
}

// Quicksort, so equal items may change their order. Iterators keep their position numbers, under
// which other items may stand afterwards.
void DSList::sort() {
    if (!filter_) {
        GTFO("Filter required to sort");
        return;
    }
    uint32_t n = count();
    if (n < 2) return;
    uint32_t p = partition(1, n);
    if (p >= n) p = n - 1;  // only a filter that breaks its own order gets here
    sortRange(1, p);
    sortRange(p + 1, n);
}

// Recurses into the lower part and loops on the upper. The clamp keeps both parts smaller than the
// range, so the loop ends even when a filter contradicts itself.
void DSList::sortRange(uint32_t low, uint32_t high) {
    while (low < high) {
        uint32_t p = partition(low, high);
        if (p >= high) p = high - 1;
        sortRange(low, p);
        low = p + 1;
    }
}

bool DSList::isSorted() const {
    if (!filter_) {
        GTFO("Filter required");
        return false;
    }
    // Only a result of exactly 1 counts as out of order, so the filter has to answer with -1, 0 or
    // 1, not with just any sign.
    for (uint32_t i = 1; i < count(); ++i)
        if (filter_->compare(at(i), at(i + 1)) == 1) return false;
    return true;
}

void DSList::reverse() {
    void** items = array_->items();
    uint32_t n = count();
    // With an odd count the middle item stays: five items need two swaps, 1 with 5 and 2 with 4.
    for (uint32_t i = 1; i <= n / 2; ++i) std::swap(items[i], items[n - i + 1]);
}

void DSList::notifyInsert(uint32_t index) {
    for (uint32_t i = 1; i <= iterators_->count(); ++i)
        static_cast<DSListIterator*>(iterators_->itemAt(i))->onInsert(index);
}

void DSList::attachIterator(DSListIterator* iterator) {
    // An iterator entered twice would be moved twice for one change.
    if (!iterators_->find(iterator)) iterators_->push(iterator);
}

void DSList::detachIterator(DSListIterator* iterator) { iterators_->removeItem(iterator); }

uint32_t DSList::pivotIndex(uint32_t low, uint32_t high) {
    // The sum is formed in 64 bits so that large indexes do not wrap. Rounding down keeps the
    // pivot off the last place of a range of two or more, which partition() needs to split it.
    return static_cast<uint32_t>((static_cast<uint64_t>(low) + high) / 2);
}

// Moves two indexes towards each other and swaps items on the wrong side of the pivot. For 3, 1, 2
// the pivot is 1; the first swap gives 1, 3, 2 and the result is 1, so places 1 to 1 and 2 to 3
// remain to be sorted.
uint32_t DSList::partition(uint32_t low, uint32_t high) {
    void** items = array_->items();
    // The pivot is remembered by pointer, not by place, because a swap can move it.
    void* pivot = items[pivotIndex(low, high)];
    uint32_t i = low - 1;
    uint32_t j = high + 1;
    for (;;) {
        // The bounds only matter for a filter that breaks its own order.
        do --j;
        while (j > low && filter_->compare(items[j], pivot) == 1);
        do ++i;
        while (i < high && filter_->compare(items[i], pivot) == -1);
        if (i >= j) return j;
        // The filter hears of the swap before it happens. It must not add or remove items here,
        // since items points into the present block.
        filter_->onSwap(this, i, j);
        std::swap(items[i], items[j]);
    }
}

// ---------------------------------------------------------------------------------------------
// DSListIterator

DSListIterator::DSListIterator(DSList* list) : list_(list) {
    if (list_) attach();
    toStart();
}

DSListIterator::~DSListIterator() { detach(); }

void DSListIterator::setList(DSList* list) {
    if (list_) {
        // Has to come before list_ changes, because detach() works on the list still stored there.
        detach();
        position_ = 0;
    }
    list_ = list;
    if (list_) attach();
    toStart();
}

DSFilter* DSListIterator::setFilter(DSFilter* filter) { return std::exchange(filter_, filter); }

DSFilter* DSListIterator::takeFilter() { return std::exchange(filter_, nullptr); }

void DSListIterator::toStart() {
    // The position is the number of the item last handed out, so 0 stands before the first and
    // getItem() reads the one after it.
    position_ = 0;
    fromEnd_ = false;
}

void DSListIterator::toEnd() {
    if (!list_) return;
    // One past the last item, so that previous() starts with the last.
    position_ = list_->count() + 1;
    fromEnd_ = true;
}

void* DSListIterator::getItem(bool advance) {
    void* item = list_ && position_ < list_->count() ? list_->at(position_ + 1) : nullptr;
    // The position advances even when there was no item: after three items it is 3, and a further
    // call returns null and makes it 4.
    if (advance) ++position_;
    return item;
}

void* DSListIterator::previous(bool advance) {
    // isAtStart() also covers a missing list, so the list is only used when there is one.
    void* item = isAtStart() ? nullptr : list_->at(position_ - 1);
    if (advance && position_ > 0) --position_;
    return item;
}

bool DSListIterator::isDone() const { return !list_ || list_->count() == 0 || position_ >= list_->count(); }

bool DSListIterator::isAtStart() const { return !list_ || list_->count() == 0 || position_ <= 1; }

uint32_t DSListIterator::position() const { return position_; }

void DSListIterator::setPosition(uint32_t n) { position_ = n; }

bool DSListIterator::seek(void* item) {
    if (!list_) {
        GTFO("DList - Invalid List");
        return false;
    }
    uint32_t index = list_->findIndex(item);
    if (!index) return false;
    // The position is on the item found, so getItem() next gives the one after it and previous()
    // the one before.
    position_ = index;
    return true;
}

void DSListIterator::attach() {
    if (!list_) {
        GTFO("ListError_InvalidList");
        return;
    }
    list_->attachIterator(this);
}

void DSListIterator::detach() {
    if (list_) list_->detachIterator(this);
}

void DSListIterator::forgetList() {
    // Does not detach, because the list is going through its iterators at this moment and a
    // removal would shift them.
    list_ = nullptr;
    position_ = 0;
}

void DSListIterator::rewind() { position_ = 0; }

void DSListIterator::onRemove(uint32_t index, uint32_t) {
    // Going forward from position 3, removing item 3 gives position 2, so the former fourth item
    // comes next. Going backward the position stays 3, and previous() still reads item 2. No
    // decrement happens at 0, since indexes start at 1.
    if (position_ > index || (position_ == index && !fromEnd_)) --position_;
}

void DSListIterator::onInsert(uint32_t index) {
    // Keeps the position on the same item. At position 3, an insertion at 3 makes it 4 and a
    // forward walk does not meet the new item; an insertion at 4 leaves it, and the new item comes
    // next.
    if (index <= position_) ++position_;
}
