// The vehicles as the shell sees them so far.
#pragma once

class CVehicle {
public:
    virtual ~CVehicle();
    // Takes over the global options after the settings file was read.
    virtual void applyOptions();
};

// The user's vehicle, null while there is none.
CVehicle* userVehicle();
