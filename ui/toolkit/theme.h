// Themes: text files ("UI\Themes\*.sch") that give each kind of widget its colours, sizes,
// bitmap names and options. Components take the colours of their widget from the default
// theme ('defa') when one names them and keep their own otherwise; bitmaps are kept by name
// until the toolkit draws artwork.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SColour;
class CPackedBitmapSet;

class COptions {
public:
    virtual ~COptions() = default;
    virtual void setOption(const std::string& keyword, const std::string& value) { options_[keyword] = value; }
    // Null when the option is not set.
    const std::string* getOption(const std::string& keyword) const;

private:
    std::map<std::string, std::string> options_;
};

class CWidgetData : public COptions {
public:
    struct SColourEntry {
        std::string name;
        int r = 0, g = 0, b = 0, fourth = 0;
    };
    struct SSizeEntry {
        std::string name;
        int width = 0, height = 0;
    };
    // "BITMAP", "COLOR" and "SIZE"; other keywords are options.
    void setOption(const std::string& keyword, const std::string& value) override;
    // The newest entry of the name; null when none.
    const SColourEntry* findColour(const std::string& colourName) const;
    const SSizeEntry* findSize(const std::string& sizeName) const;
    const std::string* findBitmap(const std::string& pieceName) const;

    std::string name;
    std::vector<SColourEntry> colours;  // newest first
    std::vector<SSizeEntry> sizes;      // newest first
    std::vector<std::pair<std::string, std::string>> bitmaps;
};

class CThemeManager : public COptions {
public:
    struct SThemeEntry {
        std::uint32_t id = 0;
        std::string fileName;
        std::string displayName;
        bool named = false;
        std::vector<std::unique_ptr<CWidgetData>> widgets;
        CWidgetData* findWidget(const std::string& widgetName) const;
    };
    struct SAltFile {
        std::string displayName, fileName;
        std::uint32_t themeId = 0;
    };

    // Reads a theme file through the file lookup into the entry of the id (a new one for
    // '----' or an id no entry has). False when the file does not open.
    bool load(const char* fileName, std::uint32_t themeId);
    // The same over text in memory.
    void loadText(const char* text, std::size_t size, const char* fileName, std::uint32_t themeId);
    SThemeEntry* findTheme(std::uint32_t themeId) const;
    CWidgetData* findWidget(std::uint32_t themeId, const char* widgetName) const;

    std::vector<std::unique_ptr<SThemeEntry>> themes;  // newest first
    std::vector<SAltFile> altFiles;                    // newest first

    // Files naming each other stop at this depth.
    static constexpr int kMaxIncludeDepth = 8;
    static constexpr std::size_t kMaxLine = 1023;

private:
    // The files being read, outermost first: one naming any of them again is not read.
    std::vector<std::string> reading_;
    SThemeEntry* entryFor(std::uint32_t themeId, const char* fileName);
    void readLines(const char* text, std::size_t size, SThemeEntry*& entry, int depth);
    bool loadFile(const char* fileName, SThemeEntry*& entry, int depth);
};

// 0 MACOS, 1 AQUA, 2 WIN32; set by "WINDOWLAYOUT".
extern int windowLayoutStyle;
// Null outside loadThemes .. unloadThemes.
extern CThemeManager* themeManager;
// Loads every "UI\Themes\*.sch" of the pods, then of the disk, then every "Themes\*.sch".
void loadThemes();
void unloadThemes();
// The colour of the widget in the default theme; false (the colour untouched) when no
// theme gives it.
bool themeColour(const char* widgetName, const char* colourName, SColour& colour);
