/*
 * Supplies the start dialog with its list of situation files and runs the graphics options, from
 * probing renderer libraries to changing the video mode. While the options are open no renderer
 * stays bound, so that each library can be loaded in turn and its cards copied into rendererTable.
 * CUIGraphics reads the current settings into its popups, and OK writes the answers to
 * graphicsChoice and raises graphicsAccepted. Nothing reaches the screen until applyGraphics()
 * runs: it carries the choice into the settings, or after a cancel binds the previous renderer
 * again.
 */
#include "ui/windows/shellwindows.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/base/podset.h"
#include "core/input/mouse.h"
#include "core/models/aircraftmodel.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "core/terrain/scenerydetail.h"
#include "core/terrain/sceneryfile.h"
#include "engine/framebuffer.h"
#include "engine/inifile.h"
#include "engine/renderer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/window.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/versiontext.h"
#include "ui/windows/windowsworld.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

// Raised by storeChoices(), lowered by quit() and at the end of applyGraphics(), so one OK is
// applied once.
int graphicsAccepted = 0;
// The mode asked for; screenWidth, screenHeight and screenBitsPerPixel hold the one in force, and
// setSettingsVideoMode() brings the two together.
int gamePIXX = 640;
int gamePIXY = 480;
int gameBitsPerPixel = 8;

namespace {

// The video mode the settings ask for, as "1024x768x32", and the renderer library's file name
// or "Software".
void fillModeText(CContainer& window) {
    // Three 32-bit numbers of up to 11 characters, two separators and the terminator need 36
    // bytes.
    char mode[48];
    std::snprintf(mode, sizeof mode, "%dx%dx%d", gamePIXX, gamePIXY, gameBitsPerPixel);
    window.setChildText(makeTag("resb"), mode);
    window.setChildText(makeTag("rend"),
                        rendererLoaded ? platform::libraryFileName(rendererDllName()).c_str() : "Software");
}

// The casts matter: tolower() is undefined for negative values, which a plain char above 127 can
// have.
bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char l, char r) {
        return std::tolower(static_cast<unsigned char>(l)) < std::tolower(static_cast<unsigned char>(r));
    });
}

// Built on lessNoCase(), so the duplicate test and the sort in listMatchingFiles() agree on which
// names are equal.
bool sameNoCase(const std::string& a, const std::string& b) { return !lessNoCase(a, b) && !lessNoCase(b, a); }

// '*' any run, '?' any one character; letter case does not count.
bool matchesPattern(const char* pattern, const char* name) {
    if (!*pattern) return !*name;
    // A star either ends here or swallows one character and stays. For "*.sit" and "a.sit" it
    // takes the 'a', then ends, and the rest matches letter by letter. A dot is an ordinary
    // character, so "*.*" does not match a name without one.
    if (*pattern == '*') return matchesPattern(pattern + 1, name) || (*name && matchesPattern(pattern, name + 1));
    if (!*name) return false;
    if (*pattern != '?' &&
        std::tolower(static_cast<unsigned char>(*pattern)) != std::tolower(static_cast<unsigned char>(*name)))
        return false;
    return matchesPattern(pattern + 1, name + 1);
}

struct SFoundFile {
    std::string name;
    std::int64_t size = 0;
    std::int64_t time = 0;
};

// Joins name, extension, size and date, each followed by a tab, the last one included, because the
// dialog takes only fields that end with a tab. Sizes round up to whole K: 1500 bytes give (1500 +
// 1023) / 1024 = 2, and only an empty file shows 0K. The last dot splits the name, so "a.b.sit"
// becomes "a.b" and "sit".
std::string fileLine(const SFoundFile& file) {
    const std::size_t dot = file.name.rfind('.');
    const std::string base = dot == std::string::npos ? file.name : file.name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : file.name.substr(dot + 1);
    char size[32];
    std::snprintf(size, sizeof size, "%lldK", static_cast<long long>((file.size + 1023) / 1024));
    char date[32] = "";
    const std::time_t when = static_cast<std::time_t>(file.time);
    // A time that cannot be converted leaves the date field empty, but its tab still follows.
    if (const std::tm* local = std::localtime(&when)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", local);
    return base + "\t" + extension + "\t" + size + "\t" + date + "\t";
}

}  // namespace

