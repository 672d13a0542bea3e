// The settings file's variables as the plug-in host stores them.
#pragma once

// Where the settings file's whole-number variables live, as the program installs it; the
// silent one knows none, and the setting entries then store nothing.
class CHostSettings {
public:
    virtual ~CHostSettings() = default;
    // The variable kept under the key of the section ("SIM", "Graphics", ...); null for none.
    virtual int* settingVariable(const char* section, const char* key) { return nullptr; }
};

// Returns the previous store (null for the silent one); null puts the silent one back.
CHostSettings* setHostSettings(CHostSettings* settings);
CHostSettings& hostSettings();

// The file the profile entries (306 to 309) read and write.
inline constexpr const char* kHostSettingsFile = ".\\system\\zyl.ini";
