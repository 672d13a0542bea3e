// Names of data files read from descriptions stay inside the program folder.
#pragma once

#include <cstring>

// No absolute path, drive or parent-folder component.
inline bool isProgramDataName(const char* name) {
    if (!name || !*name || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
    for (const char* p = name; *p;) {
        const char* end = p;
        while (*end && *end != '\\' && *end != '/') ++end;
        if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
        p = *end ? end + 1 : end;
    }
    return true;
}
