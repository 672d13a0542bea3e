// Speech output: optional text-to-speech, silently absent when the host has no voice.
#pragma once
#include <string>

// The host's synthesiser; tests put in a fake one.
class CSpeechEngine {
public:
    virtual ~CSpeechEngine() = default;
    virtual bool start() = 0;
    virtual void stop() = 0;
    // Queues a Windows-1252 text; returns at once.
    virtual bool speak(const std::string& text) = 0;
};
// Null puts back the host's engine.
void setSpeechEngine(CSpeechEngine* engine);

constexpr int kSpeechFailed = static_cast<int>(0x80004005u);  // the engine refused the text
constexpr int kMaxSpokenText = 1023;

void speechInit();
void speechKill();
// 0 without speech; else the engine's answer: 0 when the text was queued, kSpeechFailed not.
int speakText(const char* text);
int isSpeechAvailable();
