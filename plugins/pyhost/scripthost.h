// The script host: the record of one running Python script, the list of them, the script
// whose function is being called, and the error check that shows a script's traceback.
// Built against sdk/include alone: the host is reached only through the copied entry table.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/include/zylsdk.h"

// One key a script listens to: the host's tag and the module function it calls.
struct SKeyEvent {
    std::int32_t keyTag = 0;
    char function[128] = {};
    SKeyEvent* prev = nullptr;
    SKeyEvent* next = nullptr;
};

// Times a script's functions on the host's tick clock (1,179,648 ticks a second).
struct SStopwatch {
    std::uint32_t flags = 0;  // bit 0: running
    std::uint32_t startTicks = 0;
    std::uint32_t stopTicks = 0;

    void start();
    // Stops and answers the seconds since start.
    double stop();
    // The seconds so far; while running, up to now.
    double elapsed() const;
};

class CPythonScript {
public:
    // Finds the file in the five script folders and imports it; a record whose file is not
    // found, or whose import fails, stays without module and does nothing.
    CPythonScript(const char* fileName, const char* referenceName, bool wantsHostObject);
    ~CPythonScript();
    CPythonScript(const CPythonScript&) = delete;
    CPythonScript& operator=(const CPythonScript&) = delete;

    // Calls `function` with `arguments` (a tuple or null) as the running script: 0 when it
    // returned (or there is no function), -1 when it raised (the traceback is shown).
    int callFunction(PyObject* function, PyObject* arguments);
    // The same for a walk over the scripts: `clock` holds the host clock's latest reading,
    // taken by the call before, and is the start of this one, so each call reads the clock
    // once (the time between two calls of a walk is far below one clock step).
    int callFunction(PyObject* function, PyObject* arguments, std::uint32_t& clock);
    // The module attribute `name`, called as above; 0 when the module or the name is missing.
    int callNamedFunction(const char* name, PyObject* arguments);
    // Drops every reference, the host object and the key events.
    void release();

    void addKeyEvent(std::int32_t keyTag, const char* functionName);
    // Removes every key event of the tag.
    void removeKeyEvent(std::int32_t keyTag);
    // Calls the function of every key event of the tag, then lets the host clear the key.
    void handleKey(std::int32_t keyTag);
    void setCallbackPeriod(double seconds) { callbackPeriod = seconds; }

    char fileName[256] = {};
    char dateText[128] = {};
    char referenceName[128] = {};
    PyObject* module = nullptr;
    PyObject* mainFunction = nullptr;
    PyObject* killFunction = nullptr;
    PyObject* startSituationFunction = nullptr;
    PyObject* endSituationFunction = nullptr;
    PyObject* beginFrameFunction = nullptr;
    PyObject* epicEventFunction = nullptr;
    PyObject* initGlobalMenusFunction = nullptr;
    // The host's record for this script (kind 'dllp', first word this script); null when none.
    SDLLObject* hostObject = nullptr;
    SKeyEvent* keyEvents = nullptr;
    double frameTime = 0;
    double totalTime = 0;
    double callbackPeriod = 0;
    double idleTime = 0;

private:
    void timedCall(PyObject* function, PyObject* arguments, PyObject** result, std::uint32_t* clock);
    int finishCall(PyObject* result);
};

class CPythonScriptIter;

// The running scripts in order. It owns none of them: the operations that take a script
// out delete it. A walk survives the removal of any script, the current one included.
class CPythonScriptList {
public:
    CPythonScriptList() = default;
    ~CPythonScriptList();
    CPythonScriptList(const CPythonScriptList&) = delete;
    CPythonScriptList& operator=(const CPythonScriptList&) = delete;

    void append(CPythonScript* script);
    // Takes the script out; false when it was not in the list.
    bool remove(CPythonScript* script);
    bool contains(const CPythonScript* script) const;
    std::size_t count() const { return items_.size(); }
    CPythonScript* at(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    // The first script whose file name equals `name` exactly; null when none.
    CPythonScript* findByFileName(const char* name) const;
    void clear();

private:
    friend class CPythonScriptIter;
    std::vector<CPythonScript*> items_;
    std::vector<CPythonScriptIter*> walks_;
};

// for (CPythonScriptIter it(list); CPythonScript* script = it.next();) ...
class CPythonScriptIter {
public:
    explicit CPythonScriptIter(CPythonScriptList& list);
    ~CPythonScriptIter();
    CPythonScriptIter(const CPythonScriptIter&) = delete;
    CPythonScriptIter& operator=(const CPythonScriptIter&) = delete;
    // The next script, null at the end.
    CPythonScript* next();

private:
    friend class CPythonScriptList;
    CPythonScriptList* list_;
    std::size_t next_ = 0;
};

// Every running script, in the order they started.
CPythonScriptList& scriptList();

// The script whose function the plug-in is calling; null otherwise (also while a module's
// top-level code runs during its import).
CPythonScript* runningScript();
void setRunningScript(CPythonScript* script);

// checkPythonError: when a Python error is pending, prints it into the error text, hands the
// text to host entry 319 when `show` is set, clears the error and answers 1; else 0. A shown
// error also goes, under the script's name (the running script's when none is given), to
// standard error and the end of "python.log" in the current folder.
int checkPythonError(bool show, const char* scriptName = nullptr);

// Trace lines of the plug-in; they go nowhere.
void scriptTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The error stream that scripts' sys.stderr writes to, and the text it gathered.
PyObject* newErrorStream();
// Drops the stream type before the interpreter stops.
void dropErrorStreamType();
const char* errorText();
void clearErrorText();

// The five folders a script is searched in, in order, as the host writes them.
inline constexpr const char* kScriptFolders[5] = {"modules\\scripts\\global", "modules\\scripts\\scenario",
                                                  "modules\\scripts\\python", "adventures", "adventures\\scripts"};
// The disk path of "folder\name" below the current folder, matching each component's letter
// case as the files have it; empty when it does not exist or the name would leave the folder
// (a separator or "..").
std::string findScriptFile(const char* folder, const char* fileName);
// The disk path of a folder (or file) below the current folder, "modules\\scripts", each
// component in the letter case it has on disk; empty when missing or not plainly below.
std::string findScriptFolder(const char* folder);
// A script name that stays inside the script folders: no '/', '\' nor "..".
bool isPlainScriptName(const char* fileName);
