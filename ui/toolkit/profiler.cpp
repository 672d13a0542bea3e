/*
 * One static pointer holds the profiler window: open() fills it, and closing or destroying the
 * window clears it. The constructor finds its controls by tag in the "profiler.win" layout and
 * greys them out, leaving open() to create, show and raise the window.
 */
#include "ui/toolkit/profiler.h"

#include <new>

#include "support/tag.h"

CZylProfiler* CZylProfiler::instance = nullptr;

CZylProfiler::CZylProfiler() : CZylWindow("profiler.win") {
    startButton = dynamic_cast<CZylButton*>(findById(makeTag("strt")));
    dumpButton = dynamic_cast<CZylButton*>(findById(makeTag("dump")));
    loopBox = dynamic_cast<CZylCheckbox*>(findById(makeTag("loop")));
    statusLabel = dynamic_cast<CZylLabel*>(findById(makeTag("stat")));
    progressBar = dynamic_cast<CZylProgressIndicator*>(findById(makeTag("prog")));
    // All three or none: when one is absent from the layout, the other two stay enabled.
    if (startButton && dumpButton && loopBox) {
        startButton->setEnabled(false);
        dumpButton->setEnabled(false);
        loopBox->setEnabled(false);
    }
    if (statusLabel) statusLabel->setText("Profiler disabled");
}

// A window deleted some other way (the desktop going) is forgotten too.
CZylProfiler::~CZylProfiler() {
    if (instance == this) instance = nullptr;
}

int CZylProfiler::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    // The window's own focus bookkeeping only: the profiler has nothing to do.
    CZylWindow::eventNotice(source, event, data);
    return 1;
}

// Asking for the mode also forgets the window, so call it only when the window is really closing.
int CZylProfiler::closeMode() const {
    instance = nullptr;
    return 2;
}

CZylProfiler* CZylProfiler::open() {
    if (instance == nullptr) instance = new (std::nothrow) CZylProfiler;
    if (instance == nullptr) return nullptr;
    instance->show(true);
    if (CContainer* holder = instance->getParent()) holder->bringToFront(instance);
    return instance;
}
