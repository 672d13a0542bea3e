/*
 * Checks the directory search against small airport and navaid databases, then the set operations
 * and name filters behind it. The search tests go through query, which turns a four-letter kind
 * into a tag for queryRecords; keysOf then reopens the database and turns each offset of the
 * result into a record key, so expectations are written as keys. Those keys are sorted before
 * comparing, while the combineResults tests compare offsets in their exact order. Null and empty
 * results are different outcomes here: null means no usable criterion or database, empty means the
 * search ran and kept nothing.
 */
#include "ui/windows/dirsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/navdb/testing/navdb_fixture.h"
#include "support/tag.h"

namespace {

// The key and country go through the fixture's own builder; the other texts are set by field tag,
// so the schema decides where they land in the record.
DBRecord dirAirport(const std::string& key, const std::string& faa, const std::string& icao, const std::string& name,
                    const std::string& country = "", const std::string& state = "") {
    const SDBSchema& s = airportSchema();
    DBRecord r = NavDBTest::airport(key, country);
    setRecordText(s, r, "afaa", faa);
    setRecordText(s, r, "aica", icao);
    setRecordText(s, r, "anam", name);
    setRecordText(s, r, "asta", state);
    return r;
}

DBRecord dirNavaid(const std::string& key, const std::string& id, const std::string& name, int type) {
    return NavDBTest::navaid(key, id, name, type);
}

// The master keys of a result's records, in the result's order.
std::vector<std::string> keysOf(const char* database, const SDBSearchResult* result) {
    std::vector<std::string> keys;
    // A null result reads as no keys, which lets the all-blank row of the groups test share the
    // comparison with the other rows.
    if (!result) return keys;
    CDatabase db(database, 0, 0, nullptr, 0);
    std::vector<unsigned char> record(static_cast<std::size_t>(db.recordSize()));
    for (std::int32_t i = 0; i < result->count; ++i) {
        // An offset whose record can't be read adds nothing, so it shows up as a missing key in
        // the comparison.
        if (!db.getRecord(result->offsetAt(i), record.data(), db.recordSize())) continue;
        // The key is ten characters from byte 4 of the record; the eleventh byte leaves room for
        // the terminator.
        char key[11] = {};
        recordText(record.data(), 4, 10, key);
        keys.emplace_back(key);
    }
    return keys;
}

// Works on a copy, so the caller's list keeps the order of the result.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

using Keys = std::vector<std::string>;

class DirSearchTest : public NavDBTest {
protected:
    DirSearchTest() {
        // For the prefix "KS", A1 matches by its afaa text alone, A2 by aica alone and A3 by both.
        // A4 has "KS" only inside its identifiers, so it must stay out.
        writeDb(airportSchema(), {dirAirport("A1", "KSA", "KKSA", "ALPHA FIELD", "XZ", "LW"),
                                  dirAirport("A2", "", "KSBB", "BRAVO FIELD", "XZ", "HL"),
                                  dirAirport("A3", "KS3", "KS3X", "CHARLIE", "XZ", "LW"),
                                  dirAirport("A4", "XKS", "XKSY", "ALPHA RIDGE", "YY", "LW")});
        // "KESTREL" stands at the start of N2 (type 1) and N4 (type 8) and further in for N1 (type
        // 1) and N3 (type 8), which gives every mix of type and position.
        writeDb(navaidSchema(), {dirNavaid("N1", "NKV", "NORTH KESTREL", 1), dirNavaid("N2", "KSV", "KESTREL", 1),
                                 dirNavaid("N3", "OKN", "OLD KESTREL", 8), dirNavaid("N4", "KBN", "KESTREL BAY", 8)});
    }

