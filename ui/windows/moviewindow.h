// A borderless floating window that plays one movie file: only the movie's picture, paused and
// resumed by a double click, closing itself at the end when asked to.
#pragma once
#include "ui/toolkit/floating.h"
#include "ui/windows/movies.h"

class CMovieWindow : public CFloatingWindow {
public:
    // The file is a data path; a movie that does not open leaves an empty window of no size.
    CMovieWindow(int left, int top, const char* fileName, bool closeWhenDone);
    ~CMovieWindow() override;

    void draw() override;
    void regionDoubleClicked(int region, int screenX, int screenY) override;

    SMoviePlayer* player = nullptr;
    bool paused = false;
    bool closeAtEnd = false;
};

// A movie window added on top of the situation's windows, neither placed nor made active; null
// without a situation.
CMovieWindow* openMovieWindow(const char* fileName, int left, int top, bool closeWhenDone);
