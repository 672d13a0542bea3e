/*
 * Keeps a table of rows, columns and cells, draws it, and turns clicks into selection and action
 * notices. Rows are held by pointer, and the selection and the top row point straight at them, so
 * rows can move without those going stale; each row carries its own number, renewed after a move
 * or removal. The scroll bars are child components whose value notices come back to the list and
 * set the top row and the horizontal offset. Listeners may delete the list during a notice, so
 * calls that send one come last or stand under a guard. The streamed list at the end reads and
 * writes the settings as tags.
 */
#include "ui/toolkit/tablelist.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "core/base/stream.h"
#include "engine/bitfont.h"
#include "engine/packedbitmap.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/theme.h"
#include "wincore/winmain.h"

namespace {

constexpr int kTableBarThickness = 16;

// A bar's value as a row or pixel offset: rounded, held to the int range.
int tableRounded(float v) {
    // Written as a negated comparison so that NaN, for which every comparison is false, lands here
    // too and becomes 0.
    if (!(v > -2147483648.0f)) return std::isnan(v) ? 0 : -2147483647 - 1;
    // As a float this constant is 2147483648, so every value that reaches lround fits an int.
    // Halves round away from zero: 2.5 gives row 3.
    if (v >= 2147483647.0f) return 2147483647;
    return static_cast<int>(std::lround(v));
}

bool tableAnyKeyDown(const int* codes, std::size_t count) {
    // The codes are checked against the size of the key table before they index it, so an entry
    // out of range simply counts as not pressed.
    for (std::size_t i = 0; i < count; ++i)
        if (codes[i] >= 0 && codes[i] < kKeyCodeCount && keyDown[codes[i]]) return true;
    return false;
}

// Picks the smallest cell type that holds the parts asked for. The order matters: the colour types
// are tried first, since they include a text and would otherwise be mistaken for plain text cells.
std::unique_ptr<CTableList::SCell> tableCellOfParts(bool text, bool icon, bool colours) {
    // Colours come only with a text.
    if (colours && icon) return std::make_unique<CTableList::SCustomTextIconCell>();
    if (colours) return std::make_unique<CTableList::SCustomTextCell>();
    if (text && icon) return std::make_unique<CTableList::STextIconCell>();
    if (text) return std::make_unique<CTableList::STextCell>();
    if (icon) return std::make_unique<CTableList::SIconCell>();
    return std::make_unique<CTableList::SCell>();
}

int tablePieceHeight(const CPackedBitmapSet* set) {
    const CPackedBitmap* f = widgetPieceFrame(set, 0);
    return f ? f->height : 0;
}

}  // namespace

CTableList::CTableList() {
    id = makeTag("****");
    backColour[0] = backColour[1] = backColour[2] = 255;
    // The list listens to itself, because the value notices of its child bars reach the listeners
    // of the container.
    addEventNotice(this);
    applyTheme("List", kCurrentTheme);
}

CTableList::~CTableList() {
    // The bars go with the container; the list stops hearing them first.
    removeEventNotice(this);
}

// ---- scroll bars ----

void CTableList::showVerticalScrollBar(bool on) { showScrollBar(vBar_, on, true); }

void CTableList::showHorizontalScrollBar(bool on) { showScrollBar(hBar_, on, false); }

// Does nothing to a bar that is already in the wanted state, but still ends in updateScrollBars,
// which puts the bars back to the start.
void CTableList::showScrollBar(SafePtr<CScrollBar>& bar, bool on, bool vertical) {
    if (on && !bar) {
        auto* made = new CScrollBar("Scrollbar");
        made->setName("Scrollbar");
        // Along the right edge or the bottom, following them.
        made->setAnchors(vertical ? kAnchorRight | kAnchorTop | kAnchorBottom
                                  : kAnchorLeft | kAnchorRight | kAnchorBottom);
        made->setPosition(vertical ? width - kTableBarThickness : 0, vertical ? 0 : height - kTableBarThickness);
        if (!vertical) made->pageStep = static_cast<float>(width);
        // The member must be set before sizeScrollBars runs, since that reads vBar_ and hBar_ to
        // decide which bar gives up the corner.
        bar = made;
        sizeScrollBars();
        addChild(made);
    } else if (!on && bar) {
        delete bar.get();
        bar = nullptr;
        // With one bar gone the other gets the corner back.
        sizeScrollBars();
    }
    // Comes last because it may delete the list; no member is touched afterwards.
    updateScrollBars();
}

