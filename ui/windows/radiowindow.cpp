/*
 * Keeps the open radio text windows in one list whose order decides each window's row. The
 * constructor joins the list, the destructor leaves it, and both restack, so the later windows
 * move up when one goes. Radios reach the windows through CProgramRadioTextWindows, which looks a
 * pointer up in the list before using it. A window that closes itself, by its button or by an
 * emptied marquee, does so through a deferred task, because one of its own methods is still
 * running at that moment.
 */
#include "ui/windows/radiowindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/base/deferred.h"
#include "core/radio/radio.h"
#include "core/radio/transmission.h"
#include "engine/bitfont.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/video.h"

namespace {

constexpr const char* kRadioTextTemplate = "radiotext.win";

// Bottom to top as they opened: each keeps its row under the menu bar.
std::vector<CRadioWindow*>& openRadioTextWindows() {
    static std::vector<CRadioWindow*> windows;
    return windows;
}

void restackRadioTextWindows() {
    int index = 0;
    for (CRadioWindow* window : openRadioTextWindows()) window->stackAt(index++);
}

}  // namespace

class CRadioWindow::CCloseTask : public CDeferredTask {
public:
    explicit CCloseTask(CRadioWindow* window) : CDeferredTask(window, 0, kNextPass), window_(window) {}
    bool run() override {
        // Cleared before the delete: otherwise the destructor would try to remove and dispose of
        // the very task that is running.
        window_->closeTask_ = nullptr;  // the manager disposes of this task itself
        delete window_;
        return false;
    }

private:
    CRadioWindow* window_;
};

CRadioWindow::CRadioWindow(const CFreq& frequency, CRadio* owner) : CZylWindow(kRadioTextTemplate) {
    freq = frequency;
    radio = owner;
    const int screen = desktop ? desktop->width : screenWidth;
    setClientSize(std::max(screen, 1), std::max(height, 1));
    // Whatever position this leaves is replaced by the restack at the end of the constructor.
    restorePlacement();
    char mhz[32];
    // Two decimals: 121.5 MHz reads "121.50".
    std::snprintf(mhz, sizeof mhz, "%2.2f", freq.toMHz());
    setChildText(makeTag("freq"), mhz);
    marquee = dynamic_cast<CHorizMarquee*>(findById(makeTag("text")));
    if (marquee) marquee->speed = static_cast<float>(kRadioTextSpeed);
    openRadioTextWindows().push_back(this);
    restackRadioTextWindows();
}

CRadioWindow::~CRadioWindow() {
    // A close still queued must not run for a window already deleted some other way, so the task
    // is taken back and disposed of here.
    if (closeTask_ && deferredTaskManager && deferredTaskManager->removeTask(closeTask_)) closeTask_->dispose();
    auto& windows = openRadioTextWindows();
    // Leaves the list before the restack, which would otherwise call stackAt() on a window being
    // destroyed.
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    restackRadioTextWindows();
    if (radio) radio->forgetTextWindow(this);
}

void CRadioWindow::showTransmission(const CRadioTransmission& message) {
    if (marquee) marquee->addMessage(message.text.text(), false);
}

void CRadioWindow::clearText() {
    if (!marquee) return;
    while (CHorizMarquee::SMessage* message = marquee->messages.first()) {
        marquee->messages.remove(message);
        delete message;
    }
}

void CRadioWindow::stackAt(int index) {
    const CComponent* bar = desktop ? desktop->findById(makeTag("MBar")) : nullptr;
    const int barHeight = bar ? bar->height : 0;
    // The window's own height is the row pitch: under a bar of 20, a window 30 high at index 2
    // lands at y = 20 + 2 x 30 = 80.
    setPosition(0, barHeight + index * height);
}

int CRadioWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeAction && source && source->id == makeTag("clos")) {
        closeLater();
        return 1;
    }
    CZylWindow::eventNotice(source, event, data);
    return 1;
}

void CRadioWindow::idle() {
    CZylWindow::idle();
    // A window that has not been given a message yet counts as emptied too.
    if (marquee && marquee->messages.count() == 0) closeLater();
}

void CRadioWindow::closeLater() {
    if (closeTask_ || !deferredTaskManager) return;
    closeTask_ = new CCloseTask(this);
    // A refused task is dropped and the pointer cleared, so a later call can ask again.
    if (!deferredTaskManager->addTask(closeTask_)) {
        delete closeTask_;
        closeTask_ = nullptr;
    }
}

double radioTextDurationOfWidth(int pixels) {
    // The factor is held in single precision (1.14999998): 100 px are 114 px of travel, not 115.
    const double scaled = static_cast<double>(pixels) * static_cast<double>(1.15f);
    // The cast cuts the fraction before the division: 20 px scale to 22.9999996, which counts as
    // 22 and lasts 22 / 70 = 0.314 s.
    return static_cast<double>(static_cast<std::int64_t>(scaled)) / kRadioTextSpeed;
}

namespace {

// Compares addresses without touching the window, so a pointer to one already deleted, or null,
// gives null.
CRadioWindow* liveRadioWindow(CRadioWindow* window) {
    const auto& windows = openRadioTextWindows();
    return std::find(windows.begin(), windows.end(), window) != windows.end() ? window : nullptr;
}

class CProgramRadioTextWindows : public CRadioTextWindows {
public:
    CRadioWindow* open(const CFreq& frequency, CRadio& radio) override {
        if (!desktop) return nullptr;
        return new CRadioWindow(frequency, &radio);
    }
    CFreq frequencyOf(CRadioWindow* window) override {
        CFreq frequency;
        if (CRadioWindow* live = liveRadioWindow(window)) live->getFrequency(frequency);
        return frequency;
    }
    void show(CRadioWindow* window, const CRadioTransmission& message) override {
        if (CRadioWindow* live = liveRadioWindow(window)) live->showTransmission(message);
    }
    void destroy(CRadioWindow* window) override { delete liveRadioWindow(window); }
};

CProgramRadioTextWindows programRadioTextWindows;

}  // namespace

void installRadioTextWindows() { setRadioTextWindows(&programRadioTextWindows); }
void removeRadioTextWindows() { setRadioTextWindows(nullptr); }
