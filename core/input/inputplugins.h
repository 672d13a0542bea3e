// What the keyboard control and the EPIC card ask of the plug-ins, which live above the input:
// each key press (code the key code's low 16 bits, modifiers its modifier nibble, the code
// shifted right by 16) and each card event (its type and the bytes from byte 2 on). The
// program's plug-in host fills it; until then no plug-in is loaded, so none hears or takes
// anything.
#pragma once
#include <cstdint>

class CInputPlugins {
public:
    virtual ~CInputPlugins() = default;

    // Offers the press to every plug-in.
    virtual void keyPressed(std::uint32_t code, std::uint32_t modifiers) { (void)code, (void)modifiers; }
    // Non-zero when a plug-in takes the key.
    virtual int keyIntercept(std::uint32_t code, std::uint32_t modifiers) {
        (void)code, (void)modifiers;
        return 0;
    }
    virtual void epicEvent(std::uint8_t type, const std::uint8_t* data, int length) {
        (void)type, (void)data, (void)length;
    }
};

// Returns the previous plug-ins; null puts the silent ones back.
CInputPlugins* setInputPlugins(CInputPlugins* plugins);
CInputPlugins& inputPlugins();
