// The tool tips: the tip texts of up to 128 components, and the tip box drawn under the
// pointer once it has rested on one of them.
#pragma once
#include <cstdint>

class CBitFont;
class CComponent;
struct SMouseNotice;

struct SToolTipTable {
    static constexpr int kMaxEntries = 128;
    static constexpr int kTextSize = 32;  // at most 31 characters are kept
    // Below the pointer.
    static constexpr int kDrop = 12;

    struct SEntry {
        CComponent* component = nullptr;
        char text[kTextSize] = {};
        float hoverTime = 0;  // seconds
    };
    // Where the last draw put the box; a width of 0 when it drew none.
    struct SBox {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // A full table takes no new component; the text is cut to 31 characters.
    void add(CComponent* component, const char* tip);
    void remove(CComponent* component);
    // Follows the pointer's moves: the entry of the move's target becomes the current one.
    void track(const SMouseNotice& move);
    // Once a frame, after the tree: the current tip once its component was pointed at long
    // enough, kept on the desktop.
    void draw();
    SEntry* find(const CComponent* component);

    CBitFont* font = nullptr;  // null: the drawing's own font
    float delay = 0.5f;        // seconds
    SEntry* current = nullptr;
    SEntry* previous = nullptr;
    SEntry entries[kMaxEntries];
    std::int32_t count = 0;
    std::int32_t tipX = -1, tipY = -1;  // -1, -1: not placed yet
    SBox shown;
};

extern SToolTipTable toolTips;
