// The palette search compiled into the engine's tests with the sanitizers' checks that the
// check build leaves out of the library's copy.
#include "engine/palettesearch.cpp"  // NOLINT(bugprone-suspicious-include)
