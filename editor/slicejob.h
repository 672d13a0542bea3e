// The slicer's job files. A key file starts with a '#' line and holds "key=value" lines
// (read lower-cased whole); any other file is the older form of one item a line.
#pragma once

#include <cstdio>

#include "editor/slicer.h"

// Fills a fresh record from the file; false when it does not open (the record untouched).
bool readSliceJobFile(const char* path, SSliceSettings& out);
// The two forms, each read from the start of an open file into the record.
void readSliceKeyFile(std::FILE* file, SSliceSettings& out);
void readSliceLineFile(std::FILE* file, SSliceSettings& out);
// The record as a key file; false when it cannot be written.
bool writeSliceJobFile(const char* path, const SSliceSettings& settings);
// The water and night image names beside a day image: its name up to the first '.' and
// "w.tga" or "n.tga".
void derivedSliceImageName(const char* dayImage, const char* tail, char (&out)[256]);
// The configured bits per pixel of sliced textures (editorSliceBitsPerPixel, 6 without one).
int sliceBitsPerPixel();
