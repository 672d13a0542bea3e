// The colour quantiser: true-colour pixels become at most 256 palette colours by cutting a
// four-dimensional colour space (three channels and a brightness) into boxes, splitting the
// box of the largest error each time and refining the cut by nearest means; the box means,
// sorted by luminance, are the palette.
#pragma once
#include <cstdint>

class CTgaReader;

// The image quantiser's progress: its phase ("Phase 1", "Phase 2", "Phase 3"), the total and
// where it is. A non-zero answer aborts the quantising, which is then fatal. Null: none.
using QuantizeProgress = int (*)(const char* phase, int total, int at);
QuantizeProgress setQuantizeProgress(QuantizeProgress progress);

// Quantises a width x height image of 24-bit pixels (three bytes c0, c1, c2 each, rows
// packed) to 256 colours: `outIndices` gets new[]'d width x height indices, `outPalette` a
// new[]'d 768-byte palette of (c2, c1, c0) entries. Other depths of 8, 15, 16 and 32 bits are
// fatal "Nothing to quantize."; any other depth "Invalid bit depth [%d] for bitmap".
// `textLine` and `verbose` are the editor's progress display, which this layer does not draw.
void quantizeImage(const std::uint8_t* pixels, std::uint8_t** outIndices, std::uint8_t** outPalette, int width,
                   int height, int bitsPerPixel, int textLine, int verbose);

// Quantises the whole 24-bit TGA of an open (whole) reader to `colours` entries with a damped
// error diffusion: the indices, top row first, to `outPath`, the palette of (c0, c1, c2)
// entries to `outPath` cut at its first '.' plus ".ACT". An unwritable file is reported on
// standard error. A reader with no file name does nothing.
void buildTexturePalette(CTgaReader& reader, const char* outPath, int colours);
