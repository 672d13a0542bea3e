// Decodes arbitrary bytes into a Python dictionary (known and unknown keys; integers of any
// size, floats, texts, bytes, None, nested dictionaries) and reads it into every host record
// the scripts fill: message, stream, position, vector, date and time, time delta, object
// reference. The message also goes through zylsdk.SendMessage to a host that answers with its
// own addresses, whose handles the next round reads back; the dictionary also serves as the
// reference and the record of the object methods that take them. Every value of it is also
// the text, the window and the component of the window and control methods, whose host answers
// with the input's own bytes. The same dictionary and values go to the stream, weather,
// texture-list, sound-list and navigation-window methods, whose fake host checks every record
// it receives: texts ended inside their buffers, streams only as the host opened them. The
// values also fill the region list, ray, runway, polar, date, time, EPIC event and data item
// arguments of the script methods, against a host that checks every record it is handed.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>

#include "plugins/pyhost/zylsdkmodule.h"
#include "plugins/pyhost/testing/fuzz_host_testing.h"

namespace {

// decodeDict picks a key by a byte modulo the count, so the order here decides what a saved input
// means: with 55 keys, byte 60 gives index 5, "sender". Moving or inserting a key changes how
// existing inputs decode.
const char* const kFuzzKeys[] = {
    "id",       "group",     "dataType", "result",   "action",     "sender",     "receiver", "charData",
    "charPtrData", "intData", "intPtrData", "realData", "realPtrData", "voidData", "unit",     "hw",
    "engine",   "tank",      "gear",     "unused",   "datatag",    "sw",         "filename", "mode",
    "stream",   "lat",       "lon",      "alt",      "x",          "y",          "z",        "date",
    "time",     "month",     "day",      "year",     "hour",       "minute",     "second",   "msecs",
    "dYears",   "dMonths",   "dDays",    "dHours",   "dMinutes",   "dSeconds",   "dMillisecs", "objectPtr",
    "superSig", "classSig", "airportKey", "name", "visibility", "windFluctuates", "layer1Altitude"};
constexpr std::size_t kFuzzKeyCount = sizeof(kFuzzKeys) / sizeof(kFuzzKeys[0]);

// Used for its address, which stands for the objects the host points scripts at.
// LLVMFuzzerTestOneInput compares the sender and receiver it reads back with this address.
std::int32_t fuzzHostWord = 0;

// The host answers every message with addresses of its own and a text.
void fuzzSendMessage(SMessage* message) {
    // Static because the message still points at it after the function returns. Byte \x81 has no
    // character in code page 1252, so converting this text also meets an undecodable byte.
    static char text[] = "answer \x80\x81\xff";
    message->sender = &fuzzHostWord;
    // The tag decides which pointer member the host answers in; with any other type the message
    // keeps the data members it came with, and only the sender has changed.
    switch (message->dataType) {
    case ZYL_TAG('c', 'p', 't', 'r'): message->charPtrData = text; break;
    case ZYL_TAG('i', 'p', 't', 'r'): message->intPtrData = &fuzzHostWord; break;
    default: break;
    }
}

// The host places only the vehicles it created, and only with a whole position.
constexpr std::int32_t kFuzzVehicle = 5;
// True just around the CreateVehicle calls. The same position entry also serves SetPosition with
// whatever reference the input spells, so the strict check on the vehicle must not apply there.
bool fuzzCreating = false;
bool fuzzCreated = false;
// Fills the caller's record and returns that same pointer. A name that begins with 'v' yields
// objectPtr 5; another name, such as "none", yields 0, which means that no vehicle was made.
SDLLObjectRef* fuzzCreateVehicle(SDLLObjectRef* out, const char* name, const char*) {
    *out = {name[0] == 'v' ? kFuzzVehicle : 0, 1, 2};
    fuzzCreated = out->objectPtr != 0;
    return out;
}
std::int32_t fuzzSetPosition(const SDLLObjectRef* ref, const SDLLPosition* position) {
    if (ref == nullptr || position == nullptr) std::abort();
    // During CreateVehicle a position may arrive only after a successful creation and only for
    // vehicle 5. With "none" fuzzCreated stays false, so any position call made then aborts.
    if (fuzzCreating && (!fuzzCreated || ref->objectPtr != kFuzzVehicle)) std::abort();
    return 1;
}

// The texts the host shows and answers: the input's first bytes, at most 255 of them.
char fuzzHostText[256] = {};
// Texts decoded from the input stay around a hundred characters at most, far below the limit of
// 16384, so a longer one means that the text was not ended where it should be. The menu and window
// fakes share this check.
void fuzzSetText(std::int32_t, std::int32_t, const char* text) {
    if (text == nullptr || std::strlen(text) > 1 << 14) std::abort();
}
void fuzzAddMenuItem(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char* text) {
    fuzzSetText(0, 0, text);
}
void fuzzOpenWindow(std::int32_t, const char* name, SDLLObject* owner) {
    // no script runs here: nothing may own the window
    if (owner != nullptr) std::abort();
    fuzzSetText(0, 0, name);
}
// Odd windows answer the input's text and even ones null, so callWindowMethods sees both cases by
// asking for windows 0 and 1.
const char* fuzzControlText(std::int32_t window, std::int32_t) { return window % 2 != 0 ? fuzzHostText : nullptr; }
// Writes up to 255 bytes and a terminator, so the caller's buffer must hold 256 bytes. The window
// number comes back as the selected item.
std::int32_t fuzzPopupSelection(std::int32_t window, std::int32_t, char* text) {
    const std::size_t length = strnlen(fuzzHostText, 255);
    std::memcpy(text, fuzzHostText, length);
    text[length] = '\0';
    return window;
}

// Streams the host opened and has not closed; every stream entry is checked against them.
int fuzzStreams[4];
// Kept between inputs: nothing here resets it except fuzzCloseStream. A slot's address is the
// stream's identity; the integers in fuzzStreams are not used.
bool fuzzStreamOpen[4] = {};
// Compares addresses without reading through them, so null or an arbitrary pointer simply answers
// false.
bool fuzzIsOpen(const void* stream) {
    for (int i = 0; i < 4; ++i) {
        if (stream == &fuzzStreams[i]) return fuzzStreamOpen[i];
    }
    return false;
}
void fuzzCheckStream(const SStream* stream) {
    if (stream == nullptr || !fuzzIsOpen(stream->stream)) std::abort();
}
std::int32_t fuzzOpenStream(SStream* stream) {
    // A zero in the last byte of each buffer shows that the text ended inside it. The stream
    // member must arrive null as well, whatever handle the script's dictionary held, because the
    // host is the one to fill it in.
    if (stream->filename[sizeof(stream->filename) - 1] != '\0' || stream->mode[2] != '\0') std::abort();
    if (stream->stream != nullptr) std::abort();
    for (int i = 0; i < 4; ++i) {
        if (fuzzStreamOpen[i]) continue;
        fuzzStreamOpen[i] = true;
        stream->stream = &fuzzStreams[i];
        return 1;
    }
    return 0;
}
// The check comes first, so closing the same stream twice aborts. A freed slot can be opened again
// with the same address, which is why a handle must be forgotten when its stream closes.
void fuzzCloseStream(SStream* stream) {
    fuzzCheckStream(stream);
    for (int i = 0; i < 4; ++i) {
        if (stream->stream == &fuzzStreams[i]) fuzzStreamOpen[i] = false;
    }
}
void fuzzStreamAction(SStream* stream) { fuzzCheckStream(stream); }
void fuzzAdvanceToTag(std::int32_t, SStream* stream) { fuzzCheckStream(stream); }
void fuzzWriteLine(const char* text, SStream* stream) {
    fuzzCheckStream(stream);
    // The longest line allowed is 511 bytes, which together with its terminator fills 512.
    if (text == nullptr || std::strlen(text) > 511) std::abort();
}
void fuzzReadString(char* buffer, std::int32_t length, SStream* stream) {
    fuzzCheckStream(stream);
    if (length != 511) std::abort();
    // Fills the whole length and writes no terminator, so the caller has to end the text itself,
    // in a byte beyond the 511 it offered.
    std::memset(buffer, 'r', static_cast<std::size_t>(length));
}
void fuzzStreamRecord(STime* record, SStream* stream) {
    fuzzCheckStream(stream);
    // The pattern leaves no byte zero, so the dictionary is built from large, unlikely numbers
    // instead of a tidy time.
    std::memset(record, 0x5A, sizeof(*record));
}
void fuzzReadMessage(SMessage* message, SStream* stream) {
    fuzzCheckStream(stream);
    // The pointer members get the pattern too and hold no real address. Code that followed one
    // while turning this message into a dictionary would most likely crash, which is what the
    // fuzzer would report.
    std::memset(message, 0x5A, sizeof(*message));
}
std::int32_t fuzzReadInt(std::int32_t* out, SStream* stream) {
    fuzzCheckStream(stream);
    *out = 0x5A5A5A5A;
    return 1;
}
void fuzzCheckRecord(const void* record, SStream* stream) {
    fuzzCheckStream(stream);
    if (record == nullptr) std::abort();
}
void fuzzWriteTime(const STime* time, SStream* stream) { fuzzCheckRecord(time, stream); }
void fuzzWriteMessage(const SMessage* message, SStream* stream) { fuzzCheckRecord(message, stream); }

// Texture blocks: every slot's name ends two bytes before the slot does at the latest.
template <std::size_t Slots, std::size_t SlotBytes>
void fuzzTextures(const char* block) {
    // With three slots of 64 bytes this looks at bytes 62, 126 and 190; with one slot of 256
    // bytes, at byte 254. The block must be at least Slots * SlotBytes long, or the check itself
    // reads past it.
    for (std::size_t i = 0; i < Slots; ++i) {
        if (block[i * SlotBytes + SlotBytes - 2] != '\0') std::abort();
    }
}
std::int32_t fuzzLoadSound(const char* name, float delay, float* length) {
    // Written as a negated >= so that NaN is refused along with negative delays: a comparison with
    // NaN is false, and delay < 0 would let it through.
    if (name == nullptr || std::strlen(name) > 260 || !(delay >= 0.0f)) std::abort();
    *length = 0.25f;
    return 1;
}
void fuzzSetWeather(const SWeather* weather) {
    if (weather == nullptr) std::abort();
}
void fuzzAirportWindow(const char* key, std::int32_t, std::int32_t) {
    // strnlen answers 10 when none of the first ten bytes is zero, so a key may have nine
    // characters at most and must be terminated. It also never reads past the tenth byte.
    if (key == nullptr || strnlen(key, 10) == 10) std::abort();
}
void fuzzCloseAirportWindow(const char* key) { fuzzAirportWindow(key, 0, 0); }
void fuzzNavaidWindow(const SNavaid* navaid, std::int32_t, std::int32_t) {
    if (navaid == nullptr || navaid->id[sizeof(navaid->id) - 1] != '\0' ||
        navaid->name[sizeof(navaid->name) - 1] != '\0') {
        std::abort();
    }
}
void fuzzCloseNavaidWindow(const SNavaid* navaid) { fuzzNavaidWindow(navaid, 0, 0); }

// A cursor over the input that can't run off its end: `at` stops at size and further bytes read as
// 0. Any input, even an empty one, therefore decodes to something, and the same bytes give the
// same dictionary.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    // Puts the first byte read highest: bytes 01 02 with a count of 2 give 0x0102, or 258. If the
    // input ends early, the low bytes are zero.
    std::uint64_t word(int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value = (value << 8) | byte();
        return value;
    }
};

