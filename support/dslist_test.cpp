/*
 * Exercises the item array, the list, its iterators and the typed list by checking exact contents,
 * counts, capacities and cursor positions after each edit. Most tests store plain integers cast to
 * item words, so nothing is allocated for an item and a whole list can be compared with a vector
 * of integers. Items that count their own deaths stand in where ownership matters. Filling goes
 * straight to the array and bypasses the iterators, so a test that watches a cursor fills the list
 * first and attaches the iterator afterwards.
 */
#include "support/dslist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

#include "support/testing/fatal_testing.h"
#include "platform/random.h"

namespace {

// The result is only a number in pointer form and must never be dereferenced. word(0) is a null
// pointer, so as a return value it looks the same as "no item".
void* word(intptr_t n) { return reinterpret_cast<void*>(n); }
intptr_t value(void* item) { return reinterpret_cast<intptr_t>(item); }

// Orders items by the integer in the word; counts its calls and swaps.
class IntFilter : public DSFilter {
public:
    // Counting the calls lets a test assert that a sort compared nothing at all.
    int compare(void* a, void* b) override {
        ++compares;
        return value(a) < value(b) ? -1 : value(a) > value(b) ? 1 : 0;
    }
    // Items strictly below the threshold are passed over; an item equal to it is accepted.
    bool rejects(void* item) override { return value(item) < threshold; }
    void onSwap(DSList*, uint32_t, uint32_t) override { ++swaps; }
    int compares = 0;
    int swaps = 0;
    intptr_t threshold = 0;
};

// Pushes into the array without calling notifyInsert, so an iterator already attached would keep
// its position unadjusted.
void fill(DSList& list, std::initializer_list<intptr_t> values) {
    for (intptr_t v : values) list.array()->push(word(v));
}

std::vector<intptr_t> contents(const DSList& list) {
    std::vector<intptr_t> out;
    for (uint32_t i = 1; i <= list.count(); ++i) out.push_back(value(list.at(i)));
    return out;
}

using Ints = std::vector<intptr_t>;

// Growth adds one step only when a push finds no place left. Ten items fill capacity 10 and the
// eleventh makes it 20. With the step then set to 1000, items 12 to 20 still fit, and the 21st
// raises the capacity to 1020.
TEST(DSArray, GrowsLinearlyByItsStep) {
    DSArray array;
    EXPECT_EQ(array.capacity(), 10u);
    for (intptr_t i = 1; i <= 10; ++i) EXPECT_EQ(array.push(word(i)), static_cast<uint32_t>(i));
    EXPECT_EQ(array.capacity(), 10u);
    EXPECT_EQ(array.push(word(11)), 11u);
    EXPECT_EQ(array.capacity(), 20u);

    array.setGrowStep(1000);
    for (intptr_t i = 12; i <= 21; ++i) array.push(word(i));
    EXPECT_EQ(array.capacity(), 1020u);
    for (uint32_t i = 1; i <= 21; ++i) EXPECT_EQ(value(array.itemAt(i)), static_cast<intptr_t>(i));
}

// Capacity 0 with step 0 would never grow if the step were added as it stands; the push must still
// gain one place, giving capacity 1.
TEST(DSArray, StepBelowOneStillMakesRoom) {
    DSArray array(0);
    array.setGrowStep(0);
    EXPECT_EQ(array.push(word(7)), 1u);
    EXPECT_EQ(array.capacity(), 1u);
    EXPECT_EQ(value(array.itemAt(1)), 7);
}

TEST(DSArray, InsertRemoveAndCopy) {
    DSArray array;
    array.push(word(1));
    array.push(word(3));
    EXPECT_EQ(array.insertAt(2, word(2)), 3u);     // 1 2 3
    EXPECT_EQ(array.insertAfter(3, word(4)), 4u);  // 1 2 3 4
    // Inserting after index 0 means inserting at the front.
    EXPECT_EQ(array.insertAfter(0, word(0)), 5u);  // 0 1 2 3 4
    // The removed item is word(0), which reads the same as a failed removal; the count checked
    // below is what proves that an item left.
    EXPECT_EQ(value(array.removeAt(1)), 0);
    array.removeItem(word(3));
    // Removing an absent item changes nothing, so 1 2 4 remain.
    array.removeItem(word(99));
    ASSERT_EQ(array.count(), 3u);
    EXPECT_EQ(value(array.itemAt(3)), 4);

    DSArray copy(array);
    // Overwriting the source after the copy shows that the two arrays do not share a block.
    array.setAt(1, word(50));
    EXPECT_EQ(copy.count(), 3u);
    EXPECT_EQ(value(copy.itemAt(1)), 1);
    EXPECT_EQ(copy.capacity(), array.capacity());

    array.clear();
    EXPECT_EQ(array.count(), 0u);
    // Clearing drops the items but keeps the capacity.
    EXPECT_EQ(array.capacity(), 10u);
}

// 65537 is 65536 + 1, so an index cut to 16 bits would become 1 and the wrong item would go. After
// the removal, 65538 must have moved down into place 65537 while item 1 stays put.
TEST(DSArray, FindWorksPastSixteenBitIndices) {
    DSArray array;
    // One step of 70000 takes the capacity from 10 to 70010, so the block grows once instead of
    // thousands of times.
    array.setGrowStep(70000);
    for (intptr_t i = 1; i <= 70000; ++i) array.push(word(i));
    EXPECT_EQ(array.find(word(65537)), 65537u);
    array.removeItem(word(65537));
    EXPECT_EQ(value(array.itemAt(65537)), 65538);
    EXPECT_EQ(value(array.itemAt(1)), 1);
    EXPECT_EQ(array.count(), 69999u);
}

// Removals at the front leave room before the first item, which later insertions and pushes
// reuse; whatever the mix, the array must hold what a plain sequence holds, with the same
// capacity, and its raw block must show the items from index 1.
TEST(DSArray, MatchesAPlainSequenceUnderMixedEdits) {
    platform::seedRandom(11);
    // The cast to unsigned comes before the remainder, so a negative random number cannot yield a
    // negative index. n must not be 0, which is why callers pass n plus something or test n first.
    auto pick = [](uint32_t n) { return static_cast<uint32_t>(platform::nextRandom()) % n; };
    for (int32_t step : {1, 3, 10}) {
        DSArray array(4);
        array.setGrowStep(step);
        std::deque<intptr_t> model;
        uint32_t capacity = 4;
        intptr_t next = 1;
        // Predicts the array's growth and must run before the model gains its item, since it reads
        // the model's size. With step 3, capacity 4 and four items, 5 > 4 raises the capacity to
        // 7.
        auto makeRoom = [&] {
            if (model.size() + 1 > capacity) capacity += static_cast<uint32_t>(step);
        };
        for (int op = 0; op < 6000; ++op) {
            const auto n = static_cast<uint32_t>(model.size());
            switch (pick(13)) {
                case 0:
                case 1:
                case 2:
                    makeRoom();
                    model.push_back(next);
                    // next rises with every insertion, so the values stay unique and none is 0.
                    // Removal by value below relies on this to hit the same item in both
                    // sequences.
                    ASSERT_EQ(array.push(word(next++)), model.size());
                    break;
                case 3:
                case 4: {
                    const uint32_t index = pick(n + 3);  // 0 and past the end are clamped
                    makeRoom();
                    // With n = 3, index 0 is clamped to 1 and lands at the front, while index 5 is
                    // clamped to 4 and lands at the end.
                    model.insert(model.begin() + (std::clamp<uint32_t>(index, 1, n + 1) - 1), next);
                    ASSERT_EQ(array.insertAt(index, word(next++)), model.size());
                    break;
                }
                case 5:
                case 6:
                case 7:
                    // pop_front on an empty deque is undefined, so an empty round is skipped.
                    if (n) {
                        EXPECT_EQ(value(array.removeAt(1)), model.front());
                        model.pop_front();
                    }
                    break;
                case 8:
                case 9: {
                    // Ranges over 0 to n + 1, which includes the invalid index on either side;
                    // both must return null and leave the array alone.
                    const uint32_t index = pick(n + 2);
                    void* removed = array.removeAt(index);
                    if (index >= 1 && index <= n) {
                        EXPECT_EQ(value(removed), model[index - 1]);
                        model.erase(model.begin() + (index - 1));
                    } else {
                        EXPECT_EQ(removed, nullptr);
                    }
                    break;
                }
                case 10:
                    if (n) {
                        const intptr_t v = model[pick(n)];
                        array.removeItem(word(v));
                        model.erase(std::find(model.begin(), model.end(), v));
                    }
                    break;
                case 11:
                    if (pick(40) == 0) {
                        array.clear();
                        model.clear();
                    } else if (pick(10) == 0) {
                        // The new capacity is the count plus 0 to 4, so no item is cut off. At
                        // exactly the count, the next insertion has to grow.
                        capacity = n + pick(5);
                        array.setCapacity(capacity);
                    }
                    break;
                case 12: {
                    // The source may have its first item some way into its block after front
                    // removals; the copy must still read correctly from index 1.
                    DSArray copy(array);
                    ASSERT_EQ(copy.count(), model.size());
                    for (uint32_t i = 1; i <= copy.count(); ++i) ASSERT_EQ(value(copy.itemAt(i)), model[i - 1]);
                    break;
                }
            }
            ASSERT_EQ(array.count(), model.size()) << "op " << op;
            ASSERT_EQ(array.capacity(), capacity) << "op " << op;
            // Reads the raw block and not itemAt, because slotAt hands out addresses computed from
            // items().
            for (uint32_t i = 1; i <= array.count(); ++i) ASSERT_EQ(value(array.items()[i]), model[i - 1]) << i;
            ASSERT_EQ(array.itemAt(0), nullptr);
            ASSERT_EQ(array.itemAt(array.count() + 1), nullptr);
        }
    }
}

// A list emptied from the front by a forward loop, refilled, then sorted and reversed in
// its raw block.
TEST(DSList, SortAndReverseAfterRemovalsAtTheFront) {
    DSList list;
    IntFilter filter;
    list.setFilter(&filter);
    fill(list, {9, 8, 7, 6, 5, 4, 3, 2, 1});
    DSListIterator a(&list), walker(&list);
    a.setPosition(6);
    // Each round returns item 1 and moves walker to position 1; removing that item takes it back
    // to 0, ready for the new first item. The other iterator loses one position per removal, from
    // 6 to 2.
    for (int i = 0; i < 4; ++i) list.remove(walker.getItem(true));
    EXPECT_EQ(walker.position(), 0u);
    EXPECT_EQ(a.position(), 2u);
    EXPECT_EQ(contents(list), (Ints{5, 4, 3, 2, 1}));
    list.sort();
    EXPECT_EQ(contents(list), (Ints{1, 2, 3, 4, 5}));
    list.reverse();
    // Goes through the array directly, so neither iterator hears of this insertion; their
    // positions are not checked after it.
    list.array()->insertAt(1, word(6));
    EXPECT_EQ(contents(list), (Ints{6, 5, 4, 3, 2, 1}));
    list.takeFilter();
}

TEST(DSList, FirstLastAndRemoveOnEmptyList) {
    DSList list;
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.last(), nullptr);
    fill(list, {1, 2, 3});
    DSListIterator it(&list);
    it.setPosition(2);
    // Nothing is removed, so the iterators must not be told: a position that moved here would make
    // a loop repeat an item.
    EXPECT_EQ(list.remove(word(9)), nullptr);
    EXPECT_EQ(it.position(), 2u);
    EXPECT_EQ(value(list.first()), 1);
    EXPECT_EQ(value(list.last()), 3);
}

