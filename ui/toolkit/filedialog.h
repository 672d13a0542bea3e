// The toolkit's own open and save dialogs ("OpenFile.win"): the names of one folder that
// match the extensions, the folder's path as a popup of its parts, a name typed or picked
// from the list. The dialog checks the choice and stays open on a refusal; its owner reads
// `resultId` and asks for the chosen path, then deletes it.
#pragma once
#include <cstdint>

#include "support/dslist.h"
#include "support/stringsb.h"
#include "ui/toolkit/dialogs.h"

// Orders strings without regard to case.
class CSortStringsFilter : public DSFilter {
public:
    int compare(void* a, void* b) override;
};

class CFileDialog : public CDialog {
public:
    // The folder is relative to the program folder, its last level ended by a backslash
    // ("Saved Simulations\"); an extension is given with or without its point. With a list
    // the dialog refers to the caller's strings, which must outlive it.
    CFileDialog(const char* title, StringList* extensionList, const char* initialName, const char* folder,
                bool createFolder, bool listNow, bool mustExist);
    CFileDialog(const char* title, const char* extension, const char* initialName, const char* folder,
                bool createFolder, bool listNow, bool mustExist);
    ~CFileDialog() override;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // Fills the path popup and the list of the folder's matching files.
    void fill(const char* folder, bool createFolder);
    // The chosen file as a program-folder path ("Saved Simulations\flight.SIT") once the
    // dialog was accepted; else empty.
    void getChosenPath(StringSB& out);
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    StringList pathParts;
    StringList extensions;
    std::uint8_t listNow = 0;
    std::uint8_t mustExist = 0;

protected:
    // A null or empty title takes the default; the accepting button reads its text.
    void setLabels(const char* title, const char* defaultTitle, const char* buttonText);

private:
    void setUp(const char* title, const char* initialName, const char* folder, bool createFolder);
    // The name the path ends in: typed, else the selected row's.
    StringSB chosenName();
    // The path parts, each ended by a backslash.
    StringSB folderPath();
    // The name in the folder, with the first extension when it has none of its own.
    StringSB pathOf(const StringSB& name);
    // Accepts the dialog, or refuses the choice with an alert and stays open.
    void accept();
};

class COpenFile : public CFileDialog {
public:
    // A null or empty title reads "Open File"; the accepting button "Open".
    COpenFile(const char* title, StringList* extensionList, const char* initialName, const char* folder,
              bool createFolder, bool listNow, bool mustExist);
    COpenFile(const char* title, const char* extension, const char* initialName, const char* folder,
              bool createFolder, bool listNow, bool mustExist);
    ~COpenFile() override = default;
};

class CSaveFile : public CFileDialog {
public:
    // A null or empty title reads "Save File"; the accepting button "Save".
    CSaveFile(const char* title, StringList* extensionList, const char* initialName, const char* folder,
              bool createFolder, bool listNow, bool mustExist);
    CSaveFile(const char* title, const char* extension, const char* initialName, const char* folder,
              bool createFolder, bool listNow, bool mustExist);
    ~CSaveFile() override = default;
};