void CTableList::sizeScrollBars() {
    // Each bar leaves the corner to the other.
    if (CScrollBar* down = vBar_) down->setSize(kTableBarThickness, hBar_ ? height - kTableBarThickness : height);
    if (CScrollBar* across = hBar_) across->setSize(vBar_ ? width - kTableBarThickness : width, kTableBarThickness);
}

void CTableList::setVerticalScroll(int value) {
    // Only the bar is told. The top row follows through eventNotice, so a list without a bar
    // ignores the call.
    if (CScrollBar* bar = vBar_) bar->setValue(value);
}

void CTableList::setHorizontalScroll(int value) {
    if (CScrollBar* bar = hBar_) bar->setValue(value);
}

// Works out both ranges afresh and scrolls to the start. The fields are written directly and a
// single valueChanged then announces them together, so no listener sees a half-set bar.
void CTableList::updateScrollBars() {
    CComponentGuard guard(this);
    if (CScrollBar* bar = vBar_) {
        // Counts rows by the default height, whatever heights the rows have themselves. With 200
        // high, a 16-px bar and rows of 20 it gives 184 / 20 = 9; 50 rows then give a maximum of
        // 41.
        const int shown = (height - (hBar_ ? hBar_->height : 0)) / std::max(1, defaultRowHeight);
        bar->minimum = 0;
        bar->value = 0;
        bar->maximum = static_cast<float>(std::max(0, rowCount() - shown));
        bar->pageStep = static_cast<float>(shown);
        bar->valueChanged();  // may delete the list
        if (!guard.alive) return;
    }
    if (CScrollBar* bar = hBar_) {
        // Summed in 64 bits, as many wide columns can pass the int range. The vertical bar's width
        // is added because it covers that much of the list: columns of 500 in a width of 400 with
        // a 16-px bar leave 116 to scroll, in pages of 29.
        long long extra = vBar_ ? vBar_->width : 0;
        for (int c = 0; c < columnCount(); ++c) extra += drawnWidth(c);
        extra = std::max(0LL, extra - width);
        bar->minimum = 0;
        bar->value = 0;
        bar->maximum = static_cast<float>(extra);
        bar->pageStep = static_cast<float>(extra / 4);
        bar->valueChanged();  // may delete the list
    }
}

int CTableList::eventNotice(CComponent* component, std::uint32_t event, std::intptr_t) {
    if (event != kNoticeValue) return 1;
    // Compares the sender, so value notices from other components change nothing here.
    if (CScrollBar* bar = vBar_; bar && component == bar) {
        const int top = tableRounded(bar->value);
        // A value beyond the rows, or an empty list, leaves no top row, and then nothing is drawn
        // or hit.
        topRow_ = top >= 0 && top < rowCount() ? rows_[static_cast<std::size_t>(top)].get() : nullptr;
    } else if (CScrollBar* across = hBar_; across && component == across) {
        hOffset_ = tableRounded(across->value);
    }
    return 1;
}

// ---- columns ----

void CTableList::layoutColumns() {
    // A negative column width means automatic, with its amount as the least width. This finds the
    // one width they share: with 300 available and columns 100, -20 and -120, the first share is
    // 100; the last column keeps its 120, and the other gets 300 - 220 = 80.
    if (!autoWidth || columns_.empty()) return;
    const long long available = static_cast<long long>(width) - (vBar_ ? vBar_->width : 0);
    long long fixed = 0;
    int autos = 0;
    for (const SColumn& c : columns_) {
        if (c.width >= 0)
            fixed += c.width;
        else
            ++autos;
    }
    // Nothing to share out, and the division below needs at least one automatic column.
    if (autos == 0) return;
    long long share = std::max(0LL, available - fixed) / autos;
    // Columns whose least width is above the share keep it; the others split what is left.
    long long total = fixed;
    int others = 0;
    for (const SColumn& c : columns_) {
        if (c.width >= 0) continue;
        // Widened before the sign is turned, since the lowest int has no positive counterpart.
        if (-static_cast<long long>(c.width) > share)
            total += -static_cast<long long>(c.width);
        else
            ++others;
    }
    // When every automatic column needs more than the share, the first share stays; drawnWidth
    // then uses each column's own least width.
    if (others > 0) share = std::max(0LL, available - total) / others;
    autoColumnWidth = static_cast<int>(std::min<long long>(share, kMaxExtent));
}

