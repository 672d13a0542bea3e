// Test support: scripted file-manager screens, installed for the life of the object. Every
// text shown is logged with its kind; questions take their answers from queues and answer
// cancelled (No, -1, Esc) once a queue is empty.
#pragma once
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/base/podset.h"
#include "shape/filemanager.h"
#include "shape/strlist.h"
#include "support/testing/fatal_testing.h"

// Stands in for the file manager's dialogs so that a test can run its commands unattended. The
// constructor installs the object through setFileManagerScreens and keeps the screens it replaced,
// which the destructor puts back, so nested objects must end in reverse order. Each call first
// logs a prefixed line, then questions take the front answer of their queue, and the test reads
// the log and the recorded pick lists afterwards. Answers must be queued in the order the
// questions come, since one queue can serve several kinds of question.
class ScriptedScreens : public CFileManagerScreens {
public:
    ScriptedScreens() : previous_(setFileManagerScreens(this)) {}
    ~ScriptedScreens() override { setFileManagerScreens(previous_); }
    ScriptedScreens(const ScriptedScreens&) = delete;
    ScriptedScreens& operator=(const ScriptedScreens&) = delete;

    void showError(const char* text) override { log.push_back(std::string("error: ") + text); }
    void showWarning(const char* text) override { log.push_back(std::string("warning: ") + text); }
    void showMessage(const char* text) override { log.push_back(std::string("message: ") + text); }
    void showStatus(const char* text) override { log.push_back(std::string("status: ") + text); }
    bool askYesNo(const char* text) override {
        log.push_back(std::string("yesno: ") + text);
        return take(yesNo, false);
    }
    int askYesAllCancel(const char* text) override {
        log.push_back(std::string("replace: ") + text);
        return take(replaceAnswers, -1);
    }
    bool inputString(const char* title, char* text, int maxChars) override {
        log.push_back(std::string("entry: ") + title);
        std::optional<std::string> answer = take(entries, std::optional<std::string>());
        if (!answer) return false;
        // maxChars does not count the terminating zero, hence the extra one: with maxChars 8 up to
        // nine bytes are written. A longer answer is cut.
        std::snprintf(text, static_cast<std::size_t>(maxChars) + 1, "%s", answer->c_str());
        return true;
    }
    bool askFileName(const char* title, char* name, std::size_t capacity, const char* extension) override {
        log.push_back(std::string("filename: ") + title + " " + extension);
        std::optional<std::string> answer = take(entries, std::optional<std::string>());
        if (!answer) return false;
        // Here capacity is the whole buffer, terminator included, unlike maxChars in inputString.
        // Both questions draw from entries.
        std::snprintf(name, capacity, "%s", answer->c_str());
        return true;
    }
    // Shares the numbers queue with inputNumber and drops the fraction, so a queued 2.9 gives 2.
    // The range limits are ignored: a test can answer outside them.
    bool inputInteger(const char* title, std::int32_t& value, std::int32_t, std::int32_t) override {
        log.push_back(std::string("integer: ") + title);
        std::optional<double> answer = take(numbers, std::optional<double>());
        if (!answer) return false;
        value = static_cast<std::int32_t>(*answer);
        return true;
    }
    bool inputNumber(const char* title, double& value, double, double) override {
        log.push_back(std::string("number: ") + title);
        std::optional<double> answer = take(numbers, std::optional<double>());
        if (!answer) return false;
        value = *answer;
        return true;
    }
    // Takes no answer from a queue: browsing is logged and then cancelled.
    bool browseFile(const char*, const char* title, char*, std::size_t) override {
        log.push_back(std::string("browse: ") + title);
        return false;
    }
    int pick(CPickList& list, const char* title, int startRow, int) override {
        log.push_back(std::string("pick: ") + title);
        // The rows are copied as text now, so a test can still check them after the command has
        // changed or destroyed the list.
        std::vector<std::string> rows;
        std::vector<bool> enabled;
        for (int i = 0; i < list.count(); ++i) {
            rows.emplace_back(list.get(i));
            enabled.push_back(list.isItemEnabled(i) != 0);
        }
        pickRows.push_back(rows);
        pickEnabled.push_back(enabled);
        pickStarts.push_back(startRow);
        return take(picks, -1);
    }
    void openPercentageWindow(const char* title) override { log.push_back(std::string("progress: ") + title); }
    void closeWindow() override { log.push_back("close"); }

    // The logged texts that start with the prefix.
    std::vector<std::string> shown(const std::string& prefix) const {
        // The prefix is cut off the results: shown("error: ") gives the bare error texts in the
        // order they appeared.
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l.substr(prefix.size()));
        return out;
    }

    std::vector<std::string> log;
    std::deque<bool> yesNo;
    std::deque<int> replaceAnswers;
    // An empty optional in the queue is a scripted cancel, which lets a test cancel one question
    // and still answer the next.
    std::deque<std::optional<std::string>> entries;
    std::deque<std::optional<double>> numbers;
    std::deque<int> picks;
    std::vector<std::vector<std::string>> pickRows;
    std::vector<std::vector<bool>> pickEnabled;
    std::vector<int> pickStarts;

private:
    // Removes and returns the front answer, or gives otherwise when the queue has run out.
    template <typename T>
    static T take(std::deque<T>& queue, T otherwise) {
        if (queue.empty()) return otherwise;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
    CFileManagerScreens* previous_;
};

// A folder of its own made current, the scripted screens, the default build settings, a
// known user name and no pod table (as during the menu's builds); all put back at the end.
struct FileManagerFolder {
    // Members are destroyed in reverse order, so the current folder is put back before the
    // temporary one goes. The saved values are initialised before the constructor body overwrites
    // their sources.
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    ScriptedScreens screens;
    std::string savedUser = fileManagerUserName;
    CZylPod* savedPods = podSet;
    FileManagerFolder() {
        podSet = nullptr;
        resetBuildSettings();
        std::snprintf(fileManagerUserName, sizeof fileManagerUserName, "%s", "tester");
    }
    // Runs before the members are destroyed, so the scripted screens are still installed while the
    // globals are restored.
    ~FileManagerFolder() {
        podSet = savedPods;
        resetBuildSettings();
        std::snprintf(fileManagerUserName, sizeof fileManagerUserName, "%s", savedUser.c_str());
    }
    void write(const std::string& path, const std::string& bytes) const { folder.write(path, bytes); }
    std::string read(const std::string& path) const { return folder.read(path); }
};
