// The editor toolkit's file choosers and the fillers that put matching file names into lists.
#pragma once
#include <cstdint>

class CPickList;
class CStrList;

// True when the whole name matches: '*' any run (the empty one too), '?' exactly one
// character, others equal (in lower case unless caseSensitive).
bool matchWildcard(const char* pattern, const char* name, int caseSensitive);
