// The plug-in's entry points and callback slots: it starts the embedded interpreter and
// relays the host's callbacks to the running scripts' functions of the same names.
#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "plugins/pyhost/scripthost.h"
#include "plugins/pyhost/zylsdkmodule.h"
#include "sdk/include/zylsdk_entries.h"

namespace {

using AllocateClearedEntry = void* (*)(std::uint32_t);
using ClockEntry = std::uint32_t (*)();

// libpython opened again with its names global, so extension modules that scripts import
// (json's accelerator, ctypes) resolve against it; never closed.
void* globalPython = nullptr;

// dladdr finds the path of the library that holds Py_IsInitialized, and RTLD_NOLOAD makes dlopen
// widen the copy already in memory instead of loading another. On failure the pointer stays null
// and start-up goes on without it.
void openPythonGlobally() {
    if (globalPython) return;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&Py_IsInitialized), &info) && info.dli_fname)
        globalPython = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_GLOBAL | RTLD_NOLOAD);
}

// Cuts text to size - 1 characters and ends it with a null; a null text becomes "". The size must
// be at least 1. The cast to unsigned char is needed because tolower is undefined for negative
// values.
void lowerCopy(char* buffer, std::size_t size, const char* text) {
    std::snprintf(buffer, size, "%s", text ? text : "");
    for (char* c = buffer; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
}

// The five script folders first on sys.path, as disk paths.
void putScriptFoldersOnPath() {
    PyObject* path = PySys_GetObject("path");  // borrowed
    if (!path || !PyList_Check(path)) return;
    char here[4096];
    const std::string current = ::getcwd(here, sizeof here) ? here : ".";
    Py_ssize_t at = 0;
    for (const char* folder : kScriptFolders) {
        // the folder's own letter case when it exists
        std::string disk = findScriptFolder(folder);
        if (disk.empty()) {
            disk = current + "/" + folder;
            for (char& c : disk)
                if (c == '\\') c = '/';
        }
        PyObject* entry = PyUnicode_DecodeFSDefault(disk.c_str());
        if (entry) {
            // The rising index keeps the folders in the order of kScriptFolders, ahead of what was
            // on the path before. The list takes its own reference, so ours is released next.
            PyList_Insert(path, at++, entry);
            Py_DECREF(entry);
        }
    }
    PyErr_Clear();
}

// Order matters: the path and script modules can only be set up in a running interpreter. On
// failure it traces the reason and returns, and DLLInit finds out by asking Py_IsInitialized.
void startInterpreter() {
    openPythonGlobally();
    PyConfig config;
    // isolated: no PYTHON* variables, no user site, no signal handlers of its own
    PyConfig_InitIsolatedConfig(&config);
    config.install_signal_handlers = 0;
    PyStatus status = PyConfig_SetString(&config, &config.program_name, L"Zyl Python Interpreter");
    if (!PyStatus_Exception(status)) status = Py_InitializeFromConfig(&config);
    // Needed on success and failure alike, since the config owns the strings set in it; the
    // interpreter keeps its own copies.
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status) || !Py_IsInitialized()) {
        scriptTrace("ERROR: %s", status.err_msg ? status.err_msg : "the interpreter did not start");
        return;
    }
    putScriptFoldersOnPath();
    setErrorStreamMaker(&newErrorStream);
    registerScriptModules();
    checkPythonError(false);
}

void stopScript(CPythonScript* script) {
    // Off the list first, so that a lookup made while Kill runs no longer finds a script about to
    // go. The delete comes last because Kill still needs the object; the caller's pointer is dead
    // afterwards.
    scriptList().remove(script);
    scriptTrace("FUNC_CALL: %s -> Kill", script->fileName);
    script->callFunction(script->killFunction, nullptr);
    delete script;
}

// Calls one function of every script, in list order.
void broadcast(PyObject* CPythonScript::*function, const char* name, PyObject* arguments = nullptr) {
    for (CPythonScriptIter walk(scriptList()); CPythonScript* script = walk.next();) {
        // Only the trace depends on the script having the function; callFunction is called with
        // null too and has to cope with it. The arguments stay the caller's, who releases them
        // after the walk.
        if (script->*function) scriptTrace("FUNC_CALL: %s -> %s", script->fileName, name);
        script->callFunction(script->*function, arguments);
    }
    setRunningScript(nullptr);
}

