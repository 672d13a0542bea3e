// What the object framework asks of the program above it: the alert window through which it
// tells the user something, the classes plug-in libraries registered, and the built-in rows and
// init functions a new class registry (CZylInstance) registers. The program fills it; until
// then alerts go to standard error, unknown pairs create nothing and the registry starts empty.
#pragma once
#include <cstdint>
#include <span>

class CStreamableObject;
struct SRegistrationRow;
using InitKillFunction = void (*)();

class CObjectWorld {
public:
    virtual ~CObjectWorld() = default;

    virtual void showAlert(const char* text);
    // An object of a class that a plug-in library registered under the pair; null when none did.
    virtual CStreamableObject* createPluginObject(std::uint32_t category, std::uint32_t classTag) {
        (void)category, (void)classTag;
        return nullptr;
    }
    virtual std::span<const SRegistrationRow> builtInRegistrations() { return {}; }
    virtual std::span<const InitKillFunction> builtInInitFunctions() { return {}; }
};

// Returns the previous world; null puts the silent one back.
CObjectWorld* setObjectWorld(CObjectWorld* world);
CObjectWorld& objectWorld();
