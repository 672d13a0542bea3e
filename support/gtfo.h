// The fatal-error routine. A call site records its source location and calls gtfo with a
// printf-style message; GTFO(...) does both. gtfo appends a record to "gtfo.txt" and ends the
// program through its fatal handler: by default a message box and exit 1; the program's own
// handler gives the display back first.
// A fault while reporting a fault appends "Recursive GTFO!" and aborts (exit code 3).
#pragma once

extern const char* gtfoFile;
extern int gtfoLine;

// Returns only when a debugger let the program go on past its breakpoint.
void gtfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

#define GTFO(...) GTFO_AT(__FILE__, __LINE__, __VA_ARGS__)
// The same with the source location the record names, where it is not this file and line.
#define GTFO_AT(file, line, ...) (::gtfoFile = (file), ::gtfoLine = (line), ::gtfo(__VA_ARGS__))

// The last step of gtfo: shows the message and ends the process. Tests replace it (for
// instance with one that throws) to check fatal paths; `file` is the name without folders.
class CFatalHandler {
public:
    virtual ~CFatalHandler() = default;
    virtual void fatal(const char* message, const char* file, int line) = 0;
};
// Returns the previous handler; null restores the default.
CFatalHandler* setFatalHandler(CFatalHandler* handler);
// Breaks into an attached debugger (and returns), else shows the box when asked and exits 1.
void fatalMessageBox(const char* message, bool showBox);

// Clears the in-progress flag so a test program can take more than one fatal path.
void resetGtfoForTests();
