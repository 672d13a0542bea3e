/*
 * Keeps the tip texts in one packed array and draws the tip of the entry the pointer rests on.
 * Mouse notices reach track, which sets the current and previous entries; draw then runs once a
 * frame, adds up hover time while the two are equal and paints the box. Both are pointers into the
 * array, so remove has to repair them when it closes a gap.
 */
#include "ui/toolkit/tooltips.h"

#include <cstring>

#include "core/base/framestep.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "ui/toolkit/component.h"

SToolTipTable toolTips;

SToolTipTable::SEntry* SToolTipTable::find(const CComponent* component) {
    if (!component) return nullptr;
    for (int i = 0; i < count; ++i)
        if (entries[i].component == component) return &entries[i];
    return nullptr;
}

void SToolTipTable::add(CComponent* component, const char* tip) {
    SEntry* entry = find(component);
    if (!entry) {
        if (count >= kMaxEntries || !component) return;
        entry = &entries[count++];
        *entry = SEntry{};
        entry->component = component;
    }
    // The field holds 31 characters and the end: a longer tip is cut.
    std::memset(entry->text, 0, sizeof entry->text);
    if (tip) std::strncpy(entry->text, tip, sizeof entry->text - 1);
}

void SToolTipTable::remove(CComponent* component) {
    SEntry* entry = find(component);
    if (!entry) return;
    const int at = static_cast<int>(entry - entries);
    for (int i = at; i + 1 < count; ++i) entries[i] = entries[i + 1];
    entries[--count] = SEntry{};
    // The entries moved down: the pointers into them follow.
    for (SEntry** kept : {&current, &previous}) {
        if (!*kept) continue;
        // With entry 2 removed, a pointer to entry 5 becomes one to entry 4, a pointer to entry 2
        // becomes null and one to entry 1 stays.
        const int index = static_cast<int>(*kept - entries);
        *kept = index == at ? nullptr : index > at ? &entries[index - 1] : *kept;
    }
}

void SToolTipTable::track(const SMouseNotice& move) {
    previous = current;
    current = find(move.target);
}

void SToolTipTable::draw() {
    shown = SBox{};
    if (!current) return;
    // The two are equal once a second move has hit the same component; while they differ, each
    // frame puts the time back to 0.
    if (current == previous) {
        current->hoverTime += static_cast<float>(frameStep) / 65536.0f;
    } else {
        current->hoverTime = 0;
        tipX = tipY = -1;
    }
    if (!(current->hoverTime > delay)) return;
    if (tipX == -1 && tipY == -1) {
        tipX = desktop ? desktop->pointerX : 0;
        tipY = (desktop ? desktop->pointerY : 0) + kDrop;
    }
    CDrawSurface::setFont(font);
    const int tw = CDrawSurface::textWidth(current->text), th = CDrawSurface::fontHeight();
    const int screenWidth = desktop ? desktop->width : xSize, screenHeight = desktop ? desktop->height : ySize;
    SBox box;
    box.width = tw + 6;
    box.height = th + 6;
    // On a desktop 800 wide, a 50-pixel text at tipX 780 gives 743, so the 56-pixel box ends one
    // pixel short of the edge.
    box.x = screenWidth - 1 < tipX + tw + 6 ? screenWidth - tw - 7 : tipX;
    box.y = screenHeight - 1 < tipY + th + 6 ? screenHeight - th - 7 : tipY;
    const CDrawSurface surface(box.x, box.y, box.width, box.height, nullptr);
    CDrawSurface::setColor(255, 255, 225);
    surface.clear();
    CDrawSurface::setBlack();
    surface.drawFrame();
    surface.drawTextInBox(current->text);
    shown = box;
}
