/*
 * Exercises the host entries that create, load and release plug-in object records, append
 * registrations and send messages, and also the splitting of file names. The base fixture
 * registers two world object classes and notes how many records are listed, so that each test can
 * measure its own additions and TearDown can free what is left. The message fixture builds on it
 * and adds a receiver to the situation that answers one particular request. Entries are fetched
 * from the host table by index and called through their plug-in function types.
 */
#include "sdk/hostapi_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/flight/airplane.h"
#include "core/object/instance.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/modelobject.h"
#include "sdk/dllmanager.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"
#include "core/object/testing/object_world.h"

namespace {

// Records and messages hold tags as signed words while makeTag's result is used unsigned, so the
// cast lets both sides of a comparison have the same type.
std::int32_t recordTag(const char* text) { return static_cast<std::int32_t>(makeTag(text)); }

CStreamableObject* makeModelObjectForTest() { return new CModelObject; }
CStreamableObject* makeAirplaneForTest() { return new CAirplane; }

// Stands for the plug-in manager: makes the host object of a plug-in class and its record.
SDLLObject* factoryRecord = nullptr;
// The record holds the object's address, not a serial, because the create-by-tag entry finds the
// record by comparing that word with the address of the object it was given. Any class but 'plug'
// is refused with null.
CStreamableObject* makePluginObjectForTest(std::uint32_t category, std::uint32_t classTag) {
    if (classTag != makeTag("plug")) return nullptr;
    auto* made = new CModelObject;
    factoryRecord = newDLLObjectRecord(nullptr);
    factoryRecord->object = reinterpret_cast<std::intptr_t>(made);
    return made;
}

class RecordEntriesTest : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        gZylInstance->registerClass(category::wobj, makeTag("tmdl"), makeModelObjectForTest);
        gZylInstance->registerClass(category::wobj, makeTag("plan"), makeAirplaneForTest);
        // Taken last, so that records already listed before the test body are neither counted nor
        // freed by this fixture.
        listedBefore_ = SDLLObjectList.count();
    }
    // Positions in the list start at 1, so at(count()) is the last record. Freeing from the end
    // stops exactly at the earlier records: with 3 listed before and 5 now, numbers 5 and 4 go.
    void TearDown() override {
        // The records this test made and left.
        while (SDLLObjectList.count() > listedBefore_) freeDLLObjectRecord(SDLLObjectList.at(SDLLObjectList.count()));
        HostApiSituationTest::TearDown();
    }
    // Valid only for records that name a world object by serial. A record from the plug-in factory
    // holds an address, which the cast to 32 bits could cut short.
    CWorldObject* objectOf(const SDLLObject* record) const {
        return findWorldObjectBySerial(static_cast<std::uint32_t>(record->object));
    }

    std::uint32_t listedBefore_ = 0;
    int library_ = 0;  // stands for the calling plug-in's library
};

TEST_F(RecordEntriesTest, ANewRecordIsZeroListedAndOwnedByTheLibrary) {
    SDLLObject* record = entry<ZylNewDLLObjectFn>(kHostNewDLLObject)(&library_);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->library, &library_);
    EXPECT_EQ(record->userData, nullptr);
    EXPECT_EQ(record->object, 0);
    EXPECT_EQ(record->familyTag, 0);
    EXPECT_EQ(record->classTag, 0);
    EXPECT_EQ(SDLLObjectList.last(), record);
    EXPECT_EQ(SDLLObjectList.count(), listedBefore_ + 1);
}

// The entry walks to the empty link at the end of the list, so the first call sets head itself and
// later ones leave it alone. The nodes belong to the caller, who deletes them.
TEST_F(RecordEntriesTest, RegistrationsAreAppendedInCallOrder) {
    SDLLRegistration* head = nullptr;
    const auto add = entry<ZylAddRegistrationFn>(kHostAddRegistration);
    SDLLRegistration* first = add(&head, recordTag("gage"), recordTag("one "));
    add(&head, recordTag("wobj"), recordTag("two "));
    add(&head, recordTag("gage"), recordTag("thre"));
    EXPECT_EQ(head, first);
    std::vector<std::int32_t> objects;
    while (head) {
        objects.push_back(head->objectTag);
        // The link has to be read before its node is deleted.
        SDLLRegistration* next = head->next;
        delete head;
        head = next;
    }
    EXPECT_EQ(objects, (std::vector<std::int32_t>{recordTag("one "), recordTag("two "), recordTag("thre")}));
}

