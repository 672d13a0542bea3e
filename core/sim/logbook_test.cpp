/*
 * Checks the log book from two sides: the bytes it leaves on disk and what its own calls give
 * back. Helpers build records and damaged files byte by byte, so the layout is tested apart from
 * the code that writes it. The handles are named with backslashes, while the files on disk are
 * looked up with forward slashes. Files outlive a run, so a test that needs a new one removes it
 * before opening its handle. Handles are counted and listed by name, which is why a test has to
 * give back each one it takes.
 */
#include "core/sim/logbook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "core/sim/testing/flightevents_testing.h"
#include "platform/testing/child_process.h"
#include "support/tag.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads the whole file in binary mode, so no line ending is translated. A file that cannot be
// opened gives an empty vector, which the size checks then catch.
Bytes logFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// An output stream does not create folders, so the parent folder is made first.
void writeLogFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Opening truncates, so nothing of a longer earlier file remains. The temporary stream closes
    // at the end of the statement, so the bytes are in the file before a log book opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stops at the first zero byte, so the vector must hold a terminator at or after the offset. The
// four texts of the header start at 2, 258, 514 and 770, each in a field of 256 bytes.
std::string headerField(const Bytes& bytes, int at) { return std::string(reinterpret_cast<const char*>(&bytes[at])); }

// Lowest byte first, whatever the byte order of the machine: 3 becomes 03 00 00 00.
void putLogInt(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(value >> shift));
}
// A length and then the characters without a terminator: "Ouch!" gives 05 00 00 00 and five bytes,
// an empty text just four zero bytes.
void putLogText(Bytes& out, const char* text) {
    putLogInt(out, static_cast<std::uint32_t>(std::strlen(text)));
    out.insert(out.end(), text, text + std::strlen(text));
}

// A handle for the test's own file, released at the end.
class ScopedLogBook {
public:
    // With create false the handle may be null, so a test that needs one has to check book first.
    explicit ScopedLogBook(const char* name, bool create = true) : book(CLogBookList::findOrOpen(name, create)) {}
    ~ScopedLogBook() { releaseLogBook(book); }
    // A copy would release the same reference a second time.
    ScopedLogBook(const ScopedLogBook&) = delete;
    ScopedLogBook& operator=(const ScopedLogBook&) = delete;
    CLogBook* book;
};

// Sets the fields directly, so a test knows exactly which flags, id and text reach the file. The
// caller deletes the event.
CEvent* bareLogEvent(const char* text, std::int32_t flags, const char* id) {
    auto* event = new CEvent(nullptr, CEvent::kEmpty, nullptr, 0, 0);
    event->text = text;
    event->flags = flags;
    event->id = makeTag(id);
    return event;
}

TEST(LogBook, AFreshFileIsAHeaderOnlyWithTheVersionTheDateAndTheTitle) {
    std::filesystem::remove_all("Log Books/fresh.log");
    ScopedLogBook log("Log Books\\fresh.log");
    ASSERT_NE(log.book, nullptr);
    const Bytes bytes = logFileBytes("Log Books/fresh.log");
    // Two bytes of version and four fields of 256 bytes: 2 + 4 * 256 = 1026.
    ASSERT_EQ(bytes.size(), 1026u);
    // The shift binds tighter than the or, so this joins the low byte and the high byte into one
    // number.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x0101);
    EXPECT_EQ(headerField(bytes, 2), "");
    EXPECT_EQ(headerField(bytes, 258), "");
    // The pattern accepts a day padded with a space and ends with the newline that asctime adds,
    // so the stored text must keep both.
    const std::string created = headerField(bytes, 514);
    // asctime's layout and English names whatever the locale: "Sat Dec  5 09:03:07 2026\n".
    EXPECT_TRUE(std::regex_match(created, std::regex("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                                                     "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                     "[ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n")))
        << created;
    EXPECT_EQ(headerField(bytes, 770), "Log Book");
    StringSB title;
    EXPECT_TRUE(log.book->getTitle(title));
    EXPECT_STREQ(title.text(), "Log Book");
}

