// Runs the built program from a copy of its folder as a user would: one instance at a time,
// and an orderly end on SIGTERM, however early it comes.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/temp_folder.h"

namespace {

// A copy of the built program folder for each test: the program keeps its lock file and
// writes its settings there, and what it says goes to "program.log" there, shown when the
// test fails.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path built = ZYL_PROGRAM_DIR;
        for (const char* sub : {"data", "system", "art", "world", "UI", "models", "database"})
            fs::copy(built / sub, folder / sub, fs::copy_options::recursive);
        for (const char* file : {"zyl2", "qeldx8tl.so", "qeldx8.so"}) {
            std::error_code linked;
            fs::create_hard_link(built / file, folder / file, linked);
            if (linked) fs::copy_file(built / file, folder / file);
        }
    }
    void TearDown() override {
        if (!HasFailure()) return;
        std::ifstream log(folder / "program.log");
        std::cerr << "the program said:\n" << log.rdbuf();
    }

    // Headless, or in a window of the X display where the renderer library draws.
    // `niceness` is added to the child's before it starts the program, and `errors` (a file
    // of the folder, when given) takes its standard error instead of the log.
    pid_t start(bool window = false, int niceness = 0, const std::string& errors = {}) const {
        const pid_t pid = fork();
        if (pid == 0) {
            if (niceness) setpriority(PRIO_PROCESS, 0, getpriority(PRIO_PROCESS, 0) + niceness);
            const int log = open((folder / "program.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (log >= 0) {
                dup2(log, 1);
                dup2(log, 2);
            }
            if (!errors.empty()) {
                const int fd = open((folder / errors).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd >= 0) dup2(fd, 2);
            }
            setenv("SDL_VIDEODRIVER", window ? "x11" : "dummy", 1);
            if (window) {
                setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
                // The GL driver's allocations outlive the renderer library it unloads at exit.
                setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            }
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ZYL_FRAME_LOG", frameLog.c_str(), 1);  // the frame count, written at the end
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    // Starts the program with SIGTERM blocked until it unblocks it itself, and sends SIGTERM
    // at once: the signal is pending from the program's first instruction, the earliest
    // moment a signal can reach it, whatever the timing of the machine.
    pid_t startAndTerminateAtOnce() const {
        sigset_t term, previous;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &term, &previous);
        const pid_t pid = start();
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if (pid > 0) kill(pid, SIGTERM);
        return pid;
    }

    // The frames the running program has reported so far (0 before its first report).
    int framesReported() const {
        std::ifstream report(frameLog);
        std::string word;
        int frames = 0;
        report >> word >> frames;
        return word == "frames" ? frames : 0;
    }

    // Waits until the program reports that many frames; false when it ends or the limit passes
    // first (it is then left to the caller, unreaped).
    bool waitForFrames(pid_t pid, int frames, std::chrono::seconds limit) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (framesReported() >= frames) return true;
            siginfo_t ended{};
            if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid)
                return framesReported() >= frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    TempFolder folder;
    const std::string program = folder / "zyl2";
    const std::string frameLog = folder / "frames.txt";
};

// Long enough for a cold start of the sanitizer build on a busy machine: only a failing run
// waits this long.
constexpr std::chrono::seconds kFramesLimit{120};

// Whether the process has its instance lock file open: the first thing it does after taking
// over the termination signals, long before its window exists.
bool holdsInstanceLock(pid_t pid) {
    std::error_code error;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.filename() == "Zylvane.lock") return true;
    }
    return false;
}

