// Themes: text files ("UI\Themes\*.sch") that give each kind of widget its bitmaps, colours,
// sizes and free options. The theme manager reads them into theme entries, each holding the
// data of its widgets; components bind to one widget through their artwork. Every list is
// kept newest first, and the list operations append only names not listed yet.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "engine/packedbitmap.h"
#include "support/tag.h"

struct SColour;

// Keys with text values, the newest first. Keys compare exactly (case matters).
class COptions {
public:
    struct SOption {
        std::string key;
        std::optional<std::string> value;  // none for an empty value
    };
    using SOptionList = std::vector<const SOption*>;
    using SOptionIter = std::list<SOption>::const_iterator;

    COptions() = default;
    COptions(const COptions&) = delete;
    COptions& operator=(const COptions&) = delete;
    virtual ~COptions() = default;

    // Nothing for a null key; a null or empty value is stored as none.
    virtual void setOption(const char* key, const char* value);
    // False for a null or unknown key (the value cleared); else the value, null when none.
    virtual bool getOption(const char* key, const std::string** value) const;
    virtual void listOptions(SOptionList& out) const;

    std::list<SOption> options;
};

// One widget of one theme: its bitmap pieces, colours, sizes and options.
class CWidgetData : public COptions {
public:
    static constexpr std::size_t kColourNameLength = 15;
    static constexpr std::size_t kSizeNameLength = 31;

    struct SBitmapEntry {
        std::string name;
        CPackedBitmapSet frames;
    };
    struct SColourEntry {
        int r = 0, g = 0, b = 0;
        int fourth = 0;    // stored, read by no component
        std::string name;  // at most kColourNameLength characters
    };
    struct SSizeEntry {
        int width = 0, height = 0;
        std::string name;  // at most kSizeNameLength characters
    };
    using SColourList = std::vector<const SColourEntry*>;
    using SSizeList = std::vector<const SSizeEntry*>;
    using SColorIter = std::list<SColourEntry>::const_iterator;
    using SSizeIter = std::list<SSizeEntry>::const_iterator;

    CWidgetData(const char* widgetName, std::uint32_t theme);

    // "BITMAP" piece file, "COLOR" name r g b fourth, "SIZE" name width height; any other
    // keyword is an option.
    void setOption(const char* keyword, const char* value) override;
    // Loads the file into the entry of that piece, made first when there is none.
    virtual void setBitmap(const char* pieceName, const char* fileName);
    // A null name gives the newest entry.
    virtual const SColourEntry* findColour(const char* colourName) const;
    virtual void listColours(SColourList& out) const;
    virtual const SSizeEntry* findSize(const char* sizeName) const;
    virtual void listSizes(SSizeList& out) const;
    virtual SBitmapEntry* addBitmap(const char* pieceName, const char* fileName);
    virtual SBitmapEntry* findBitmap(const char* pieceName) const;
    // A ".PBG" file as a frame set, anything else as one packed bitmap. False for no entry.
    virtual bool loadBitmap(SBitmapEntry* entry, const char* fileName);
    virtual bool removeBitmap(SBitmapEntry* entry);

    std::string name;
    std::uint32_t themeId = 0;
    std::list<SBitmapEntry> bitmaps;
    std::list<SColourEntry> colours;
    std::list<SSizeEntry> sizes;
};

class CThemeManager : public COptions {
public:
    struct SThemeEntry {
        std::uint32_t id = 0;
        std::list<CWidgetData> widgets;
        std::string fileName;                    // the name it was first loaded with
        std::optional<std::string> displayName;  // THEMENAME
    };
    struct SAltFile {
        std::string displayName, fileName;
        std::uint32_t themeId = 0;
    };
    using SThemeList = std::vector<SThemeEntry*>;
    using SAltFilesList = std::vector<const SAltFile*>;
    using SWidgetList = std::vector<CWidgetData*>;
    using SThemeIter = std::list<SThemeEntry>::iterator;
    using SAltFilesIter = std::list<SAltFile>::const_iterator;

    static constexpr std::uint32_t kAnyTheme = makeTag("----");
    static constexpr std::uint32_t kCurrentTheme = makeTag("****");
    static constexpr std::uint32_t kDefaultTheme = makeTag("defa");

    // Reads a theme file through the file lookup into the entry of the id (a new one for
    // '----' or an id no entry has). False when the file does not open.
    virtual bool load(const char* fileName, std::uint32_t themeId);
    virtual void listWidgets(SWidgetList& out, std::uint32_t themeId);
    // With the flag, only themes for which an alternative file is registered.
    virtual void listThemes(SThemeList& out, bool onlyWithFiles);
    // '----' lists every file.
    virtual void listThemeFiles(SAltFilesList& out, std::uint32_t themeId) const;
    virtual bool loadThemeFile(const SAltFile* file);
    virtual SThemeEntry* findTheme(std::uint32_t themeId);
    virtual void addThemeFile(std::uint32_t themeId, const char* fileName, const char* displayName);
    // The widget of the name, made (empty) when the entry has none.
    virtual CWidgetData* widget(const char* widgetName, SThemeEntry* entry);
    virtual CWidgetData* findWidget(const char* widgetName, SThemeEntry* entry);
    virtual bool removeWidget(CWidgetData* data, SThemeEntry* entry);

    std::list<SThemeEntry> themes;
    std::list<SAltFile> altFiles;

    // Files naming each other stop at this depth; a file already being read is not read again.
    static constexpr int kMaxIncludeDepth = 8;
    static constexpr std::size_t kMaxLine = 1023;

private:
    std::vector<std::string> reading_;  // the files being read, outermost first
    void readLines(const char* text, std::size_t size, SThemeEntry* entry);
};

// 0 MACOS, 1 AQUA, 2 WIN32; set by "WINDOWLAYOUT".
extern int windowLayoutStyle;
// Null outside loadThemes .. unloadThemes.
extern CThemeManager* themeManager;
// Builds the toolkit font table from the UI font set, then loads every "UI\Themes\*.sch" of the
// pods, then of the disk, then every "Themes\*.sch". The desktop keeps building key notices:
// dialogs and open menus still take their keys from them.
void loadThemes();
void unloadThemes();
// The colour of the widget in the default theme; false (the colour untouched) when no
// theme gives it.
bool themeColour(const char* widgetName, const char* colourName, SColour& colour);
