/*
 * Edits one line of text from key and mouse input, draws it, and reads and writes it as a window
 * template. The key bindings call characterTyped or keyTyped, which turn the running control event
 * into a key notice; keyNotice then edits through insertChar or typeKey. Text, caret and mark are
 * the shared state, and updateCaret derives the masked copy and the pixel positions from them, so
 * it follows each change to them. Edits end in a notice whose listener may delete the field, so
 * code that goes on afterwards first checks that the field still exists.
 */
#include "ui/toolkit/textfields.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "engine/drawsurface.h"
#include "ui/toolkit/labels.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"

namespace {

// Scan codes of the key-down table.
constexpr int kScanLeftShift = 0x2A, kScanRightShift = 0x36, kScanLeftControl = 0x1D;
constexpr int kScanEscape = 1, kScanBackspace = 14, kScanTab = 15, kScanEnter = 28, kScanHome = 71, kScanLeft = 75,
              kScanRight = 77, kScanEnd = 79, kScanDelete = 83;
// Keypad Enter: Enter's scan code with the extended bit.
constexpr int kScanKeypadEnter = 0x100 | kScanEnter;
// Half the caret's blink period, in the clock's 1/65536 s after dividing its ticks by 18.
constexpr std::uint32_t kCaretBlinkStep = 16383;

// Reads the key table as it stands now, not the modifier bits in the event's code.
bool textKeyHeld(int scanCode) { return keyDown[scanCode] != 0; }
bool textIsPrintable(int c) { return c >= 0x20 && c <= 0x7E; }
// The cast matters: isspace is undefined for negative values, which a plain char above 0x7F can
// be.
bool textIsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void textUseColour(const SColour& c) { CDrawSurface::setColor(c.r, c.g, c.b); }

// The binding's key is not the field's to keep: the next binding gets it.
void passTextKeyOn() {
    // Clearing handled on the running event lets the search for a binding continue; without a
    // manager or a running event there is nothing to pass on.
    if (controlEventManager)
        if (CControlEvent* event = controlEventManager->currentEvent()) event->handled = 0;
}

// The key event running now, when the field holds the focus; a field that lost it without
// being told (a new window took the keys) lets its bindings go and the key pass.
CControlEvent* textFieldKey(CComponent& field, CZylUIObject& object) {
    // Null tells the caller to do nothing more. In the two refusals below, the event has by then
    // been released for other bindings.
    CControlEvent* event = controlEventManager ? controlEventManager->currentEvent() : nullptr;
    if (!event) return nullptr;
    if (keyboardFocus.get() != &field) {
        if (object.controlManager) object.controlManager->setActive(nullptr);
        event->handled = 0;
        return nullptr;
    }
    // Keys reach only what notices reach: an enabled field that shows.
    if (!field.isEnabled() || !field.isVisible()) {
        event->handled = 0;
        return nullptr;
    }
    return event;
}

SKeyNotice textNotice(CComponent& field, const CControlEvent& event, std::int32_t kind) {
    SKeyNotice key;
    key.target = &field;
    key.kind = kind;
    key.keyCode = static_cast<std::int32_t>(event.code);
    // Filled in for character notices only; a key-down notice is judged by its keyCode.
    if (kind == kKeyCharacter) key.character = static_cast<unsigned char>(event.ch);
    // A key that reaches the key binding came without its character: not a digit being typed.
    key.keypad = 0;
    return key;
}

// Escape, Enter and keypad Enter belong to the window's buttons as well.
bool textKeyGoesOn(std::uint32_t code) {
    // Nine bits are kept so that the extended bit survives: keypad Enter is 0x11C and plain Enter
    // 0x1C, and both must match.
    const int scan = static_cast<int>(code & 0x1FF);
    return scan == kScanEscape || scan == kScanEnter || scan == kScanKeypadEnter;
}

// A key with Control or Alt that is none of the field's editing keys: a command of the window
// or the program (Ctrl+W closing the window), which the field has no use for; it goes on.
bool textKeyIsCommand(std::uint32_t code) {
    // Only the low byte is compared below, so an extended arrow such as 0x14B counts as Left (75,
    // or 0x4B) and stays an editing key even with Control held.
    if (!(code & (kKeyControl | kKeyAlt))) return false;
    switch (static_cast<int>(code & 0xFF)) {
        case kScanLeft:
        case kScanRight:
        case kScanHome:
        case kScanEnd:
        case kScanDelete:
        case kScanBackspace:
        case kScanTab:
        case kScanEnter:
            return false;
        default:
            return true;
    }
}

// Calls `typed` on the field or area the binding is for.
template <class Typed>
void onTextTwin(CEventHandler* target, Typed typed) {
    if (auto* field = dynamic_cast<CZylTextTwin<CTextField>*>(target)) typed(*field);
    if (auto* area = dynamic_cast<CZylTextTwin<CTextArea>*>(target)) typed(*area);
}

int fieldCharacterKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    onTextTwin(target, [](auto& twin) { twin.characterTyped(); });
    return 1;
}

int fieldOtherKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    onTextTwin(target, [](auto& twin) { twin.keyTyped(); });
    return 1;
}

// Leaves the given font set as the shared draw font, because the height can only be asked of the
// current one.
int fieldHeightOfFont(CBitFont* font) {
    setDrawFont(font);
    return CDrawSurface::fontHeight();
}

}  // namespace

void bindTextFieldKeys(CControlManager* manager) {
    // The search for 'TYPE' keeps a second call from adding another pair of bindings, which would
    // type each character twice.
    if (!keyManager || !manager || manager->findEventById(makeTag("TYPE"))) return;
    manager->bindNewKey(makeTag("TYPE"), fieldCharacterKey, keyclass::printable);
    manager->bindNewKey(makeTag("TYPE"), fieldOtherKey, keyclass::invert | keyclass::printable);
}

// Goes through keyNotice instead of calling insertChar, so the checks for target, handled and
// printable characters apply here too.
void typeTextFieldCharacter(CTextField& field, CZylUIObject& object) {
    CControlEvent* event = textFieldKey(field, object);
    if (!event) return;
    SKeyNotice key = textNotice(field, *event, kKeyCharacter);
    field.keyNotice(key);
}

// ---- CTextField ----

CTextField::CTextField(const char* widgetName) {
    setName("TextField");
    backColour[0] = backColour[1] = backColour[2] = 255;
    blinkTime = readTicks();
    caretHeight = fieldHeightOfFont(font);
    caretBottom = caretHeight + 2;
    applyTheme(widgetName, kCurrentTheme);
}

// The caret's top, caretBottom - caretHeight, is 2 in both cases. With a font 10 high, a field 20
// high gets bottom 12 and height 10; a field 12 high gets bottom 10 and height 8. Needs the
// current height and font, so it runs after either changes.
void CTextField::caretMetrics() {
    const int lineHeight = fieldHeightOfFont(font);
    caretHeight = lineHeight;
    caretBottom = lineHeight + 2;
    if (caretBottom >= height - 1) {
        caretBottom = height - 2;
        caretHeight = height - 4;
    }
}

// Measures in the current draw font, so callers set the field's font first. A password is measured
// by its asterisks, which requires maskedText to be up to date.
int CTextField::shownWidth(int n) const {
    const std::string& shown = shownText();
    n = std::clamp(n, 0, static_cast<int>(shown.size()));
    return CDrawSurface::textWidth(shown.substr(0, static_cast<std::size_t>(n)).c_str());
}

// After false, the caller must not touch any member. Callers that ignore the result do nothing
// more with the field.
bool CTextField::tell(std::uint32_t event) {
    CComponentGuard guard(this);
    notice(this, event, 0);
    return guard.alive;
}

void CTextField::setMaxLength(int n) {
    n = std::max(n, 0);
    if (n == maxLength) return;
    maxLength = n;
    // A copy, because setFieldText assigns to the very string it would be reading from. Raising
    // the limit also passes through here and sends 'tset', though no character changes.
    const std::string old = text;
    setFieldText(old.c_str());
}

