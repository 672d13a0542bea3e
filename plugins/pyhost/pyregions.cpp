#include "plugins/pyhost/pyregions.h"

#include <cstdint>
#include <cstring>

#include "plugins/pyhost/pynavigation.h"

namespace {

// One position dictionary argument, read; false with the parser's or the reader's exception.
bool parsePosition(PyObject* args, SDLLPosition* position) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return false;
    *position = readPositionDict(dict);
    return PyErr_Occurred() == nullptr;
}

// The host names airports by the tag of their key's first four characters, blanks after a
// shorter key.
std::int32_t airportKeyTag(const char* key) {
    char four[4] = {' ', ' ', ' ', ' '};
    std::memcpy(four, key, strnlen(key, 4));
    return ZYL_TAG(four[0], four[1], four[2], four[3]);
}

// The corners as the host's chain, in list order, in blocks of the host's allocator; the
// chain goes back to the host when this goes, whatever the answer was.
class RegionChain {
public:
    RegionChain() = default;
    ~RegionChain() {
        if (head_ != nullptr) callHost<ZylFreeNodeListFn>(kHostFreeNodeList, head_);
    }
    RegionChain(const RegionChain&) = delete;
    RegionChain& operator=(const RegionChain&) = delete;

    // False when the host gave no block for a corner.
    bool append(const SDLLPosition& position) {
        auto* node = static_cast<SDLLRegionNode*>(
            callHost<ZylAllocateClearedBlockFn>(kHostAllocateClearedBlock, std::uint32_t{sizeof(SDLLRegionNode)}));
        if (node == nullptr) return false;
        node->position = position;
        node->next = nullptr;
        (tail_ == nullptr ? head_ : tail_->next) = node;
        tail_ = node;
        return true;
    }
    const SDLLRegionNode* head() const { return head_; }

private:
    SDLLRegionNode* head_ = nullptr;
    SDLLRegionNode* tail_ = nullptr;
};

}  // namespace

PyObject* buildIntersectionDict(const SRayHit& hit) {
    return Py_BuildValue("{s:b,s:N,s:N}", "collided", static_cast<int>(hit.collided != 0 ? 1 : 0), "pos",
                         buildPositionDict(hit.pos), "object", buildObjectRefDict(hit.object));
}

PyObject* zylPointInRegion(PyObject*, PyObject* args) {
    PyObject* positionDict = nullptr;
    PyObject* corners = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &positionDict, &corners)) return nullptr;
    PyObject* items = PySequence_Fast(corners, "PointInRegion takes a list of positions");
    if (items == nullptr) return nullptr;
    RegionChain chain;
    const Py_ssize_t count = PySequence_Fast_GET_SIZE(items);
    bool built = true;
    for (Py_ssize_t i = 0; i < count && built; ++i) {
        // An item that is no dictionary reads as zeros.
        const SDLLPosition corner = readPositionDict(PySequence_Fast_GET_ITEM(items, i));
        built = PyErr_Occurred() == nullptr && chain.append(corner);
    }
    Py_DECREF(items);
    if (PyErr_Occurred() != nullptr) return nullptr;
    if (!built) {
        // A host without the allocator answers as an empty one does; one that ran out raises.
        if (hostEntry<ZylAllocateClearedBlockFn>(kHostAllocateClearedBlock) == nullptr) return PyLong_FromLong(0);
        return PyErr_NoMemory();
    }
    const SDLLPosition position = readPositionDict(positionDict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    const std::int32_t inside = callHost<ZylPointInPolygonFn>(kHostPointInPolygon, &position, chain.head());
    return PyLong_FromLong(inside != 0 ? 1 : 0);
}