TEST(DSListIterator, ForwardLoopSurvivesRemovingTheCurrentItem) {
    DSList list;
    fill(list, {1, 2, 3, 4});
    DSListIterator it(&list);
    Ints seen;
    while (!it.isDone()) {
        void* item = it.getItem(true);
        seen.push_back(value(item));
        // With 2 returned the position is 2; the removal takes it back to 1, so the next call
        // gives the new item 2, which is 3. Without that step 3 would be skipped.
        if (value(item) == 2) list.remove(item);
    }
    EXPECT_EQ(seen, (Ints{1, 2, 3, 4}));
    EXPECT_EQ(contents(list), (Ints{1, 3, 4}));
}

TEST(DSListIterator, BackwardLoopSurvivesRemovingTheCurrentItem) {
    DSList list;
    fill(list, {1, 2, 3, 4});
    DSListIterator it(&list);
    it.toEnd();
    Ints seen;
    while (!it.isAtStart()) {
        void* item = it.previous(true);
        seen.push_back(value(item));
        if (value(item) == 3) {
            // Going backward the position must stay at 3: the next call returns item 3 - 1 = 2.
            // Had it dropped to 2 as in a forward loop, the value 2 would be skipped.
            EXPECT_EQ(list.removeAt(3), item);
        }
    }
    // The item before the removed one comes next.
    EXPECT_EQ(seen, (Ints{4, 3, 2, 1}));
    EXPECT_EQ(contents(list), (Ints{1, 2, 4}));
}

