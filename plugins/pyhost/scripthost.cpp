/*
 * Runs Python scripts inside the host program: finds a script file, imports it as a module, keeps
 * references to its well-known functions and calls them with timing. Each call sets the running
 * script, measures ticks through the host's clock entry, and sends a Python exception to
 * checkPythonError, which traces it and can log and show it. Key events tie a key tag to function
 * names that are looked up in the module when the key arrives. The script list holds plain
 * pointers and knows its open walks, so scripts may be added or removed while a walk is under way.
 */
#include "plugins/pyhost/scripthost.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "plugins/pyhost/zylsdkmodule.h"
#include "sdk/include/zylsdk_entries.h"

namespace {

using ClockEntry = std::uint32_t (*)();
using ShowMessageEntry = void (*)(const char*);
using CreateScriptObjectEntry = SDLLObject* (*)(void*, void*);
using DestroyScriptObjectEntry = void (*)(SDLLObject*);
using ObjectKeyEntry = std::int32_t (*)(std::int32_t, SDLLObject*);
using ReleaseKeyEntry = void (*)(std::int32_t);

// Borrowed pointer, set by timedCall before Python code is entered and put back to null once the
// call is finished. logScriptError falls back on it when no script name is given.
CPythonScript* theRunningScript = nullptr;

// 1,179,648 ticks a second are 65,536 steps of 18 ticks; the step is counted as 1/65535 s.
double ticksToSeconds(std::uint32_t start, std::uint32_t stop) {
    // The subtraction is unsigned, so a counter that wrapped once between the readings still gives
    // the right span: start 4294967290 and stop 30 differ by 36 ticks, which is 2 steps or about
    // 0.00003 s. Spans under 18 ticks count as zero.
    return static_cast<double>((stop - start) / 18u) * (1.0 / 65535.0);
}

// Cuts text that is too long and still ends it with a zero byte; a null text becomes an empty
// string.
void copyText(char* buffer, std::size_t size, const char* text) { std::snprintf(buffer, size, "%s", text ? text : ""); }

// The entry of `folder` whose name equals `name` ignoring letter case (an exact match first).
std::string matchEntry(const std::string& folder, const std::string& name) {
    // With no exact match the first entry in directory order wins, so two names that differ only
    // in case have no fixed preference. An empty result means nothing matched or the folder can't
    // be read.
    struct stat status {};
    const std::string exact = folder + "/" + name;
    if (::stat(exact.c_str(), &status) == 0) return exact;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = folder + "/" + entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::string currentFolder() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

// The program's rule for its data files, kept here too (the plug-in is built apart from the
// program): the file, once every link on its way is followed, lies inside the current folder.
bool liesInsideCurrentFolder(const std::string& path) {
    // realpath allocates both results, and either is null if its path can't be resolved; the
    // answer is then false.
    char* real = ::realpath(path.c_str(), nullptr);
    char* here = ::realpath(".", nullptr);
    bool inside = false;
    if (real && here) {
        // A matching prefix is not enough: with "/opt/sim" as the current folder, "/opt/sim2/a.py"
        // agrees for 8 characters, but the next one is '2' and not '/', so it is outside. The root
        // folder is taken separately because its path already ends in the slash.
        const std::size_t length = std::strlen(here);
        inside = std::strcmp(here, "/") == 0 ||
                 (std::strncmp(real, here, length) == 0 && (real[length] == '\0' || real[length] == '/'));
    }
    std::free(real);
    std::free(here);
    return inside;
}

// Takes the head by reference so that it ends up null and a second call finds nothing to delete.
void freeKeyEvents(SKeyEvent*& first) {
    while (first) {
        SKeyEvent* next = first->next;
        delete first;
        first = next;
    }
}

}  // namespace

void scriptTrace(const char* format, ...) {
    // trace lines go nowhere
    (void)format;
}

namespace {

// The plug-in's fatal-error routine only traces: the simulator keeps running.
void gtfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Control returns to the caller, which must leave its own work by itself after calling this.
// Messages are cut at 1023 characters.
void gtfo(const char* format, ...) {
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    scriptTrace("GTFO: Python module [%s]", message);
}

}  // namespace

// Bit 0 of flags means running: elapsed() then reads the clock afresh, otherwise it measures up to
// the stored stopTicks.
void SStopwatch::start() {
    flags |= 1u;
    startTicks = stopTicks = callHost<ClockEntry>(kHostGetSystemTimer);
}

double SStopwatch::stop() {
    stopTicks = callHost<ClockEntry>(kHostGetSystemTimer);
    flags &= ~1u;
    return ticksToSeconds(startTicks, stopTicks);
}

double SStopwatch::elapsed() const {
    const std::uint32_t end = (flags & 1u) ? callHost<ClockEntry>(kHostGetSystemTimer) : stopTicks;
    return ticksToSeconds(startTicks, end);
}

CPythonScript* runningScript() { return theRunningScript; }
void setRunningScript(CPythonScript* script) { theRunningScript = script; }

// An empty name passes here and is turned away by findScriptFile. Two dots are refused anywhere,
// so "a..py" fails too.
bool isPlainScriptName(const char* fileName) {
    if (!fileName) return false;
    return std::strchr(fileName, '/') == nullptr && std::strchr(fileName, '\\') == nullptr &&
           std::strstr(fileName, "..") == nullptr;
}

// Resolves a backslash-separated path one part at a time from the current folder, matching each
// part without regard to case. Empty parts are refused, so a leading, doubled or trailing
// backslash gives an empty result: for "a\" the second round starts at the end of the text and
// finds an empty part.
std::string findScriptFolder(const char* folder) {
    if (!folder || !*folder) return {};
    std::string path = currentFolder();
    const std::string parts = folder;
    std::size_t begin = 0;
    while (begin <= parts.size()) {
        std::size_t end = parts.find('\\', begin);
        if (end == std::string::npos) end = parts.size();
        const std::string part = parts.substr(begin, end - begin);
        begin = end + 1;
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) return {};
        path = matchEntry(path, part);
        if (path.empty()) return {};
    }
    return path;
}

