/*
 * Checks that the template controls read their tags, write them back and read them again without
 * loss, and that the editor's constructors give their defaults. Template text is built as strings,
 * with controlBody framing one control. It reaches a control either through readInto, which fills
 * an object already made, or through a file that a CZylWindow opens by name; a slider's 'link' is
 * made in the second way and not in the first. The tests then find controls by their
 * four-character ids, look at their fields, or compare what writtenText gives. Each test makes its
 * ScopedDesktop before its first control.
 */
#include "ui/toolkit/zylcontrols.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/models/model.h"
#include "engine/mini3d.h"
#include "support/testing/fatal_testing.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/template_text.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// A template line per tag, each control in its frame.
std::string controlBody(const char* type, const std::string& tags) {
    // The tags go in as they are and must end in a newline, since "<endo>" is joined straight on.
    // controlBody("boxx", "<thck>\n3\n") gives the lines <boxx>, <bgno>, <thck>, 3, <endo>. Tags
    // may hold further controlBody results, which is how the group box and the tab pages get their
    // children.
    return std::string("<") + type + ">\n<bgno>\n" + tags + "<endo>\n";
}

// One control of every class templates make, each with every tag of its own.
const std::string kEveryControl =
    "<bgno>\n<ID  >\nevry\n<wsiz>\n400\n300\n" +
    controlBody("labl", "<ID  >\nvalu\n<loc >\n5\n5\n<size>\n60\n12\n<just>\n34\n<wrap>\n1\n") +
    controlBody("chkb", "<ID  >\nchk1\n<size>\n30\n15\n<text>\nMark\n<stat>\n2\n") +
    controlBody("radb", "<ID  >\nrad1\n<size>\n30\n15\n<stat>\n0\n") + controlBody("radb", "<ID  >\nrad2\n<size>\n30\n15\n<stat>\n1\n") +
    "<grpb>\n" + controlBody("radb", "<ID  >\nrad3\n<size>\n30\n15\n<stat>\n1\n") +
    controlBody("marq", "<ID  >\nmarq\n<size>\n30\n15\n<text>\nNews\n<just>\n17\n<wrap>\n0\n<rate>\n30\n5\n") +
    controlBody("hmrq", "<ID  >\nhmrq\n<size>\n30\n15\n<rate>\n40\n") +
    controlBody("line", "<ID  >\nlin1\n<dirc>\n1\n<thck>\n2\n") +
    controlBody("line", "<ID  >\nlin2\n<ptop>\n<thck>\n1\n") + controlBody("line", "<ID  >\nlin3\n<dirc>\n2\n<line>\n") +
    controlBody("boxx", "<ID  >\nbox1\n<size>\n30\n15\n<thck>\n3\n") + controlBody("scrb", "<ID  >\nscrl\n<size>\n80\n12\n") +
    controlBody("gaug", "<ID  >\ngaug\n<size>\n30\n15\n") +
    controlBody("prog", "<ID  >\nprog\n<size>\n30\n15\n<minv>\n10\n<maxv>\n50\n<curv>\n20\n<infi>\n1\n") +
    controlBody("popu",
                "<ID  >\npopu\n<just>\n0x44\n2\n1\n<lsiz>\n3\n4\n<bsiz>\n20\n15\n<pres>\n1\n<item>\n7\nSeven\n"
                "<itm?>\n3\nopen\nOpen\n<sepr>\n<sepi>\ndiv1\n") +
    controlBody("mbar", "<ID  >\nmbar\n<menu>\nfile\nFile\n<item>\nquit\nQuit\n<sepr>\n<menu>\n12\nHelp\n<sepi>\n5\n") +
    controlBody("slid",
                "<ID  >\nslid\n<size>\n80\n10\n<text>\n%.1f of %.0f\n<minv>\n0\n<maxv>\n10\n<curv>\n4\n<majt>\n5\n<dmjt>\n1\n"
                "<mint>\n1\n<dmnt>\n1\n<snap>\n0\n<infi>\n1\n<link>\nvalu\n") +
    controlBody("scra", "<ID  >\nscra\n<size>\n30\n15\n") +
    controlBody("grbx", "<ID  >\ngrbx\n<size>\n100\n60\n<text>\nGroup\n" +
                            controlBody("labl", "<ID  >\ninbx\n<size>\n30\n15\n<text>\nInside\n")) +
    controlBody("list",
                "<ID  >\nlist\n<size>\n120\n70\n<utit>\n0\n<usrr>\n1\n<msel>\n1\n<vscr>\n1\n<hscr>\n1\n<dwid>\n60\n"
                "<autw>\n0\n<dhgt>\n14\n") +
    controlBody("grph", "<ID  >\ngrph\n<size>\n30\n15\n<grid>\n0\n<grdr>\n-5\n0\n5\n100\n1\n20\n") +
    controlBody("tabs", "<ID  >\ntabs\n<size>\n150\n80\n<ntab>\npg01\nFirst\n<bgno>\n" +
                            controlBody("labl", "<ID  >\none1\n<size>\n30\n12\n<text>\nOne\n") + "<endo>\n<ntab>\npg02\nSecond\n<bgno>\n" +
                            controlBody("butn", "<ID  >\ntwo2\n<size>\n40\n15\n<ok  >\n1\n") + "<endo>\n") +
    controlBody("butn", "<ID  >\nbutn\n<size>\n30\n15\n<canc>\n1\n<rrpt>\n1\n<rate>\n0.5\n") + "<endo>\n";

