#include "ui/toolkit/tablelist.h"

#include <algorithm>

#include "core/base/stream.h"
#include "engine/framebuffer.h"
#include "engine/text2d.h"
#include "ui/toolkit/theme.h"

CTableList::CTableList() {
    id = makeTag("****");
    backColour[0] = backColour[1] = backColour[2] = 255;
    applyTheme("List", kCurrentTheme);
}

void CTableList::layoutColumns() {
    if (!autoWidth || columns_.empty()) return;
    const int available = width;
    int fixed = 0, autos = 0;
    for (const SColumn& c : columns_) {
        if (c.width >= 0)
            fixed += c.width;
        else
            ++autos;
    }
    if (autos == 0) return;
    int share = std::max(0, available - fixed) / autos;
    // Columns whose least width is above the share keep it; the others split what is left.
    int total = fixed, others = 0;
    for (const SColumn& c : columns_) {
        if (c.width >= 0) continue;
        if (-c.width > share)
            total += -c.width;
        else
            ++others;
    }
    if (others > 0) share = std::max(0, available - total) / others;
    autoColumnWidth = share;
}

int CTableList::addColumn(int columnWidth, const char* title) {
    SColumn column;
    column.width = columnWidth;
    if (title) column.title = title;
    columns_.push_back(std::move(column));
    layoutColumns();
    return columnCount();
}

void CTableList::setColumnWidth(int column, int columnWidth) {
    if (column < 0 || column >= columnCount()) return;
    columns_[static_cast<std::size_t>(column)].width = columnWidth;
    layoutColumns();
}

int CTableList::drawnWidth(int column) const {
    if (column < 0 || column >= columnCount()) return 0;
    const int w = columns_[static_cast<std::size_t>(column)].width;
    return w >= 0 ? w : std::max(autoColumnWidth, -w);
}

int CTableList::addRow(int rowHeightValue) {
    SRow row;
    row.height = rowHeightValue;
    rows_.push_back(std::move(row));
    return rowCount() - 1;
}

void CTableList::removeAllRows() {
    clearSelection();
    rows_.clear();
    lastClickRow_ = -1;
}

int CTableList::selectedRow(int i) const {
    if (i < 0 || i >= selectionCount()) return -1;
    return selection_[static_cast<std::size_t>(i)];
}

void CTableList::clearSelection() {
    for (SRow& row : rows_) row.selected = false;
    selection_.clear();
}

void CTableList::selectRow(int row, bool range, bool add) {
    if (!range && !add) clearSelection();
    if (range && !selection_.empty() && row >= 0 && row < rowCount()) {
        const int from = selection_.back();
        const int step = row > from ? 1 : -1;
        for (int r = from + step; r != row + step; r += step) {
            rows_[static_cast<std::size_t>(r)].selected = true;
            selection_.push_back(r);
        }
    } else if (row >= 0 && row < rowCount()) {
        rows_[static_cast<std::size_t>(row)].selected = true;
        selection_.push_back(row);
    }
    notice(this, kNoticeSelect, row);  // may delete the list
}

void CTableList::setCellText(int row, int column, const char* text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    std::vector<std::string>& cells = rows_[static_cast<std::size_t>(row)].cells;
    if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = text ? text : "";
}

const char* CTableList::getCellText(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0) return "";
    const std::vector<std::string>& cells = rows_[static_cast<std::size_t>(row)].cells;
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)].c_str() : "";
}

int CTableList::rowHeight(const SRow& row) const {
    return row.height >= 0 ? row.height : std::max(defaultRowHeight, -row.height);
}

int CTableList::rowAt(int localX, int localY) const {
    if (!containsPoint(localX, localY)) return -1;
    // A row holds the points t < y <= t + h, so a click on the line between two rows takes
    // the upper one.
    int t = 0;
    for (int r = 0; r < rowCount() && t < height; ++r) {
        const int h = rowHeight(rows_[static_cast<std::size_t>(r)]);
        if (localY > t && localY <= t + h) return r;
        t += h;
    }
    return -1;
}

void CTableList::setSize(int newWidth, int newHeight) {
    CContainer::setSize(newWidth, newHeight);
    layoutColumns();
}

void CTableList::draw() {
    CComponent::draw();
    const CClipToSurface clip(*this);
    if (clip.empty) return;
    const int left = absX(), top = absY(), bottom = top + height;
    const int keepLeft = ::clipLeft, keepTop = ::clipTop, keepRight = ::clipRight, keepBottom = ::clipBottom;
    int cellY = top;
    for (const SRow& row : rows_) {
        if (cellY >= bottom) break;
        const int h = rowHeight(row);
        int cellX = left;
        for (int c = 0; c < columnCount(); ++c) {
            const int w = drawnWidth(c);
            // Each cell is cut to its own box inside the list's clip.
            const int x1 = std::max(keepLeft, cellX), y1 = std::max(keepTop, cellY);
            const int x2 = std::min({keepRight, cellX + w - 1, left + width - 1});
            const int y2 = std::min({keepBottom, cellY + h - 1, bottom - 1});
            if (x1 <= x2 && y1 <= y2) {
                setClipWindow(x1, y1, x2, y2);
                SColour ink = textColour;
                if (row.selected && columns_[static_cast<std::size_t>(c)].highlight) {
                    ::fillRect(cellX + 1, cellY, cellX + w, cellY + h, highlightColour.index());
                    ink = selectedTextColour;
                }
                const char* text = static_cast<std::size_t>(c) < row.cells.size()
                                       ? row.cells[static_cast<std::size_t>(c)].c_str()
                                       : "";
                drawStringRun(text, cellX + columns_[static_cast<std::size_t>(c)].textOffset, cellY + (h - kGlyphRows) / 2,
                              ink.index());
            }
            cellX += w;
        }
        cellY += h;
    }
    setClipWindow(keepLeft, keepTop, keepRight, keepBottom);
}

void CTableList::mouseNotice(SMouseNotice& mouse) {
    if (mouse.target != this || !isEnabled() || !mouse.isButtonDown()) return;
    // The point lies in the parent's coordinates.
    const int row = rowAt(mouse.x - x, mouse.y - y);
    const bool twice = row >= 0 && row == lastClickRow_ && lastClickTime_ >= 0 && mouse.time - lastClickTime_ >= 0 &&
                       mouse.time - lastClickTime_ < kDoubleClickSeconds;
    if (twice) {
        lastClickRow_ = -1;
        lastClickTime_ = -1.0f;
        notice(this, kNoticeAction, 0);  // may delete the list
        return;
    }
    lastClickRow_ = row;
    lastClickTime_ = mouse.time;
    selectRow(row, false, false);  // may delete the list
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
    setSize(autoColumnWidth, 5 * defaultRowHeight);
    takeThemeColours(*this);
    centerWindow(parent, this);
}

CZylList::CZylList(CStream& stream, CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?lis"));
    setSize(autoColumnWidth, 5 * defaultRowHeight);
    takeThemeColours(*this);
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
            defaultRowHeight = std::clamp(value, 1, kMaxExtent);
            return kHandled;
        case makeTag("dwid"):
            stream.readInt(value);
            autoColumnWidth = std::clamp(value, 0, kMaxExtent);
            autoWidth = false;
            return kHandled;
        case makeTag("hscr"):
        case makeTag("vscr"):
            stream.readInt(value);  // scroll bars join with the toolkit's scroll bars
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
