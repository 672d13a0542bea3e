// Test support: a folder of its own holding a theme of the test's text, its pieces written
// as packed bitmaps of known palette indices, and the sample font "ftasci10.fnt" from the
// project's data; a frame and desktop to draw into. Everything is put back.
#pragma once
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/bitfont.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/testing/pbm_files.h"
#include "platform/testing/temp_folder.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/theme.h"

class ScopedWidgetTheme {
public:
    explicit ScopedWidgetTheme(const std::string& themeText, int frameWidth = 320, int frameHeight = 240)
        : here_(folder_.path()), frame_(frameWidth, frameHeight) {
        namespace fs = std::filesystem;
        fs::create_directories("art");
        for (const char* ext : {".fnt", ".raw", ".act"}) {
            const fs::path from = fs::path(ZYL_SOURCE_DATA) / "art" / (std::string("ftasci10") + ext);
            if (fs::exists(from)) fs::copy_file(from, std::string("art/ftasci10") + ext);
        }
        font.loadFont("ftasci10.fnt");
        fs::create_directories("UI/Themes");
        std::ofstream("UI/Themes/test.sch", std::ios::binary) << "THEMEID defa\n" << themeText;
        themeManager = &themes_;
    }
    // A theme file may set the window layout style: it goes back with the theme. Text
    // measured after the test must not reach the font that goes with it.
    ~ScopedWidgetTheme() {
        themeManager = previous_;
        windowLayoutStyle = previousLayoutStyle_;
        if (CDrawSurface::font() == &font) setDrawFont(nullptr);
    }
    ScopedWidgetTheme(const ScopedWidgetTheme&) = delete;
    ScopedWidgetTheme& operator=(const ScopedWidgetTheme&) = delete;

    // Reads the theme text after the pieces were written.
    bool load(const char* themeFile = "UI\\Themes\\test.sch") {
        return themes_.load(themeFile, CThemeManager::kDefaultTheme);
    }
    // The program's own theme, its files copied from the project's data as start-up finds them.
    bool loadProgramTheme() {
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        return load("UI\\Themes\\default.sch");
    }
    struct SPieceFrames {
        const char* widget;
        const char* piece;
        int frames;
    };
    // The pieces of the default theme that lack their number of frames, each holding pixels,
    // as "widget piece frames-found" (-1 without the piece or with an empty frame).
    static std::vector<std::string> piecesLackingFrames(std::initializer_list<SPieceFrames> pieces) {
        std::vector<std::string> lacking;
        for (const SPieceFrames& p : pieces) {
            CComponent component;
            component.applyTheme(p.widget, CThemeManager::kDefaultTheme);
            const CPackedBitmapSet* set = component.bitmap(p.piece);
            int frames = set ? set->count : -1;
            for (int i = 0; set && i < set->count; ++i)
                if (set->frames[i].isEmpty()) frames = -1;
            if (frames != p.frames) lacking.push_back(std::string(p.widget) + " " + p.piece + " " + std::to_string(frames));
        }
        return lacking;
    }
    // A piece "UI\Themes\p\<name>" of frames of one index each.
    static std::string piece(const char* name, int width, int height, const std::vector<int>& frameIndices) {
        std::vector<pbmfiles::Rows> frames;
        for (int index : frameIndices) frames.push_back(pbmfiles::solid(width, height, index));
        if (frames.size() == 1 && std::string(name).find(".PBM") != std::string::npos)
            pbmfiles::writePbm(std::string("UI/Themes/p/") + name, frames[0]);
        else
            pbmfiles::writePbg(std::string("UI/Themes/p/") + name, frames);
        return std::string("UI\\Themes\\p\\") + name;
    }
    // A palette entry that colours of these channels map to (the colour map takes 10 to 229).
    static void ink(int index, int red, int green, int blue) {
        vgaPalette[index * 3] = static_cast<std::uint8_t>(red);
        vgaPalette[index * 3 + 1] = static_cast<std::uint8_t>(green);
        vgaPalette[index * 3 + 2] = static_cast<std::uint8_t>(blue);
        buildQuickMap();
    }
    std::uint32_t pixel(int x, int y) const { return frame_.pixel(x, y); }
    void clear() { frame_.clear(); }

    CBitFont font;

private:
    TempFolder folder_;
    ScopedCurrentFolder here_;
    ScopedUiFrame frame_;
    CThemeManager themes_;
    CThemeManager* previous_ = themeManager;
    int previousLayoutStyle_ = windowLayoutStyle;
};
