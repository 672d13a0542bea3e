// The toolkit's list: rows of cells under columns, drawn in the theme's text and highlight
// colours, with optional scroll bars and single or multiple selection by mouse. A change of
// selection reports `slct` with the row (-1 for none), a double click `actn` with 0.
// Rows and columns are 0-based; an index past the end does nothing. Rows and their cells are
// held in arrays so that filling and reaching a row cost the same at any length.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "support/safeptr.h"
#include "ui/toolkit/uiobject.h"

class CPackedBitmap;
class CScrollBar;

class CTableList : public CContainer, public CEventNotice {
public:
    // ---- cells: up to three parts, the class naming the parts a cell has ----
    struct STextPart {
        std::optional<std::string> text;  // none: the column's default text shows
    };
    struct SIconPart {
        std::unique_ptr<CPackedBitmap> icon;
    };
    // Kept for the cell's owner; the list draws without them.
    struct SColourPart {
        std::int32_t textColourSet = 0;
        SColour textColour;
        std::uint8_t pairSet = 0;
        SColour pair[2];
    };
    struct SCell {
        SCell() = default;
        SCell(const SCell&) = delete;
        SCell& operator=(const SCell&) = delete;
        virtual ~SCell() = default;
        // Empties the parts; the cell keeps its class.
        virtual void clear() {}
        // The text part or null; the colours part or null through `colours`.
        virtual STextPart* textPart(SColourPart** colours) {
            if (colours) *colours = nullptr;
            return nullptr;
        }
        virtual SIconPart* iconPart() { return nullptr; }
    };
    template <class... Parts>
    struct SCellOf : SCell, Parts... {
        void clear() override { ((static_cast<Parts&>(*this) = Parts{}), ...); }
        STextPart* textPart(SColourPart** colours) override {
            if (colours) {
                if constexpr (std::is_base_of_v<SColourPart, SCellOf>)
                    *colours = this;
                else
                    *colours = nullptr;
            }
            if constexpr (std::is_base_of_v<STextPart, SCellOf>)
                return this;
            else
                return nullptr;
        }
        SIconPart* iconPart() override {
            if constexpr (std::is_base_of_v<SIconPart, SCellOf>)
                return this;
            else
                return nullptr;
        }
    };
    struct STextCell final : SCellOf<STextPart> {};
    struct SIconCell final : SCellOf<SIconPart> {};
    struct SCustomTextCell final : SCellOf<STextPart, SColourPart> {};
    struct STextIconCell final : SCellOf<STextPart, SIconPart> {};
    struct SCustomTextIconCell final : SCellOf<STextPart, SIconPart, SColourPart> {};

    // With the theme's "List".
    CTableList();
    ~CTableList() override;

    // ---- scroll bars: one child bar per direction, heard through 'valu' ----
    virtual void showVerticalScrollBar(bool on);
    virtual void showHorizontalScrollBar(bool on);
    // Clamped to the bar's range; nothing without that bar.
    virtual void setVerticalScroll(int value);
    virtual void setHorizontalScroll(int value);
    // Both bars back to 0: the first row on top, no horizontal offset.
    virtual void updateScrollBars();
    CScrollBar* verticalScrollBar() const { return vBar_; }
    CScrollBar* horizontalScrollBar() const { return hBar_; }

    // ---- columns ----
    // Columns of a negative width share the free width, each at least -width pixels.
    virtual void layoutColumns();
    // The new column count; an empty title is none. The flag and value are kept.
    virtual int addColumn(int columnWidth, const char* title, std::uint8_t flag = 0, std::int32_t value = 0);
    // Untitled columns; the column count after the first of them.
    virtual int addColumns(int count, int columnWidth, std::uint8_t flag = 0, std::int32_t value = 0);
    // Moves the run in front of column `to`; when `to` is the column just after the run,
    // that column moves in front of the run. The rows' cells move with their columns.
    virtual void moveColumns(int from, int to, int count);
    // Fewer when the list ends; the rows' cells of those columns go too.
    virtual void removeColumns(int first, int count);
    virtual void removeAllColumns();
    virtual void setColumnTitle(int column, const char* text);
    virtual void setColumnWidth(int column, int columnWidth);
    virtual void setColumnHighlight(int column, bool flag);
    // Shown in the column's cells without a text.
    virtual void setColumnText(int column, const char* text);
    // Fatal when the bitmap does not open.
    virtual void setColumnIcon(int column, const char* bitmapName);
    // The drawn width of the column; 0 past the end.
    int drawnWidth(int column) const;
    int columnCount() const { return static_cast<int>(columns_.size()); }
    const char* columnTitle(int column) const;