void CTextField::setFieldText(const char* newText) {
    // strnlen looks at no more than maxLength characters, so a longer source is never read to its
    // end.
    text.assign(newText ? newText : "", newText ? strnlen(newText, static_cast<std::size_t>(maxLength)) : 0);
    // Caret and mark are kept where they still fit: with both at 8 and a new text of 3 characters,
    // both end at 3.
    updateCaret();
    tell(kNoticeTextSet);
}

// The two may come in either order, and no notice is sent.
void CTextField::setSelection(int newCaret, int newMark) {
    caret = std::clamp(newCaret, 0, length());
    mark = std::clamp(newMark, 0, length());
    updateCaret();
}

void CTextField::getSelection(int& end, int& start) const {
    end = std::max(caret, mark);
    start = std::min(caret, mark);
}

void CTextField::typeChar(int character, int keyCode) {
    if (!isEnabled()) return;
    if (textIsPrintable(character))
        insertChar(character);
    else
        typeKey(keyCode);
}

void CTextField::typeKey(int keyCode) {
    const int end = length();
    switch (keyCode) {
        case kScanLeft:
            if (textKeyHeld(kScanLeftShift)) {
                // With Shift only the mark moves; the caret is the fixed end of the selection.
                mark = std::max(mark - 1, 0);
            } else if (textKeyHeld(kScanLeftControl)) {
                while (caret >= 0 && !(caret < end && textIsSpace(text[static_cast<std::size_t>(caret)]))) --caret;
                // Without a space on the way the loop runs to -1: in "abc" from caret 3 it passes
                // 2, 1 and 0, and is brought back to 0 here.
                caret = std::max(caret, 0);
                mark = caret;
            } else {
                caret = std::max(caret - 1, 0);
                mark = caret;
            }
            updateCaret();
            return;
        case kScanRight:
            if (textKeyHeld(kScanLeftShift)) {
                mark = std::min(mark + 1, end);
            } else if (textKeyHeld(kScanLeftControl)) {
                while (caret < end && !textIsSpace(text[static_cast<std::size_t>(caret)])) ++caret;
                mark = caret;
            } else {
                caret = std::min(caret + 1, end);
                mark = caret;
            }
            updateCaret();
            return;
        case kScanHome:
            caret = mark = 0;
            updateCaret();
            return;
        case kScanEnd:
            caret = mark = end;
            updateCaret();
            return;
        case kScanDelete:
            if (caret < end) deleteSelection();
            return;
        case kScanBackspace:
            if (caret <= 0 && mark == caret) return;
            // Stepping back first makes deleteSelection remove the character now at the caret:
            // "abc" with caret 3 goes to 2 and loses the "c". An existing selection is deleted as
            // it is.
            if (mark == caret) mark = --caret;
            deleteSelection();
            return;
        case kScanTab: {
            const bool shift = textKeyHeld(kScanLeftShift) || textKeyHeld(kScanRightShift);
            // The focus moves only if the listener left the field alive. Shift is passed as
            // `forward`, which walks the child indices upwards.
            if (tell(kNoticeTextEntered)) focusNextField(shift);
            return;
        }
        case kScanEnter:
            tell(kNoticeTextEntered);
            return;
        default:
            return;
    }
}

void CTextField::insertChar(int character) {
    const bool numeric = (character >= '0' && character <= '9') || character == '.' || character == '-';
    if (numericOnly && !numeric) return;
    // The selection is about to be replaced, so it does not count: with a limit of 5, "hello"
    // takes no character, but with 2 characters selected the length counts as 3 and one is
    // accepted.
    if (length() - std::abs(mark - caret) >= maxLength) return;
    if (mark != caret) {
        // deleteSelection sends 'delt', and its listener may delete the field. Typing over a
        // selection therefore sends 'delt' twice, once for the deletion and once for the
        // insertion.
        CComponentGuard guard(this);
        deleteSelection();
        if (!guard.alive) return;
    }
    // The listener may also have changed the text, so the caret is held to it again before it
    // serves as an insert position.
    caret = std::clamp(caret, 0, length());
    text.insert(text.begin() + caret, static_cast<char>(character));
    mark = ++caret;
    updateCaret();
    tell(kNoticeTextEdited);
}