    // Blank arguments leave their criterion out, so each test names just the ones it is about.
    static std::unique_ptr<SDBSearchResult> query(const char* kind, const char* name, const char* id,
                                                  const char* country = "", const char* state = "",
                                                  bool contains = false) {
        return queryRecords(makeTag(kind), name, id, country, state, contains);
    }
};

TEST_F(DirSearchTest, IdentifierPrefixFindsByEitherIndexOnceAndIgnoresCase) {
    for (const char* typed : {"KS", "ks"}) {
        auto found = query("sarw", "", typed);
        ASSERT_NE(found, nullptr) << typed;
        const Keys keys = keysOf("airport", found.get());
        EXPECT_EQ(keys.size(), 3u) << typed << ": A3 matches both indexes and is listed once";
        // Sorting keeps duplicates, so a second A3 would fail this comparison as well as the
        // count.
        EXPECT_EQ(sorted(keys), (Keys{"A1", "A2", "A3"})) << typed;
    }
}

TEST_F(DirSearchTest, NavaidNamesMatchAnywhereForVorsButOnlyAtTheStartForNdbs) {
    struct Case {
        const char* name;
        bool contains;
        Keys expected;
    };
    // With contains set, N1 is found through the middle of its name but N3 is not, because it is
    // of type 8. Without it N1 drops out too. "BAY" stands only in the middle of N4, also type 8,
    // so the result is empty yet not null.
    const Case cases[] = {
        {"kestrel", true, {"N1", "N2", "N4"}},
        {"KESTREL", false, {"N2", "N4"}},
        {"BAY", true, {}},
    };
    for (const Case& c : cases) {
        auto found = query("snav", c.name, "", "", "", c.contains);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(sorted(keysOf("navaid", found.get())), c.expected) << c.name << " contains " << c.contains;
    }
}

TEST_F(DirSearchTest, LocationUsesTheStateIndexAloneWhenAStateIsGiven) {
    struct Case {
        const char* country;
        const char* state;
        Keys expected;
    };
    // The state is stored as "LW" but searched with the country in front, "XZLW". A4 also has
    // state LW, but in country YY, so it must not appear.
    const Case cases[] = {
        {"XZ", "", {"A1", "A2", "A3"}},
        {"XZ", "XZLW", {"A1", "A3"}},  // the country index would also give A2
        {"", "XZLW", {}},              // a state without a country is no location criterion
    };
    for (const Case& c : cases) {
        auto found = query("sarw", "", "", c.country, c.state);
        // In this table an empty expectation stands for a null result, not for an empty set.
        if (c.expected.empty()) {
            EXPECT_EQ(found, nullptr) << c.country << "/" << c.state;
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(sorted(keysOf("airport", found.get())), c.expected) << c.country << "/" << c.state;
    }
}

TEST_F(DirSearchTest, GroupsIntersectAndAGroupThatFindsNothingIsLeftOut) {
    struct Case {
        const char* name;
        const char* id;
        const char* country;
        bool null;
        Keys expected;
    };
    // For "ALPHA" with "KS" the name gives A1 and A4, the identifier A1, A2 and A3, and only A1 is
    // in both. "CHARLIE" gives A3 and "KSA" gives A1, so that pair ends empty.
    const Case cases[] = {
        {"ALPHA", "", "", false, {"A1", "A4"}},
        {"ALPHA", "KS", "", false, {"A1"}},
        {"ALPHA", "", "YY", false, {"A4"}},
        {"ALPHA", "QQ", "", false, {"A1", "A4"}},  // the unmatched identifier does not narrow
        {"ZULU", "QQ", "", false, {}},             // nothing matched at all: an empty set
        {"CHARLIE", "KSA", "", false, {}},         // both matched, nothing in common
        {"", "", "", true, {}},
    };
    for (const Case& c : cases) {
        auto found = query("sarw", c.name, c.id, c.country);
        ASSERT_EQ(found == nullptr, c.null) << c.name << "/" << c.id;
        EXPECT_EQ(sorted(keysOf("airport", found.get())), c.expected) << c.name << "/" << c.id << "/" << c.country;
    }
    EXPECT_EQ(query("usrw", "ALPHA", "KS"), nullptr) << "a kind without a database searches nothing";
}

// Adds the offsets in the order written, which the order checks below depend on.
SDBSearchResult offsets(std::initializer_list<std::int32_t> list) {
    SDBSearchResult r(makeTag("aprt"));
    for (std::int32_t o : list) r.addOffset(o);
    return r;
}

std::vector<std::int32_t> entries(const SDBSearchResult& r) {
    std::vector<std::int32_t> v;
    for (std::int32_t i = 0; i < r.count; ++i) v.push_back(r.offsetAt(i));
    return v;
}

TEST(CombineResults, KeepsTheTargetOrderAndEachOffsetOnce) {
    using V = std::vector<std::int32_t>;
    struct Case {
        ECombine op;
        V expected;
    };
    // The target is 5, 3, 9 and the part 7, 9, 1, 3. Union keeps the target and appends 7 and 1 in
    // the part's order; concatenation gives the same, since 9 and 3 are not repeated. Intersection
    // follows the target's order, 3 then 9, although the part has them the other way round.
    const Case cases[] = {
        {ECombine::kConcatenation, {5, 3, 9, 7, 1}},
        {ECombine::kUnion, {5, 3, 9, 7, 1}},
        {ECombine::kIntersection, {3, 9}},
        {ECombine::kDifference, {5}},
    };
    for (const Case& c : cases) {
        // combineResults changes the target in place, so each operation needs a fresh one.
        auto target = std::make_unique<SDBSearchResult>(offsets({5, 3, 9}));
        const SDBSearchResult part = offsets({7, 9, 1, 3});
        combineResults(target, &part, c.op);
        EXPECT_EQ(entries(*target), c.expected) << static_cast<int>(c.op);
    }
}

TEST(CombineResults, NullOrEmptyPartLeavesTheTargetAndNullTargetCopiesThePart) {
    const SDBSearchResult empty(makeTag("aprt"));
    auto target = std::make_unique<SDBSearchResult>(offsets({4, 2}));
    // Intersection is the telling operation here: taken literally, an empty part would wipe out
    // the target.
    combineResults(target, nullptr, ECombine::kIntersection);
    combineResults(target, &empty, ECombine::kIntersection);
    EXPECT_EQ(entries(*target), (std::vector<std::int32_t>{4, 2}));

    std::unique_ptr<SDBSearchResult> none;
    const SDBSearchResult part = offsets({8, 6});
    // With no target yet, even an intersection yields the part itself, so the first group of a
    // search can start the result.
    combineResults(none, &part, ECombine::kIntersection);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(entries(*none), (std::vector<std::int32_t>{8, 6}));
}

TEST(StringFilters, SortingNamesWithTheSyncFilterCarriesTheResultAlong) {
    StringList names;
    for (const char* n : {"KESTREL", "ALPHA", "ZYLVANE", "BRAVO", "alpha"}) names.append(new StringSB(n));
    // Names and offsets are paired by position: KESTREL with 100, ALPHA with 200 and so on down to
    // alpha with 500.
    SDBSearchResult result = offsets({100, 200, 300, 400, 500});
    sortNamesWithResult(names, result);
    std::vector<std::string> order;
    // The name list counts from 1, while result offsets count from 0.
    for (std::uint32_t i = 1; i <= names.count(); ++i) order.emplace_back(names.at(i)->text());
    // The order is by character code, so lower-case "alpha" comes after "ZYLVANE".
    EXPECT_EQ(order, (std::vector<std::string>{"ALPHA", "BRAVO", "KESTREL", "ZYLVANE", "alpha"}));
    EXPECT_EQ(entries(result), (std::vector<std::int32_t>{200, 400, 100, 300, 500}));
}

TEST(StringFilters, StringFilterComparesExactlyAndPassesOnlyItsText) {
    CStringFilter filter("ALPHA");
    StringSB upper("ALPHA"), lower("alpha"), other("BRAVO");
    // compare orders two strings against each other; rejects, further down, measures one string
    // against the filter's own text.
    EXPECT_EQ(filter.compare(&upper, &other), -1);
    EXPECT_EQ(filter.compare(&other, &upper), 1);
    EXPECT_EQ(filter.compare(&upper, &upper), 0);
    EXPECT_NE(filter.compare(&upper, &lower), 0) << "case counts";
    EXPECT_FALSE(filter.rejects(&upper));
    EXPECT_TRUE(filter.rejects(&lower));
    EXPECT_TRUE(filter.rejects(&other));
}

}  // namespace
