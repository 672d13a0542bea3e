// Sectioned settings files ("[section]" lines followed by "key=value" lines) read and
// written with the standard library, for the settings files other than zyl.ini. Sections
// and keys are compared with case, over whole lines; lines are not trimmed.
#pragma once

// Copies the value of the key into the zero-filled buffer (at most size - 1 characters)
// and returns 1. After the section line the search runs to the end of the file, so a key
// that only a later section holds is found too. When the file, section or key is missing
// the default is copied when it fits and 1 is returned, else 0.
int readProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size,
                      const char* path);

// Writes key=value into the section, creating the file and the section as needed. Only the
// named section is searched for the key; a new key goes right after the section line and
// a new section at the end of the file. An unchanged value writes nothing. The file is
// replaced atomically through a temporary file beside it. Returns 0 when the file cannot
// be written.
int writeProfileString(const char* section, const char* key, const char* value, const char* path);

// A settings file name and a current section with typed reads and writes.
class CIniFile {
public:
    CIniFile(const char* path, const char* section);  // either may be null
    virtual ~CIniFile();

    // The buffer's content is the default and receives the value.
    virtual int getString(const char* key, char* buffer, int size);
    virtual int setString(const char* key, const char* value);

    // Each returns the number of fields converted (sscanf's count); a missing key leaves
    // the value as it was.
    int getInt(const char* key, int& value);
    int getFloat(const char* key, float& value);
    int setInt(const char* key, int value);
    int setFloat(const char* key, float value);

    const char* path() const { return path_; }
    const char* section() const { return section_; }

private:
    char path_[256];
    char section_[256];
};
