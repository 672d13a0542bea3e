// Text-to-speech over espeak-ng: texts are synthesised on espeak-ng's own thread and the
// samples it hands back are queued to an SDL audio device, so speaking never blocks.
#pragma once
#include <string>

namespace platform {

// Starts the synthesiser and opens the audio device; false (and nothing left open) when
// there is no voice data or no audio device.
bool startSpeech();
void stopSpeech();
bool isSpeechStarted();
// Queues a Windows-1252 text for speaking and returns at once; false when not started or
// the synthesiser refuses it.
bool speak(const std::string& text);

// Windows-1252 bytes as UTF-8.
std::string windows1252ToUtf8(const std::string& text);

}  // namespace platform
