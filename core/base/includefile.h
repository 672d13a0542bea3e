// The `file` tag of a description: another description file of the world folder read in
// place, its tags taken as if they stood where the tag does.
#pragma once

#include "core/base/streamable.h"

class CStream;
class StringSB;

// How deep `file` tags may nest; a file naming itself, directly or through others, stops there.
inline constexpr int kMaxIncludeDepth = 4;

// True for a data name that stays inside the program folder: not empty, no absolute path,
// drive or parent-folder component.
bool isProgramDataName(const char* name);

// Reads the tag's file name into `name`, then that file into `object` (hooks on). Nothing is
// read, silently, when `depth` (the object's own count of files open inside one another)
// has reached kMaxIncludeDepth, when the name leaves the program folder or when no such file
// is found.
void readIncludedFile(CStreamableObject& object, CStream& stream, StringSB& name, int& depth);
