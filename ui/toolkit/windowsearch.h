// The search for a desktop window of a class and identifier, through the nested containers:
// the window toggles and the view change find their windows with it.
#pragma once
#include <cstdint>

#include "ui/toolkit/component.h"
#include "ui/toolkit/uiobject.h"

// The first component of the container's list, in order and depth first, that is a W with
// that component identifier; null when none is.
template <class W>
W* findWindowIn(CContainer* container, std::uint32_t id) {
    if (!container) return nullptr;
    for (int i = 0; i < container->childCount(); ++i) {
        CComponent* child = container->childAt(i);
        if (!child) continue;
        if (auto* window = dynamic_cast<W*>(child); window && child->id == id) return window;
        if (auto* inner = dynamic_cast<CContainer*>(child))
            if (W* found = findWindowIn<W>(inner, id)) return found;
    }
    return nullptr;
}

// The frame-rate window and the other plain template windows ('frat').
inline CZylWindow* findZylWindowIn(CContainer* container, std::uint32_t id) {
    return findWindowIn<CZylWindow>(container, id);
}

// The same search from the desktop; null without one.
template <class W>
W* findDesktopWindow(std::uint32_t id) {
    return findWindowIn<W>(desktop, id);
}

// The open W of that id comes to the front of its container; without one a new W is made.
template <class W>
W* raiseOrOpenDesktopWindow(std::uint32_t id) {
    if (W* open = findDesktopWindow<W>(id)) {
        if (CContainer* holder = open->getParent()) holder->bringToFront(open);
        return open;
    }
    return new W;
}
