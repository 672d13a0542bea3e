/*
 * Turns window key messages into queued records and hands the presses on once a frame.
 * keyMessageHook and poll share keyQueue: the hook folds scan code and held modifiers into one
 * code, and a character message fills in a press queued before it. Held-key queries go round the
 * queue, to the key manager for the binding and to the key-down table for the state.
 */
#include "core/input/keyboard.h"

#include "core/input/dllkeys.h"
#include "core/input/keys.h"
#include "support/tag.h"
#include "wincore/winmain.h"

SKeyQueue keyQueue;

namespace {

void enqueue(std::uint8_t down, std::uint32_t code) {
    if (keyQueue.count >= SKeyQueue::kCapacity) return;
    SKeyEvent& record = keyQueue.records[keyQueue.count++];
    record.down = down;
    record.ch = 0;
    record.code = code;
}

}  // namespace

int keyMessageHook(platform::WindowHandle, std::uint32_t message, platform::WParam first, platform::LParam second) {
    namespace msg = platform::msg;
    constexpr std::uint32_t deadCharacter = 0x0103;
    if (!keyboardEnabled) return 0;
    if (message != msg::keyDown && message != msg::keyUp && message != msg::character && message != deadCharacter &&
        message != msg::sysKeyDown && message != msg::sysKeyUp)
        return 0;

    // The scan code starts at bit 16 of the second parameter, with the extended flag just above
    // its eight bits. Under mask 0x7F the extended Up key, 0x148, becomes 0x48. Modifiers sit
    // above bit 15, so Shift with A gives 0x4001E.
    const std::uint32_t code =
        ((static_cast<std::uint32_t>(second) >> 16) & static_cast<std::uint32_t>(keyCodeMask)) | heldModifiers();

    if (message == msg::keyDown || message == msg::sysKeyDown) {
        enqueue(1, code);
    } else if (message == msg::keyUp || message == msg::sysKeyUp) {
        enqueue(0, code);
    } else {
        // The character belongs to the newest press of the same code.
        for (int i = keyQueue.count - 1; i >= 0; --i) {
            SKeyEvent& record = keyQueue.records[i];
            if (record.down && record.code == code) {
                record.ch = static_cast<std::uint8_t>(first & 0xFF);
                return 0;
            }
        }
        // No press has this code, for instance because a modifier changed in between, so the
        // message gets a press record whose character stays 0.
        enqueue(1, code);
    }
    return 0;
}

CKeyboardControl::CKeyboardControl() : CControl(makeTag("keyb")) {}

int CKeyboardControl::isKeyDown(const CZylKey* key) { return key ? isKeyCodeDown(key->code()) : 0; }

int CKeyboardControl::isCommandDown(std::uint32_t id) { return isKeyDown(keyManager->findKey(id)); }

void CKeyboardControl::releaseCommand(std::uint32_t id) {
    if (const CZylKey* key = keyManager->findKey(id)) releaseKeyCode(key->code());
}

void CKeyboardControl::poll() {
    if (!controlEventManager) return;
    // Dispatch from a copy: a callback that pumps messages must not move the queue under us.
    const SKeyQueue pending = keyQueue;
    for (int i = 0; i < pending.count; ++i) {
        const SKeyEvent& record = pending.records[i];
        if (!record.down) continue;
        const std::uint32_t code = record.code & 0xFFFF;
        const std::uint32_t modifiers = (record.code >> 16) & 0xF;
        dllKeyPressed(code, modifiers);
        if (dllKeyIntercept(code, modifiers)) continue;
        // Tested again for each press, since plug-ins and callbacks run inside this loop.
        if (!controlEventManager) break;
        controlEventManager->dispatchKey(record.code, static_cast<char>(record.ch));
    }
    keyQueue.count = 0;
}

void CKeyboardControl::load() { keyManager->load("system\\default.key"); }

bool CKeyboardControl::isAvailable() { return true; }
