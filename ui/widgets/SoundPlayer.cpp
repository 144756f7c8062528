/*
 * Plays one sound file synchronously by running a local event loop until playback stops, loading
 * fails, or the GuardMs timer fires.
 */
#include "ui/widgets/SoundPlayer.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

bool SoundPlayer::playToEnd(const QString& path)
{
    if (!QFileInfo::exists(path) || QMediaDevices::audioOutputs().isEmpty())
        return false;
    QSoundEffect effect;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect.isPlaying())
            loop.quit();
    });
    // setSource loads asynchronously, so play() is started only once the status reaches Ready.
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect.status() == QSoundEffect::Error)
            loop.quit();
        else if (effect.status() == QSoundEffect::Ready)
            effect.play();
    });
    effect.setSource(QUrl::fromLocalFile(path));
    guard.start(GuardMs);
    loop.exec();
    // A guard that is still running means the loop ended before GuardMs passed.
    return !guard.isActive() ? false : true;
}
