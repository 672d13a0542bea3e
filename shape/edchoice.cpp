/*
 * Puts a question to the user with a row of buttons in a modal window and waits for the pick.
 * askChoice strips the hot-key marks from the captions, sizes the window around them, then loops
 * over keys and buttons until something answers, and returns the index or -1. The two fixed
 * questions format their text, send their captions through askFixed to askChoice on gEdTools, and
 * turn the index into their own answer codes. gEdFont and gEdTools must be set up beforehand.
 */
#include <algorithm>
#include <cstdarg>
#include <string>
#include <vector>

#include "engine/bitfont.h"
#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "core/models/keystate.h"
#include "shape/edtools.h"
#include "shape/strlist.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/winmain.h"

namespace {
constexpr int kScanTab = 15;
constexpr int kScanEsc = 1;
constexpr int kScanLeftShiftKey = 42;
constexpr int kScanRightShiftKey = 54;
constexpr int kTypedEnter = 13;
constexpr int kTypedEsc = 27;

int upperOf(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
}  // namespace

int CEditorTools::askChoice(const char* question, CStrList* choices) {
    if (!choices || choices->count() == 0) return -1;
    refreshMetrics();
    if (!question) question = "";
    CBitFont& f = *gEdFont;
    const int n = choices->count();

    // The carets come out of the entries in place; the character after one is the hot key.
    std::vector<std::string> texts;
    // Zero stands for no hot key. "Yes to ^All" becomes "Yes to All" with 'A' as its key; a caret
    // at the very end is removed and leaves the zero.
    std::vector<int> hotKeys(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        std::string text = choices->get(i);
        const std::size_t caret = text.find('^');
        if (caret != std::string::npos) {
            text.erase(caret, 1);
            if (caret < text.size()) hotKeys[static_cast<std::size_t>(i)] = static_cast<unsigned char>(text[caret]);
        }
        texts.push_back(text);
    }
    // The caller's own list is rewritten without carets, so a second call with the same list would
    // find no hot keys.
    choices->clear();
    for (const std::string& text : texts) choices->add(text.c_str());

    const int W = xSize, H = ySize;
    const int mh = f.tallestGlyph, sw = f.charWidth(' ');
    // The buttons share one width, that of the widest caption, with "Cancel" as the least it can
    // be.
    int bw = f.textWidth("Cancel") + W / 40;
    for (const std::string& text : texts) bw = std::max(bw, f.textWidth(text.c_str()) + W / 40);
    const int contentWidth = (n - 1) * (W / 128 - 2) + n * bw + 1;
    const int contentHeight = H / 80 + mh - 1;
    int width = std::max(f.textWidth(question), contentWidth);
    width = std::max(width, f.textWidth(question) + 2 * sw);
    const int height = contentHeight;
    const int left = (W - width) / 2, top = (H - height) / 2;
    openWindow(left, top, W - left, H - top, question, 0);

    const int cl = clipLeft, cr = clipRight, cb = clipBottom;
    const int offset = (cr - cl - contentWidth + 1) / 2;
    std::vector<CEdButton> buttons(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        CEdButton& b = buttons[static_cast<std::size_t>(j)];
        b.setText(texts[static_cast<std::size_t>(j)].c_str());
        b.hotKey = hotKeys[static_cast<std::size_t>(j)];
        b.left = cl + offset + j * (bw + W / 128 - 1);
        b.right = b.left + bw;
        b.top = cb - H / 80 - mh + 1;
        b.bottom = cb + 1;
    }

    flushKeyboard();
    const int savedMask = keyScanMask;
    keyScanMask = 511;
    int focus = 0;
    bool answered = false;
    int answer = -1;
    auto answerWith = [&](int value) {
        answer = value;
        answered = true;
    };
    while (!answered) {
        if (wasPressed(kScanTab)) {
            const bool shift = keyState->isDown(kScanLeftShiftKey) || keyState->isDown(kScanRightShiftKey);
            // Adding n - 1 steps back without going negative: with three buttons, focus 0 and
            // Shift down give (0 + 2) % 3 = 2.
            focus = shift ? (focus + n - 1) % n : (focus + 1) % n;
        }
        if (appQuitting()) answerWith(-1);
        // The queue is read to its end even after an answer, and a later answer in the same pass
        // replaces an earlier one.
        while (isKeyWaiting()) {
            const int key = getTypedKeyUpper();
            if (key == kTypedEnter) {
                answerWith(focus);
            } else if (key == kTypedEsc) {
                answerWith(-1);
            } else {
                for (int j = 0; j < n; ++j) {
                    const int hot = buttons[static_cast<std::size_t>(j)].hotKey;
                    if (!hot) break;
                    if (upperOf(hot) == key) answerWith(j);
                }
            }
        }
        if (wasPressed(kScanEsc)) answerWith(-1);
        for (int j = 0; j < n; ++j) {
            CEdButton& b = buttons[static_cast<std::size_t>(j)];
            if (b.update()) answerWith(j);
            // The button that holds the capture takes the focus, so a following Enter answers with
            // that button.
            if (capture() == &b) focus = j;
        }
        runPass(1, [&] {
            for (int j = 0; j < n; ++j) buttons[static_cast<std::size_t>(j)].draw(j == focus);
        });
    }
    endDialog(savedMask);
    return answer;
}

namespace {
int askFixed(const char* format, va_list args, std::initializer_list<const char*> texts) {
    char question[kEdTextSize];
    formatEdText(question, format, args);
    CStrList choices;
    for (const char* text : texts) choices.add(text);
    return gEdTools->askChoice(question, &choices);
}
}  // namespace

int CEditorTools::askYesNo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int index = askFixed(format, args, {"^Yes", "^No"});
    va_end(args);
    // Index 0 is Yes. No (1) and a cancelled dialog (-1) both come back as 0, so the caller can't
    // tell them apart.
    return index == 0 ? 1 : 0;
}

int CEditorTools::askYesAllCancel(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int index = askFixed(format, args, {"^Yes", "Yes to ^All", "^No", "^Cancel"});
    va_end(args);
    // The values follow the caption order above. Esc gives index -1, which fails the range test
    // below and so ends as -1, the same as Cancel.
    static constexpr int kAnswers[4] = {1, 2, 0, -1};
    return index >= 0 && index < 4 ? kAnswers[index] : -1;
}
