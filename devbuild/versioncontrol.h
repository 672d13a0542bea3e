// Version control of shared files through a network folder (the share): "checkout.txt" there
// names who holds which file, "history\<name>.history" counts the check-ins. A local copy is
// writable exactly while its user holds it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

struct SCheckOutRecord {
    char fileName[260] = {};
    char userName[100] = {};
};

class CCheckOutList {
public:
    // Reads "name = user" lines from the start of the file. False, with the message shown,
    // for a corrupt list or a record named twice; the list is then empty.
    bool read(std::FILE* file);
    // Rewrites the file from its start and cuts it there. False (message shown) on failure.
    bool write(std::FILE* file) const;
    // Fatal for an index outside the list.
    void remove(int index);
    // False when a field does not fit its record.
    bool add(const char* fileName, const char* userName);
    // The record of the name (without regard to case), or -1.
    int find(const char* fileName) const;

    int count() const { return static_cast<int>(records_.size()); }
    const SCheckOutRecord& at(int index) const { return records_[static_cast<std::size_t>(index)]; }

private:
    std::vector<SCheckOutRecord> records_;
};

// The account the share's server is logged on with. Its password is never kept: an empty user
// (the default) runs as the current user; a logon as anyone else cannot be made here.
struct SVersionControlAccount {
    char userName[64] = {};
    char domain[64] = {};
};
extern SVersionControlAccount versionControlAccount;

// The wait between tries of a share's file held by someone else (milliseconds; tests shorten it).
extern int shareRetryMilliseconds;

// Opens a disk path with its folders created, locked as a Windows share denial would hold it
// (shared to read, alone to change), trying 10 times 0.5 s apart while someone else holds it.
// Modes: "rt"/"rb" read; "r+t" read and rewrite (created when missing); "at" append; "wb" new.
// The stream is unbuffered; null when it cannot be opened.
std::FILE* openSharedFile(const char* diskPath, const char* mode);

// Copies length bytes in blocks; over 51,200 bytes under a progress window. Empty on success,
// else "Error reading <source>" or "Error writing <target>" and the system's reason.
std::string copyFileData(std::FILE* source, std::FILE* target, const char* sourceName, const char* targetName,
                         std::int64_t length);

// One history line, and the highest revision of a history file's text (0 for none). A parse
// failure gives -1 with the 1-based record number in `badRecord`.
std::string historyLine(int revision, const std::tm& when, const char* user);
int currentRevision(const std::string& text, int& badRecord);

// The share's disk path of a name relative to the share ("a\b.pod" -> share/a/b.pod); empty
// for a name that would leave it.
std::string sharePath(const char* share, const char* name);

// The answers of a run of replace questions.
enum EYesAllNoNoAll : int { answerYes = 0, answerYesToAll = 1, answerNo = 2, answerNoToAll = 3, answerCancel = 4 };
// 1 yes, 0 no, -1 cancel; a "to all" answer repeats without asking.
int askYesAllNoNoAll(const char* question, int& state);

// Files a local copy and a network copy compare as the same when their times differ by
// at most this many seconds.
constexpr std::int64_t kSameTimeSeconds = 2;
