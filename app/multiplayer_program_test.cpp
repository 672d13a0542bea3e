// Two copies of the program fly together through the local multiplayer server. The server and
// both pilots run in child processes: the server is the built zylmpserver on ports free for
// this run; each pilot is this test program started again, running the whole program from a
// program folder of its own whose masterHost names the server, and driven through the
// Multiplayer menu by SDL input the way a user would. The pilots leave notes for each other in
// the run's folder, so each waits for the other's step, never for a time.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "core/math/vector.h"
#include "core/radio/radio.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "core/net/network.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/chatwindows.h"
#include "ui/windows/mpdialogs.h"
#include "ui/windows/mpmotd.h"
#include "wincore/winmain.h"

namespace mpflight {

using Clock = std::chrono::steady_clock;

// Set in a pilot's process: its letter, and the run's folder where the pilots meet.
constexpr const char* kPilotVariable = "ZYL_MP_PILOT";
constexpr const char* kMeetingVariable = "ZYL_MP_MEETING";
constexpr const char* kTestName = "MultiplayerProgram.TwoPilotsFlyTogetherThroughTheLocalServer";

const char* nickOf(char pilot) { return pilot == 'A' ? "Alice" : "Bruno"; }

// Milliseconds of the machine's monotonic clock, which both pilots' processes share.
long long monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// ---------------------------------------------------------------- the pilot's side

// Each pilot appends lines "<word> <values>" to a file of its own; the other reads whole lines.
class CNotes {
public:
    CNotes(const std::string& folder, char own, char peer)
        : own_(folder + "/" + own + ".notes"), peer_(folder + "/" + peer + ".notes") {}

    void write(const std::string& line) const {
        std::ofstream(own_, std::ios::app) << line + "\n" << std::flush;
    }
    // The values after the word of the peer's first note with it; false while there is none.
    bool peer(const std::string& word, std::vector<std::string>* values = nullptr) const {
        std::ifstream in(peer_, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t from = 0;
        for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
            std::istringstream words(text.substr(from, end - from));
            std::string first;
            words >> first;
            if (first != word) continue;
            if (values)
                for (std::string v; words >> v;) values->push_back(v);
            return true;
        }
        return false;
    }

private:
    std::string own_, peer_;
};

// One step of a pilot's script: run once a frame until it says it is done, within its limit.
struct SStep {
    std::string what;
    std::function<bool()> done;
    double limitSeconds = 30;
};

// The limits: a step the pilot takes alone gets 30 s; one waiting for the other pilot, who may
// still be starting the sanitizer build on a busy machine, 240 s. Only a failing run waits so long.
constexpr double kOwnStep = 30;
constexpr double kPeerStep = 240;

class CPilot {
public:
    CPilot(char own, const std::string& meeting) : own(own), notes(meeting, own, own == 'A' ? 'B' : 'A') {}

    void fail(const std::string& what) {
        std::fprintf(stderr, "pilot %c failed at frame %d: %s\n", own, run.frame, what.c_str());
        ++run.failures;
    }
    void check(bool ok, const std::string& what) {
        if (!ok) fail(what);
    }

    // Once a frame of the flight: the current step, the next one only from the next frame, so
    // that the input a step pushed has been read before the step after it looks.
    void frame() {
        for (const auto& watch : watchers) watch();
        if (at_ >= steps.size()) {
            quitRequested = 1;
            return;
        }
        const SStep& step = steps[at_];
        if (started_ == Clock::time_point{}) started_ = Clock::now();
        if (step.done()) {
            ++at_;
            started_ = Clock::time_point{};
            if (run.failures) stop();
            return;
        }
        if (notes.peer("failed")) {
            fail("the other pilot failed; waiting for: " + step.what);
            stop();
        } else if (std::chrono::duration<double>(Clock::now() - started_).count() > step.limitSeconds) {
            fail("not within " + std::to_string(static_cast<int>(step.limitSeconds)) + " s: " + step.what);
            stop();
        }
    }
    void stop() {
        notes.write("failed");
        at_ = steps.size();
        quitRequested = 1;
    }

    void add(const std::string& what, std::function<bool()> done, double limit = kOwnStep) {
        steps.push_back({what, std::move(done), limit});
    }
    void note(const std::string& line) {
        add("note " + line, [this, line] {
            notes.write(line);
            return true;
        });
    }
    void awaitPeer(const std::string& word) {
        add("the other pilot's note " + word, [this, word] { return notes.peer(word); }, kPeerStep);
    }