void CTextField::updateCaret() {
    // Rebuilt before anything is measured, since shownWidth reads the masked copy for a password.
    maskedText.clear();
    if (password) maskedText.assign(text.size(), '*');
    setDrawFont(font);
    caret = std::clamp(caret, 0, length());
    if (mark > length() || mark < 0) mark = caret;
    caretX = std::max(shownWidth(caret), 0);
    // A width of 1 stands for no selection; draw tests for it.
    selectionWidth = 1;
    // Negative when the mark is left of the caret. With characters 6 wide, caret 3 and mark 1 give
    // 6 - 18 = -12. The 2 pixels of left margin are added to caretX only afterwards, so they do
    // not enter the difference.
    if (mark != caret) selectionWidth = shownWidth(mark) - caretX;
    caretX += 2;
}

void CTextField::deleteSelection() {
    if (mark == caret && caret >= length()) return;
    const int from = std::clamp(std::min(caret, mark), 0, length());
    // Without a selection the range is the one character at the caret. With caret 4 and mark 1,
    // "abcdef" loses indices 1 to 3 and becomes "aef", with the caret at 1.
    const int to = mark == caret ? from + 1 : std::clamp(std::max(caret, mark), 0, length());
    text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    caret = mark = from;
    updateCaret();
    tell(kNoticeTextEdited);
}

// The 2 is the margin the text is drawn with. With characters 6 wide the edges lie at 2, 8 and 14,
// so x 9 gives index 2: a point inside a character yields the index after it.
int CTextField::indexAtX(int px, int) {
    setDrawFont(font);
    for (int i = 0; i < length(); ++i)
        if (shownWidth(i) + 2 >= px) return i;
    return length();
}

void CTextField::setPassword(bool flag) {
    password = flag ? 1 : 0;
    // Asterisks and letters differ in width, so the caret and selection positions must be measured
    // anew.
    updateCaret();
}

void CTextField::focusNextField(bool forward) {
    CContainer* const holder = getParent();
    if (!holder) return;
    const int count = holder->childCount();
    int self = -1;
    for (int i = 0; i < count && self < 0; ++i)
        if (holder->childAt(i) == this) self = i;
    if (self < 0) return;
    // Every other child once, starting next to this one, the field itself last.
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the backward index from going negative, as step is at most count.
        // With 4 children and self 1, backward visits 0, 3, 2, 1.
        const int at = forward ? (self + step) % count : (self - step + count) % count;
        auto* next = dynamic_cast<CTextField*>(holder->childAt(at));
        if (!next || !next->isEnabled()) continue;
        next->setSelection(0, next->length());
        holder->takeFocus(next);
        return;
    }
}

void CTextField::setSize(int newWidth, int newHeight) {
    // The base class goes first, because caretMetrics reads the new height.
    CComponent::setSize(newWidth, newHeight);
    caretMetrics();
}

void CTextField::setBounds(int left, int top, int right, int bottom) {
    CComponent::setBounds(left, top, right, bottom);
    caretMetrics();
}

void CTextField::setFont(CBitFont* textFont) {
    CComponent::setFont(textFont);
    caretMetrics();
    // A new font changes the character widths as well as the height, so the horizontal positions
    // are measured again.
    updateCaret();
}