TEST(LogBook, AnEventIsWrittenFieldByField) {
    std::filesystem::remove_all("Log Books/ouch.log");
    ScopedLogBook log("Log Books\\ouch.log");
    CEvent* event = bareLogEvent("Ouch!", 3, "ouch");
    event->addInfo(new CEventInfo(makeTag("Edat"), "Thu Dec 17 05:45:41 2026"));
    event->addInfo(new CEventInfo(makeTag("Vnam"), "Zylhawk"));
    event->addInfo(new CEventInfo(makeTag("Vsvh"), "zylhawk.svh"));
    ASSERT_TRUE(log.book->appendEvent(*event));
    delete event;

    // The first 3 is the flags and the second the number of items. Head and text take 21 bytes and
    // the items 44, 27 and 31, so 123 bytes must follow the header.
    Bytes expected;
    putLogInt(expected, 3);
    putLogInt(expected, makeTag("ouch"));
    putLogInt(expected, 3);
    putLogText(expected, "Ouch!");
    for (auto [tag, text] : {std::pair{"Edat", "Thu Dec 17 05:45:41 2026"}, std::pair{"Vnam", "Zylhawk"},
                             std::pair{"Vsvh", "zylhawk.svh"}}) {
        putLogInt(expected, makeTag(tag));
        // Two integers stand between an item's tag and its texts. The second is the count of
        // numbers, and as it is zero here, nothing follows the texts.
        putLogInt(expected, 0);
        putLogInt(expected, 0);
        putLogText(expected, text);
        putLogText(expected, "");
    }
    const Bytes bytes = logFileBytes("Log Books/ouch.log");
    ASSERT_EQ(bytes.size(), 1026 + expected.size());
    // The header is left out of the comparison because its date changes with each run.
    EXPECT_EQ(Bytes(bytes.begin() + 1026, bytes.end()), expected);
}

TEST(LogBook, RecordsReadBackInOrderWithTheirItems) {
    std::filesystem::remove_all("Log Books/trip.log");
    ScopedLogBook log("Log Books\\trip.log");
    CEvent* first = bareLogEvent("Warning: Icing Conditions", 0x20003, "iceC");
    auto* date = new CEventInfo(makeTag("Esim"), "7/4/2001  9:05:03", "When", 7);
    // Six numbers make the item longer than its texts, so the second record is found only if the
    // reader takes in all of them.
    for (int n : {7, 4, 2001, 9, 5, 3}) date->addInt(n);
    first->addInfo(date);
    // The empty text comes second on purpose: a reader that reuses a buffer would show the first
    // record's text here.
    CEvent* second = bareLogEvent("", 1, "Ltof");
    second->addInfo(new CEventInfo(makeTag("Anam"), "ZYLVANE VALLEY"));
    for (CEvent* e : {first, second}) {
        log.book->appendEvent(*e);
        delete e;
    }

    CEventList events;
    EXPECT_TRUE(log.book->readEvents(events));
    ASSERT_EQ(events.count(), 2u);
    // Positions in the list start at 1.
    const CEvent& a = *events.at(1);
    // The file holds no creation time, validity or vehicle, so these three values come from the
    // reader and not from the record.
    EXPECT_EQ(a.created, -1);
    EXPECT_EQ(a.valid, 1);
    EXPECT_EQ(a.vehicle, nullptr);
    EXPECT_EQ(a.flags, 0x20003);
    EXPECT_EQ(a.id, makeTag("iceC"));
    EXPECT_STREQ(a.text.text(), "Warning: Icing Conditions");
    ASSERT_EQ(a.infos.count(), 1u);
    EXPECT_STREQ(a.infos.at(1)->label.text(), "When");
    EXPECT_EQ(a.infos.at(1)->value, 7);
    EXPECT_EQ(a.infos.at(1)->numbers, (std::vector<std::int32_t>{7, 4, 2001, 9, 5, 3}));
    const CEvent& b = *events.at(2);
    EXPECT_STREQ(b.text.text(), "") << "an empty text after a full one";
    ASSERT_NE(b.findInfo(makeTag("Anam")), nullptr);
    EXPECT_STREQ(b.findInfo(makeTag("Anam"))->text.text(), "ZYLVANE VALLEY");
}