int CTableList::addColumn(int columnWidth, const char* title, std::uint8_t flag, std::int32_t value) {
    SColumn column;
    column.width = columnWidth;
    if (title) column.title = title;
    column.flag = flag;
    column.value = value;
    columns_.push_back(std::move(column));
    layoutColumns();
    // Returns the number of columns, which is one more than the index of the new column.
    return columnCount();
}

int CTableList::addColumns(int count, int columnWidth, std::uint8_t flag, std::int32_t value) {
    // Reports the count after the first addition, not after the last: adding 3 columns to 2
    // returns 3. A count below 1 returns the present number.
    int afterFirst = columnCount();
    for (int i = 0; i < count; ++i) {
        const int n = addColumn(columnWidth, nullptr, flag, value);
        if (i == 0) afterFirst = n;
    }
    return afterFirst;
}

void CTableList::moveColumns(int from, int to, int count) {
    const int n = columnCount();
    if (count < 1 || from < 0 || from >= n || to < 0 || to > n) return;
    count = std::min(count, n - from);
    if ((from < to && to < from + count) || (count == 1 && to == from)) return;
    // [first, middle) and [middle, last) swap places.
    int first = 0, middle = 0, last = 0;
    if (to < from) {
        first = to, middle = from, last = from + count;
    } else if (to == from + count) {
        if (to == n) return;  // nothing after the run
        // A target right behind the run makes it change places with the one column there.
        first = from, middle = from + count, last = to + 1;
    } else {
        first = from, middle = from + count, last = to;
    }
    std::rotate(columns_.begin() + first, columns_.begin() + middle, columns_.begin() + last);
    for (const std::unique_ptr<SRow>& row : rows_) {
        std::vector<std::unique_ptr<SCell>>& cells = row->cells;
        // Rows hold cells only as far as they were needed. A row that ends before the range has
        // nothing to move; a shorter one is filled up to the range's end so that the rotation
        // stays inside it.
        if (static_cast<int>(cells.size()) <= first) continue;
        while (static_cast<int>(cells.size()) < last) cells.push_back(std::make_unique<SCell>());
        std::rotate(cells.begin() + first, cells.begin() + middle, cells.begin() + last);
    }
    layoutColumns();
}

void CTableList::removeColumns(int first, int count) {
    const int n = columnCount();
    if (first < 0 || first >= n || count < 1) return;
    // The count is cut to what is left before it is added, so a huge count cannot overflow.
    const int last = first + std::min(count, n - first);
    columns_.erase(columns_.begin() + first, columns_.begin() + last);
    for (const std::unique_ptr<SRow>& row : rows_) {
        std::vector<std::unique_ptr<SCell>>& cells = row->cells;
        // A row may have fewer cells than there are columns, so only the part it really has is
        // erased.
        const int end = std::min(last, static_cast<int>(cells.size()));
        if (first < end) cells.erase(cells.begin() + first, cells.begin() + end);
    }
    layoutColumns();
}

void CTableList::removeAllColumns() { removeColumns(0, columnCount()); }

CTableList::SColumn* CTableList::columnPtr(int column) {
    if (column < 0 || column >= columnCount()) return nullptr;
    // Points into the vector, so it holds only until columns are added, moved or removed.
    return &columns_[static_cast<std::size_t>(column)];
}

const char* CTableList::columnTitle(int column) const {
    if (column < 0 || column >= columnCount()) return "";
    return columns_[static_cast<std::size_t>(column)].title.c_str();
}

void CTableList::setColumnTitle(int column, const char* text) {
    if (SColumn* c = columnPtr(column)) c->title = text ? text : "";
}

void CTableList::setColumnWidth(int column, int columnWidth) {
    if (SColumn* c = columnPtr(column)) {
        c->width = columnWidth;
        layoutColumns();
    }
}

void CTableList::setColumnHighlight(int column, bool flag) {
    if (SColumn* c = columnPtr(column)) c->highlight = flag;
}

void CTableList::setColumnText(int column, const char* text) {
    // Null takes the default away, while an empty string stays as a default that shows nothing.
    if (SColumn* c = columnPtr(column)) c->defaultText = text ? std::optional<std::string>(text) : std::nullopt;
}