// Declared ahead because decodeValue and decodeDict call each other for nested dictionaries.
PyObject* decodeDict(Reader& in, int depth);

// Answers a new reference, or null with a Python error set. One byte modulo 8 chooses the kind;
// texts have two of the eight cases and so come up more often.
PyObject* decodeValue(Reader& in, int depth) {
    switch (in.byte() % 8) {
    // Covers the full 64-bit range, so the readers of 32-bit fields also meet integers that do not
    // fit.
    case 0: return PyLong_FromLongLong(static_cast<long long>(in.word(8)));
    case 1: return PyLong_FromLong(static_cast<std::int8_t>(in.byte()));
    case 2: {
        double value = 0;
        const std::uint64_t bits = in.word(8);
        // Copying the bits instead of converting a number lets infinities, NaN and denormals reach
        // the readers.
        std::memcpy(&value, &bits, sizeof(value));
        return PyFloat_FromDouble(value);
    }
    case 3:
    case 4: {
        const std::size_t length = in.byte() % 96;
        const std::size_t start = in.at;
        // Holds the cursor inside the input: start 10 and length 50 in an input of 30 bytes leave
        // it at 30, not 60.
        in.at = start + length < in.size ? start + length : in.size;
        const char* text = reinterpret_cast<const char*>(in.data + start);
        // Latin-1 gives each byte a character, so decoding to str does not fail on odd bytes. Some
        // of the resulting characters, such as U+0081, have no place in code page 1252 and
        // exercise the replacement when the text is encoded for the host.
        return in.byte() % 2 ? PyUnicode_DecodeLatin1(text, static_cast<Py_ssize_t>(in.at - start), nullptr)
                             : PyBytes_FromStringAndSize(text, static_cast<Py_ssize_t>(in.at - start));
    }
    // Limits the recursion: the outer dictionary has depth 0, and at depth 3 a nested one becomes
    // the integer 0.
    case 5: return depth < 3 ? decodeDict(in, depth + 1) : PyLong_FromLong(0);
    // The same address keeps its handle, so this gives either a handle that was issued or a direct
    // neighbour of it. The remainder keeps its sign in C++: -3 % 2 is -1, so the offset is -1, 0
    // or 1.
    case 6: return PyLong_FromLong(handleForHostPointer(&fuzzHostWord) + static_cast<std::int8_t>(in.byte()) % 2);
    default: Py_RETURN_NONE;
    }
}

