// Host API entries for the lists of plug-in windows: columns, rows, the selection, cells and
// scrolling.
#include <cstdint>
#include <cstring>

#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/sdkwindow.h"
#include "support/translate.h"
#include "ui/toolkit/tablelist.h"

namespace {

// Looks the component up by window id and component id. The result is null when either is not
// found or the component is not a CTableList, so each entry below tests it before use and
// otherwise does nothing or returns a fixed value.
CTableList* sdkList(std::int32_t win, std::int32_t comp) { return sdkWidget<CTableList>(win, comp); }

}  // namespace

extern "C" {

std::int32_t zylHostGetUIListRowCount(std::int32_t win, std::int32_t comp) {
    CTableList* list = sdkList(win, comp);
    // 0 stands for an empty list and for no list alike; a scroll bar's id, for example, gives 0.
    return list ? list->rowCount() : 0;
}

std::int32_t zylHostGetUIListColumnCount(std::int32_t win, std::int32_t comp) {
    CTableList* list = sdkList(win, comp);
    return list ? list->columnCount() : 0;
}

std::int32_t zylHostAddUIListColumn(std::int32_t win, std::int32_t comp, std::int32_t width, const char* title) {
    CTableList* list = sdkList(win, comp);
    // A null title is translated as an empty one. The number returned is not the index that cells
    // use: the first column added to an empty list gives 1, while its cells are reached as column
    // 0. -1 means there is no such list.
    return list ? list->addColumn(width, translateText(title ? title : ""), 1, 1) : -1;
}

void zylHostDeleteUIListColumn(std::int32_t win, std::int32_t comp, std::int32_t column) {
    if (CTableList* list = sdkList(win, comp)) list->removeColumns(column, 1);
}

void zylHostDeleteAllUIListColumns(std::int32_t win, std::int32_t comp) {
    if (CTableList* list = sdkList(win, comp)) list->removeAllColumns();
}

void zylHostSetUIListColumnWidth(std::int32_t win, std::int32_t comp, std::int32_t column, std::int32_t width) {
    if (CTableList* list = sdkList(win, comp)) list->setColumnWidth(column, width);
}

// The list's rows keep no word of their own: the row takes the list's own height.
std::int32_t zylHostAddUIListRow(std::int32_t win, std::int32_t comp, std::int32_t) {
    CTableList* list = sdkList(win, comp);
    // -1 asks for the list's own height, and the entry's third argument is ignored, whatever its
    // value. The result is the new row's index, 0 for the first row and 1 for the second, or -1
    // without a list.
    return list ? list->addRow(-1) : -1;
}

void zylHostDeleteUIListRow(std::int32_t win, std::int32_t comp, std::int32_t row) {
    // The rows below move up by one and the selection follows them: with row 1 selected, deleting
    // row 0 leaves row 0 selected.
    if (CTableList* list = sdkList(win, comp)) list->removeRows(row, 1);
}

void zylHostDeleteAllUIListRows(std::int32_t win, std::int32_t comp) {
    if (CTableList* list = sdkList(win, comp)) {
        // The selection goes before the rows it refers to, so that afterwards the count of
        // selected rows is 0 along with the row count.
        list->clearSelection();
        list->removeAllRows();
    }
}

std::int32_t zylHostCountUIListSelectedRows(std::int32_t win, std::int32_t comp) {
    CTableList* list = sdkList(win, comp);
    return list ? list->selectionCount() : 0;
}

std::int32_t zylHostGetUIListSelectedRow(std::int32_t win, std::int32_t comp, std::int32_t n) {
    CTableList* list = sdkList(win, comp);
    // n counts within the selection and is not a row number: when row 1 alone is selected, n = 0
    // gives 1.
    return list ? list->selectedRow(n) : -1;
}

// 1 when the row is there to select; the list's 'slct' goes out either way.
std::int32_t zylHostSelectUIListRow(std::int32_t win, std::int32_t comp, std::int32_t row) {
    CTableList* list = sdkList(win, comp);
    if (!list) return 0;
    // Worked out before the selection is made, since the list may no longer exist afterwards. With
    // two rows, row 1 gives 1, while rows 2 and -1 give 0.
    const std::int32_t found = row >= 0 && row < list->rowCount() ? 1 : 0;
    list->selectRow(row, false, false);  // may delete the list
    return found;
}

void zylHostClearUIListSelection(std::int32_t win, std::int32_t comp) {
    if (CTableList* list = sdkList(win, comp)) list->clearSelection();
}

void zylHostSetUIListCellText(std::int32_t win, std::int32_t comp, std::int32_t row, std::int32_t column,
                              const char* text) {
    // The cell gets the translated text; a null text counts as an empty one.
    if (CTableList* list = sdkList(win, comp)) list->setCellText(row, column, translateText(text ? text : ""));
}

void zylHostSetUIListCellIcon(std::int32_t win, std::int32_t comp, std::int32_t row, std::int32_t column,
                              const char* fileName) {
    CTableList* list = sdkList(win, comp);
    // The file is tried first, so a null name or an image that does not open leaves the cell as it
    // was.
    if (list && fileName && pluginArtFileOpens(fileName)) list->setCellIcon(row, column, fileName);
}

void zylHostClearUIListCellText(std::int32_t win, std::int32_t comp, std::int32_t row, std::int32_t column) {
    if (CTableList* list = sdkList(win, comp)) list->clearCellText(row, column);
}

void zylHostClearUIListCellIcon(std::int32_t win, std::int32_t comp, std::int32_t row, std::int32_t column) {
    if (CTableList* list = sdkList(win, comp)) list->clearCellIcon(row, column);
}

// The entry takes no size: the buffer holds ZYL_UI_TEXT_CAPACITY characters, the last the end
// mark, and a longer text is cut.
void zylHostGetUIListCellText(std::int32_t win, std::int32_t comp, std::int32_t row, std::int32_t column,
                              char* buffer) {
    if (!buffer) return;
    CTableList* list = sdkList(win, comp);
    // Without a list the text is empty, so a buffer that was given still ends up as a valid
    // string.
    const char* text = list ? list->getCellText(row, column) : "";
    // The count stops at one less than the capacity, which leaves room for the end mark at
    // buffer[n]. A text of 400 characters comes back as its first ZYL_UI_TEXT_CAPACITY - 1.
    const std::size_t n = strnlen(text, ZYL_UI_TEXT_CAPACITY - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

void zylHostScrollUIToRow(std::int32_t win, std::int32_t comp, std::int32_t row) {
    // The list holds the row to its scroll bar's range: -3 scrolls to 0 and a row past the end to
    // the bar's maximum. Scrolling to the same place again sends no notice.
    if (CTableList* list = sdkList(win, comp)) list->setVerticalScroll(row);
}

void zylHostScrollUIToColumn(std::int32_t win, std::int32_t comp, std::int32_t column) {
    if (CTableList* list = sdkList(win, comp)) list->setHorizontalScroll(column);
}

}  // extern "C"

// Writes the list entries into their own slots and leaves the other slots alone. The casts drop
// the signatures, so the compiler cannot tell when an index is paired with the wrong function; a
// caller must cast each slot back to the function's exact type before calling it.
void fillWidgetListEntries(ZylHostEntry* table) {
    table[kHostGetUIListRowCount] = reinterpret_cast<ZylHostEntry>(zylHostGetUIListRowCount);
    table[kHostGetUIListColumnCount] = reinterpret_cast<ZylHostEntry>(zylHostGetUIListColumnCount);
    table[kHostAddUIListColumn] = reinterpret_cast<ZylHostEntry>(zylHostAddUIListColumn);
    table[kHostDeleteUIListColumn] = reinterpret_cast<ZylHostEntry>(zylHostDeleteUIListColumn);
    table[kHostDeleteAllUIListColumns] = reinterpret_cast<ZylHostEntry>(zylHostDeleteAllUIListColumns);
    table[kHostSetUIListColumnWidth] = reinterpret_cast<ZylHostEntry>(zylHostSetUIListColumnWidth);
    table[kHostAddUIListRow] = reinterpret_cast<ZylHostEntry>(zylHostAddUIListRow);
    table[kHostDeleteUIListRow] = reinterpret_cast<ZylHostEntry>(zylHostDeleteUIListRow);
    table[kHostDeleteAllUIListRows] = reinterpret_cast<ZylHostEntry>(zylHostDeleteAllUIListRows);
    table[kHostCountUIListSelectedRows] = reinterpret_cast<ZylHostEntry>(zylHostCountUIListSelectedRows);
    table[kHostGetUIListSelectedRow] = reinterpret_cast<ZylHostEntry>(zylHostGetUIListSelectedRow);
    table[kHostSelectUIListRow] = reinterpret_cast<ZylHostEntry>(zylHostSelectUIListRow);
    table[kHostClearUIListSelection] = reinterpret_cast<ZylHostEntry>(zylHostClearUIListSelection);
    table[kHostSetUIListCellText] = reinterpret_cast<ZylHostEntry>(zylHostSetUIListCellText);
    table[kHostSetUIListCellIcon] = reinterpret_cast<ZylHostEntry>(zylHostSetUIListCellIcon);
    table[kHostClearUIListCellText] = reinterpret_cast<ZylHostEntry>(zylHostClearUIListCellText);
    table[kHostClearUIListCellIcon] = reinterpret_cast<ZylHostEntry>(zylHostClearUIListCellIcon);
    table[kHostGetUIListCellText] = reinterpret_cast<ZylHostEntry>(zylHostGetUIListCellText);
    table[kHostScrollUIToRow] = reinterpret_cast<ZylHostEntry>(zylHostScrollUIToRow);
    table[kHostScrollUIToColumn] = reinterpret_cast<ZylHostEntry>(zylHostScrollUIToColumn);
}