TEST_F(RecordEntriesTest, AnObjectByTagIsFoundByItsRecordAndABuiltInOneIsNotKept) {
    // The factory is shared by the whole program, so the previous one is kept and put back below
    // before later tests run.
    const PluginObjectFactory previous = usePluginObjectFactory(makePluginObjectForTest);
    const auto create = entry<ZylCreateObjectByTagFn>(kHostCreateObjectByTag);
    SDLLObject* record = create(recordTag("wobj"), recordTag("plug"));
    EXPECT_EQ(record, factoryRecord);
    // A built-in class has no record: the entry answers null and keeps nothing (the leak
    // checker sees what it would keep).
    EXPECT_EQ(create(recordTag("wobj"), recordTag("tmdl")), nullptr);
    // No factory or registered class knows this tag, so nothing is made, unlike the case above
    // where an object is made and then deleted.
    EXPECT_EQ(create(recordTag("wobj"), recordTag("none")), nullptr);
    usePluginObjectFactory(previous);
    // This object was never added to the situation, so the test deletes it; its record is left for
    // TearDown.
    if (record) delete reinterpret_cast<CModelObject*>(record->object);
}

TEST_F(RecordEntriesTest, ACreatedWorldObjectIsPlacedAndItsRecordNamesItBySerial) {
    SDLLObject* record = entry<ZylCreateWorldObjectFn>(kHostCreateWorldObject)(recordTag("tmdl"), &library_);
    ASSERT_NE(record, nullptr);
    CWorldObject* object = objectOf(record);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(situation->containsObject(object));
    EXPECT_NE(object->testStateBits(CWorldObject::kStatePrepared), 0u);
    EXPECT_EQ(record->familyTag, recordTag("wobj"));
    EXPECT_EQ(record->classTag, recordTag("tmdl"));
    EXPECT_EQ(record->library, &library_);

    const std::uint32_t listed = SDLLObjectList.count();
    // An unregistered class has to fail before a record is made, which the unchanged count
    // confirms.
    EXPECT_EQ(entry<ZylCreateWorldObjectFn>(kHostCreateWorldObject)(recordTag("none"), &library_), nullptr);
    EXPECT_EQ(SDLLObjectList.count(), listed);

    // The serial is copied now because the object is gone once its record is deleted.
    const std::uint32_t serial = object->serial();
    entry<ZylDeleteDLLObjectFn>(kHostDeleteDLLObject)(record);
    EXPECT_EQ(findWorldObjectBySerial(serial), nullptr);
    // Only the record's address is compared here; the record itself is already freed and must not
    // be read. Index 0 means not listed.
    EXPECT_EQ(SDLLObjectList.findIndex(record), 0u);
}

TEST_F(RecordEntriesTest, DeletingARecordTwiceOrOneNeverMadeFreesNothing) {
    SDLLObject* record = entry<ZylCreateWorldObjectFn>(kHostCreateWorldObject)(recordTag("tmdl"), &library_);
    ASSERT_NE(record, nullptr);
    const auto remove = entry<ZylDeleteDLLObjectFn>(kHostDeleteDLLObject);
    remove(record);
    remove(record);  // already freed: must not be read or freed again
    SDLLObject foreign{};
    // A value of 1 would pass for a serial, so this record could name a world object if the entry
    // read it before checking the list.
    foreign.object = 1;
    remove(&foreign);
    remove(nullptr);
    EXPECT_EQ(SDLLObjectList.count(), listedBefore_);
}

// A blank record has 0 as its object, which is no serial, so the lookup ends there. The object
// made first gives the situation something that could wrongly be removed.
TEST_F(RecordEntriesTest, DeletingARecordWithoutAWorldObjectRemovesNoObject) {
    SDLLObject* made = entry<ZylCreateWorldObjectFn>(kHostCreateWorldObject)(recordTag("tmdl"), &library_);
    ASSERT_NE(made, nullptr);
    const std::uint32_t objects = situation->allObjects->count();
    entry<ZylDeleteDLLObjectFn>(kHostDeleteDLLObject)(entry<ZylNewDLLObjectFn>(kHostNewDLLObject)(&library_));
    EXPECT_EQ(situation->allObjects->count(), objects);
}

TEST_F(RecordEntriesTest, LoadsAWorldObjectFromTheClassItsFileNames) {
    writeFile("world/shed.obj", "<wobj>\ntmdl\n<bgno>\n<endo>\n");
    writeFile("world/notag.obj", "<bgno>\n<endo>\n");
    writeFile("world/unknown.obj", "<wobj>\nzzzz\n<bgno>\n<endo>\n");
    const auto load = entry<ZylLoadWorldObjectFn>(kHostLoadWorldObject);
    SDLLObject* record = load("world\\shed.obj", &library_);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->classTag, recordTag("tmdl"));
    EXPECT_NE(dynamic_cast<CModelObject*>(objectOf(record)), nullptr);
    const std::uint32_t listed = SDLLObjectList.count();
    // Each name fails at a different step: no 'wobj' tag gives class 0, 'zzzz' makes no object,
    // and the last file cannot be opened. All three stop before a record is made.
    for (const char* refused : {"world\\notag.obj", "world\\unknown.obj", "world\\missing.obj"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(load(refused, &library_), nullptr);
        EXPECT_EQ(SDLLObjectList.count(), listed);
    }
}