PyObject* decodeDict(Reader& in, int depth) {
    PyObject* dict = PyDict_New();
    // At most 23 entries, and fewer when the input runs out. A repeated key replaces the earlier
    // value, so the dictionary can also end up smaller than the count.
    const int count = in.byte() % 24;
    for (int i = 0; i < count && in.more(); ++i) {
        const std::uint8_t which = in.byte();
        PyObject* value = decodeValue(in, depth);
        if (value == nullptr) {
            PyErr_Clear();
            continue;
        }
        // With 55 keys, bytes 0 to 219 choose a known key, each with four chances, and 220 to 255
        // use the value as its own key. At 64 keys or more the product reaches 256 and the second
        // branch would no longer run.
        if (which < kFuzzKeyCount * 4) {
            PyDict_SetItemString(dict, kFuzzKeys[which % kFuzzKeyCount], value);
        } else {
            if (PyDict_SetItem(dict, value, value) != 0) PyErr_Clear();  // unhashable keys fail
        }
        // The dictionary holds its own reference after a successful store, so the one from
        // decodeValue is given up here whether or not the store worked.
        Py_DECREF(value);
    }
    return dict;
}

// A value of the wrong kind leaves its error for the script call's check; drop it.
void clearPending() { PyErr_Clear(); }

// Calls one script method and discards its outcome. The format needs its outer parentheses,
// because PyObject_CallObject takes a tuple. "O" arguments gain a reference of their own, so the
// caller keeps and releases its own.
void callMethod(PyObject* zylsdk, const char* method, const char* format, ...) {
    va_list values;
    va_start(values, format);
    PyObject* arguments = Py_VaBuildValue(format, values);
    va_end(values);
    PyObject* function = PyObject_GetAttrString(zylsdk, method);
    // A missing method is an error in the harness or the module's table, not an outcome of the
    // input, so it aborts. An exception raised by the call itself is an ordinary result and is
    // dropped below.
    if (function == nullptr || arguments == nullptr) std::abort();
    PyObject* result = PyObject_CallObject(function, arguments);
    Py_XDECREF(result);
    Py_DECREF(function);
    Py_DECREF(arguments);
    clearPending();
}

