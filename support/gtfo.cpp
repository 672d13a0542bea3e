/*
 * Formats a fatal message, appends it to a log with the source location, time and errno, and
 * passes it to a handler that normally ends the process. The globals gtfoFile and gtfoLine must be
 * set before gtfo is called, because both the log record and the default box read them. A flag set
 * on entry stays set until resetGtfoForTests, so any second call, even after a debugger let the
 * first one return, takes the short path that exits with 3.
 */
#include "support/gtfo.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/system.h"

const char* gtfoFile = "";
int gtfoLine = 0;

namespace {

constexpr std::size_t kMessageSize = 4096;
// Leaves 512 bytes around a message of full length for the labels, file name and line number.
constexpr std::size_t kBoxTextSize = kMessageSize + 512;

bool inProgress = false;
char message[kMessageSize];
CFatalHandler* fatalHandler = nullptr;

// The file name without its folders; the build may name sources with either separator.
const char* baseName(const char* path) {
    if (!path) return "";
    const char* name = path;
    // Keeps the start after the last separator of either kind: "C:\src\deep/folder\engine.cpp"
    // gives "engine.cpp". The result points into `path` and is not a copy.
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    return name;
}

}  // namespace

CFatalHandler* setFatalHandler(CFatalHandler* handler) {
    CFatalHandler* const previous = fatalHandler;
    fatalHandler = handler;
    return previous;
}

void resetGtfoForTests() { inProgress = false; }

void fatalMessageBox(const char* text, bool showBox) {
    char box[kBoxTextSize];
    std::snprintf(box, sizeof box, "%s\n\nFile: %s\nLine: %d", text, gtfoFile, gtfoLine);
    if (platform::debuggerPresent()) {
        platform::debugOutput("\n\nGTFO:\n");
        platform::debugOutput(box);
        platform::debugBreak();
        return;
    }
    if (showBox) platform::messageBox(box, "Zylvane", platform::mbOk | platform::mbIconExclamation);
    std::exit(1);
}

void gtfo(const char* format, ...) {
    if (inProgress) {
        if (FILE* log = std::fopen("gtfo.txt", "ab")) {
            std::fputs("Recursive GTFO!\r\n", log);
            std::fclose(log);
        }
        std::fputs("abnormal program termination\n", stderr);
        // _Exit runs no atexit handlers or static destructors, so no cleanup code can fault again
        // on the way out.
        std::_Exit(3);
    }
    inProgress = true;
    const int error = errno;  // before any call of ours can change it

    va_list args;
    va_start(args, format);
    // A longer message is cut to 4095 characters and the ending zero.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    // Shortened before the log and the handler use it, so both report the same bare name.
    gtfoFile = baseName(gtfoFile);

    // Binary append keeps earlier records and writes the CR LF pairs as given. If the log cannot
    // be opened, the handler still runs.
    if (FILE* log = std::fopen("gtfo.txt", "ab")) {
        std::time_t now = std::time(nullptr);
        char when[32] = "";
        std::tm local{};
        if (localtime_r(&now, &local)) std::strftime(when, sizeof when, "%a %b %e %H:%M:%S %Y", &local);
        std::fputs("----------------------------------------------------------------\r\n", log);
        std::fprintf(log, "Msg: %s\r\n", message);
        std::fprintf(log, "File: %s line %d\r\n", gtfoFile, gtfoLine);
        std::fprintf(log, "Time: %s\r\n", when);
        std::fprintf(log, "errno = %d (%s)\r\n", error, std::strerror(error));
        std::fclose(log);
    }

    if (fatalHandler)
        fatalHandler->fatal(message, gtfoFile, gtfoLine);
    else
        fatalMessageBox(message, true);
}
