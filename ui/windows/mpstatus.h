// The all-in-one view of the network client ('netw') and the network log ('slog').
#pragma once

#include <cstdint>

#include "ui/toolkit/dialogs.h"

class CZylLabel;
class CZylButton;
class CZylList;
class CZylTextField;
class CWorldObject;
class CTableList;

// "netplay.win": recomputes everything it shows once a frame from the client's states.
class CMultiplayerWindow : public CZylWindow {
public:
    CMultiplayerWindow();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void idle() override;
    void refresh();

    CZylLabel* internetStatus = nullptr;
    CZylButton* internetButton = nullptr;
    CZylLabel* serverStatus = nullptr;
    CZylList* serverList = nullptr;
    CZylButton* serverButton = nullptr;
    CZylTextField* nick = nullptr;
    CZylLabel* serverTcp = nullptr;
    CZylLabel* serverUdp = nullptr;
    CZylLabel* localTcp = nullptr;
    CZylLabel* localUdp = nullptr;
    CZylLabel* nodeId = nullptr;
    CZylLabel* objectId = nullptr;
};

// "mp_debuglog.win": one row per message line of the client while it is open.
class CMP_DebugLog : public CDialog {
public:
    CMP_DebugLog();
    ~CMP_DebugLog() override;
    virtual void netEvent(const char* message);

    CTableList* list = nullptr;
};

// Column 3 of the status window's server table for an entry.
const char* serverPingText(int state, float pingTime, char* buffer, std::size_t size);