TEST(DSListIterator, InsertionsAtOrBeforeThePositionMoveIt) {
    struct Case {
        uint32_t insertIndex;
        uint32_t expectedPosition;
    };
    // Position 2 names the item last returned. An insertion at 1 or 2 pushes that item to 3 and
    // the position follows it; one at 3 or 4 lands behind it and will still be visited.
    for (Case c : {Case{1, 3}, Case{2, 3}, Case{3, 2}, Case{4, 2}}) {
        // referencesOnly is required because the items are locals, which the list must not delete.
        DSTypedList<int> list(true);
        int items[4] = {};
        for (int& i : items) list.append(&i);  // positions 1..4
        DSTypedIter<int> it(&list);
        it.setPosition(2);
        int extra = 0;
        list.insertAt(c.insertIndex, &extra);
        EXPECT_EQ(it.position(), c.expectedPosition) << "insert at " << c.insertIndex;
        EXPECT_EQ(list.at(c.insertIndex), &extra);
    }
}

TEST(DSListIterator, TypedInsertAfterAndAppendNotify) {
    DSTypedList<int> list(true);
    int a = 1, b = 2, c = 3, d = 4;
    list.append(&a);
    list.append(&b);
    DSTypedIter<int> it(&list);
    it.setPosition(2);
    list.insertAfter(1, &c);  // lands at 2: position moves
    EXPECT_EQ(it.position(), 3u);
    list.append(&d);  // lands at 5: after the position
    EXPECT_EQ(it.position(), 3u);
    list.setAt(1, &d);  // not told
    EXPECT_EQ(it.position(), 3u);
    // The list now reads d, c, b, d, so first and last are the same item. From position 3 the next
    // item is number 4 and the previous one is number 2, and passing false leaves the position as
    // it is.
    EXPECT_EQ(*list.first(), 4);
    EXPECT_EQ(*list.last(), 4);
    EXPECT_EQ(list.at(3), &b);
    EXPECT_EQ(*list.slotAt(2), &c);
    EXPECT_EQ(it.getItem(false), &d);
    EXPECT_EQ(it.previous(false), &c);
}

