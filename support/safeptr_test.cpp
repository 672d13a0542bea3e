/*
 * Checks that safe pointers read null once their target is gone and that each target's list holds
 * exactly the pointers that refer to it. The tests count the list after each kind of change: copy,
 * assignment, end of scope and deletion.
 */
#include "support/safeptr.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Target : SafePtrBase {
    int value = 0;
};

int listLength(const SafePtrBase& target) {
    int n = 0;
    for (const SafePtrIntf* p = target.head; p; p = p->next) ++n;
    return n;
}

TEST(SafePtr, EveryPointerToATargetReadsNullAfterItIsDeleted) {
    auto* target = new Target;
    SafePtr<Target> a = target;
    SafePtr<Target> b;
    b = target;
    SafePtr<Target> c = a;  // a copy refers too
    EXPECT_EQ(listLength(*target), 3);
    delete target;
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(c.get(), nullptr);
    // Reassigning after the reset links into the new target's list only.
    Target other;
    a = &other;
    EXPECT_EQ(listLength(other), 1);
}

TEST(SafePtr, AssignmentKeepsTheListsExact) {
    Target first, second;
    SafePtr<Target> p = &first;
    SafePtr<Target> q = &first;
    p = &first;  // its own value: the list is untouched
    // q was attached last and so is the head. Had p been detached and attached again, it would
    // have moved to the front.
    EXPECT_EQ(first.head, &q);
    EXPECT_EQ(listLength(first), 2);
    p = &second;
    EXPECT_EQ(listLength(first), 1);
    EXPECT_EQ(listLength(second), 1);
    p = nullptr;
    EXPECT_EQ(listLength(second), 0);
    EXPECT_EQ(p.get(), nullptr);
    {
        SafePtr<Target> shortLived = &first;
        EXPECT_EQ(listLength(first), 2);
    }
    EXPECT_EQ(listLength(first), 1);
    EXPECT_EQ(first.head, &q);
}

TEST(SafePtr, ATargetThatIsASecondBaseIsFoundThroughItsListPart) {
    struct Other {
        virtual ~Other() = default;
        int padding[4] = {};
    };
    // SafePtrBase is not the first base here, so its address differs from the object's, and the
    // pointer must be converted to reach the list.
    struct Late : Other, SafePtrBase {};
    auto late = std::make_unique<Late>();
    SafePtr<Late> p = late.get();
    EXPECT_EQ(listLength(*late), 1);
    late.reset();
    EXPECT_EQ(p.get(), nullptr);
}

}  // namespace