// The script a plug-in object record stands for; null when its first word is no script.
CPythonScript* scriptOfRecord(const SDLLObject* record) {
    if (!record) return nullptr;
    CPythonScript* script = static_cast<CPythonScript*>(record->userData);
    // The word counts as a script only if the list still holds it, so a record that outlives its
    // script gives null and callers need just that one check.
    return scriptList().contains(script) ? script : nullptr;
}

void startSituation() { broadcast(&CPythonScript::startSituationFunction, "StartSituation"); }
void endSituation() { broadcast(&CPythonScript::endSituationFunction, "EndSituation"); }
void initGlobalMenus() { broadcast(&CPythonScript::initGlobalMenusFunction, "InitGlobalMenus"); }

void destroyObject(SDLLObject* record) {
    // The script lives on; it merely forgets the record the host is destroying.
    if (CPythonScript* script = scriptOfRecord(record)) script->hostObject = nullptr;
}

void idle(float frameSeconds) {
    PyObject* arguments = Py_BuildValue("(f)", static_cast<double>(frameSeconds));
    if (!arguments) {
        // without its argument every Main would raise and its script be dropped
        checkPythonError(false);
        return;
    }
    // Read once before the walk, so all scripts called in this frame get the same clock value.
    std::uint32_t clock = callHost<ClockEntry>(kHostGetSystemTimer);
    for (CPythonScriptIter walk(scriptList()); CPythonScript* script = walk.next();) {
        // Time adds up until the script's period is reached, then restarts from zero with no
        // remainder carried over. With a period of 0.1 and frames of 0.04 seconds, Main runs on
        // the third frame, at 0.12, and the extra 0.02 is dropped.
        script->idleTime += frameSeconds;
        if (script->idleTime < script->callbackPeriod) continue;
        if (script->mainFunction) scriptTrace("FUNC_CALL: %s -> Main", script->fileName);
        if (script->callFunction(script->mainFunction, arguments, clock) == -1) {
            // a raising Main ends the script at once, without its Kill
            scriptList().remove(script);
            delete script;
        } else {
            script->idleTime = 0;
        }
    }
    setRunningScript(nullptr);
    Py_DECREF(arguments);
}

// Returns 0 when the name is refused or memory runs out, and 1 otherwise, even if Main raises.
// With runOnce 0 the script is only put on the list, and idle calls its Main later; one already
// listed is left as it is.
std::int32_t runScript(const char* file, const char* reference, std::int32_t runOnce) {
    char fileName[256];
    char referenceName[128];
    lowerCopy(fileName, sizeof fileName, file);
    lowerCopy(referenceName, sizeof referenceName, reference);
    scriptTrace("DLLRunScript(%s, %s, %d)", fileName, referenceName, runOnce);
    const std::size_t length = std::strlen(fileName);
    // The length test comes first so that the subtraction cannot wrap below zero. Names are
    // already lower case here: "Test.PY" passes as "test.py", while "test.pyc" is refused.
    if (length < 3 || std::strcmp(fileName + length - 3, ".py") != 0) return 0;
    // a name only ever names a file of the script folders
    if (!isPlainScriptName(fileName)) return 0;
    CPythonScript* script = scriptList().findByFileName(fileName);
    if (!script) {
        script = new (std::nothrow) CPythonScript(fileName, referenceName, runOnce == 0);
        if (!script) return 0;
        if (runOnce == 0) scriptList().append(script);
    }
    // A single run goes through Main and Kill here and now, with 0.0 as the frame time. If the
    // script was already listed, that same object is used, and it leaves the list and is deleted
    // too.
    if (runOnce != 0) {
        PyObject* arguments = Py_BuildValue("(f)", 0.0);
        if (script->mainFunction) scriptTrace("FUNC_CALL: %s -> Main", script->fileName);
        script->callFunction(script->mainFunction, arguments);
        Py_XDECREF(arguments);
        if (script->killFunction) scriptTrace("FUNC_CALL: %s -> Kill", script->fileName);
        script->callFunction(script->killFunction, nullptr);
        scriptList().remove(script);
        delete script;
    }
    return 1;
}

