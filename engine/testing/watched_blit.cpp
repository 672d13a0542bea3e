// The bitmaps' row copies compiled into the engine's tests with the sanitizers' checks that the
// check build leaves out of the library's copy.
#include "engine/blit.cpp"  // NOLINT(bugprone-suspicious-include)
