#pragma once
// Plays a WAV file and returns when it has ended. Without an audio device, or without the
// file, it returns at once: QSoundEffect never reports the end when there is no device.
#include <QString>

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // True when the sound was played to its end.
    virtual bool playToEnd(const QString& path);
    static constexpr int GuardMs = 4000; // the longest a sound may hold the program
};
