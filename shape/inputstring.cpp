#include "shape/inputstring.h"

#include <cstring>
#include <memory>
#include <string>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/models/keystate.h"
#include "engine/bitfont.h"
#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "platform/clipboard.h"
#include "shape/edtools.h"
#include "support/translate.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"

namespace {

std::unique_ptr<std::string> privateClipboard;

bool isPrintableCharacter(unsigned char c) { return c >= 32 && c != 127; }

// Typed characters a field takes: the code page's printable ones.
bool isTypedPrintable(int c) { return c >= 32 && c != 127 && (c < 128 || c >= 160); }

constexpr int kEntryHome = 71, kEntryLeft = 75, kEntryRight = 77, kEntryEnd = 79;
constexpr int kEntryInsert = 82, kEntryDelete = 83;
constexpr int kEntryTab = 15, kEntryX = 45, kEntryC = 46, kEntryV = 47;
constexpr int kEntryLeftShift = 42, kEntryRightShift = 54;
constexpr int kEntryEnter = 13, kEntryEsc = 27, kEntryBackspace = 8;

}  // namespace

void putClipboardText(const char* text) {
    if (!text) text = "";
    platform::putClipboardText(text);
    if (!privateClipboard) privateClipboard = std::make_unique<std::string>();
    *privateClipboard = text;
}

const char* clipboardCopy() { return privateClipboard ? privateClipboard->c_str() : nullptr; }

void freeClipboardCopy() { privateClipboard.reset(); }

void CInputString::start(const char* initial, int maximumSize, bool hide) {
    maximum = maximumSize < kMaxMaximum ? maximumSize : kMaxMaximum;
    if (maximum < 1) maximum = 1;
    hidden = hide ? 1 : 0;
    length = 0;
    if (initial) {
        while (length < maximum - 1 && initial[length]) {
            text[length] = initial[length];
            ++length;
        }
    }
    text[length] = 0;
    cursor = length;
    anchor = 0;
}

void CInputString::deleteRange(int from, int to) {
    if (from < 0) from = 0;
    if (to > length) to = length;
    if (from >= to) return;
    std::memmove(text + from, text + to, static_cast<std::size_t>(length - to + 1));
    length -= to - from;
    if (length < cursor) cursor = length;
}

void CInputString::deleteSelection() {
    if (anchor < cursor) {
        deleteRange(anchor, cursor);
        cursor = anchor;
    } else if (cursor < anchor) {
        deleteRange(cursor, anchor);
        anchor = cursor;
    }
}

void CInputString::copySelection() {
    // A hidden field holds a password: it never leaves the field.
    if (hidden || anchor == cursor) return;
    const int from = std::max(0, std::min(anchor, cursor));
    const int to = std::min(length, std::max(anchor, cursor));
    if (from >= to) return;
    putClipboardText(std::string(text + from, text + to).c_str());
}

void CInputString::insertCharacter(int c) {
    if (cursor < maximum - 1) {
        if (length < maximum - 1) ++length;
        // In a full field the last character drops off the end.
        for (int i = length - 1; i > cursor; --i) text[i] = text[i - 1];
        text[cursor] = static_cast<char>(c);
        ++cursor;
    }
    text[length] = 0;
    anchor = cursor;
}

void CInputString::typeCharacter(int c) {
    if (anchor != cursor) deleteSelection();
    insertCharacter(c);
}

void CInputString::backspace() {
    if (cursor > 0) {
        --cursor;
        deleteRange(cursor, cursor + 1);
    }
    anchor = cursor;
}

void CInputString::paste() {
    std::string system;
    if (platform::getClipboardText(system)) {
        if (!privateClipboard) privateClipboard = std::make_unique<std::string>();
        *privateClipboard = system;
    }
    if (privateClipboard) {
        for (const char* p = privateClipboard->c_str(); *p; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c >= 128) break;
            if (isPrintableCharacter(c)) insertCharacter(c);
        }
    }
    anchor = cursor;
}

void CInputString::handleKeys() {
    bool moved = false;
    if (gEdTools->isEditKeyPressed(kEntryLeft)) {
        if (cursor > 0) --cursor;
        moved = true;
    }
    if (gEdTools->isEditKeyPressed(kEntryRight)) {
        if (cursor < length) ++cursor;
        moved = true;
    }
    if (gEdTools->isEditKeyPressed(kEntryHome)) {
        cursor = 0;
        moved = true;
    }
    if (gEdTools->isEditKeyPressed(kEntryEnd)) {
        cursor = length;
        moved = true;
    }
    const bool ctrl = isEitherControlDown();
    const bool shift = keyState->isDown(kEntryLeftShift) || keyState->isDown(kEntryRightShift);
    if (!ctrl && shift) {
        if (gEdTools->isEditKeyPressed(kEntryInsert)) {
            deleteSelection();
            paste();
        }
        if (gEdTools->isEditKeyPressed(kEntryDelete)) {
            copySelection();
            deleteSelection();
        }
    } else if (!ctrl) {
        if (moved) anchor = cursor;
        if (gEdTools->isEditKeyPressed(kEntryDelete)) {
            if (anchor == cursor)
                deleteRange(cursor, cursor + 1);
            else
                deleteSelection();
        }
    } else {
        if (CEditorTools::wasPressed(kEntryX)) {
            copySelection();
            deleteSelection();
        }
        if (gEdTools->isEditKeyPressed(kEntryInsert)) copySelection();
        if (CEditorTools::wasPressed(kEntryC)) copySelection();
        if (CEditorTools::wasPressed(kEntryV)) {
            deleteSelection();
            paste();
        }
        if (gEdTools->isEditKeyPressed(kEntryDelete)) deleteSelection();
        // The characters typed with Ctrl are not text.
        clearKeyBuffer();
    }
}