TEST(DSListIterator, RemoveAllRewindsEveryIterator) {
    DSList list;
    fill(list, {1, 2, 3});
    DSListIterator forward(&list);
    DSListIterator backward(&list);
    forward.setPosition(2);
    backward.toEnd();
    list.removeAll();
    EXPECT_EQ(forward.position(), 0u);
    // A backward cursor also goes to 0, from position 4, yet keeps its fromEnd flag.
    EXPECT_EQ(backward.position(), 0u);
    EXPECT_TRUE(backward.fromEnd());
    EXPECT_TRUE(forward.isDone());
    EXPECT_EQ(forward.getItem(true), nullptr);
}

TEST(DSListIterator, OutlivingItsListLeavesItListless) {
    // Allocated on the heap so that the list can die before the iterator. The dying list must
    // clear the iterator's pointer, or the iterator's own destructor would reach for a deleted
    // list.
    auto* list = new DSList();
    fill(*list, {1, 2});
    DSListIterator it(list);
    delete list;
    EXPECT_EQ(it.list(), nullptr);
    // Without a list the iterator reports both ends at once, so loops in either direction stop
    // immediately.
    EXPECT_TRUE(it.isDone());
    EXPECT_TRUE(it.isAtStart());
    EXPECT_EQ(it.getItem(true), nullptr);
    EXPECT_EQ(it.previous(true), nullptr);
}

