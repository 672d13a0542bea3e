/*
 * Builds, switches and releases the UI's bitmap fonts from one constant table whose rows tie a
 * global slot to its tag, files and fallback values; loading, lookup, remapping and release walk
 * that table. Host fonts are attached only while loading, from the overrides found through
 * uiFontManager, so readOverrides has to run before loadUIFonts. The override records sit in a
 * file-wide vector, not in the manager object, so every CUIFontManager sees the same ones. Whether
 * a host font or the bitmap draws follows the message table, checked at load and again in
 * applyMessageTableToUIFonts.
 */
#include "ui/toolkit/uifonts.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/bitfont.h"
#include "platform/profile.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/fonttable.h"
#include "ui/toolkit/theme.h"
#include "ui/toolkit/winfont.h"

// ---- UI settings ----

int useOSCursors = 0;
int useOSWindows = 0;

// ---- the font set ----

CBitFont* uiFontMono = nullptr;
CBitFont* uiFontMo12 = nullptr;
CBitFont* uiFontSmal = nullptr;
CBitFont* uiFontMicr = nullptr;
CBitFont* uiFontTiny = nullptr;
CBitFont* uiFontDigi = nullptr;
CBitFont* uiFontDg13 = nullptr;
CBitFont* uiFontTall = nullptr;
CBitFont* uiFontButn = nullptr;
CBitFont* uiFontEsml = nullptr;
CBitFont* uiFontEmic = nullptr;
CBitFont* uiFontEtin = nullptr;
CBitFont* uiFontEtlt = nullptr;
CBitFont* uiFontButnShared[kUIFontButnSharedSlots] = {};
CBitFont* gEdFont = nullptr;

namespace {

// One object of the set: its slot, its files and what is used when the description is missing.
struct SUIFontSlot {
    // The address of the global, not its value, so that a constant table can fill and clear the
    // slots.
    CBitFont** slot;
    std::uint32_t tag;
    bool first;  // the first object of its font, which may get a host font
    const char* description;
    const char* bitmap;
    // These count only when the description cannot be loaded; otherwise the description's own
    // values stand.
    int width, height, lastCode, transparent, shadowX, shadowY, spaceWidth;
    bool partialClipping;
};

// In loading order.
const SUIFontSlot kUIFontSlots[kUIFontObjectCount] = {
    {&uiFontMono, makeTag("mono"), true, "ftmno14b.fnt", "ftmno14b.raw", 193, 97, 126, 255, 1, 1, 11, false},
    {&uiFontMo12, makeTag("mo12"), true, "ftmono12.fnt", "ftmono12.raw", 222, 79, 126, 255, 1, 1, 6, false},
    {&uiFontSmal, makeTag("smal"), true, "ftasci10.fnt", "ftasci10.raw", 272, 188, 255, 255, 1, 1, 4, false},
    {&uiFontMicr, makeTag("micr"), true, "ftmicro5.fnt", "ftmicro5.raw", 100, 100, 126, 255, 0, 0, 1, true},
    {&uiFontTiny, makeTag("tiny"), true, "fttiny7.fnt", "fttiny7.raw", 126, 68, 126, 255, 0, 0, 2, false},
    {&uiFontDigi, makeTag("digi"), true, "ftdigi9.fnt", "ftdigi9.raw", 72, 110, 133, 255, 0, 0, 5, false},
    {&uiFontDg13, makeTag("dg13"), true, "ftdigi13.fnt", "ftdigi13.raw", 97, 130, 133, 255, 0, 0, 7, false},
    {&uiFontTall, makeTag("tall"), true, "ftthin24.fnt", "ftthin24.raw", 215, 151, 126, 255, 1, 1, 4, false},
    {&uiFontEsml, makeTag("Esml"), false, "ftasci10.fnt", "ftasci10.raw", 272, 188, 255, 255, 1, 1, 4, false},
    {&uiFontEmic, makeTag("Emic"), false, "ftmicro5.fnt", "ftmicro5.raw", 100, 100, 126, 255, 0, 0, 1, true},
    {&uiFontEtin, makeTag("Etin"), false, "fttiny7.fnt", "fttiny7.raw", 126, 68, 126, 255, 0, 0, 2, false},
    {&uiFontEtlt, makeTag("Etlt"), false, "ftthin24.fnt", "ftthin24.raw", 215, 151, 126, 255, 1, 1, 4, false},
    {&uiFontButn, makeTag("butn"), true, "boldarial10.fnt", "ui\\fonts\\boldarial10.raw", 250, 575, 126, 0, 1, 1, 4,
     false},
};

constexpr int kUIFontSpaceCode = 32;

void loadUIFontObject(CBitFont& font, const SUIFontSlot& s) {
    if (!font.loadFont(s.description)) {
        // The bitmap's codes start at 33, just after the space, which is why the space width is
        // set by hand below.
        font.addFont(s.bitmap, s.width, s.height, 33, s.lastCode, s.transparent);
        font.shadowX = s.shadowX;
        font.shadowY = s.shadowY;
        font.glyphWidths[kUIFontSpaceCode] = s.spaceWidth;
    }
    // Outside the branch, because the flag comes from the table whether or not a description was
    // loaded.
    if (s.partialClipping) font.partialClipping = 1;
}

void releaseUIFontSet() {
    clearUIFontTable();  // its records point at the fonts going now
    gEdFont = nullptr;
    // These are only cleared: they alias the 'butn' object, which the loop below deletes through
    // its own slot.
    for (CBitFont*& shared : uiFontButnShared) shared = nullptr;
    for (const SUIFontSlot& s : kUIFontSlots) {
        // Before the first load the slots are null, and deleting null does nothing.
        delete *s.slot;  // with its host font
        *s.slot = nullptr;
    }
}

}  // namespace