// Collects from the pods first and the disk second, then appends the sorted lines to whatever the
// caller's list already holds.
void listMatchingFiles(std::vector<std::string>& lines, const char* folder, const char* pattern) {
    if (!folder || !pattern) return;
    std::vector<SFoundFile> found;
    // The first entry of a name wins, whatever its letter case, so a file found in both places
    // shows the pod's size and time.
    auto add = [&](const std::string& name, std::int64_t size, std::int64_t time) {
        for (const SFoundFile& f : found)
            if (sameNoCase(f.name, name)) return;
        found.push_back({name, size, time});
    };
    if (podSet) {
        const std::string spec = std::string(folder) + "\\" + pattern;
        SPodFindRecord record;
        for (bool more = podSet->findFirst(spec.c_str(), record); more; more = podSet->findNext(record)) {
            // Pod names may carry their folder; only the part after the last backslash is compared
            // and shown.
            const char* slash = std::strrchr(record.info.name, '\\');
            add(slash ? slash + 1 : record.info.name, record.info.size, record.info.time);
        }
    }
    std::string disk;
    std::vector<platform::FolderEntry> entries;
    if (platform::resolvePath(folder, disk) && platform::listFolder(disk, entries))
        for (const platform::FolderEntry& e : entries)
            if (!e.status.isFolder && matchesPattern(pattern, e.name.c_str()))
                add(e.name, e.status.size, e.status.modificationTime);
    std::sort(found.begin(), found.end(),
              [](const SFoundFile& a, const SFoundFile& b) { return lessNoCase(a.name, b.name); });
    for (const SFoundFile& f : found) lines.push_back(fileLine(f));
}

CUIIntroDialog::CUIIntroDialog() : CZylWindow("introd.win") {
    fillModeText(*this);
    // One display, no card list: the chosen card is always the primary one.
    setChildText(makeTag("card"), "primary");
    setChildText(makeTag("agps"), useAGPFlag ? "On" : "Off");
    if (CTableList* table = situationTable()) {
        for (int width : {-1, 50, 50, 165}) table->addColumn(width, nullptr);
        std::vector<std::string> lines;
        listMatchingFiles(lines, "world", "*.sit");
        for (const std::string& line : lines) {
            const int row = table->addRow(-1);
            // The cells are the fields that end with a tab.
            std::size_t start = 0;
            // A line from fileLine() holds four tabs, so this fills columns 0 to 3, matching the
            // four added above, and stops at the empty rest.
            for (int column = 0;; ++column) {
                const std::size_t tab = line.find('\t', start);
                if (tab == std::string::npos) break;
                table->setCellText(row, column, line.substr(start, tab - start).c_str());
                start = tab + 1;
            }
        }
    }
    updateLoadButton();
}

// A selected file takes precedence over a loaded situation: with both, the button offers to load.
// An empty path from selectedPath(), whether from no selection or a name too long for the buffer,
// counts as nothing selected.
void CUIIntroDialog::updateLoadButton() {
    CComponent* load = findById(makeTag("load"));
    if (!load) return;
    char path[256];
    selectedPath(path, sizeof path);
    if (path[0]) {
        load->setText(translateText("Load Situation"));
        load->setEnabled(true);
    } else if (situation && situation->isLoaded()) {
        load->setText(translateText("Resume Situation"));
        load->setEnabled(true);
    } else {
        load->setText(translateText("Load Situation"));
        load->setEnabled(false);
    }
}

void CUIIntroDialog::idle() { CZylWindow::idle(); }

CTableList* CUIIntroDialog::situationTable() const {
    return dynamic_cast<CTableList*>(const_cast<CUIIntroDialog*>(this)->findById(makeTag("sits")));
}