int CInputString::calcX(int position) const {
    if (position <= 0 || !gEdFont) return 0;
    if (position > length) position = length;
    if (hidden) return gEdFont->textWidth(std::string(static_cast<std::size_t>(position), '*').c_str());
    return gEdFont->textWidth(std::string(text, text + position).c_str());
}

void CInputString::draw(int x, int y) {
    gEdTools->refreshMetrics();
    const int lh = gEdTools->lineHeight();
    if (anchor != cursor) {
        const int a = calcX(anchor), b = calcX(cursor);
        edFillRect(x + std::min(a, b), y, x + std::max(a, b), y + lh, edColors[kEdInputSelection]);
    }
    CMini3D::setAlpha(1.0f);
    if (hidden)
        edText(x, y, std::string(static_cast<std::size_t>(length), '*').c_str(), edColors[kEdInputText]);
    else
        edText(x, y, text, edColors[kEdInputText]);
    // The caret shows for 262,144 ticks and hides for as many.
    if (readTicks() & (1u << 18)) edVLine(x + calcX(cursor), y, y + lh, edColors[kEdInputCaret]);
}

// ---- the dialogs ----

namespace {

// Centres a window of this width at this top, as the entry dialogs open theirs.
void openEntryWindow(int width, int top, const char* title) {
    const int W = xSize, H = ySize;
    gEdTools->openWindow((W - width) / 2, top, W - (W - width) / 2, H - top, title, 0);
}

}  // namespace

int editString(const char* prompt, char* buffer, int bufferSize, int flags, int hidden) {
    flushKeyboard();
    gEdTools->refreshMetrics();
    CBitFont& f = *gEdFont;
    const int W = xSize, H = ySize;
    const int lh = gEdTools->lineHeight(), mh = f.tallestGlyph, sw = f.charWidth(' ');
    CInputString field;
    field.start((flags & 1) && buffer ? buffer : nullptr, bufferSize, hidden != 0);

    int width = 4 * W / 5;
    if (prompt) width = std::max(width, f.textWidth(prompt) + 2 * sw);
    const int top = (H - lh - mh - H / 80 - 2 * (H / 96)) / 2;
    openEntryWindow(width, top, prompt);
    const int cl = clipLeft, ct = clipTop, cr = clipRight, cb = clipBottom;

    const int bw = f.textWidth("Cancel") + W / 40, g = W / 128;
    const int m = (cl + cr - g) / 2, n = (cl + cr + g) / 2;
    CEdButton ok, cancel;
    ok.setText("OK");
    ok.left = m - bw + 1;
    ok.right = m + 1;
    cancel.setText("Cancel");
    cancel.left = n;
    cancel.right = n + bw;
    ok.top = cancel.top = cb + 1 - H / 80 - mh;
    ok.bottom = cancel.bottom = cb + 1;
    int focus = 0;
    const int savedMask = keyCodeMask;
    keyCodeMask = 511;

    int result = -1;
    while (result < 0) {
        gEdTools->runPass(1, [&] {
            field.draw(cl, ct);
            ok.draw(focus == 0);
            cancel.draw(focus == 1);
        });
        if (CEditorTools::wasPressed(kEntryTab)) focus ^= 1;
        if (CEditorTools::appQuitting()) {
            result = 0;
            break;
        }
        while (result < 0 && isKeyWaiting()) {
            const int c = CEditorTools::getTypedKey();
            if (c == kEntryEsc)
                result = 0;
            else if (c == kEntryEnter)
                result = focus == 0 ? 1 : 0;
            else if (c == kEntryBackspace)
                field.backspace();
            else if (isTypedPrintable(c))
                field.typeCharacter(c);
        }
        if (result >= 0) break;
        field.handleKeys();
        if (ok.update()) result = 1;
        if (result < 0 && cancel.update()) result = 0;
        if (CEditorTools::capture() == &cancel) focus = 1;
        if (CEditorTools::capture() == &ok) focus = 0;
    }
    if (result == 1 && buffer && bufferSize > 0) std::memcpy(buffer, field.text, static_cast<std::size_t>(field.length) + 1);
    gEdTools->endDialog(savedMask);
    return result;
}

int inputString(const char* prompt, char* buffer, int bufferSize, int flags) {
    return editString(prompt, buffer, bufferSize, flags, 0);
}