void CTableList::setColumnIcon(int column, const char* bitmapName) {
    SColumn* c = columnPtr(column);
    if (!c || !bitmapName) return;
    auto icon = std::make_unique<CPackedBitmap>();
    icon->loadPBM(bitmapName);
    c->icon = std::move(icon);
}

int CTableList::drawnWidth(int column) const {
    if (column < 0 || column >= columnCount()) return 0;
    const int w = columns_[static_cast<std::size_t>(column)].width;
    // An automatic column is as wide as the shared width but never narrower than its own minimum:
    // -120 with a shared 80 is drawn 120 wide.
    return w >= 0 ? w : std::max(autoColumnWidth, -w);
}

// ---- rows ----

CTableList::SRow* CTableList::rowPtr(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return rows_[static_cast<std::size_t>(row)].get();
}

void CTableList::renumberRows(int first) {
    // Has to run after each change in the order of rows, because the selection and the top row
    // give their numbers from the index stored in the row.
    for (int i = std::max(0, first); i < rowCount(); ++i) rows_[static_cast<std::size_t>(i)]->index = i;
}

int CTableList::addRow(int rowHeightValue) {
    auto row = std::make_unique<SRow>();
    row->height = rowHeightValue;
    row->index = rowCount();
    rows_.push_back(std::move(row));
    // Gives a list without a vertical bar its top row; with a bar, updateScrollBars sets it again
    // through the notice.
    if (!topRow_ && rows_.size() == 1) topRow_ = rows_.front().get();
    // Worked out before the bars are updated, as the list may not exist after that.
    const int index = rowCount() - 1;
    updateScrollBars();  // may delete the list
    return index;
}

int CTableList::addRows(int count, int rowHeightValue) {
    const int first = rowCount();
    if (count < 1) return -1;
    CComponentGuard guard(this);
    rows_.reserve(rows_.size() + static_cast<std::size_t>(count));
    // The guard is asked before each row, since a listener may delete the list while one is added.
    // The result is a local for the same reason.
    for (int i = 0; i < count && guard.alive; ++i) addRow(rowHeightValue);
    return first;
}

void CTableList::moveRows(int from, int to, int count) {
    const int n = rowCount();
    if (n == 0 || count < 1 || from <= 0 || from >= n || to < 0 || to > n) return;
    count = std::min(count, n - from);
    // A target inside the run would leave the order as it is.
    if (from <= to && to < from + count) return;
    // The target is the row the run is put in front of, in numbers from before the move: of rows 0
    // to 5, moving 2 from 1 to 4 gives 0 3 1 2 4 5. The selection and the top row follow, since
    // they point at the rows and not at places.
    if (to < from)
        std::rotate(rows_.begin() + to, rows_.begin() + from, rows_.begin() + from + count);
    else
        std::rotate(rows_.begin() + from, rows_.begin() + from + count, rows_.begin() + to);
    renumberRows(std::min(from, to));
}

void CTableList::removeRows(int first, int count) {
    const int n = rowCount();
    if (first < 0 || first >= n || count < 1) return;
    const int last = first + std::min(count, n - first);
    // Must come before the rows are erased: it reads the index through pointers that would be
    // dangling afterwards.
    std::erase_if(selection_, [&](const SRow* r) { return r->index >= first && r->index < last; });
    if (topRow_ && topRow_->index >= first && topRow_->index < last) {
        // If the top row goes, the row before the run takes over, else the one after it. Removing
        // 3 to 5 with row 4 on top leaves row 2 on top; removing 0 to 2 leaves the old row 3,
        // renumbered to 0.
        const int top = first > 0 ? first - 1 : last < n ? last : -1;
        topRow_ = top >= 0 ? rows_[static_cast<std::size_t>(top)].get() : nullptr;
    }
    rows_.erase(rows_.begin() + first, rows_.begin() + last);
    // The remaining rows need their new numbers before the bar is given the top row's.
    renumberRows(first);
    // Rows from here on have changed their numbers, so a click before the removal must not pair
    // with one after it.
    if (lastClickRow_ >= first) lastClickRow_ = -1;
    if (CScrollBar* bar = vBar_) {
        // The bar takes the top row just chosen: its old value may lie past the rows now.
        bar->maximum = static_cast<float>(rowCount());
        bar->value = static_cast<float>(std::max(0, topRow()));
        bar->valueChanged();  // may delete the list
    }
}