// An action inside the dialog is only recorded in choice, for the dialog's owner to act on.
// Selections refresh the button and still go on to the base class.
int CUIIntroDialog::notice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeSelect && source != this && isOrContains(source)) updateLoadButton();
    if (event == kNoticeAction && source != this && isOrContains(source)) {
        choice = source->id;
        return 1;
    }
    return CZylWindow::notice(source, event, data);
}

// Puts the file name back together from the first two columns, without a folder. The path is
// emptied first, so every early return below means no file. With size 256 the longest name
// accepted has 255 characters, leaving one for the terminator.
void CUIIntroDialog::selectedPath(char* path, std::size_t size) const {
    if (size == 0) return;
    path[0] = 0;
    const CTableList* table = situationTable();
    const int row = table ? table->selectedRow(0) : -1;
    if (row < 0) return;
    std::string name = table->getCellText(row, 0);
    const std::string extension = table->getCellText(row, 1);
    if (!extension.empty()) name += "." + extension;
    // A name that does not fit would name another file.
    if (name.size() >= size) return;
    std::memcpy(path, name.c_str(), name.size() + 1);
}

// ---- the graphics options ----

int firstRun = 1;
// -1 means that no memory class has been chosen; choosing another renderer or card brings it back
// to that.
int userVRAMSetting = -1;
int askUserForGraphicSettings = 1;
bool graphicsAskAlertShown = false;
SGraphicsChoice graphicsChoice;

