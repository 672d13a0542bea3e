// Outline fonts rasterised by FreeType from the DejaVu families, standing in for the
// system's fonts by face name: "Courier New" and other fixed faces become DejaVu Sans Mono,
// everything else DejaVu Sans.
#pragma once
#include <cstdint>

namespace platform {

class FontFace;

// Opens a face of the given character height in pixels; null when no font file is found.
FontFace* openFont(const char* faceName, int pixelHeight);
void closeFont(FontFace* face);
// The extent of a Windows-1252 text: its advance width (of the one-bit glyphs) and the line
// height.
bool measureText(FontFace* face, const char* text, int& width, int& height);
// Draws a Windows-1252 text with its top-left corner at (0, 0) into an 8-bit bitmap: the
// glyphs are rasterised one bit a pixel, no smoothing, and each inked pixel is set to 255
// (the others keep their value); what falls outside is cut.
bool renderText(FontFace* face, const char* text, std::uint8_t* coverage, int width, int height, int pitch);

}  // namespace platform
