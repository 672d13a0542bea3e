// Log books: files under "Log Books" that record the user's flights as a header (version,
// pilot, comment, creation date, title) followed by the events the flight event manager was
// told to log. CLogBook is the handle on one file; the log book list keeps one handle per
// file name, shared by reference count between the active log book and the log book windows.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "core/object/senderreceiver.h"
#include "core/sim/flightevents.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CLogBook : public CSender {
public:
    enum Mode { kRead = 0, kUpdate = 1, kAppend = 2 };
    static constexpr std::uint16_t kVersion = 0x0101;
    static constexpr int kFieldSize = 256;
    static constexpr int kHeaderSize = 1026;
    static constexpr int kPilotAt = 2, kCommentAt = 258, kCreatedAt = 514, kTitleAt = 770;

    // Leaves the log book list.
    ~CLogBook() override;

    // Appends the event to the file and tells the subscribers ('logb' 'nevt', the event).
    // True when the record reached the file.
    virtual bool recordEvent(CEvent& event);
    bool appendEvent(const CEvent& event);
    // The file open in the mode after its header was checked (and, with create, written when
    // the file was missing); none for a file that is no log book or does not open.
    std::FILE* openFile(int mode, bool create);
    // Appends every record of the file to the list, in file order; true when the file ended
    // cleanly after the last record.
    bool readEvents(CEventList& events);

    bool getTitle(StringSB& out) { return getField(kTitleAt, out); }
    bool getPilot(StringSB& out) { return getField(kPilotAt, out); }
    bool getComment(StringSB& out) { return getField(kCommentAt, out); }
    bool setTitle(const char* text) { return setField(kTitleAt, text); }
    bool setPilot(const char* text) { return setField(kPilotAt, text); }
    bool setComment(const char* text) { return setField(kCommentAt, text); }

    const StringSB& fileName() const { return fileName_; }
    int referenceCount() const { return references_; }
    void addReference() { ++references_; }

protected:
    // Made by the log book list (and by tests standing in for a file).
    explicit CLogBook(const char* fileName);

private:
    friend class CLogBookList;
    friend void releaseLogBook(CLogBook* logBook);

    bool readHeader(unsigned char (&header)[kHeaderSize]);
    bool getField(int at, StringSB& out);
    bool setField(int at, const char* text);
    // The file's bytes changed and put back whole in one replacement.
    bool rewrite(bool create, const std::function<void(std::string&)>& change);

    StringSB fileName_;
    int references_ = 1;
};

// Every log book handle, one per file name; the handles it holds are deleted at program exit.
class CLogBookList : public DSTypedList<CLogBook> {
public:
    CLogBookList();
    ~CLogBookList() override;
    CLogBookList(const CLogBookList&) = delete;
    CLogBookList& operator=(const CLogBookList&) = delete;

    // The handle of that exact file name with one more reference; otherwise, with create, a
    // new handle whose file now exists with a header (when it could be made); else none.
    static CLogBook* findOrOpen(const char* fileName, bool create);
};

// The program's log book list: the first one built.
extern CLogBookList* logBookList;

// Drops one reference; at none left the handle is deleted and leaves the list.
void releaseLogBook(CLogBook* logBook);