    // ---- rows ----
    // The index of the new row; a negative height is a least, 0 or more a fixed height.
    virtual int addRow(int rowHeight);
    // The index of the first.
    virtual int addRows(int count, int rowHeight);
    // Moves the run in front of row `to`; nothing for no rows, a count below 1, `to` inside
    // the run or a run from row 0.
    virtual void moveRows(int from, int to, int count);
    virtual void removeRows(int first, int count);
    virtual void removeAllRows();
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // The first row drawn, -1 for none.
    int topRow() const { return topRow_ ? topRow_->index : -1; }
    int horizontalOffset() const { return hOffset_; }

    // ---- selection ----
    virtual int selectionCount() const { return static_cast<int>(selection_.size()); }
    // The row of the i-th selection entry, -1 when there is none.
    virtual int selectedRow(int i) const;
    // Without range or add, the selection is cleared first. With range and a selection, the
    // rows from the last selected one up to `row` join it; otherwise `row` joins. A row
    // already selected is not listed twice. Then 'slct' with `row`.
    virtual void selectRow(int row, bool range, bool add);
    virtual void clearSelection();
    bool isRowSelected(int row) const;

    // ---- cells: a cell lacking the part asked for becomes, in place, the class with it ----
    virtual void setCellText(int row, int column, const char* text);
    // Fatal when the bitmap does not open.
    virtual void setCellIcon(int row, int column, const char* bitmapName);
    virtual void clearCell(int row, int column);
    virtual void clearCellText(int row, int column);
    virtual void clearCellIcon(int row, int column);
    // The cell's text; empty for a missing row, column, cell or text.
    const char* getCellText(int row, int column) const;
    virtual void setCellColors(int row, int column, int r1, int g1, int b1, int r2, int g2, int b2);
    virtual void setCellTextColor(int row, int column, int red, int green, int blue);
    virtual void clearCellColors(int row, int column);
    // Null for a missing cell.
    const SCell* cell(int row, int column) const;

    // The row under the point of the list's own coordinates, -1 when none.
    int rowAt(int localX, int localY) const;

    void setSize(int newWidth, int newHeight) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    int getValue() const override { return selectedRow(0); }
    void setValue(int value) override { selectRow(value, false, false); }
    void clearPieces() override;
    void loadPieces() override;
    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) override;

    SColour textColour{0, 0, 0};
    SColour selectedTextColour{255, 255, 255};
    SColour highlightColour{0, 0, 255};
    bool showTitles = true;
    bool reservedFlag = false;
    bool multipleSelection = false;
    bool autoWidth = true;
    int autoColumnWidth = 100;
    int defaultRowHeight = 12;

    // Two clicks on one row closer than this (seconds) are a double click.
    static constexpr float kDoubleClickSeconds = 0.5f;
    // Key-down table entries: either Shift ranges, either Alt or the 340 key adds.
    static constexpr int kRangeKeys[2] = {42, 54};
    static constexpr int kAddKeys[3] = {56, 312, 340};

private:
    struct SColumn {
        int width = 0;
        std::string title;
        bool highlight = true;
        std::uint8_t flag = 0;
        std::int32_t value = 0;
        std::optional<std::string> defaultText;
        int textOffset = 5;
        std::unique_ptr<CPackedBitmap> icon;
        int iconOffset = 5;
    };
    struct SRow {
        std::vector<std::unique_ptr<SCell>> cells;
        int index = 0;
        int height = 0;
        bool selected = false;
    };
    void showScrollBar(SafePtr<CScrollBar>& bar, bool on, bool vertical);
    void sizeScrollBars();
    SRow* rowPtr(int row) const;
    SColumn* columnPtr(int column);
    int rowHeight(const SRow& row) const;
    // The rows' band: from the top border to the bottom border or the horizontal bar.
    int rowAreaTop() const;
    int rowAreaBottom() const;
    // The cell, after making the row's cells reach it; null for a missing row or column.
    SCell* reachCell(int row, int column);
    SCell* existingCell(int row, int column) const;
    // The cell with the parts asked for added, turned into the class that holds them.
    SCell* cellWith(int row, int column, bool text, bool icon, bool colours);
    void renumberRows(int first);
    void selectOne(SRow& row);

    std::vector<SColumn> columns_;
    std::vector<std::unique_ptr<SRow>> rows_;
    std::vector<SRow*> selection_;  // in selection order
    SRow* topRow_ = nullptr;
    int hOffset_ = 0;
    SafePtr<CScrollBar> vBar_, hBar_;
    const CPackedBitmap* background_ = nullptr;  // the theme's, drawn once at the corner
    int lastClickRow_ = -1;
    float lastClickTime_ = -1.0f;
};

// A list read from a window template ('list').
class CZylList : public CTableList, public CZylUIObject {
public:
    explicit CZylList(CContainer* parent);
    CZylList(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("list"); }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
};
