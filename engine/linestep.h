// The stepping of the 2D layer's lines: every pixel from (x1, y1) to (x2, y2), both ends
// included, walked from the upper end down, handed to `plot`.
#pragma once
#include <utility>

template <class Plot>
void stepLine(int x1, int y1, int x2, int y2, Plot&& plot) {
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dy = y2 - y1;
    const int dx = x2 - x1;
    const int adx = dx < 0 ? -dx : dx;
    const int sx = dx < 0 ? -1 : 1;
    int x = x1, y = y1;
    if (dy < adx) {
        int e = 2 * dy - adx;
        for (int i = 0; i <= adx; ++i) {
            plot(x, y);
            x += sx;
            if (e > 0) {
                ++y;
                e -= adx;
            }
            e += dy;
        }
    } else {
        int e = 2 * adx - dy;
        for (int i = 0; i <= dy; ++i) {
            plot(x, y);
            if (e > 0) {
                x += sx;
                e -= dy;
            }
            e += adx;
            ++y;
        }
    }
}