PyObject* zylPointInCircle(PyObject*, PyObject* args) {
    PyObject* positionDict = nullptr;
    PyObject* centreDict = nullptr;
    float radius = 0.0f;
    if (!PyArg_ParseTuple(args, "OOf", &positionDict, &centreDict, &radius)) return nullptr;
    const SDLLPosition position = readPositionDict(positionDict);
    const SDLLPosition centre = readPositionDict(centreDict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    // The entry takes the centre first.
    return PyLong_FromLong(callHost<ZylPointInCircleFn>(kHostPointInCircle, &centre, &position, radius) != 0 ? 1 : 0);
}

PyObject* zylPointInAirport(PyObject*, PyObject* args) {
    PyObject* positionDict = nullptr;
    PyObject* airportDict = nullptr;
    if (!PyArg_ParseTuple(args, "O|O", &positionDict, &airportDict)) return nullptr;
    const SDLLPosition position = readPositionDict(positionDict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    char key[sizeof(SAirport::airportKey)] = {};
    if (airportDict != nullptr) {
        SAirport airport{};
        readAirportDict(airportDict, &airport);
        if (PyErr_Occurred() != nullptr) return nullptr;
        std::memcpy(key, airport.airportKey, sizeof(key) - 1);
    } else if (!nearestAirportKey(position, key)) {
        return PyErr_NoMemory();
    }
    // Without an airport (none loaded, none near) there are no bounds to be inside.
    if (key[0] == '\0') return PyLong_FromLong(0);
    const std::int32_t inside = callHost<ZylPointInAirportBoundsFn>(kHostPointInAirportBounds, &position,
                                                                    airportKeyTag(key));
    return PyLong_FromLong(inside != 0 ? 1 : 0);
}

PyObject* zylCalculateRunwayRegions(PyObject*, PyObject* args) {
    PyObject* objects[6] = {};
    if (!PyArg_ParseTuple(args, "OOOOOO", &objects[0], &objects[1], &objects[2], &objects[3], &objects[4],
                          &objects[5]))
        return nullptr;
    // The runway would be read into a record that nothing uses: nothing to do.
    return pythonNone();
}

PyObject* zylGroundHeight(PyObject*, PyObject* args) {
    SDLLPosition position{};
    if (!parsePosition(args, &position)) return nullptr;
    return PyFloat_FromDouble(callHost<ZylGroundHeightFn>(kHostGroundHeight, &position));
}

PyObject* zylGroundNormal(PyObject*, PyObject* args) {
    SDLLPosition position{};
    if (!parsePosition(args, &position)) return nullptr;
    return buildVectorDict(callHost<ZylGroundNormalFn>(kHostGroundNormal, &position));
}

PyObject* zylRayWorldIntersection(PyObject*, PyObject* args) {
    PyObject* fromDict = nullptr;
    PyObject* toDict = nullptr;
    PyObject* refDict = nullptr;
    int flags = 0;
    SDLLObjectRef ref{};
    if (PyTuple_Size(args) == 4) {
        if (!PyArg_ParseTuple(args, "OOOi", &fromDict, &toDict, &refDict, &flags)) return nullptr;
        ref = readObjectRefDict(refDict);
    } else {
        if (!PyArg_ParseTuple(args, "OOi", &fromDict, &toDict, &flags)) return nullptr;
        if (callHost<ZylGetUserObjectFn>(kHostGetUserObject, &ref) == 0) ref = SDLLObjectRef{};
    }
    const SDLLPosition from = readPositionDict(fromDict);
    const SDLLPosition to = readPositionDict(toDict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    SRayHit hit{};
    callHost<ZylIntersectRayWithWorldFn>(kHostIntersectRayWithWorld, &from, &to, static_cast<const SDLLObjectRef*>(&ref),
                                         &hit, static_cast<std::int32_t>(flags));
    return buildIntersectionDict(hit);
}

PyObject* zylGetGroundTypeAtPos(PyObject*, PyObject* args) {
    SDLLPosition position{};
    if (!parsePosition(args, &position)) return nullptr;
    return PyLong_FromLong(callHost<ZylGetGroundTypeAtPosFn>(kHostGetGroundTypeAtPos, &position));
}
