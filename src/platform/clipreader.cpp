/*
 * Reads the data chunk of a WAVE held in memory as a read-only QIODevice, from dataOffset for
 * dataBytes. A looping reader wraps back to the chunk's start, reports size 0 and always has
 * qint32-maximum bytes available, so a reader never finds it exhausted.
 */
#include "platform/clipreader.h"

#include <cstring>
#include <limits>

ClipReader::ClipReader(const QByteArray& wave, const WaveInfo& info, bool looping)
    : wave_(wave),
      begin_(info.dataOffset),
      end_(info.dataOffset + info.dataBytes),
      looping_(looping),
      pos_(begin_)
{
    // Opened when built so it can be read at once. Unbuffered keeps QIODevice from reading ahead
    // of pos_.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 ClipReader::size() const { return looping_ ? 0 : end_ - begin_; }

qint64 ClipReader::bytesAvailable() const
{
    return looping_ ? std::numeric_limits<qint32>::max() : end_ - pos_.load();
}

qint64 ClipReader::readData(char* data, qint64 maxSize)
{
    qint64 done = 0;
    qint64 pos = pos_.load();
    while (done < maxSize) {
        if (pos >= end_) {
            if (!looping_)
                break;
            pos = begin_;
        }
        // Example: with 100 bytes left and maxSize 300, a looping reader copies 100, wraps and
        // copies 200 more, while a non-looping one returns 100 and then 0 on later reads.
        const qint64 n = qMin(maxSize - done, end_ - pos);
        std::memcpy(data + done, wave_.constData() + pos, size_t(n));
        done += n;
        pos += n;
    }
    pos_.store(pos);
    return done;
}