// Each value as a text, a window and a component; the host's texts back as strings.
void callWindowMethods(PyObject* zylsdk, PyObject* dict, const std::uint8_t* data, std::size_t size) {
    // Leaves room for the terminator in the 256 bytes. A zero byte within the input ends the
    // host's text earlier still.
    const std::size_t length = size < 255 ? size : 255;
    std::memcpy(fuzzHostText, data, length);
    fuzzHostText[length] = '\0';
    // The list holds its own references to the values, so a method that changes the dictionary
    // neither disturbs the loop nor frees the value in use.
    PyObject* values = PyDict_Values(dict);
    if (values == nullptr) std::abort();
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(values); ++i) {
        PyObject* value = PyList_GET_ITEM(values, i);
        callMethod(zylsdk, "SetUILabelText", "(iiO)", 1, 2, value);
        callMethod(zylsdk, "AddUIMenuItem", "(iiiiO)", 0, 1, 2, 3, value);
        callMethod(zylsdk, "OpenWindow", "(iO)", 1, value);
        callMethod(zylsdk, "OpenWindow", "(Os)", value, "panel.win");
        callMethod(zylsdk, "IsComponentType", "(OOO)", value, value, value);
    }
    Py_DECREF(values);
    // Window 0 makes the host answer a null label and window 1 a text. GetUILabelText must give a
    // str for both, although hostTextToPython on its own answers None for null.
    for (int window : {0, 1}) {
        PyObject* text = PyObject_CallMethod(zylsdk, "GetUILabelText", "(ii)", window, 2);
        if (text == nullptr || !PyUnicode_Check(text)) std::abort();
        Py_DECREF(text);
        PyObject* selection = PyObject_CallMethod(zylsdk, "GetUIPopupItemSelection", "(ii)", window, 2);
        if (selection == nullptr || !PyTuple_Check(selection) || PyTuple_GET_SIZE(selection) != 2) std::abort();
        if (PyUnicode_GetLength(PyTuple_GET_ITEM(selection, 1)) > 255) std::abort();
        Py_DECREF(selection);
    }
}

