// The settings file's variables as the plug-in host stores them.
#pragma once

// The address of the whole-number variable the settings file keeps under the key of the
// section ("SIM", "Graphics", ...); null when there is none. The program installs it; while
// it is null the setting entries store nothing.
extern int* (*hostSettingVariable)(const char* section, const char* key);

// The file the profile entries (306 to 309) read and write.
inline constexpr const char* kHostSettingsFile = ".\\system\\zyl.ini";