    char own;
    CNotes notes;
    program_window::SWindowRun run;
    std::vector<SStep> steps;
    // Run every frame before the step: what is timed is seen in the frame it happens.
    std::vector<std::function<void()>> watchers;
    long long loggedOnMs = 0;      // when the server state first read 3
    long long announcedMs = 0;     // when the user's vehicle first had its network id
    long long remoteSeenMs = 0;    // when the world first held another pilot's vehicle
    std::uint32_t remoteSeenId = 0;

private:
    std::size_t at_ = 0;
    Clock::time_point started_{};
};

CPilot* pilot = nullptr;

template <class T>
T* onDesktop() {
    return program_window::windowOnDesktop<T>();
}

// The alert on the desktop with that message.
CAlert* alertSaying(const char* message) {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* alert = dynamic_cast<CAlert*>(child)) {
            char text[256] = "";
            alert->getChildText(makeTag("mesg"), text, sizeof text);
            if (std::strcmp(text, message) == 0) return alert;
        }
    return nullptr;
}

// A click in the middle of the window's enabled control; false without one.
bool clickChild(CContainer* window, const char* id) {
    CComponent* c = window ? window->findById(makeTag(id)) : nullptr;
    if (!c || !c->isEnabled() || !c->isVisible()) return false;
    platform::testing::pushMotion(c->absX() + c->width / 2, c->absY() + c->height / 2);
    platform::testing::pushClick(c->absX() + c->width / 2, c->absY() + c->height / 2);
    return true;
}

// The menu bar's enabled item chosen with the pointer: its menu's title clicked, then the item
// under it; false while the bar or the item is not there or the item is disabled.
bool chooseMenuItem(const char* itemId) {
    CUIMenu* bar = currentMenuBar;
    if (!bar || !bar->isShown()) return false;
    for (int m = 0; m < bar->menuCount(); ++m) {
        const CComponentMenu* menu = bar->menuAt(m);
        for (int row = 0; row < menu->itemCount(); ++row) {
            const CComponentMenu::SItem* item = menu->itemAt(row);
            if (!item || static_cast<std::uint32_t>(item->id) != makeTag(itemId)) continue;
            if (!item->enabled) return false;
            platform::testing::pushClick(bar->titleLeft(m) + 2, 5);
            const int x = bar->titleLeft(m) + 20, y = bar->height + menu->itemTop(row) + kGlyphRows / 2;
            platform::testing::pushMotion(x, y);
            platform::testing::pushClick(x, y);
            return true;
        }
    }
    return false;
}

void pressKey(SDL_Scancode scancode, SDL_Keycode sym) { platform::testing::pushKeyPress(scancode, sym); }

// The key of a letter, digit, full stop or space.
SDL_Scancode scancodeOf(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'A'));
    if (c >= '1' && c <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
    if (c == '0') return SDL_SCANCODE_0;
    if (c == '.') return SDL_SCANCODE_PERIOD;
    return SDL_SCANCODE_SPACE;
}

// Each character as a desktop sends it: the key's press, the text it types, the release.
void typeText(const std::string& text) {
    for (char c : text) {
        const SDL_Scancode scancode = scancodeOf(c);
        const SDL_Keycode sym = SDL_GetKeyFromScancode(scancode);
        platform::testing::pushKey(scancode, sym, true);
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = platform::testing::firstWindowId();
        e.text.text[0] = c;
        SDL_PushEvent(&e);
        platform::testing::pushKey(scancode, sym, false);
    }
}

std::string childText(CContainer* window, const char* id) {
    char text[1024] = "";
    if (window) window->getChildText(makeTag(id), text, sizeof text);
    return text;
}

