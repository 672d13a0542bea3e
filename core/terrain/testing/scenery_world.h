// Test support for the scenery manager: a world object as scenery files see it (class tag
// `tobj`: a position, gestalt bits and a label) and a world that owns such objects in place
// of the situation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/scenerymanager.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace scenerytesting {

// The manager whose saving flag the objects note while they write themselves.
inline CSceneryManager* savingManager = nullptr;

// A placed object that records what the manager did to it: prepared counts preparations and
// savingSeen keeps the saving flag found during the last write. With failWrite set, a write ends
// in an exception.
class TestObject : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override {
        switch (makeTag(tagText)) {
            case makeTag("posi"):
                stream.readPositionParts(position.latitude, position.longitude.value, position.altitude);
                return kHandled;
            case makeTag("flag"): {
                // The stream deals in signed longs, so the bits pass through one and are cast back
                // to unsigned unchanged.
                std::int32_t bits = 0;
                stream.readLong(bits);
                gestalt = static_cast<std::uint32_t>(bits);
                return kHandled;
            }
            case makeTag("labl"):
                stream.readString(label);
                return kHandled;
            default:
                return CStreamableObject::handleTag(tagText, stream);
        }
    }
    void writeBody(CStream& stream) override {
        // Sampled on every write; -1 means that no manager was set, which keeps that case apart
        // from a saving flag of 0.
        savingSeen = savingManager ? savingManager->saving : -1;
        stream.writeTag("posi", "---- position ----");
        stream.writePositionParts(position.latitude, position.longitude.value, position.altitude);
        stream.writeTag("flag", "---- gestalt flags ----");
        // Just the low 24 bits are written: gestalt 0x05000003 goes out as 3, so the top byte does
        // not survive a save and reload.
        stream.writeLong(static_cast<std::int32_t>(gestalt & 0xFFFFFF));
        stream.writeTag("labl", "---- label ----");
        stream.writeString(label);
        // Thrown after the whole body is written, so the caller meets the failure with this
        // object's data already in the stream.
        if (failWrite) throw std::runtime_error("object failed");
    }

    SPosition position;
    std::uint32_t gestalt = 0;
    StringSB label;
    StringSB sceneryFile;
    int prepared = 0;
    int savingSeen = -1;
    bool failWrite = false;
};

// The cast is unchecked, so the object must be a TestObject; isWorldObject is the method that
// tests the type.
inline TestObject& asTest(CStreamableObject& object) { return static_cast<TestObject&>(object); }

// The situation's side: the list of all objects (owned here), the removed ones kept while
// the editor is open, and what was asked of it.
class TestWorld : public CSceneryWorld {
public:
    // Both lists own their objects. An object must stand in one list, once, or it would be deleted
    // twice.
    ~TestWorld() override {
        for (TestObject* o : all) delete o;
        for (TestObject* o : removed) delete o;
    }
    bool isWorldObject(CStreamableObject& object) override { return dynamic_cast<TestObject*>(&object) != nullptr; }
    void prepare(CStreamableObject& object) override { ++asTest(object).prepared; }
    void getPosition(CStreamableObject& object, SPosition& out) override { out = asTest(object).position; }
    std::uint32_t gestalt(CStreamableObject& object) override { return asTest(object).gestalt; }
    // Adds bits to those already set: 1 and then 4 leaves 5. Nothing is cleared through this call.
    void setGestalt(CStreamableObject& object, std::uint32_t bits) override { asTest(object).gestalt |= bits; }
    const StringSB& sceneryFileName(CStreamableObject& object) override { return asTest(object).sceneryFile; }
    void setSceneryFileName(CStreamableObject& object, const char* name) override { asTest(object).sceneryFile = name; }
    std::uint32_t classTag(CStreamableObject&) override { return makeTag("tobj"); }
    void allObjects(std::vector<CStreamableObject*>& out) override { out.assign(all.begin(), all.end()); }
    void removedObjects(std::vector<CStreamableObject*>& out) override { out.assign(removed.begin(), removed.end()); }
    void addObject(CStreamableObject& object) override { all.push_back(&asTest(object)); }
    void appendObject(CStreamableObject& object) override { all.push_back(&asTest(object)); }
    // Moves ownership from one list to the other without deleting, so pointers to the object stay
    // good until the next purge. The object must be in the list of all objects, since the result
    // of the search is erased unchecked.
    void removeObject(CStreamableObject& object) override {
        all.erase(std::find(all.begin(), all.end(), &object));
        removed.push_back(&asTest(object));
    }
    void purgeRemovedObjects() override {
        for (TestObject* o : removed) delete o;
        removed.clear();
        // Counts calls, including those that found nothing to delete.
        ++purges;
    }
    bool sceneryEditorOpen() override { return editorOpen; }
    void showLoadingStatus(const char* text) override { status = text; }

    // Builds an object straight into the world, past addObject. The world owns it; the returned
    // pointer is for the test to look at.
    TestObject* place(const SPosition& at, std::uint32_t bits, const char* label, const char* file = "") {
        auto* o = new TestObject;
        o->position = at;
        o->gestalt = bits;
        o->label = label;
        o->sceneryFile = file;
        all.push_back(o);
        return o;
    }
    // Labels come in list order, so a test can check the order of objects as well as their
    // presence.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const TestObject* o : all) out.emplace_back(o->label.text());
        return out;
    }

    std::vector<TestObject*> all;
    std::vector<TestObject*> removed;
    bool editorOpen = false;
    int purges = 0;
    std::string status;
};

}  // namespace scenerytesting