namespace {

// Equal to the tag of the rendererTable entry that has no library, so comparing a popup's value
// with it tells software drawing from a renderer.
constexpr std::uint32_t kSoftware = makeTag("soft");
constexpr std::uint32_t kRendererPopup = makeTag("rend");
constexpr std::uint32_t kCardPopup = makeTag("card");
constexpr std::uint32_t kMemoryPopup = makeTag("vmem");
constexpr std::uint32_t kAgpBox = makeTag("agpt");
constexpr std::uint32_t kDepthPopup = makeTag("bitd");
constexpr std::uint32_t kResolutionPopup = makeTag("gres");
constexpr std::uint32_t kLanguagePopup = makeTag("lang");
constexpr std::uint32_t kAskBox = makeTag("!ask");
constexpr std::uint32_t kOkButton = makeTag("OK  ");
constexpr std::uint32_t kQuitButton = makeTag("quit");
constexpr std::uint32_t kDepth16 = makeTag("16bt");
constexpr std::uint32_t kDepth32 = makeTag("32bt");

struct SResolution {
    std::uint32_t tag;
    int width;
    int height;
};
constexpr SResolution kResolutions[] = {
    {makeTag("r640"), 640, 480},   {makeTag("r800"), 800, 600},  {makeTag("r832"), 832, 632},
    {makeTag("1024"), 1024, 768},  {makeTag("1152"), 1152, 864}, {makeTag("1280"), 1280, 1024},
    {makeTag("1600"), 1600, 1200},
};

// The scenery a first run starts with, by video memory class.
struct SSceneryDefaults {
    int detailLevel, water, nightLights, dynamicScenery, airShadows, environment;
};
constexpr SSceneryDefaults kSceneryByMemory[] = {{1, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 1, 0}, {5, 1, 1, 0, 2, 1}};

// More cards than any machine has: a library reporting more is not believed.
constexpr int kMostListedCards = 256;

void* mainGLWindow() { return platform::glWindow(mainWindow); }
RendererProbeWindow probeWindow = mainGLWindow;

// Set when the options let go of the renderer that drew: a cancelled choice binds it again.
bool rendererLetGo = false;

// The bound library gives the screen back first, so that the frame's rows are the software
// frame buffer's again.
void releaseBoundRenderer() {
    if (!rendererLoaded) return;
    leaveAcceleration();
    stopRendererVideo();
}

// While the options are open no renderer library stays bound.
void letGoOfRenderer() {
    // Noted before the release, which is what unbinds the library. The flag is only raised here:
    // fillCards() calls this repeatedly, and later calls that find nothing bound must not erase
    // the first one's mark.
    if (rendererLoaded) rendererLetGo = true;
    releaseBoundRenderer();
}

// The precision cuts long text to fit and also limits how far the library's string is read; null
// becomes empty text.
void copyText(char (&to)[kRendererTextSize], const char* from) {
    std::snprintf(to, sizeof to, "%.*s", kRendererTextSize - 1, from ? from : "");
}

// The bound library's card list into the entry: the count is asked first, so that the arrays
// handed over hold every card the library writes.
void copyCards(SRendererInfo& entry) {
    // Starts from zero, so every failure below leaves an entry without cards, which
    // probeRenderer() will try again.
    entry.cardCount = 0;
    const auto list = rendererEntries.APIDLLbuildCardList;
    int count = 0;
    if (!list || !list(&count, nullptr, nullptr, nullptr, nullptr) || count <= 0 || count > kMostListedCards) return;
    const auto size = static_cast<std::size_t>(count);
    std::vector<const char*> names(size, nullptr), descriptions(size, nullptr);
    std::vector<std::uint32_t> vendors(size, 0), devices(size, 0);
    int listed = count;
    // A second count that differs from the first means the arrays cannot be relied on, so the
    // whole list is dropped.
    if (!list(&listed, names.data(), descriptions.data(), vendors.data(), devices.data()) || listed != count) return;
    const int kept = std::min(count, kMaxRendererCards);
    for (int i = 0; i < kept; ++i) {
        SRendererCard& card = entry.cards[i];
        // The pointers come from the library, so the text is copied while it is still loaded.
        copyText(card.name, names[static_cast<std::size_t>(i)]);
        copyText(card.description, descriptions[static_cast<std::size_t>(i)]);
        card.vendor = vendors[static_cast<std::size_t>(i)];
        card.device = devices[static_cast<std::size_t>(i)];
    }
    entry.cardCount = kept;
}

// Null for a popup without a menu too, so callers may use getMenu() on the result without testing
// it.
CPBGPopupMenu* popupIn(CContainer& window, std::uint32_t id) {
    auto* popup = dynamic_cast<CPBGPopupMenu*>(window.findById(id));
    return popup && popup->getMenu() ? popup : nullptr;
}

// A value without an item still becomes the popup's value, so that it is read back as set.
void setPopupValue(CContainer& window, std::uint32_t id, int value) {
    CPBGPopupMenu* popup = popupIn(window, id);
    if (!popup) return;
    popup->setValue(value);
    // Asked without a buffer, getItemText() serves only to tell whether an item carries the value.
    if (!popup->getMenu()->getItemText(value, true, nullptr, 0)) popup->selectedId = value;
}

// The texture budget of the large 16-bit textures follows the AGP switch; a mode that has none
// of its own starts from the common one.
void updateTextureBudget() {
    constexpr const char* kFile = ".\\system\\render.ini";
    constexpr const char* kKey = "maxTextures256_565";
    // Reports false and leaves value alone when the text does not begin with a number, so the
    // defaults set beforehand survive.
    auto read = [&](CIniFile& file, int& value) {
        char text[32] = "";
        file.getString(kKey, text, sizeof text);
        char* end = nullptr;
        const long number = std::strtol(text, &end, 10);
        if (end == text) return false;
        value = static_cast<int>(number);
        return true;
    };
    CIniFile textures(kFile, "Textures"), nonAgp(kFile, "NonAGP"), agp(kFile, "AGP");
    int common = -1;
    read(textures, common);
    // Both sections must get their number before Textures is overwritten, or the common value
    // would be lost. With Textures at 8, AGP at 20 and nothing in NonAGP, NonAGP receives 8; with
    // useAGPFlag set, Textures becomes 20, and a later run without it returns to 8.
    int withoutAgp = common, withAgp = common;
    if (!read(nonAgp, withoutAgp)) nonAgp.setInt(kKey, common);
    if (!read(agp, withAgp)) agp.setInt(kKey, common);
    textures.setInt(kKey, useAGPFlag ? withAgp : withoutAgp);
}

// The AGP switch decides how far and how finely the terrain is seen; the memory class picks the
// rest from the table. Class -1, or one above 2, gets only the first part and leaves the other
// settings as they were.
void setSceneryDefaults(int memoryClass) {
    const bool agp = useAGPFlag != 0;
    maxUserVisibility = agp ? 60.0f : 20.0f;
    highDetailRadius = agp ? 4 : 0;
    medDetailRadius = 10;
    if (memoryClass < 0 || memoryClass > 2) return;
    const SSceneryDefaults& d = kSceneryByMemory[memoryClass];
    setSceneryDetailLevel(d.detailLevel);
    animateWater = d.water;
    enableNightLights = d.nightLights;
    numDynamicScenery = d.dynamicScenery;
    airShadowFlag = d.airShadows;
    environmentMap = d.environment;
}

// The mode of the settings on the screen. A renderer that draws hands the screen back for the
// change and takes it again after; otherwise the renderer library is bound when asked.
void setSettingsVideoMode(bool bind) {
    const int width = gamePIXX, height = gamePIXY, bits = gameBitsPerPixel;
    const bool same = width == screenWidth && height == screenHeight && bits == screenBitsPerPixel;
    if (same && !bind) return;
    // Kept in case the new mode is refused, as the screen then has to return to these values.
    const int previousWidth = screenWidth, previousHeight = screenHeight, previousBits = screenBitsPerPixel;
    // Acceleration is left before the resolution changes, and only if it will change; the result
    // says whether it has to be taken up again.
    const bool accelerated = !same && leaveAcceleration() != 0;
    if (!same && !setScreenResolution(width, height, bits))
        setScreenResolution(previousWidth, previousHeight, previousBits);
    if (accelerated)
        forceAccelerationBitDepth();
    else if (bind)
        startRendererVideo(screenWidth, screenHeight, screenBitsPerPixel);
    if (desktop) desktop->setBounds(0, 0, xSize, ySize);
    // The situation renews its mouse, colours and windows for the new screen.
    if (situation) situation->displayModeChanged();
}

SRendererInfo offered(const char* library, const char* tag) {
    SRendererInfo entry;
    entry.library = library;
    entry.tag = makeTag(tag);
    return entry;
}

}  // namespace

