// Test support for the shape designer: the scripted toolkit screen, keys typed one at a time
// whenever the designer waits for one (Esc once the script is used up, so nothing hangs), every
// text the designer's screens draw, and an empty designer model before and after.
#pragma once
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "shape/designer.h"
#include "shape/testing/scripted_toolkit.h"
#include "wincore/winmain.h"

namespace designertesting {

inline std::string keys;
inline std::size_t nextKey = 0;
inline std::vector<std::string> texts;

// The scan codes of the letters the Ctrl commands use.
inline int scanOf(char letter) {
    switch (letter) {
    case 'L':
        return 0x26;
    case 'S':
        return 0x1F;
    case 'W':
        return 0x11;
    case 'B':
        return 0x30;
    default:
        return 0;
    }
}

// '^' and a capital letter is Ctrl held with that letter, through the window procedure as
// the window's messages bring it; any other character is typed.
inline void typeNext() {
    if (nextKey >= keys.size()) {
        pushKey(27);
        return;
    }
    const char c = keys[nextKey++];
    if (c != '^' || nextKey >= keys.size()) {
        pushKey(static_cast<unsigned char>(c));
        return;
    }
    const char letter = keys[nextKey++];
    const auto lParam = [](int scan) { return static_cast<platform::LParam>(scan) << 16; };
    windowProc(mainWindow, platform::msg::keyDown, 0, lParam(0x1D));
    windowProc(mainWindow, platform::msg::keyDown, 0, lParam(scanOf(letter)));
    windowProc(mainWindow, platform::msg::character, static_cast<platform::WParam>(letter - 'A' + 1), 0);
}

inline void record(const char* text) { texts.emplace_back(text); }

// Each test in a folder of its own: the designer's files go to "models", "art" and "help".
struct DesignerFixture : edtesting::ScriptedToolkit {
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    KeyFeed previousFeed = nullptr;
    DesignerTextTrace previousTrace = nullptr;
    DesignerFixture() {
        clearDesignerModel();
        keys.clear();
        nextKey = 0;
        texts.clear();
        previousFeed = setKeyFeed(typeNext);
        previousTrace = setDesignerTextTrace(record);
    }
    ~DesignerFixture() override {
        setKeyFeed(previousFeed);
        setDesignerTextTrace(previousTrace);
        clearDesignerModel();
    }
    // The keys the user types next; Enter as '\r'.
    static void script(const std::string& typed) {
        keys = typed;
        nextKey = 0;
    }
    static bool shown(const std::string& text) {
        for (const std::string& t : texts)
            if (t == text) return true;
        return false;
    }
    // A model of the given vertices, no polygons.
    static void vertices(std::initializer_list<DesignerVertex> list) {
        designerModel.vertexCount = 0;
        for (const DesignerVertex& v : list) designerModel.vertices[designerModel.vertexCount++] = v;
    }
    static DesignerPolygon polygon(std::initializer_list<int> corners, int kind = 1, const char* texture = "") {
        DesignerPolygon p;
        p.kind = kind;
        for (int c : corners) p.vertexIndex[p.vertexCount++] = c;
        setDesignerName(p.textureName, texture);
        return p;
    }
};

}  // namespace designertesting
