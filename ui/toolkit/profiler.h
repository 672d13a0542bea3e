// The built-in profiler's window. The profiler itself is switched off in this program: the
// window only says so, with its controls greyed out.
#pragma once
#include <cstdint>

#include "ui/toolkit/uiobject.h"
#include "ui/toolkit/zylcontrols.h"

class CZylProfiler : public CZylWindow {
public:
    CZylProfiler();
    ~CZylProfiler() override;
    CZylProfiler(const CZylProfiler&) = delete;
    CZylProfiler& operator=(const CZylProfiler&) = delete;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // Closing deletes the window and forgets it, so the next command makes a fresh one.
    int closeMode() const override;
    // Nothing runs, so nothing to idle (the children neither).
    void idle() override {}

    // Makes the window when none is open, then shows it in front of the desktop.
    static CZylProfiler* open();

    static CZylProfiler* instance;

    CZylButton* startButton = nullptr;
    CZylButton* dumpButton = nullptr;
    CZylCheckbox* loopBox = nullptr;
    CZylLabel* statusLabel = nullptr;
    CZylProgressIndicator* progressBar = nullptr;
};
