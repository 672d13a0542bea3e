// The Python module zylsdk: the plug-in's copy of the host API table, the method table that
// scripts call, and the conversions between Python values and the host's records that the
// methods share. Built against sdk/include alone: the host is reached only through the table.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "sdk/include/zylsdk.h"
#include "sdk/include/zylsdk_entries.h"

// The number of methods of zylsdk (the table holds one more, all-zero entry).
inline constexpr int kZylsdkMethodCount = 404;
// What DLLGetSDKVersion answers, whatever the host's version.
inline constexpr std::int32_t kZylsdkSDKVersion = 200;

// DLLInitPrivate: copies every entry of the host's table and keeps the library reference.
void copyHostApi(const ZylHostEntry* hostApi, void* library);
// The reference the host gave DLLInitPrivate (DLLGetReferenceNumber); null before.
void* referenceNumber();
// Forgets the copied table and the reference (DLLKill, tests).
void clearHostApi();

// The copied table itself: entry N is host API entry N.
extern ZylHostEntry copiedHostApi[ZYL_HOST_API_ENTRIES];

// Entry `index` of the copied table, cast to its type; null when the host left it empty.
template <class Entry>
Entry hostEntry(int index) {
    if (index < 0 || index >= ZYL_HOST_API_ENTRIES) return nullptr;
    return reinterpret_cast<Entry>(copiedHostApi[index]);
}

// Calls entry `index` with the arguments unchanged; an empty entry answers the zero value.
template <class Entry, class... Args>
auto callHost(int index, Args... args) {
    using Result = std::invoke_result_t<Entry, Args...>;
    const Entry entry = hostEntry<Entry>(index);
    if constexpr (std::is_void_v<Result>) {
        if (entry != nullptr) entry(args...);
    } else {
        if (entry == nullptr) return Result{};
        return entry(args...);
    }
}

// registerScriptModules: puts zylsdk and the module of every other plug-in that offers a
// method table (entries 366, 367) into sys.modules, then installs the error stream as
// sys.stderr. Needs a running interpreter.
void registerScriptModules();
// Makes the error stream object for sys.stderr (a new reference, or null); the script host
// sets it. Without one sys.stderr stays as the interpreter set it.
void setErrorStreamMaker(PyObject* (*maker)());

// The method table: kZylsdkMethodCount methods in table order, then the all-zero entry.
PyMethodDef* zylsdkMethodTable();

// Host text (code page 1252) as a Python str, undecodable bytes replaced; None for null.
PyObject* hostTextToPython(const char* text);
// copyPythonText: zeroes `size` bytes and copies the text of a str (encoded in code page 1252,
// unencodable characters replaced) or of bytes, keeping at most size - 1 bytes. False when
// the object is neither (the buffer is left empty).
bool copyPythonText(char* buffer, std::size_t size, PyObject* text);

// A text argument that the host takes as it is: parse it with "O&", hostTextArgument and the
// address of one of these. Like "s" it takes a str without zero characters (else TypeError or
// ValueError), but hands the host code page 1252 (unencodable characters replaced).
class HostTextArgument {
public:
    HostTextArgument() = default;
    ~HostTextArgument() { Py_XDECREF(bytes_); }
    HostTextArgument(const HostTextArgument&) = delete;
    HostTextArgument& operator=(const HostTextArgument&) = delete;
    const char* text() const { return bytes_ == nullptr ? "" : PyBytes_AS_STRING(bytes_); }

private:
    friend int hostTextArgument(PyObject* object, void* argument);
    PyObject* bytes_ = nullptr;
};
int hostTextArgument(PyObject* object, void* argument);

// Script handles for host addresses: a script sees a small integer, never the address.
// The same address always gets the same handle; null is 0. An integer that was never issued
// reads as null, so a script cannot make the host use an address of its choosing.
long handleForHostPointer(const void* pointer);
void* hostPointerForHandle(long handle);
// Forgets every issued handle, stream handles too (tests).
void clearHostHandles();
// Handles of open host streams, kept apart from the others: a stream's handle is never
// dropped while it is open, and closing forgets it, so a dictionary that kept it reads none.
long handleForHostStream(void* stream);
void* hostStreamForHandle(long handle);
void forgetHostStream(long handle);

// Readers of a dictionary's keys; a missing key (or an object that is no dictionary) reads 0.
// A float or an integer read as a value that is no number reads 0 and leaves its TypeError
// pending for the script call's error check; a flag that is no number just reads 0.
double readDictFloat(PyObject* dict, const char* key);
std::int32_t readDictInt(PyObject* dict, const char* key);
std::uint8_t readDictFlag(PyObject* dict, const char* key);
void readDictText(PyObject* dict, const char* key, char* buffer, std::size_t size);

// The date, time and time-delta records of the host entries.
struct ScriptDate {
    std::int32_t month;
    std::int32_t day;
    std::int32_t year;
};
struct ScriptTime {
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
    std::int32_t msecs;
};
struct ScriptDateTime {
    ScriptDate date;
    ScriptTime time;
};
struct ScriptTimeDelta {
    std::int32_t years;
    std::int32_t months;
    std::int32_t days;
    std::int32_t hours;
    std::int32_t minutes;
    std::int32_t seconds;
    std::int32_t millisecs;
};
static_assert(sizeof(ScriptDateTime) == 28 && sizeof(ScriptTimeDelta) == 28);

// The shared dictionaries: builders answer a new reference (null with an error set when
// Python runs out of memory); readers fill a zeroed record.
PyObject* buildPositionDict(const SDLLPosition& position);
SDLLPosition readPositionDict(PyObject* dict);
PyObject* buildVectorDict(const SDLLVector& vector);
SDLLVector readVectorDict(PyObject* dict);
PyObject* buildDateDict(const ScriptDate& date);
PyObject* buildTimeDict(const ScriptTime& time);
PyObject* buildDateTimeDict(const ScriptDateTime& dateTime);
ScriptDateTime readDateTimeDict(PyObject* dict);
PyObject* buildTimeDeltaDict(const ScriptTimeDelta& delta);
ScriptTimeDelta readTimeDeltaDict(PyObject* dict);
// "stream" holds the handle of the host's stream.
PyObject* buildStreamDict(const SStream& stream);
SStream readStreamDict(PyObject* dict);
// The address keys ("sender", "receiver", "charPtrData" when read, "intPtrData",
// "realPtrData", "voidData") hold handles.
PyObject* buildMessageDict(const SMessage& message);
SMessage readMessageDict(PyObject* dict);
// The object reference dictionary: "objectPtr", "superSig", "classSig" (missing keys read 0,
// anything but a dictionary is the empty reference).
PyObject* buildObjectRefDict(const SDLLObjectRef& ref);
SDLLObjectRef readObjectRefDict(PyObject* dict);
// The optional object argument: when `args` holds `fullCount` items the first is an object
// reference dictionary and the rest parse with `shortFormat`; with any other count all of
// them parse with `shortFormat` and the reference is the user object (entry 115; the empty
// reference when there is none). False, with the parser's exception (or that of a reference
// key that is no number), when parsing fails; no host entry is called then.
bool parseOptionalObject(PyObject* args, Py_ssize_t fullCount, SDLLObjectRef* object, const char* shortFormat, ...);
// mergeDict: copies every item of `built` into `target` (a dictionary); false when `target`
// is no dictionary or an item could not be stored.
bool mergeDict(PyObject* target, PyObject* built);

// Answers None (a new reference).
PyObject* pythonNone();
