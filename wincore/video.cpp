#include "wincore/video.h"

#include <vector>

#include "platform/window.h"
#include "wincore/winmain.h"

int screenWidth = 640;
int screenHeight = 480;

namespace {
std::vector<std::uint32_t> frame;
bool videoSaved = false;
bool (*screenPresenter)() = nullptr;
}  // namespace

bool openVideo(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    screenWidth = width;
    screenHeight = height;
    frame.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    if (mainWindow) platform::setWindowSize(mainWindow, width, height);
    return true;
}

void closeVideo() {
    frame.clear();
    frame.shrink_to_fit();
}

void showScreen() {
    if (screenPresenter && screenPresenter()) {
        pumpMessages();
        return;
    }
    if (mainWindow && !frame.empty() && !videoSaved)
        platform::presentFrame(mainWindow, frame.data(), screenWidth, screenHeight, screenWidth * 4);
    // every present is also a message pump
    pumpMessages();
}

void saveVideo() { videoSaved = true; }
void videoRestore() { videoSaved = false; }

void setScreenPresenter(bool (*present)()) { screenPresenter = present; }

std::uint32_t* frameBuffer() { return frame.empty() ? nullptr : frame.data(); }
