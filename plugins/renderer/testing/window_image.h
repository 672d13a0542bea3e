// What the X display shows of an SDL window, for the tests of what reaches the screen.
#pragma once

#include <cstdint>
#include <vector>

namespace renderer_testing {

// The window shown on the screen while it lives (a hidden window's pixels are not kept), hidden
// again after; on() is false where the window is not on an X display.
class CShownWindow {
public:
    explicit CShownWindow(void* sdlWindow);
    ~CShownWindow();
    CShownWindow(const CShownWindow&) = delete;
    CShownWindow& operator=(const CShownWindow&) = delete;
    bool on() const { return on_; }

private:
    void* window_;
    bool on_ = false, wasHidden_ = false;
};

// The shown window's upper left width x height pixels as 0x00RRGGBB words, the top row first.
bool readWindowImage(void* sdlWindow, int width, int height, std::vector<std::uint32_t>& pixels);

}  // namespace renderer_testing