TEST_F(RecordEntriesTest, AVehicleDescriptionInLowerCaseTakesTheVehiclePath) {
    writeFile("world/hawk.nfo", "<bgno>\n<sign>\nplan\n<_NFO>\nhawk.nfo\n<endo>\n");
    SDLLObject* record = entry<ZylLoadWorldObjectFn>(kHostLoadWorldObject)("world\\hawk.nfo", &library_);
    ASSERT_NE(record, nullptr);
    // The vehicle path passes 0 as the class, whereas a world object file would have left its own
    // class tag here.
    EXPECT_EQ(record->classTag, 0);
    EXPECT_EQ(record->familyTag, recordTag("wobj"));
    auto* plane = dynamic_cast<CAirplane*>(objectOf(record));
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(situation->containsObject(plane));
}

// The last separator of either kind ends the folder and the last dot after it starts the
// extension. In "a/b\c.d.obj" that gives "a/b", "c.d.obj", "c.d" and ".OBJ", while the dot in
// "folder.x" is ignored because the search starts at the file name.
TEST(WorldFileNameTest, SplitsFolderNameAndUpperCasedExtension) {
    const struct {
        const char* path;
        const char* folder;
        const char* file;
        const char* name;
        const char* extension;
    } cases[] = {
        {"world\\zylhawk.nfo", "world", "zylhawk.nfo", "zylhawk", ".NFO"},
        {"a/b\\c.d.obj", "a/b", "c.d.obj", "c.d", ".OBJ"},
        {"plain", "", "plain", "plain", ""},
        {"folder.x\\noext", "folder.x", "noext", "noext", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const SWorldFileName parts = splitWorldFileName(c.path);
        EXPECT_EQ(parts.folder, c.folder);
        EXPECT_EQ(parts.file, c.file);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.extension, c.extension);
    }
}

}  // namespace

namespace {

// Answers a 'getd' for a double in the group 'alti' with 1234.5 feet.
class AltitudeAnswerer : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        // Counted before the filter, so refused messages show up as well.
        ++asked;
        if (id != kMessageGetData || group != makeTag("alti") || message.dataType != msgtype::real) return 0;
        message.answerReal(this, 1234.5);
        return 1;
    }
    int asked = 0;
};

class SendMessageTest : public RecordEntriesTest {
protected:
    void SetUp() override {
        RecordEntriesTest::SetUp();
        situation->addReceiver(&answerer_);
    }
    void TearDown() override {
        // The answerer is a member of the fixture, so the situation has to forget it while both
        // still exist.
        situation->removeReceiver(&answerer_);
        RecordEntriesTest::TearDown();
    }
    // The rest is zero, so the message names no receiver and has to be routed by the situation.
    SMessage request(const char* dataType) const {
        SMessage m{};
        m.id = recordTag("getd");
        m.group = recordTag("alti");
        m.dataType = recordTag(dataType);
        return m;
    }
    AltitudeAnswerer answerer_;
};

TEST_F(SendMessageTest, ARealAnswerComesBackInTheRecordWithItsResponder) {
    SMessage m = request("real");
    m.unit = 2;
    entry<ZylSendMessageFn>(kHostSendMessage)(&m);
    EXPECT_EQ(answerer_.asked, 1);
    EXPECT_EQ(m.result, 1);
    EXPECT_DOUBLE_EQ(m.realData, 1234.5);
    EXPECT_EQ(m.receiver, &answerer_);
    // The entry writes the routing object back as sender and the one that answered as receiver, so
    // the record reads like a reply.
    EXPECT_EQ(m.sender, static_cast<CEventHandler*>(situation));
    EXPECT_EQ(m.unit, 2);
    EXPECT_EQ(m.id, recordTag("getd"));

    // The responder is asked again straight away.
    m.realData = 0;
    m.result = 0;
    // The receiver left by the first call is still in the record, so this one goes straight to the
    // answerer. The cleared value and result show that the answer is new.
    entry<ZylSendMessageFn>(kHostSendMessage)(&m);
    EXPECT_EQ(answerer_.asked, 2);
    EXPECT_DOUBLE_EQ(m.realData, 1234.5);
}

TEST_F(SendMessageTest, AStringTypeMovesNoValueAndAnUnansweredMessageLeavesResultZero) {
    SMessage m = request("stri");
    // 'stri' is not among the types whose value is moved, so the entry puts back the value bytes
    // it saved and 77 survives.
    m.intData = 77;
    entry<ZylSendMessageFn>(kHostSendMessage)(&m);
    EXPECT_EQ(m.intData, 77);

    SMessage unanswered = request("real");
    // The answerer handles only 'alti', so nobody responds and the receiver stays null.
    unanswered.group = recordTag("none");
    entry<ZylSendMessageFn>(kHostSendMessage)(&unanswered);
    EXPECT_EQ(unanswered.result, 0);
    EXPECT_EQ(unanswered.receiver, nullptr);
}

}  // namespace
