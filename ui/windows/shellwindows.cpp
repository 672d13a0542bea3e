#include "ui/windows/shellwindows.h"

#include "support/tag.h"

int graphicsAccepted = 0;

void CUIIntroDialog::idle() {
    if (choice == 0) choice = makeTag("defa");
}

void CUIIntroDialog::selectedPath(char* path, std::size_t size) const {
    if (size > 0) path[0] = 0;
}

void CUIGraphics::idle() {
    if (!closed) ok();
}

void CUIGraphics::ok() {
    graphicsAccepted = 1;
    closed = 1;
}

void CUIGraphics::quit() {
    graphicsAccepted = 0;
    closed = 1;
}

void applyGraphicsChoice() { graphicsAccepted = 0; }
