// The UI's start-up and shut-down steps: the desktop's input (the desktop, its message hook and
// the selection cursor), the UI settings the toolkit reads, and the UI font set: the bitmap
// fonts every window, gauge and tool draws with, which a user may have drawn by host fonts
// instead through the font overrides of the settings file.
#pragma once
#include <cstdint>

#include "support/dslist.h"
#include "support/stringsb.h"

class CBitFont;

// Makes the desktop when there is none, installs its window-message hook once and loads the
// selection cursor.
void initDesktopInput();

// ---- the UI switches of the settings file (section UI) ----
// useOSCursors: the desktop draws no cursor image. useOSWindows: windows cannot be
// transparent and popup menus are not kept inside the screen.
extern int useOSCursors;
extern int useOSWindows;

// ---- the UI font set ----
// One global slot per font, named by its tag; every slot is null outside
// loadUIFonts .. unloadUIFonts.
extern CBitFont* uiFontMono;  // 'mono', "ftmno14b"
extern CBitFont* uiFontMo12;  // 'mo12', "ftmono12"
extern CBitFont* uiFontSmal;  // 'smal', "ftasci10": the toolkit's default ('deff') font
extern CBitFont* uiFontMicr;  // 'micr', "ftmicro5", cut at the clip window's edges
extern CBitFont* uiFontTiny;  // 'tiny', "fttiny7"
extern CBitFont* uiFontDigi;  // 'digi', "ftdigi9"
extern CBitFont* uiFontDg13;  // 'dg13', "ftdigi13"
extern CBitFont* uiFontTall;  // 'tall', "ftthin24"
extern CBitFont* uiFontButn;  // 'butn', "boldarial10"
// Second objects of four of them, loaded apart and never drawing with a host font (the
// toolkit's 'Esml', 'Emic', 'Etin' and 'Etlt' fonts).
extern CBitFont* uiFontEsml;
extern CBitFont* uiFontEmic;
extern CBitFont* uiFontEtin;
extern CBitFont* uiFontEtlt;
// Further slots that hold the 'butn' object itself.
constexpr int kUIFontButnSharedSlots = 4;
extern CBitFont* uiFontButnShared[kUIFontButnSharedSlots];

// The editor toolkit's font: the 'mo12' font while the set is loaded.
extern CBitFont* gEdFont;

// The set's font objects, each once, in loading order.
constexpr int kUIFontObjectCount = 13;
struct SUIFontObjects {
    CBitFont* fonts[kUIFontObjectCount];
};
SUIFontObjects uiFontObjects();
// The object of the slot with that tag (the nine tags, and 'Esml', 'Emic', 'Etin', 'Etlt'
// for the second objects); null for any other tag.
CBitFont* uiFontOfTag(std::uint32_t tag);

// Loads the set from the "art" folder (a font whose description is missing is made from its
// bitmap with built-in values), attaches a host font to each of the nine first objects that
// has an override, points gEdFont at the 'mo12' font, then loads the themes. A set loaded
// before is released first (the themes stay). A missing or damaged bitmap is fatal.
void loadUIFonts();
// Unloads the themes, deletes every object of the set once (with its host font) and clears
// the slots.
void unloadUIFonts();
// Remaps every object's pixel tables to the frame buffer's depth; call after it changed.
void remapUIFonts();
// After a translated-message table was loaded: every font of the set with a host font draws
// with it exactly while the table is a double-byte one.
void applyMessageTableToUIFonts();

// ---- the font manager ----
// An entry's colours: a zero byte, then red, green and blue.
struct SUIFontColour {
    std::uint8_t zero = 0, red = 0, green = 0, blue = 0;
};
constexpr int kUIFontEntryColours = 5;

struct SUIFontManagerEntry {
    std::uint32_t id = 0;  // four-character tag
    StringSB faceName;
    std::int32_t size = 0;
    std::int32_t values[2] = {};
    std::uint8_t flag = 0;
    SUIFontColour colours[kUIFontEntryColours];
};
class CUIFontList : public DSTypedList<SUIFontManagerEntry> {
    using DSTypedList::DSTypedList;
};

// One override of the settings file: a host face and height for the font of a tag.
struct SUIFontOverride {
    std::uint32_t id = 0;   // four-character tag, first character in the top byte
    std::int16_t size = 0;  // character height in pixels
    char faceName[32] = {};
};

// The overrides of section Fonts of the settings file ("FontOverrideID1", "FontOverrideName1",
// "FontOverrideSize1", numbered on from 1 until the first number without an id), kept in one
// table for the whole program, and a list of entries that the program does not fill.
class CUIFontManager {
public:
    CUIFontManager() = default;
    CUIFontManager(const CUIFontManager&) = delete;
    CUIFontManager& operator=(const CUIFontManager&) = delete;
    // Empties the entry list and the override table.
    virtual ~CUIFontManager();

    virtual void addEntry(SUIFontManagerEntry* entry);  // a null entry is not added
    // An entry whose face name and size come from the id's override when there is one.
    // The caller owns it until it is added.
    virtual SUIFontManagerEntry* makeEntry(std::uint32_t id, const char* faceName, int size, int value1, int value2,
                                           std::uint8_t flag, const SUIFontColour (&colours)[kUIFontEntryColours]);
    virtual SUIFontManagerEntry* findEntry(std::uint32_t id) const;
    // Replaces the override table with the overrides of the settings file at that path.
    virtual void readOverrides(const char* iniPath);
    // The override of the id: sets the face name and size and answers true; false, nothing
    // changed, when there is none.
    virtual bool getOverride(std::uint32_t id, StringSB& faceName, int& size) const;

    CUIFontList entries;
};

// The program's font manager: one object for the whole run; tests may point this elsewhere
// and put it back.
extern CUIFontManager* uiFontManager;

// The override table as read last.
int uiFontOverrideCount();
const SUIFontOverride* uiFontOverrides();
