// The windows the shell opens between flights: the intro dialog and the graphics options, each
// laid out by its template. A button of either ends it with the button's id as the answer.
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

// "Graphics.win": the video mode and renderer, the version ('vers') and the language ('lang');
// OK ('butn') and quit ('quit').
class CUIGraphics : public CZylWindow {
public:
    CUIGraphics();

    void idle() override;
    int notice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The user's buttons.
    void ok();
    void quit();
    // The language popup's value: the available language of that count (from 1, in file order)
    // is applied and the window closes, to be built again in the new language.
    void selectLanguage(int value);

    int closed = 0;
    int reopen = 0;  // asks the shell to open the window again
    CLanguageInfo languages;
    int languageChoice = static_cast<int>(makeTag("defa"));
    bool languageChanged = false;

private:
    void fillLanguages();
    // The available language of the popup's count, or null.
    SLanguageInfo* offeredLanguage(int value);
};

// The video mode the settings hold (section Graphics).
extern int gamePIXX;
extern int gamePIXY;
extern int gameBitsPerPixel;

// Applies a confirmed graphics choice and clears the accepted flag; otherwise sets the video
// mode the settings hold, with the renderer library when one draws, and sizes the desktop to
// it. A mode the display refuses leaves the one in force.
void applyGraphicsChoice();