std::int32_t callScriptFunction(const char* scriptName, const char* function) {
    scriptTrace("DLLCallScriptFunction(%s, %s)", scriptName ? scriptName : "", function ? function : "");
    CPythonScript* script = scriptList().findByFileName(scriptName);
    // -1 means no such script is listed; otherwise the caller gets the result of
    // callNamedFunction.
    if (!script) return -1;
    return script->callNamedFunction(function, nullptr);
}

std::int32_t stopScriptByName(const char* file) {
    char fileName[256];
    lowerCopy(fileName, sizeof fileName, file);
    scriptTrace("DLLStopScript(%s)", fileName);
    CPythonScript* script = scriptList().findByFileName(fileName);
    if (script) stopScript(script);
    return 0;
}

void stopScriptByRefName(const char* reference) {
    char referenceName[128];
    lowerCopy(referenceName, sizeof referenceName, reference);
    scriptTrace("DLLStopScriptByRefName(%s)", referenceName);
    // The test is on the caller's pointer, because the lowered copy of null is "" as well: null
    // stops all listed scripts, while "" stops just those whose reference name is empty.
    for (CPythonScriptIter walk(scriptList()); CPythonScript* script = walk.next();)
        if (!reference || std::strcmp(script->referenceName, referenceName) == 0) stopScript(script);
}

void getScriptInfo(std::int32_t* count, SScriptInfo** infos) {
    scriptTrace("DLLGetScriptInfo");
    const std::size_t scripts = scriptList().count();
    if (count) *count = static_cast<std::int32_t>(scripts);
    // A caller may pass a null infos to learn the count alone. With no scripts, *infos is left
    // untouched, so the count has to be looked at first.
    if (scripts == 0 || !infos) return;
    auto* block = static_cast<SScriptInfo*>(callHost<AllocateClearedEntry>(
        kHostAllocateClearedBlock, static_cast<std::uint32_t>(scripts * sizeof(SScriptInfo))));
    if (!block) {
        // no block: the caller sees no rows
        if (count) *count = 0;
        return;
    }
    for (std::size_t i = 0; i < scripts; ++i) {
        const CPythonScript* script = scriptList().at(i);
        if (!script) break;
        // The precision stops one short of the field, leaving room for the null; longer names are
        // cut.
        std::snprintf(block[i].name, sizeof block[i].name, "%.*s", static_cast<int>(sizeof block[i].name - 1),
                      script->fileName);
        std::snprintf(block[i].text, sizeof block[i].text, "%.*s", static_cast<int>(sizeof block[i].text - 1),
                      script->dateText);
        block[i].frameTime = script->frameTime;
        block[i].totalTime = script->totalTime;
    }
    *infos = block;
}

void beginFrame() {
    for (CPythonScriptIter walk(scriptList()); CPythonScript* script = walk.next();) {
        // Zeroed before this script's BeginFrame, so the frame time that getScriptInfo reports
        // starts afresh each frame. This extra step is why broadcast is not used.
        script->frameTime = 0;
        if (script->beginFrameFunction) scriptTrace("FUNC_CALL: %s -> BeginFrame", script->fileName);
        script->callFunction(script->beginFrameFunction, nullptr);
    }
    setRunningScript(nullptr);
}

void keyCallback(std::int32_t keyTag, std::int32_t, std::int32_t, SDLLObject* record) {
    if (CPythonScript* script = scriptOfRecord(record)) script->handleKey(keyTag);
}

void eventNotice(SDLLObject* record, std::int32_t window, std::int32_t component, std::int32_t event,
                 std::int32_t value) {
    PyObject* arguments = Py_BuildValue("(llll)", static_cast<long>(window), static_cast<long>(component),
                                        static_cast<long>(event), static_cast<long>(value));
    if (!arguments) {
        checkPythonError(false);
        return;
    }
    // A record addresses one script, and if it matches none the event is dropped rather than
    // spread. Only a null record sends the event to all.
    if (record) {
        if (CPythonScript* script = scriptOfRecord(record)) script->callNamedFunction("EventNotice", arguments);
    } else {
        for (CPythonScriptIter walk(scriptList()); CPythonScript* script = walk.next();)
            script->callNamedFunction("EventNotice", arguments);
        setRunningScript(nullptr);
    }
    Py_DECREF(arguments);
}

