// The chat windows: radio chat on the channel of a radio's active frequency ("chat.win"),
// private chat with one pilot ("chatprv.win"), and the Yes/No dialog that answers a pilot's
// request for a private chat. Network input reaches them through the chat manager.
#pragma once

#include <cstdint>

#include "core/net/chatmanager.h"
#include "core/net/netcodec.h"
#include "core/object/senderreceiver.h"
#include "support/stringsb.h"
#include "ui/toolkit/dialogs.h"

class CRadio;
class CTableList;

class CUIChat : public CZylWindow, public CReceiver, public CChatClient {
public:
    // A radio chat on the aircraft's first radio.
    CUIChat();
    // A private chat with the pilot at that node; with `sendRequest` the pilot is asked first.
    CUIChat(std::uint32_t ip, std::uint16_t port, const char* nick, bool sendRequest);
    // Leaves the channel; a private chat tells the peer it closed.
    ~CUIChat() override;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The radios announce no switching on or off: the window looks once a frame.
    void idle() override;
    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override { receiveNotice(event, subject, datum); }
    void receiveNotice(std::uint32_t event, std::uint32_t subject, void* datum);

    void messageAdded(SChatMessage& message) override;
    void setActive(bool flag) override;

    void showNames(bool flag);
    // k counts from 1 over the aircraft's radio list; a k outside it does nothing.
    void selectRadio(int k);
    void updateRadio();
    void setFrequencyFromField();
    void sendTyped();
    void refillMessages();

    bool namesShown = true;
    CRadio* radio = nullptr;  // not owned; always null in a private chat
    CTableList* list = nullptr;

private:
    bool radioWasOn_ = false;  // at the last updateRadio
    void buildList(bool withNames);
    void fillRadioMenu();
    void updateSendButton();
    // The radio unless it was deleted since it was taken.
    CRadio* liveRadio() const;
};

// The question "Would you like to chat with ...?"; its answer goes to the pilot when it closes.
class CUIChatRequest : public COKCancel, public CChatClient {
public:
    CUIChatRequest(std::uint32_t ip, std::uint16_t port, const char* nick);
    // Yes opens the private chat, ready to send, and accepts; any other end declines.
    ~CUIChatRequest() override;

    StringSB nick;
};

// The radio's name in menus and titles, from its kind bits and unit ("COM1\NAV1", "ADF1").
StringSB formatRadioName(const CRadio& radio);

// The openers the chat manager and the pilot finder call: one request dialog per pilot, and
// an open private chat with the pilot is brought to the front instead of a second one.
void openChatRequest(std::uint32_t ip, std::uint16_t port, const char* nick);
void openPrivateChat(const SNetAddress& node, const char* nick);
