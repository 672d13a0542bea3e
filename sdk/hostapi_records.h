// What the object-record entries read from a plug-in's arguments: the parts of a world
// object's file name, and the class a world-object file names.
#pragma once

#include <cstdint>
#include <string>

class CStream;

struct SWorldFileName {
    std::string folder;     // before the last separator ('\' or '/'), empty when none
    std::string file;       // the file's name with its extension, as written
    std::string name;       // the file's name without its extension
    std::string extension;  // from the last dot of the name on, upper-cased (".NFO"); may be empty
};
SWorldFileName splitWorldFileName(const char* path);

// The four characters on the line after the file's 'wobj' tag, as a tag; 0 without the tag.
std::uint32_t readWorldObjectClass(CStream& stream);