TEST(DSListIterator, DetachesOnDestructionAndSetList) {
    DSList a, b;
    fill(a, {1});
    {
        DSListIterator it(&a);
        DSListIterator again(&a);
        it.attach();  // already there: not added twice
        // Two iterators are attached, it and again; a duplicate entry would make this 3 and would
        // report each removal to it twice.
        EXPECT_EQ(a.iterators().count(), 2u);
        it.setList(&b);
        EXPECT_EQ(a.iterators().count(), 1u);
        EXPECT_EQ(b.iterators().count(), 1u);
    }
    EXPECT_EQ(a.iterators().count(), 0u);
    EXPECT_EQ(b.iterators().count(), 0u);
}

TEST(DSListIterator, SeekFindsTheItem) {
    DSList list;
    fill(list, {5, 6, 7});
    DSListIterator it(&list);
    EXPECT_TRUE(it.seek(word(6)));
    EXPECT_EQ(it.position(), 2u);
    // seek leaves the position on the found item, so the next advance returns the one after it.
    EXPECT_EQ(value(it.getItem(true)), 7);
    EXPECT_FALSE(it.seek(word(8)));
    // A failed seek leaves the position where the last advance put it.
    EXPECT_EQ(it.position(), 3u);
}

// Unlike isDone, getItem and previous, which answer quietly without a list, seek and attach treat
// a missing list as fatal.
TEST(DSListIterator, FatalWithoutAList) {
    DSListIterator it;
    EXPECT_FATAL(it.seek(word(1)), "DList - Invalid List");
    EXPECT_FATAL(it.attach(), "ListError_InvalidList");
}

TEST(DSList, InsertSortedPlacesAfterTheFirstEqualItem) {
    struct Case {
        intptr_t item;
        uint32_t index;
        Ints after;
    };
    // Starting from 1 3 3 5: 3 goes right after the first 3 (index 2), 4 goes before the 5, 9
    // finds nothing greater and goes last, and 0 goes before the 1. For the item 3 the contents
    // cannot show which place was taken, so the returned index matters.
    const Case cases[] = {
        {3, 3, {1, 3, 3, 3, 5}},
        {4, 4, {1, 3, 3, 4, 5}},
        {9, 5, {1, 3, 3, 5, 9}},
        {0, 1, {0, 1, 3, 3, 5}},
    };
    for (const Case& c : cases) {
        DSList list;
        fill(list, {1, 3, 3, 5});
        IntFilter filter;
        EXPECT_EQ(list.insertSorted(word(c.item), &filter), c.index) << c.item;
        EXPECT_EQ(contents(list), c.after) << c.item;
    }
    DSList unfiltered;
    fill(unfiltered, {5});
    // With no filter there is no order, and the item goes to the end even though 1 is less than 5.
    EXPECT_EQ(unfiltered.insertSorted(word(1), nullptr), 2u);
}

TEST(DSList, InsertSortedNewEqualItemGoesRightAfterTheFirstEqual) {
    // Distinct words that compare equal: tell the new one apart by its low bit.
    class HalfFilter : public DSFilter {
    public:
        int compare(void* a, void* b) override {
            intptr_t x = value(a) / 2, y = value(b) / 2;
            return x < y ? -1 : x > y ? 1 : 0;
        }
    } half;
    DSList list;
    fill(list, {2, 6, 6, 10});  // 1, 3, 3, 5 by half
    // 7 and both 6s halve to 3, so 7 lands between them. Equal items therefore do not keep
    // insertion order: adding A, B and C that compare equal gives A, C, B.
    EXPECT_EQ(list.insertSorted(word(7), &half), 3u);
    EXPECT_EQ(contents(list), (Ints{2, 6, 7, 6, 10}));
}

TEST(DSList, SortOrdersAndCallsOnSwap) {
    DSList list;
    fill(list, {5, 3, 9, 1, 5, 7, 2, 8, 0, 4, 6, 5});
    IntFilter filter;
    list.setFilter(&filter);
    list.sort();
    EXPECT_EQ(contents(list), (Ints{0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9}));
    // The number of swaps depends on how the sort partitions, so only its being above zero is
    // checked.
    EXPECT_GT(filter.swaps, 0);
    EXPECT_TRUE(list.isSorted());
    EXPECT_EQ(list.takeFilter(), &filter);
    EXPECT_EQ(list.filter(), nullptr);
}

TEST(DSList, SortOfOneItemMakesNoCompare) {
    DSList list;
    fill(list, {1});
    IntFilter filter;
    list.setFilter(&filter);
    list.sort();
    EXPECT_EQ(filter.compares, 0);
}

