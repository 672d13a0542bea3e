// A companion library for the tests: it keeps what it is handed, answers what the test asks
// through its Fixture* entries, and counts the acknowledgements. Built a second time with
// COMPANION_BASIC_ONLY, offering SetBasicInfo alone.
#include <cstring>

#include "core/sim/companion.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int stateCount = 0;
SCompanionState lastState;
#ifndef COMPANION_BASIC_ONLY
SCompanionTime wantedTime;
SCompanionWeather wantedWeather;
SCompanionChat pendingChat;
bool chatPending = false;
char lastSent[sizeof(SCompanionChat)] = {};
int lastSentKind = 0;
int clears[3] = {};  // time, weather, chat
int badSize = 0;     // the fills write this size instead of the record's
#endif

}  // namespace

EXPORT void SetBasicInfo(SCompanionState* state) {
    ++stateCount;
    std::memcpy(&lastState, state, sizeof lastState);
}

EXPORT int FixtureStateCount() { return stateCount; }
EXPORT void FixtureLastState(SCompanionState* out) { std::memcpy(out, &lastState, sizeof lastState); }

#ifndef COMPANION_BASIC_ONLY

EXPORT void GetDesiredTime(SCompanionTime* out, int size) {
    if (size != static_cast<int>(sizeof *out)) return;
    std::memcpy(out, &wantedTime, sizeof wantedTime);
    if (badSize) out->size = badSize;
}
EXPORT void ClearDesiredTime() {
    ++clears[0];
    wantedTime.valid = 0;
}
EXPORT void GetDesiredWeather(SCompanionWeather* out, int size) {
    if (size != static_cast<int>(sizeof *out)) return;
    std::memcpy(out, &wantedWeather, sizeof wantedWeather);
    if (badSize) out->size = badSize;
}
EXPORT void ClearDesiredWeather() {
    ++clears[1];
    wantedWeather.valid = 0;
}
EXPORT int SendChatMessage(SCompanionChat* line) {
    std::memcpy(lastSent, line->text, sizeof line->text);
    lastSentKind = line->kind;
    return 7;
}
EXPORT int GetChatMessage(SCompanionChat* out, int size) {
    if (size != static_cast<int>(sizeof *out) || !chatPending) return 0;
    std::memcpy(out, &pendingChat, sizeof pendingChat);
    if (badSize) out->size = badSize;
    return 1;
}
EXPORT void ClearChatMessage() {
    ++clears[2];
    chatPending = false;
}

EXPORT void FixtureWantTime(int month, int day, int year, int hour, int minute, int second) {
    wantedTime.size = sizeof wantedTime;
    wantedTime.valid = 1;
    wantedTime.month = static_cast<std::int8_t>(month);
    wantedTime.day = static_cast<std::int8_t>(day);
    wantedTime.year = static_cast<std::int16_t>(year);
    wantedTime.hour = static_cast<std::int8_t>(hour);
    wantedTime.minute = static_cast<std::int8_t>(minute);
    wantedTime.second = static_cast<std::int8_t>(second);
}
EXPORT void FixtureWantWeather() {
    wantedWeather.size = sizeof wantedWeather;
    wantedWeather.valid = 1;
    wantedWeather.windSpeed = 12;
}
// The text's bytes as they are, without an end when they fill the record.
EXPORT void FixtureDeliverChat(int kind, const char* bytes, int length) {
    std::memset(&pendingChat, 0, sizeof pendingChat);
    pendingChat.size = sizeof pendingChat;
    pendingChat.kind = static_cast<std::uint8_t>(kind);
    std::memcpy(pendingChat.text, bytes, static_cast<std::size_t>(length));
    chatPending = true;
}
EXPORT void FixtureFillWithSize(int size) { badSize = size; }
EXPORT const char* FixtureLastSent(int* kind) {
    *kind = lastSentKind;
    return lastSent;
}
EXPORT int FixtureClears(int which) { return clears[which]; }

#endif
