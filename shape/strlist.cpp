/*
 * Keeps a growable list of owned C strings and runs a modal pick window over it. The pick list
 * adds two parallel arrays, enabled flags and hot keys, which may cover fewer entries than the
 * list; an entry past their end counts as enabled and without a hot key, so plain lists never
 * allocate them. Each edit has to shift these arrays along with the strings. The window is laid
 * out once, which sets the row, column and page sizes that scrolling, hit tests and drawing divide
 * by. It then alternates update and draw until update returns an entry index or -1; -2 means keep
 * going. Bad arguments and failed allocations go to GTFO and leave the call early.
 */
#include "shape/strlist.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "core/models/keystate.h"
#include "engine/bitfont.h"
#include "engine/draw2d.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "shape/inputstring.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"
#include "support/gtfo.h"

namespace {

// Null is stored as an empty string, so entries can go to strlen and strcasecmp without a null
// test. The copy comes from malloc and must be released with free; a null result means out of
// memory.
char* copyOfText(const char* text) {
    if (!text) text = "";
    const std::size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

// qsort hands over pointers to the array's elements, so each argument is a pointer to a char
// pointer. Letter case is ignored, so "Wing" and "WING" compare equal and their order after qsort
// is unspecified.
int compareEntries(const void* a, const void* b) {
    return strcasecmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

}  // namespace

// Assignment clears the list first, so this relies on the members already having their empty
// initial values when the body runs.
CStrList::CStrList(const CStrList& other) { *this = other; }

CStrList& CStrList::operator=(const CStrList& other) {
    // Without this test, assigning a list to itself would free the entries it is about to copy.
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

// Sets the capacity to exactly size, never below the entries held. The entry count does not
// change, and a size of 0 is refused even for an empty list.
void CStrList::allocate(int size) {
    if (size < count_) {
        GTFO("CStrList::allocate - Can't shrink list!");
        return;
    }
    if (size <= 0) {
        GTFO("CStrList::allocate - invalid count: %d", size);
        return;
    }
    // The result goes into its own pointer first, because a failed realloc leaves the old array
    // allocated and entries_ must keep pointing at it.
    void* grown = std::realloc(entries_, static_cast<std::size_t>(size) * sizeof(char*));
    if (!grown) {
        GTFO("CStrList::insert - out of memory");
        return;
    }
    entries_ = static_cast<char**>(grown);
    capacity_ = size;
}

// An index equal to the count appends. Later entries move up by one, so indexes a caller holds at
// or after this one shift.
void CStrList::insert(int index, const char* text) {
    if (index < 0 || index > count_) {
        GTFO("CStrList::insert - invalid index");
        return;
    }
    // Grows by 21 places at a time, so a list filled one entry at a time reallocates at 0, 21, 42
    // and so on.
    if (count_ == capacity_) {
        void* grown = std::realloc(entries_, static_cast<std::size_t>(count_ + 21) * sizeof(char*));
        if (!grown) {
            GTFO("CStrList::insert - out of memory");
            return;
        }
        entries_ = static_cast<char**>(grown);
        capacity_ = count_ + 21;
    }
    // Copied before the gap is opened, so running out of memory here leaves the entries as they
    // were.
    char* copy = copyOfText(text);
    if (!copy) {
        GTFO("CStrList::insert - out of memory");
        return;
    }
    // The source and target overlap, hence memmove. With 5 entries and index 2, three pointers
    // move from places 2 to 4 up to 3 to 5.
    std::memmove(entries_ + index + 1, entries_ + index, static_cast<std::size_t>(count_ - index) * sizeof(char*));
    entries_[index] = copy;
    ++count_;
}

void CStrList::append(const CStrList& other) {
    // The number is taken before anything grows, because other may be this very list: appending
    // three entries to themselves copies three and ends with six. The loop reads other.entries_
    // afresh each time, so it also follows an array that allocate has moved.
    const int added = other.count_;
    if (added == 0) return;
    if (count_ + added > capacity_) allocate(count_ + added);
    for (int i = 0; i < added; ++i) {
        char* copy = copyOfText(other.entries_[i]);
        if (!copy) {
            GTFO("CStrList::insert - out of memory");
            return;
        }
        // The count rises with each stored copy, so if a later copy fails the list still describes
        // exactly the entries it owns.
        entries_[count_++] = copy;
    }
}

// Both ends are included. Removing 1 to 2 from five entries frees two strings, moves 5 - 2 - 1 = 2
// pointers down to place 1 and leaves a count of 3. The array keeps its capacity.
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
    // Tested before the range check, so sorting the whole of an empty list, 0 to -1, returns
    // quietly instead of being reported.
    if (first >= last) return;
    if (first < 0 || last >= count_) {
        GTFO("CStrList::sort - invalid range!");
        return;
    }
    std::qsort(entries_ + first, static_cast<std::size_t>(last - first + 1), sizeof(char*), compareEntries);
}

// Only the pointers trade places, so text pointers obtained earlier from get stay valid and follow
// their strings.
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

// Leaves a null array with zero count and capacity, from which insert can start again because
// realloc of null allocates.
void CStrList::clear() {
    for (int i = 0; i < count_; ++i) std::free(entries_[i]);
    std::free(entries_);
    entries_ = nullptr;
    count_ = capacity_ = 0;
}

// An index out of range answers null without raising an error, which getColumnText relies on. The
// pointer belongs to the list and lasts until that entry is set or removed or the list is cleared.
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

// Returns the first match, ignoring letter case, or -1; the whole text must match, not just its
// beginning.
int CStrList::find(const char* text) const {
    if (!text) return -1;
    for (int i = 0; i < count_; ++i)
        if (strcasecmp(entries_[i], text) == 0) return i;
    return -1;
}

void CStrList::copyToClipboard() const {
    // The size is added up first so that the text is allocated once, inside the try. Entries "ab"
    // and "c" need 3 + 2 = 5 characters, which become "ab" and "c" each followed by a newline.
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

// Frees only the two parallel arrays; the base destructor then releases the strings.
CPickList::~CPickList() {
    std::free(enabledFlags_);
    std::free(hotKeys_);
}

namespace {

// A text that is too long leaves the old label in place. Null becomes an empty label, and an empty
// label means the window has no such button: layout, Tab, update and draw all test the first
// character.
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

// Extends one parallel array to the given number of entries and gives the new places the default
// value. With 2 covered and 5 entries, places 2 to 4 are filled. Pointer and count are passed by
// reference since realloc may move the array; on failure both stay as they were.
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
        // An entry past the flags is already enabled, so the array is first allocated when
        // something is disabled.
        if (enabled) return;
        growToCover(enabledFlags_, flagCount_, count_, 1);
    }
    // Stored as 1 or 0 whatever the caller passed, so swap can compare two entries' flags
    // directly.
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
        // -1 stands for no hot key, which is already the answer for an uncovered entry.
        if (key == -1) return;
        growToCover(hotKeys_, hotKeyCount_, count_, -1);
    }
    hotKeys_[index] = key;
    // Stays set even if this key is later taken back with -1; clear resets it. While it is set,
    // letters and digits do not build up the type-ahead text in handleKeys.
    if (key != -1) hotKeysSet_ = true;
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
    // Values from index on move up one place to stay beside their entries: with 4 covered and
    // index 1, three values move and place 1 gets the default.
    std::memmove(values + index + 1, values + index, static_cast<std::size_t>(covered - index) * sizeof(int));
    values[index] = fill;
    ++covered;
}

// Removes the inclusive range first to last from a parallel array that may end before or inside
// it. With 3 covered and 1 to 4 removed, last becomes 2, nothing is left to move and 1 value
// remains covered.
void closeRange(int* values, int& covered, int first, int last) {
    if (first >= covered) return;
    if (last >= covered) last = covered - 1;
    std::memmove(values + first, values + last + 1, static_cast<std::size_t>(covered - last - 1) * sizeof(int));
    covered -= last - first + 1;
}

}  // namespace

