// The toolkit's list: rows of text cells under columns, one row selected by a click. A change
// of selection reports `slct` with the row (-1 for none), a double click `actn` with 0.
// Rows and columns are 0-based; an index past the end does nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/uiobject.h"

class CTableList : public CContainer {
public:
    // With the theme's "List".
    CTableList();

    // Columns of a negative width share the free width, each at least -width pixels.
    void layoutColumns();
    // The new column count.
    int addColumn(int columnWidth, const char* title);
    void setColumnWidth(int column, int columnWidth);
    // The drawn width of the column; 0 past the end.
    int drawnWidth(int column) const;
    int columnCount() const { return static_cast<int>(columns_.size()); }

    // The index of the new row; a negative height is a least one.
    int addRow(int rowHeight);
    void removeAllRows();
    int rowCount() const { return static_cast<int>(rows_.size()); }

    int selectionCount() const { return static_cast<int>(selection_.size()); }
    // The row of the i-th selection entry, -1 when there is none.
    int selectedRow(int i) const;
    void selectRow(int row, bool range, bool add);
    void clearSelection();

    void setCellText(int row, int column, const char* text);
    // The cell's text; empty for a missing row, column or cell.
    const char* getCellText(int row, int column) const;

    // The row under the point of the list's own coordinates, -1 when none.
    int rowAt(int localX, int localY) const;

    void setSize(int newWidth, int newHeight) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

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

private:
    struct SColumn {
        int width = 0;
        std::string title;
        bool highlight = true;
        int textOffset = 5;
    };
    struct SRow {
        int height = 0;
        bool selected = false;
        std::vector<std::string> cells;
    };
    int rowHeight(const SRow& row) const;

    std::vector<SColumn> columns_;
    std::vector<SRow> rows_;
    std::vector<int> selection_;  // rows in selection order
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
};
