/*
 * Plays sound files through Qt effects cached by path. Play finds or creates the effect for a
 * file, stops the effect started before it and restarts its own. The destructor waits about two
 * seconds at most for effects still loading, then stops them all. The effects are children of the
 * player, so they go with it.
 */
#include "app/services/qt_sound_player.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

bool QtSoundPlayer::detectAudioOutput() { return !QMediaDevices::audioOutputs().isEmpty(); }

QtSoundPlayer::QtSoundPlayer(bool audioOutput, QObject* parent) : QObject(parent), audioOutput_(audioOutput) {}

// An effect destroyed while its file is still being decoded leaves Qt's
// loading thread running into process exit; let pending loads finish first.
QtSoundPlayer::~QtSoundPlayer() {
    const auto loading = [this] {
        for (const auto& [file, effect] : effects_)
            if (effect->status() == QSoundEffect::Loading) return true;
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    // Polls every 2 ms and gives up after about 2000 ms, so a load that never ends does not hold
    // shutdown for long.
    while (loading() && clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(2);
    }
    for (const auto& [file, effect] : effects_) effect->stop();
}

QSoundEffect* QtSoundPlayer::effectFor(const QString& path) const {
    const auto it = effects_.find(path);
    return it == effects_.end() ? nullptr : it->second;
}

void QtSoundPlayer::Play(const std::string& path) {
    if (!audioOutput_) return;
    const QString file = QString::fromStdString(path);
    QSoundEffect* effect = effectFor(file);
    if (!effect) {
        // A path that is not a regular file gets no effect, so it is looked for on disk again at
        // each play.
        if (!QFileInfo(file).isFile()) return;
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(file));
        effects_.emplace(file, effect);
    }
    // Only one sound plays at a time: the effect started last is stopped when a different one
    // begins.
    if (current_ && current_ != effect) current_->stop();
    // The effect is stopped before play, so a repeat of the same sound starts again from its
    // beginning.
    effect->stop();
    effect->play();  // plays as soon as the file is loaded
    current_ = effect;
}
