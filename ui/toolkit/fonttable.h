// The toolkit font table: the fonts of the UI font set under the four-character tags by which
// window templates choose them, in a fixed order (the UI editor lists them by index). The
// records point at the set's fonts and own none of them.
#pragma once
#include <cstddef>
#include <cstdint>

class CBitFont;

struct SUIFontEntry {
    CBitFont* font = nullptr;
    const char* name = nullptr;  // shown to users
    std::uint32_t tag = 0;
};

// Fills the table afresh from the fonts the set's slots hold now; the 'deff' record comes
// first and is every UI object's default font.
void buildUIFontTable();
// Empties the table and frees its storage; before the set's fonts are deleted.
void clearUIFontTable();

// The font of the first record whose tag is exactly those four characters; null for none.
CBitFont* findUIFont(const char* tagText);
// The font of the first record with the tag; null for none.
CBitFont* findUIFontByTag(std::uint32_t tag);
// The 'deff' record's font; null while the table is empty.
CBitFont* defaultUIFont();
// The tag of the first record holding the font as text; four zero bytes when none does.
char* uiFontTag(const CBitFont* font, char (&buffer)[5]);
// The records in order, for the UI editor's font list; null past the last.
const SUIFontEntry* uiFontAt(int index);
