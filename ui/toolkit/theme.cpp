/*
 * Reads theme files into lists of widgets, each with colours, sizes, bitmaps and options, and
 * answers lookups from them. loadThemes creates the global manager and loads the files it finds;
 * load opens one file and readLines sorts its lines into the theme entry, calling load again for
 * an include. New entries go to the front of their lists, so a search from the front meets the
 * latest one first. Lookups and listings hand out pointers into these lists, which end with
 * unloadThemes.
 */
#include "ui/toolkit/theme.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/fonttable.h"

// One value for the whole program: each theme file with a known WINDOWLAYOUT overwrites it, so the
// last one read decides.
int windowLayoutStyle = 0;
// Null before loadThemes and after unloadThemes, so users have to test it as themeColour does.
CThemeManager* themeManager = nullptr;

namespace {

// A file of more than 1 MiB is refused before memory is taken for it.
constexpr std::uint32_t kLargestThemeFile = 1u << 20;

bool isThemeSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the words and numbers of a value one after the other, as a scanf of "%s %d %d" does:
// a number that is not there ends the reading, and the numbers not read stay 0.
class CThemeValueReader {
public:
    // Keeps a pointer and no copy, so the text must outlive the reader. Null reads as an empty
    // text.
    explicit CThemeValueReader(const char* text) : at_(text ? text : "") {}

