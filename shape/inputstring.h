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

// ---- the clipboard ----
// Puts the text (null counts as empty) on the system clipboard and into the toolkit's own
// copy, which pasting falls back on when the system clipboard cannot be reached.
void putClipboardText(const char* text);
// The toolkit's own copy; null before anything was copied or pasted.
const char* clipboardCopy();
// Frees the toolkit's copy (at exit, and for tests).
void freeClipboardCopy();
