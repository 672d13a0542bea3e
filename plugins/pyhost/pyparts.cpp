/*
 * Turns script calls on an object's named model parts into calls of numbered host entries. The
 * calls first parse an object reference, which the script may leave out, and the part's name.
 * Methods with the same argument shape share a helper and differ in the entry number they pass.
 * Bad arguments return null with the Python exception set before the part's entry is reached. The
 * getters build dictionaries from the host's records, while the others drop the host's answer and
 * return None.
 */
#include "plugins/pyhost/pyparts.h"

namespace {

// Part names are copied with their end mark into this many bytes.
constexpr std::size_t kPartNameBytes = 254;

// Holds a cut copy of the script's name in the caller's frame, so the pointer from get() is good
// until that PartName goes out of scope.
class PartName {
public:
    explicit PartName(PyObject* text) { copyPythonText(name_, sizeof(name_), text); }
    const char* get() const { return name_; }

private:
    // One byte goes to the end mark, which leaves 253 for the name: a name of 300 letters p
    // reaches the host as 253 of them.
    char name_[kPartNameBytes];
};

// The 2 counts the arguments with the object reference in front, so both (name) and (ref, name)
// parse. A host that answers with a zero vector gives a dictionary of zeros, not an exception.
PyObject* partVector(PyObject* args, int entry) {
    SDLLObjectRef ref{};
    PyObject* text = nullptr;
    if (!parseOptionalObject(args, 2, &ref, "U", &text)) return nullptr;
    const PartName part(text);
    return buildVectorDict(callHost<ZylGetObjectPartVectorFn>(entry, static_cast<const SDLLObjectRef*>(&ref), part.get()));
}

PyObject* setPartVector(PyObject* args, int entry) {
    SDLLObjectRef ref{};
    PyObject* text = nullptr;
    PyObject* dict = nullptr;
    if (!parseOptionalObject(args, 3, &ref, "UO", &text, &dict)) return nullptr;
    const SDLLVector vector = readVectorDict(dict);
    // readVectorDict returns a plain record, so a bad value such as {'x': 'far'} shows only as a
    // pending exception. Checking here keeps a half-read vector from the host.
    if (PyErr_Occurred() != nullptr) return nullptr;
    const PartName part(text);
    // The answer is dropped, so a script gets None whether or not the host found the part.
    callHost<ZylSetObjectPartVectorFn>(entry, static_cast<const SDLLObjectRef*>(&ref), part.get(), &vector);
    return pythonNone();
}

PyObject* partAction(PyObject* args, int entry) {
    SDLLObjectRef ref{};
    PyObject* text = nullptr;
    if (!parseOptionalObject(args, 2, &ref, "U", &text)) return nullptr;
    const PartName part(text);
    callHost<ZylObjectPartFn>(entry, static_cast<const SDLLObjectRef*>(&ref), part.get());
    return pythonNone();
}

}  // namespace

PyObject* zylGetPartPosition(PyObject*, PyObject* args) { return partVector(args, kHostGetObjectPartPosition); }
PyObject* zylSetPartPosition(PyObject*, PyObject* args) { return setPartVector(args, kHostSetObjectPartPosition); }
PyObject* zylGetPartOrientation(PyObject*, PyObject* args) { return partVector(args, kHostGetObjectPartOrientation); }
PyObject* zylSetPartOrientation(PyObject*, PyObject* args) {
    return setPartVector(args, kHostSetObjectPartOrientation);
}
// Shares the setter because the arguments have the same shape; the entry number alone makes it a
// turn.
PyObject* zylRotatePart(PyObject*, PyObject* args) { return setPartVector(args, kHostRotateObjectPart); }
PyObject* zylShowPart(PyObject*, PyObject* args) { return partAction(args, kHostShowObjectPart); }
PyObject* zylHidePart(PyObject*, PyObject* args) { return partAction(args, kHostHideObjectPart); }

PyObject* zylGetPartBodyOrientation(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    PyObject* text = nullptr;
    if (!parseOptionalObject(args, 2, &ref, "U", &text)) return nullptr;
    const PartName part(text);
    // Both stay zero for a part the model lacks.
    SDLLVector first{};
    SDLLVector second{};
    if (callHost<ZylGetObjectPartBodyOrientationFn>(kHostGetObjectPartBodyOrientation,
                                                    static_cast<const SDLLObjectRef*>(&ref), part.get(), &first,
                                                    &second) == 0) {
        // An answer of 0 wipes both records, since the host may have written to them before it
        // failed.
        first = SDLLVector{};
        second = SDLLVector{};
    }
    // The N codes hand both new dictionaries over to the tuple, so neither is released here.
    return Py_BuildValue("(NN)", buildVectorDict(first), buildVectorDict(second));
}

PyObject* zylSetPartBodyOrientation(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    PyObject* text = nullptr;
    PyObject* firstDict = nullptr;
    PyObject* secondDict = nullptr;
    if (!parseOptionalObject(args, 4, &ref, "UOO", &text, &firstDict, &secondDict)) return nullptr;
    const SDLLVector first = readVectorDict(firstDict);
    const SDLLVector second = readVectorDict(secondDict);
    // One check covers both dictionaries: if either is bad, the host gets neither vector.
    if (PyErr_Occurred() != nullptr) return nullptr;
    const PartName part(text);
    callHost<ZylSetObjectPartBodyOrientationFn>(kHostSetObjectPartBodyOrientation,
                                                static_cast<const SDLLObjectRef*>(&ref), part.get(), &first, &second);
    return pythonNone();
}

// The keyframed part methods hand the script's own text over, uncut.
PyObject* zylSetPart(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    HostTextArgument part;
    float value = 0.0f;
    float key = 0.0f;
    // The O& code passes the argument to hostTextArgument together with the address of part. The
    // holder must therefore stay in scope until the host call is done with part.text().
    if (!parseOptionalObject(args, 4, &ref, "O&ff", hostTextArgument, &part, &value, &key)) return nullptr;
    callHost<ZylSetObjectPartFn>(kHostSetObjectPart, static_cast<const SDLLObjectRef*>(&ref), part.text(), value, key);
    return pythonNone();
}

PyObject* zylSetPartFrame(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    HostTextArgument part;
    int frame = 0;
    // The i code takes no float, so a frame of 1.5 raises TypeError instead of being cut to 1.
    if (!parseOptionalObject(args, 3, &ref, "O&i", hostTextArgument, &part, &frame)) return nullptr;
    callHost<ZylSetObjectPartFrameFn>(kHostSetObjectPartFrame, static_cast<const SDLLObjectRef*>(&ref), part.text(),
                                      static_cast<std::int32_t>(frame));
    return pythonNone();
}