    // At the end of the text out becomes empty and the result is false. A failed number does not
    // block this, since failed_ is tested only by number.
    bool word(std::string& out) {
        skipSpace();
        const char* start = at_;
        while (*at_ && !isThemeSpace(*at_)) ++at_;
        out.assign(start, static_cast<std::size_t>(at_ - start));
        return !out.empty();
    }
    // Held to the int range; false (nothing read) when no digits come.
    bool number(int& out) {
        if (failed_) return false;
        skipSpace();
        // p only looks past the sign. at_ moves when a number is really read, so "12 x 30" gives
        // 12 and then fails at the x, never reaching 30.
        const char* p = at_;
        if (*p == '+' || *p == '-') ++p;
        if (!std::isdigit(static_cast<unsigned char>(*p))) {
            failed_ = true;
            return false;
        }
        char* end = nullptr;
        // Parses from at_ so that the sign counts. strtoll holds a huge number to its own range
        // and the clamp brings it to int: 99999999999 becomes 2147483647. In "12px" the 12 is read
        // and "px" stays for the next call.
        const long long v = std::strtoll(at_, &end, 10);
        at_ = end;
        out = static_cast<int>(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
        return true;
    }

private:
    void skipSpace() {
        while (*at_ && isThemeSpace(*at_)) ++at_;
    }
    const char* at_;
    bool failed_ = false;
};

// Four characters as a big-endian tag; a shorter text is padded with zero bytes.
std::uint32_t themeTagOf(const std::string& text) {
    // "ab" gives 0x61620000, and characters past the fourth are ignored. The cast keeps a
    // character above 0x7F from spreading its sign over the other bytes.
    std::uint32_t tag = 0;
    for (std::size_t i = 0; i < 4; ++i) tag = (tag << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return tag;
}

bool sameThemeName(const std::string& name, const char* other) { return other && name == other; }

}  // namespace

// ---- options ----

void COptions::setOption(const char* key, const char* value) {
    if (!key) return;
    // A known key is changed in its place, so a key set through here has one entry.
    auto it = std::find_if(options.begin(), options.end(), [&](const SOption& o) { return o.key == key; });
    if (it == options.end()) {
        options.push_front(SOption{key, std::nullopt});
        it = options.begin();
    }
    // An empty value still leaves the key in the list, as a bare switch: getOption then returns
    // true with a null value.
    if (value && *value)
        it->value = value;
    else
        it->value.reset();
}

// The result tells whether the key exists, the pointer whether it has a value. The pointer leads
// into the stored option, so a later setOption on that key can change or end it.
bool COptions::getOption(const char* key, const std::string** value) const {
    if (value) *value = nullptr;
    if (!key) return false;
    for (const SOption& o : options) {
        if (o.key != key) continue;
        if (value && o.value) *value = &*o.value;
        return true;
    }
    return false;
}

// Keys already in out are kept and not replaced, so a caller can collect from several sources, the
// most important first.
void COptions::listOptions(SOptionList& out) const {
    for (const SOption& o : options) {
        const bool listed = std::any_of(out.begin(), out.end(), [&](const SOption* x) { return x->key == o.key; });
        if (!listed) out.push_back(&o);
    }
}

// ---- widget data ----

CWidgetData::CWidgetData(const char* widgetName, std::uint32_t theme)
    : name(widgetName ? widgetName : ""), themeId(theme) {}

void CWidgetData::setOption(const char* keyword, const char* value) {
    // BITMAP, COLOR and SIZE lines build entries of their own; other keywords become plain
    // options. Keywords are compared with exact case.
    if (!keyword) return;
    CThemeValueReader reader(value);
    std::string word;
    if (std::strcmp(keyword, "BITMAP") == 0) {
        std::string file;
        // A piece without a file names nothing to load.
        if (reader.word(word) && reader.word(file)) setBitmap(word.c_str(), file.c_str());
    } else if (std::strcmp(keyword, "COLOR") == 0) {
        if (!reader.word(word)) return;
        SColourEntry entry;
        // Names are stored cut to a fixed length, while findColour compares the whole name it is
        // given.
        entry.name = word.substr(0, kColourNameLength);
        // The results are ignored on purpose of the format: "BACK 248 248 248" has no fourth
        // number, and the entry keeps its initial value there.
        for (int* v : {&entry.r, &entry.g, &entry.b, &entry.fourth}) reader.number(*v);
        // No search for an older entry of the name: the new one stands in front and hides it, in
        // findColour and in listColours.
        colours.push_front(entry);
    } else if (std::strcmp(keyword, "SIZE") == 0) {
        if (!reader.word(word)) return;
        SSizeEntry entry;
        entry.name = word.substr(0, kSizeNameLength);
        for (int* v : {&entry.width, &entry.height}) reader.number(*v);
        sizes.push_front(entry);
    } else {
        COptions::setOption(keyword, value);
    }
}

void CWidgetData::setBitmap(const char* pieceName, const char* fileName) {
    // Unlike a colour, a repeated piece is loaded again into its existing entry, so a pointer to
    // that entry stays good.
    if (SBitmapEntry* entry = findBitmap(pieceName))
        loadBitmap(entry, fileName);
    else
        addBitmap(pieceName, fileName);
}

const CWidgetData::SColourEntry* CWidgetData::findColour(const char* colourName) const {
    // Without a name the answer is the front entry, the colour read last, or null when there is
    // none.
    if (!colourName) return colours.empty() ? nullptr : &colours.front();
    for (const SColourEntry& c : colours)
        if (c.name == colourName) return &c;
    return nullptr;
}

void CWidgetData::listColours(SColourList& out) const {
    for (const SColourEntry& c : colours) {
        const bool listed =
            std::any_of(out.begin(), out.end(), [&](const SColourEntry* x) { return x->name == c.name; });
        if (!listed) out.push_back(&c);
    }
}

const CWidgetData::SSizeEntry* CWidgetData::findSize(const char* sizeName) const {
    // As for colours, no name means the size read last.
    if (!sizeName) return sizes.empty() ? nullptr : &sizes.front();
    for (const SSizeEntry& s : sizes)
        if (s.name == sizeName) return &s;
    return nullptr;
}

void CWidgetData::listSizes(SSizeList& out) const {
    for (const SSizeEntry& s : sizes) {
        const bool listed = std::any_of(out.begin(), out.end(), [&](const SSizeEntry* x) { return x->name == s.name; });
        if (!listed) out.push_back(&s);
    }
}

CWidgetData::SBitmapEntry* CWidgetData::addBitmap(const char* pieceName, const char* fileName) {
    bitmaps.emplace_front();
    SBitmapEntry& entry = bitmaps.front();
    entry.name = pieceName ? pieceName : "";
    // The entry is kept whatever becomes of the picture. It belongs to the list; the returned
    // pointer is only lent.
    loadBitmap(&entry, fileName);
    return &entry;
}

// A const search that gives out a changeable entry, because setBitmap reloads through it.
CWidgetData::SBitmapEntry* CWidgetData::findBitmap(const char* pieceName) const {
    for (const SBitmapEntry& b : bitmaps)
        if (sameThemeName(b.name, pieceName)) return const_cast<SBitmapEntry*>(&b);
    return nullptr;
}

bool CWidgetData::loadBitmap(SBitmapEntry* entry, const char* fileName) {
    if (!entry) return false;
    const char* file = fileName ? fileName : "";
    const std::size_t n = std::strlen(file);
    // The length test keeps the pointer from going before the start of a short name. The extension
    // matches in either case.
    if (n >= 4 && strcasecmp(file + n - 4, ".PBG") == 0) {
        entry->frames.load(file, 1, 1);
        return true;
    }
    // One picture as a set of one frame. The name is the set's pattern: a '%' in it is
    // written doubled so it stays a character.
    std::string pattern;
    for (const char* p = file; *p; ++p) pattern += *p == '%' ? "%%" : std::string(1, *p);
    entry->frames.loadNumbered(pattern.c_str(), 0, 0);
    return true;
}

bool CWidgetData::removeBitmap(SBitmapEntry* entry) {
    // Compares addresses and not names, so only this very entry goes; a null or foreign pointer
    // removes nothing and still gives true.
    bitmaps.remove_if([&](const SBitmapEntry& b) { return &b == entry; });
    return true;
}

// ---- the theme manager ----

bool CThemeManager::load(const char* fileName, std::uint32_t themeId) {
    if (!fileName) return false;
    // A known id adds the file to the theme already there, which is how includes and alternative
    // files change an existing theme. kAnyTheme skips the search and makes a new entry.
    SThemeEntry* entry = themeId == kAnyTheme ? nullptr : findTheme(themeId);
    if (!entry) {
        themes.emplace_front();
        entry = &themes.front();
        entry->id = themeId;
        entry->fileName = fileName;
    }
    // Files that include each other end where one is already being read, or deep enough.
    if (static_cast<int>(reading_.size()) > kMaxIncludeDepth) return false;
    for (const std::string& open : reading_)
        if (strcasecmp(open.c_str(), fileName) == 0) return false;
    // "UI\\Themes\\a.sch" is split into the folder "UI\\Themes" and the name "a.sch"; without a
    // backslash the folder is empty.
    const char* slash = std::strrchr(fileName, '\\');
    const std::string folder =
        slash ? std::string(fileName, static_cast<std::size_t>(slash - fileName)) : std::string();
    CPodFileStream stream(folder.c_str(), slash ? slash + 1 : fileName, "rb", nullptr, CStream::kBinaryMode);
    if (!stream.isOpen()) return false;
    const std::uint32_t length = stream.getLength();
    if (length > kLargestThemeFile) return false;
    std::vector<char> bytes(length);
    std::uint32_t count = length;
    if (length) stream.readBytes(bytes.data(), count);
    // The name stays on the list while the file's lines are read, so an include inside it sees the
    // whole chain of open files. All early returns lie before this, which keeps push and pop in
    // step.
    reading_.emplace_back(fileName);
    readLines(bytes.data(), count, entry);
    reading_.pop_back();
    return true;
}

void CThemeManager::readLines(const char* text, std::size_t size, SThemeEntry* entry) {
    // Belongs to this call alone: an included file starts outside any widget, and the including
    // file's widget is still open afterwards.
    CWidgetData* current = nullptr;
    std::size_t at = 0;
    while (at < size) {
        std::size_t end = at;
        while (end < size && text[end] != '\n') ++end;
        // A line longer than the reader's is cut; the rest of it is dropped.
        std::string line(text + at, std::min(end - at, kMaxLine));
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        // The keyword ends at the first space or tab. An indented line therefore has an empty
        // keyword and is skipped like a blank one or a comment.
        std::size_t k = 0;
        while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
        const std::string keyword = line.substr(0, k);
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
        const std::string value = line.substr(k);
        if (keyword.empty() || keyword.compare(0, 2, "//") == 0) continue;
        if (keyword == "THEMENAME") {
            entry->displayName = value;
        } else if (keyword == "THEMEID") {
            // Replaces the number given by loadThemes. Later includes use the new id, so they find
            // this same theme.
            entry->id = themeTagOf(value);
            // Widgets read before the id belong to the same theme.
            for (CWidgetData& w : entry->widgets) w.themeId = entry->id;
        } else if (keyword == "WINDOWLAYOUT") {
            if (value == "MACOS") windowLayoutStyle = 0;
            if (value == "AQUA") windowLayoutStyle = 1;
            if (value == "WIN32") windowLayoutStyle = 2;
        } else if (keyword == "WIDGET") {
            // A name seen before reopens its widget, so lines after an include can override single
            // settings of the included one.
            current = widget(value.c_str(), entry);
        } else if (keyword == "WIDGETEND") {
            current = nullptr;
        } else if (keyword == "INCLUDE") {
            // The result is not used: an include that cannot be read is passed over, and the next
            // line follows.
            load(value.c_str(), entry->id);
        } else if (keyword == "THEMEFILE") {
            CThemeValueReader reader(value.c_str());
            std::string id, file, display;
            if (!reader.word(id) || !reader.word(file) || !reader.word(display)) continue;
            // Up to four characters are taken as a tag, more as a decimal number: "1234" becomes
            // 0x31323334, but "12345" becomes 12345.
            const std::uint32_t themeId =
                id.size() <= 4 ? themeTagOf(id) : static_cast<std::uint32_t>(std::strtoul(id.c_str(), nullptr, 10));
            addThemeFile(themeId, file.c_str(), display.c_str());
        } else if (keyword == "END") {
            // Ends this file only; a file that includes it goes on with its next line.
            return;
        } else if (current) {
            current->setOption(keyword.c_str(), value.c_str());
        } else {
            setOption(keyword.c_str(), value.c_str());
        }
    }
}

void CThemeManager::listWidgets(SWidgetList& out, std::uint32_t themeId) {
    SThemeEntry* entry = findTheme(themeId);
    if (!entry) return;
    for (CWidgetData& w : entry->widgets) {
        const bool listed =
            std::any_of(out.begin(), out.end(), [&](const CWidgetData* x) { return x->name == w.name; });
        if (!listed) out.push_back(&w);
    }
}

void CThemeManager::listThemes(SThemeList& out, bool onlyWithFiles) {
    for (SThemeEntry& t : themes) {
        // Compares addresses, so two themes with the same id are both listed.
        if (std::find(out.begin(), out.end(), &t) != out.end()) continue;
        const bool hasFile =
            std::any_of(altFiles.begin(), altFiles.end(), [&](const SAltFile& f) { return f.themeId == t.id; });
        if (!onlyWithFiles || hasFile) out.push_back(&t);
    }
}

void CThemeManager::listThemeFiles(SAltFilesList& out, std::uint32_t themeId) const {
    for (const SAltFile& f : altFiles)
        if ((themeId == kAnyTheme || f.themeId == themeId) && std::find(out.begin(), out.end(), &f) == out.end())
            out.push_back(&f);
}

// Loads under the file's theme id, so a theme already present under that id is changed and not
// doubled.
bool CThemeManager::loadThemeFile(const SAltFile* file) { return file && load(file->fileName.c_str(), file->themeId); }

CThemeManager::SThemeEntry* CThemeManager::findTheme(std::uint32_t themeId) {
    for (SThemeEntry& t : themes)
        if (t.id == themeId) return &t;
    return nullptr;
}

void CThemeManager::addThemeFile(std::uint32_t themeId, const char* fileName, const char* displayName) {
    altFiles.push_front(SAltFile{displayName ? displayName : "", fileName ? fileName : "", themeId});
}

CWidgetData* CThemeManager::widget(const char* widgetName, SThemeEntry* entry) {
    if (!entry) return nullptr;
    if (CWidgetData* found = findWidget(widgetName, entry)) return found;
    // The widget takes the theme's id as it is now; readLines corrects it if THEMEID comes later.
    entry->widgets.emplace_front(widgetName, entry->id);
    return &entry->widgets.front();
}

CWidgetData* CThemeManager::findWidget(const char* widgetName, SThemeEntry* entry) {
    if (!entry) return nullptr;
    for (CWidgetData& w : entry->widgets)
        if (sameThemeName(w.name, widgetName)) return &w;
    return nullptr;
}

bool CThemeManager::removeWidget(CWidgetData* data, SThemeEntry* entry) {
    if (entry) entry->widgets.remove_if([&](const CWidgetData& w) { return &w == data; });
    return true;
}

void loadThemes() {
    buildUIFontTable();
    if (!themeManager) themeManager = new CThemeManager;
    // Gives each file an id of its own until its THEMEID line sets the real one; without that,
    // findTheme would merge the files into one theme. The count runs on from the pods to the
    // folders.
    std::uint32_t provisional = 1;
    if (podSet) {
        SPodFindRecord record;
        for (bool more = podSet->findFirst("UI\\Themes\\*.sch", record); more; more = podSet->findNext(record))
            themeManager->load(record.info.name, provisional++);
    }
    for (const char* folder : {"UI\\Themes", "Themes"}) {
        std::string disk;
        std::vector<platform::FolderEntry> entries;
        if (!platform::resolvePath(folder, disk) || !platform::listFolder(disk, entries)) continue;
        for (const platform::FolderEntry& e : entries) {
            const std::size_t n = e.name.size();
            // Names under four characters cannot hold the extension, and the test keeps n - 4 from
            // wrapping round.
            if (e.status.isFolder || n < 4) continue;
            std::string extension = e.name.substr(n - 4);
            for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (extension != ".sch") continue;
            // Passes the program's own path and not the resolved one in disk, since load splits at
            // backslashes and opens the file itself.
            themeManager->load((std::string(folder) + "\\" + e.name).c_str(), provisional++);
        }
    }
    // From here typed keys reach controls through their windows' key bindings, not key notices.
    keyboardToUi = 0;
}

void unloadThemes() {
    delete themeManager;
    // Cleared so that a later loadThemes builds a new manager. Pointers from the old one are dead
    // by now.
    themeManager = nullptr;
}

bool themeColour(const char* widgetName, const char* colourName, SColour& colour) {
    // A null colour name is refused here because findColour would answer it with the latest
    // colour. On each false return colour keeps its old value.
    if (!themeManager || !colourName) return false;
    CThemeManager::SThemeEntry* theme = themeManager->findTheme(CThemeManager::kDefaultTheme);
    const CWidgetData* widget = themeManager->findWidget(widgetName, theme);
    const CWidgetData::SColourEntry* entry = widget ? widget->findColour(colourName) : nullptr;
    if (!entry) return false;
    // A file may hold any int, so 300 becomes 255 and -5 becomes 0.
    auto channel = [](int v) { return std::max(0, std::min(v, 255)); };
    colour = SColour{channel(entry->r), channel(entry->g), channel(entry->b)};
    return true;
}