// The dictionary as a stream, a weather record and a navigation record; each value as a tag,
// a text, a name list and a sound list. A closed stream must reach no stream entry.
void callRecordMethods(PyObject* zylsdk, PyObject* dict) {
    // Comes first so that the tag and string calls in the loop can find an open stream in the
    // dictionary. When opening fails they run without one, and a call that still got through to
    // the host would abort in fuzzCheckStream.
    callMethod(zylsdk, "OpenStream", "(O)", dict);
    PyObject* values = PyDict_Values(dict);
    if (values == nullptr) std::abort();
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(values); ++i) {
        PyObject* value = PyList_GET_ITEM(values, i);
        callMethod(zylsdk, "AdvanceToTag", "(OO)", dict, value);
        callMethod(zylsdk, "WriteTag", "(OOO)", dict, value, value);
        callMethod(zylsdk, "WriteString", "(OO)", dict, value);
        callMethod(zylsdk, "ReadString", "(O)", dict);
        // Four names for a block that the fake checks as three slots, and below two names for a
        // single slot: the surplus name must not disturb the slots before it.
        callMethod(zylsdk, "SetRainTextures", "([OOOO])", value, value, value, value);
        callMethod(zylsdk, "SetOvercastCloudTextures", "([OO])", value, value);
        callMethod(zylsdk, "SetSnowTextures", "(O)", value);
        callMethod(zylsdk, "PlaySounds", "([OO]i)", value, value, 1);
        callMethod(zylsdk, "PlaySounds", "(O)", value);
        callMethod(zylsdk, "CreateAirportWindow", "(Oii)", value, 1, 2);
        callMethod(zylsdk, "CloseNavaidWindow", "(O)", value);
    }
    Py_DECREF(values);
    callMethod(zylsdk, "WriteTime", "(OO)", dict, dict);
    callMethod(zylsdk, "ReadTime", "(O)", dict);
    callMethod(zylsdk, "WriteMessage", "(OO)", dict, dict);
    callMethod(zylsdk, "SetWeather", "(O)", dict);
    callMethod(zylsdk, "CreateAirportWindow", "(Oii)", dict, 1, 2);
    callMethod(zylsdk, "CloseAirportWindow", "(O)", dict);
    callMethod(zylsdk, "CreateNavaidWindow", "(Oii)", dict, 1, 2);
    // The calls after this one use the same dictionary with its stream closed. If one of them
    // still handed the old address to a stream entry, fuzzCheckStream would abort; the second
    // close tests the same for CloseStream.
    callMethod(zylsdk, "CloseStream", "(O)", dict);
    callMethod(zylsdk, "ReadInt", "(O)", dict);
    callMethod(zylsdk, "ReadMessage", "(O)", dict);
    callMethod(zylsdk, "WriteString", "(Os)", dict, "after");
    callMethod(zylsdk, "CloseStream", "(O)", dict);
}

