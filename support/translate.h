// The translated-message table: every text the user sees passes through translateText. The
// text itself is the lookup key; without a loaded table, or for a text the table lacks, it
// comes back unchanged.
#pragma once

#include <cstddef>
#include <vector>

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

// The order in which the table keeps pairs with these tags for lookup, as indexes into
// `tags`: by tag in byte order; the pairs of a tag given more than once stay in the order
// that the table has always given them, so a lookup finds the same one of their texts.
std::vector<std::size_t> messageLookupOrder(const std::vector<const char*>& tags);
