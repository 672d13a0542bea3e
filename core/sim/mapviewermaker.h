// How the situation gets its map viewer without knowing the map windows above it.
#pragma once

// The situation's map viewer, made with it and deleted with it by the windows that draw it;
// null (the default) makes none.
class CMapViewer;
struct SMapViewerMaker {
    CMapViewer* (*make)() = nullptr;
    void (*destroy)(CMapViewer* viewer) = nullptr;
};
void setMapViewerMaker(const SMapViewerMaker* maker);