// --- Records of the region, geometry, time, EPIC and data block methods -----------------
// Region nodes come from this host's allocator and go back to it whole; the ray's answer
// record arrives zeroed; the data block fill gets as many records as the count it was told.
std::set<void*> fuzzRegionBlocks;
// Set for each input by callRegionAndItemMethods to a value from 0 to 4. The size and fill entries
// both go by it, so they agree within one ReadDataBlock call.
std::int32_t fuzzBlockCount = 0;
void* fuzzAllocateCleared(std::uint32_t size) {
    if (size < sizeof(SDLLRegionNode)) std::abort();
    void* block = std::calloc(1, size);
    fuzzRegionBlocks.insert(block);
    return block;
}
SDLLRegionNode* fuzzFreeNodes(SDLLRegionNode* first) {
    while (first != nullptr) {
        // The link is read before the node is freed. Erasing the address from the set then proves
        // that this allocator made the node and that it has not been freed already.
        SDLLRegionNode* next = first->next;
        if (fuzzRegionBlocks.erase(first) != 1) std::abort();
        std::free(first);
        first = next;
    }
    return nullptr;
}
std::int32_t fuzzPointInPolygon(const SDLLPosition* position, const SDLLRegionNode* first) {
    if (position == nullptr) std::abort();
    // Each node must be a block still outstanding, and the walk may not take more steps than there
    // are such blocks. With three outstanding, a fourth step means the list loops back on itself,
    // and it aborts instead of running forever.
    std::size_t count = 0;
    for (const SDLLRegionNode* node = first; node != nullptr; node = node->next)
        if (fuzzRegionBlocks.count(const_cast<SDLLRegionNode*>(node)) != 1 || ++count > fuzzRegionBlocks.size())
            std::abort();
    return count % 2 == 0 ? 1 : 0;
}
char fuzzIntersect(const SDLLPosition* from, const SDLLPosition* to, const SDLLObjectRef* ref, SRayHit* out,
                   std::int32_t flags) {
    static const SRayHit zero{};
    if (from == nullptr || to == nullptr || ref == nullptr || out == nullptr) std::abort();
    // Compares raw bytes, padding included, so the caller has to zero the whole record and not
    // just its members.
    if (std::memcmp(out, &zero, sizeof(zero)) != 0) std::abort();
    // The lowest flag bit decides the answer: 5 gives a hit, 4 gives none. The end point and the
    // reference are echoed back so that the method has filled members to convert.
    out->collided = static_cast<char>(flags & 1);
    out->pos = *to;
    out->object = *ref;
    return out->collided;
}
SDLLPolar* fuzzPolar(SDLLPolar* out, const SDLLPosition* a, const SDLLPosition* b) {
    if (out == nullptr || a == nullptr || b == nullptr) std::abort();
    *out = {a->altitude, b->latitude, a->longitude};
    return out;
}
SDLLPosition* fuzzPolarPosition(SDLLPosition* out, const SDLLPosition* origin, const SDLLPolar* polar) {
    if (out == nullptr || origin == nullptr || polar == nullptr) std::abort();
    *out = {polar->course, polar->distance, polar->pitch};
    return out;
}
void fuzzAdvanceTime(SDLLTime* time, float) {
    if (time == nullptr) std::abort();
    // Flips the lowest bit, so the time changes without drifting: 10 becomes 11, and 999 becomes
    // 998.
    time->millisecond ^= 1;
}
std::int32_t fuzzEpicEvent(const std::uint8_t* record) {
    if (record == nullptr) std::abort();
    std::int32_t sum = 0;
    // Reading eight bytes makes a record shorter than that show up under a memory checker. The sum
    // is at most 2040.
    for (int i = 0; i < 8; ++i) sum += record[i];
    return sum;
}
std::int32_t fuzzBlockSize(const char* name) {
    if (name == nullptr) std::abort();
    return fuzzBlockCount;
}
std::int32_t fuzzFillBlock(const char* name, SDataItem* items) {
    // Null is accepted for an empty block, since there is nothing to fill. Otherwise exactly
    // fuzzBlockCount items are written, so the caller's buffer must hold as many as fuzzBlockSize
    // announced.
    if (name == nullptr || (fuzzBlockCount > 0 && items == nullptr)) std::abort();
    for (std::int32_t i = 0; i < fuzzBlockCount; ++i) items[i] = {i, -i};
    // With a count of 4 this answers 8, so a caller that went by the answer instead of the
    // announced size would read four items past the filled ones.
    return fuzzBlockCount * 2;  // claims more than it filled
}
std::int32_t fuzzWriteItem(const char* name, const SDataItem* item) {
    if (name == nullptr || item == nullptr) std::abort();
    return item->tag ^ item->value;
}

