#include "core/terrain/scene.h"

CScene* scene = nullptr;