void CTextField::draw() {
    if (isEnabled()) {
        drawArtwork(this);
    } else {
        textUseColour(disabledFill);
        fillRect(0, 0, width - 1, height - 1);
        drawBorder(this, 0, 0, 0, 0);
    }
    const std::uint32_t now = readTicks();
    // Unsigned subtraction gives the right interval even when the tick counter wraps. The caret
    // flips once at least 16384 * 18 = 294912 ticks have passed, about a quarter of a second, and
    // only when the field is drawn.
    if ((now - blinkTime) / 18 > kCaretBlinkStep) {
        caretOn = caretOn ? 0 : 1;
        blinkTime = now;
    }
    const bool active = isEnabled() && focused;
    if (active && selectionWidth != 1) {
        textUseColour(selectionColour);
        // min and max put the corners in order, since selectionWidth is negative for a mark left
        // of the caret. The band is filled before the text so that the letters stay on top.
        fillRect(std::min(caretX, caretX + selectionWidth), caretBottom - caretHeight,
                 std::max(caretX, caretX + selectionWidth), caretBottom);
    }
    // Inside the right edge: a text too long for the field is cut there.
    const CDrawSurface textArea(0, 0, std::max(width - 2, 0), height, this);
    setDrawFont(font);
    textUseColour(textColour);
    textArea.drawText(2, 2, shownText().c_str());
    if (active && selectionWidth == 1 && caretOn) {
        textUseColour(caretColour);
        drawLine(caretX, caretBottom, caretX, caretBottom - caretHeight);
    }
}

void CTextField::mouseNotice(SMouseNotice& mouse) {
    // Mouse selection works only in the field that already holds the focus; this method does not
    // take it.
    if (!mouse.isFor(this) || keyboardFocus.get() != this) return;
    const int i = indexAtX(mouse.x - x, mouse.y - y);
    if (mouse.isButtonDown()) {
        // A press with Left Shift keeps the caret and moves just the mark, extending the selection
        // to the point.
        if (!textKeyHeld(kScanLeftShift)) caret = i;
        mark = i;
        updateCaret();
    } else if (mouse.isDrag()) {
        mark = i;
        updateCaret();
    } else if (mouse.isDoubleClick()) {
        // Starts from the whole text and narrows to the spaces around the index: in "one two
        // three" index 5 gives caret 4 and mark 7, selecting "two".
        caret = 0;
        mark = length();
        // indexAtX may return the length, which is no character, hence the min; for an empty text
        // j starts at -1 and the loop is skipped.
        for (int j = std::min(i, length() - 1); j >= 0; --j)
            if (textIsSpace(text[static_cast<std::size_t>(j)])) {
                caret = j + 1;
                break;
            }
        for (int k = i; k < length(); ++k)
            if (textIsSpace(text[static_cast<std::size_t>(k)])) {
                mark = k;
                break;
            }
        updateCaret();
    }
}

void CTextField::keyNotice(SKeyNotice& key) {
    if (key.target != this || key.handled) return;
    if (key.kind == kKeyDown) {
        if (key.numLock && key.keypad) return;  // its character follows
        key.handled = 1;
        // The low byte drops the extended bit, so both sets of arrow keys reach the same case. The
        // notice counts as handled even if typeKey has no use for the key.
        typeKey(key.keyCode & 0xFF);
    } else if (key.kind == kKeyCharacter && textIsPrintable(key.character)) {
        key.handled = 1;
        insertChar(key.character);
    }
}

const char* CTextField::getText(char* buffer, std::size_t size) const {
    // Copies the real text, also while asterisks are shown; shownText is for drawing and
    // measuring.
    return copyWidgetText(text.c_str(), buffer, size);
}

void CTextField::updateCursor() {
    if (!isEnabled() || !desktop) {
        CComponent::updateCursor();
        return;
    }
    desktop->cursor.set(kIBeamCursorFile, 4, 8);
}

void CTextField::loadPieces() {
    CComponent::loadPieces();
    artworkColour(*this, "FILLDISABLED", disabledFill);
    artworkColour(*this, "HILITE", selectionColour);
    artworkColour(*this, "TEXT", textColour);
    artworkColour(*this, "CARET", caretColour);
}

// ---- CTextArea ----

CTextArea::CTextArea(const char* widgetName) : CTextField(widgetName) {}

