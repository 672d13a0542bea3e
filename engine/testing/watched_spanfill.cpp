// The span fillers compiled into the engine's tests with the sanitizers' checks that the check
// build leaves out of the library's copy: every filler the tests drive is watched, and the
// linker takes these definitions instead of pulling the library's.
#include "engine/spanfill.cpp"  // NOLINT(bugprone-suspicious-include)
