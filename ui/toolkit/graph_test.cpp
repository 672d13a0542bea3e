/*
 * Checks the graph by drawing it and reading pixels back. The fixture builds one graph with known
 * bounds and inks; tests change its public fields, redraw, and look for ink at positions relative
 * to the graph, so grid and traces are told apart by colour. Other checks call toScreen directly
 * or follow who deletes a trace. The last test works without the fixture and looks at the colours
 * a loaded theme supplies.
 */
#include "ui/toolkit/graph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/widget_theme.h"

namespace {

// A 200 x 100 graph at (10, 20) on a frame of the test inks: white plot, navy grid, black
// traces and frame.
class GraphTest : public ::testing::Test {
protected:
    // frame_ is a member, so it exists before this body adds the graph. The colours are set after
    // construction because the constructor applies a theme, which may supply its own.
    GraphTest() {
        graph_ = new CGraph;
        graph_->addTo(nullptr, makeTag("grph"));
        graph_->setBounds(10, 20, 210, 120);
        graph_->backgroundColour = SColour{255, 255, 255};
        graph_->lineColour = SColour{0, 0, 128};
        graph_->traceColour = SColour{0, 0, 0};
    }

    std::uint32_t at(int x, int y) const { return frame_.pixel(graph_->absX() + x, graph_->absY() + y); }
    void drawGraph() {
        frame_.clear();
        graph_->redraw();
    }
    // The positions along the graph's middle row (or column) drawn in the ink.
    std::vector<int> across(std::uint32_t ink, bool columns) const {
        std::vector<int> found;
        // The range stops short of the outermost pixels, which belong to the frame. Row 55 and
        // column 105 miss the grid lines when these are 20 by 10 pixels apart.
        for (int p = 1; p < (columns ? 199 : 99); ++p)
            if ((columns ? at(p, 55) : at(105, p)) == ink) found.push_back(p);
        return found;
    }

    ScopedUiFrame frame_{320, 200};
    CGraph* graph_ = nullptr;  // the desktop's child
};

TEST_F(GraphTest, GridLinesStartAtTheEdgesAndStepAcrossTheRange) {
    struct Case {
        float xStep, yStep, xMax, yMax;
        std::vector<int> columns, rows;  // inside the frame, away from the middle lines
    };
    const std::vector<int> everyTwenty = {20, 40, 60, 80, 100, 120, 140, 160, 180};
    const std::vector<int> everyTen = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    const Case cases[] = {
        {10, 10, 100, 100, everyTwenty, everyTen},
        {0, 10, 100, 100, {}, everyTen},
        {10, -1, 100, 100, everyTwenty, {}},
        {10, 25, 95, 100, {21, 42, 63, 84, 105, 126, 147, 168, 189}, {25, 50, 75}},
        {0.04f, 10, 10, 100, {}, everyTen},  // closer than a pixel: every column
    };
    for (const Case& c : cases) {
        graph_->gridXStep = c.xStep;
        graph_->gridYStep = c.yStep;
        graph_->gridXMax = c.xMax;
        graph_->gridYMax = c.yMax;
        drawGraph();
        std::vector<int> columns = across(kInkNavy, true), rows = across(kInkNavy, false);
        // 0.04 of 10 over 200 pixels is 0.8 of a pixel, so the grid fills each column; across
        // looks at columns 1 to 198, hence 198.
        if (c.xStep > 0 && c.xStep < 0.1f) {
            EXPECT_EQ(columns.size(), 198u) << "every column";
            continue;
        }
        // The middle row and column are grid lines themselves in some cases: look beside them.
        std::erase_if(columns, [&](int x) { return at(x, 1) != kInkNavy && at(x, 99 - 1) != kInkNavy; });
        EXPECT_EQ(columns, c.columns) << "steps " << c.xStep << " " << c.yStep;
        // With an x limit of 95 a grid line lies on column 105, so across reports each row as
        // navy; testing column 1 leaves only the real rows 25, 50 and 75.
        std::erase_if(rows, [&](int y) { return at(1, y) != kInkNavy; });
        EXPECT_EQ(rows, c.rows) << "steps " << c.xStep << " " << c.yStep;
        EXPECT_EQ(at(0, 50), kInkBlack) << "the frame over the line at the left edge";
        EXPECT_EQ(at(199, 50), kInkBlack);
    }
    graph_->gridOn = false;
    drawGraph();
    EXPECT_TRUE(across(kInkNavy, true).empty());
    EXPECT_EQ(at(50, 50), kInkWhite);
}

TEST_F(GraphTest, TracesMapTheirRangeOntoThePlotHigherValuesUp) {
    graph_->gridOn = false;
    CTrace* line = graph_->addTrace(7, CGraph::kLineTrace);
    ASSERT_NE(line, nullptr);
    line->addPoint(0, 0);
    line->addPoint(100, 100);
    CTrace* dots = graph_->addTrace(8, CGraph::kPointTrace);
    dots->colour = SColour{0, 0, 128};
    dots->setRange(-10, -10, 10, 10);
    dots->addPoint(0, 5);    // (100, 25)
    dots->addPoint(10, 10);  // the right edge: off the surface
    dots->addPoint(30, 0);   // outside the range
    EXPECT_EQ(graph_->addTrace(9, 2), nullptr);
    EXPECT_EQ(graph_->findTrace(8), dots);
    drawGraph();
    // From (0, 100) to (200, 0), cut to the plot: within a pixel of 100 - x / 2 all along.
    for (int x = 2; x < 198; ++x) {
        // The line rises one pixel for two across, so each column holds a single black pixel. The
        // loops leave out the frame, which is black too.
        std::vector<int> drawn;
        for (int y = 1; y < 99; ++y)
            if (at(x, y) == kInkBlack) drawn.push_back(y);
        ASSERT_EQ(drawn.size(), 1u) << "x " << x;
        EXPECT_LE(std::abs(drawn[0] - (100 - x / 2)), 1) << "x " << x;
    }
    EXPECT_EQ(at(50, 40), kInkWhite);
    EXPECT_EQ(at(100, 25), kInkNavy);
    // Of the three dots only (100, 25) lands on the plot: the others map to (200, 0) and (400,
    // 50), past the last column, 199.
    int navy = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) navy += at(x, y) == kInkNavy;
    EXPECT_EQ(navy, 1) << "points outside the plot are not drawn";