std::string findScriptFile(const char* folder, const char* fileName) {
    if (!folder || !isPlainScriptName(fileName) || !*fileName) return {};
    // The last part may be a file as well as a folder, since matchEntry doesn't tell them apart;
    // the file name thus gets the same case-blind match.
    return findScriptFolder((std::string(folder) + "\\" + fileName).c_str());
}

namespace {

// A script's failure, where the user and a later look can find it: on the console and at
// the end of "python.log" in the program folder.
void logScriptError(const char* scriptName, const char* text) {
    const CPythonScript* running = runningScript();
    const char* name = scriptName && *scriptName ? scriptName : running ? running->fileName : "";
    char head[320];
    std::snprintf(head, sizeof head, "Python script \"%s\" failed:\n", name);
    // Adds a line end only where the text lacks one, so that entries in the log don't run
    // together.
    const std::string entry = std::string(head) + text + (*text && text[std::strlen(text) - 1] != '\n' ? "\n" : "");
    std::fputs(entry.c_str(), stderr);
    std::fflush(stderr);
    // never through a link: the log is the program's own file
    const int log = ::open("python.log", O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (log < 0) return;
    struct stat status {};
    // O_NONBLOCK keeps the open from waiting if the name belongs to a pipe, and this test then
    // lets only a regular file be written.
    if (::fstat(log, &status) == 0 && S_ISREG(status.st_mode)) {
        std::size_t done = 0;
        while (done < entry.size()) {
            // write may take fewer bytes than asked, so the loop goes on from where the last one
            // ended.
            const ssize_t n = ::write(log, entry.data() + done, entry.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(log);
}

}  // namespace

// Returns 1 if an exception was pending, 0 if not, and leaves none pending. With show false the
// error is only traced, which suits lookups that are allowed to fail.
int checkPythonError(bool show, const char* scriptName) {
    if (!PyErr_Occurred()) return 0;
    // Emptied before the display and again at the end, so that errorText() holds the text of this
    // one error when it is read below.
    clearErrorText();
    // Displayed, never "printed": printing a SystemExit would end the simulator.
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    // Fetching clears Python's error indicator and hands over three references, any of which may
    // be null; normalizing makes value a real exception instance, which the traceback can then be
    // attached to.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback && value) PyException_SetTraceback(value, traceback);
    if (type) PyErr_Display(type, value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    scriptTrace("ERROR: %s", errorText());
    if (show) {
        logScriptError(scriptName, errorText());
        callHost<ShowMessageEntry>(kHostShowMessage, errorText());
    }
    // Drops an exception that displaying or reporting may itself have raised.
    PyErr_Clear();
    clearErrorText();
    return 1;
}

// Finds, imports and initializes the script. On a missing file or a failed import it returns
// early, before any function is looked up, and callNamedFunction does nothing while module is
// null.
CPythonScript::CPythonScript(const char* file, const char* reference, bool wantsHostObject) {
    copyText(fileName, sizeof fileName, file);
    copyText(referenceName, sizeof referenceName, reference);
    scriptTrace("CPythonScript::CPythonScript(%s,%s,%d)", fileName, referenceName, wantsHostObject ? 1 : 0);

    bool refused = false;
    // Tries the script folders in order and takes the first file that opens. The refused flag
    // separates a file that lies outside from one that isn't there, since both give an empty path
    // and only the second may be tried again.
    auto search = [this, &refused]() -> std::string {
        for (const char* folder : kScriptFolders) {
            const std::string path = findScriptFile(folder, fileName);
            scriptTrace("Looking for file \"%s\"", path.c_str());
            if (path.empty()) continue;
            // Python imports the first file of that name on its path: a script reached
            // through a link out of the program folder stops the search, runs nothing
            if (!liesInsideCurrentFolder(path)) {
                refused = true;
                return {};
            }
            if (std::FILE* file = std::fopen(path.c_str(), "rt")) {
                std::fclose(file);
                return path;
            }
        }
        return {};
    };
    std::string path = search();
    if (path.empty() && !refused) {
        // Second try with the compiled form: "menu.py" becomes "menu.pyc". Five bytes are copied,
        // including the ending zero, so index at + 4 must still lie within fileName. The changed
        // name stays, and findByFileName and error reports use it from then on.
        if (char* py = std::strstr(fileName, ".py")) {
            const std::size_t at = static_cast<std::size_t>(py - fileName);
            if (at + 4 < sizeof fileName) {
                std::memcpy(py, ".pyc", 5);
                path = search();
            }
        }
    }
    if (path.empty()) {
        scriptTrace("File not found!");
        scriptTrace("CPythonScript::CPythonScript failed because the file could not be found/opened.");
        return;
    }
    scriptTrace("Found file!");
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        std::tm utc{};
        const std::time_t when = status.st_mtime;
        if (::gmtime_r(&when, &utc)) std::strftime(dateText, sizeof dateText, "%m//%d//%y %H:%MZ", &utc);
    }

    // The import goes by module name and not by path, so the extension is cut: "menu.pyc" gives
    // "menu".
    std::string moduleName = fileName;
    if (const std::size_t at = moduleName.find(".pyc"); at != std::string::npos) moduleName.resize(at);
    if (const std::size_t at = moduleName.find(".py"); at != std::string::npos) moduleName.resize(at);
    // Reports an exception left over from earlier work, so that it isn't mistaken for a failure of
    // this import.
    checkPythonError(true, fileName);
    scriptTrace("Attempting to import module [%s]", moduleName.c_str());
    // a file added while the simulator runs must be seen by the import system
    if (PyObject* importlib = PyImport_ImportModule("importlib")) {
        PyObject* ignored = PyObject_CallMethod(importlib, "invalidate_caches", nullptr);
        Py_XDECREF(ignored);
        Py_DECREF(importlib);
    }
    checkPythonError(false);
    module = PyImport_ImportModule(moduleName.c_str());
    if (!module) {
        scriptTrace("Module import FAILED!");
        checkPythonError(true, fileName);
        return;
    }
    scriptTrace("Module import SUCCESSFUL!");

    // Every entry function is optional: a missing one gives null, its AttributeError is cleared at
    // once, and callFunction treats the null as nothing to do. A function that is found comes as
    // an owned reference, dropped in release().
    auto lookUp = [this](const char* name) {
        PyObject* function = PyObject_GetAttrString(module, name);
        checkPythonError(false);
        return function;
    };
    mainFunction = lookUp("Main");
    killFunction = lookUp("Kill");
    startSituationFunction = lookUp("StartSituation");
    endSituationFunction = lookUp("EndSituation");
    beginFrameFunction = lookUp("BeginFrame");
    epicEventFunction = lookUp("EpicEvent");
    initGlobalMenusFunction = lookUp("InitGlobalMenus");

    // Made before Init runs, because addKeyEvent binds a key to the host only if hostObject is
    // already set.
    if (wantsHostObject)
        hostObject =
            callHost<CreateScriptObjectEntry>(kHostCreateScriptObject, referenceNumber(), static_cast<void*>(this));

    if (PyObject* init = lookUp("Init")) {
        scriptTrace("FUNC_CALL: %s -> Init", fileName);
        PyObject* result = nullptr;
        timedCall(init, nullptr, &result, nullptr);
        // Only Init's exception is reported; the script stays loaded even if Init fails.
        checkPythonError(true, fileName);
        Py_XDECREF(result);
        Py_DECREF(init);
        setRunningScript(nullptr);
    }
    scriptTrace("CPythonScript::CPythonScript finished.");
}

CPythonScript::~CPythonScript() { release(); }

// With a clock, the start is taken from *clock and the stop reading is written back, so calls in a
// row share their boundaries and the time between them is charged to the later one. From 1000 to
// 1900 ticks is 900 ticks or 50 steps, and the next call counts from 1900. The caller owns
// *result, which is null after an exception, and must reset the running script.
void CPythonScript::timedCall(PyObject* function, PyObject* arguments, PyObject** result, std::uint32_t* clock) {
    setRunningScript(this);
    SStopwatch watch;
    if (clock) {
        watch.flags = 1u;
        watch.startTicks = *clock;
    } else {
        watch.start();
    }
    *result = PyObject_CallObject(function, arguments);
    const double seconds = watch.stop();
    if (clock) *clock = watch.stopTicks;
    frameTime += seconds;
    totalTime += seconds;
}

// Ends what timedCall began: drops the result or reports the exception, then resets the running
// script. The answer is 0 for success and -1 for an exception.
int CPythonScript::finishCall(PyObject* result) {
    int answer = 0;
    if (result) {
        Py_DECREF(result);
    } else {
        checkPythonError(true, fileName);
        answer = -1;
    }
    setRunningScript(nullptr);
    return answer;
}

// A null function counts as success. The arguments, a tuple or null, stay the caller's to release.
int CPythonScript::callFunction(PyObject* function, PyObject* arguments) {
    if (!function) return 0;
    PyObject* result = nullptr;
    timedCall(function, arguments, &result, nullptr);
    return finishCall(result);
}

int CPythonScript::callFunction(PyObject* function, PyObject* arguments, std::uint32_t& clock) {
    if (!function) return 0;
    PyObject* result = nullptr;
    timedCall(function, arguments, &result, &clock);
    return finishCall(result);
}

// A name that the module lacks gives 0, just like a call that worked; only an exception inside the
// function gives -1.
int CPythonScript::callNamedFunction(const char* name, PyObject* arguments) {
    if (!module || !name) return 0;
    PyObject* function = PyObject_GetAttrString(module, name);
    checkPythonError(false);
    if (!function) return 0;
    scriptTrace("FUNC_CALL: %s -> %s", fileName, name);
    const int answer = callFunction(function, arguments);
    Py_DECREF(function);
    return answer;
}

// Can be called more than once, since each pointer is null afterwards. Py_CLEAR empties the member
// before dropping the reference, so code run by the drop can't see a dangling pointer.
void CPythonScript::release() {
    if (Py_IsInitialized()) {
        for (PyObject** reference : {&mainFunction, &killFunction, &startSituationFunction, &endSituationFunction,
                                     &beginFrameFunction, &epicEventFunction, &initGlobalMenusFunction, &module})
            Py_CLEAR(*reference);
    } else {
        // Once the interpreter is down its objects must not be touched, so the pointers are just
        // forgotten.
        mainFunction = killFunction = startSituationFunction = endSituationFunction = nullptr;
        beginFrameFunction = epicEventFunction = initGlobalMenusFunction = module = nullptr;
    }
    if (hostObject) {
        callHost<DestroyScriptObjectEntry>(kHostDestroyScriptObject, hostObject);
        hostObject = nullptr;
    }
    freeKeyEvents(keyEvents);
}

// Adds at the end, so handlers for a key run in the order they were defined. The same tag may be
// added more than once; each record then has its own call and its own host binding.
void CPythonScript::addKeyEvent(std::int32_t keyTag, const char* functionName) {
    SKeyEvent* record = new (std::nothrow) SKeyEvent;
    if (!record) {
        gtfo("no memory for a key event");
        return;
    }
    record->keyTag = keyTag;
    copyText(record->function, sizeof record->function, functionName);
    // last points at the link to be filled, the head or some record's next, so an empty list needs
    // no special case.
    SKeyEvent** last = &keyEvents;
    while (*last) {
        record->prev = *last;
        last = &(*last)->next;
    }
    *last = record;
    if (hostObject) callHost<ObjectKeyEntry>(kHostBindObjectKey, keyTag, hostObject);
}

// Removes every record with the tag, not just the first, and unbinds once for each, matching the
// binding made per record in addKeyEvent. next is saved first because the record may be deleted.
void CPythonScript::removeKeyEvent(std::int32_t keyTag) {
    SKeyEvent* record = keyEvents;
    while (record) {
        SKeyEvent* next = record->next;
        if (record->keyTag == keyTag) {
            if (record->prev)
                record->prev->next = record->next;
            else
                keyEvents = record->next;
            if (record->next) record->next->prev = record->prev;
            delete record;
            if (hostObject) callHost<ObjectKeyEntry>(kHostUnbindObjectKey, keyTag, hostObject);
        }
        record = next;
    }
}

void CPythonScript::handleKey(std::int32_t keyTag) {
    // the names are taken first: a key function may define or remove key events
    std::vector<std::string> names;
    for (const SKeyEvent* record = keyEvents; record; record = record->next)
        if (record->keyTag == keyTag) names.emplace_back(record->function);
    for (const std::string& name : names) callNamedFunction(name.c_str(), nullptr);
    // Comes after all the key functions have run, and also when no record had the tag.
    callHost<ReleaseKeyEntry>(kHostReleaseKeyBinding, keyTag);
}

// Cuts the walks loose, so that a walk outliving the list returns null from next() and doesn't
// reach into freed memory when it is destroyed. The scripts themselves are not deleted.
CPythonScriptList::~CPythonScriptList() {
    for (CPythonScriptIter* walk : walks_) walk->list_ = nullptr;
}

void CPythonScriptList::append(CPythonScript* script) {
    try {
        items_.push_back(script);
    } catch (const std::bad_alloc&) {
        gtfo("no memory to list the script %s", script ? script->fileName : "");
    }
}

// Takes out the first matching entry only and leaves deleting the script to the caller.
bool CPythonScriptList::remove(CPythonScript* script) {
    const auto found = std::find(items_.begin(), items_.end(), script);
    if (found == items_.end()) return false;
    const std::size_t index = static_cast<std::size_t>(found - items_.begin());
    items_.erase(found);
    // Keeps open walks from skipping a script. In A, B, C a walk that has returned A and B has
    // next_ 2; removing B (index 1) moves it to 1, where C now stands. Removing C (index 2)
    // changes nothing, as the walk hasn't passed it.
    for (CPythonScriptIter* walk : walks_)
        if (walk->next_ > index) --walk->next_;
    return true;
}

bool CPythonScriptList::contains(const CPythonScript* script) const {
    return script && std::find(items_.begin(), items_.end(), script) != items_.end();
}

CPythonScript* CPythonScriptList::findByFileName(const char* name) const {
    if (!name) return nullptr;
    for (CPythonScript* script : items_)
        if (std::strcmp(script->fileName, name) == 0) return script;
    return nullptr;
}

void CPythonScriptList::clear() {
    items_.clear();
    // Walks start again at the front, so they will see scripts appended later.
    for (CPythonScriptIter* walk : walks_) walk->next_ = 0;
}

// The list stores the address of this walk, so the destructor must take it out again. If
// registering fails, list_ becomes null and the walk acts as if the list were empty, since an
// unregistered walk would miss the corrections made by remove().
CPythonScriptIter::CPythonScriptIter(CPythonScriptList& list) : list_(&list) {
    try {
        list.walks_.push_back(this);
    } catch (const std::bad_alloc&) {
        gtfo("no memory to walk the scripts");
        list_ = nullptr;
    }
}

CPythonScriptIter::~CPythonScriptIter() {
    if (!list_) return;
    auto& walks = list_->walks_;
    walks.erase(std::remove(walks.begin(), walks.end(), this), walks.end());
}

// Null means the end for now: a script appended later is still returned by a further call.
CPythonScript* CPythonScriptIter::next() {
    if (!list_ || next_ >= list_->items_.size()) return nullptr;
    return list_->items_[next_++];
}

CPythonScriptList& scriptList() {
    // Built on the first call, so it can be used from other static initializers whatever their
    // order.
    static CPythonScriptList list;
    return list;
}
