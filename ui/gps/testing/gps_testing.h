// Test support: the receiver's font, text flags and blink timer are program-wide; these
// scopes set them for a test and put them back.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "ui/gps/gpsfield.h"
#include "ui/gps/gpsfont.h"
#include "platform/testing/temp_folder.h"

// Glyph g's large pixel (x, y) in the file's row-major layout.
inline std::size_t digitFontOffset(int g, int x, int y) {
    return static_cast<std::size_t>(y) * 256 * kGPSLargeGlyphWidth + static_cast<std::size_t>(g) * kGPSLargeGlyphWidth +
           static_cast<std::size_t>(x);
}

// Loads the font from the bytes given (none: no file at all), in a folder of its own.
class ScopedDigitFont {
public:
    explicit ScopedDigitFont(const std::optional<std::vector<std::uint8_t>>& file) : flags_(gpsTextFlags) {
        {
            const ScopedCurrentFolder here(folder_.path());
            if (file) {
                std::filesystem::create_directories("art");
                std::ofstream("art/digittxt.raw", std::ios::binary)
                    .write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
            }
            unloadDigitFont();
            loadDigitFont();
        }
        gpsTextFlags = kGPSTextAttributes | kGPSTextLarge;
    }
    ~ScopedDigitFont() {
        unloadDigitFont();
        gpsTextFlags = flags_;
    }
    ScopedDigitFont(const ScopedDigitFont&) = delete;
    ScopedDigitFont& operator=(const ScopedDigitFont&) = delete;

private:
    TempFolder folder_;
    std::uint8_t flags_;
};

class ScopedGPSBlink {
public:
    explicit ScopedGPSBlink(float seconds) : previous_(gpsBlinkTime()) { setGPSBlinkTime(seconds); }
    ~ScopedGPSBlink() { setGPSBlinkTime(previous_); }
    ScopedGPSBlink(const ScopedGPSBlink&) = delete;
    ScopedGPSBlink& operator=(const ScopedGPSBlink&) = delete;

private:
    float previous_;
};

// A single click of a button on a component, as the desktop hands it to the page.
inline SMouseNotice gpsClickOn(CComponent* target, std::uint32_t button = kButtonLeft) {
    SMouseNotice notice;
    notice.set(target, kMouseClick, 0.0f, button, 0, 0, 1);
    return notice;
}
