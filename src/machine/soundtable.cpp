#include "machine/soundtable.h"

#include <QFile>

#include "platform/sounddevice.h"

QByteArray loadClipResource(int clip)
{
    QFile f(QStringLiteral(":/WAVE/RESOURCE_ID_") + QString::number(clip));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void SoundClips::load(QByteArray& clickSound)
{
    for (int n = kFirstClip; n <= kLastTableClip; ++n)
        clips_[static_cast<size_t>(n - kFirstClip)] = loadClipResource(n);
    clickSound = loadClipResource(kClickClip);
}

const QByteArray& SoundClips::clip(int n) const
{
    static const QByteArray none;
    if (n < kFirstClip || n > kLastTableClip)
        return none;
    return clips_[static_cast<size_t>(n - kFirstClip)];
}

void playSound(SoundDevice& device, const QByteArray& clip)
{
    if (!clip.isEmpty())
        device.play(clip);
}

void loopSound(SoundDevice& device, const QByteArray& clip)
{
    if (!clip.isEmpty())
        device.loop(clip);
}
