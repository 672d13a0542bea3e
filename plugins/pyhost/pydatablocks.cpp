/*
 * Gives scripts access to the host's data blocks, which they address by name. Names pass through
 * the hostTextArgument converter into a local HostTextArgument, whose text goes to the host entry.
 * An item is a label and one 32-bit value that can be seen as an integer or as a float, and
 * buildDataItemDict and readDataItemDict translate between that record and a Python dictionary.
 * Reading a whole block first asks for its size, then has the host fill an array of records. A
 * failed parse returns nullptr before any entry is called.
 */
#include "plugins/pyhost/pydatablocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// "O&" hands the argument to the converter together with name; when the converter reports failure,
// the parse fails too and the caller must return nullptr.
bool parseName(PyObject* args, HostTextArgument* name) {
    return PyArg_ParseTuple(args, "O&", hostTextArgument, name) != 0;
}

bool parseNameAndLabel(PyObject* args, HostTextArgument* name, int* label) {
    return PyArg_ParseTuple(args, "O&i", hostTextArgument, name, label) != 0;
}

// The item records the host fills, freed with this.
struct ItemRecords {
    // calloc zeroes the records and gives null when the memory cannot be had, so items must be
    // checked before use.
    explicit ItemRecords(std::size_t count) : items(static_cast<SDataItem*>(std::calloc(count, sizeof(SDataItem)))) {}
    ~ItemRecords() { std::free(items); }
    // A copy would free the same array twice.
    ItemRecords(const ItemRecords&) = delete;
    ItemRecords& operator=(const ItemRecords&) = delete;
    SDataItem* items;
};

}  // namespace

// Shows the same 32 bits in both forms, without converting between them: a value of 0x3FC00000
// gives intData 1069547520 and floatData 1.5. Returns a new reference, or nullptr with an error
// pending.
PyObject* buildDataItemDict(const SDataItem& item) {
    float asFloat = 0.0f;
    std::memcpy(&asFloat, &item.value, sizeof(asFloat));
    return Py_BuildValue("{s:i,s:i,s:f}", "label", item.tag, "intData", item.value, "floatData",
                         static_cast<double>(asFloat));
}

// The value is taken from "floatData" alone; "intData" is not read. The record is returned by
// value and carries no sign of failure, so the caller must ask PyErr_Occurred before using it.
SDataItem readDataItemDict(PyObject* dict) {
    SDataItem item{};
    item.tag = readDictInt(dict, "label");
    // Narrowed to float first, since the item's value has room for the 32 bits of a float and not
    // for a double.
    const auto value = static_cast<float>(readDictFloat(dict, "floatData"));
    std::memcpy(&item.value, &value, sizeof(item.value));
    return item;
}

PyObject* zylOpenDataBlock(PyObject*, PyObject* args) {
    HostTextArgument name, file;
    if (!PyArg_ParseTuple(args, "O&O&", hostTextArgument, &name, hostTextArgument, &file)) return nullptr;
    const SDataItem* items = callHost<ZylOpenDataBlockFn>(kHostOpenDataBlock, name.text(), file.text());
    // The host's pointer is reduced to 1 or 0, as later calls find the block by its name.
    return PyLong_FromLong(items != nullptr ? 1 : 0);
}

PyObject* zylCloseDataBlock(PyObject*, PyObject* args) {
    HostTextArgument name;
    if (!parseName(args, &name)) return nullptr;
    callHost<ZylDataBlockNameFn>(kHostCloseDataBlock, name.text());
    return pythonNone();
}

PyObject* zylDataBlockSize(PyObject*, PyObject* args) {
    HostTextArgument name;
    if (!parseName(args, &name)) return nullptr;
    return PyLong_FromLong(callHost<ZylDataBlockNameFn>(kHostDataBlockSize, name.text()));
}