// The exit code, or -1 when the process did not end within the time.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// The exit code once it ends; a process still running after the time is killed (-1).
int endOrKill(pid_t pid, std::chrono::milliseconds limit) {
    const int code = waitFor(pid, limit);
    if (code == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return code;
}

TEST_F(Program, RunsAsOneInstanceAndEndsInOrderOnSigterm) {
    const pid_t first = start();
    ASSERT_GT(first, 0);
    // It flies: the headless frame loop reports its frames while it runs.
    EXPECT_TRUE(waitForFrames(first, 2, kFramesLimit)) << "no frames within " << kFramesLimit.count() << " s";

    const pid_t second = start();
    EXPECT_EQ(endOrKill(second, std::chrono::seconds(20)), 1);

    // Ended while it flies: it ends the flight in order and reports its frames.
    kill(first, SIGTERM);
    EXPECT_EQ(endOrKill(first, std::chrono::seconds(20)), 0);
    std::ifstream report(frameLog);
    std::string word;
    int frames = 0;
    report >> word >> frames;
    EXPECT_EQ(word, "frames");
    EXPECT_GE(frames, 2);
    // It flew the default flight: one vehicle, the user's, in physics mode.
    int vehicles = 0;
    std::string user, type, mode;
    report >> word >> vehicles >> user >> type >> mode;
    EXPECT_EQ(word, "vehicles");
    EXPECT_EQ(vehicles, 1);
    EXPECT_EQ(user, "user");
    EXPECT_EQ(type, "plan");
    EXPECT_EQ(mode, "physics");
}

// The nice value of each of the process's threads.
std::vector<int> threadNiceness(pid_t pid) {
    std::vector<int> values;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream stat(task.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // After the name in parentheses: the state, then the fields from the fourth on; the
        // nice value is the nineteenth field.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        for (int i = 3; i < 19 && fields >> field;) ++i;
        int nice = 0;
        if (fields >> nice) values.push_back(nice);
    }
    return values;
}

TEST_F(Program, NoThreadRunsAboveThePriorityItWasStartedWith) {
    const int mine = getpriority(PRIO_PROCESS, 0);
    const pid_t pid = start(false, 5);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(waitForFrames(pid, 2, kFramesLimit)) << "no frames within " << kFramesLimit.count() << " s";
    const std::vector<int> niceness = threadNiceness(pid);
    kill(pid, SIGTERM);
    EXPECT_EQ(endOrKill(pid, std::chrono::seconds(20)), 0);
    ASSERT_FALSE(niceness.empty());
    for (const int nice : niceness) EXPECT_GE(nice, mine + 5);
}

TEST_F(Program, ASecondCopyInTheSameFolderSaysOneIsRunning) {
    const pid_t first = start();
    ASSERT_GT(first, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!holdsInstanceLock(first) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const pid_t second = start(false, 0, "second.txt");
    EXPECT_EQ(endOrKill(second, std::chrono::seconds(20)), 1);
    kill(first, SIGTERM);
    EXPECT_EQ(endOrKill(first, std::chrono::seconds(20)), 0);
    std::ifstream said(folder / "second.txt");
    const std::string text((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Zylvane is already running from "), std::string::npos) << text;
}

TEST_F(Program, FliesInAWindowOfTheDisplayAndEndsInOrder) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    const pid_t pid = start(true);
    ASSERT_GT(pid, 0);
    // Software GL with a cold shader cache may take long for its first frames: they are
    // waited for, not a time.
    EXPECT_TRUE(waitForFrames(pid, 2, kFramesLimit)) << "no frames within " << kFramesLimit.count() << " s";
    kill(pid, SIGTERM);
    EXPECT_EQ(endOrKill(pid, std::chrono::seconds(20)), 0);
    EXPECT_GE(framesReported(), 2);
}

// How the other program lets the keyboard go.
enum class LetGo {
    byEnding,       // its window goes, and the keyboard to nobody
    toThePointer,  // the keys go to the window under the pointer
};

// The X server's focus set to the pointer root, through the X library SDL has loaded.
bool focusThePointerRoot(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11 || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    const auto setFocus = reinterpret_cast<int (*)(::Display*, ::Window, int, ::Time)>(dlsym(x11, "XSetInputFocus"));
    const auto sync = reinterpret_cast<int (*)(::Display*, int)>(dlsym(x11, "XSync"));
    if (!setFocus || !sync) return false;
    setFocus(info.info.x11.display, PointerRoot, RevertToPointerRoot, CurrentTime);
    sync(info.info.x11.display, False);
    return true;
}

// Another program on the display, in a child process: its small window in the screen's corner
// takes the keyboard when shown (without a window manager, SDL gives a window it shows the
// focus), gives way to the next window shown, takes the keyboard back `after` that, holds it
// for `hold`, lets it go and ends. The child is ready once its window has the focus; -1 when
// it could not make it.
pid_t startFocusTaker(std::chrono::milliseconds after, std::chrono::milliseconds hold, LetGo letGo) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(2);
        SDL_Window* window = SDL_CreateWindow("taker", 0, 0, 48, 48, SDL_WINDOW_SHOWN);
        if (!window) _exit(3);
        Uint32 lostAt = 0, tookAt = 0;
        for (;;) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type != SDL_WINDOWEVENT) continue;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && ready[1] >= 0) {
                    (void)!write(ready[1], "f", 1);
                    close(ready[1]);
                    ready[1] = -1;
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) lostAt = SDL_GetTicks();
            }
            if (lostAt && SDL_GetTicks() - lostAt >= static_cast<Uint32>(after.count())) {
                SDL_SetWindowInputFocus(window);
                lostAt = 0;
                tookAt = SDL_GetTicks();
            }
            if (tookAt && SDL_GetTicks() - tookAt >= static_cast<Uint32>(hold.count())) {
                if (letGo == LetGo::toThePointer && !focusThePointerRoot(window)) _exit(4);
                _exit(0);
            }
            SDL_Delay(5);
        }
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    char byte = 0;
    const bool focused = pid > 0 && poll(&wait, 1, 20000) == 1 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (pid > 0 && !focused) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Another program's window takes the keyboard from the program's window while the program
