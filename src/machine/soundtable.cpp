/*
 * Loads the numbered WAVE clips from the program's Qt resources. SoundClips keeps clips 101 to 118
 * in an array indexed from kFirstClip, and loads the click clip into a buffer the caller owns. The
 * play and loop helpers ignore empty buffers, so a missing clip is silent.
 */
#include "machine/soundtable.h"

#include <QResource>

#include "platform/sounddevice.h"

QByteArray loadClipResource(int clip)
{
    const QResource res(QStringLiteral(":/WAVE/RESOURCE_ID_") + QString::number(clip));
    if (!res.isValid())
        return {};
    // The clips are stored raw in the program: use their bytes where they
    // lie rather than copy megabytes at every start.
    if (res.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(res.data()), res.size());
    // A compressed resource has to be unpacked into a buffer of its own.
    return res.uncompressedData();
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
    // A number outside 101..118 gets a shared empty buffer, which the play helpers ignore.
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
