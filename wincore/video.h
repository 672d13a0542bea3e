// The video layer: the frame buffer the program draws into and its presenting in the
// window. So far it holds a cleared 32-bit frame of the screen size.
#pragma once
#include <cstdint>

extern int screenWidth;
extern int screenHeight;

// Creates the frame buffer for the window at the given size.
bool openVideo(int width, int height);
void closeVideo();
// Presents the frame buffer.
void showScreen();
// Hands the display back while the program is inactive, and takes it again.
void saveVideo();
void videoRestore();
std::uint32_t* frameBuffer();
// While a renderer library owns the window, it presents instead: the hook returns true
// when it did. Null restores the plain presenting.
void setScreenPresenter(bool (*present)());