void CTableList::removeAllRows() {
    // Goes first because it writes to the selected rows, which the next line destroys.
    clearSelection();
    rows_.clear();
    topRow_ = nullptr;
    lastClickRow_ = -1;
    if (CScrollBar* bar = vBar_) {
        bar->maximum = 0;
        bar->value = 0;
        bar->valueChanged();  // may delete the list
    }
}

int CTableList::rowHeight(const SRow& row) const {
    // A negative height is a least height: with a default of 20, -30 gives 30 and -10 gives 20.
    // Zero or more is taken exactly.
    return row.height >= 0 ? row.height : std::max(defaultRowHeight, -row.height);
}

int CTableList::rowAreaTop() const {
    const int border = tablePieceHeight(pieces[kTop]);
    // One pixel is left free next to a border; without a border piece the rows start at the very
    // top.
    return border > 0 ? border + 1 : 0;
}

int CTableList::rowAreaBottom() const {
    const int border = tablePieceHeight(pieces[kBottom]);
    return height - (border > 0 ? border + 1 : 0) - (hBar_ ? hBar_->height : 0);
}

// ---- selection ----

int CTableList::selectedRow(int i) const {
    if (i < 0 || i >= selectionCount()) return -1;
    // Counts in the order in which the rows were chosen, which need not be their order in the
    // list.
    return selection_[static_cast<std::size_t>(i)]->index;
}

bool CTableList::isRowSelected(int row) const {
    const SRow* r = rowPtr(row);
    return r && r->selected;
}

void CTableList::clearSelection() {
    // The flag in the row and the entry in the list always change together; the flag is what keeps
    // selectOne from listing a row twice.
    for (SRow* row : selection_) row->selected = false;
    selection_.clear();
}

void CTableList::selectOne(SRow& row) {
    // A row is listed once however often it is chosen.
    if (row.selected) return;
    row.selected = true;
    selection_.push_back(&row);
}

void CTableList::selectRow(int row, bool range, bool add) {
    if (!range && !add) clearSelection();
    // A range runs from the row chosen last and adds to the selection without clearing it. After
    // row 3, a range to 6 adds 4, 5 and 6 and leaves 6 as the next starting point. With nothing
    // selected yet, the row is chosen alone.
    if (range && !selection_.empty() && rowPtr(row)) {
        const int from = selection_.back()->index;
        const int step = row > from ? 1 : -1;
        for (int r = from + step; r != row + step; r += step) selectOne(*rows_[static_cast<std::size_t>(r)]);
    } else if (SRow* chosen = rowPtr(row)) {
        selectOne(*chosen);
    }
    // Sent even if no row was chosen: -1 clears the selection and passes -1 on to the listeners.
    notice(this, kNoticeSelect, row);  // may delete the list
}

// ---- cells ----

CTableList::SCell* CTableList::existingCell(int row, int column) const {
    const SRow* r = rowPtr(row);
    // Cells are made on demand, so an existing row and column may still have no cell; the callers
    // treat that as an empty one.
    if (!r || column < 0 || column >= columnCount() || column >= static_cast<int>(r->cells.size())) return nullptr;
    return r->cells[static_cast<std::size_t>(column)].get();
}

CTableList::SCell* CTableList::reachCell(int row, int column) {
    SRow* r = rowPtr(row);
    if (!r || column < 0 || column >= columnCount()) return nullptr;
    while (static_cast<int>(r->cells.size()) <= column) r->cells.push_back(std::make_unique<SCell>());
    return r->cells[static_cast<std::size_t>(column)].get();
}

// Parts belong to a cell's type, so a cell that lacks one is replaced by a cell of a richer type
// that takes over the old parts. Giving a text cell an icon turns it into a text and icon cell
// with the same text. Pointers to the old cell or its parts are dead afterwards.
CTableList::SCell* CTableList::cellWith(int row, int column, bool text, bool icon, bool colours) {
    SCell* old = reachCell(row, column);
    if (!old) return nullptr;
    SColourPart* oldColours = nullptr;
    STextPart* oldText = old->textPart(&oldColours);
    SIconPart* oldIcon = old->iconPart();
    if ((!text || oldText) && (!icon || oldIcon) && (!colours || oldColours)) return old;
    std::unique_ptr<SCell> made = tableCellOfParts(text || oldText, icon || oldIcon, colours || oldColours);
    SColourPart* newColours = nullptr;
    STextPart* newText = made->textPart(&newColours);
    // The new cell has each part the old one had, because the old parts were included in the
    // request; the pointers need no further check.
    if (oldText) *newText = std::move(*oldText);
    if (oldIcon) *made->iconPart() = std::move(*oldIcon);
    if (oldColours) *newColours = *oldColours;
    SCell* result = made.get();
    rows_[static_cast<std::size_t>(row)]->cells[static_cast<std::size_t>(column)] = std::move(made);
    return result;
}

