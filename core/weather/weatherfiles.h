// METAR collection files as weather services publish them: reports grouped under date lines
// ("2002/12/15 18:53"), each report a line that indented lines continue.
#pragma once

#include <cstddef>
#include <cstdint>

class CInStream;

inline constexpr std::size_t kMetarWordSize = 257;      // 256 characters and the NUL
inline constexpr std::size_t kMetarReportSize = 8096;   // 8,095 characters and the NUL
inline constexpr int kMostMetarContinuationLines = 50000;

// Skips white space and returns the next word, at most 256 characters (a longer word is
// returned 256 characters at a time); an empty word at the end of the file.
void readWord(CInStream& file, char (&word)[kMetarWordSize]);

// The reports of a collection file one at a time, each with the date and time of the last
// date line before it (none before the first: year 0).
class CMetarReportReader {
public:
    explicit CMetarReportReader(CInStream& file) : file_(file) {}
    CMetarReportReader(const CMetarReportReader&) = delete;
    CMetarReportReader& operator=(const CMetarReportReader&) = delete;

    // The next report; false at the end of the file, or when a report runs on over 50,000
    // continuation lines (overlong() then tells).
    bool next();
    // The report's words on one line, cut at 8,095 characters; writable for the decoder.
    char* text() { return report_; }
    bool overlong() const { return overlong_; }

    std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;

private:
    void append(const char* text);
    // The rest of the line and its end; at most 255 characters kept, the others dropped.
    void readLineRest(char (&line)[256]);

    CInStream& file_;
    char report_[kMetarReportSize] = {};
    std::size_t length_ = 0;
    bool overlong_ = false;
};