PyObject* zylReadDataBlock(PyObject*, PyObject* args) {
    HostTextArgument name;
    if (!parseName(args, &name)) return nullptr;
    const std::int32_t count = callHost<ZylDataBlockNameFn>(kHostDataBlockSize, name.text());
    PyObject* list = PyList_New(0);
    // An empty block, or a size below zero, gives the empty list; a failed list comes back as
    // nullptr by the same line.
    if (list == nullptr || count <= 0) return list;
    // The count comes from the block's definition file: a block too big to hold raises
    // rather than handing the host no records to fill.
    const ItemRecords records(static_cast<std::size_t>(count));
    if (records.items == nullptr) {
        Py_DECREF(list);
        return PyErr_NoMemory();
    }
    const std::int32_t filled = callHost<ZylDataBlockItemsFn>(kHostReadDataBlockItems, name.text(), records.items);
    // Neither count is trusted alone: with room for 4 records, a reply of 9 still reads 4, and a
    // negative reply reads none.
    const std::int32_t kept = std::min(filled, count);
    for (std::int32_t i = 0; i < kept; ++i) {
        PyObject* item = buildDataItemDict(records.items[i]);
        if (item == nullptr || PyList_Append(list, item) != 0) {
            // The item may be null here, when building it was what failed, hence the X form. The
            // list goes too, so the script gets the error and no partial result.
            Py_XDECREF(item);
            Py_DECREF(list);
            return nullptr;
        }
        // PyList_Append takes a reference of its own, so the one from buildDataItemDict has to be
        // released.
        Py_DECREF(item);
    }
    return list;
}

PyObject* zylWriteDataBlock(PyObject*, PyObject* args) {
    HostTextArgument name;
    if (!parseName(args, &name)) return nullptr;
    // No records: the host writes the block's items as they stand.
    return PyLong_FromLong(callHost<ZylDataBlockItemsFn>(kHostWriteDataBlock, name.text(), nullptr));
}

PyObject* zylReadDataItem(PyObject*, PyObject* args) {
    HostTextArgument name;
    int label = 0;
    if (!parseNameAndLabel(args, &name, &label)) return nullptr;
    // Starts with the label asked for and a value of 0, which is what the script sees if the entry
    // leaves the record alone.
    SDataItem item{label, 0};
    callHost<ZylReadDataItemFn>(kHostReadDataItem, name.text(), std::int32_t{label}, &item);
    return buildDataItemDict(item);
}

PyObject* zylReadDataItemInt(PyObject*, PyObject* args) {
    HostTextArgument name;
    int label = 0;
    if (!parseNameAndLabel(args, &name, &label)) return nullptr;
    return PyLong_FromLong(callHost<ZylReadDataItemIntFn>(kHostReadDataItemInt, name.text(), std::int32_t{label}));
}

PyObject* zylReadDataItemFloat(PyObject*, PyObject* args) {
    HostTextArgument name;
    int label = 0;
    if (!parseNameAndLabel(args, &name, &label)) return nullptr;
    return PyFloat_FromDouble(callHost<ZylReadDataItemFloatFn>(kHostReadDataItemFloat, name.text(), std::int32_t{label}));
}

PyObject* zylWriteDataItem(PyObject*, PyObject* args) {
    HostTextArgument name;
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O&O", hostTextArgument, &name, &dict)) return nullptr;
    const SDataItem item = readDataItemDict(dict);
    // Keeps a record with a failed field from reaching the host.
    if (PyErr_Occurred() != nullptr) return nullptr;
    return PyLong_FromLong(callHost<ZylWriteDataItemFn>(kHostWriteDataItem, name.text(), &item));
}

PyObject* zylWriteDataItemInt(PyObject*, PyObject* args) {
    HostTextArgument name;
    int label = 0;
    int value = 0;
    if (!PyArg_ParseTuple(args, "O&ii", hostTextArgument, &name, &label, &value)) return nullptr;
    return PyLong_FromLong(
        callHost<ZylWriteDataItemIntFn>(kHostWriteDataItemInt, name.text(), std::int32_t{label}, std::int32_t{value}));
}

PyObject* zylWriteDataItemFloat(PyObject*, PyObject* args) {
    HostTextArgument name;
    int label = 0;
    float value = 0.0f;
    // "f" narrows the Python number to a C float here, so the item holds the nearest float and not
    // the script's full double.
    if (!PyArg_ParseTuple(args, "O&if", hostTextArgument, &name, &label, &value)) return nullptr;
    // The float travels as a float: the entry stores its bits as the item's value.
    return PyLong_FromLong(
        callHost<ZylWriteDataItemFloatFn>(kHostWriteDataItemFloat, name.text(), std::int32_t{label}, value));
}