// The first entry has no library and stands for software drawing. Card lists start empty and are
// filled by probeRenderer() when a renderer is first looked at.
SRendererInfo rendererTable[kRendererCount] = {
    offered(nullptr, "soft"),      offered("qeldx7.dll", "DX7 "),   offered("qeldx7tl.dll", "DX7t"),
    offered("qeldx8.dll", "DX8 "), offered("qeldx8tl.dll", "DX8t"), offered("QELGL.dll", "oglr"),
};

SRendererInfo* findRenderer(std::uint32_t tag) {
    for (SRendererInfo& entry : rendererTable)
        if (entry.tag == tag) return &entry;
    return nullptr;
}

// Returns the previous function, so that a caller can put it back; null restores the main
// window's.
RendererProbeWindow setRendererProbeWindow(RendererProbeWindow window) {
    const RendererProbeWindow previous = probeWindow;
    probeWindow = window ? window : mainGLWindow;
    return previous;
}

// Loads the renderer's library for a moment to read its card list, then puts the renderer settings
// back as they were. The library that was drawing stays unbound afterwards; applyGraphics() deals
// with that.
void probeRenderer(std::uint32_t tag) {
    SRendererInfo* entry = findRenderer(tag);
    if (!entry) return;
    if (!entry->library) {
        entry->cardCount = 0;
        return;
    }
    // A list once read is kept. An entry with no cards is probed again on each call.
    if (entry->cardCount > 0) return;
    const int wasUsing = useDirect3D, wasCard = rendererVideoCard;
    char wasPath[sizeof rendererDLLPath];
    std::memcpy(wasPath, rendererDLLPath, sizeof wasPath);
    // Let go before the settings below change, so the bound library is released under its own path
    // and card.
    letGoOfRenderer();
    useDirect3D = 1;
    std::snprintf(rendererDLLPath, sizeof rendererDLLPath, "%s", entry->library);
    rendererVideoCard = 0;
    if (void* window = probeWindow(); window && initRenderer(window)) copyCards(*entry);
    // Runs whether or not the start succeeded, and after copyCards(), whose source strings belong
    // to the library.
    unloadRendererDll();
    useDirect3D = wasUsing;
    rendererVideoCard = wasCard;
    std::memcpy(rendererDLLPath, wasPath, sizeof wasPath);
}