void CTableList::setCellText(int row, int column, const char* text) {
    // Null leaves the text unset, so the column's default shows again; an empty string counts as a
    // text and hides the default.
    if (SCell* c = cellWith(row, column, true, false, false))
        c->textPart(nullptr)->text = text ? std::optional<std::string>(text) : std::nullopt;
}

void CTableList::setCellIcon(int row, int column, const char* bitmapName) {
    // Checked first so that no bitmap is loaded for a cell that cannot exist.
    if (!bitmapName || !rowPtr(row) || column < 0 || column >= columnCount()) return;
    auto icon = std::make_unique<CPackedBitmap>();
    icon->loadPBM(bitmapName);
    if (SCell* c = cellWith(row, column, false, true, false)) c->iconPart()->icon = std::move(icon);
}

void CTableList::clearCell(int row, int column) {
    if (SCell* c = existingCell(row, column)) c->clear();
}

void CTableList::clearCellText(int row, int column) {
    // Goes through existingCell, so clearing never creates a cell. The column's default text shows
    // afterwards.
    if (SCell* c = existingCell(row, column))
        if (STextPart* part = c->textPart(nullptr)) part->text.reset();
}

void CTableList::clearCellIcon(int row, int column) {
    if (SCell* c = existingCell(row, column))
        if (SIconPart* part = c->iconPart()) part->icon.reset();
}

const char* CTableList::getCellText(int row, int column) const {
    SCell* c = existingCell(row, column);
    const STextPart* part = c ? c->textPart(nullptr) : nullptr;
    // Gives the cell's own text only, not the column's default. The pointer lasts until that text
    // is changed or the cell is replaced.
    return part && part->text ? part->text->c_str() : "";
}

void CTableList::setCellColors(int row, int column, int r1, int g1, int b1, int r2, int g2, int b2) {
    SCell* c = cellWith(row, column, false, false, true);
    if (!c) return;
    SColourPart* colours = nullptr;
    // The pointer is set here, since cellWith was asked for colours and returned a cell that has
    // them.
    c->textPart(&colours);
    colours->pairSet = 1;
    colours->pair[0] = SColour{r1, g1, b1};
    colours->pair[1] = SColour{r2, g2, b2};
}

void CTableList::setCellTextColor(int row, int column, int red, int green, int blue) {
    SCell* c = cellWith(row, column, false, false, true);
    if (!c) return;
    SColourPart* colours = nullptr;
    c->textPart(&colours);
    colours->textColourSet = 1;
    colours->textColour = SColour{red, green, blue};
}

void CTableList::clearCellColors(int row, int column) {
    SCell* c = existingCell(row, column);
    if (!c) return;
    SColourPart* colours = nullptr;
    c->textPart(&colours);
    // Drops only the pair's flag; a text colour set for the cell stays.
    if (colours) colours->pairSet = 0;
}

const CTableList::SCell* CTableList::cell(int row, int column) const { return existingCell(row, column); }

// ---- component ----

int CTableList::rowAt(int localX, int localY) const {
    if (!containsPoint(localX, localY)) return -1;
    // A row holds the points t < y <= t + h, so a click on the line between two rows takes
    // the upper one.
    const int bottom = rowAreaBottom();
    int t = rowAreaTop();
    // Walks down from the top row as draw does, adding up the individual heights; with no top row
    // the loop never starts. With rows of 20 from 0, y = 20 hits the first row and y = 21 the
    // second.
    for (int r = topRow(); r >= 0 && r < rowCount() && t < bottom; ++r) {
        const int h = rowHeight(*rows_[static_cast<std::size_t>(r)]);
        if (localY > t && localY <= t + h) return r;
        t += h;
    }
    return -1;
}

void CTableList::setSize(int newWidth, int newHeight) {
    CContainer::setSize(newWidth, newHeight);
    // Comes before the bars, whose horizontal range is summed from the column widths set here.
    layoutColumns();
    updateScrollBars();
}