// Steps that put the text into the window's field as typed keys: a click in it, its text
// taken away with End and Backspace a few at a time, the text typed; done once it reads so.
template <class Window>
void typeIntoField(CPilot& p, const char* id, const std::string& text) {
    p.add(std::string("a click in the field ") + id, [id] { return clickChild(onDesktop<Window>(), id); });
    p.add(std::string("the field ") + id + " emptied", [id] {
        Window* window = onDesktop<Window>();
        if (!window) return false;
        if (childText(window, id).empty()) return true;
        pressKey(SDL_SCANCODE_END, SDLK_END);
        for (int i = 0; i < 4; ++i) pressKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
        return false;
    });
    // A few characters at a time, the next ones once those arrived: the keyboard's buffer
    // holds a frame's keys only.
    auto awaited = std::make_shared<std::size_t>(0);
    p.add(std::string("\"") + text + "\" typed into " + id, [id, text, awaited] {
        const std::string typed = childText(onDesktop<Window>(), id);
        if (typed == text) return true;
        if (typed.size() >= *awaited && text.compare(0, typed.size(), typed) == 0) {
            const std::string next = text.substr(typed.size(), 4);
            typeText(next);
            *awaited = typed.size() + next.size();
        }
        return false;
    });
}

int serverState() {
    char text[256];
    return CNetwork::getServerStatus(text);
}

// The logon, as a user goes through it: Multiplayer..., the nickname typed, the start button,
// the server the table selects once it answers, its connect button; then the greeting, which
// the pilot closes: A's settings show the alert, B's the message of the day.
void logOn(CPilot& p) {
    p.add("Multiplayer... chosen", [] { return chooseMenuItem("MPst"); });
    p.add("the start dialog opens", [] { return onDesktop<CMP_Start>() != nullptr; });
    typeIntoField<CMP_Start>(p, "name", nickOf(p.own));
    p.add("the nickname reaches the client", [&p] { return std::strcmp(CNetwork::getNick(), nickOf(p.own)) == 0; });
    p.add("the start button clicked", [] { return clickChild(onDesktop<CMP_Start>(), "butn"); });
    p.add("the server table selects the answering server", [] {
        CMP_Connect* connect = onDesktop<CMP_Connect>();
        const CComponent* button = connect ? connect->findById(makeTag("butn")) : nullptr;
        return button && button->isEnabled();
    });
    p.add("the connect button clicked", [] { return clickChild(onDesktop<CMP_Connect>(), "butn"); });
    p.add("logged on", [] { return serverState() == 3; });
    if (p.own == 'A') {
        p.add("the alert \"Connected succesfully.\" closed", [] { return clickChild(alertSaying("Connected succesfully."), "butn"); });
    } else {
        p.add("the message of the day shows the server's", [] {
            const std::string text = childText(onDesktop<CMP_MOTD>(), "text");
            return text.find("Welcome to the Zylvane Valley local server.") != std::string::npos;
        });
        p.add("the message of the day closed", [] { return clickChild(onDesktop<CMP_MOTD>(), "butn"); });
    }
    p.add("the greeting gone", [] { return !alertSaying("Connected succesfully.") && !onDesktop<CMP_MOTD>(); });
    p.note("loggedon " + std::to_string(monotonicMs()));
}

int internetState() {
    char text[256];
    return CNetwork::getInternetStatus(text);
}

// The vehicle of the situation that the network id names and another pilot flies.
CVehicle* remoteVehicle(std::uint32_t id) {
    CWorldObject* object = situation && id ? situation->findObjectByRemoteId(id) : nullptr;
    return object && object->isRemote() ? dynamic_cast<CVehicle*>(object) : nullptr;
}

// The first vehicle of another pilot in the world, and when it came.
void watchForRemoteVehicles(CPilot& p) {
    p.watchers.push_back([&p] {
        if (p.remoteSeenMs || !situation || !situation->allObjects) return;
        CWorldObjectIter walker(situation->allObjects);
        while (CWorldObject* object = walker.getItem(true))
            if (object->isRemote() && object->remoteId() != 0 && dynamic_cast<CVehicle*>(object)) {
                p.remoteSeenMs = monotonicMs();
                p.remoteSeenId = object->remoteId();
                return;
            }
    });
}

SPosition positionOf(const CWorldObject& object) {
    SPosition at;
    object.getPosition(at);
    return at;
}

std::string positionText(const SPosition& at) {
    char text[128];
    std::snprintf(text, sizeof text, "%.6f %.6f %.4f", at.latitude, static_cast<double>(at.longitude), at.altitude);
    return text;
}

