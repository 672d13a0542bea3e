/*
 * Lays text fields out on the receiver's character grid, edits them with the mouse and draws them
 * with blinking and underlines. A field needs its owner before it has a size, as the cell size
 * comes from the receiver's display; its length and cell may be set earlier and take effect then.
 * Mouse tracking turns the pointer into a cell index, which both the character stepping and the
 * drawing use. The blink timer, the button-repeat state and the text flags are shared by the
 * fields, so drawing code clears the inverse flag when it is done.
 */
#include "ui/gps/gpsfield.h"

#include <cstring>

#include "ui/gps/gpsfont.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"
#include "core/sim/situation.h"
#include "support/gtfo.h"

namespace {
// Text is lit for the first 1.0 s of the cycle and dark for the remaining 0.2 s.
constexpr float kBlinkCycle = 1.2f;
constexpr float kBlinkLit = 1.0f;
float blinkTimer = 0.0f;

// Indexed by a field's kind, so the order of the rows is fixed. The order within a row is the
// stepping order, and the ends join up.
const char* const kCharacterSets[4] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
    "0123456789",
};

// Only one field is held at a time, so the repeat state is shared.
struct SRepeat {
    // Seconds the button has been held, less the intervals already used up by repeats.
    float accumulated = 0.0f;
    float interval = 0.4f;
    int count = 0;
};
// Reset on button down, so a new press never inherits the speed reached by the last one.
SRepeat fieldRepeat;
constexpr float kFirstRepeat = 1.0f;
constexpr int kRepeatsBeforeFaster = 6;

void checkOwner(const CKLN89GPSRadio* receiver) {
    if (!receiver) GTFO_AT("ui/gpsfield", 0, "ERROR: CKLN89GPSRadio *owner == NULL");
}

// Without a situation no time passes, so a held button does not repeat.
float frameStep() { return situation ? situation->getFrameSeconds() : 0.0f; }
}  // namespace

// Wraps by subtraction to keep the remainder: 1.1 plus 0.2 gives 1.3, which becomes 0.1. A step
// longer than a cycle is taken off in several rounds, and a negative result is held to 0.
void advanceGPSBlink(float seconds) {
    blinkTimer += seconds;
    while (blinkTimer >= kBlinkCycle) blinkTimer -= kBlinkCycle;
    if (blinkTimer < 0.0f) blinkTimer = 0.0f;
}
bool gpsBlinkOn() { return blinkTimer < kBlinkLit; }
float gpsBlinkTime() { return blinkTimer; }
// Stored without wrapping; a time of 1.2 or more reads as dark until the next advance brings it
// into range.
void setGPSBlinkTime(float seconds) { blinkTimer = seconds; }

bool gpsLargeDisplay(const CKLN89GPSRadio& gps) { return gps.displaySize() == CKLN89GPSRadio::kLargeDisplay; }
int gpsCellWidth(const CKLN89GPSRadio& gps) { return gpsLargeDisplay(gps) ? kGPSLargeGlyphWidth : kGPSSmallGlyphWidth; }
int gpsCellHeight(const CKLN89GPSRadio& gps) {
    return gpsLargeDisplay(gps) ? kGPSLargeGlyphHeight : kGPSSmallGlyphHeight;
}

// ---- CGPSComponentBase ----

void CGPSComponentBase::setOwner(CKLN89GPSRadio* receiver) {
    checkOwner(receiver);
    owner = receiver;
}

int CGPSComponentBase::columnToX(int n) const { return owner ? n * gpsCellWidth(*owner) : 0; }
int CGPSComponentBase::rowToY(int n) const { return owner ? n * gpsCellHeight(*owner) : 0; }

// Cells are given as row then column, but positions as x then y, so the two swap here.
void CGPSComponentBase::moveToCell(int row, int column) { setPosition(columnToX(column), rowToY(row)); }

