/*
 * Finds the log books on disk and lets the user open, make or edit one. The chooser opens each
 * file through CLogBookList, keeps its reference in held_ until it is destroyed, and offers those
 * that give a title. Making and editing both read the text fields, refuse an empty title with an
 * alert, and store the header in the log book. A window that has finished deletes itself inside
 * eventNotice, so nothing may touch its members after that.
 */
#include "ui/windows/logbookchooser.h"

#include <cstring>
#include <string>

#include "core/base/podset.h"
#include "core/sim/logbook.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/windows/logbook.h"

namespace {

std::string childText(CContainer& window, const char* id) {
    char buffer[256] = {};
    return window.getChildText(makeTag(id), buffer, sizeof buffer) ? buffer : "";
}

// The window's own notices are ruled out separately, since isOrContains accepts the window itself,
// and source is tested for null before it is used.
bool fromChild(CContainer& window, CComponent* source, std::uint32_t event, const char* id) {
    return event == kNoticeAction && source && source != &window && window.isOrContains(source) &&
           source->id == makeTag(id);
}

}  // namespace

CUILogBookProxy::CUILogBookProxy() : CZylWindow("logbooklist.win") {
    StringList paths;
    listFilesRecursive("Log Books", "*.log", paths, nullptr);
    auto* popup = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("menu")));
    CComponentMenu* menu = popup ? popup->getMenu() : nullptr;
    if (menu) menu->removeAllItems();
    for (std::uint32_t i = 1; i <= paths.count(); ++i) {
        CLogBook* book = CLogBookList::findOrOpen(paths.at(i)->text(), true);
        if (!book) continue;
        // Held before the title is asked for, so that a file that turns out to be no log book is
        // released in the destructor too.
        held_.push_back(book);
        StringSB title;
        if (!book->getTitle(title)) continue;  // no log book
        fileNames.append(new StringSB(*paths.at(i)));
        // The item's number is its place in fileNames, not in paths: with a.log, b.log and c.log,
        // of which b.log has no title, c.log becomes item 2 and fileNames.at(2) finds it.
        if (menu) menu->addItem(title.text(), static_cast<std::int32_t>(fileNames.count()), 255);
    }
    if (popup && fileNames.count() > 0) popup->setValue(1);
    if (fileNames.count() == 0) {
        new CUINewLogBook;
        // The constructor cannot hand its caller a null pointer, so this flag tells
        // openLogBookChooser to delete the chooser and return null.
        done_ = true;
    } else if (fileNames.count() == 1) {
        open(1);
    }
    if (done_) show(false);
}

CUILogBookProxy::~CUILogBookProxy() {
    for (CLogBook* book : held_) releaseLogBook(book);
}

void CUILogBookProxy::open(int item) {
    if (const StringSB* path = fileNames.at(static_cast<std::uint32_t>(item))) openLogBookWindow(path->text());
    done_ = true;
}

int CUILogBookProxy::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (!fromChild(*this, source, event, "load")) return 1;
    auto* popup = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("menu")));
    if (popup && popup->getValue() > 0) {
        open(popup->getValue());
        delete this;
    }
    return 1;
}

CUILogBookProxy* openLogBookChooser() {
    auto* chooser = new CUILogBookProxy;
    if (!chooser->isDone()) return chooser;
    delete chooser;
    return nullptr;
}

StringSB logBookFileNameFor(const char* title) {
    std::string name = title ? title : "";
    for (char& c : name)
        if (c == '\\' || c == '/' || c == ':') c = '_';
    // Runs after the separators are replaced: "a\..\b" is first "a_.._b", then "a___b". The search
    // resumes at the "_" just written, which cannot be part of a new "..", so the loop ends.
    for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..", at)) name.replace(at, 2, "_");
    StringSB path(translateText("Log Books\\<<1>>.log"));
    path.fillText(name.c_str());
    return path;
}

CUINewLogBook::CUINewLogBook() : CZylWindow("newlogbook.win") { takeFocusById(makeTag("titl")); }

int CUINewLogBook::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (fromChild(*this, source, event, "canc")) {
        delete this;
    } else if (fromChild(*this, source, event, "make")) {
        const std::string title = childText(*this, "titl");
        if (title.empty()) {
            openAlert(translateText("You must provide a title for this log book."));
            return 1;
        }
        const StringSB fileName = logBookFileNameFor(title.c_str());
        if (CLogBook* book = CLogBookList::findOrOpen(fileName.text(), true)) {
            book->setTitle(title.c_str());
            book->setPilot(childText(*this, "pilt").c_str());
            book->setComment(childText(*this, "what").c_str());
            // The window takes its own reference before the one from findOrOpen is given back; the
            // other way round, the log book could lose its last holder in between.
            new CUILogBook(book);
            releaseLogBook(book);
        }
        delete this;
    }
    return 1;
}

CUIEditLogBook::CUIEditLogBook(CLogBook* logBook) : CZylWindow("EditLogBook.win"), logBook_(logBook) {
    if (!logBook_) return;
    // Matched by the release in the destructor, so the log book stays while the window is open
    // even if its other holders let go.
    logBook_->addReference();
    StringSB text;
    if (logBook_->getTitle(text)) setChildText(makeTag("titl"), text.text());
    if (logBook_->getPilot(text)) setChildText(makeTag("pilt"), text.text());
    if (logBook_->getComment(text)) setChildText(makeTag("cmnt"), text.text());
    takeFocusById(makeTag("titl"));
}

CUIEditLogBook::~CUIEditLogBook() { releaseLogBook(logBook_); }

int CUIEditLogBook::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (fromChild(*this, source, event, "canc")) {
        delete this;
    } else if (fromChild(*this, source, event, "save")) {
        const std::string title = childText(*this, "titl");
        if (title.empty()) {
            openAlert(translateText("You must give this log book a title."));
            return 1;
        }
        if (logBook_) {
            // Changes the header alone; the file keeps its name, as logBookFileNameFor is not used
            // here.
            logBook_->setTitle(title.c_str());
            logBook_->setPilot(childText(*this, "pilt").c_str());
            logBook_->setComment(childText(*this, "cmnt").c_str());
        }
        delete this;
    }
    return 1;
}
