// The search for the palette entry nearest a colour, by the weighted distance of its channels
// and brightness (vgaPalette and paletteBrightness), and the colour map made of it.
#pragma once

#include <cstdint>

// The nearest of entries first to last; ties keep the lower index.
int nearestPaletteIndex(int r, int g, int b, int first, int last);

// The 32,768-colour map (5 bits a channel, red highest) over entries 10 to 229; colour 0 is 0.
void searchQuickMap(std::uint8_t* map);