// The last record is damaged in each way; the one before it always survives.
TEST(LogBook, ADamagedRecordEndsReadingWithTheEarlierRecordsKept) {
    // Only the version is filled in: both bytes are 1, which makes 0x0101. The zeros that follow
    // are four empty texts.
    Bytes header(1026, 0);
    header[0] = 1;
    header[1] = 1;
    // An intact record of 21 bytes: three integers, a text length and "first".
    Bytes good;
    putLogInt(good, 1);
    putLogInt(good, makeTag("Ltof"));
    putLogInt(good, 0);
    putLogText(good, "first");
    // Builds a record whose counts may promise more than the bytes that follow. With no items it
    // ends after the text, and with cutItem it ends after eight bytes of the item.
    auto record = [](std::uint32_t infoCount, std::uint32_t textLength, std::uint32_t numberCount, bool cutItem) {
        Bytes out;
        putLogInt(out, 1);
        putLogInt(out, makeTag("Llnd"));
        putLogInt(out, infoCount);
        putLogInt(out, textLength);
        // At most eight characters are written whatever length was stated, so a stated length of
        // 20 leaves the text 12 bytes short.
        for (std::uint32_t i = 0; i < textLength && i < 8; ++i) out.push_back('x');
        if (infoCount == 0) return out;
        putLogInt(out, makeTag("Anam"));
        putLogInt(out, 0);
        if (cutItem) return out;
        putLogInt(out, numberCount);
        putLogText(out, "XZVA");
        putLogText(out, "");
        // One number is written whatever the count says. A count of 2 is thus four bytes short,
        // while 0x40000000 numbers of four bytes come to 2^32, a size that wraps to 0 in 32 bits.
        putLogInt(out, 5);
        return out;
    };
    struct Case {
        const char* what;
        Bytes tail;
    } cases[] = {
        {"item head cut", record(1, 0, 1, true)},
        {"more items than bytes", record(0x7FFFFFFF, 0, 1, false)},
        {"text longer than the file", record(1, 0x7FFFFFF0, 1, false)},
        {"text cut", record(0, 20, 0, false)},
        {"more numbers than bytes", record(1, 0, 0x40000000, false)},
        {"numbers cut", record(1, 0, 2, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = header;
        bytes.insert(bytes.end(), good.begin(), good.end());
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        writeLogFile("Log Books/damaged.log", bytes);
        // Both handles have the same name and go out of scope with the pass, so the next case is
        // read through a newly opened handle.
        ScopedLogBook log("Log Books\\damaged.log", false);
        ScopedLogBook reading("Log Books\\damaged.log");
        CEventList events;
        // The result tells that reading stopped early, while the list still holds what was read
        // before the damage.
        EXPECT_FALSE(reading.book->readEvents(events));
        ASSERT_EQ(events.count(), 1u);
        EXPECT_STREQ(events.at(1)->text.text(), "first");
    }
    // A record cut inside its 12-byte head is where the file ends cleanly.
    Bytes bytes = header;
    bytes.insert(bytes.end(), good.begin(), good.end());
    // Seven bytes: the whole flags integer and three of the four bytes of the id.
    bytes.insert(bytes.end(), {1, 0, 0, 0, 'd', 'n', 'l'});
    writeLogFile("Log Books/damaged.log", bytes);
    ScopedLogBook log("Log Books\\damaged.log");
    CEventList events;
    EXPECT_TRUE(log.book->readEvents(events));
    EXPECT_EQ(events.count(), 1u);
}

TEST(LogBook, HeaderFieldsAreRewrittenInPlaceAndCutTo255Characters) {
    std::filesystem::remove_all("Log Books/header.log");
    ScopedLogBook log("Log Books\\header.log");
    CEvent* event = bareLogEvent("kept", 1, "ouch");
    log.book->appendEvent(*event);
    delete event;
    // Longer than the field, which has room for 255 characters and a terminator.
    const std::string longTitle(300, 'T');
    EXPECT_TRUE(log.book->setTitle(longTitle.c_str()));
    EXPECT_TRUE(log.book->setPilot("Jo Pilot"));
    EXPECT_TRUE(log.book->setComment("Sunny"));
    EXPECT_TRUE(log.book->setPilot("Al"));  // a shorter text leaves nothing of the longer
    const Bytes bytes = logFileBytes("Log Books/header.log");
    EXPECT_EQ(headerField(bytes, 770), longTitle.substr(0, 255));
    // Offset 1025 is the last byte of the header. A longer write would run into the first record.
    EXPECT_EQ(bytes[770 + 255], 0);
    StringSB pilot, comment;
    EXPECT_TRUE(log.book->getPilot(pilot));
    EXPECT_TRUE(log.book->getComment(comment));
    EXPECT_STREQ(pilot.text(), "Al");
    EXPECT_STREQ(comment.text(), "Sunny");
    CEventList events;
    EXPECT_TRUE(log.book->readEvents(events));
    EXPECT_EQ(events.count(), 1u) << "the records stay after the header";
}

// A write cut short (a full disk here; a kill does the same) leaves the log book as it was:
// a cut record would hide every record after it, a cut header the whole book.
TEST(LogBook, AWriteThatCannotFinishLeavesTheLogBookAsItWas) {
    std::filesystem::remove("Log Books/full.log");
    const auto appendTo = [](CLogBook* book, const char* text) {
        CEvent* event = bareLogEvent(text, 1, "ouch");
        // A null book counts as not written, since the test of the pointer comes before the call.
        const bool written = book && book->appendEvent(*event);
        delete event;
        return written;
    };
    // The limit of 100 is far below the 1026 bytes of a header, so not even an empty log book
    // fits. The callback gives 1 only if the append claims success.
    EXPECT_EQ(childprocess::runOnAFullDisk(100, [&] {
        ScopedLogBook fresh("Log Books\\full.log");
        return appendTo(fresh.book, "never") ? 1 : 0;
    }), 0);
    EXPECT_FALSE(std::filesystem::exists("Log Books/full.log")) << "no cut header is left to refuse the book";

    // Opened only now, after the check that the child left no file, because this handle creates
    // one.
    ScopedLogBook log("Log Books\\full.log");
    const auto append = [&](const char* text) { return appendTo(log.book, text); };

    ASSERT_TRUE(append("first"));
    ASSERT_TRUE(append("second"));
    const Bytes before = logFileBytes("Log Books/full.log");
    // The limit leaves room for six bytes past the present end, half of the 12-byte head of a
    // record, so the write has to fail partway.
    EXPECT_EQ(childprocess::runOnAFullDisk(before.size() + 6, [&] { return append("third, cut short") ? 1 : 0; }), 0);
    EXPECT_EQ(logFileBytes("Log Books/full.log"), before);
    // A further append shows that nothing of the third record was left behind: the fourth has to
    // read back as number 3.
    ASSERT_TRUE(append("fourth"));
    CEventList events;
    EXPECT_TRUE(log.book->readEvents(events));
    ASSERT_EQ(events.count(), 3u);
    EXPECT_STREQ(events.at(3)->text.text(), "fourth");
}

TEST(LogBook, AFileOfAnotherVersionOrTooShortIsNoLogBook) {
    // The first file has the right length but version 0. The second starts with the right version,
    // 0x0101, but is 26 bytes short of a header.
    for (const Bytes& bytes : {Bytes(1026, 0), Bytes(1000, 1)}) {
        writeLogFile("Log Books/other.log", bytes);
        ScopedLogBook log("Log Books\\other.log");
        ASSERT_NE(log.book, nullptr) << "the handle exists all the same";
        // A known text beforehand shows that a failed read leaves the caller's string alone.
        StringSB title("untouched");
        EXPECT_FALSE(log.book->getTitle(title));
        EXPECT_STREQ(title.text(), "untouched");
        EXPECT_FALSE(log.book->setTitle("New"));
        CEvent* event = bareLogEvent("lost", 1, "ouch");
        EXPECT_FALSE(log.book->appendEvent(*event));
        delete event;
        CEventList events;
        EXPECT_FALSE(log.book->readEvents(events));
        EXPECT_EQ(logFileBytes("Log Books/other.log"), bytes) << "nothing written";
    }
}

TEST(LogBook, HandlesAreSharedByExactNameAndDeletedWithTheirLastReference) {
    // Without create, a name that is neither listed nor on disk gives null and makes no file.
    EXPECT_EQ(CLogBookList::findOrOpen("Log Books\\never.log", false), nullptr);
    EXPECT_FALSE(std::filesystem::exists("Log Books/never.log"));
    CLogBook* a = CLogBookList::findOrOpen("Log Books\\Shared.log", true);
    // Finds the handle that is already listed, so the two pointers are equal and the count rises
    // to 2.
    CLogBook* b = CLogBookList::findOrOpen("Log Books\\Shared.log", false);
    CLogBook* other = CLogBookList::findOrOpen("Log Books\\shared.log", true);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other) << "names compare case-sensitively";
    EXPECT_EQ(a->referenceCount(), 2);
    // Counts are compared with this value and not with fixed numbers, as the list may hold other
    // log books.
    const std::uint32_t listed = logBookList->count();
    releaseLogBook(b);
    // The first release only lowers the count to 1, and the handle stays listed.
    EXPECT_EQ(logBookList->count(), listed);
    releaseLogBook(a);
    releaseLogBook(other);
    EXPECT_EQ(logBookList->count(), listed - 2);
    // Zero means not found, since positions start at 1.
    EXPECT_EQ(logBookList->findIndex(a), 0u);
}

// The settings name the active log book: a name leaving the program folder opens nothing.
TEST(LogBook, ANameOutsideTheProgramFolderIsNeverOpened) {
    // One name climbs out by a parent folder, the other is an absolute path.
    for (const char* name : {"..\\outside.log", "/tmp/outside.log"}) {
        SCOPED_TRACE(name);
        ScopedLogBook log(name);
        // The name is not refused when the handle is made. The refusal shows in each later call
        // that would touch the file.
        ASSERT_NE(log.book, nullptr);
        CEvent* event = bareLogEvent("lost", 1, "ouch");
        EXPECT_FALSE(log.book->appendEvent(*event));
        delete event;
        CEventList events;
        EXPECT_FALSE(log.book->readEvents(events));
        EXPECT_FALSE(log.book->setTitle("New"));
    }
    EXPECT_FALSE(std::filesystem::exists("../outside.log"));
}

// Keeps the event from a new-entry message, so a test can see that the log book told its
// subscribers.
class NewEntries : public CReceiver {
public:
    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override {
        // The datum is taken as an event only when both tags match, as another message may carry
        // something else.
        if (event == makeTag("logb") && subject == makeTag("nevt")) seen = static_cast<CEvent*>(datum);
    }
    // Borrowed from the sender and only compared with null here.
    CEvent* seen = nullptr;
};

TEST(LogBook, TheActiveLogBookRecordsTheMarkedEventsAndTellsItsSubscribers) {
    // Creating the manager is enough to open the default log book.
    CEventManager events;
    ASSERT_NE(events.logBook(), nullptr);
    EXPECT_STREQ(events.logBook()->fileName().text(), "Log Books\\Default.log");
    EXPECT_TRUE(std::filesystem::exists("Log Books/Default.log"));

    std::filesystem::remove_all("Log Books/active.log");
    events.openLogBook("");  // ignored
    EXPECT_STREQ(events.logBook()->fileName().text(), "Log Books\\Default.log");
    events.openLogBook("Log Books\\active.log");
    CLogBook* active = events.logBook();
    ASSERT_STREQ(active->fileName().text(), "Log Books\\active.log");
    // If the old reference were dropped before the new one is taken, the count would reach zero
    // here and the log book would be deleted under its user.
    events.setLogBook(active);  // the active one again stays alive
    events.setLogBook(nullptr);
    ASSERT_EQ(events.logBook(), active);
    // The manager holds the only reference. The test uses the pointer without one of its own, so
    // it is valid only while this log book stays active.
    EXPECT_EQ(active->referenceCount(), 1);

    NewEntries receiver;
    active->subscribe(&receiver);
    auto* landing = new CEvent("", 1, nullptr, makeTag("Llnd"), 0);
    landing->addInfo(new CEventInfo(makeTag("Anam"), "ZYLVANE VALLEY"));
    // The event is handed to the manager, so the test does not delete it.
    events.addEvent(landing);
    EXPECT_NE(receiver.seen, nullptr);
    CEventList read;
    EXPECT_TRUE(active->readEvents(read));
    ASSERT_EQ(read.count(), 1u);
    EXPECT_EQ(read.at(1)->id, makeTag("Llnd"));
    EXPECT_EQ(read.at(1)->flags, 1) << "written before it was marked";
    // The test added no date item, so this one was put in on the way to the file.
    ASSERT_NE(read.at(1)->findInfo(makeTag("Edat")), nullptr);
    EXPECT_STREQ(read.at(1)->findInfo(makeTag("Anam"))->text.text(), "ZYLVANE VALLEY");
    // Has to come before the switch below, which deletes the log book.
    active->unsubscribe(&receiver);
    // Another active log book releases this one's last reference.
    CLogBook* defaultBook = CLogBookList::findOrOpen("Log Books\\Default.log", true);
    // From here on active points to a deleted object, and only its address is looked up.
    events.setLogBook(defaultBook);
    // Gives back the reference that findOrOpen made for this test; the manager keeps its own.
    releaseLogBook(defaultBook);
    EXPECT_EQ(logBookList->findIndex(active), 0u);
}

}  // namespace