// The first window's text becomes the second window's template, and what the second writes must
// equal it. kEveryControl itself is not compared with what is written, so a writer may put its
// tags in its own order or add defaults.
TEST(ZylControls, ATemplateOfEveryControlReadsWritesAndReadsBackToTheSameTree) {
    ScopedDesktop screen(640, 480);
    writeTemplateFile("every.win", kEveryControl);
    std::string first;
    // Lives outside the block because the window and its controls are gone at the block's end; ids
    // are plain numbers and outlast them.
    std::vector<std::uint32_t> firstIds;
    {
        // Opened from a file and not through readInto, so that the slider can look up its 'link'.
        // The label 'valu' stands before 'slid' in the text and so exists by the time the slider
        // has been read.
        CZylWindow window("every.win");
        for (CComponent* child : window.clientArea.children()) firstIds.push_back(child->id);
        first = writtenText(window);

        auto* slider = dynamic_cast<CZylSlider*>(window.findById(makeTag("slid")));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->valueLabel.get(), window.findById(makeTag("valu"))) << "the label its 'link' names";
        // The slider's 'text' is a printf format that takes the value and then the maximum: "%.1f
        // of %.0f" with 4 and 10 gives "4.0 of 10".
        EXPECT_EQ(textOf(window.findById(makeTag("valu"))), "4.0 of 10");
        EXPECT_EQ(slider->getFont(), nullptr) << "a slider takes no default font";
        auto* popup = dynamic_cast<CZylPopupMenu*>(window.findById(makeTag("popu")));
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->getMenu(), nullptr);
        // One each for 'item', 'itm?', 'sepr' and 'sepi': separators count as items.
        EXPECT_EQ(popup->getMenu()->itemCount(), 4);
        auto* list = dynamic_cast<CZylList*>(window.findById(makeTag("list")));
        ASSERT_NE(list, nullptr);
        EXPECT_NE(list->verticalScrollBar(), nullptr);
        EXPECT_NE(list->horizontalScrollBar(), nullptr);
        auto* third = dynamic_cast<CZylRadioButton*>(window.findById(makeTag("rad3")));
        auto* second = dynamic_cast<CZylRadioButton*>(window.findById(makeTag("rad2")));
        ASSERT_TRUE(third && second);
        // rad2 is read before 'grpb' and rad3 after it. Both are given the state 1, so each is the
        // selected button of its own group.
        EXPECT_NE(third->group, second->group) << "'grpb' ends the group";
        EXPECT_NE(window.findById(makeTag("inbx")), nullptr) << "the group box's child";
        for (const char* tag : {"chkb", "radb", "marq", "hmrq", "line", "boxx", "scrb", "gaug", "prog", "popu", "mbar",
                                "slid", "scra", "grbx", "list", "grph", "tabs", "labl", "butn"}) {
            // The brackets are needed because some ids repeat a tag's name: a bare "prog" would be
            // found in the control's id line even if its tag had not been written.
            EXPECT_NE(first.find(std::string("<") + tag + ">"), std::string::npos) << tag << " is written";
        }
    }
    // Read back from a template as well, so that the slider's link is made again.
    writeTemplateFile("every-again.win", first);
    CZylWindow again("every-again.win");
    std::vector<std::uint32_t> ids;
    for (CComponent* child : again.clientArea.children()) ids.push_back(child->id);
    // Compared in order and not as a set: a writer that put the children out the other way round
    // would still write every control, and would fail here.
    EXPECT_EQ(ids, firstIds);
    EXPECT_EQ(firstDifference(writtenText(again), first), "");
}

