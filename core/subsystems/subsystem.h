// The base of aircraft subsystems, as far as the looped sounds tied to them need it.
#pragma once

class CSubsystem {
public:
    virtual ~CSubsystem() = default;
    // The subsystem's on/off state: 0 off, non-zero on.
    virtual int getState() const { return 0; }
};