void CPickList::insert(int index, const char* text) {
    // The string goes in first, then each array opens a place at the same index, so flags and hot
    // keys stay with the entries they were set for.
    CStrList::insert(index, text);
    openPlace(enabledFlags_, flagCount_, index, 1);
    openPlace(hotKeys_, hotKeyCount_, index, -1);
}

void CPickList::remove(int first, int last) {
    // Checked here as well as in the base class, because closeRange does no checking and would
    // shift the flags for a range that the base then refuses.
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
        // Growing is needed only when the two values differ; two equal values need no exchange.
        // With 2 flags for 5 entries and entry 1 disabled, swapping 1 and 3 grows the flags to 5,
        // and the exchange below then enables 1 and disables 3.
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
    // When neither array reaches into the range, every entry in it has the defaults, so the
    // strings can be sorted alone with qsort. Otherwise the slower sort below is needed; it swaps
    // only when the first text is strictly greater, so equal texts keep their order there.
    if (first >= flagCount_ && first >= hotKeyCount_) {
        CStrList::sort(first, last);
        return;
    }
    // Flags or hot keys cover the range: a bubble sort that moves them with their entries.
    for (int end = last; end > first; --end)
        for (int i = first; i < end; ++i)
            if (strcasecmp(entries_[i], entries_[i + 1]) > 0) swap(i, i + 1);
}

