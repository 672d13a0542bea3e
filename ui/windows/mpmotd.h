// The windows over a server connection: the message of the day, the sysop login and console,
// and the control panel of the METAR download service.
#pragma once

#include <cstdint>

#include "support/stringsb.h"
#include "ui/toolkit/dialogs.h"

struct SNetMotdLine;
class CZylLabel;
class CZylButton;
class CZylCheckbox;
class CZylSlider;
class CWorldObject;

// "motd.win" ('motd'): asks the server for its message of the day and shows the lines as
// they arrive.
class CMP_MOTD : public CZylWindow {
public:
    CMP_MOTD();
    ~CMP_MOTD() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    virtual void netEvent(const SNetMotdLine& line);

    StringSB text;  // each line received followed by "\n"
};

// "sysop_login.win" ('admn'); closes when the server connection ends.
class CMP_SysopLogin : public CZylWindow {
public:
    CMP_SysopLogin();
    ~CMP_SysopLogin() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    virtual void netEvent();
};

// "mp_pr_sysop.win": one frame, then the console when logged on.
class CMP_SysopLoginProgress : public CDialog {
public:
    CMP_SysopLoginProgress(const char* name, const char* password);
    void idle() override;
};

// "sysop.win": sends the typed command line to the server unchanged.
class CMP_Sysop : public CZylWindow {
public:
    CMP_Sysop();
    ~CMP_Sysop() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    virtual void netEvent();
};

// "metar_download.win" ('mtdn').
class CMetarDownloadTestWindow : public CZylWindow {
public:
    CMetarDownloadTestWindow();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void idle() override;
    void refresh();

    CZylLabel* status = nullptr;
    CZylButton* download = nullptr;
    CZylLabel* next = nullptr;
    CZylCheckbox* automatic = nullptr;
    CZylSlider* interval = nullptr;
    CZylLabel* intervalLabel = nullptr;
};

// "Next download in h:mm:ss" for the seconds left, the seconds rounded up; empty when negative.
void formatNextMetarText(float seconds, char* buffer, std::size_t size);