// The description stays empty until probeRenderer() has filled the matching entry, and also when
// the card number lies outside its list. Library names are compared without regard to case.
const char* getCurrentRenderer(int& card, char* description, std::size_t size) {
    if (useDirect3D) {
        card = rendererVideoCard;
        const char* name = rendererDllName();
        if (description && size) {
            description[0] = 0;
            for (const SRendererInfo& entry : rendererTable)
                if (entry.library && strcasecmp(entry.library, name) == 0 && card >= 0 && card < entry.cardCount)
                    std::snprintf(description, size, "%s", entry.cards[card].description);
        }
        return name;
    }
    card = 0;
    if (description && size) std::snprintf(description, size, "%s", translateText("primary"));
    return translateText("Software");
}

CUIGraphics::CUIGraphics(bool selfDeleting) : CZylWindow("Graphics.win"), selfDeleting_(selfDeleting) {
    // Preset with the current mode, because storeChoices() leaves width and height alone when the
    // popup's value matches no listed resolution.
    graphicsChoice.width = gamePIXX;
    graphicsChoice.height = gamePIXY;
    graphicsChoice.bits = gameBitsPerPixel;
    enableChild(makeTag("mipm"), false);
    setChildValue(kAgpBox, useAGPFlag != 0 ? 1 : 0);
    // notice() clears userVRAMSetting when the renderer or card popup reports a choice, so the
    // stored class is held here and put back once the popups are filled.
    const int savedMemoryClass = userVRAMSetting;
    int card = 0;
    const char* name = getCurrentRenderer(card);
    std::uint32_t renderer = kSoftware;
    if (useDirect3D)
        for (const SRendererInfo& entry : rendererTable)
            if (entry.library && strcasecmp(entry.library, name) == 0) renderer = entry.tag;
    setPopupValue(*this, kRendererPopup, static_cast<int>(renderer));
    setPopupValue(*this, kCardPopup, card);
    // Any depth other than 16 is shown as 32: the initial 8 bits appear as 32, and OK stores 32.
    setPopupValue(*this, kDepthPopup, static_cast<int>(gameBitsPerPixel == 16 ? kDepth16 : kDepth32));
    // 1 is no resolution's tag. A current width of 1920 finds no entry and keeps 1, so OK
    // preserves the present size.
    int resolution = 1;
    for (const SResolution& r : kResolutions)
        if (r.width == gamePIXX) resolution = static_cast<int>(r.tag);
    setPopupValue(*this, kResolutionPopup, resolution);
    // Reads the renderer popup, which must be set by now, and ends by choosing card 0, so the card
    // is set once more after it.
    fillCards();
    setPopupValue(*this, kCardPopup, card);
    userVRAMSetting = savedMemoryClass;
    if (userVRAMSetting != -1) setPopupValue(*this, kMemoryPopup, userVRAMSetting);
    enableChild(kAgpBox, getChildValue(kMemoryPopup) > 1);
    StringSB version;
    if (findById(makeTag("vers"))) setChildText(makeTag("vers"), versionText(version).text());
    fillLanguages();
    languageChanged = false;
}

