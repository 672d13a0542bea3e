// The designer's plain-text screens: a line prompt or a one-key question at the top of a
// cleared frame, and a message that waits for a key.
#pragma once


// Clears the frame and reads a line of at most maximum characters after the prompt on row 0.
// False for Esc or an empty answer (out is then empty).
bool designerAsk(const char* prompt, char* out, int maximum);
template <int N>
bool designerAsk(const char* prompt, char (&out)[N]) {
    return designerAsk(prompt, out, N - 1);
}
// The prompt on row 0 and the line read on row 1.
bool designerAskBelow(const char* prompt, char* out, int maximum);
template <int N>
bool designerAskBelow(const char* prompt, char (&out)[N]) {
    return designerAskBelow(prompt, out, N - 1);
}
// Clears the frame, shows the prompt on row 0 and returns the next key, upper-cased.
int designerAskKey(const char* prompt);
// Clears the frame first.
void designerNotice(const char* text);
// The number of numbers read from text separated by commas (at most max).
int readNumberList(const char* text, float* numbers, int max);

// The toolkit's boxes once its font is loaded; before that a message or an error is a text
// screen waiting for a key and a status shows nothing.
void designerStatusBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
void designerMessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
void designerErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