void CTableList::clearPieces() {
    CContainer::clearPieces();
    // Points at a frame of the pieces just cleared, so it must not outlive them.
    background_ = nullptr;
}

void CTableList::loadPieces() {
    CContainer::loadPieces();
    artworkColour(*this, "TEXT", textColour);
    artworkColour(*this, "TEXTHILITE", selectedTextColour);
    artworkColour(*this, "HILITE", highlightColour);
    background_ = widgetPieceFrame(pieces[kBack], 0);
}

void CTableList::draw() {
    CComponent::draw();
    // The theme's background piece is one picture at the corner (the artwork tiled it under
    // the border already, which a second tiling would cover).
    if (drawBackgroundOn && background_ && !background_->isEmpty()) drawBitmap(0, 0, background_);
    const int areaTop = rowAreaTop(), areaBottom = rowAreaBottom();
    // The clip is narrowed for each cell in turn, so the component's own clip is kept here and put
    // back after the loop.
    const int keep[4] = {clipLeft, clipTop, clipRight, clipBottom};
    const int lineShift = font ? font->lineSpacing : 0;
    const int textHeight = fontHeight();
    int y = areaTop;
    for (int r = topRow(); r >= 0 && r < rowCount() && y < areaBottom; ++r) {
        const SRow& row = *rows_[static_cast<std::size_t>(r)];
        const int h = rowHeight(row);
        // Columns scrolled out to the left get an empty box below and are skipped, but their width
        // still counts toward the next one's place.
        int x = -hOffset_;
        for (int c = 0; c < columnCount() && x < width; ++c) {
            const SColumn& column = columns_[static_cast<std::size_t>(c)];
            const int w = drawnWidth(c);
            // The cell's box where its contents fall, inside the rows' band and the list's clip.
            clipLeft = std::max(keep[0], originX + x);
            clipTop = std::max({keep[1], originY + y, originY + areaTop});
            // The clip's edges are inclusive, hence the - 1 on the right and bottom.
            clipRight = std::min(keep[2], originX + x + w - 1);
            clipBottom = std::min({keep[3], originY + y + h - 1, originY + areaBottom - 1});
            if (clipLeft <= clipRight && clipTop <= clipBottom) {
                const SColour* ink = &textColour;
                // A selected row is marked only in columns that have highlighting on; in the
                // others its text keeps the normal colour.
                if (row.selected && column.highlight) {
                    setColor(highlightColour.index());
                    fillRect(x + 1, y, x + w, y + h);
                    ink = &selectedTextColour;
                }
                SCell* cellHere =
                    c < static_cast<int>(row.cells.size()) ? row.cells[static_cast<std::size_t>(c)].get() : nullptr;
                int shift = 0;
                if (const SIconPart* icon = cellHere ? cellHere->iconPart() : nullptr;
                    icon && icon->icon && !icon->icon->isEmpty()) {
                    drawBitmap(x + column.iconOffset, y + (h - icon->icon->height) / 2, icon->icon.get());
                    // The text moves right by the icon and its offset: with an offset of 2, a
                    // 16-wide icon and a text offset of 3, it starts 21 pixels into the cell.
                    shift = column.iconOffset + icon->icon->width;
                }
                const STextPart* text = cellHere ? cellHere->textPart(nullptr) : nullptr;
                const std::optional<std::string>& shown = text && text->text ? text->text : column.defaultText;
                if (shown && !shown->empty()) {
                    // The text's line sits its spacing higher and may reach past the row (above
                    // the band too, for the first row); a glyph the clip cuts is not drawn at
                    // all, so the text's box takes in its whole line.
                    const int textTop = y + (h - textHeight) / 2 - lineShift;
                    clipTop = std::max(keep[1], originY + std::min(y, textTop));
                    clipBottom = std::min(
                        {keep[3], originY + std::max(y + h, textTop + textHeight) - 1, originY + areaBottom - 1});
                    setColor(ink->index());
                    drawText(x + column.textOffset + shift, textTop, shown->c_str());
                }
            }
            x += w;
        }
        y += h;
    }
    clipLeft = keep[0];
    clipTop = keep[1];
    clipRight = keep[2];
    clipBottom = keep[3];
}

