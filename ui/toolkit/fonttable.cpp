/*
 * Holds the font records in one growable array kept in file-level variables and searches it from
 * the front, so the first match wins. Building copies the font pointers found in the slots at that
 * moment; when a slot changes, the table has to be built again.
 */
#include "ui/toolkit/fonttable.h"

#include <cstdlib>
#include <cstring>

#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

namespace {

struct SBuiltInFont {
    std::uint32_t tag;
    const char* name;
    // The address of the font variable, not its value, so this constant list can exist before any
    // font is loaded.
    CBitFont** slot;
};

const SBuiltInFont kBuiltInUIFonts[] = {
    {makeTag("deff"), "Default", &uiFontSmal},      {makeTag("mono"), "Mono", &uiFontMono},
    {makeTag("mn12"), "Mono 12", &uiFontMo12},      {makeTag("digi"), "Digital", &uiFontDigi},
    {makeTag("dg13"), "Digital 13", &uiFontDg13},   {makeTag("micr"), "Micro", &uiFontMicr},
    {makeTag("tiny"), "Tiny", &uiFontTiny},         {makeTag("tath"), "Tall-thin", &uiFontTall},
    {makeTag("Esml"), "Small E", &uiFontEsml},      {makeTag("Emic"), "Micro E", &uiFontEmic},
    {makeTag("Etin"), "Tiny E", &uiFontEtin},       {makeTag("Etlt"), "Tall-thin E", &uiFontEtlt},
    {makeTag("butn"), "Buttons", &uiFontButn},
};

// Grows by this many records when full.
constexpr int kUIFontTableStep = 16;

SUIFontEntry* uiFontRecords = nullptr;
int uiFontRecordCount = 0;
int uiFontRecordRoom = 0;

void appendUIFont(const SUIFontEntry& entry) {
    // The first append allocates 16 records, which the 13 built-in fonts fit into; a 17th record
    // would move everything to an array of 32.
    if (uiFontRecordCount == uiFontRecordRoom) {
        const int room = uiFontRecordRoom + kUIFontTableStep;
        auto* grown = new SUIFontEntry[room];
        for (int i = 0; i < uiFontRecordCount; ++i) grown[i] = uiFontRecords[i];
        delete[] uiFontRecords;
        uiFontRecords = grown;
        uiFontRecordRoom = room;
    }
    uiFontRecords[uiFontRecordCount++] = entry;
}

char* writeTagText(std::uint32_t tag, char (&buffer)[5]) {
    if (tag)
        tagToString(tag, buffer);
    else
        std::memset(buffer, 0, sizeof buffer);
    return buffer;
}

}  // namespace

void buildUIFontTable() {
    clearUIFontTable();
    // A slot that is still null gets a record all the same, so indexes stay fixed.
    for (const SBuiltInFont& f : kBuiltInUIFonts) appendUIFont(SUIFontEntry{*f.slot, f.name, f.tag});
}

void clearUIFontTable() {
    delete[] uiFontRecords;
    uiFontRecords = nullptr;
    uiFontRecordCount = uiFontRecordRoom = 0;
}

CBitFont* findUIFontByTag(std::uint32_t tag) {
    for (int i = 0; i < uiFontRecordCount; ++i)
        if (uiFontRecords[i].tag == tag) return uiFontRecords[i].font;
    return nullptr;
}

CBitFont* findUIFont(const char* tagText) {
    if (!tagText || std::strlen(tagText) < 4) return nullptr;
    return findUIFontByTag(makeTag(tagText));
}

CBitFont* defaultUIFont() { return findUIFontByTag(makeTag("deff")); }

char* uiFontTag(const CBitFont* font, char (&buffer)[5]) {
    // A null font skips the search, so it cannot match a record whose slot was empty.
    for (int i = 0; font && i < uiFontRecordCount; ++i)
        if (uiFontRecords[i].font == font) return writeTagText(uiFontRecords[i].tag, buffer);
    return writeTagText(0, buffer);
}

const SUIFontEntry* uiFontAt(int index) {
    return index >= 0 && index < uiFontRecordCount ? &uiFontRecords[index] : nullptr;
}