void CGPSComponentBase::underlineCells(const CDrawSurface& surface, int cellRow, int cellColumn, int count) const {
    if (!owner) return;
    const int width = gpsCellWidth(*owner);
    // The line lies on the first pixel row below the cell: for row 2 on the large display that is
    // y = 54. Dots are 2 pixels apart there and adjacent on the small display.
    const int y = (cellRow + 1) * gpsCellHeight(*owner);
    const int stride = gpsLargeDisplay(*owner) ? 2 : 1;
    for (int px = cellColumn * width + 1; px < (cellColumn + count) * width; px += stride) surface.plot(px, y);
}

// ---- CGPSPageField ----

void CGPSPageField::setOwner(CKLN89GPSRadio* receiver) {
    checkOwner(receiver);
    owner = receiver;
    // Lengths and cells set before there was an owner had no layout, so it is done now.
    layOut();
}

// A kind outside 0 to 3 falls back to letters, digits and space.
const char* CGPSPageField::characterSet() const { return kCharacterSets[kind >= 0 && kind < 4 ? kind : 1]; }

// Erases the text, so the length must be set before the text. The limit of 15 leaves room for the
// terminator in the 16-character buffer.
void CGPSPageField::setLength(int n) {
    length = n < 0 ? 0 : n > kMaxLength ? kMaxLength : n;
    clearText();
    layOut();
}

void CGPSPageField::setCell(int newRow, int newColumn) {
    row = newRow;
    column = newColumn;
    layOut();
}

void CGPSPageField::layOut() {
    if (!owner) return;
    // A small-display cell is 9 pixels high, below a container's default least size.
    setMinimumSize(1, 1);
    setPosition(columnToX(column), rowToY(row));
    setSize(length * gpsCellWidth(*owner), gpsCellHeight(*owner));
}

// Pads with spaces up to the length, so the text has a character for each cell; length must be
// within 0 to 15 for the terminator to fit.
void CGPSPageField::clearText() {
    std::memset(text_, ' ', static_cast<std::size_t>(length));
    text_[length] = 0;
}

// Null gives a blank field and 0. "ZLV" in a field of 5 becomes "ZLV" and two spaces and answers
// 3; longer text is cut off.
int CGPSPageField::setFieldText(const char* newText) {
    clearText();
    int copied = 0;
    if (newText)
        while (copied < length && newText[copied]) {
            text_[copied] = newText[copied];
            ++copied;
        }
    // A negative cursor matches no cell, so nothing is marked as under the pointer until the mouse
    // is tracked again.
    cursor = kCursorSetByProgram;
    return copied;
}

const char* CGPSPageField::getText(char* buffer, std::size_t size) const {
    if (!buffer || size == 0) return nullptr;
    std::strncpy(buffer, text_, size - 1);
    buffer[size - 1] = 0;
    return buffer;
}

// The x just past the last cell: column 11 with 4 cells of 14 pixels ends at 210.
int CGPSPageField::endX() const { return owner ? gpsCellWidth(*owner) * column + gpsCellWidth(*owner) * length : 0; }

void CGPSPageField::trackMouse() {
    int width = 0, height = 0;
    getSize(width, height);
    const int px = (situation ? situation->mouseX : 0) - absX();
    const int py = (situation ? situation->mouseY : 0) - absY();
    if (owner && px >= 0 && py >= 0 && px < width && py < height) {
        hover = 1;
        // With cells 14 pixels wide, a pointer 30 pixels into the field is on cell 2. The bounds
        // test above keeps the result below length.
        cursor = px / gpsCellWidth(*owner);
    } else {
        hover = 0;
        cursor = kCursorOutside;
    }
}

// Steps the cell under the pointer and does nothing if the pointer is outside.
void CGPSPageField::nextCharacter() {
    trackMouse();
    if (cursor < 0 || cursor >= length) return;
    const char* set = characterSet();
    const char before = text_[cursor];
    const char stepped = static_cast<char>(before + 1);
    // The next character code is tried first, so A becomes B. Zero is ruled out because strchr
    // would find the set's terminator.
    if (stepped && std::strchr(set, stepped)) {
        text_[cursor] = stepped;
        return;
    }
    // Where codes and set part ways, the set's order decides: Z goes to 0. The last character, or
    // one not in the set, goes to the first.
    const char* at = before ? std::strchr(set, before) : nullptr;
    text_[cursor] = at && at[1] ? at[1] : set[0];
}