    int sx = 0, sy = 0;
    // Box edges are inclusive in toScreen, so (200, 0) counts as inside although the graph has no
    // column 200.
    EXPECT_TRUE(dots->toScreen(0, 0, 200, 100, CTrace::SPoint{10, 10}, sx, sy));
    EXPECT_EQ(std::vector<int>({sx, sy}), std::vector<int>({200, 0}));
    EXPECT_FALSE(dots->toScreen(0, 0, 200, 100, CTrace::SPoint{30, 0}, sx, sy));
    EXPECT_EQ(std::vector<int>({sx, sy}), std::vector<int>({400, 50}));
}

TEST_F(GraphTest, ATraceWithAnEmptyRangeDrawsNothing) {
    graph_->gridOn = false;
    struct Case {
        float xMin, yMin, xMax, yMax;
    };
    for (const Case& c : {Case{50, 0, 50, 100}, Case{0, 20, 100, 20}, Case{3, 3, 3, 3}}) {
        // Clearing first makes findTrace below return this case's traces, because it stops at the
        // first with a given id.
        graph_->removeAllTraces(true);
        for (int kind : {CGraph::kPointTrace, CGraph::kLineTrace}) {
            CTrace* trace = graph_->addTrace(kind, kind);
            trace->setRange(c.xMin, c.yMin, c.xMax, c.yMax);
            for (float v : {0.0f, 20.0f, 50.0f, 100.0f}) trace->addPoint(v, v);
            int sx = -7, sy = -7;
            EXPECT_FALSE(trace->toScreen(0, 0, 200, 100, CTrace::SPoint{50, 20}, sx, sy));
            EXPECT_EQ(std::vector<int>({sx, sy}), std::vector<int>({-7, -7})) << "no position";
        }
        // Drawn into a box away from the frame, anything drawn would show.
        frame_.clear();
        // The traces are drawn directly, without redrawing the graph, so its background and frame
        // add nothing to the count.
        CDrawSurface inner(20, 20, 100, 60, graph_);
        for (int id : {0, 1}) graph_->findTrace(id)->draw(inner, 0, 0, 100, 60);
        int drawn = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) drawn += frame_.pixel(x, y) != kInkOther;
        EXPECT_EQ(drawn, 0) << "range " << c.xMin << ".." << c.xMax << " x " << c.yMin << ".." << c.yMax;
    }
}

TEST_F(GraphTest, RemovedTracesAreDeletedOnlyWhenAsked) {
    CTrace* kept = graph_->addTrace(1, CGraph::kLineTrace);
    graph_->addTrace(2, CGraph::kPointTrace);
    auto* own = new CLineTrace(3);
    // From here the graph owns this trace; removeAllTraces(true) at the end deletes it, so the
    // pointer must not be used afterwards.
    graph_->addTraceObject(own);
    EXPECT_EQ(own->colour, (SColour{0, 0, 255})) << "a trace made outside keeps its colour";
    EXPECT_EQ(kept->colour, graph_->traceColour);
    // Hands ownership back, which is why the test deletes kept itself.
    graph_->removeTrace(kept, false);
    EXPECT_EQ(graph_->findTrace(1), nullptr);
    EXPECT_EQ(graph_->traceCount(), 2);
    kept->addPoint(1, 2);  // still the caller's, alive
    EXPECT_EQ(kept->pointCount(), 1);
    delete kept;
    graph_->removeTrace(graph_->findTrace(2), true);
    EXPECT_EQ(graph_->findTrace(3), own);
    graph_->removeAllTraces(true);
    EXPECT_EQ(graph_->traceCount(), 0);
}

// The program's own theme gives the graph its colours and frame and the list all five colours.
TEST(GraphSampleTheme, TheDefaultThemeColoursTheGraphAndTheList) {
    ScopedWidgetTheme theme("");
    ASSERT_TRUE(theme.loadProgramTheme());
    CGraph graph;
    ASSERT_NE(graph.themeData, nullptr);
    for (const char* name : {"LINE", "BACK", "TRACE"}) EXPECT_NE(graph.colour(name), nullptr) << name;
    EXPECT_EQ(graph.addTrace(1, CGraph::kLineTrace)->colour, graph.traceColour);
    // The equality above would also hold with the built-in black, so this line shows that the
    // theme's colour arrived.
    EXPECT_NE(graph.traceColour, (SColour{0, 0, 0})) << "the theme's, not the built-in one";
    EXPECT_EQ(ScopedWidgetTheme::piecesLackingFrames({{"Graph", "TOP", 1}, {"Graph", "BOTRIGHT", 1}}),
              std::vector<std::string>());
    CComponent list;
    list.applyTheme("List", CThemeManager::kDefaultTheme);
    for (const char* name : {"LINE", "HILITE", "TEXT", "TEXTHILITE", "TEXTGREY"})
        EXPECT_NE(list.colour(name), nullptr) << name;
}

}  // namespace