// Lists the cards of the renderer now shown in the popup, loading its library if they are not
// known yet. Item values are zero-based card numbers, the same as rendererVideoCard. Software, or
// a library that gives no cards, leaves the popup disabled at 0.
void CUIGraphics::fillCards() {
    CPBGPopupMenu* popup = popupIn(*this, kCardPopup);
    if (!popup) return;
    popup->getMenu()->removeAllItems();
    letGoOfRenderer();
    const auto renderer = static_cast<std::uint32_t>(getChildValue(kRendererPopup));
    probeRenderer(renderer);
    const SRendererInfo* entry = findRenderer(renderer);
    const bool listed = entry && entry->cardCount > 0;
    popup->setEnabled(listed);
    if (listed)
        for (int i = 0; i < entry->cardCount; ++i) popup->getMenu()->addItem(entry->cards[i].description, i, 255);
    popup->setValue(0);
}

// Values are one-based list positions; 0 means no language, and the test on value keeps negative
// ones from turning into huge unsigned positions.
SLanguageInfo* CUIGraphics::offeredLanguage(int value) {
    SLanguageInfo* language = value > 0 ? languages.languages.at(static_cast<std::uint32_t>(value)) : nullptr;
    return language && language->available && language->hasUsableId() ? language : nullptr;
}

void CUIGraphics::fillLanguages() {
    CPBGPopupMenu* popup = popupIn(*this, kLanguagePopup);
    if (!popup || languages.languages.count() == 0) return;
    CComponentMenu* items = popup->getMenu();
    items->removeAllItems();
    const SLanguageInfo* current = languages.pickLanguage();
    languageChoice = 0;
    // Values keep the position in the full list: if the third language is not offered, the items
    // are 1, 2 and 4. languageChoice stays 0 when the current language is not among them.
    for (std::uint32_t i = 1; i <= languages.languages.count(); ++i) {
        const auto count = static_cast<int>(i);
        SLanguageInfo* language = offeredLanguage(count);
        if (!language) continue;
        items->addItem(language->name.text(), count, 255);
        if (language == current) languageChoice = count;
    }
    popup->setValue(languageChoice);
}

// A new language takes effect at once and ends the window without storing the graphics choices. It
// sets closed directly instead of calling closeWindow(), so the object outlives this call even
// when selfDeleting_ is set. Choosing the current language again does nothing.
void CUIGraphics::selectLanguage(int value) {
    if (value == languageChoice) return;
    SLanguageInfo* language = offeredLanguage(value);
    if (!language) return;
    applyLanguage(language);
    languageChoice = value;
    languageChanged = true;
    closed = 1;
}

void CUIGraphics::idle() { CZylWindow::idle(); }

// Menus are not found among the window's children, so the source is compared with each popup's own
// menu; 0 means none of the four.
std::uint32_t CUIGraphics::popupOf(const CComponent* source) {
    if (!source) return 0;
    for (std::uint32_t id : {kRendererPopup, kCardPopup, kMemoryPopup, kLanguagePopup})
        if (CPBGPopupMenu* popup = popupIn(*this, id); popup && popup->getMenu() == source) return id;
    return 0;
}

void CUIGraphics::chooseMemoryClass(int memoryClass) {
    enableChild(kAgpBox, memoryClass > 1);
    userVRAMSetting = memoryClass;
}

int CUIGraphics::notice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    // A popup's menu tells the chosen item's value; the menu lives on the desktop.
    if (event == kNoticeSelect && source != this) {
        switch (popupOf(source)) {
            case kLanguagePopup:
                selectLanguage(static_cast<int>(data));
                return 1;
            case kRendererPopup:
                fillCards();
                userVRAMSetting = -1;
                return 1;
            case kCardPopup:
                // The card lists carry no memory size to preset the class from.
                userVRAMSetting = -1;
                return 1;
            case kMemoryPopup:
                chooseMemoryClass(static_cast<int>(data));
                return 1;
            default:
                break;
        }
    }
    // The hint opens once per run, and only while the setting still says to ask; other check
    // notices go on to the base class.
    if (event == kNoticeCheck && source && source != this && isOrContains(source) && source->id == kAskBox &&
        askUserForGraphicSettings == 1 && !graphicsAskAlertShown) {
        graphicsAskAlertShown = true;
        openAlert(translateText(
            "If you need to change settings later you must hold down the Alt key while starting Zylvane."));
        return 1;
    }
    if (event == kNoticeAction && source != this && isOrContains(source)) {
        if (source->id == kOkButton) {
            // ok() and quit() may delete this window, so nothing but the return may follow them.
            ok();
            return 1;
        }
        if (source->id == kQuitButton) {
            quit();
            return 1;
        }
        // Actions of other children are consumed here as well and never reach the base class.
        return 1;
    }
    return CZylWindow::notice(source, event, data);
}

