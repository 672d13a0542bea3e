// The editor toolkit's one-line text field, its clipboard, and the modal entry dialogs over it.
#pragma once

class CInputString {
public:
    static constexpr int kCapacity = 300;
    static constexpr int kMaxMaximum = 299;

    CInputString() = default;
    // Starts the field: maximum (cut to 299) counts the terminator; the start text (null for
    // none) is copied up to it and selected as a whole, the cursor at its end.
    void start(const char* initial, int maximumSize, bool hide);

    void deleteRange(int from, int to);
    void deleteSelection();
    // Puts the selection on the clipboard; a hidden field copies nothing.
    void copySelection();
    // Inserts the clipboard's text at the cursor.
    void paste();
    // Cursor, selection and clipboard keys for one pass.
    void handleKeys();
    // Pixel offset of a character position.
    int calcX(int position) const;
    void draw(int x, int y);

    // A typed character: the selection goes, then the character goes in at the cursor.
    void typeCharacter(int c);
    // Backspace removes the character before the cursor, selection or not.
    void backspace();

    char text[kCapacity] = {};
    int maximum = kMaxMaximum;
    int length = 0;
    int cursor = 0;
    int anchor = 0;
    int hidden = 0;

private:
    void insertCharacter(int c);
};

// ---- the entry dialogs (modal; 1 when accepted, 0 when cancelled) ----
// Free text into buffer (bufferSize counts the terminator, at most 299 used). Flags bit 0:
// start with the buffer's text. The buffer is untouched when cancelled.
int editString(const char* prompt, char* buffer, int bufferSize, int flags, int hidden);
int inputString(const char* prompt, char* buffer, int bufferSize, int flags);
// Asked again, with a message, until the text reads as a number (within the range when
// checkRange). Flags bit 0: the field starts with the current value.
int inputInteger(const char* prompt, int* value, int checkRange, int minimum, int maximum, int flags);
int inputNumber(const char* prompt, float* value, int checkRange, float minimum, float maximum, int flags);
// Three numbers separated by any run of blanks and commas.
int inputVector(const char* prompt, double* vector, int flags);
// A file name of at most 19 characters, upper case, with the extension added when it has no
// dot. The answer is cut to bufferSize; cancelling empties the buffer. Flags bit 0: start
// with the buffer's text.
int askFileName(const char* title, const char* folder, const char* extension, char* buffer, int bufferSize,
                int flags);
template <int N>
int askFileName(const char* title, const char* folder, const char* extension, char (&buffer)[N], int flags) {
    return askFileName(title, folder, extension, buffer, N, flags);
}
// The name askFileName answers for a typed text: upper case, and without a dot the extension
// (preceded by a dot unless it begins with one). Cut to outSize.
void completeFileName(const char* typed, const char* extension, char* out, int outSize);

// ---- the clipboard ----
// Puts the text (null counts as empty) on the system clipboard and into the toolkit's own
// copy, which pasting falls back on when the system clipboard cannot be reached.
void putClipboardText(const char* text);
// The toolkit's own copy; null before anything was copied or pasted.
const char* clipboardCopy();
// Frees the toolkit's copy (at exit, and for tests).
void freeClipboardCopy();
