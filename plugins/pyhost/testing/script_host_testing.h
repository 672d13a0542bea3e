// Test support for the script host: a host table of doubles that record what the plug-in
// asks of the host, a folder of its own per test with the five script folders, and the
// plug-in started through its entry points and stopped again after the test.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plugins/pyhost/scripthost.h"
#include "plugins/pyhost/zylsdkmodule.h"
#include "sdk/include/zylsdk_entries.h"

extern "C" {
// Declared with C linkage so that the fixture can call the entry points directly: SetUp runs
// DLLInitPrivate before DLLInit, and TearDown runs DLLKill.
void DLLInitPrivate(ZylHostEntry* hostApi, void* library);
std::int32_t DLLGetSDKVersion();
void DLLInit(SDLLCallbacks* callbacks, SDLLInfo* info, SDLLRegistration** registrations);
void DLLKill();
}

// What the host doubles saw.
struct HostRecorder {
    std::uint32_t clock = 0;
    std::uint32_t clockStep = 0;  // added at every reading
    std::vector<std::string> messages;
    // Records that createScriptObject made and destroyScriptObject has not freed yet; TearDown
    // expects none and deletes what is left.
    std::vector<SDLLObject*> liveObjects;
    std::vector<std::pair<int, std::int32_t>> keyCalls;  // (entry, key tag)
    std::vector<void*> blocks;
    // Makes allocateCleared answer null, so that a test can follow what happens when the host has
    // no memory to give.
    bool refuseBlocks = false;
};

// The doubles are plain functions without a context argument, so they find the recorder of the
// running test here. SetUp sets it before the plug-in starts, and TearDown clears it after the
// plug-in has stopped.
inline HostRecorder* hostRecorder = nullptr;

namespace hostdoubles {
// Answers the time from before the step is added: with clock 100 and clockStep 18 the readings are
// 100, 118 and 136.
inline std::uint32_t clock() {
    const std::uint32_t now = hostRecorder->clock;
    hostRecorder->clock += hostRecorder->clockStep;
    return now;
}
// A std::string cannot be made from a null pointer, so a null message is recorded as a text of its
// own.
inline void showMessage(const char* text) { hostRecorder->messages.emplace_back(text ? text : "(null)"); }
inline SDLLObject* createScriptObject(void* library, void* object) {
    auto* record = new SDLLObject{};
    record->userData = object;
    record->library = library;
    record->familyTag = ZYL_TAG('d', 'l', 'l', 'p');
    hostRecorder->liveObjects.push_back(record);
    return record;
}
// Takes the record off the list before deleting it, so that TearDown does not delete it again. An
// address that is not on the list fails the test and is not deleted.
inline void destroyScriptObject(SDLLObject* record) {
    auto& live = hostRecorder->liveObjects;
    for (auto it = live.begin(); it != live.end(); ++it)
        if (*it == record) {
            live.erase(it);
            delete record;
            return;
        }
    ADD_FAILURE() << "a record the host never made was freed";
}
inline std::int32_t bindKey(std::int32_t key, SDLLObject*) {
    hostRecorder->keyCalls.emplace_back(371, key);
    return 1;
}
inline std::int32_t unbindKey(std::int32_t key, SDLLObject*) {
    hostRecorder->keyCalls.emplace_back(372, key);
    return 1;
}
inline void releaseKey(std::int32_t key) { hostRecorder->keyCalls.emplace_back(373, key); }
// The block stays on the recorder's list and is freed in TearDown, so a test must not free it
// itself.
inline void* allocateCleared(std::uint32_t size) {
    if (hostRecorder->refuseBlocks) return nullptr;
    void* block = std::calloc(1, size);
    hostRecorder->blocks.push_back(block);
    return block;
}
}  // namespace hostdoubles

