// The editor toolkit's growable list of owned texts, and the modal pick list over one.
#pragma once

#include "shape/edtools.h"

class CStrList {
public:
    CStrList() = default;
    CStrList(const CStrList& other);
    CStrList& operator=(const CStrList& other);
    virtual ~CStrList();

    // Frees and removes entries first..last.
    virtual void remove(int first, int last);
    // Sorts entries first..last without regard to case.
    virtual void sort(int first, int last);
    // Inserts a copy of text (null counts as empty) at index 0..count.
    virtual void insert(int index, const char* text);
    virtual void swap(int i, int j);
    // Frees everything; count and capacity become 0.
    virtual void clear();

    void add(const char* text) { insert(count_, text); }
    void append(const CStrList& other);
    void removeAt(int index) { remove(index, index); }
    void sortAll() { sort(0, count_ - 1); }
    // The entry; null outside the list.
    const char* get(int index) const;
    void set(int index, const char* text);
    // The first entry equal to the text without regard to case, or -1.
    int find(const char* text) const;
    // Every entry followed by a line feed, as one text on the clipboard.
    void copyToClipboard() const;

    int count() const { return count_; }
    int capacity() const { return capacity_; }

protected:
    // Grows the array to exactly size places.
    void allocate(int size);

    int count_ = 0;
    int capacity_ = 0;
    char** entries_ = nullptr;
};

class CPickList : public CStrList {
public:
    static constexpr int kMaxColumns = 16;
    static constexpr int kButtonTextSize = 100;

    CPickList();
    ~CPickList() override;
    CPickList(const CPickList&) = delete;
    CPickList& operator=(const CPickList&) = delete;

    // The enabled flags and hot keys travel with their entries.
    void remove(int first, int last) override;
    void sort(int first, int last) override;
    void insert(int index, const char* text) override;
    void swap(int i, int j) override;
    void clear() override;

    // Null empties the text, and an empty text hides its button.
    void setOkButtonText(const char* text);
    void setCancelButtonText(const char* text);
    const char* okButtonText() const { return okText_; }
    const char* cancelButtonText() const { return cancelText_; }
    // Asks for n entry columns side by side.
    void setColumns(int n) { forcedColumns_ = n; }

    void enableItem(int index, int enabled);
    int isItemEnabled(int index) const;
    // A character per entry, -1 for none. Once any is set, typing does not search.
    void setItemHotKey(int index, int key);
    int getItemHotKey(int index) const;

    // The column (0-based, tab-separated) of an entry; empty when absent.
    void getColumnText(char* out, int outSize, int index, int column) const;
    // Copies the text before the next tab (or the end) and returns the text after that tab.
    static const char* nextColumn(const char* text, char* out, int outSize);

    // Runs the list modally: the chosen index, or -1 (at once, without a window, when empty).
    int pick(const char* title, int selection, int windowFlags);
    // Lays out and opens the window and shows the selection, for callers that run the loop
    // themselves with update and draw.
    void begin(const char* title, int selection, int windowFlags);
    // One input pass: -2 to go on, the chosen index, or -1 for cancel.
    int update();
    // One drawing pass, inside the toolkit's modal pass.
    void draw();
    // Keys for one pass: -1 cancel, 0 an entry was chosen, -2 otherwise.
    virtual int handleKeys();

    int selection() const { return selection_; }
    int top() const { return top_; }
    int rows() const { return rows_; }
    int entryColumns() const { return entryColumns_; }
    int scrollMode() const { return scrollMode_; }
    int columnCount() const { return columnCount_; }
    const int* columnWidths() const { return columnWidths_; }

protected:
    void layout(const char* title, int windowFlags);
    void scrollToSelection();
    // The entry under the pointer, -1 when none.
    int entryAt(int x, int y) const;

    // Grows an array of per-entry values to cover every entry, new places set to fill.
    static void growToCover(int*& values, int& covered, int entries, int fill);

    int forcedColumns_ = -1;
    char okText_[kButtonTextSize] = {};
    char cancelText_[kButtonTextSize] = {};
    int flagCount_ = 0;
    int* enabledFlags_ = nullptr;
    int hotKeyCount_ = 0;
    int* hotKeys_ = nullptr;
    bool hotKeysSet_ = false;  // once any is set, typing does not search

    int columnWidths_[kMaxColumns] = {};
    int columnCount_ = 1;
    char typeAhead_[kButtonTextSize] = {};
    int chosen_ = 0;
    int rowHeight_ = 0;
    int margin_ = 8;
    int selection_ = 0;
    int top_ = 0;
    int pageSize_ = 1;
    int rows_ = 1;
    int entryWidth_ = 1;
    int entryColumns_ = 1;
    int scrollMode_ = 0;
    int horizontalBarHeight_ = 0;
    CEdButton ok_, cancel_;
    int focus_ = -1;
};
