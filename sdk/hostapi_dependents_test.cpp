/*
 * Drives the dependent entries through the filled host table, as a plug-in would, against a real
 * subsystem read from text. The fixture makes a listed 'dpnd' record whose object word points at
 * that subsystem, and each test casts slots back to their typed functions. The tests cover the
 * load's dependence on the state, the skipped recomputation for an unchanged load, the precision
 * of stored values and the refusal of foreign handles.
 */
#include <gtest/gtest.h>

#include "core/base/testing/streamtext.h"
#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/wrappers.h"
#include "support/tag.h"

namespace {

// A plug-in subsystem that counts its power recomputations.
class CountedDependent : public CDLLDependent {
public:
    // Counts the call and then runs the base version, so the subsystem still behaves as it would
    // without the counter.
    void evaluatePower() override {
        ++recomputed;
        CDLLDependent::evaluatePower();
    }
    int recomputed = 0;
};

class DependentEntriesTest : public ::testing::Test {
protected:
    DependentEntriesTest() {
        fillHostApi(table_);
        // The unit id 'bat1' and unit number 2 given here are what the getters are later expected
        // to return.
        readFromText(dependent_, "<bgno>\n<unId>\nbat1\n<uNum>\n2\n<endo>\n");
        handle_ = newDLLObjectRecord(nullptr);
        handle_->familyTag = static_cast<std::int32_t>(makeTag("dpnd"));
        // The pointer is converted to its CStreamableObject base before it becomes an integer,
        // since the entries read the word back as that type. Casting the derived address directly
        // could store a different one.
        handle_->object =
            reinterpret_cast<std::intptr_t>(static_cast<CStreamableObject*>(static_cast<CSubsystem*>(&dependent_)));
    }
    // Members are destroyed after this body, so the record goes while the subsystem it points at
    // still exists.
    ~DependentEntriesTest() override { freeDLLObjectRecord(handle_); }

    // The type given must be that of the function at the index; nothing checks the pair.
    template <class Entry>
    Entry entry(int index) const {
        return reinterpret_cast<Entry>(table_[index]);
    }
    double load(SDLLObject* h) const { return entry<ZylGetDependentDoubleFn>(kHostGetDependentLoad)(h); }

    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
    CountedDependent dependent_;
    SDLLObject* handle_ = nullptr;
};

// The load is set while the state is 0 and reads 0.0. Once the state is 1 it reads 3.5 without
// being set again, so the earlier value was kept and merely not reported.
TEST_F(DependentEntriesTest, TheLoadCountsOnlyWhileActive) {
    const auto setState = entry<ZylSetDependentIntFn>(kHostSetDependentState);
    setState(handle_, 0);
    entry<ZylSetDependentDoubleFn>(kHostSetDependentLoad)(handle_, 3.5);
    EXPECT_EQ(entry<ZylGetDependentIntFn>(kHostIsDependentActive)(handle_), 0);
    EXPECT_EQ(load(handle_), 0.0);
    setState(handle_, 1);
    EXPECT_EQ(entry<ZylGetDependentIntFn>(kHostGetDependentState)(handle_), 1);
    EXPECT_EQ(entry<ZylGetDependentIntFn>(kHostIsDependentActive)(handle_), 1);
    EXPECT_EQ(load(handle_), 3.5);
}

TEST_F(DependentEntriesTest, TheSameLoadAgainRecomputesNothing) {
    const auto setLoad = entry<ZylSetDependentDoubleFn>(kHostSetDependentLoad);
    setLoad(handle_, 2.0);
    // One change may recompute more than once, so the test compares with this count and not with a
    // fixed number.
    const int after = dependent_.recomputed;
    EXPECT_GT(after, 0);
    setLoad(handle_, 2.0);
    EXPECT_EQ(dependent_.recomputed, after);
    setLoad(handle_, 2.25);
    EXPECT_GT(dependent_.recomputed, after);
}

TEST_F(DependentEntriesTest, ValuesAreKeptAsTheFrameworkKeepsThem) {
    // The characters 'b', 'a', 't', '1' are 0x62, 0x61, 0x74, 0x31, with the first in the highest
    // byte.
    EXPECT_EQ(entry<ZylGetDependentIntFn>(kHostGetDependentUnitId)(handle_), 0x62617431);
    EXPECT_EQ(entry<ZylGetDependentIntFn>(kHostGetDependentUnitNumber)(handle_), 2);
    entry<ZylSetDependentIntFn>(kHostSetDependentAddress)(handle_, 7);
    EXPECT_EQ(entry<ZylGetDependentIntFn>(kHostGetDependentAddress)(handle_), 7);
    entry<ZylSetDependentDoubleFn>(kHostSetDependentIndication)(handle_, 0.1);
    EXPECT_EQ(entry<ZylGetDependentDoubleFn>(kHostGetDependentIndication)(handle_), static_cast<double>(0.1f))
        << "stored as a float";
    entry<ZylSetDependentDoubleFn>(kHostSetDependentMinimumVolts)(handle_, 22.5);
    EXPECT_EQ(entry<ZylGetDependentDoubleFn>(kHostGetDependentMinimumVolts)(handle_), 22.5);
}

// Each handle fails a different check: window has the wrong family, unlisted is missing from the
// host's list, and the last is null.
TEST_F(DependentEntriesTest, AnyOtherHandleIsIgnored) {
    entry<ZylSetDependentIntFn>(kHostSetDependentState)(handle_, 1);
    entry<ZylSetDependentDoubleFn>(kHostSetDependentLoad)(handle_, 3.0);
    SDLLObject* window = newDLLObjectRecord(nullptr);
    window->familyTag = static_cast<std::int32_t>(makeTag("wind"));
    // Window is listed and points at the same live subsystem, so only its family tag keeps the
    // calls below from reaching it.
    window->object = handle_->object;
    SDLLObject unlisted = *handle_;  // a copy the host never made
    for (SDLLObject* h : {window, &unlisted, static_cast<SDLLObject*>(nullptr)}) {
        entry<ZylSetDependentIntFn>(kHostSetDependentState)(h, 0);
        entry<ZylSetDependentDoubleFn>(kHostSetDependentLoad)(h, 9.0);
        entry<ZylSetDependentIntFn>(kHostSetDependentAddress)(h, 9);
        EXPECT_EQ(load(h), 0.0);
        EXPECT_EQ(entry<ZylGetDependentIntFn>(kHostGetDependentUnitId)(h), 0);
        EXPECT_EQ(entry<ZylGetDependentIntFn>(kHostGetDependentState)(h), 0);
        EXPECT_EQ(entry<ZylGetDependentDoubleFn>(kHostGetDependentMinimumVolts)(h), 0.0);
    }
    // Either refused call would show here: state 0 would make the load read 0.0, and the other
    // setter would make it 9.0.
    EXPECT_EQ(load(handle_), 3.0) << "the subsystem is as it was";
    EXPECT_EQ(entry<ZylGetDependentIntFn>(kHostGetDependentAddress)(handle_), 0);
    freeDLLObjectRecord(window);
}

}  // namespace
