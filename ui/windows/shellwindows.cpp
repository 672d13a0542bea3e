#include "ui/windows/shellwindows.h"

#include <cstdio>

#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "support/tag.h"
#include "support/translate.h"

int graphicsAccepted = 0;

namespace {

// The mode the program runs in, as "640x480x16".
void fillModeText(CContainer& window) {
    char mode[48];
    std::snprintf(mode, sizeof mode, "%dx%dx%d", static_cast<int>(xSize), static_cast<int>(ySize),
                  static_cast<int>(bitsPerPixel));
    window.setChildText(makeTag("resb"), mode);
    window.setChildText(makeTag("rend"), rendererLoaded ? rendererDllName() : "Software");
}

}  // namespace

CUIIntroDialog::CUIIntroDialog() : CZylWindow("introd.win") {
    fillModeText(*this);
    // One display, no card list: the chosen card is always the primary one.
    setChildText(makeTag("card"), "primary");
    const SRendererSettings settings = rendererSettings();
    setChildText(makeTag("agps"), settings.useAGPFlag && *settings.useAGPFlag ? "On" : "Off");
    updateLoadButton();
}

void CUIIntroDialog::updateLoadButton() {
    CComponent* load = findChild(makeTag("load"));
    if (!load) return;
    char path[2];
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

void CUIIntroDialog::notice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeAction && source != this && isOrContains(source)) {
        choice = source->id;
        return;
    }
    CZylWindow::notice(source, event, data);
}

void CUIIntroDialog::selectedPath(char* path, std::size_t size) const {
    if (size > 0) path[0] = 0;  // the situation table joins with the table lists
}

CUIGraphics::CUIGraphics() : CZylWindow("Graphics.win") { fillModeText(*this); }

void CUIGraphics::idle() { CZylWindow::idle(); }

void CUIGraphics::notice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeAction && source != this && isOrContains(source)) {
        if (source->id == makeTag("butn")) ok();
        if (source->id == makeTag("quit")) quit();
        return;
    }
    CZylWindow::notice(source, event, data);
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