// A's vehicle, announced once A is logged on, is in B's world within 2 s of the later of A's
// announcement and B's logon.
void announceTrainer(CPilot& p) {
    p.watchers.push_back([&p] {
        if (CVehicle* user = userVehicle(); user && user->remoteId() != 0 && !p.announcedMs) p.announcedMs = monotonicMs();
    });
    p.add("A's trainer has its network id", [&p] {
        CVehicle* user = userVehicle();
        if (!user || user->remoteId() == 0 || !p.announcedMs) return false;
        const char* file = user->vehicleInfo() ? user->vehicleInfo()->partFileName(1) : nullptr;
        p.notes.write("announced " + std::to_string(user->remoteId()) + " " + std::to_string(p.announcedMs) + " " +
                      (file && *file ? file : "none"));
        return true;
    });
}

std::uint32_t peerId(CPilot& p) {
    std::vector<std::string> values;
    return p.notes.peer("announced", &values) && !values.empty() ? static_cast<std::uint32_t>(std::stoul(values[0])) : 0;
}

void findTrainer(CPilot& p) {
    p.awaitPeer("announced");
    p.add("A's trainer in B's world", [&p] {
        if (!p.remoteSeenMs) return false;
        std::vector<std::string> values;
        p.notes.peer("announced", &values);
        const std::uint32_t id = peerId(p);
        p.check(p.remoteSeenId == id, "the vehicle that came is A's (id " + std::to_string(p.remoteSeenId) + ", A's " +
                                          std::to_string(id) + ")");
        const long long from = std::max(p.loggedOnMs, values.size() > 1 ? std::stoll(values[1]) : 0);
        p.check(p.remoteSeenMs - from <= 2000,
                "A's trainer came within 2 s (it took " + std::to_string(p.remoteSeenMs - from) + " ms)");
        const CVehicle* copy = remoteVehicle(id);
        p.check(copy != nullptr, "it is a vehicle flown by another pilot");
        if (copy && values.size() > 2)
            p.check(copy->vehicleInfo() && copy->vehicleInfo()->sameFileAs(values[2].c_str()),
                    "it is made from A's description, " + values[2]);
        p.notes.write("took " + std::to_string(p.remoteSeenMs - from));
        return true;
    }, kPeerStep);
    p.note("sawtrainer");
}

// A pauses its flight from the menu, so the trainer stays where it is put, and puts it 200 ft
// north; its next update carries the new position, which B's copy takes within 1 ft.
void moveTrainer(CPilot& p) {
    p.awaitPeer("sawtrainer");
    p.add("Pause chosen", [] { return chooseMenuItem("paus"); });
    p.add("the flight paused", [] { return situation && situation->isPaused(); });
    p.add("the trainer put 200 ft north", [&p] {
        CVehicle* user = userVehicle();
        if (!user) return false;
        const SPosition moved = addVector(positionOf(*user), SVector(0.0, 0.0, 200.0));
        user->setPosition(moved);
        p.notes.write("moved " + positionText(moved));
        return true;
    });
    p.awaitPeer("sawmove");
}

void followTrainer(CPilot& p) {
    p.awaitPeer("moved");
    p.add("B's copy of A's trainer within 1 ft of where A put it", [&p] {
        std::vector<std::string> values;
        p.notes.peer("moved", &values);
        CVehicle* copy = remoteVehicle(peerId(p));
        if (values.size() < 3 || !copy) return false;
        SPosition wanted;
        wanted.latitude = std::stod(values[0]);
        wanted.longitude = std::stod(values[1]);
        wanted.altitude = std::stod(values[2]);
        return subtractPosition(positionOf(*copy), wanted).length() <= 1.0;
    });
    p.note("sawmove");
}

// Both open a radio chat from the Multiplayer menu and tune its radio to 119.45 in the window's
// frequency field; A says a line, which B's window shows under A's name.
constexpr const char* kChatLine = "Alice rolling on two seven";

CUIChat* radioChat() {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* chat = dynamic_cast<CUIChat*>(child); chat && !chat->isPrivate) return chat;
    return nullptr;
}

// Whether the chat window's list holds the line under the sender's name.
bool chatShows(CUIChat* chat, const char* sender, const char* text) {
    if (!chat || !chat->list) return false;
    for (int row = 0; row < chat->list->rowCount(); ++row) {
        const char* name = chat->list->getCellText(row, 0);
        const char* said = chat->list->getCellText(row, 1);
        if (name && said && std::strcmp(name, sender) == 0 && std::strcmp(said, text) == 0) return true;
    }
    return false;
}

