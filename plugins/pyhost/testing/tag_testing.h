// A four-letter tag from its text, as the scripts write them.
#pragma once
#include <cstdint>

#include "sdk/include/zylsdk.h"

constexpr std::int32_t tagOf(const char* text) { return ZYL_TAG(text[0], text[1], text[2], text[3]); }