// Must be the last step of any caller, since the object may no longer exist when it returns.
void CUIGraphics::closeWindow() {
    if (selfDeleting_)
        delete this;
    else
        closed = 1;
}

void CUIGraphics::ok() {
    // The choices are read from the window's controls, so they are stored before it can go.
    storeChoices();
    closeWindow();
}

void CUIGraphics::quit() {
    graphicsAccepted = 0;
    closeWindow();
}

void CUIGraphics::storeChoices() {
    graphicsAccepted = 1;
    // A ticked box means do not ask again, hence the reversal.
    askUserForGraphicSettings = getChildValue(kAskBox) ? 0 : 1;
    graphicsChoice.memoryClass = getChildValue(kMemoryPopup);
    // AGP needs a memory class of 2 or more: class 1 gives 0 even with the box ticked, while class
    // 2 with the box ticked gives 2.
    graphicsChoice.agpMode = graphicsChoice.memoryClass > 1 && getChildValue(kAgpBox) ? 2 : 0;
    graphicsChoice.renderer = static_cast<std::uint32_t>(getChildValue(kRendererPopup));
    graphicsChoice.useRenderer = graphicsChoice.renderer != kSoftware;
    graphicsChoice.card = getChildValue(kCardPopup);
    const auto resolution = static_cast<std::uint32_t>(getChildValue(kResolutionPopup));
    for (const SResolution& r : kResolutions)
        if (r.tag == resolution) {
            graphicsChoice.width = r.width;
            graphicsChoice.height = r.height;
        }
    graphicsChoice.bits = static_cast<std::uint32_t>(getChildValue(kDepthPopup)) == kDepth16 ? 16 : 32;
    // Only a first run gets the scenery presets; later runs keep the scenery settings they have.
    if (firstRun == 1) setSceneryDefaults(graphicsChoice.memoryClass);
    updateTextureBudget();
}

// Meant to run after the options have closed. Takes over an accepted choice, or undoes what
// opening the options did to the renderer.
void applyGraphics() {
    // Read and lowered together, so that the next opening starts without the mark.
    const bool letGo = rendererLetGo;
    rendererLetGo = false;
    if (!graphicsAccepted) {
        // After a cancel the old renderer is bound again only if the options had released one and
        // the settings still use it; otherwise an unchanged mode needs no work.
        setSettingsVideoMode(letGo && useDirect3D);
        return;
    }
    // The old library goes before its path and card are overwritten below.
    releaseBoundRenderer();
    useAGPFlag = graphicsChoice.agpMode;
    useDirect3D = graphicsChoice.useRenderer ? 1 : 0;
    const SRendererInfo* entry = findRenderer(graphicsChoice.renderer);
    if (entry && entry->library && graphicsChoice.useRenderer) {
        std::snprintf(rendererDLLPath, sizeof rendererDLLPath, "%s", entry->library);
        rendererVideoCard = graphicsChoice.card;
    } else {
        // Also reached for a tag missing from rendererTable, so an unknown renderer falls back to
        // software drawing.
        useDirect3D = 0;
    }
    gamePIXX = graphicsChoice.width;
    gamePIXY = graphicsChoice.height;
    gameBitsPerPixel = graphicsChoice.bits;
    setSettingsVideoMode(useDirect3D != 0);
    windowsWorld().saveGlobalSettings();
    graphicsAccepted = 0;
}
