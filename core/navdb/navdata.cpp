/*
 * Defines the shared manager pointer, null when the program starts.
 */
#include "core/navdb/navdata.h"

CNavDataManager* gDBCache = nullptr;
