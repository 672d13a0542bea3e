// The dialogs that take the user online one step at a time: each starts its step of the
// network client, watches the client's state once a frame, and opens the next dialog when
// the step ends, deleting itself.
#pragma once

#include <cstdint>

#include "ui/toolkit/dialogs.h"
#include "ui/windows/welcome.h"

class CTableList;

// The setting autoShowMOTD ([UI]): nonzero shows the message of the day after the logon; the
// message's window sets it.
extern int autoShowMOTD;

// "mp_start.win": the nickname and the start button.
class CMP_Start : public CDialog {
public:
    CMP_Start();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void idle() override;

private:
    bool closing_ = false;  // already logged on: goes at its first idle pass
};

// "mp_pr_server.win": fetches the master configuration and server table.
class CMP_ServerProgress : public CDialog {
public:
    CMP_ServerProgress();
    ~CMP_ServerProgress() override;
    void idle() override;
};

// "mp_connect.win": the server table with its live status column.
class CMP_Connect : public CDialog, public CUITimer {
public:
    CMP_Connect();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void idle() override;
    // Brings the rows up to the client's server table; a selection the user made stays.
    void fillServerList();

    CTableList* serverList = nullptr;
};

// "mp_pr_connect.win": logs on to the chosen server.
class CMP_ConnectProgress : public CDialog {
public:
    explicit CMP_ConnectProgress(int serverIndex);
    ~CMP_ConnectProgress() override;
    void idle() override;
};

// The Yes/No question before leaving the server.
class CMP_Disconnect : public COKCancel {
public:
    CMP_Disconnect();
    ~CMP_Disconnect() override;
    void idle() override;

private:
    bool closing_ = false;
};

// The status text of a server-table entry as the connect dialog shows it.
const char* serverStatusText(int state, float pingTime, char* buffer, std::size_t size);

// Whether the source is the window's own control of that id.
inline bool isOwnControl(CContainer* window, CComponent* source, const char* id) {
    return source && source->id == makeTag(id) && window->isOrContains(source);
}

// The success or failure alerts of the chain: the text and title translated.
CAlert* openMultiplayerAlert(const char* text);
