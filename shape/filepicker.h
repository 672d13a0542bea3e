// The editor toolkit's file choosers and the fillers that put matching file names into lists.
#pragma once
#include <cstdint>

class CPickList;
class CStrList;

// True when the whole name matches: '*' any run (the empty one too), '?' exactly one
// character, others equal (in lower case unless caseSensitive).
bool matchWildcard(const char* pattern, const char* name, int caseSensitive);

// The files of folder (null or empty: the current one) matching pattern, from the mounted pods
// and the disk together, as a pick list; the bare name.ext chosen goes into name (cut to
// nameSize). Flags bit 0: preselect the row named by name. 0 when cancelled or when nothing
// matches (after the error box "No files found").
int chooseFile(const char* title, const char* folder, const char* pattern, char* name, int nameSize, int flags);
template <int N>
int chooseFile(const char* title, const char* folder, const char* pattern, char (&name)[N], int flags) {
    return chooseFile(title, folder, pattern, name, N, flags);
}
// A small browser over the folders below the program folder; the chosen file's path goes into
// path (cut to pathSize). A null pattern means "*.*". Flags bit 0: start in the folder of the
// given path, its file selected.
int browseFile(const char* title, const char* pattern, char* path, int pathSize, int flags);

// The chooser's rows (name, extension, size, date, pod) for folder\pattern.
void addMatchingFiles(CPickList& list, const char* folder, const char* pattern);
// One row at its sorted place, unless a row of that name.ext is there already.
void addFileEntry(CPickList& list, const char* fileName, const char* podPath, std::int32_t size,
                  std::int32_t time);
// The name.ext of each matching pod member and disk file, each name once.
void addFileNames(CStrList& list, const char* folder, const char* pattern);
// The full path of each matching disk file in the folder.
void addFilePaths(CStrList& list, const char* folderPath, const char* pattern);
// A row's name.ext: its first two columns joined.
void rowFileName(const char* row, char* out, int outSize);
