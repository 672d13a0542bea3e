// The translated-message table: every text the user sees passes through translateText.
// Without a loaded table a text comes back unchanged.
#pragma once

void loadMessageFile(const char* path);
void unloadMessageFile();
// The translation of the text, or the text itself; the caller must not free the result.
const char* translateText(const char* text);
// A translation used as a printf format: the translation when its conversions match the
// text's, else the text.
const char* translateFormat(const char* format);