void CGPSPageField::previousCharacter() {
    trackMouse();
    if (cursor < 0 || cursor >= length) return;
    const char* set = characterSet();
    const char before = text_[cursor];
    const char* at = before ? std::strchr(set, before) : nullptr;
    // The first character, or one not in the set, wraps to the last.
    text_[cursor] = at && at != set ? at[-1] : set[std::strlen(set) - 1];
}

const CDrawSurface& CGPSPageField::pageSurface() const {
    if (parent) return *parent;
    return *this;
}

void CGPSPageField::recordMouse(SMouseNotice& mouse) {
    // Stored before the command goes out, so that code reacting to the click finds this notice and
    // not the one before.
    lastMouse = mouse;
    if (mouse.isClick() && owner) owner->command(kGPSFieldClick);
}

void CGPSPageField::mouseNotice(SMouseNotice& mouse) { recordMouse(mouse); }

void CGPSPageField::draw() {
    setBrightColour();
    if (owner && gpsLargeDisplay(*owner)) trackMouse();
}

void CGPSPageField::drawTextAt(const CDrawSurface& surface, const char* cells) const {
    gpsDigitTextDraw(surface, row, column, cells);
}

void CGPSPageField::drawCells(const CDrawSurface& surface, const char* cells, int count) const {
    for (int j = 0; j < count && cells[j]; ++j) {
        // Blinking applies to the cell under the pointer, or to all cells with blinkAll. With the
        // pointer on cell 2, only that cell vanishes in the dark phase, while its underline stays.
        const bool special = j == cursor || blinkAll;
        const bool shown = !special || !(hover || blinkAll) || gpsBlinkOn();
        if (shown) gpsDigitCharDraw(surface, row, column + j, static_cast<unsigned char>(cells[j]));
        if (special && !blinkAll) underlineCells(surface, row, column + j, 1);
    }
}

void CGPSPageField::drawHoverBlinking(const char* shown) {
    if (!owner) return;
    const CDrawSurface& surface = pageSurface();
    setBrightColour();
    if (gpsLargeDisplay(*owner)) trackMouse();
    if (inverse) gpsTextFlags |= kGPSTextInverse;
    if (hover) {
        if (gpsBlinkOn()) drawTextAt(surface, shown);
        underlineCells(surface, row, column, length);
    } else {
        drawTextAt(surface, shown);
    }
    // The flags are shared with other text drawing, so inverse must not outlast this field.
    gpsTextFlags &= static_cast<std::uint8_t>(~kGPSTextInverse);
}

// ---- CGPSStringField ----

CGPSStringField::CGPSStringField() {
    kind = 1;
    clearText();
}

// The notice is recorded before the enabled test, so a disabled field still reports clicks but its
// text can't be changed.
void CGPSStringField::mouseNotice(SMouseNotice& mouse) {
    recordMouse(mouse);
    if (!isEnabled()) return;
    if (mouse.isButtonDown()) {
        trackMouse();
        fieldRepeat = SRepeat{};
        if (mouse.isRightDown())
            nextCharacter();
        else if (mouse.isLeftDown())
            previousCharacter();
        return;
    }
    int width = 0, height = 0;
    getSize(width, height);
    // The notice is compared with the field's own x and y, so its coordinates are taken as
    // relative to the parent.
    const bool inside = mouse.x >= x && mouse.y >= y && mouse.x < x + width && mouse.y < y + height;
    if (!mouse.isDrag() || !inside) return;
    fieldRepeat.accumulated += frameStep();
    // The first repeat comes after more than 1.0 s. Taking off the 0.4 s interval then leaves
    // about 0.6, so the next follows some 0.4 s later.
    if (fieldRepeat.accumulated <= kFirstRepeat) return;
    if (mouse.isLeftDrag())
        previousCharacter();
    else if (mouse.isRightDrag())
        nextCharacter();
    fieldRepeat.accumulated -= fieldRepeat.interval;
    // From the seventh repeat on the interval is halved each time: 0.2, 0.1 and so on. One notice
    // makes at most one step, which limits the speed.
    if (++fieldRepeat.count > kRepeatsBeforeFaster) fieldRepeat.interval *= 0.5f;
}