TEST(DSList, IsSorted) {
    IntFilter filter;
    DSList empty;
    empty.setFilter(&filter);
    EXPECT_TRUE(empty.isSorted());
    DSList down;
    fill(down, {2, 1});
    down.setFilter(&filter);
    EXPECT_FALSE(down.isSorted());
}

TEST(DSList, FatalWithoutAFilter) {
    DSList empty;
    // The filter is required even when there is nothing to sort, so the check comes before any
    // shortcut for an empty list.
    EXPECT_FATAL(empty.sort(), "Filter required to sort");
    EXPECT_FATAL(empty.isSorted(), "Filter required");
}

TEST(DSList, SetOperations) {
    const intptr_t a = 1, b = 2, c = 3;
    DSList left, right;
    fill(left, {a, b});
    fill(right, {b, c});
    // The direction is easy to mistake: this gives the argument's items that left lacks, whereas
    // minus gives left's items that the argument lacks.
    EXPECT_EQ(contents(left.itemsNotHeld(right)), (Ints{c}));
    EXPECT_EQ(contents(left.minus(right)), (Ints{a}));
    EXPECT_EQ(contents(left.unionWith(right)), (Ints{a, b, c}));
    DSList sum = left.plus(right);
    EXPECT_EQ(contents(sum), (Ints{a, b, b, c}));
    EXPECT_FALSE(sum.referencesOnly());
    EXPECT_EQ(sum.filter(), nullptr);
    EXPECT_EQ(contents(left), (Ints{a, b}));

    sum.removeList(right);
    // One occurrence goes for each item of right: from a b b c, one b and the c are removed and
    // the other b stays.
    EXPECT_EQ(contents(sum), (Ints{a, b}));
    sum.assignList(right);
    EXPECT_EQ(contents(sum), (Ints{b, c}));
    // Appending a list to itself must stop at the count it had at the start; a loop that read the
    // growing count would never end.
    sum.appendList(sum);
    EXPECT_EQ(contents(sum), (Ints{b, c, b, c}));
}

TEST(DSList, AppendListTellsIterators) {
    DSList list, other;
    fill(list, {1, 2});
    fill(other, {3});
    DSListIterator it(&list);
    it.toEnd();  // position 3
    list.appendList(other);
    // The item lands at index 3, which is not past position 3, so the position moves to 4 and
    // stays after the last item.
    EXPECT_EQ(it.position(), 4u);
}

TEST(DSList, ReverseAndFindFirst) {
    struct Case {
        Ints before;
        Ints after;
    };
    // Covers the empty list, a single item, and even and odd lengths, where the odd one has a
    // middle item that stays in place.
    for (const Case& c : {Case{{}, {}}, Case{{1}, {1}}, Case{{1, 2, 3, 4}, {4, 3, 2, 1}}, Case{{1, 2, 3}, {3, 2, 1}}}) {
        DSList list;
        for (intptr_t v : c.before) list.array()->push(word(v));
        list.reverse();
        EXPECT_EQ(contents(list), c.after);
    }
    DSList list;
    fill(list, {1, 5, 2, 7});
    IntFilter filter;
    filter.threshold = 5;
    // 5 and 7 both pass the threshold, and the lower index wins.
    EXPECT_EQ(list.findFirst(&filter), 2u);
    filter.threshold = 8;
    EXPECT_EQ(list.findFirst(&filter), 0u);
}

TEST(DSList, SetArrayHandsBackTheOwnedArray) {
    DSList list;
    fill(list, {1});
    // Passing null leaves the list's array in place; the next call still hands back the one
    // holding the item.
    EXPECT_EQ(list.setArray(nullptr), nullptr);
    DSArray* previous = list.setArray(new DSArray(3));
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->count(), 1u);
    EXPECT_EQ(list.count(), 0u);
    // The list owned this array, so the exchange passed its ownership to the caller.
    delete previous;
}

TEST(DSList, CopyConstructorTakesItemsOnly) {
    DSList list;
    fill(list, {1, 2});
    IntFilter filter;
    list.setFilter(&filter);
    DSListIterator it(&list);
    DSList copy(list, true);
    EXPECT_EQ(contents(copy), (Ints{1, 2}));
    EXPECT_EQ(copy.filter(), nullptr);
    EXPECT_EQ(copy.iterators().count(), 0u);
    // The flag comes from the constructor's argument and not from the source, which was built
    // without it.
    EXPECT_TRUE(copy.referencesOnly());
}

