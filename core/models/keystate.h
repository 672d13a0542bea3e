// The keyboard state object of the content tools and the shell: held keys and key presses
// from the keyboard layer's key-down table, and typed characters from its key ring.
#pragma once

class CKey {
public:
    virtual ~CKey() = default;
    // The key-down entry of a scan code (extended keys are 256 + code).
    virtual int isDown(int scanCode);
    // The entry, which is then cleared, so a press is taken once.
    virtual int takeDown(int scanCode);
    // Empties the typed-key ring.
    virtual void flush();
};

// The one instance, alive for the whole run.
extern CKey* keyState;

signed char getKey();
signed char getKeyUpper();
bool isEitherControlDown();
bool isEitherAltDown();