// Returns a snapshot: pointers taken from a loaded set dangle after the next load or unload.
SUIFontObjects uiFontObjects() {
    SUIFontObjects out{};
    for (int i = 0; i < kUIFontObjectCount; ++i) out.fonts[i] = *kUIFontSlots[i].slot;
    return out;
}

CBitFont* uiFontOfTag(std::uint32_t tag) {
    for (const SUIFontSlot& s : kUIFontSlots)
        if (s.tag == tag) return *s.slot;
    return nullptr;
}

void loadUIFonts() {
    releaseUIFontSet();
    for (const SUIFontSlot& s : kUIFontSlots) *s.slot = new CBitFont;
    // Has to follow the allocation above, as it copies the pointer that uiFontButn holds at this
    // moment.
    for (CBitFont*& shared : uiFontButnShared) shared = uiFontButn;
    for (const SUIFontSlot& s : kUIFontSlots) loadUIFontObject(**s.slot, s);

    if (uiFontManager) {
        for (const SUIFontSlot& s : kUIFontSlots) {
            // An override naming 'Esml', 'Emic', 'Etin' or 'Etlt' therefore has no effect.
            if (!s.first) continue;
            StringSB faceName;
            int size = 0;
            if (!uiFontManager->getOverride(s.tag, faceName, size)) continue;
            CBitFont& font = **s.slot;
            font.osFont = new CWinFont(faceName.text(), size, 0, 0);
            // The host font is attached under a single-byte table too, but stays idle until a
            // double-byte table is applied.
            font.useOSFont = isDoubleByteMessageFile() ? 1 : 0;
        }
    }
    gEdFont = uiFontMo12;
    // Themes loaded before stay; the font table follows the new fonts either way.
    if (themeManager)
        buildUIFontTable();
    else
        loadThemes();
}

void unloadUIFonts() {
    unloadThemes();
    releaseUIFontSet();
}

// Slots are checked for null, so a call while no set is loaded does nothing.
void remapUIFonts() {
    for (const SUIFontSlot& s : kUIFontSlots)
        if (*s.slot) (*s.slot)->remapPalette();
}

void applyMessageTableToUIFonts() {
    const int doubleByte = isDoubleByteMessageFile() ? 1 : 0;
    for (const SUIFontSlot& s : kUIFontSlots)
        if (s.first && *s.slot && (*s.slot)->osFont) (*s.slot)->useOSFont = doubleByte;
}

// ---- the font manager ----

namespace {

// The overrides of the settings file, one table for the program.
std::vector<SUIFontOverride> fontOverrideTable;

constexpr std::size_t kOverrideIdBuffer = 5;  // four characters are read
constexpr char kFontsSection[] = "Fonts";

// The value of "FontOverride<field><n>" as text into the buffer; its length.
std::uint32_t readOverrideText(const char* iniPath, const char* field, int n, char* buffer, std::uint32_t size) {
    char key[48];
    std::snprintf(key, sizeof key, "FontOverride%s%d", field, n);
    // With an empty default, a missing key and an empty value both give length 0, which ends the
    // count in readOverrides.
    return platform::getPrivateProfileString(kFontsSection, key, "", buffer, size, iniPath);
}

}  // namespace