void CTextArea::draw() { CTextField::draw(); }

// ---- CZylTextField ----

CZylTextField::CZylTextField(CContainer* parent) : CZylTextTwin("TextField") {
    addTo(parent, makeTag("?edt"));
    // Size before centring, which depends on it. At font height + 2 the caret is always shortened
    // by caretMetrics.
    setSize(75, fieldHeightOfFont(font) + 2);
    centerWindow(parent, this);
}

CZylTextField::CZylTextField(CStream& stream, CContainer* parent) : CZylTextTwin("TextField") {
    addTo(parent, makeTag("?edt"));
    // Read in this class's own constructor body, where virtual calls already reach its handleTag;
    // from a base class constructor they would not.
    readFrom(stream, 1);
}

CZylTextField::CZylTextField(int px, int py, int newWidth, int newHeight, CContainer* parent, const char* idText)
    : CZylTextTwin("TextField") {
    addTo(parent, idText ? idFromLine(idText) : makeTag("?edt"));
    setPosition(px, py);
    setSize(newWidth, newHeight);
}

void CZylTextField::keyTyped() {
    CControlEvent* event = textFieldKey(*this, *this);
    if (!event) return;
    // Copied because the event may be gone once keyNotice returns.
    const std::uint32_t code = event->code;
    if (textKeyIsCommand(code)) {
        passTextKeyOn();
        return;
    }
    SafePtr<CComponent> alive(this);
    SKeyNotice key = textNotice(*this, *event, kKeyDown);
    // Sets handled on the local notice only; the control event itself goes on solely through
    // passTextKeyOn.
    keyNotice(key);
    // The field may be gone with its binding; the event manager then ends the search.
    if (alive && textKeyGoesOn(code)) passTextKeyOn();
}

int CZylTextField::handleTag(const char* tagText, CStream& stream) {
    std::int32_t value = 0;
    switch (makeTag(tagText)) {
        case makeTag("chrs"):
            stream.readInt(value);
            // Applied at once, so text read earlier is cut to the limit here; a negative limit
            // becomes 0.
            setMaxLength(value);
            return kHandled;
        case makeTag("numb"):
            stream.readInt(value);
            numericOnly = value != 0 ? 1 : 0;
            return kHandled;
        case makeTag("pass"):
            stream.readInt(value);
            setPassword(value != 0);
            return kHandled;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
}

void CZylTextField::writeBody(CStream& stream) {
    // The tags written after the base class's part are the ones handleTag reads back; a new one
    // needs a case there, or it falls to the base class.
    CZylUIObject::writeBody(stream);
    stream.writeTag("pass", nullptr);
    stream.writeInt(password ? 1 : 0);
    stream.writeTag("chrs", nullptr);
    stream.writeInt(maxLength);
    stream.writeTag("numb", nullptr);
    stream.writeInt(numericOnly ? 1 : 0);
}

// ---- CZylTextArea ----

CZylTextArea::CZylTextArea(CContainer* parent) : CZylTextTwin("TextArea") {
    addTo(parent, makeTag("?edt"));
    // Room for four lines, 48 pixels with a font 10 high, although the text is still drawn as one.
    setSize(75, 4 * fieldHeightOfFont(font) + 8);
    centerWindow(parent, this);
}

CZylTextArea::CZylTextArea(CStream& stream, CContainer* parent) : CZylTextTwin("TextArea") {
    addTo(parent, makeTag("?edt"));
    readFrom(stream, 1);
}

void CZylTextArea::keyTyped() {
    CControlEvent* event = textFieldKey(*this, *this);
    if (!event) return;
    // Tested before keyNotice, so Enter never sends 'tent' from here, while Tab still does.
    // Nothing is read after keyNotice, so the area needs no SafePtr as CZylTextField does.
    if (textKeyGoesOn(event->code) || textKeyIsCommand(event->code)) {
        passTextKeyOn();
        return;
    }
    SKeyNotice key = textNotice(*this, *event, kKeyDown);
    keyNotice(key);
}