struct Counted {
    // The counter lives outside the item so that it can be read after the item is gone.
    explicit Counted(int* deaths) : deaths(deaths) {}
    virtual ~Counted() { ++*deaths; }
    int* deaths;
};
class CountedList : public DSTypedList<Counted> {
public:
    using DSTypedList::DSTypedList;
};

TEST(DSTypedList, DeletesItemsUnlessReferencesOnly) {
    int deaths = 0;
    {
        CountedList owning;
        owning.append(new Counted(&deaths));
        owning.append(new Counted(&deaths));
        // Deleting null does nothing, so the count stays at 2. The deleting loop ends on isDone
        // and not on a null item, so a null in the list does not cut it short.
        owning.append(nullptr);
    }
    EXPECT_EQ(deaths, 2);

    // A local, so a list that deleted it would be an error; its own destructor runs after the last
    // check.
    Counted kept(&deaths);
    {
        CountedList references(true);
        references.append(&kept);
    }
    EXPECT_EQ(deaths, 2);
}

// An item that takes itself out of its list when it dies, as registered objects do.
struct SelfRemoving;
// The item is only forward-declared here because the two types refer to each other.
class SelfRemovingList : public DSTypedList<SelfRemoving> {
public:
    using DSTypedList::DSTypedList;
};
struct SelfRemoving {
    SelfRemoving(SelfRemovingList* list, int* deaths) : list(list), deaths(deaths) {}
    virtual ~SelfRemoving() {
        // Runs while the list's destructor is walking its items. The removal moves the walker back
        // by one, so its next step finds the item that slid into the gap.
        list->remove(this);
        ++*deaths;
    }
    SelfRemovingList* list;
    int* deaths;
};

TEST(DSTypedList, DeletesItemsThatLeaveTheListAsTheyDie) {
    int deaths = 0;
    {
        SelfRemovingList list;
        // A loop over a rising index would delete only the first, third and fifth items, because
        // each removal shifts the rest down.
        for (int i = 0; i < 5; ++i) list.append(new SelfRemoving(&list, &deaths));
    }
    EXPECT_EQ(deaths, 5);
}

TEST(DSTypedList, MovedListOwnsItemsOnce) {
    int deaths = 0;
    {
        CountedList source;
        source.append(new Counted(&deaths));
        CountedList target(std::move(source));
        EXPECT_EQ(target.count(), 1u);
        EXPECT_EQ(source.count(), 0u);  // NOLINT: checking the moved-from state
        CountedList replaced;
        replaced.append(new Counted(&deaths));
        replaced = std::move(target);  // its own item dies, the moved one lives on
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(replaced.count(), 1u);
    }
    // Two items were made: one died in the assignment and the other with replaced. The emptied
    // source and target delete nothing, so neither item dies twice.
    EXPECT_EQ(deaths, 2);
}

TEST(DSTypedList, RemoveGivesTheItemBack) {
    int deaths = 0;
    CountedList list;
    auto* a = new Counted(&deaths);
    auto* b = new Counted(&deaths);
    list.append(a);
    list.append(b);
    EXPECT_EQ(list.remove(a), a);
    // b slid down to index 1 when a left.
    EXPECT_EQ(list.removeAt(1), b);
    EXPECT_EQ(list.count(), 0u);
    // Removal gives ownership back to the caller, so these two deletes account for both deaths.
    delete a;
    delete b;
    EXPECT_EQ(deaths, 2);
}

}  // namespace

namespace {

// The mark shares the iterator's filter slot and is never dereferenced, so one iterator can hold a
// filter or a mark but not both. The slot starts null, which reads as 0, so a stored mark of 0
// cannot be told from none.
TEST(ListIteratorMark, ExchangeReturnsThePreviousWordAndTakeClearsIt) {
    DSList list;
    DSListIterator it(&list);
    EXPECT_EQ(it.exchangeMark(7), 0);
    EXPECT_EQ(it.exchangeMark(-3), 7);
    EXPECT_EQ(it.takeMark(), -3);
    EXPECT_EQ(it.takeMark(), 0);
}

}  // namespace