CUIFontManager::~CUIFontManager() {
    while (SUIFontManagerEntry* entry = entries.removeAt(1)) delete entry;
    // The table is shared, so destroying any manager empties it for the others as well.
    fontOverrideTable.clear();
    fontOverrideTable.shrink_to_fit();
}

void CUIFontManager::addEntry(SUIFontManagerEntry* entry) {
    if (entry) entries.append(entry);
}

SUIFontManagerEntry* CUIFontManager::makeEntry(std::uint32_t id, const char* faceName, int size, int value1, int value2,
                                               std::uint8_t flag, const SUIFontColour (&colours)[kUIFontEntryColours]) {
    auto* entry = new SUIFontManagerEntry;
    entry->id = id;
    int overrideSize = 0;
    // getOverride writes the face name straight into the entry and leaves it alone when nothing
    // matches, so the else branch starts from an untouched entry.
    if (getOverride(id, entry->faceName, overrideSize)) {
        entry->size = overrideSize;
    } else {
        entry->faceName = faceName ? faceName : "";
        entry->size = size;
    }
    entry->values[0] = value1;
    entry->values[1] = value2;
    entry->flag = flag;
    for (int i = 0; i < kUIFontEntryColours; ++i) entry->colours[i] = colours[i];
    return entry;
}

// List positions start at 1; of several entries with the same id, the one added first is returned.
SUIFontManagerEntry* CUIFontManager::findEntry(std::uint32_t id) const {
    for (std::uint32_t i = 1; i <= entries.count(); ++i)
        if (SUIFontManagerEntry* entry = entries.at(i); entry && entry->id == id) return entry;
    return nullptr;
}

// Works in two passes: the first counts the ids, the second fills a table of exactly that size. A
// null path just leaves the table empty.
void CUIFontManager::readOverrides(const char* iniPath) {
    fontOverrideTable.clear();
    if (!iniPath) return;
    // The numbering ends at the first number without an id: keys after a gap are not read.
    int count = 0;
    // With ids 1 and 3 in the file, number 2 reads as length 0 and the count stays at 1.
    for (;;) {
        char id[kOverrideIdBuffer] = {};
        if (readOverrideText(iniPath, "ID", count + 1, id, sizeof id) == 0) break;
        ++count;
    }
    fontOverrideTable.resize(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        SUIFontOverride& entry = fontOverrideTable[static_cast<std::size_t>(n - 1)];
        char id[kOverrideIdBuffer] = {};  // fewer than four characters leave zero bytes at the end
        readOverrideText(iniPath, "ID", n, id, sizeof id);
        entry.id = makeTag(id);
        // The buffer size limits a long name to 31 characters and its terminator.
        readOverrideText(iniPath, "Name", n, entry.faceName, sizeof entry.faceName);
        char key[48];
        std::snprintf(key, sizeof key, "FontOverrideSize%d", n);
        // Kept in 16 bits: 65546 becomes 10 (65546 - 65536), while -9 stays -9.
        entry.size = static_cast<std::int16_t>(platform::getPrivateProfileInt(kFontsSection, key, 0, iniPath));
    }
}

// Scans in file numbering order, so the lowest number wins when a tag is overridden twice.
bool CUIFontManager::getOverride(std::uint32_t id, StringSB& faceName, int& size) const {
    for (const SUIFontOverride& entry : fontOverrideTable) {
        if (entry.id != id) continue;
        faceName = entry.faceName;
        size = entry.size;
        return true;
    }
    return false;
}

namespace {

// Defined after fontOverrideTable, so it is destroyed before it at exit and its destructor still
// finds the table alive.
CUIFontManager programFontManager;

}  // namespace

CUIFontManager* uiFontManager = &programFontManager;

int uiFontOverrideCount() { return static_cast<int>(fontOverrideTable.size()); }

// Points into the table itself, so the pointer must not be kept across the next readOverrides.
const SUIFontOverride* uiFontOverrides() { return fontOverrideTable.data(); }
