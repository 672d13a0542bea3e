/*
 * Runs the windows that depend on a server connection and the panel of the METAR service. The
 * message window, the sysop login and the console register a hook with CNetwork in their
 * constructors and remove it in their destructors, since the hook gets the bare window pointer.
 * The login hands over to a progress dialog, which opens the console after one frame if the client
 * is logged on. The METAR panel has no hook: it copies the state of windowsWorld() into its
 * controls in every frame and passes the user's actions back to it.
 */
#include "ui/windows/mpmotd.h"

#include <cmath>
#include <cstdio>

#include "core/net/netlines.h"
#include "core/net/network.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/zylcontrols.h"
#include "ui/windows/mpdialogs.h"
#include "ui/windows/windowsworld.h"

namespace {

int motdHook(int event, void* userData, void* eventData) {
    // The event data is dereferenced to a reference, so an event without data has to be dropped
    // here.
    if (event == kNetEventMotd && eventData) static_cast<CMP_MOTD*>(userData)->netEvent(*static_cast<SNetMotdLine*>(eventData));
    return 0;
}

// The login window and the console share it: both close when the server connection ends.
int sysopHook(int event, void* userData, void*) {
    if (event != kNetEventServerEnded) return 0;
    // Both windows register with their own this pointer, so the cast relies on CZylWindow being
    // their only base, at the start of the object. The dynamic casts then find out which of the
    // two it is.
    auto* window = static_cast<CZylWindow*>(userData);
    if (auto* login = dynamic_cast<CMP_SysopLogin*>(window))
        login->netEvent();
    else if (auto* console = dynamic_cast<CMP_Sysop*>(window))
        console->netEvent();
    return 0;
}

}  // namespace

// ---- message of the day ----

CMP_MOTD::CMP_MOTD() : CZylWindow("motd.win") {
    // The box is the reverse of the setting: a tick stands for autoShowMOTD == 0, no tick for any
    // other value.
    setChildValue(makeTag("auto"), autoShowMOTD == 0 ? 1 : 0);
    // The hook goes in before the request, so that no line of the answer can arrive unheard.
    CNetwork::addEventHook(kNetEventMotd, &motdHook, this);
    CNetwork::requestMotd();
}

CMP_MOTD::~CMP_MOTD() { CNetwork::removeEventHook(&motdHook, this); }

// Appends one line and shows the whole text collected so far. A null text, as in the closing
// event, adds neither text nor a line break.
void CMP_MOTD::netEvent(const SNetMotdLine& line) {
    if (line.text) {
        text.appendText(line.text);
        text.appendText("\n");
    }
    setChildText(makeTag("text"), text.text());
}

int CMP_MOTD::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event == kNoticeAction && isOwnControl(this, source, "butn")) {
        // The window no longer exists after this, so the return must follow at once without
        // touching a member.
        delete this;
        return 1;
    }
    if ((event == kNoticeCheck || event == kNoticeUncheck) && isOwnControl(this, source, "auto"))
        autoShowMOTD = event == kNoticeUncheck ? 1 : 0;
    return 1;
}

// ---- sysop ----

CMP_SysopLogin::CMP_SysopLogin() : CZylWindow("sysop_login.win") {
    // The login name starts out as the nickname; the user can still change it.
    setChildText(makeTag("name"), CNetwork::getNick());
    CNetwork::addEventHook(kNetEventServerEnded, &sysopHook, this);
}

CMP_SysopLogin::~CMP_SysopLogin() { CNetwork::removeEventHook(&sysopHook, this); }

// Runs from inside sysopHook, so the destructor removes the hook while the event is still being
// delivered, and the hook must not use the window afterwards.
void CMP_SysopLogin::netEvent() { delete this; }

int CMP_SysopLogin::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event == kNoticeAction && isOwnControl(this, source, "butn")) {
        char name[256] = "";
        char password[256] = "";
        // Both fields are copied to local buffers while the controls still exist; the window is
        // deleted below, after the next dialog has been created.
        getChildText(makeTag("name"), name, sizeof name);
        getChildText(makeTag("pass"), password, sizeof password);
        new CMP_SysopLoginProgress(name, password);
        delete this;
    }
    return 1;
}

CMP_SysopLoginProgress::CMP_SysopLoginProgress(const char*, const char*) : CDialog("mp_pr_sysop.win") {}

// Lives for a single frame: the dialog deletes itself whatever the state, and the console opens
// only in state 3.
void CMP_SysopLoginProgress::idle() {
    CDialog::idle();
    char text[256];
    if (CNetwork::getServerStatus(text) == 3) new CMP_Sysop;
    delete this;
}

CMP_Sysop::CMP_Sysop() : CZylWindow("sysop.win") { CNetwork::addEventHook(kNetEventServerEnded, &sysopHook, this); }