// Each value as every key of the dictionaries these methods read, and the input dictionary
// as their position, date and time.
void callRegionAndItemMethods(PyObject* zylsdk, PyObject* dict) {
    PyObject* values = PyDict_Values(dict);
    if (values == nullptr) std::abort();
    // Must be set before ReadDataBlock is called below. Seven values give a count of 2; five or
    // none give the empty block.
    fuzzBlockCount = static_cast<std::int32_t>(PyList_GET_SIZE(values) % 5);
    callMethod(zylsdk, "PointInRegion", "(OO)", dict, values);
    callMethod(zylsdk, "ReadDataBlock", "(s)", "block");
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(values); ++i) {
        PyObject* value = PyList_GET_ITEM(values, i);
        // The arbitrary value sits between two dictionaries, so a region can turn out bad partway
        // through. Nodes allocated up to that point must still be given back, which the check at
        // the end of this function would notice.
        PyObject* corners = Py_BuildValue("[OOO]", dict, value, dict);
        PyObject* polar = Py_BuildValue("{s:O,s:O,s:O}", "p", value, "h", value, "r", value);
        PyObject* event = Py_BuildValue("{s:O,s:O,s:O}", "next", value, "cmd", value, "data", value);
        PyObject* item = Py_BuildValue("{s:O,s:O,s:O}", "label", value, "intData", value, "floatData", value);
        if (corners == nullptr || polar == nullptr || event == nullptr || item == nullptr) std::abort();
        callMethod(zylsdk, "PointInRegion", "(OO)", value, corners);
        callMethod(zylsdk, "PointInRegion", "(OO)", dict, value);
        callMethod(zylsdk, "RayWorldIntersection", "(OOOi)", dict, value, value, 5);
        callMethod(zylsdk, "RayWorldIntersection", "(OOi)", value, dict, 1);
        callMethod(zylsdk, "CalculateRunwayRegions", "(OOOOOO)", dict, value, value, value, value, value);
        callMethod(zylsdk, "GreatCirclePosition", "(OO)", dict, polar);
        callMethod(zylsdk, "GreatCirclePolar", "(OO)", value, dict);
        callMethod(zylsdk, "SetDate", "(O)", value);
        callMethod(zylsdk, "SetTime", "(O)", value);
        callMethod(zylsdk, "AdvanceTime", "(Of)", value, 1.5);
        callMethod(zylsdk, "EpicSendEvent", "(O)", event);
        callMethod(zylsdk, "WriteDataItem", "(sO)", "block", item);
        callMethod(zylsdk, "PointInAirport", "(OO)", dict, value);
        Py_DECREF(corners);
        Py_DECREF(polar);
        Py_DECREF(event);
        Py_DECREF(item);
    }
    Py_DECREF(values);
    callMethod(zylsdk, "SetDate", "(O)", dict);
    callMethod(zylsdk, "AdvanceTime", "(Of)", dict, -2.0);
    // After the last call no region node may be outstanding. One that a method kept, also on an
    // error path, aborts here for the input that caused it.
    if (!fuzzRegionBlocks.empty()) std::abort();
}

}  // namespace