void epicEvent(std::int32_t event, void* data) {
    unsigned char bytes[6] = {};
    // Null data gives six zeros; otherwise the host must supply at least six readable bytes.
    if (data) std::memcpy(bytes, data, sizeof bytes);
    PyObject* list = Py_BuildValue("[iiiiii]", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
    // Scripts see the low byte alone, so 0x105 arrives as 5. "O" adds a reference of the tuple's
    // own, which is why the list is released right after, whether or not the tuple was made.
    PyObject* arguments = list ? Py_BuildValue("(iO)", event & 0xFF, list) : nullptr;
    Py_XDECREF(list);
    if (!arguments) {
        checkPythonError(false);
        return;
    }
    broadcast(&CPythonScript::epicEventFunction, "EpicEvent", arguments);
    Py_DECREF(arguments);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void DLLInitPrivate(ZylHostEntry* hostApi, void* library) {
    copyHostApi(hostApi, library);
}

__attribute__((visibility("default"))) std::int32_t DLLGetSDKVersion() { return kZylsdkSDKVersion; }

__attribute__((visibility("default"))) void* DLLGetReferenceNumber() { return referenceNumber(); }

__attribute__((visibility("default"))) void DLLInit(SDLLCallbacks* callbacks, SDLLInfo* info, SDLLRegistration**) {
    setRunningScript(nullptr);
    scriptTrace("pyhost.dll::DLLInit");
    if (info) {
        std::snprintf(info->name, sizeof info->name, "%s", "Python Embedded Interpreter");
        std::snprintf(info->text2, sizeof info->text2, "Python %s", Py_GetVersion());
        std::snprintf(info->text3, sizeof info->text3, "%s", "Zylvane developers");
        std::snprintf(info->versionText, sizeof info->versionText, "%s", "2.01.229, 12/15/01 0800Z");
        std::snprintf(info->text5, sizeof info->text5, "%s", "zylvane@localhost");
        info->versionNumber = 201;
    }
    if (callbacks) {
        callbacks->DLLStartSituation = &startSituation;
        callbacks->DLLEndSituation = &endSituation;
        callbacks->DLLDestroyObject = &destroyObject;
        callbacks->DLLIdle = &idle;
        callbacks->DLLRunScript = &runScript;
        callbacks->DLLCallScriptFunction = &callScriptFunction;
        callbacks->DLLStopScript = &stopScriptByName;
        callbacks->DLLStopScriptByRefName = &stopScriptByRefName;
        callbacks->DLLGetScriptInfo = &getScriptInfo;
        callbacks->DLLBeginFrame = &beginFrame;
        callbacks->DLLKeyCallback2 = &keyCallback;
        callbacks->DLLEventNotice = &eventNotice;
        callbacks->DLLEpicEvent = &epicEvent;
        callbacks->DLLInitGlobalMenus = &initGlobalMenus;
    }
    // An interpreter already running in the process is used as it is, and then neither the script
    // folders nor the modules are set up again here.
    if (!Py_IsInitialized()) startInterpreter();
    // without an interpreter no slot can do its work: offer none, and the host closes the library
    if (!Py_IsInitialized() && callbacks) *callbacks = SDLLCallbacks{};
}

__attribute__((visibility("default"))) void DLLKill() {
    // Scripts go first, while Python still runs, because their Kill functions are Python code. The
    // error stream type is dropped next, as it too must be released before Py_Finalize.
    for (CPythonScriptIter walk(scriptList()); CPythonScript* script = walk.next();) stopScript(script);
    scriptList().clear();
    setRunningScript(nullptr);
    if (Py_IsInitialized()) {
        dropErrorStreamType();
        Py_Finalize();
    }
    // libpython stays loaded when the host closes this library: the interpreter cannot be
    // unloaded safely (threads a script started, memory it keeps after stopping)
}

}  // extern "C"
