#include "shape/strlist.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "shape/inputstring.h"
#include "support/gtfo.h"

namespace {

char* copyOfText(const char* text) {
    if (!text) text = "";
    const std::size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

int compareEntries(const void* a, const void* b) {
    return strcasecmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

}  // namespace

CStrList::CStrList(const CStrList& other) { *this = other; }

CStrList& CStrList::operator=(const CStrList& other) {
    if (this == &other) return *this;
    clear();
    append(other);
    return *this;
}

CStrList::~CStrList() {
    // Not virtual here: a derived list has already dropped its own state.
    for (int i = 0; i < count_; ++i) std::free(entries_[i]);
    std::free(entries_);
}

void CStrList::allocate(int size) {
    if (size < count_) {
        GTFO("CStrList::allocate - Can't shrink list!");
        return;
    }
    if (size <= 0) {
        GTFO("CStrList::allocate - invalid count: %d", size);
        return;
    }
    void* grown = std::realloc(entries_, static_cast<std::size_t>(size) * sizeof(char*));
    if (!grown) {
        GTFO("CStrList::insert - out of memory");
        return;
    }
    entries_ = static_cast<char**>(grown);
    capacity_ = size;
}

void CStrList::insert(int index, const char* text) {
    if (index < 0 || index > count_) {
        GTFO("CStrList::insert - invalid index");
        return;
    }
    if (count_ == capacity_) {
        void* grown = std::realloc(entries_, static_cast<std::size_t>(count_ + 21) * sizeof(char*));
        if (!grown) {
            GTFO("CStrList::insert - out of memory");
            return;
        }
        entries_ = static_cast<char**>(grown);
        capacity_ = count_ + 21;
    }
    char* copy = copyOfText(text);
    if (!copy) {
        GTFO("CStrList::insert - out of memory");
        return;
    }
    std::memmove(entries_ + index + 1, entries_ + index, static_cast<std::size_t>(count_ - index) * sizeof(char*));
    entries_[index] = copy;
    ++count_;
}

void CStrList::append(const CStrList& other) {
    const int added = other.count_;
    if (added == 0) return;
    if (count_ + added > capacity_) allocate(count_ + added);
    for (int i = 0; i < added; ++i) {
        char* copy = copyOfText(other.entries_[i]);
        if (!copy) {
            GTFO("CStrList::insert - out of memory");
            return;
        }
        entries_[count_++] = copy;
    }
}

void CStrList::remove(int first, int last) {
    if (first < 0 || last >= count_ || last < first) {
        GTFO("CStrList::remove - invalid range");
        return;
    }
    for (int i = first; i <= last; ++i) std::free(entries_[i]);
    std::memmove(entries_ + first, entries_ + last + 1, static_cast<std::size_t>(count_ - last - 1) * sizeof(char*));
    count_ -= last - first + 1;
}

void CStrList::sort(int first, int last) {
    if (first >= last) return;
    if (first < 0 || last >= count_) {
        GTFO("CStrList::sort - invalid range!");
        return;
    }
    std::qsort(entries_ + first, static_cast<std::size_t>(last - first + 1), sizeof(char*), compareEntries);
}

void CStrList::swap(int i, int j) {
    if (i < 0 || i >= count_ || j < 0 || j >= count_) {
        GTFO("CStrList::swap - invalid indices");
        return;
    }
    if (i == j) return;
    char* t = entries_[i];
    entries_[i] = entries_[j];
    entries_[j] = t;
}

void CStrList::clear() {
    for (int i = 0; i < count_; ++i) std::free(entries_[i]);
    std::free(entries_);
    entries_ = nullptr;
    count_ = capacity_ = 0;
}

const char* CStrList::get(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    return entries_[index];
}

void CStrList::set(int index, const char* text) {
    if (index < 0 || index >= count_) {
        GTFO("CStrList::set - invalid index");
        return;
    }
    // A fresh copy first: the text may be the entry itself.
    char* copy = copyOfText(text);
    if (!copy) {
        GTFO("CStrList::set - out of memory!");
        return;
    }
    std::free(entries_[index]);
    entries_[index] = copy;
}

int CStrList::find(const char* text) const {
    if (!text) return -1;
    for (int i = 0; i < count_; ++i)
        if (strcasecmp(entries_[i], text) == 0) return i;
    return -1;
}

void CStrList::copyToClipboard() const {
    std::size_t size = 0;
    for (int i = 0; i < count_; ++i) size += std::strlen(entries_[i]) + 1;
    std::string text;
    try {
        text.reserve(size + 1);
    } catch (const std::bad_alloc&) {
        GTFO("CStrList::copyToClipboard - out of memory for %d items, %d bytes", count_, static_cast<int>(size + 1));
        return;
    }
    for (int i = 0; i < count_; ++i) {
        text += entries_[i];
        text += '\n';
    }
    putClipboardText(text.c_str());
}

// ---- the pick list's entries ----

CPickList::CPickList() {
    setOkButtonText("OK");
    setCancelButtonText("Cancel");
}

CPickList::~CPickList() {
    std::free(enabledFlags_);
    std::free(hotKeys_);
}

namespace {

void setButtonText(char (&out)[CPickList::kButtonTextSize], const char* text, const char* tooLong) {
    if (!text) text = "";
    if (std::strlen(text) >= CPickList::kButtonTextSize) {
        GTFO("%s", tooLong);
        return;
    }
    std::strcpy(out, text);
}

}  // namespace

void CPickList::setOkButtonText(const char* text) {
    setButtonText(okText_, text, "CPickList::setOkButtonText - too long!");
}

void CPickList::setCancelButtonText(const char* text) {
    setButtonText(cancelText_, text, "CPickList::setCancelButtonText - too long!");
}

void CPickList::growToCover(int*& values, int& covered, int entries, int fill) {
    if (covered >= entries) return;
    void* grown = std::realloc(values, static_cast<std::size_t>(entries) * sizeof(int));
    if (!grown) {
        GTFO("Out of memory");
        return;
    }
    values = static_cast<int*>(grown);
    for (int i = covered; i < entries; ++i) values[i] = fill;
    covered = entries;
}

void CPickList::enableItem(int index, int enabled) {
    if (index < 0 || index >= count_) {
        GTFO("CPickList::enableItem - invalid index");
        return;
    }
    if (index >= flagCount_) {
        if (enabled) return;
        growToCover(enabledFlags_, flagCount_, count_, 1);
    }
    enabledFlags_[index] = enabled ? 1 : 0;
}

int CPickList::isItemEnabled(int index) const {
    if (index < 0 || index >= count_) {
        GTFO("CPickList::isItemEnabled - invalid index");
        return 0;
    }
    return index < flagCount_ ? enabledFlags_[index] : 1;
}

void CPickList::setItemHotKey(int index, int key) {
    if (index < 0 || index >= count_) {
        GTFO("CPickList::setItemHotKey - invalid index");
        return;
    }
    if (index >= hotKeyCount_) {
        if (key == -1) return;
        growToCover(hotKeys_, hotKeyCount_, count_, -1);
    }
    hotKeys_[index] = key;
}

int CPickList::getItemHotKey(int index) const {
    if (index < 0 || index >= count_) {
        GTFO("CPickList::getItemHotKey - invalid index");
        return -1;
    }
    return index < hotKeyCount_ ? hotKeys_[index] : -1;
}

namespace {

// Opens a place at index in an array covering `covered` entries (it grows by one).
void openPlace(int*& values, int& covered, int index, int fill) {
    if (index >= covered) return;  // beyond the array: the defaults apply
    void* grown = std::realloc(values, static_cast<std::size_t>(covered + 1) * sizeof(int));
    if (!grown) {
        GTFO("Out of memory");
        return;
    }
    values = static_cast<int*>(grown);
    std::memmove(values + index + 1, values + index, static_cast<std::size_t>(covered - index) * sizeof(int));
    values[index] = fill;
    ++covered;
}

void closeRange(int* values, int& covered, int first, int last) {
    if (first >= covered) return;
    if (last >= covered) last = covered - 1;
    std::memmove(values + first, values + last + 1, static_cast<std::size_t>(covered - last - 1) * sizeof(int));
    covered -= last - first + 1;
}

}  // namespace

void CPickList::insert(int index, const char* text) {
    CStrList::insert(index, text);
    openPlace(enabledFlags_, flagCount_, index, 1);
    openPlace(hotKeys_, hotKeyCount_, index, -1);
}

void CPickList::remove(int first, int last) {
    if (first < 0 || last >= count_ || last < first) {
        GTFO("CStrList::remove - invalid range");
        return;
    }
    closeRange(enabledFlags_, flagCount_, first, last);
    closeRange(hotKeys_, hotKeyCount_, first, last);
    CStrList::remove(first, last);
}

void CPickList::swap(int i, int j) {
    CStrList::swap(i, j);
    if (i == j) return;
    if (i >= flagCount_ || j >= flagCount_) {
        if (isItemEnabled(i) != isItemEnabled(j)) growToCover(enabledFlags_, flagCount_, count_, 1);
    }
    if (i < flagCount_ && j < flagCount_) std::swap(enabledFlags_[i], enabledFlags_[j]);
    if (i >= hotKeyCount_ || j >= hotKeyCount_) {
        if (getItemHotKey(i) != getItemHotKey(j)) growToCover(hotKeys_, hotKeyCount_, count_, -1);
    }
    if (i < hotKeyCount_ && j < hotKeyCount_) std::swap(hotKeys_[i], hotKeys_[j]);
}

void CPickList::sort(int first, int last) {
    if (first >= last) return;
    if (first < 0 || last >= count_) {
        GTFO("CStrList::sort - invalid range!");
        return;
    }
    if (first >= flagCount_ && first >= hotKeyCount_) {
        CStrList::sort(first, last);
        return;
    }
    // Flags or hot keys cover the range: a bubble sort that moves them with their entries.
    for (int end = last; end > first; --end)
        for (int i = first; i < end; ++i)
            if (strcasecmp(entries_[i], entries_[i + 1]) > 0) swap(i, i + 1);
}

void CPickList::clear() {
    CStrList::clear();
    std::free(enabledFlags_);
    std::free(hotKeys_);
    enabledFlags_ = hotKeys_ = nullptr;
    flagCount_ = hotKeyCount_ = 0;
}

const char* CPickList::nextColumn(const char* text, char* out, int outSize) {
    int n = 0;
    while (*text && *text != '\t') {
        if (n < outSize - 1) out[n++] = *text;
        ++text;
    }
    if (outSize > 0) out[n] = 0;
    return *text == '\t' ? text + 1 : text;
}

void CPickList::getColumnText(char* out, int outSize, int index, int column) const {
    if (outSize > 0) out[0] = 0;
    const char* at = get(index);
    if (!at) return;
    for (int k = 0; k < column; ++k) {
        const char* tab = std::strchr(at, '\t');
        if (!tab) return;
        at = tab + 1;
    }
    nextColumn(at, out, outSize);
}

int CPickList::pick(const char*, int, int) { return -1; }
