#pragma once
// Sound through Qt Multimedia. Each file gets one long-lived effect, loaded on
// its first play and kept, so a later click never waits on decoding. A new
// sound stops the one playing. Without an audio output everything is silent.
#include <QObject>
#include <QString>
#include <map>

#include "game/services.h"

class QSoundEffect;

class QtSoundPlayer : public QObject, public ISoundPlayer {
    Q_OBJECT
public:
    // True when the machine has an audio output.
    static bool detectAudioOutput();

    explicit QtSoundPlayer(bool audioOutput = detectAudioOutput(), QObject* parent = nullptr);
    ~QtSoundPlayer() override;

    // Starts the .wav at `path`, stopping the sound that plays; returns at once.
    // A missing file, or no audio output, plays nothing.
    void Play(const std::string& path) override;

    bool hasAudioOutput() const { return audioOutput_; }
    // The effect kept for `path`, or null.
    QSoundEffect* effectFor(const QString& path) const;
    // The effect started last, or null.
    QSoundEffect* current() const { return current_; }
    int loadedCount() const { return static_cast<int>(effects_.size()); }

private:
    bool audioOutput_;
    std::map<QString, QSoundEffect*> effects_;  // owned as children
    QSoundEffect* current_ = nullptr;
};