int inputInteger(const char* prompt, int* value, int checkRange, int minimum, int maximum, int flags) {
    char text[32] = {};
    if ((flags & 1) && value) std::snprintf(text, sizeof text, "%d", *value);
    for (;;) {
        if (!editString(prompt, text, 30, 1, 0)) return 0;
        int number = 0;
        const bool read = std::sscanf(text, "%d", &number) == 1;
        if (read && (!checkRange || (minimum <= number && number <= maximum))) {
            if (value) *value = number;
            return 1;
        }
        if (read)
            gEdTools->showError("Please enter a valid integer between %d and %d.", minimum, maximum);
        else
            gEdTools->showError("Please enter a valid integer.");
    }
}

int inputNumber(const char* prompt, float* value, int checkRange, float minimum, float maximum, int flags) {
    char text[32] = {};
    if ((flags & 1) && value) std::snprintf(text, sizeof text, "%g", static_cast<double>(*value));
    for (;;) {
        if (!editString(prompt, text, 30, 1, 0)) return 0;
        float number = 0;
        const bool read = std::sscanf(text, "%f", &number) == 1;
        if (read && (!checkRange || (minimum <= number && number <= maximum))) {
            if (value) *value = number;
            return 1;
        }
        if (read)
            gEdTools->showError("Please enter a valid number between %g and %g.", static_cast<double>(minimum),
                                static_cast<double>(maximum));
        else
            gEdTools->showError("Please enter a valid number.");
    }
}

int inputVector(const char* prompt, double* vector, int flags) {
    char text[64] = {};
    if ((flags & 1) && vector) std::snprintf(text, sizeof text, "%g,%g,%g", vector[0], vector[1], vector[2]);
    for (;;) {
        if (!editString(prompt, text, 40, 1, 0)) return 0;
        double v[3] = {};
        if (std::sscanf(text, "%lf%*[ ,]%lf%*[ ,]%lf", &v[0], &v[1], &v[2]) == 3) {
            if (vector) std::copy(v, v + 3, vector);
            return 1;
        }
        gEdTools->showError("Please enter a valid vector.");
    }
}

void completeFileName(const char* typed, const char* extension, char* out, int outSize) {
    if (outSize <= 0) return;
    std::string name = typed ? typed : "";
    if (name.find('.') == std::string::npos) {
        const std::string ext = extension ? extension : "";
        if (!ext.empty() && ext[0] != '.') name += '.';
        name += ext;
    }
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::snprintf(out, static_cast<std::size_t>(outSize), "%s", name.c_str());
}

int askFileName(const char* title, const char* folder, const char* extension, char* buffer, int bufferSize,
                int flags) {
    if (!folder) folder = "";
    gEdTools->refreshMetrics();
    CBitFont& f = *gEdFont;
    const int H = ySize;
    const int lh = gEdTools->lineHeight(), cw = gEdTools->charWidth(), sw = f.charWidth(' ');
    int width = 30 * cw;
    if (title) width = std::max(width, f.textWidth(title) + 2 * sw);
    openEntryWindow(width, (H - 2 * lh) / 2, title);
    const int cl = clipLeft, ct = clipTop;
    CInputString field;
    field.start((flags & 1) && buffer ? buffer : nullptr, 20, false);
    const int savedMask = keyCodeMask;
    keyCodeMask = 511;

    bool confirmed = false;
    for (;;) {
        presentOverFrame([&] {
            gEdTools->paintWindow();
            for (int i = 0; i < field.length; ++i)
                field.text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(field.text[i])));
            if (*folder) {
                const std::string line = std::string(translateText("Directory: ")) + folder;
                edText(cl, ct, line.c_str(), edColors[kEdFileNameText]);
            }
            const char* label = translateText("Filename: ");
            edText(cl, ct + lh, label, edColors[confirmed ? kEdFileNameConfirmed : kEdFileNameText]);
            field.draw(cl + f.textWidth(label), ct + lh);
        });
        if (confirmed) break;
        bool cancelled = CEditorTools::appQuitting();
        while (!cancelled && !confirmed && isKeyWaiting()) {
            const int c = CEditorTools::getTypedKey();
            if (c == kEntryEsc) {
                cancelled = true;
            } else if (c == kEntryEnter) {
                if (field.length == 0) continue;
                char done[CInputString::kCapacity];
                completeFileName(field.text, extension, done, CInputString::kMaxMaximum);
                std::strcpy(field.text, done);
                field.length = field.cursor = field.anchor = static_cast<int>(std::strlen(done));
                confirmed = true;
                flushKeyboard();
            } else if (c == kEntryBackspace) {
                field.backspace();
            } else if (isTypedPrintable(c) && c != '\\' && c != ':' && !std::isspace(c)) {
                field.typeCharacter(c);
            }
        }
        if (cancelled) {
            if (buffer && bufferSize > 0) buffer[0] = 0;
            gEdTools->endDialog(savedMask);
            flushAllFonts();
            CMini3D::presentFrame();
            return 0;
        }
        if (!confirmed) field.handleKeys();
    }
    // The caller's buffer bounds the answer: a name that does not fit is cut.
    if (buffer && bufferSize > 0) std::snprintf(buffer, static_cast<std::size_t>(bufferSize), "%s", field.text);
    gEdTools->endDialog(savedMask);
    return 1;
}