// starts, then lets it go: with no window manager to hand the keyboard on, the program takes it
// back (nobody has it, or the keys reach it under the pointer) and flies.
TEST_F(Program, FliesOnceAWindowThatTookTheKeyboardWhileItStartedLetsItGo) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    for (const LetGo letGo : {LetGo::byEnding, LetGo::toThePointer}) {
        SCOPED_TRACE(letGo == LetGo::byEnding ? "the other window goes" : "the pointer root takes the focus");
        const pid_t taker = startFocusTaker(std::chrono::milliseconds(600), std::chrono::seconds(2), letGo);
        ASSERT_GT(taker, 0);
        const pid_t pid = start(true);
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(waitForFrames(pid, 2, kFramesLimit)) << "no frames within " << kFramesLimit.count() << " s";
        kill(pid, SIGTERM);
        EXPECT_EQ(endOrKill(pid, std::chrono::seconds(20)), 0);
        EXPECT_EQ(endOrKill(taker, std::chrono::seconds(5)), 0);
        std::filesystem::remove(frameLog);
    }
}

TEST_F(Program, ASigtermEarlyInStartUpEndsInOrder) {
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!holdsInstanceLock(pid) && std::chrono::steady_clock::now() < end) sched_yield();
    kill(pid, SIGTERM);
    EXPECT_EQ(endOrKill(pid, std::chrono::seconds(20)), 0);
}

TEST_F(Program, ASigtermAtTheVeryStartStillEndsInOrder) {
    const pid_t pid = startAndTerminateAtOnce();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(endOrKill(pid, std::chrono::seconds(20)), 0);
}

}  // namespace

// A plug-in in "modules\pc" hears the program's life in order: its three entry points when it
// is scanned, the menus, the start of the situation, a begin-frame and an idle call each frame
// from the situation's second on, the end of the situation, and its kill.
TEST_F(Program, APluginHearsTheFlightInOrder) {
    std::filesystem::create_directories(folder / "modules/pc");
    std::filesystem::copy_file(std::string(ZYL_SDK_FIXTURE_DIR) + "/recorder.so", folder / "modules/pc/recorder.so");
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForFrames(pid, 4, kFramesLimit)) << "no frames within " << kFramesLimit.count() << " s";
    kill(pid, SIGTERM);
    EXPECT_EQ(endOrKill(pid, std::chrono::seconds(20)), 0);

    std::vector<std::string> calls;
    std::ifstream log(folder / "plugin.log");
    for (std::string line; std::getline(log, line);) {
        std::istringstream words(line);
        std::string library, routine;
        words >> library >> routine;
        for (const char* wanted : {"DLLInitPrivate", "DLLInit", "DLLGetSDKVersion", "DLLInitGlobalMenus",
                                   "DLLStartSituation", "DLLBeginFrame", "DLLIdle", "DLLEndSituation", "DLLKill"})
            if (routine == wanted) calls.push_back(routine);
    }
    // the world is reset before the flight is loaded into it
    const std::vector<std::string> opening = {"DLLInitPrivate",     "DLLInit",         "DLLGetSDKVersion",
                                              "DLLInitGlobalMenus", "DLLEndSituation", "DLLStartSituation"};
    ASSERT_GT(calls.size(), opening.size() + 2);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6), opening);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"DLLEndSituation", "DLLKill"}));
    // the frames: begin-frame then idle, pair after pair
    const std::vector<std::string> frames(calls.begin() + 6, calls.end() - 2);
    ASSERT_GE(frames.size(), 2u);
    ASSERT_EQ(frames.size() % 2, 0u);
    for (std::size_t i = 0; i < frames.size(); i += 2) {
        EXPECT_EQ(frames[i], "DLLBeginFrame") << i;
        EXPECT_EQ(frames[i + 1], "DLLIdle") << i;
    }
    // none in the situation's first frame
    EXPECT_LT(static_cast<int>(frames.size() / 2), framesReported());
}