// libFuzzer runs this once, before the first input. Each pair binds an entry number to a fake;
// callHost casts the stored pointer to the entry's type, so a fake's signature has to match that
// type exactly.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzHost({fuzzHostFake(kHostSendMessage, fuzzSendMessage),
                   fuzzHostFake(kHostCreateVehicle, fuzzCreateVehicle),
                   fuzzHostFake(kHostSetObjectPosition, fuzzSetPosition),
                   fuzzHostFake(kHostSetUILabelText, fuzzSetText),
                   fuzzHostFake(kHostAddUIMenuItem, fuzzAddMenuItem),
                   fuzzHostFake(kHostOpenWindow, fuzzOpenWindow),
                   fuzzHostFake(kHostGetUILabelText, fuzzControlText),
                   fuzzHostFake(kHostGetUIPopupItemSelection, fuzzPopupSelection),
                   fuzzHostFake(kHostOpenStream, fuzzOpenStream),
                   fuzzHostFake(kHostCloseStream, fuzzCloseStream),
                   fuzzHostFake(kHostAdvanceToTag, fuzzAdvanceToTag),
                   fuzzHostFake(kHostReadString, fuzzReadString),
                   fuzzHostFake(kHostWriteLine, fuzzWriteLine),
                   fuzzHostFake(kHostReadInt, fuzzReadInt),
                   fuzzHostFake(kHostReadTime, fuzzStreamRecord),
                   fuzzHostFake(kHostReadMessage, fuzzReadMessage),
                   fuzzHostFake(kHostWriteTime, fuzzWriteTime),
                   fuzzHostFake(kHostWriteMessage, fuzzWriteMessage),
                   fuzzHostFake(kHostSkipObject, fuzzStreamAction),
                   fuzzHostFake(kHostSetRainTextures, fuzzTextures<3, 64>),
                   fuzzHostFake(kHostSetSnowTextures, fuzzTextures<1, 64>),
                   fuzzHostFake(kHostSetOvercastCloudTextures, fuzzTextures<1, 256>),
                   fuzzHostFake(kHostLoadSoundFile, fuzzLoadSound),
                   fuzzHostFake(kHostSetWeather, fuzzSetWeather),
                   fuzzHostFake(kHostCreateAirportWindow, fuzzAirportWindow),
                   fuzzHostFake(kHostCloseAirportWindow, fuzzCloseAirportWindow),
                   fuzzHostFake(kHostCreateNavaidWindow, fuzzNavaidWindow),
                   fuzzHostFake(kHostCloseNavaidWindow, fuzzCloseNavaidWindow),
                   fuzzHostFake(kHostAllocateClearedBlock, fuzzAllocateCleared),
                   fuzzHostFake(kHostFreeNodeList, fuzzFreeNodes),
                   fuzzHostFake(kHostPointInPolygon, fuzzPointInPolygon),
                   fuzzHostFake(kHostIntersectRayWithWorld, fuzzIntersect),
                   fuzzHostFake(kHostGreatCirclePolar, fuzzPolar),
                   fuzzHostFake(kHostGreatCirclePosition, fuzzPolarPosition),
                   fuzzHostFake(kHostAdvanceTime, fuzzAdvanceTime),
                   fuzzHostFake(kHostEpicSendEvent, fuzzEpicEvent),
                   fuzzHostFake(kHostDataBlockSize, fuzzBlockSize),
                   fuzzHostFake(kHostReadDataBlockItems, fuzzFillBlock),
                   fuzzHostFake(kHostWriteDataItem, fuzzWriteItem)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Inputs over 4096 bytes are skipped, which keeps a single run short.
    if (size > 1 << 12) return 0;
    Reader in{data, size};
    PyObject* dict = decodeDict(in, 0);

    // The readers run directly first, before this input's method calls can alter the dictionary. A
    // reader may leave a TypeError pending, and it has to be cleared before further Python calls
    // are made.
    const SMessage message = readMessageDict(dict);
    clearPending();
    const SStream stream = readStreamDict(dict);
    clearPending();
    if (stream.filename[sizeof(stream.filename) - 1] != '\0' || stream.mode[2] != '\0') std::abort();
    // An integer under "stream" may resolve to null or to a stream that is open now, never to
    // another address. Sender and receiver are held to the same idea with fuzzHostWord.
    if (stream.stream != nullptr && !fuzzIsOpen(stream.stream)) std::abort();
    const bool foreign = message.sender != nullptr && message.sender != &fuzzHostWord;
    if (foreign || (message.receiver != nullptr && message.receiver != &fuzzHostWord)) std::abort();
    readPositionDict(dict);
    readVectorDict(dict);
    readDateTimeDict(dict);
    readTimeDeltaDict(dict);
    readDictFlag(dict, "charData");
    readObjectRefDict(dict);
    clearPending();

    // Through the method, as a script calls it; the dictionary is updated in place.
    PyObject* zylsdk = PyImport_ImportModule("zylsdk");
    if (zylsdk == nullptr) std::abort();
    PyObject* result = PyObject_CallMethod(zylsdk, "SendMessage", "(O)", dict);
    Py_XDECREF(result);
    clearPending();
    // The same dictionary as the reference and as the record of the object methods.
    for (const char* method : {"SetPosition", "SetOrientation", "Gestalt", "GetEngineState"}) {
        // Passing one dictionary in both places means that a method which writes its answer into
        // the record also changes the object it read the reference from.
        result = PyObject_CallMethod(zylsdk, method, "(OO)", dict, dict);
        Py_XDECREF(result);
        clearPending();
    }
    for (const char* vehicle : {"vehicle", "none"}) {
        fuzzCreating = true;
        result = PyObject_CallMethod(zylsdk, "CreateVehicle", "(ssO)", vehicle, "path", dict);
        // Both flags are reset before the next round, so a creation that succeeded for "vehicle"
        // can't vouch for "none", and later position calls are free of the strict check.
        fuzzCreating = fuzzCreated = false;
        Py_XDECREF(result);
        clearPending();
    }
    result = PyObject_CallMethod(zylsdk, "GetPosition", "(O)", dict);
    Py_XDECREF(result);
    clearPending();
    callWindowMethods(zylsdk, dict, data, size);
    callRecordMethods(zylsdk, dict);
    callRegionAndItemMethods(zylsdk, dict);
    Py_DECREF(zylsdk);

    // Reads the dictionary again after the methods have changed it, so handles issued during this
    // run are resolved and then turned back into handles. Building may fail, but merging a built
    // dictionary into another has to succeed.
    PyObject* rebuilt = buildMessageDict(readMessageDict(dict));
    clearPending();
    if (rebuilt != nullptr && !mergeDict(dict, rebuilt)) std::abort();
    Py_XDECREF(rebuilt);
    PyObject* streamDict = buildStreamDict(stream);
    Py_XDECREF(streamDict);
    clearPending();
    Py_DECREF(dict);
    return 0;
}
