/*
 * Reads a RIFF WAVE file held in memory. parseWave checks the 12-byte preamble, then steps from
 * chunk to chunk, reading the format chunk's fields little-endian through le16 and le32 and noting
 * where the data chunk's body starts. It stops once it has seen both. It accepts only PCM, given
 * plainly or as the first field of an extensible header's sub-format, whose channels, rate, sample
 * width and block alignment all fit together, and it trims the data length to whole frames.
 */
#include "platform/wavedata.h"

#include <cstring>

namespace {
quint32 le32(const char* p)
{
    // Read as unsigned char, so a byte above 0x7F is not sign-extended into the higher bits.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}
quint16 le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | u[1] << 8);
}

constexpr quint16 kPcm = 1;
constexpr quint16 kExtensible = 0xFFFE;
}  // namespace

std::optional<WaveInfo> parseWave(const QByteArray& bytes)
{
    const char* d = bytes.constData();
    const qsizetype size = bytes.size();
    // The preamble is "RIFF", a four-byte size that is never read, then "WAVE".
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return std::nullopt;

    WaveInfo info;
    bool haveFormat = false, haveData = false;
    qsizetype pos = 12;
    // Each chunk's eight-byte header must lie wholly inside the buffer.
    while (pos + 8 <= size && !(haveFormat && haveData)) {
        const char* id = d + pos;
        const qsizetype body = pos + 8;
        // Read as an unsigned 32-bit value, so it is never negative. A huge length takes pos past
        // the end, which ends the loop.
        const qsizetype length = le32(d + pos + 4);
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // Every field read below lies within the first 16 bytes of the body, and all of them
            // must be in the buffer.
            if (length < 16 || body + 16 > size)
                return std::nullopt;
            quint16 tag = le16(d + body);
            if (tag == kExtensible) {
                // The sub-format GUID starts with the plain format tag.
                if (length < 40 || body + 26 > size)
                    return std::nullopt;
                tag = le16(d + body + 24);
            }
            if (tag != kPcm)
                return std::nullopt;
            info.channels = le16(d + body + 2);
            info.sampleRate = int(le32(d + body + 4));
            info.bitsPerSample = le16(d + body + 14);
            // The block alignment must equal channels times bits over eight: for example, 2
            // channels of 16 bits gives 4.
            const int blockAlign = le16(d + body + 12);
            if (info.channels < 1 || info.channels > 8 || info.sampleRate < 1000 ||
                info.sampleRate > 384000 ||
                (info.bitsPerSample != 8 && info.bitsPerSample != 16 && info.bitsPerSample != 32) ||
                blockAlign != info.bytesPerFrame())
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            info.dataOffset = body;
            // A data chunk that claims too much is cut to what remains: with a size of 1000, a
            // body at 44 and a length of 2000, this gives 956.
            info.dataBytes = qMin(length, size - body);
            haveData = true;
        }
        // Chunks are padded to an even length.
        pos = body + length + (length & 1);
    }
    if (!haveFormat || !haveData)
        return std::nullopt;
    // bytesPerFrame is at least 1 here, because channels is at least 1 and bits at least 8. With
    // 957 bytes and 4-byte frames this leaves 956.
    info.dataBytes -= info.dataBytes % info.bytesPerFrame();
    if (info.dataBytes <= 0)
        return std::nullopt;
    return info;
}
