// Least form until the message table lands: no table is ever loaded.
#include "support/translate.h"

void loadMessageFile(const char*) {}
void unloadMessageFile() {}
const char* translateText(const char* text) { return text; }
const char* translateFormat(const char* format) { return translateText(format); }