CMP_Sysop::~CMP_Sysop() { CNetwork::removeEventHook(&sysopHook, this); }

void CMP_Sysop::netEvent() { delete this; }

int CMP_Sysop::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event == kNoticeAction && isOwnControl(this, source, "butn")) {
        char line[256] = "";
        getChildText(makeTag("text"), line, sizeof line);
        CNetwork::sendLine("%r", line);  // unescaped; an empty line sends nothing
    } else if (event == kNoticeSelect && static_cast<std::uint32_t>(data) == makeTag("cast")) {
        char initial[1024] = "";
        getChildText(makeTag("text"), initial, sizeof initial);
        auto* prompt = new CGetText(translateText("Enter the message to broadcast:"), initial);
        prompt->id = makeTag("brdc");
        prompt->setText(translateText("Broadcast Message"));
        prompt->setPersistent(false);
        prompt->addEventNotice(this);
    }
    // The protocol has no broadcast command: a confirmed prompt sends nothing.
    return 1;
}

// ---- METAR download ----

void formatNextMetarText(float seconds, char* buffer, std::size_t size) {
    // A negative time gives an empty text; a buffer of size 0 is left untouched.
    if (seconds < 0) {
        if (size) buffer[0] = 0;
        return;
    }
    // Rounding up keeps the display from reaching zero early: 899.2 becomes 900 and prints
    // 0:15:00, and 3661 prints 1:01:01.
    const int n = static_cast<int>(std::ceil(seconds));
    std::snprintf(buffer, size, "%s %d:%02d:%02d", translateText("Next download in"), n / 3600, (n / 60) % 60, n % 60);
}

CMetarDownloadTestWindow::CMetarDownloadTestWindow() : CZylWindow("metar_download.win") {
    // A control that is missing or of another type gives null here, and refresh then does nothing
    // at all.
    status = dynamic_cast<CZylLabel*>(findById(makeTag("stat")));
    download = dynamic_cast<CZylButton*>(findById(makeTag("doit")));
    next = dynamic_cast<CZylLabel*>(findById(makeTag("next")));
    automatic = dynamic_cast<CZylCheckbox*>(findById(makeTag("auto")));
    interval = dynamic_cast<CZylSlider*>(findById(makeTag("ints")));
    intervalLabel = dynamic_cast<CZylLabel*>(findById(makeTag("intl")));
    refresh();
}

void CMetarDownloadTestWindow::idle() {
    CZylWindow::idle();
    refresh();
}

void CMetarDownloadTestWindow::refresh() {
    // A template without the six controls is our own fault: nothing to show.
    if (!status || !download || !next || !automatic || !interval || !intervalLabel) return;
    char text[256] = "";
    const int state = windowsWorld().getMetarStatus(text);
    status->setText(text);
    download->setText(translateText(state == 1 ? "Cancel" : "Download now"));
    // The box shows the service's setting before availability is taken into account. Without a
    // METAR source autoOn is cleared afterwards, which darkens the interval controls but leaves
    // the tick.
    bool autoOn = windowsWorld().getAutoMetar();
    automatic->setValue(autoOn ? 1 : 0);
    const bool available = windowsWorld().isMetarAvailable();
    download->setEnabled(available);
    if (!available) autoOn = false;
    const int minutes = windowsWorld().getMetarInterval();
    // The buffer is reused, which is possible only because the status text has already been handed
    // to its label.
    formatNextMetarText(windowsWorld().secondsToNextMetar(), text, sizeof text);
    next->setText(text);
    intervalLabel->setEnabled(autoOn);
    interval->setEnabled(autoOn);
    // The notice comes back to eventNotice as kNoticeValue and sets the interval of the service.
    // The comparison leaves the slider alone while both agree.
    if (interval->getValue() != minutes) interval->setValue(minutes);  // clamped; notifies on a change
    std::snprintf(text, sizeof text, translateText("%d minutes"), minutes);
    intervalLabel->setText(text);
}

int CMetarDownloadTestWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event == kNoticeAction && isOwnControl(this, source, "doit")) {
        char text[256];
        // The state is asked again at the click, because the caption of the button dates from the
        // last frame.
        if (windowsWorld().getMetarStatus(text) == 1)
            windowsWorld().cancelMetarDownload();
        else
            windowsWorld().startMetarDownload();
    } else if ((event == kNoticeCheck || event == kNoticeUncheck) && isOwnControl(this, source, "auto")) {
        windowsWorld().setAutoMetar(source->getValue() == 1);
    } else if (event == kNoticeValue && isOwnControl(this, source, "ints")) {
        windowsWorld().setMetarInterval(static_cast<int>(interval->value));
    }
    return 1;
}
