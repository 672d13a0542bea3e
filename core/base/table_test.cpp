/*
 * Checks the lookup table from its text form to the looked-up values: reading, interpolation,
 * cursor walks, clearing, writing and cloning. Most tests build a table from a short body of
 * tagged lines and compare lookups with values worked out by hand. Lookups move the cursor, so the
 * order of calls within a test is part of what it checks. Fatal errors arrive as exceptions while
 * a ScopedFatalCatcher is alive.
 */
#include "core/base/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/base/testing/streamtext.h"
#include "support/testing/fatal_testing.h"

namespace {

// Wraps the body as one object, so callers pass only the blocks. Passing false for prepare leaves
// the table in the state where a lookup is fatal.
std::unique_ptr<CTable> tableFrom(const std::string& body, bool prepare = true) {
    auto t = std::make_unique<CTable>();
    readFromText(*t, "<bgno>\n" + body + "<endo>\n");
    if (prepare) t->prepare();
    return t;
}

// Returns the message of the fatal error the body raises. A body that reads through gives an empty
// text, so comparing it with an expected message fails.
std::string fatalOf(const std::string& body) {
    ScopedFatalCatcher fatal;
    try {
        tableFrom(body);
    } catch (const FatalError& e) {
        return e.what();
    }
    return "";
}

TEST(Table, InterpolatesAndHoldsTheEnds) {
    auto t = tableFrom("<fmt1>\n0 0\n10 100\n<endf>\n");
    // The order mixes both paths: 5 walks up from the first entry, while 2.5 follows 12 and is
    // answered from the remembered last segment.
    const double cases[][2] = {{5, 50}, {-3, 0}, {10, 100}, {12, 100}, {2.5, 25}, {0, 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(t->lookup(c[0]), c[1]) << c[0];
    auto single = tableFrom("<fmt1>\n3 7\n<endf>\n");
    for (double x : {-1e9, 3.0, 1e9}) EXPECT_DOUBLE_EQ(single->lookup(x), 7.0);
}

TEST(Table, LineFormsCommasAndExtraWords) {
    // Runs of commas, blanks and tabs separate words like a single one, and format 1 ignores words
    // after the second.
    auto t = tableFrom("<fmt1>\n0,1\n2,,3 ignored\n  4 \t 5\n<endf>\n");
    ASSERT_EQ(t->entryCount(), 3u);
    EXPECT_DOUBLE_EQ(t->entry(1)->y, 1.0);
    EXPECT_DOUBLE_EQ(t->entry(2)->x, 2.0);
    EXPECT_DOUBLE_EQ(t->entry(2)->y, 3.0);
    EXPECT_DOUBLE_EQ(t->entry(3)->y, 5.0);
}

TEST(Table, BadLinesAndStreamsEndingInsideABlockAreFatal) {
    EXPECT_EQ(fatalOf("<fmt1>\n5\n<endf>\n"), "Table: Format 1 invalid");
    // A blank line has no words, so it is neither skipped nor taken as the end of the block.
    EXPECT_EQ(fatalOf("<fmt1>\n0 0\n\n<endf>\n"), "Table: Format 1 invalid");
    EXPECT_EQ(fatalOf("<fmt3>\n5\n<endf>\n"), "Table: Format 3 invalid");
    // Twelve words are an x and eleven coefficients, more than a polynomial takes.
    EXPECT_EQ(fatalOf("<fmt3>\n0 1 2 3 4 5 6 7 8 9 10 11\n<endf>\n"), "Polynomial: Specification exceeds Max Order");
    ScopedFatalCatcher fatal;
    // Neither text has an endf line, so the stream runs out inside the block.
    for (const char* text : {"<bgno>\n<fmt1>\n0 0\n1 1\n", "<bgno>\n<fmt3>\n0 1 2\n"}) {
        CTable t;
        resetGtfoForTests();
        try {
            readFromText(t, text);
            ADD_FAILURE() << "no fatal error";
        } catch (const FatalError& e) {
            EXPECT_NE(std::string(e.what()).find("invalid"), std::string::npos) << e.what();
        }
    }
}

TEST(Table, PolynomialEntriesCoverTheirSegmentAndExtrapolate) {
    // The polynomial is 1 + 2x. As the only entry it is evaluated on both sides of its x: 3 gives
    // 7 and -2 gives -3, with no end value held.
    auto t = tableFrom("<fmt3>\n0 1 2\n<endf>\n");
    EXPECT_DOUBLE_EQ(t->lookup(3), 7.0);
    EXPECT_DOUBLE_EQ(t->lookup(-2), -3.0);
    // an x,y entry after a polynomial one interpolates from (its x, 0)
    auto mixed = tableFrom("<fmt3>\n0 5\n<endf>\n<fmt1>\n10 100\n<endf>\n");
    EXPECT_DOUBLE_EQ(mixed->lookup(5), 50.0);
    EXPECT_DOUBLE_EQ(mixed->lookup(-1), 5.0);
}

TEST(Table, AStepDependsOnTheSideTheCursorComesFrom) {
    auto t = tableFrom("<fmt1>\n0 0\n1 0\n1 10\n2 10\n<endf>\n");
    EXPECT_DOUBLE_EQ(t->lookup(0.5), 0.0);
    // Leaves the cursor on the fourth entry, so the tie below is reached by walking down and rests
    // on the second.
    EXPECT_DOUBLE_EQ(t->lookup(1.5), 10.0);
    EXPECT_DOUBLE_EQ(t->lookup(1.0), 0.0);  // a downward walk passes every entry at or above 1
    // Keeps the cursor on the second entry, so the next tie is reached by walking up.
    EXPECT_DOUBLE_EQ(t->lookup(0.2), 0.0);
    EXPECT_DOUBLE_EQ(t->lookup(1.0), 10.0);  // an upward walk passes every entry at or below 1
    EXPECT_DOUBLE_EQ(t->lookup(1.0), 0.0);   // and so repeated lookups of the tie alternate
    EXPECT_DOUBLE_EQ(t->lookup(1.0), 10.0);
}

// Comparisons with NaN are false, so the walk goes down and finds no entry to stop at before the
// first. That entry gives its y, or its polynomial evaluated at NaN.
TEST(Table, NaNWalksToTheFirstEntry) {
    auto t = tableFrom("<fmt1>\n0 3\n1 4\n2 5\n<endf>\n");
    t->lookup(1.5);
    EXPECT_DOUBLE_EQ(t->lookup(std::numeric_limits<double>::quiet_NaN()), 3.0);
    EXPECT_EQ(t->cursorIndex(), 1u);
    auto p = tableFrom("<fmt3>\n0 2 1\n<endf>\n<fmt1>\n4 4\n<endf>\n");
    p->lookup(3);
    EXPECT_TRUE(std::isnan(p->lookup(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Table, LookupBeforePrepareIsFatalAlsoOnAClone) {
    ScopedFatalCatcher fatal;
    auto t = tableFrom("<fmt1>\n0 0\n1 1\n<endf>\n", false);
    EXPECT_THROW(t->lookup(0.5), FatalError);
    resetGtfoForTests();
    // The failed lookup leaves the entries intact, so preparing the same table is enough to use
    // it.
    t->prepare();
    EXPECT_DOUBLE_EQ(t->lookup(0.5), 0.5);
    std::unique_ptr<CTable> copy(t->clone());
    EXPECT_FALSE(copy->isPrepared());
    EXPECT_THROW(copy->lookup(0.5), FatalError);
}

TEST(Table, ClearKeepsPreparedAndAnEmptyTableLooksUpZero) {
    auto t = tableFrom("<fmt1>\n0 5\n1 6\n<endf>\n");
    t->clear();
    EXPECT_TRUE(t->isPrepared());
    EXPECT_EQ(t->entryCount(), 0u);
    EXPECT_DOUBLE_EQ(t->lookup(0.5), 0.0);
    t->addEntry(0, 1);
    t->addEntry(2, 3);
    // Without this the lookup would still give 0, since clear emptied the segments. The new points
    // form the line x + 1.
    t->prepare();
    EXPECT_DOUBLE_EQ(t->lookup(1), 2.0);
}

TEST(Table, WritesEntriesOnlyIntoAStaticDescriptionAndReadsThemBack) {
    auto t = tableFrom("<fmt1>\n0 0\n10 100\n<endf>\n<fmt3>\n20 1 0.5\n<endf>\n");
    EXPECT_EQ(writeToText(*t, "levl"),
              "<bgno> ========== BEGIN OBJECT ==========\n<endo> ========== END OBJECT ==========\n");
    const std::string text = writeToText(*t, "sveh");
    EXPECT_NE(text.find("\t<data> ---- table entry ----\n\t<bgno>"), std::string::npos) << text;
    EXPECT_NE(text.find("<xxyy> ---- x,y pair ----"), std::string::npos);
    EXPECT_NE(text.find("<xply> -- Table Polynomial --"), std::string::npos);
    CTable back;
    // The written text already has its begin and end lines, so it is read directly and not through
    // tableFrom.
    readFromText(back, text);
    back.prepare();
    ASSERT_EQ(back.entryCount(), 3u);
    // 15, 20 and 30 fall to the polynomial 1 + 0.5x, giving 8.5, 11 and 16, so both entry forms
    // are compared.
    for (double x : {-1.0, 5.0, 15.0, 20.0, 30.0}) EXPECT_DOUBLE_EQ(back.lookup(x), t->lookup(x)) << x;
}

TEST(Table, CloneSurvivesItsSource) {
    auto t = tableFrom("<fmt3>\n0 1 2\n<endf>\n<fmt1>\n5 3\n<endf>\n");
    std::unique_ptr<CTable> copy(t->clone());
    // Taken while the source still exists; 2 lies on the line from (0, 0) to (5, 3), which gives
    // 1.2.
    const double expected = t->lookup(2);
    t.reset();
    copy->prepare();
    EXPECT_DOUBLE_EQ(copy->lookup(2), expected);
}

}  // namespace
