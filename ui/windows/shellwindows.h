// The windows the shell opens between flights, each laid out by its template: the intro dialog,
// whose buttons end it with their id as the answer, and the graphics options with what they apply.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/uiobject.h"
#include "ui/windows/languageinfo.h"

class CTableList;

// One line per file of the folder matching the pattern, in the pods and on disk (a name in
// both once): "name\textension\tsize\tdate\t", sorted by name without regard to case.
void listMatchingFiles(std::vector<std::string>& lines, const char* folder, const char* pattern);

// "introd.win": the video mode ('resb'), the renderer ('rend'), the video card ('card'), the
// AGP switch ('agps'), the situations of the "world" folder ('sits') and the load button
// ('load'); the id of the button the user presses becomes the choice, and a double click on
// a situation is the table's own choice.
class CUIIntroDialog : public CZylWindow {
public:
    CUIIntroDialog();

    // One idle step of the dialog; the choice stays 0 until the user acts.
    void idle() override;
    int notice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The selected situation's file name, empty when no row is selected; always terminated
    // and cut to the buffer.
    virtual void selectedPath(char* path, std::size_t size) const;
    // Sets the load button by whether a row is selected or a situation is loaded.
    void updateLoadButton();

    // The situation table; null when the template has none.
    CTableList* situationTable() const;

    std::uint32_t choice = 0;
};

// Set to 1 when the graphics options are confirmed with OK, to 0 by quit; cleared once the
// choice has been applied.
extern int graphicsAccepted;

// The settings of the graphics options (section UI).
extern int firstRun;                   // 1 until the first run has been configured
extern int userVRAMSetting;            // the video memory class chosen (0, 1, 2), -1 for none
extern int askUserForGraphicSettings;  // 1: the shell opens the graphics options first at start
// The reminder of how to reach the options again is shown once per run.
extern bool graphicsAskAlertShown;

// A video card as a renderer library lists it; its texts are cut to their arrays.
constexpr int kRendererTextSize = 128;
constexpr int kMaxRendererCards = 16;
struct SRendererCard {
    char name[kRendererTextSize] = {};
    char description[kRendererTextSize] = {};
    std::uint32_t vendor = 0;
    std::uint32_t device = 0;
};

// A renderer on offer: its library (null for the software frame buffer), its tag, and the
// cards its library listed (none until it has been asked).
struct SRendererInfo {
    const char* library = nullptr;
    std::uint32_t tag = 0;
    int cardCount = 0;
    SRendererCard cards[kMaxRendererCards];
};
constexpr int kRendererCount = 6;
// In the order the options list them; the card lists last for the run.
extern SRendererInfo rendererTable[kRendererCount];
// Null for a tag the table does not hold.
SRendererInfo* findRenderer(std::uint32_t tag);

// Asks the renderer library of the tag for its cards, once it has some: the library is bound
// for the question and unbound after it, and the renderer settings in force are put back.
// The software entry and a library that does not bind or list have none.
void probeRenderer(std::uint32_t tag);

// The window a renderer library is bound to while it lists its cards: the main window's GL
// surface, null without one (the library is not asked). Tests put in their own; null puts
// the program's back. Returns the previous one.
using RendererProbeWindow = void* (*)();
RendererProbeWindow setRendererProbeWindow(RendererProbeWindow window);

// What OK chose, applied by applyGraphics after the window has closed. The resolution starts
// as the one in force when the window is built.
struct SGraphicsChoice {
    int memoryClass = -1;
    int agpMode = 0;
    std::uint32_t renderer = 0;
    bool useRenderer = false;
    int card = 0;
    int width = 640;
    int height = 480;
    int bits = 16;
};
extern SGraphicsChoice graphicsChoice;

// "Graphics.win": the renderer ('rend'), its card ('card'), the video memory ('vmem') and the
// AGP textures ('agpt'), the colour depth ('bitd') and resolution ('gres'), the language
// ('lang'), the version ('vers'), whether it opens first at start ('!ask'); OK ('OK  ') and
// quit ('quit'). No renderer library stays bound while it is open.
class CUIGraphics : public CZylWindow {
public:
    // A self-deleting window deletes itself when it closes; the shell's keeps it for its loop.
    explicit CUIGraphics(bool selfDeleting = false);

    void idle() override;
    int notice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The user's buttons: OK stores the choices, quit clears the accepted flag; both close.
    void ok();
    void quit();
    // Lists the cards of the chosen renderer, asking its library once.
    void fillCards();
    // The choices into graphicsChoice, the first run's scenery defaults and the texture budget
    // of "system\render.ini"; sets the accepted flag.
    void storeChoices();
    // The language popup's value: the available language of that count (from 1, in file order)
    // is applied and the window closes, to be built again in the new language.
    void selectLanguage(int value);

    int closed = 0;
    CLanguageInfo languages;
    int languageChoice = static_cast<int>(makeTag("defa"));
    bool languageChanged = false;

private:
    void closeWindow();
    void fillLanguages();
    // The available language of the popup's count, or null.
    SLanguageInfo* offeredLanguage(int value);
    // The id of the popup whose menu told the notice; 0 for any other source.
    std::uint32_t popupOf(const CComponent* source);
    void chooseMemoryClass(int memoryClass);

    bool selfDeleting_;
};

// The renderer in force: with one bound its library's name, the card the settings choose and,
// when asked, the card's description; otherwise the translated "Software", card 0 and
// "primary".
const char* getCurrentRenderer(int& card, char* description = nullptr, std::size_t size = 0);

// The video mode the settings hold (section Graphics).
extern int gamePIXX;
extern int gamePIXY;
extern int gameBitsPerPixel;

// After the graphics options. Confirmed: the chosen AGP mode, renderer, card, resolution and
// depth become the settings, the renderer is bound again (the software frame buffer when it
// does not bind), the video mode set and the settings file written. Otherwise the video mode
// the settings hold is set again, with the renderer library the window let go of. The desktop
// is sized to the screen and the situation told. A mode the display refuses leaves the one
// in force.
void applyGraphics();