void CTableList::mouseNotice(SMouseNotice& mouse) {
    // Presses on the scroll bars have the bar as their target and are left to it.
    if (mouse.target != this || !isEnabled() || !mouse.isButtonDown()) return;
    // The point lies in the parent's coordinates.
    const int localY = mouse.y - y;
    // A press on the top border is ignored entirely, whereas one below the last row goes on and
    // clears the selection.
    if (localY < rowAreaTop()) return;
    const int row = rowAt(mouse.x - x, localY);
    // The second press must hit the same row within the time limit, and its time must not lie
    // before the first. Presses on no row never pair.
    const bool twice = row >= 0 && row == lastClickRow_ && lastClickTime_ >= 0 && mouse.time - lastClickTime_ >= 0 &&
                       mouse.time - lastClickTime_ < kDoubleClickSeconds;
    if (twice) {
        // Forgetting the click makes a third quick press start a new pair instead of raising a
        // second action.
        lastClickRow_ = -1;
        lastClickTime_ = -1.0f;
        notice(this, kNoticeAction, 0);  // may delete the list
        return;
    }
    // Stored before the selection changes, because the list may be gone after selectRow.
    lastClickRow_ = row;
    lastClickTime_ = mouse.time;
    const bool range = multipleSelection && tableAnyKeyDown(kRangeKeys, std::size(kRangeKeys));
    const bool add = tableAnyKeyDown(kAddKeys, std::size(kAddKeys));
    // A press on no row, or a range press on a row already selected, empties the selection.
    if (row < 0 || (range && isRowSelected(row)))
        selectRow(-1, false, false);  // may delete the list
    else
        selectRow(row, range, add);  // may delete the list
}

// ---- streamed list ----

namespace {

void takeThemeColours(CTableList& list) {
    themeColour("List", "TEXT", list.textColour);
    themeColour("List", "TEXTHILITE", list.selectedTextColour);
    themeColour("List", "HILITE", list.highlightColour);
}

}  // namespace

CZylList::CZylList(CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?lis"));
    // Starts as wide as one automatic column and five default rows high; the centring below needs
    // this size.
    setSize(autoColumnWidth, 5 * defaultRowHeight);
    takeThemeColours(*this);
    centerWindow(parent, this);
}

CZylList::CZylList(CStream& stream, CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?lis"));
    setSize(autoColumnWidth, 5 * defaultRowHeight);
    takeThemeColours(*this);
    // Read last, so that values from the stream replace the size and colours set above.
    readFrom(stream, 1);
}

int CZylList::handleTag(const char* tagText, CStream& stream) {
    std::int32_t value = 0;
    switch (makeTag(tagText)) {
        case makeTag("autw"):
            stream.readInt(value);
            autoWidth = value != 0;
            layoutColumns();
            return kHandled;
        case makeTag("dhgt"):
            stream.readInt(value);
            // At least 1, since the height divides the list's height when the visible rows are
            // counted.
            defaultRowHeight = std::clamp(value, 1, kMaxExtent);
            return kHandled;
        case makeTag("dwid"):
            stream.readInt(value);
            autoColumnWidth = std::clamp(value, 0, kMaxExtent);
            // A stored column width switches the automatic layout off, so an 'autw' tag counts
            // only if it comes after this one.
            autoWidth = false;
            return kHandled;
        case makeTag("hscr"):
            stream.readInt(value);
            showHorizontalScrollBar(value != 0);
            return kHandled;
        case makeTag("vscr"):
            stream.readInt(value);
            showVerticalScrollBar(value != 0);
            return kHandled;
        case makeTag("msel"):
            stream.readInt(value);
            multipleSelection = value != 0;
            return kHandled;
        case makeTag("usrr"):
            stream.readInt(value);
            reservedFlag = value != 0;
            return kHandled;
        case makeTag("utit"):
            stream.readInt(value);
            showTitles = value != 0;
            return kHandled;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
}

void CZylList::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    // The order matters for reading back: 'dwid' turns autoWidth off, so 'autw' has to follow it.
    // The bars are stored as mere flags, from which handleTag creates them again.
    const std::pair<const char*, int> tags[] = {
        {"utit", showTitles},
        {"usrr", reservedFlag},
        {"msel", multipleSelection},
        {"vscr", verticalScrollBar() != nullptr},
        {"hscr", horizontalScrollBar() != nullptr},
        {"dwid", autoColumnWidth},
        {"autw", autoWidth},
        {"dhgt", defaultRowHeight},
    };
    for (const auto& [tag, value] : tags) {
        stream.writeTag(tag, nullptr);
        stream.writeInt(value);
    }
}
