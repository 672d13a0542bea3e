#include "core/navdb/navdata.h"

CNavDataManager* navDataManager = nullptr;