// Looks at the fields themselves. A round trip alone would not notice a value kept in the wrong
// field, as long as the reader and the writer agreed on it.
TEST(ZylControls, EachControlReadsItsOwnTagsIntoItsWidget) {
    ScopedDesktop screen(640, 480);
    CZylWindow window(nullptr);
    readInto(window, kEveryControl);
    // The casts below give null both when no control has the id and when the one found is of
    // another class, so each assertion on a pointer covers both.
    auto find = [&](const char* id) { return window.findById(makeTag(id)); };
    auto* check = dynamic_cast<CZylCheckbox*>(find("chk1"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->state, 2);
    auto* marquee = dynamic_cast<CZylMarquee*>(find("marq"));
    ASSERT_NE(marquee, nullptr);
    // The two lines of 'rate' are 30 and then 5, the horizontal speed first; exchanged speeds
    // would fail here.
    EXPECT_FLOAT_EQ(marquee->xSpeed, 30);
    EXPECT_FLOAT_EQ(marquee->ySpeed, 5);
    EXPECT_EQ(marquee->align, 17u);
    auto* ticker = dynamic_cast<CZylHorizMarquee*>(find("hmrq"));
    ASSERT_NE(ticker, nullptr);
    EXPECT_FLOAT_EQ(ticker->speed, 40);
    struct LineCase {
        const char* id;
        int direction, thickness;
    };
    // lin1 takes its direction from 'dirc'. lin2 has only 'ptop', which stands for direction 2.
    // lin3 has 'dirc' 2 and then 'line', which sets 0: the later tag wins. lin3 has no 'thck' and
    // keeps the default thickness of 1.
    for (const LineCase& c : {LineCase{"lin1", 1, 2}, LineCase{"lin2", 2, 1}, LineCase{"lin3", 0, 1}}) {
        auto* line = dynamic_cast<CZylLine*>(find(c.id));
        ASSERT_NE(line, nullptr) << c.id;
        EXPECT_EQ(line->direction, c.direction) << c.id;
        EXPECT_EQ(line->thickness, c.thickness) << c.id;
    }
    auto* box = dynamic_cast<CZylBox*>(find("box1"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->thickness, 3);
    auto* progress = dynamic_cast<CZylProgressIndicator*>(find("prog"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->minimum, 10);
    EXPECT_EQ(progress->maximum, 50);
    EXPECT_EQ(progress->value, 20);
    EXPECT_EQ(progress->indeterminate, 1);
    auto* popup = dynamic_cast<CZylPopupMenu*>(find("popu"));
    ASSERT_NE(popup, nullptr);
    // Each of these settings is one line of a tag with several: 'lsiz' is 3 and 4, 'bsiz' 20 and
    // 15, and 'just' the alignment followed by the margins 2 and 1. The values within a tag
    // differ, so that a swapped pair shows.
    EXPECT_EQ(popup->labelSpaceX, 3);
    EXPECT_EQ(popup->artWidth, 20);
    EXPECT_EQ(popup->marginX, 2);
    EXPECT_EQ(popup->marginY, 1);
    auto* graph = dynamic_cast<CZylGraph*>(find("grph"));
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->gridOn);
    // Gathered in the order of the lines of 'grdr', so that one comparison checks both the values
    // and which field each one went to.
    const std::vector<float> grid{graph->gridXMin, graph->gridYMin, graph->gridXMax,
                                  graph->gridYMax, graph->gridXStep, graph->gridYStep};
    EXPECT_EQ(grid, (std::vector<float>{-5, 0, 5, 100, 1, 20}));
    auto* list = dynamic_cast<CZylList*>(find("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->reservedFlag);
    EXPECT_FALSE(list->autoWidth);
    EXPECT_EQ(list->autoColumnWidth, 60);
    EXPECT_EQ(list->defaultRowHeight, 14);
    auto* slider = dynamic_cast<CZylSlider*>(find("slid"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->showLargeTicks, 1);
    EXPECT_FLOAT_EQ(slider->smallInterval, 1);
    EXPECT_EQ(slider->valueLabel.get(), nullptr) << "no template was being read";
    auto* bar = dynamic_cast<CZylMenuBar*>(find("mbar"));
    ASSERT_NE(bar, nullptr);
    // 'item', 'sepr' and 'sepi' add to the menu begun last, so the separator with id 5 is the
    // first item of Help and not the third of File.
    ASSERT_EQ(bar->menuCount(), 2);
    EXPECT_EQ(bar->menuAt(1)->id, 12u) << "a short id line is a number";
    EXPECT_EQ(bar->menuAt(1)->itemAt(0)->id, 5);
    EXPECT_EQ(bar->menuAt(1)->itemAt(0)->text, nullptr);
}

// The text is read in two notations but written in one, so a template that said "0x44" says "68"
// once it has been saved.
TEST(ZylControls, APopupsAlignmentIsHexadecimalAfter0xAndDecimalOtherwiseAndIsWrittenInDecimal) {
    ScopedDesktop screen(320, 200);
    struct Case {
        const char* text;
        std::uint32_t align;
    };
    // 0x44 is 4 * 16 + 4 = 68 and 0xc1 is 12 * 16 + 1 = 193. "17" has no prefix and stays 17;
    // taken as hexadecimal it would be 23. Letters count in either case, in the prefix and in the
    // digits.
    for (const Case& c : {Case{"0x44", 68}, Case{"0X44", 68}, Case{"68", 68}, Case{"0xc1", 193}, Case{"0x0F", 15},
                          Case{"17", 17}}) {
        CZylPopupMenu popup(nullptr);
        readInto(popup, std::string("<bgno>\n<just>\n") + c.text + "\n2\n0\n<endo>\n");
        EXPECT_EQ(popup.labelAlign, c.align) << c.text;
        // Three lines are taken, so the margins are checked too: they must follow the alignment,
        // the horizontal one first, as they were read.
        EXPECT_EQ(linesAfterTag(writtenText(popup), "just", 3),
                  (std::vector<std::string>{std::to_string(c.align), "2", "0"}))
            << c.text;
    }
}

// An id line shorter than four characters is a number, "7" giving 7; a longer one gives the tag of
// its first four characters, so "open file" becomes 'open' and the rest is dropped.
TEST(ZylControls, MenuItemsKeepTheirIdsFlagsAndSeparatorsThroughAWriteAndARead) {
    ScopedDesktop screen(320, 200);
    CZylPopupMenu popup(nullptr);
    readInto(popup, "<bgno>\n<item>\n7\nSeven\n<item>\nopen file\nOpen\n<itm?>\n1\nhide\nHidden\n<sepi>\ndiv1\n"
                    "<sepr>\n<endo>\n");
    const CComponentMenu* menu = popup.getMenu();
    ASSERT_NE(menu, nullptr);
    struct Item {
        std::int32_t id;
        const char* text;  // null: a separator
        std::int32_t flags;
    };
    // An item without flags of its own has 255. Only 'itm?' carries flags, on the line before its
    // id. A plain 'sepr' has the id 0, and 'sepi' brings one.
    const Item expected[] = {{7, "Seven", 255},
                             {static_cast<std::int32_t>(makeTag("open")), "Open", 255},
                             {static_cast<std::int32_t>(makeTag("hide")), "Hidden", 1},
                             {static_cast<std::int32_t>(makeTag("div1")), nullptr, 255},
                             {0, nullptr, 255}};
    auto matches = [&](const CComponentMenu& m) {
        EXPECT_EQ(m.itemCount(), 5);
        // The count above is checked with EXPECT, which goes on after a failure, so the loop is
        // bounded by the real count as well and does not ask for items past the end.
        for (int i = 0; i < 5 && i < m.itemCount(); ++i) {
            const Item& e = expected[i];
            EXPECT_EQ(m.itemAt(i)->id, e.id) << i;
            EXPECT_EQ(m.itemAt(i)->flags, e.flags) << i;
            if (e.text) {
                // ASSERT leaves only this lambda, not the test, but that is enough to keep the
                // null text from reaching the comparison below.
                ASSERT_NE(m.itemAt(i)->text, nullptr) << i;
                EXPECT_STREQ(m.itemAt(i)->text.get(), e.text) << i;
            } else {
                EXPECT_EQ(m.itemAt(i)->text, nullptr) << i;
            }
        }
    };
    matches(*menu);
    const std::string written = writtenText(popup);
    // The writer picks the tag from the item: a separator with an id goes out as 'sepi' and one
    // with id 0 as 'sepr', an item with flags 255 as 'item' and one with others as 'itm?'. An id
    // made from characters comes out as those characters.
    EXPECT_EQ(linesAfterTag(written, "sepi", 1), std::vector<std::string>{"div1"}) << written;
    EXPECT_EQ(linesAfterTag(written, "item", 2), (std::vector<std::string>{"7", "Seven"})) << written;
    EXPECT_EQ(linesAfterTag(written, "itm?", 3), (std::vector<std::string>{"1", "hide", "Hidden"})) << written;
    EXPECT_NE(written.find("<sepr>"), std::string::npos) << written;
    CZylPopupMenu back(nullptr);
    readInto(back, written);
    ASSERT_NE(back.getMenu(), nullptr);
    matches(*back.getMenu());
}

// The value is held to the range at the moment 'curv' is read, so the order of the tags counts. In
// the second case 150 meets the default maximum of 100 and becomes 100; the 200 that follows does
// not bring it back. With snapping the value goes to the nearest multiple of 'mint': 12.4 / 5 =
// 2.48 gives 2 steps, 10, and 12.5 / 5 = 2.5 rounds up to 3 steps, 15.
TEST(ZylControls, ASliderHoldsItsValueWithinTheRangeKnownWhenItIsRead) {
    ScopedDesktop screen(320, 200);
    struct Case {
        const char* tags;
        float value;
    };
    const Case cases[] = {
        {"<minv>\n0\n<maxv>\n10\n<curv>\n15\n", 10},
        {"<curv>\n150\n<maxv>\n200\n", 100},
        {"<minv>\n-5\n<curv>\n-20\n", -5},
        {"<snap>\n1\n<majt>\n10\n<mint>\n5\n<curv>\n12.4\n", 10},
        {"<snap>\n1\n<majt>\n10\n<mint>\n5\n<curv>\n12.5\n", 15},
    };
    for (const Case& c : cases) {
        // A new slider for each case, since the cases lean on default limits that an earlier case
        // would have changed.
        CZylSlider slider(nullptr);
        readInto(slider, std::string("<bgno>\n") + c.tags + "<endo>\n");
        EXPECT_FLOAT_EQ(slider.value, c.value) << c.tags;
    }
}

TEST(ZylControls, ASliderShowsItsValueOnlyInTheControlItsLinkNames) {
    ScopedDesktop screen(320, 200);
    const std::string label = controlBody("labl", "<ID  >\nshow\n<text>\nBefore\n");
    struct Case {
        const char* link;  // null: no 'link'
        bool linked;
    };
    // The three cases are a link to a control that is there, a link to an id no control has, and
    // no 'link' at all.
    for (const Case& c : {Case{"show", true}, Case{"none", false}, Case{nullptr, false}}) {
        const std::string linkTag = c.link ? std::string("<link>\n") + c.link + "\n" : std::string();
        // The label comes first in the text, so that it exists when the slider looks for it.
        writeTemplateFile("linked.win", "<bgno>\n" + label +
                                            controlBody("slid", "<ID  >\nslid\n<maxv>\n10\n<curv>\n3\n" + linkTag) +
                                            "<endo>\n");
        CZylWindow window("linked.win");
        // A slider without 'link' keeps linkId 0. As a control with id 0 can be found here,
        // looking 0 up like any other id would link the slider to it; the third case holds only if
        // 0 is taken as no link.
        ASSERT_NE(window.findById(0), nullptr) << "the window has a control of id 0";
        auto* slider = dynamic_cast<CZylSlider*>(window.findById(makeTag("slid")));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->valueLabel.get() != nullptr, c.linked) << (c.link ? c.link : "no link");
        // Without a 'text' tag the slider shows the bare value, "3". An unlinked slider must leave
        // the label's own text alone.
        EXPECT_EQ(textOf(window.findById(makeTag("show"))), c.linked ? "3" : "Before");
        // A name that led to no control is not written back, so the second case loses its 'link'
        // on saving.
        EXPECT_EQ(writtenText(*slider).find("<link>") != std::string::npos, c.linked);
    }
}

// The first page's body has an 'ID  ' tag of its own and the second's has none; both pages are
// known by the id in their 'ntab'. The control itself has no id in the text and so keeps its
// default, '?tbc'.
TEST(ZylControls, ATabControlMakesAPagePerBlockWithItsChildren) {
    ScopedDesktop screen(320, 200);
    CZylWindow window(nullptr);
    readInto(window, "<bgno>\n" +
                         controlBody("tabs", "<size>\n200\n100\n<ntab>\npag1\nFirst\n<bgno>\n<ID  >\npag1\n" +
                                                 controlBody("labl", "<ID  >\nlab1\n<size>\n40\n12\n") +
                                                 controlBody("labl", "<ID  >\nlab2\n<size>\n40\n12\n") +
                                                 "<endo>\n<ntab>\npag2\nSecond\n<bgno>\n" +
                                                 controlBody("butn", "<ID  >\nbut3\n<size>\n40\n15\n") + "<endo>\n") +
                         "<endo>\n");
    auto* tabs = dynamic_cast<CZylTabControl*>(window.findById(makeTag("?tbc")));
    ASSERT_NE(tabs, nullptr) << "a window finds its tab control";
    ASSERT_EQ(tabs->pageCount(), 2);
    EXPECT_STREQ(tabs->getPageLabel(makeTag("pag1")), "First");
    EXPECT_STREQ(tabs->getPageLabel(makeTag("pag2")), "Second");
    EXPECT_EQ(tabs->currentPage, tabs->pageAt(0)) << "the first page shows";
    struct Case {
        int page;
        std::vector<std::uint32_t> children;
    };
    // children() gives the last one read first: lab1 stands before lab2 in the text and after it
    // here.
    for (const Case& c : {Case{0, {makeTag("lab2"), makeTag("lab1")}}, Case{1, {makeTag("but3")}}}) {
        std::vector<std::uint32_t> ids;
        for (CComponent* child : tabs->pageAt(c.page)->children()) ids.push_back(child->id);
        EXPECT_EQ(ids, c.children) << c.page;
    }
    const std::string written = writtenText(*tabs);
    EXPECT_EQ(linesAfterTag(written, "ntab", 2), (std::vector<std::string>{"pag1", "First"})) << written;
    CZylTabControl back(nullptr);
    readInto(back, written);
    // As each read puts the children in the opposite order to the text, the two texts agree only
    // if the writer goes through a page's children from last to first.
    EXPECT_EQ(firstDifference(writtenText(back), written), "");
    EXPECT_EQ(back.pageCount(), 2);
}

TEST(ZylControls, TheEditorMakesEachControlWithItsIdAndDefaultSizeCentredInTheParent) {
    ScopedDesktop screen(320, 200);
    CContainer holder;
    holder.addTo(nullptr, makeTag("hold"));
    // The width is the one the line takes over and the one the expected x is worked out from: half
    // of 300 is the 150 below.
    holder.setSize(300, 100);
    struct Case {
        const char* name;
        std::function<CComponent*(CContainer*)> make;
        std::uint32_t id;
        int width, height;
    };
    const Case cases[] = {
        {"line", [](CContainer* p) { return new CZylLine(p); }, makeTag("?lin"), 300, 1},
        {"box", [](CContainer* p) { return new CZylBox(p); }, makeTag("?box"), 15, 15},
        {"scroll bar", [](CContainer* p) { return new CZylScrollBar(p); }, makeTag("?scb"), 50, 10},
        {"progress", [](CContainer* p) { return new CZylProgressIndicator(p); }, makeTag("?prg"), 75, 15},
        {"slider", [](CContainer* p) { return new CZylSlider(p); }, makeTag("?sld"), 50, 10},
        {"group", [](CContainer* p) { return new CZylGroupBox(p); }, makeTag("?grb"), 25, 25},
        {"graph", [](CContainer* p) { return new CZylGraph(p); }, makeTag("?gph"), 75, 15},
        {"tabs", [](CContainer* p) { return new CZylTabControl(p); }, makeTag("?tbc"), 100, 50},
        {"list", [](CContainer* p) { return new CZylList(p); }, makeTag("?lis"), 100, 60},
    };
    for (const Case& c : cases) {
        CComponent* made = c.make(&holder);
        EXPECT_EQ(made->getParent(), &holder) << c.name;
        EXPECT_EQ(made->id, c.id) << c.name;
        EXPECT_EQ(made->width, c.width) << c.name;
        EXPECT_EQ(made->height, c.height) << c.name;
        // Half the width is a whole number, rounded down: the slider's 50 gives 150 - 25 = 125,
        // the group box's 25 gives 150 - 12 = 138, and the line, as wide as its parent, gives 0.
        EXPECT_EQ(made->x, std::max(0, 150 - c.width / 2)) << c.name;
        // Deleted while its parent still lives and before the next one is made, so that no case
        // finds another's control in the parent.
        delete made;
    }
    CZylLine alone(nullptr);
    EXPECT_EQ(alone.width, 100) << "without a parent";
    EXPECT_EQ(alone.height, 1);
    CZylGroupBox group(nullptr);
    EXPECT_EQ(textOf(&group), "Group");
    CZylCheckbox check(nullptr);
    // Measured from the base widget and not written as a number, so the check is on what the
    // editor's constructor adds: the width of its label and 10 more.
    const int plain = CPBGCheckBox("CheckBox").width;
    EXPECT_EQ(check.width, plain + uiTextWidth(check, "Check Box") + 10) << "room for its label";
    EXPECT_EQ(textOf(&check), "Check Box");
}

TEST(ZylControls, AModelViewFromATemplateTakesItsPlaceAndKeepsTheModelFileItIsGiven) {
    ScopedDesktop screen(640, 480);
    CZylWindow window(nullptr);
    readInto(window, "<bgno>\n<ID  >\nview\n<wsiz>\n200\n150\n" +
                         controlBody("modl", "<ID  >\nmodl\n<loc >\n10\n20\n<size>\n90\n60\n") +
                         controlBody("modl", "<size>\n30\n30\n") + "<endo>\n");
    auto* preview = dynamic_cast<CZylModelPreview*>(window.findById(makeTag("modl")));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->x, 10);
    EXPECT_EQ(preview->y, 20);
    EXPECT_EQ(preview->width, 90);
    EXPECT_EQ(preview->height, 60);
    // The second view has no 'ID  ' tag and keeps the default id, which differs from its type tag
    // 'modl'; that is why the two can be told apart.
    EXPECT_NE(window.findById(makeTag("?mdl")), nullptr) << "without an id of its own";
    EXPECT_STREQ(preview->getModelFile(), "");
    preview->setModelFile("hangar.smf");
    EXPECT_STREQ(preview->getModelFile(), "hangar.smf");
    // Null is taken as no file and is kept as an empty name, so getModelFile gives "" and not
    // null.
    preview->setModelFile(nullptr);
    EXPECT_STREQ(preview->getModelFile(), "");
}

// A model that draws nothing and counts its draws.
class CCountingModel : public CModel {
public:
    void load(const char*) override {}
    // The one override with an effect, so the count tells how often a preview really drew its
    // model and not merely that drawNested was called.
    void draw() override { ++draws; }
    void drawShadow(const SVector&, const SVector&) override {}
    void drawBox() override {}
    bool isShared() const override { return false; }
    CModel* clone() override { return nullptr; }
    void collectTextureNames(StringList&) override {}
    bool segmentHits(const SVector&, const SVector&) override { return false; }
    bool segmentHitNearest(const SVector&, const SVector&, SModelHit&) override { return false; }
    int draws = 0;
};

TEST(ZylControls, AModelViewCutsItsRectangleOutOfItsWindowAndShowsNoModelForAFileItCannotLoad) {
    ScopedDesktop screen(640, 480);
    ScopedFatalCatcher fatal;
    CZylWindow window(nullptr);
    readInto(window, "<bgno>\n<ID  >\nview\n<wsiz>\n200\n150\n" +
                         controlBody("modl", "<ID  >\nmodl\n<loc >\n10\n20\n<size>\n90\n60\n") + "<endo>\n");
    auto* preview = dynamic_cast<CZylModelPreview*>(window.findById(makeTag("modl")));
    ASSERT_NE(preview, nullptr);
    // The cutout is kept by the window under the preview's own id. It holds edges and not a size:
    // right is 10 + 90 = 100 and bottom is 20 + 60 = 80.
    const CArtwork::SCutout* hole = window.findCutout(makeTag("modl"));
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->left, 10);
    EXPECT_EQ(hole->top, 20);
    EXPECT_EQ(hole->right, 100);
    EXPECT_EQ(hole->bottom, 80);
    EXPECT_EQ(preview->drawBackgroundOn, 0);
    EXPECT_EQ(preview->ownsModel, 1);
    // none of these loads: no fatal report, no model
    for (const char* name : {"hangar.smf", "hangar.xyz", "hangar", ""}) {
        // A known extension, an unknown one, none and an empty name. Each leaves the model null,
        // but the name is kept as given, so getModelFile does not tell whether a model is shown.
        preview->setModelFile(name);
        EXPECT_EQ(preview->model, nullptr) << name;
        EXPECT_STREQ(preview->getModelFile(), name);
    }
}

TEST(ZylControls, EveryModelViewsDrawTurnsTheOneSharedAngle) {
    ScopedDesktop screen(640, 480);
    CZylWindow window(nullptr);
    readInto(window, "<bgno>\n<ID  >\nview\n<wsiz>\n300\n150\n" +
                         controlBody("modl", "<ID  >\nmdl1\n<loc >\n10\n20\n<size>\n90\n60\n") +
                         controlBody("modl", "<ID  >\nmdl2\n<loc >\n110\n20\n<size>\n90\n60\n") + "<endo>\n");
    auto* first = dynamic_cast<CZylModelPreview*>(window.findById(makeTag("mdl1")));
    auto* second = dynamic_cast<CZylModelPreview*>(window.findById(makeTag("mdl2")));
    ASSERT_TRUE(first && second);
    // Models on the stack may be handed over because setModel does not take ownership. Being
    // declared after the window they are destroyed before it, so the previews must let go of them
    // before the test ends.
    CCountingModel one, two;
    first->setModel(&one);
    second->setModel(&two);
    EXPECT_EQ(first->ownsModel, 0);
    // frameStep is global and other code runs by it, so the old value is kept here and put back
    // below.
    const std::int32_t step = frameStep;
    frameStep = 65536 / 4;  // a quarter second: 30 degrees a draw
    // The angle is static and may have been left anywhere by earlier draws, so it is set before it
    // is measured.
    CZylModelPreview::sharedAngle = 0.0f;
    first->drawNested();
    EXPECT_FLOAT_EQ(CZylModelPreview::sharedAngle, 30.0f);
    second->drawNested();
    EXPECT_FLOAT_EQ(CZylModelPreview::sharedAngle, 60.0f) << "two previews turn twice as fast";
    EXPECT_EQ(one.draws, 1);
    EXPECT_EQ(two.draws, 1);
    CZylModelPreview::sharedAngle = 350.0f;
    first->drawNested();
    // The angle wraps at a full turn and keeps the remainder: 350 + 30 = 380 gives 20, not 0.
    EXPECT_FLOAT_EQ(CZylModelPreview::sharedAngle, 20.0f);
    // the viewport is the pipeline's again
    float left = 0, top = 0, right = 0, bottom = 0;
    // Drawing a model needs a viewport of the preview's own; the one set before must be back
    // afterwards, or what is drawn next would land in the preview's rectangle.
    CMini3D::getViewport(&left, &top, &right, &bottom);
    first->drawNested();
    float after[4] = {};
    CMini3D::getViewport(&after[0], &after[1], &after[2], &after[3]);
    EXPECT_EQ(after[0], left);
    EXPECT_EQ(after[3], bottom);
    // without a model nothing turns
    first->setModel(nullptr);
    // Read again because the viewport check has turned the angle once more. The comparison is
    // exact, as nothing may be added when there is no model.
    const float angle = CZylModelPreview::sharedAngle;
    first->drawNested();
    EXPECT_EQ(CZylModelPreview::sharedAngle, angle);
    frameStep = step;
    // The first preview has already been given null; this takes the second one's pointer away
    // before the model is destroyed.
    second->setModel(nullptr);
}

TEST(ZylControls, ContainersNestedDeeperThanTheLimitAreSkippedWithTheirBodies) {
    ScopedDesktop screen(320, 200);
    // Some levels more than are allowed, so that the skipped part has bodies nested within it and
    // not just one at the edge.
    const int levels = CZylStreamContainer::kMaxNesting + 8;
    std::string inner = controlBody("labl", "<ID  >\nlast\n");
    // Built from the inside out: the highest number is wrapped first, so g001 ends up outermost
    // and 'last' lies in the innermost box. The three digits keep each id at the four characters a
    // tag holds.
    for (int level = levels; level >= 1; --level) {
        char id[8];
        std::snprintf(id, sizeof id, "g%03d", level);
        inner = controlBody("grbx", std::string("<ID  >\n") + id + "\n" + inner);
    }
    CZylWindow window(nullptr);
    // The skipping has to pair each 'bgno' with its 'endo'. If it stopped at the first 'endo',
    // those left over would close the outer boxes and then the window, and 'next' would not be
    // read.
    readInto(window, "<bgno>\n" + inner + controlBody("labl", "<ID  >\nnext\n") + "<endo>\n");
    int depth = 0;
    // Goes down one box at a time and counts those found: at depth 0 it stands on g001 and looks
    // for g002, so when the search fails depth is the number of boxes made.
    for (CComponent* at = window.findById(makeTag("g001")); at; ++depth) {
        char id[16];
        std::snprintf(id, sizeof id, "g%03d", depth + 2);
        at = at->findById(makeTag(id));
    }
    EXPECT_EQ(depth, CZylStreamContainer::kMaxNesting);
    EXPECT_EQ(window.findById(makeTag("last")), nullptr);
    EXPECT_NE(window.findById(makeTag("next")), nullptr) << "the window reads on after the skipped levels";
    // One count serves all containers and must come back to 0 even after a skip, or the next
    // template would start with part of the limit used up.
    EXPECT_EQ(CZylStreamContainer::nestingDepth(), 0);
}

}  // namespace
