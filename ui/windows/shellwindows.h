// The windows the shell opens between flights: the intro dialog and the graphics options.
// Until the desktop draws windows they have no face: each answers at its first idle step as
// a user would who takes the default (the intro chooses the default flight, the graphics
// options are confirmed). Tests derive answers of their own.
#pragma once
#include <cstddef>
#include <cstdint>

class CUIIntroDialog {
public:
    CUIIntroDialog() = default;
    CUIIntroDialog(const CUIIntroDialog&) = delete;
    CUIIntroDialog& operator=(const CUIIntroDialog&) = delete;
    virtual ~CUIIntroDialog() = default;

    // One idle step of the dialog; the choice stays 0 until the user acts.
    virtual void idle();
    // The selected situation's file name, empty when no row is selected; always terminated
    // and cut to the buffer.
    virtual void selectedPath(char* path, std::size_t size) const;

    std::uint32_t choice = 0;
};

// Set to 1 when the graphics options are confirmed with OK, to 0 by quit; cleared once the
// choice has been applied.
extern int graphicsAccepted;

class CUIGraphics {
public:
    CUIGraphics() = default;
    CUIGraphics(const CUIGraphics&) = delete;
    CUIGraphics& operator=(const CUIGraphics&) = delete;
    virtual ~CUIGraphics() = default;

    virtual void idle();
    // The user's buttons.
    void ok();
    void quit();

    int closed = 0;
    int reopen = 0;  // asks the shell to open the window again
};

// Applies a confirmed graphics choice and clears the accepted flag; otherwise sets the
// current video mode again (nothing to do while the mode cannot change).
void applyGraphicsChoice();
