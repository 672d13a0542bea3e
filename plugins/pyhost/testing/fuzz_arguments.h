// Fuzz support for the zylsdk methods: arbitrary bytes decoded into a tuple of call
// arguments of every kind a script may pass (integers of any size, floats, texts with any
// characters, bytes, None, and nested tuples, lists and dictionaries), and the methods of a
// table called with it, as a script's call would. A method that refuses its arguments raises;
// the error is dropped and the next method tried.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "plugins/pyhost/testing/fuzz_host_testing.h"

namespace fuzzarguments {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::uint64_t word(int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value = (value << 8) | byte();
        return value;
    }
};

inline PyObject* decodeValue(Reader& in, int depth);

// A container of at most seven values, nested at most three deep.
inline PyObject* decodeItems(Reader& in, int depth, char kind) {
    const int count = depth < 3 ? in.byte() % 8 : 0;
    PyObject* list = PyList_New(0);
    PyObject* dict = kind == 'd' ? PyDict_New() : nullptr;
    for (int i = 0; i < count && in.more(); ++i) {
        // a dictionary's items are a key, then its value
        PyObject* key = dict != nullptr ? decodeValue(in, depth + 1) : nullptr;
        PyObject* value = decodeValue(in, depth + 1);
        if (value == nullptr || (dict != nullptr && key == nullptr)) {
            Py_XDECREF(key);
            Py_XDECREF(value);
            PyErr_Clear();
            continue;
        }
        if (dict != nullptr) {
            if (PyDict_SetItem(dict, key, value) != 0) PyErr_Clear();  // unhashable keys fail
            Py_DECREF(key);
        } else {
            PyList_Append(list, value);
        }
        Py_DECREF(value);
    }
    if (dict != nullptr) {
        Py_DECREF(list);
        return dict;
    }
    if (kind == 'l') return list;
    PyObject* tuple = PyList_AsTuple(list);
    Py_DECREF(list);
    return tuple;
}

inline PyObject* decodeValue(Reader& in, int depth) {
    switch (in.byte() % 11) {
    case 0: return PyLong_FromLongLong(static_cast<long long>(in.word(8)));
    case 1: return PyLong_FromLong(static_cast<std::int8_t>(in.byte()));
    case 2: {
        // beyond every C integer
        PyObject* big = PyLong_FromUnsignedLongLong(in.word(8));
        PyObject* shift = PyLong_FromLong(64 + in.byte() % 64);
        PyObject* value = big && shift ? PyNumber_Lshift(big, shift) : nullptr;
        Py_XDECREF(big);
        Py_XDECREF(shift);
        return value;
    }
    case 3: {
        double value = 0;
        const std::uint64_t bits = in.word(8);
        std::memcpy(&value, &bits, sizeof(value));
        return PyFloat_FromDouble(value);
    }
    case 4:
    case 5: {
        // texts up to 300 characters: past every buffer the host gives
        const std::size_t length = static_cast<std::size_t>(in.word(2) % 301);
        const std::size_t start = in.at;
        in.at = start + length < in.size ? start + length : in.size;
        const char* text = reinterpret_cast<const char*>(in.data + start);
        const auto n = static_cast<Py_ssize_t>(in.at - start);
        switch (in.byte() % 3) {
        case 0: return PyUnicode_DecodeLatin1(text, n, nullptr);
        case 1: return PyUnicode_DecodeUTF8(text, n, "replace");
        default: return PyBytes_FromStringAndSize(text, n);
        }
    }
    case 6: return decodeItems(in, depth, 't');
    case 7: return decodeItems(in, depth, 'l');
    case 8: return decodeItems(in, depth, 'd');
    case 9: return PyBool_FromLong(in.byte() & 1);
    default: Py_RETURN_NONE;
    }
}

// The arguments of one call: zero to six values.
inline PyObject* decodeArguments(Reader& in) {
    const int count = in.byte() % 7;
    PyObject* tuple = PyTuple_New(count);
    for (int i = 0; i < count; ++i) {
        PyObject* value = decodeValue(in, 0);
        if (value == nullptr) {
            PyErr_Clear();
            value = Py_None;
            Py_INCREF(value);
        }
        PyTuple_SET_ITEM(tuple, i, value);
    }
    return tuple;
}

// Each method called with the arguments; what one leaves pending must not reach the next.
template <std::size_t N>
void callEach(PyCFunction (&methods)[N], PyObject* arguments) {
    for (PyCFunction method : methods) {
        PyObject* result = method(nullptr, arguments);
        if ((result == nullptr) != (PyErr_Occurred() != nullptr)) std::abort();  // a result or an error, never both
        Py_XDECREF(result);
        PyErr_Clear();
    }
}

// The input as a run of calls: each takes its arguments from where the one before stopped.
template <std::size_t N>
void callWithInput(PyCFunction (&methods)[N], const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    for (int call = 0; call < 4 && in.more(); ++call) {
        PyObject* arguments = decodeArguments(in);
        callEach(methods, arguments);
        Py_DECREF(arguments);
    }
}

}  // namespace fuzzarguments
