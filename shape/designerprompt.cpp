/*
 * Asks the designer's questions on a cleared text screen and shows its notices and boxes. The
 * three variadic box functions hand their arguments to one helper, which formats the text once and
 * picks the box by kind, or falls back to a plain notice while gEdFont is null.
 */
#include "shape/designerprompt.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "shape/designer.h"
#include "shape/edtools.h"
#include "ui/toolkit/uifonts.h"

bool designerAsk(const char* prompt, char* out, int maximum) {
    designerClearScreen();
    out[0] = 0;
    return designerPrompt(prompt, out, maximum, 0) && out[0] != 0;
}

bool designerAskBelow(const char* prompt, char* out, int maximum) {
    designerClearScreen();
    designerText(0, 0, prompt);
    out[0] = 0;
    return designerPrompt("", out, maximum, kDesignerRowHeight) && out[0] != 0;
}

int designerAskKey(const char* prompt) {
    designerClearScreen();
    designerText(0, 0, prompt);
    return designerWaitKeyUpper();
}

void designerNotice(const char* text) {
    designerClearScreen();
    designerMessage(text, 0);
}

// A missing number or comma ends the list, and what was read so far stays: "1, 2.5 ,x" stores 1
// and 2.5 and returns 2.
int readNumberList(const char* text, float* numbers, int max) {
    int count = 0;
    const char* p = text;
    while (count < max) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        if (end == p) break;
        numbers[count++] = value;
        p = end;
        while (*p == ' ' || *p == '\t') ++p;
        if (*p != ',') break;
        ++p;
    }
    return count;
}

namespace {

enum class EBox { status, message, error };

void showBox(EBox kind, const char* format, va_list args) {
    char text[kEdTextSize];
    std::vsnprintf(text, sizeof text, format, args);
    if (!gEdFont) {
        if (kind != EBox::status) designerNotice(text);
        return;
    }
    // The text is already formatted, so it goes in as an argument to "%s"; a percent sign in it
    // would otherwise be taken as a new conversion.
    if (kind == EBox::status) gEdTools->showStatus("%s", text);
    if (kind == EBox::message) gEdTools->showMessage("%s", text);
    if (kind == EBox::error) gEdTools->showError("%s", text);
}

}  // namespace

void designerStatusBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    showBox(EBox::status, format, args);
    va_end(args);
}

void designerMessageBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    showBox(EBox::message, format, args);
    va_end(args);
}

void designerErrorBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    showBox(EBox::error, format, args);
    va_end(args);
}