void CGPSStringField::draw() {
    if (!owner) return;
    const CDrawSurface& surface = pageSurface();
    if (!isEnabled()) {
        setDimColour(*owner);
        drawTextAt(surface, text_);
        return;
    }
    // Drawn before the bright colour is set, so the brighter mark under the pointed cell goes over
    // this dim line. On the large display, hover here is still the value from before this draw's
    // tracking.
    if (hover) {
        setDimColour(*owner);
        underlineCells(surface, row, column, length);
    }
    setBrightColour();
    if (gpsLargeDisplay(*owner)) trackMouse();
    if (inverse) gpsTextFlags |= kGPSTextInverse;
    char shown[kTextSize];
    // Underscores go into a copy, so a blank field shows its cells while its text remains blank
    // for isBlank and trimmedText.
    if (isBlank()) {
        std::memset(shown, '_', static_cast<std::size_t>(length));
        shown[length] = 0;
    } else {
        std::memcpy(shown, text_, sizeof shown);
    }
    drawCells(surface, shown, length);
    gpsTextFlags &= static_cast<std::uint8_t>(~kGPSTextInverse);
}

void CGPSStringField::fillWithHyphens() {
    std::memset(text_, '-', static_cast<std::size_t>(length));
    text_[length] = 0;
}

void CGPSStringField::blankAfterCursor() {
    // A negative cursor, outside or set by program, leaves the text alone instead of blanking all
    // of it.
    if (cursor < 0) return;
    for (int j = cursor + 1; j < length; ++j) text_[j] = ' ';
}

// Includes the cursor's cell and turns hyphens into spaces: "AB-D" with the cursor on cell 2 gives
// "AB" and a space. A negative cursor gives an empty string.
void CGPSStringField::textUpToCursor(char* out) const {
    int j = 0;
    for (; cursor >= 0 && j <= cursor && j < length; ++j) out[j] = text_[j] == '-' ? ' ' : text_[j];
    out[j] = 0;
}

void CGPSStringField::trimmedText(char* out) const {
    std::memcpy(out, text_, kTextSize);
    // Only trailing spaces go; those inside the text stay, and a blank field gives an empty
    // string.
    for (int j = static_cast<int>(std::strlen(out)) - 1; j >= 0 && out[j] == ' '; --j) out[j] = 0;
}

bool CGPSStringField::isAllHyphens() const {
    for (int j = 0; j < length; ++j)
        if (text_[j] != '-') return false;
    return true;
}

// Reads to the terminator, so a field of length 0 is blank too.
bool CGPSStringField::isBlank() const {
    for (const char* c = text_; *c; ++c)
        if (*c != ' ') return false;
    return true;
}

// ---- CGPSBlinkField ----

void CGPSBlinkField::mouseNotice(SMouseNotice& mouse) {
    recordMouse(mouse);
    if (mouse.isButtonDown()) pressed = 1;
}

void CGPSBlinkField::draw() {
    if (!owner) return;
    const CDrawSurface& surface = pageSurface();
    setBrightColour();
    if (gpsLargeDisplay(*owner)) trackMouse();
    if (inverse) gpsTextFlags |= kGPSTextInverse;
    if (!isEnabled()) {
        setDimColour(*owner);
        drawTextAt(surface, text_);
    } else if (hover || blinkAll) {
        if (gpsBlinkOn()) drawTextAt(surface, text_);
        if (hover) underlineCells(surface, row, column, length);
    } else {
        drawTextAt(surface, text_);
    }
    gpsTextFlags &= static_cast<std::uint8_t>(~kGPSTextInverse);
    // A press lasts until the end of the next draw, so it must be read before then.
    pressed = 0;
}
