// The small floating window through which the user talks to ATC: a few heading lines, then
// the numbered requests of the goal (or tuning dialogue) that opened it. A digit key sends
// the choice; the window goes once the receiver takes it.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "core/sound/speechrecognition.h"
#include "support/tag.h"
#include "ui/toolkit/uiobject.h"

class StringList;

inline constexpr std::uint32_t kATCWindowId = makeTag("atcw");
inline constexpr std::uint32_t kATCChoiceKey = makeTag("ATCS");
inline constexpr std::uint32_t kATCMenuKey = makeTag("atcm");

// While it is shown its requests are spoken phrases too, valued 1 to n as their digits.
class CATCWindow : public CZylWindow, public CSpeechRecognitionClient {
public:
    // The lists stay the caller's; the window keeps only the texts of its labels.
    CATCWindow(const StringList* headings, const StringList* requests, CEventHandler* receiver);
    CATCWindow(const StringList* requests, CEventHandler* receiver);
    ~CATCWindow() override;

    virtual bool showsGoal(const CEventHandler* goal) const { return receiver && receiver == goal; }
    virtual void replaceGoal(const CEventHandler* oldGoal, CEventHandler* newGoal);
    // The digit of the key that fired 'ATCS' goes to the receiver; 1 back closes the window.
    virtual int onChoiceKey();
    // A spoken request: as its digit key.
    void onPhraseRecognized(std::int32_t value) override;
    // Lets go of the menu key and cancels as the close box does.
    virtual int onMenuKey();

    // The receiver gets -1; 3 when it took the close, else 0 (the window stays).
    int closeMode() const override;
    void bindKeys() override;

    // Sends the value to the receiver as the window's choice message; the receiver's answer.
    int sendChoice(int value) const;
    // Sends the request's choice; the window goes when the receiver takes it.
    int choose(int value);
    // Handed to the situation: the window goes after the current frame.
    void queueClose();
    bool closeQueued() const { return closeQueued_; }

    CEventHandler* receiver = nullptr;

private:
    class CCloseTask;
    void fillRows(const StringList* headings, const StringList* requests);
    bool closeQueued_ = false;
    CCloseTask* closeTask_ = nullptr;
};

// Opens an ATC window of numbered requests (each text translated) for the receiver, unless an
// ATC window is already shown.
void offerATCChoices(CEventHandler* receiver, std::initializer_list<const char*> texts);