// Drops the flags and hot keys with the strings, otherwise new entries would inherit them by
// position. The button labels are kept.
void CPickList::clear() {
    CStrList::clear();
    std::free(enabledFlags_);
    std::free(hotKeys_);
    enabledFlags_ = hotKeys_ = nullptr;
    flagCount_ = hotKeyCount_ = 0;
    hotKeysSet_ = false;
}

// Copies the text up to the next tab, cut to fit out, and returns the start of the following
// column, or the terminator after the last. A cut column is still skipped whole: "ab", a tab and
// "cd" with outSize 2 gives "a" and returns "cd".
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
    // Cleared first, so an index out of range or a column the entry does not have gives an empty
    // string.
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

// ---- the pick window ----

namespace {

constexpr int kPickEsc = 1, kPickTab = 15, kPickC = 46;
constexpr int kPickHome = 71, kPickUp = 72, kPickPgUp = 73, kPickLeft = 75, kPickRight = 77, kPickEnd = 79,
              kPickDown = 80, kPickPgDn = 81, kPickInsert = 82;
constexpr int kPickLeftShift = 42, kPickRightShift = 54;
constexpr std::uint32_t kDoubleClickTicks = 294912;  // 0.25 s

// The last click on an entry, for double clicks.
std::uint32_t lastClickTicks = 0;
// Shared by all pick windows; layout sets it to -1 so a click in an earlier window can't count as
// the first half of a double click.
int lastClickEntry = -1;

// Division rounded up: 10 entries in rows of 4 need 3 columns. A divisor of zero or less gives 0
// instead of dividing.
int ceilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

// Measures the entries, picks a window size that fits the screen, opens the window, then works out
// the rows and columns again from the space it really got. Has to run before scrolling, hit tests
// or drawing, and also resets the choice, the scroll position and the type-ahead.
void CPickList::layout(const char* title, int windowFlags) {
    gEdTools->refreshMetrics();
    CBitFont& f = *gEdFont;
    const int W = xSize, H = ySize;
    const int lh = gEdTools->lineHeight(), mh = f.tallestGlyph, sw = f.charWidth(' ');

    rowHeight_ = lh + 1;
    margin_ = 8;
    std::fill(std::begin(columnWidths_), std::end(columnWidths_), 0);
    columnCount_ = 1;
    char column[512];
    for (int i = 0; i < count_; ++i) {
        const char* at = entries_[i];
        int k = 0;
        for (;;) {
            // Tested before the width is stored, so k never indexes past columnWidths_.
            if (k == kMaxColumns) {
                GTFO("Too many picklist columns!");
                return;
            }
            // The loop looks for the tab itself, because nextColumn returns an empty string both
            // at the end of the text and before an empty last column.
            const char* tab = std::strchr(at, '\t');
            nextColumn(at, column, sizeof column);
            columnWidths_[k] = std::max(columnWidths_[k], f.textWidth(column));
            ++k;
            if (!tab) break;
            at = tab + 1;
        }
        columnCount_ = std::max(columnCount_, k);
    }
    int sum = 0;
    for (int k = 0; k < columnCount_; ++k) {
        // Every column but the last gets a gap of a fortieth of the screen width, 16 pixels at
        // 640.
        if (k < columnCount_ - 1) columnWidths_[k] += W / 40;
        sum += columnWidths_[k];
    }
    entryWidth_ = sum + 2 * 8;

    // At least one row, at most one per entry, leaving four text lines of the screen free. With a
    // height of 480 and 15-pixel lines, (480 - 60) / 16 gives 26 rows; a list of ten uses ten.
    rows_ = std::clamp((H - 4 * lh) / rowHeight_, 1, std::max(1, count_));
    entryColumns_ = std::clamp((7 * W / 8) / entryWidth_, 1, std::max(1, ceilDiv(count_, rows_)));
    if (forcedColumns_ > 0) entryColumns_ = forcedColumns_;
    // 0 when all entries fit, 1 for a single column that scrolls down, 2 for several columns that
    // scroll sideways. The mode decides which edge gives up room for a bar.
    scrollMode_ = entryColumns_ * rows_ < count_ ? (entryColumns_ == 1 ? 1 : 2) : 0;

    int width = entryWidth_ * entryColumns_ + 8;
    int height = rowHeight_ * rows_ + 6;
    const int vw = W / 48;
    horizontalBarHeight_ = (H * vw / W * 4) / 3;
    if (scrollMode_ == 1) width += vw;
    if (scrollMode_ == 2) height += horizontalBarHeight_;

    const int b = (okText_[0] ? 1 : 0) + (cancelText_[0] ? 1 : 0);
    int bw = f.textWidth("Cancel") + W / 40;
    if (okText_[0]) bw = std::max(bw, f.textWidth(okText_) + W / 40);
    if (cancelText_[0]) bw = std::max(bw, f.textWidth(cancelText_) + W / 40);
    // Width of all buttons with the gaps between them. With no buttons this comes out negative, so
    // it is used only where b is above zero.
    const int bs = b * bw + (W / 128) * (b - 1);
    const int bh = mh + H / 80;
    const int ba = bh + H / 96 + (scrollMode_ == 2 ? H / 96 : 0);
    if (b > 0) {
        width = std::max(width, bs);
        height += ba;
    }
    if (title) width = std::max(width, f.textWidth(title) + 2 * sw);
    const int left = (W - width) / 2, top = (H - height) / 2;
    gEdTools->openWindow(left, top, W - left, H - top, title, windowFlags);

    // Read after the window is open, since the clip rectangle now describes its inside. The sizes
    // asked for above were estimates, and K and L are what is left once bars and buttons are taken
    // off.
    const int cl = clipLeft, ct = clipTop, cr = clipRight, cb = clipBottom;
    int K = cr - cl + 1, L = cb - ct + 1;
    if (scrollMode_ == 1) K -= vw;
    if (scrollMode_ == 2) L -= horizontalBarHeight_;
    ok_.setText(okText_);
    cancel_.setText(cancelText_);
    if (b > 0) {
        // The buttons sit at the bottom right, OK to the left of Cancel. With only one label bs
        // equals bw, so both rectangles fall on the same place and just the labelled one is
        // updated and drawn.
        ok_.top = cancel_.top = cb - bh + 1;
        ok_.bottom = cancel_.bottom = cb - bh + 1 + bh;
        ok_.left = cr - bs + 1;
        ok_.right = cr - bs + bw + 1;
        cancel_.left = cr - bw + 1;
        cancel_.right = cr + 1;
        L -= ba;
    }
    rows_ = std::max(1, L / rowHeight_);
    entryColumns_ = std::max(1, std::min(K / std::max(1, entryWidth_), ceilDiv(count_, rows_)));
    pageSize_ = rows_ * entryColumns_;
    top_ = 0;
    // Each screen column is widened to an equal share of the room: 600 pixels for 3 columns gives
    // 200 each. The lower bound of 1 protects the division in entryAt.
    entryWidth_ = std::max(1, K / entryColumns_);

    // Keys typed before the window opened must not answer it.
    flushKeyboard();
    chosen_ = 0;
    typeAhead_[0] = 0;
    lastClickEntry = -1;
}

void CPickList::scrollToSelection() {
    // Callers may leave the selection out of range, as End and type-ahead do; this brings it back
    // to an entry before the page is moved to show it.
    selection_ = std::clamp(selection_, 0, std::max(0, count_ - 1));
    while (top_ < 0) top_ += rows_;
    while (top_ >= count_ && top_ > 0) top_ -= rows_;
    if (top_ < 0) top_ = 0;
    // A single column scrolls one entry at a time; several columns scroll by a whole column, so
    // entries keep their row on the screen.
    const int step = entryColumns_ == 1 ? 1 : rows_;
    while (selection_ < top_ && top_ > 0) top_ = std::max(0, top_ - step);
    while (selection_ >= top_ + pageSize_) top_ += step;
    // Keeps the last page full: 10 entries in 4 rows stop at a top of 6. With fewer entries than
    // rows this goes negative, which the next line turns into 0.
    if (entryColumns_ == 1) top_ = std::min(top_, count_ - rows_);
    if (top_ < 0) top_ = 0;
}

// Returns -1 to cancel, 0 when Enter accepted an entry and -2 otherwise. The caller acts on -1
// alone; acceptance travels through chosen_, and selection and top may be left out of range for
// scrollToSelection to mend.
int CPickList::handleKeys() {
    if (CEditorTools::wasPressed(kPickEsc)) return -1;
    if (isEitherControlDown()) {
        const bool insert = gEdTools->isEditKeyPressed(kPickInsert);
        const bool c = CEditorTools::wasPressed(kPickC);
        if (insert || c) copyToClipboard();
    }
    if (CEditorTools::wasPressed(kPickTab)) {
        const bool back = keyState->isDown(kPickLeftShift) || keyState->isDown(kPickRightShift);
        // Focus goes round the list (-1), OK (0) and Cancel (1), backwards with Shift, skipping
        // buttons without a label. The list always accepts focus, so three steps are enough at
        // worst.
        for (int step = 0; step < 10; ++step) {
            focus_ = back ? (focus_ == -1 ? 1 : focus_ - 1) : (focus_ == 1 ? -1 : focus_ + 1);
            if ((focus_ == 0 && !okText_[0]) || (focus_ == 1 && !cancelText_[0])) continue;
            break;
        }
    }
    while (isKeyWaiting()) {
        const int c = CEditorTools::getTypedKeyUpper();
        if (c == 13) {
            // Enter cancels when Cancel has the focus; from the list or OK it accepts the
            // selection. On a disabled entry it does nothing and the window stays open.
            if (focus_ == 1) return -1;
            if (selection_ >= 0 && selection_ < count_ && isItemEnabled(selection_)) {
                chosen_ = 1;
                return 0;
            }
            continue;
        }
        if (focus_ != -1) continue;
        // Backspace drops the whole type-ahead text, not just its last letter.
        if (c == 8) {
            typeAhead_[0] = 0;
        } else if (!hotKeysSet_ && std::isalnum(c)) {
            const std::size_t n = std::strlen(typeAhead_);
            if (n < sizeof typeAhead_ - 1) {
                typeAhead_[n] = static_cast<char>(c);
                typeAhead_[n + 1] = 0;
            }
        }
        // Moves to the first entry that does not sort before the typed text, which presumes a
        // sorted list. With Body, Fin and Wing, typing F selects Fin. The search starts at the
        // selection if the text sorts after it, otherwise at the top. When no entry qualifies the
        // selection becomes the count and is clamped to the last entry later.
        if (typeAhead_[0] && count_ > 0) {
            const int from = std::clamp(selection_, 0, count_ - 1);
            int at = strcasecmp(typeAhead_, entries_[from]) > 0 ? from : 0;
            while (at < count_ && strcasecmp(typeAhead_, entries_[at]) > 0) ++at;
            selection_ = at;
        }
    }
    struct Move {
        int key;
        int selection, top;
    };
    // Page keys move the selection and the top together, so the highlight keeps its place on the
    // page. Left and Right move by rows_, which is one screen column.
    const Move moves[] = {
        {kPickUp, -1, 0},           {kPickDown, 1, 0},
        {kPickPgUp, -pageSize_, -pageSize_}, {kPickPgDn, pageSize_, pageSize_},
        {kPickLeft, -rows_, 0},     {kPickRight, rows_, 0},
    };
    for (const Move& m : moves)
        if (gEdTools->isEditKeyPressed(m.key)) {
            selection_ += m.selection;
            top_ += m.top;
            typeAhead_[0] = 0;
        }
    if (gEdTools->isEditKeyPressed(kPickHome)) {
        selection_ = 0;
        typeAhead_[0] = 0;
    }
    if (gEdTools->isEditKeyPressed(kPickEnd)) {
        selection_ = count_;  // clamped to the last entry
        typeAhead_[0] = 0;
    }
    return -2;
}

int CPickList::entryAt(int x, int y) const {
    const int dx = x - clipLeft, dy = y - clipTop;
    // Tested before dividing, because integer division rounds toward zero and a point just left of
    // or above the entries would count as column or row 0.
    if (dx < 0 || dy < 0) return -1;
    const int row = dy / rowHeight_, column = dx / entryWidth_;
    if (row >= rows_ || column >= entryColumns_) return -1;
    // Entries run down each column before the next one: with 10 rows and a top of 20, column 1,
    // row 3 is entry 33.
    const int index = top_ + column * rows_ + row;
    return index < count_ ? index : -1;
}

// One pass of input: returns the chosen index, -1 for cancel or quit, or -2 to go on.
int CPickList::update() {
    scrollToSelection();
    // A choice made in one pass is returned in the next, so a frame is drawn in between with the
    // selection in its chosen colour. If the entry is disabled the choice is dropped and the
    // window carries on.
    if (chosen_) {
        if (isItemEnabled(selection_)) return selection_;
        chosen_ = 0;
    }
    if (CEditorTools::appQuitting() || handleKeys() == -1) return -1;
    // Keys may have moved the selection off the page or the list, so both are mended before the
    // mouse and the drawing use them.
    scrollToSelection();
    selection_ = std::clamp(selection_, top_, std::max(top_, top_ + pageSize_ - 1));
    if (okText_[0]) {
        if (ok_.update()) chosen_ = 1;
        if (CEditorTools::capture() == &ok_) focus_ = 0;
    }
    if (cancelText_[0]) {
        if (cancel_.update()) return -1;
        if (CEditorTools::capture() == &cancel_) focus_ = 1;
    }
    // Runs after the buttons, so a press that one of them has captured is not also taken as a
    // click on the list.
    if ((mouseButtons & 1) && !CEditorTools::capture()) {
        const int index = entryAt(mouseX, mouseY);
        if (index < 0) {
            lastClickEntry = -1;
        } else {
            focus_ = -1;
            selection_ = index;
            mouseButtons &= ~1;  // the click is taken
            const std::uint32_t now = readTicks();
            // Both clicks must fall on the same entry. The tick values are unsigned, so the
            // difference stays right when the counter wraps between them.
            if (lastClickEntry == index && now - lastClickTicks < kDoubleClickTicks) chosen_ = 1;
            lastClickTicks = now;
            lastClickEntry = index;
        }
    }
    return -2;
}

void CPickList::draw() {
    const int cl = clipLeft, ct = clipTop, cb = clipBottom;
    const int H = ySize;
    char column[512];
    for (int i = 0; i < entryColumns_; ++i) {
        for (int r = 0; r < rows_; ++r) {
            const int index = top_ + i * rows_ + r;
            // The last column may be only partly filled, and columns after it are empty.
            if (index >= count_) break;
            const int x = cl + i * entryWidth_, y = ct + r * rowHeight_;
            if (index == selection_) {
                edFillRect(x, y, x + entryWidth_ - 1, y + rowHeight_ - 1,
                           edColors[chosen_ ? kEdPickSelectionChosen : kEdPickSelection]);
                // The dotted outline shows that the keyboard acts on the list; it disappears while
                // a button has the focus.
                if (focus_ == -1) {
                    CDrawSurface::setColor(0, 0, 0);
                    gEdTools->drawDottedRect(x, y, x + entryWidth_ - 1, y + rowHeight_ - 1, 1);
                }
            }
            const std::uint32_t colour = edColors[isItemEnabled(index) ? kEdPickEntry : kEdPickEntryGreyed];
            const char* at = entries_[index];
            int cx = x + margin_;
            // Entries may have fewer columns than the widest one, so drawing stops at the end of
            // the text. The column buffer is as large as the one in layout, so the text drawn is
            // the text measured.
            for (int k = 0; k < columnCount_ && *at; ++k) {
                const char* next = nextColumn(at, column, sizeof column);
                edText(cx, y, column, colour);
                cx += columnWidths_[k];
                at = next;
            }
        }
        if (i > 0) {
            const int x = cl + i * entryWidth_;
            // The dividing line stops above the strip at the bottom that holds the buttons and,
            // when scrolling sideways, the bar.
            const int bottom = cb - H / 80 - (H / 96) * (scrollMode_ == 2 ? 3 : 1) -
                               (scrollMode_ == 2 ? horizontalBarHeight_ : 0) - gEdFont->tallestGlyph;
            edVLine(x, ct, bottom, edColors[kEdPickColumnLines]);
        }
    }
    if (okText_[0]) ok_.draw(focus_ == 0);
    if (cancelText_[0]) cancel_.draw(focus_ == 1);
}

void CPickList::begin(const char* title, int selection, int windowFlags) {
    // Layout goes first: scrollToSelection needs its row and page sizes, and the starting
    // selection may be any number since it is clamped there.
    layout(title, windowFlags);
    focus_ = -1;
    selection_ = selection;
    scrollToSelection();
}

// Runs the window until it is answered and returns the entry's index or -1. An empty list answers
// -1 without opening a window, so update and draw can count on at least one entry.
int CPickList::pick(const char* title, int selection, int windowFlags) {
    gEdTools->refreshMetrics();
    if (count_ == 0) return -1;
    // The key mask is global, so the old value is saved here and handed to endDialog when the loop
    // is over.
    const int savedMask = keyCodeMask;
    keyCodeMask = 511;
    begin(title, selection, windowFlags);
    int result;
    while ((result = update()) == -2) gEdTools->runPass(1, [this] { draw(); });
    gEdTools->endDialog(savedMask);
    return result;
}
