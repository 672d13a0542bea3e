/*
 * Shows a list of headings and numbered requests, and passes the user's choice to a receiver as a
 * message with an integer value. Digit keys and recognised speech both end in choose, the menu key
 * sends -1 through closeMode, and sendChoice delivers them all. An answer of 1 closes the window,
 * but only by queueing a task, because the window may still be inside its own key handler.
 * closeQueued_ keeps the close from being queued twice, and closeTask_ lets the destructor
 * withdraw a task that has not run.
 */
#include "ui/atc/atcwindow.h"

#include "core/base/deferred.h"
#include "core/input/controls.h"
#include "core/object/eventmsg.h"
#include "support/stringsb.h"
#include "support/translate.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/windowsearch.h"

namespace {

constexpr const char* kATCWindowTemplate = "atcservices.win";

// Gives null for a target of another type, so the key callbacks then do nothing.
CATCWindow* atcWindowOf(CEventHandler* target) { return dynamic_cast<CATCWindow*>(target); }

int choiceKeyCallback(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CATCWindow* window = atcWindowOf(target)) window->onChoiceKey();
    return 1;
}

int menuKeyCallback(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CATCWindow* window = atcWindowOf(target)) window->onMenuKey();
    return 1;
}

// Adds the row to the tag as a number, so the template's rows need consecutive ids.
std::uint32_t rowId(const char* first, int row) { return makeTag(first) + static_cast<std::uint32_t>(row); }

}  // namespace

// Deletes the window after the frame that asked for it.
class CATCWindow::CCloseTask : public CDeferredTask {
public:
    explicit CCloseTask(CATCWindow* window) : CDeferredTask(window, 0, kNextPass), window_(window) {}
    bool run() override {
        // Must come before the delete: the destructor would otherwise try to withdraw and dispose
        // of the task that is running. Nothing may use window_ afterwards.
        window_->closeTask_ = nullptr;  // the manager disposes of this task itself
        delete window_;
        return false;
    }

private:
    CATCWindow* window_;
};

CATCWindow::CATCWindow(const StringList* headings, const StringList* requests, CEventHandler* chosenBy)
    : CZylWindow(kATCWindowTemplate) {
    fillRows(headings, requests);
    receiver = chosenBy;
}

CATCWindow::CATCWindow(const StringList* requests, CEventHandler* chosenBy) : CATCWindow(nullptr, requests, chosenBy) {}

CATCWindow::~CATCWindow() {
    if (gSpeechRecognition) gSpeechRecognition->removeClient(this);
    // Closed otherwise before its turn came: the queued close goes with it.
    if (closeTask_ && deferredTaskManager && deferredTaskManager->removeTask(closeTask_)) closeTask_->dispose();
}

void CATCWindow::fillRows(const StringList* headings, const StringList* requests) {
    int row = 0;
    if (headings)
        for (std::uint32_t i = 1; i <= headings->count(); ++i, ++row) {
            const StringSB* line = headings->at(i);
            if (CComponent* label = findById(rowId("lab0", row))) label->setText(line ? line->text() : "");
            showChild(rowId("num0", row), false);
        }
    // The window registers for speech only when there are requests to listen for; if addClient
    // refuses, the rows are still filled.
    const bool speech = requests && requests->count() > 0 && gSpeechRecognition && gSpeechRecognition->addClient(this);
    if (requests)
        for (std::uint32_t j = 1; j <= requests->count(); ++j, ++row) {
            const StringSB* line = requests->at(j);
            // The phrase carries the number counted from 1, the same value its digit key gives,
            // while the picture frames below count from 0.
            if (speech && line) gSpeechRecognition->addPhrase(this, line->text(), static_cast<std::int32_t>(j));
            if (CComponent* label = findById(rowId("lab0", row))) label->setText(line ? line->text() : "");
            if (auto* digit = dynamic_cast<CPicture*>(findById(rowId("num0", row))))
                digit->setFrame(static_cast<int>(j) - 1);
        }
    // Shows exactly the rows in use.
    if (CComponent* firstEmpty = findById(rowId("lab0", row))) setClientSize(clientArea.width, firstEmpty->y - 1);
    bindKeys();
}

void CATCWindow::replaceGoal(const CEventHandler* oldGoal, CEventHandler* newGoal) {
    // Applies only if the old goal is the present receiver; otherwise the choice still goes where
    // it went before.
    if (receiver == oldGoal) receiver = newGoal;
}

void CATCWindow::bindKeys() {
    CZylWindow::bindKeys();
    if (!controlManager) return;
    controlManager->bindNewKey(kATCChoiceKey, choiceKeyCallback, keyclass::digit);
    controlManager->bind(kATCMenuKey, menuKeyCallback);
}

int CATCWindow::sendChoice(int value) const {
    if (!receiver) return 0;
    EventMessage message(const_cast<CATCWindow*>(this));
    message.action = makeTag("none");
    message.id = kATCWindowId;
    message.setIntValue(value);
    return receiver->receiveMessage(kATCWindowId, 0, message);
}

int CATCWindow::onChoiceKey() {
    if (!receiver) return 0;
    char key = 0;
    if (controlEventManager)
        if (CControlEvent* event = controlEventManager->currentEvent()) key = event->ch;
    // The character '3' becomes 3. Without a current event key stays 0 and the value is -48, which
    // matches no row.
    return choose(key - '0');
}

int CATCWindow::choose(int value) {
    const int answer = sendChoice(value);
    if (answer == 1) queueClose();
    return answer;
}

void CATCWindow::onPhraseRecognized(std::int32_t value) {
    // The window lives on until the queued task runs, and a phrase heard in that time must not
    // send a second choice.
    if (!closeQueued_) choose(value);
}

int CATCWindow::onMenuKey() {
    if (controlEventManager) controlEventManager->releaseCommand(kATCMenuKey);
    return closeMode();
}

int CATCWindow::closeMode() const {
    // The receiver may refuse to close: any answer but 1 leaves the window open and returns 0.
    if (!receiver || sendChoice(-1) != 1) return 0;
    const_cast<CATCWindow*>(this)->queueClose();
    return 3;
}

void CATCWindow::queueClose() {
    if (closeQueued_) return;
    closeQueued_ = true;
    if (!deferredTaskManager) return;
    closeTask_ = new CCloseTask(this);
    if (!deferredTaskManager->addTask(closeTask_)) {
        // A task the manager didn't accept still belongs to the window, so it is deleted here.
        delete closeTask_;
        closeTask_ = nullptr;
    }
}

void offerATCChoices(CEventHandler* receiver, std::initializer_list<const char*> texts) {
    // One window at a time: while one is open, a new offer is dropped.
    if (findDesktopWindow<CATCWindow>(kATCWindowId)) return;
    StringList lines;
    for (const char* text : texts) lines.append(new StringSB(translateText(text)));
    new CATCWindow(&lines, receiver);
}
