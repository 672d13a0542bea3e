// The fatal-error routine. A call site records its source location and calls gtfo with a
// printf-style message; GTFO(...) does both. gtfo appends a record to "gtfo.txt", gives the
// display back and ends the program through its fatal handler (a message box and exit 1).
// A fault while reporting a fault appends "Recursive GTFO!" and aborts (exit code 3).
#pragma once

extern const char* gtfoFile;
extern int gtfoLine;

// Returns only when a debugger let the program go on past its breakpoint.
void gtfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

#define GTFO(...) (::gtfoFile = __FILE__, ::gtfoLine = __LINE__, ::gtfo(__VA_ARGS__))

// The last step of gtfo: shows the message and ends the process. Tests replace it (for
// instance with one that throws) to check fatal paths; `file` is the name without folders.
using FatalHandler = void (*)(const char* message, const char* file, int line);
FatalHandler setFatalHandler(FatalHandler handler);  // null restores the default
void fatalMessageBox(const char* message);

// Clears the in-progress flag so a test program can take more than one fatal path.
void resetGtfoForTests();
