// The models every flight shares: the runway models "rwy0.bin" upward, loaded into the
// global model manager, and the once-a-frame update of the shared animated models.
#pragma once

#include <cstdint>

class CModelManager;

// The global model manager; null until the runway models are loaded.
extern CModelManager* globalModelManager;

// Loads "rwy0.bin", "rwy1.bin", … from the folder while they exist, when the global model
// manager has none; a missing first file leaves it empty.
void loadRunwayModels(const char* folder);
void deleteGlobalModels();
// Once a frame, at the end of the frame.
void updateGlobalModels();
