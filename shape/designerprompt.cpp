#include "shape/designerprompt.h"

#include <cctype>
#include <cstdlib>

#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "engine/text2d.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

bool designerAsk(const char* prompt, char* out, int maximum) {
    clearFrameBuffer();
    out[0] = 0;
    const int key = inputString(out, maximum, 0, 0, prompt);
    if (key == 27) out[0] = 0;
    return key != 27 && out[0] != 0;
}

bool designerAskBelow(const char* prompt, char* out, int maximum) {
    clearFrameBuffer();
    drawText(prompt, 0, 0);
    out[0] = 0;
    const int key = inputString(out, maximum, 0, kDesignerRow, "");
    if (key == 27) out[0] = 0;
    return key != 27 && out[0] != 0;
}

int designerAskKey(const char* prompt) {
    clearFrameBuffer();
    drawText(prompt, 0, 0);
    showScreen();
    flushKeyboard();
    const int key = waitKey();
    return std::toupper(key & 0xFF);
}

void designerHitKey(const char* text, int row) {
    drawText(text, 0, row);
    showScreen();
    flushKeyboard();
    waitKey();
}

void designerNotice(const char* text) {
    clearFrameBuffer();
    designerHitKey(text, 0);
}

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