void tuneRadioChat(CPilot& p) {
    // The radios take their power from the master switch, which the flight starts with off.
    p.add("the master switch on", [] { return program_window::subsystemInt("mstr", "st8t", 1, true) == 1; });
    p.add("Chat Window chosen", [] { return chooseMenuItem("chat"); });
    p.add("the radio chat opens on a powered radio", [] {
        CUIChat* chat = radioChat();
        return chat && chat->radio && chat->radio->isPowered();
    });
    typeIntoField<CUIChat>(p, "freq", "119.45");
    p.add("Enter pressed in the frequency field", [] {
        pressKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
        return true;
    });
    p.add("the chat on the channel of 119.45", [] {
        CUIChat* chat = radioChat();
        return chat && std::strcmp(chat->channel.text(), "#VHF119.450") == 0;
    });
    p.note("tuned");
}

void sayOnTheRadio(CPilot& p) {
    p.awaitPeer("tuned");
    typeIntoField<CUIChat>(p, "text", kChatLine);
    p.add("Send clicked", [] { return clickChild(radioChat(), "send"); });
    p.add("A's own line shows in its window", [] { return chatShows(radioChat(), nickOf('A'), kChatLine); });
    p.note("said");
    p.awaitPeer("heard");
}

void hearOnTheRadio(CPilot& p) {
    p.awaitPeer("said");
    p.add("A's line shows in B's radio chat under A's name", [] { return chatShows(radioChat(), nickOf('A'), kChatLine); });
    p.note("heard");
}

// A leaves the server through Disconnect and its question's Yes: only the server connection
// ends, the Internet side stays online.
void disconnect(CPilot& p) {
    p.add("Disconnect chosen", [] { return chooseMenuItem("dcon"); });
    p.add("the question's Yes clicked", [] { return clickChild(onDesktop<CMP_Disconnect>(), "butn"); });
    p.add("logged off", [] { return serverState() < 2 && !onDesktop<CMP_Disconnect>(); });
    p.add("the Internet side still online", [] { return internetState() == 3; });
    p.note("disconnected");
}

