// The translated-message table: every text the user sees passes through translateText. The
// text itself is the lookup key; without a loaded table, or for a text the table lacks, it
// comes back unchanged.
#pragma once

// Loads the message file (looked up through the pods and the disk), replacing any table
// loaded before. A missing or empty file loads nothing; a malformed one is fatal.
void loadMessageFile(const char* path);
void unloadMessageFile();
// The translation of the text, or the text itself; the caller must not free the result.
const char* translateText(const char* text);
// A translation used as a printf format: the translation when its conversions match the
// text's (the same conversions in the same order), else the text.
const char* translateFormat(const char* format);

// What the loaded file's header says: texts with double-byte characters, and its font.
bool isDoubleByteMessageFile();
const char* messageFontName();