class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        hostRecorder = &recorder_;
        started_ = std::filesystem::current_path();
        char pattern[] = "scripthost.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // The name from mkdtemp is relative, so it must be made absolute before the working
        // directory moves into the folder.
        folder_ = std::filesystem::absolute(pattern);
        std::filesystem::current_path(folder_);
        // a script's failure is written to the console: the tests read it from a file
        std::fflush(stderr);
        // Keeps the real standard error under another descriptor, from which TearDown puts it
        // back.
        savedStderr_ = ::dup(2);
        const int console = ::open((folder_ / "console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(console, 0);
        ::dup2(console, 2);
        ::close(console);
        // The folders are relative paths, so they land in the test's own folder only because the
        // working directory has already changed.
        for (const char* folder : kScriptFolders) std::filesystem::create_directories(diskPath(folder));
        set(kHostGetSystemTimer, &hostdoubles::clock);
        set(kHostShowMessage, &hostdoubles::showMessage);
        set(kHostCreateScriptObject, &hostdoubles::createScriptObject);
        set(kHostDestroyScriptObject, &hostdoubles::destroyScriptObject);
        set(kHostBindObjectKey, &hostdoubles::bindKey);
        set(kHostUnbindObjectKey, &hostdoubles::unbindKey);
        set(kHostReleaseKeyBinding, &hostdoubles::releaseKey);
        set(kHostAllocateClearedBlock, &hostdoubles::allocateCleared);
        // The doubles must be in the table by now; an entry without one is null.
        DLLInitPrivate(table_, &library_);
        DLLInit(&callbacks_, &info_, &registrations_);
        ASSERT_TRUE(Py_IsInitialized());
    }

    // Stops the plug-in while the recorder still exists, because DLLKill may call the doubles.
    // Only then can the leftovers be counted, the console put back and the folder removed.
    void TearDown() override {
        DLLKill();
        clearHostApi();
        clearHostHandles();
        setErrorStreamMaker(nullptr);
        EXPECT_TRUE(recorder_.liveObjects.empty()) << "host objects left behind";
        // Leftover records are freed even though the check above has failed, so that a leak report
        // does not follow the failure.
        for (SDLLObject* record : recorder_.liveObjects) delete record;
        for (void* block : recorder_.blocks) std::free(block);
        // Pushes buffered text into the console file before descriptor 2 points at the real
        // standard error again.
        std::fflush(stderr);
        if (savedStderr_ >= 0) {
            ::dup2(savedStderr_, 2);
            ::close(savedStderr_);
        }
        // what the console got is shown with a failure
        if (HasFailure()) std::fputs(console().c_str(), stderr);
        // Leaves the test's folder before it is removed; the next test then starts from the old
        // working directory.
        std::filesystem::current_path(started_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        hostRecorder = nullptr;
    }

    // The cast drops the function's type, so the compiler cannot check that a double has the
    // signature of its entry.
    template <class Entry>
    void set(int index, Entry entry) {
        table_[index] = reinterpret_cast<ZylHostEntry>(entry);
    }

    // Turns the host's separators into the disk's: "adventures\x.py" becomes "adventures/x.py".
    static std::filesystem::path diskPath(const std::string& hostPath) {
        std::string path = hostPath;
        for (char& c : path)
            if (c == '\\') c = '/';
        return path;
    }
    // Writes a script file into one of the folders ("adventures\x.py").
    static void writeFile(const std::string& hostPath, const std::string& text) {
        const std::filesystem::path path = diskPath(hostPath);
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static void writeScript(const std::string& name, const std::string& text) {
        writeFile(std::string("modules\\scripts\\global\\") + name, text);
    }

    // The repr of a Python expression evaluated in a namespace with sys imported.
    static std::string eval(const std::string& expression) {
        // A new namespace for each call, so that names from one expression do not reach the next.
        PyObject* globals = PyDict_New();
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        PyObject* sys = PyImport_ImportModule("sys");
        PyDict_SetItemString(globals, "sys", sys);
        Py_XDECREF(sys);
        PyObject* value = PyRun_String(expression.c_str(), Py_eval_input, globals, globals);
        std::string text = "<error>";
        if (value) {
            PyObject* repr = PyObject_Repr(value);
            if (repr) text = PyUnicode_AsUTF8(repr);
            Py_XDECREF(repr);
            Py_DECREF(value);
        }
        // An expression that raised answers "<error>"; its exception is dropped here so that later
        // Python calls do not find it pending.
        PyErr_Clear();
        Py_DECREF(globals);
        return text;
    }
    // What the plug-in wrote to standard error, and a file of the folder, whole.
    std::string console() const { return readFile(folder_ / "console.txt"); }
    // A file that cannot be opened reads as an empty text.
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs Python statements at the top level of __main__.
    static bool run(const std::string& code) { return PyRun_SimpleString(code.c_str()) == 0; }

    CPythonScript* script(std::size_t index) const { return scriptList().at(index); }

    HostRecorder recorder_;
    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
    int library_ = 0;
    SDLLCallbacks callbacks_{};
    SDLLInfo info_{};
    SDLLRegistration* registrations_ = nullptr;
    std::filesystem::path started_;
    std::filesystem::path folder_;
    // Stays -1 until SetUp has saved the descriptor, which tells TearDown whether there is one to
    // put back.
    int savedStderr_ = -1;
};
