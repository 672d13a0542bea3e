// The S3D text model as the model tools read it: a cursor over its lines and a reader of the
// comma-separated numbers its lines hold, read the way the C library's formatted input reads
// them (blanks before a number are skipped, a comma must follow the number directly).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class CS3DLines {
public:
    // The whole file by its path relative to the program folder; false when it cannot be read.
    bool openPath(const char* path);
    // folder\name through the file lookup (a pod member or a disk file).
    bool open(const char* folder, const char* name);
    void setText(std::string text);

    // The next line without its line end; false at the end of the text.
    bool next(std::string_view& line);
    // Skips up to count lines (fewer at the end of the text; none for a negative count).
    void skip(std::int64_t count);
    std::size_t size() const { return text_.size(); }

private:
    std::string text_;
    std::size_t at_ = 0;
};

// Reads fields from the start of line as pattern says: 'd' an integer, 'f' a float, any other
// character must stand in the line as it is. Integers go to ints and floats to floats, in
// order. Returns the count of numbers read before the first mismatch.
int scanS3DFields(std::string_view line, const char* pattern, int* ints, float* floats);

// The name between double quotes after a part line's four integers, and those integers; a
// blank before the opening quote is allowed when blankBeforeQuote. False when a field is
// missing or the name is empty.
bool scanS3DPartLine(std::string_view line, bool blankBeforeQuote, int integers[4], std::string& name);

// An extension header: a word, blanks and a line count.
bool scanS3DExtensionHeader(std::string_view line, std::string& name, int& lineCount);

// Names compared without regard to case.
bool sameS3DName(std::string_view a, std::string_view b);