// A plug-in calls the last host entries in the running program: light, skies, version,
// settings, damage, the card, objects in a box, winds, the frame buffer, file paths and data files.
TEST_F(Program, APluginReachesTheLastHostEntries) {
    std::filesystem::create_directories(folder / "modules/pc");
    std::filesystem::copy_file(std::string(ZYL_SDK_FIXTURE_DIR) + "/lastentries.so",
                               folder / "modules/pc/lastentries.so");
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForFrames(pid, 9, kFramesLimit)) << "no frames within " << kFramesLimit.count() << " s";
    kill(pid, SIGTERM);
    EXPECT_EQ(endOrKill(pid, std::chrono::seconds(20)), 0);

    std::map<std::string, std::string> results;
    std::ifstream log(folder / "lastentries.log");
    for (std::string line; std::getline(log, line);) {
        const std::size_t space = line.find(' ');
        if (space != std::string::npos) results[line.substr(0, space)] = line.substr(space + 1);
    }
    const std::map<std::string, std::string> expected = {
        {"GetAmbientLightMultiplier", "1.000"},
        {"SetAmbientLightMultiplier", "0.500"},
        {"GetDomeRGBSaturation", "0"},
        {"GetLightScalars", "0.50 1.00 0.50 0.25"},
        {"RandomlySwapSkies", "1 0"},
        {"SelectSkyModel", "1"},
        {"GetHostVersion", "2 0 1"},
        {"SetPFactor", "0"},
        {"SetDynamicScenery", "10"},
        {"ReadSettingInt", "250"},
        {"ReadSettingText", "3 250"},
        {"GetDeltaTime", "1"},
        {"UserNeedsRepair", "0"},
        {"ReportAllDamage", "0.000"},
        {"EpicAvailable", "0"},
        {"EpicSendQP", "0"},
        {"VisibleMoisture", "0 0"},
        {"CountObjectsInBox", "1"},
        {"CountObjectsInBoxSwapped", "0"},
        {"GetRadioFrequency", "1"},
        {"GetWindsAloft", "1"},
        {"GetFrameBufferInfo", "1 0"},
        {"GetFilePath", "1"},
        {"GetDataFileSize", "1 -1"},
        {"OpenDataFileMissing", "0 1"},
        {"ReadDataFile", "1 16 0"},
    };
    EXPECT_EQ(results, expected);
    std::ifstream settings(folder / "system/zyl.ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[LastEntries]\r\noffsetFeet=250"), std::string::npos) << "written back";
}

// With the sample plug-in beside the recorder, the world holds a second trainer 250 ft from
// the user's by the tenth frame of the plug-ins.
TEST_F(Program, TheSamplePluginParksASecondTrainerBesideTheUser) {
    std::filesystem::create_directories(folder / "modules/pc");
    std::filesystem::copy_file(std::string(ZYL_SDK_FIXTURE_DIR) + "/recorder.so", folder / "modules/pc/recorder.so");
    std::filesystem::copy_file(std::filesystem::path(ZYL_PROGRAM_DIR) / "modules/pc/zylramp.so",
                               folder / "modules/pc/zylramp.so");
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForFrames(pid, 14, kFramesLimit)) << "no frames within " << kFramesLimit.count() << " s";
    kill(pid, SIGTERM);
    EXPECT_EQ(endOrKill(pid, std::chrono::seconds(20)), 0);

    struct Listed {
        double latitude, longitude, altitude;
    };
    std::vector<Listed> planes;
    std::ifstream log(folder / "plugin.log");
    for (std::string line; std::getline(log, line);) {
        std::istringstream words(line);
        std::string library, routine, type;
        Listed at{};
        words >> library >> routine >> type >> at.latitude >> at.longitude >> at.altitude;
        if (routine == "GetObjects" && type == "plan") planes.push_back(at);
    }
    ASSERT_EQ(planes.size(), 2u);
    // arc-seconds to feet on the sample world's latitude
    constexpr double kFeetPerArcSecond = 6076.11549 / 60.0;
    const double pi = std::acos(-1.0);
    const double north = (planes[1].latitude - planes[0].latitude) * kFeetPerArcSecond;
    const double east = (planes[1].longitude - planes[0].longitude) * kFeetPerArcSecond *
                        std::cos(planes[0].latitude / 3600.0 * pi / 180.0);
    EXPECT_NEAR(std::hypot(north, east), 250.0, 5.0);
}

// A fault in the second plug-in's idle call ends the program through the fatal-error routine,
// which names the library and the routine.
TEST_F(Program, AFaultingPluginEndsTheProgramNamingIt) {
    std::filesystem::create_directories(folder / "modules/pc");
    std::filesystem::copy_file(std::string(ZYL_SDK_FIXTURE_DIR) + "/recorder.so", folder / "modules/pc/a.so");
    std::filesystem::copy_file(std::string(ZYL_SDK_FIXTURE_DIR) + "/nullwriter.so", folder / "modules/pc/crash.so");
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(endOrKill(pid, kFramesLimit), 1);
    std::ifstream report(folder / "gtfo.txt");
    const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Fatal error caused by .DLL \"modules\\pc\\crash.so\" in DLLIdle routine."), std::string::npos)
        << text;
}
