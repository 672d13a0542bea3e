// The windows around the log book files: the chooser of the log books under "Log Books" by
// title, and the windows that make a log book and edit one's header.
#pragma once
#include <cstdint>
#include <vector>

#include "support/stringsb.h"
#include "ui/toolkit/uiobject.h"

class CLogBook;

class CUILogBookProxy : public CZylWindow {
public:
    // Lists the log books; with none it opens the new-log-book window instead, with one that
    // log book, and is then done (`isDone`): its opener deletes it.
    CUILogBookProxy();
    ~CUILogBookProxy() override;
    CUILogBookProxy(const CUILogBookProxy&) = delete;
    CUILogBookProxy& operator=(const CUILogBookProxy&) = delete;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    bool isDone() const { return done_; }

    StringList fileNames;

private:
    // The log book of the item (1-based) in its window; the chooser is done.
    void open(int item);
    std::vector<CLogBook*> held_;
    bool done_ = false;
};

// The menu's "Log Book...": the chooser while it has a choice to offer, else null (the
// window it opened in its place is on the desktop).
CUILogBookProxy* openLogBookChooser();

// The file a new log book of that title gets: "Log Books\<title>.log", with separators, drive
// colons and ".." in the name turned into "_" so that it stays in that folder.
StringSB logBookFileNameFor(const char* title);

class CUINewLogBook : public CZylWindow {
public:
    CUINewLogBook();
    // 'make' creates the log book and opens it; 'canc' closes. Either may delete the window.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
};

class CUIEditLogBook : public CZylWindow {
public:
    // Holds a reference on the log book while open.
    explicit CUIEditLogBook(CLogBook* logBook);
    ~CUIEditLogBook() override;
    CUIEditLogBook(const CUIEditLogBook&) = delete;
    CUIEditLogBook& operator=(const CUIEditLogBook&) = delete;

    // 'save' stores the three fields; 'canc' closes. Either may delete the window.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

private:
    CLogBook* logBook_ = nullptr;
};