// A, still online after leaving the server, downloads METARs with the METAR download window's
// button: "metar_dl.tmp" holds the server's reports and the weather at the valley shows them.
void downloadMetars(CPilot& p) {
    p.add("the METAR download window opened", [] {
        if (!onDesktop<CMetarDownloadTestWindow>()) new CMetarDownloadTestWindow;
        return true;
    });
    p.add("Download now clicked", [] { return clickChild(onDesktop<CMetarDownloadTestWindow>(), "doit"); });
    p.add("the window says the download is done", [] {
        return childText(onDesktop<CMetarDownloadTestWindow>(), "stat") == "Downloaded METAR data OK";
    });
    p.add("the weather read the download", [&p] {
        std::ifstream in("metar_dl.tmp", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        p.check(text.find("XZVA") != std::string::npos && text.find("M12/M15") != std::string::npos,
                "\"metar_dl.tmp\" holds the server's reports: " + text);
        CVehicle* user = userVehicle();
        if (!weather || !user) return false;
        CWeatherStatus status;
        weather->getStatusAt(status, positionOf(*user));
        // The status blends the nearest observations at the aircraft: within a few degrees of the
        // reports' -12 and -15, and far from any April morning of the valley's own.
        p.check(status.temperature >= -13 && status.temperature <= -10 && status.dewPoint >= -16 &&
                    status.dewPoint <= -13,
                "the valley's temperature and dew point are the reports' frost, not " +
                    std::to_string(status.temperature) + " and " + std::to_string(status.dewPoint));
        return true;
    });
}

void script(CPilot& p) {
    p.watchers.push_back([&p] {
        if (!p.loggedOnMs && serverState() == 3) p.loggedOnMs = monotonicMs();
    });
    if (p.own == 'B') watchForRemoteVehicles(p);
    logOn(p);
    // Both are on the server at once.
    p.awaitPeer("loggedon");
    p.add("still logged on", [] { return serverState() == 3; });
    if (p.own == 'A') {
        announceTrainer(p);
        moveTrainer(p);
        tuneRadioChat(p);
        sayOnTheRadio(p);
        disconnect(p);
        p.awaitPeer("sawremoval");
        downloadMetars(p);
    } else {
        findTrainer(p);
        followTrainer(p);
        tuneRadioChat(p);
        hearOnTheRadio(p);
        p.awaitPeer("disconnected");
        p.add("A's trainer gone from B's world", [&p] { return remoteVehicle(peerId(p)) == nullptr; });
        p.note("sawremoval");
    }
}

void onShell(const char* what) {
    if (!pilot->run.followShell(what) || !pilot->run.flightBegun()) return;
    pilot->frame();
}

// The pilot's process: the program from start-up to shut-down in its program folder, the
// script driving it; the failures.
int flyAsPilot(char own) {
    const char* meeting = std::getenv(kMeetingVariable);
    if (!meeting) return 120;
    CPilot p(own, meeting);
    pilot = &p;
    script(p);
    {
        ScopedCurrentFolder folder(std::string(meeting) + "/" + own);
        // Headless: the pilots' windows never take the display's input.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (const int failed = program_window::openMainWindow()) return failed;
        startUp(0, nullptr);
        setShellTrace(onShell);
        shellLoop();
        shutDown();
    }
    p.check(p.steps.empty() || p.run.flightFrame >= 0, "the flight started");
    if (p.run.failures) p.notes.write("failed");
    return p.run.failures;
}

// ---------------------------------------------------------------- the test's side

// A child process, killed and reaped when the test ends before it does.
class CChild {
public:
    CChild() = default;
    explicit CChild(pid_t pid) : pid_(pid) {}
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;
    ~CChild() { kill(SIGKILL); }

    // Takes over the process, the one held before killed.
    void adopt(pid_t pid) {
        kill(SIGKILL);
        pid_ = pid;
        code_ = -1;
    }
    // Its exit code once it has ended (128 + the signal), or -1 while it runs.
    int poll() {
        if (pid_ <= 0) return code_;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return -1;
        pid_ = 0;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return code_;
    }
    // Signalled, then waited for at most the limit, then killed.
    int end(int signal, std::chrono::seconds limit) {
        if (pid_ > 0) ::kill(pid_, signal);
        const auto until = Clock::now() + limit;
        while (poll() == -1 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (poll() == -1) kill(SIGKILL);
        return code_;
    }

private:
    void kill(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
        code_ = 128 + signal;
    }

    pid_t pid_ = 0;
    int code_ = -1;
};

// A base port whose TCP port, the next TCP port and the UDP port after are free now; 0 when
// none was found.
std::uint16_t freePortTriple() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                           getsockname(probe, reinterpret_cast<sockaddr*>(&a), &size) == 0;
        close(probe);
        const int base = ntohs(a.sin_port);
        if (!bound || base > 65533) continue;
        bool free = true;
        for (int k = 0; k < 3 && free; ++k) {
            const int s = socket(AF_INET, k == 2 ? SOCK_DGRAM : SOCK_STREAM, 0);
            sockaddr_in b = a;
            b.sin_port = htons(static_cast<std::uint16_t>(base + k));
            free = bind(s, reinterpret_cast<sockaddr*>(&b), sizeof b) == 0;
            close(s);
        }
        if (free) return static_cast<std::uint16_t>(base);
    }
    return 0;
}

// The server on free ports: the HTTP port it serves the master configuration at, once it has
// said it listens; 0 when it could not start.
std::uint16_t startServer(CChild& server, const std::string& content) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::uint16_t port = freePortTriple();
        if (port == 0) return 0;
        const std::string master = "127.0.0.1:" + std::to_string(port);
        int out[2];
        if (pipe(out) != 0) return 0;
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(ZYL_MPSERVER_PROGRAM, ZYL_MPSERVER_PROGRAM, master.c_str(), content.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        server.adopt(pid);
        // Its first line says it listens; another process that took a port meanwhile makes it end.
        std::string said;
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (said.find('\n') == std::string::npos && Clock::now() < until) {
            pollfd wait{out[0], POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0) continue;
            char buffer[256];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            said.append(buffer, static_cast<std::size_t>(n));
        }
        close(out[0]);
        if (said.rfind("zylmpserver: master at", 0) == 0) return port;
        server.end(SIGKILL, std::chrono::seconds(5));
    }
    return 0;
}

// The server's content: its own master configuration and message of the day, and METARs for
// the two valley airports that no weather of the program's own holds (a hard frost and an
// east wind), so the weather shows them only when it read the download.
constexpr const char* kFrostMetars = "{date}\nXZVA {stamp}Z 09030KT 9999 OVC012 M12/M15 Q0990\n"
                                     "XZKR {stamp}Z 09030KT 9999 OVC015 M12/M15 Q0990\n";

