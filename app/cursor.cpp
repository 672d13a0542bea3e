/*
 * Keeps the given file name and leaves the other fields at their defaults.
 */
#include "app/cursor.h"

CMouseCursor::CMouseCursor(const char* name) : fileName(name) {}
