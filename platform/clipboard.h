// The system clipboard as plain Windows-1252 text (the program's own texts), over SDL's
// UTF-8 clipboard. Without a video system (headless before the window opens) both calls fail
// and the toolkit keeps to its own copy.
#pragma once
#include <string>

namespace platform {

// Replaces the clipboard's contents with the text (null counts as empty); false when the
// clipboard could not be reached.
bool putClipboardText(const char* text);
// The clipboard's plain text; false (out emptied) when it holds none or cannot be reached.
bool getClipboardText(std::string& out);

}  // namespace platform