void prepareServerContent(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path built = fs::path(ZYL_MPSERVER_PROGRAM).parent_path() / "mpserver";
    fs::create_directories(folder);
    for (const char* file : {"zyl2-pc-english-backend.txt", "motd.txt"}) fs::copy_file(built / file, fs::path(folder) / file);
    std::ofstream(fs::path(folder) / "metar.txt", std::ios::binary) << kFrostMetars;
}

// A pilot's program folder: a copy of the built program's, the server its master host, and
// the greeting after the logon an alert for A, the message of the day for B.
void preparePilotFolder(const std::string& folder, char own, std::uint16_t masterPort) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const char* sub : {"data", "system", "art", "world", "UI", "models", "database", "metar"})
        if (fs::exists(fs::path(ZYL_PROGRAM_DIR) / sub))
            fs::copy(fs::path(ZYL_PROGRAM_DIR) / sub, fs::path(folder) / sub, fs::copy_options::recursive);
    const fs::path ini = fs::path(folder) / "system/zyl.ini";
    std::ifstream in(ini, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (own == 'A') {
        const std::string key = "\nautoShowMOTD=";
        if (const auto at = text.find(key); at != std::string::npos) text.replace(at + key.size(), 1, "0");
    }
    for (const auto& [key, value] : {std::pair{"gamePIXX", "640"}, {"gamePIXY", "480"}, {"useDirect3D", "0"}}) {
        const std::string line = std::string("\n") + key + "=";
        if (const auto at = text.find(line); at != std::string::npos) {
            const std::size_t from = at + line.size();
            text.replace(from, text.find_first_of("\r\n", from) - from, value);
        }
    }
    text += "\n[Network]\nmasterHost=127.0.0.1:" + std::to_string(masterPort) + "\n";
    std::ofstream(ini, std::ios::binary) << text;
}

std::string testProgram() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// This test program again, as pilot `own`: it runs this test alone, which flies the pilot.
pid_t startPilot(const std::string& program, char own, const std::string& meeting) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const char letter[2] = {own, 0};
    setenv(kPilotVariable, letter, 1);
    setenv(kMeetingVariable, meeting.c_str(), 1);
    // The parent's shard, filter, repeat and report are not the pilot's.
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "GTEST_REPEAT",
                             "GTEST_OUTPUT", "GTEST_SHUFFLE"})
        unsetenv(name);
    const std::string filter = std::string("--gtest_filter=") + kTestName;
    execl(program.c_str(), program.c_str(), filter.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

}  // namespace mpflight

TEST(MultiplayerProgram, TwoPilotsFlyTogetherThroughTheLocalServer) {
    using namespace mpflight;
    if (const char* own = std::getenv(kPilotVariable)) std::_Exit(flyAsPilot(own[0]));

    TempFolder meeting;
    prepareServerContent(meeting / "server");
    CChild server;
    const std::uint16_t port = startServer(server, meeting / "server");
    ASSERT_NE(port, 0) << "zylmpserver did not start on free ports";
    preparePilotFolder(meeting / "A", 'A', port);
    preparePilotFolder(meeting / "B", 'B', port);

    const std::string program = testProgram();
    CChild a(startPilot(program, 'A', meeting.path()));
    CChild b(startPilot(program, 'B', meeting.path()));
    const auto until = Clock::now() + std::chrono::seconds(600);
    while ((a.poll() == -1 || b.poll() == -1) && Clock::now() < until) {
        // A pilot that ended with a fault left no note of it: the other stops waiting for it.
        for (auto [pilot, own] : {std::pair{&a, 'A'}, std::pair{&b, 'B'}})
            if (pilot->poll() > 0) std::ofstream(meeting / (std::string(1, own) + ".notes"), std::ios::app) << "failed\n";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(a.end(SIGKILL, std::chrono::seconds(1)), 0) << "pilot A's failures (its report is above)";
    EXPECT_EQ(b.end(SIGKILL, std::chrono::seconds(1)), 0) << "pilot B's failures (its report is above)";
    EXPECT_EQ(server.end(SIGTERM, std::chrono::seconds(20)), 0) << "the server ends in order";
}
