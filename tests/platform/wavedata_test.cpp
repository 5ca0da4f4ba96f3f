/*
 * Builds WAVE files byte by byte from little-endian fields wrapped in chunks and a RIFF header.
 * Each file is then passed to parseWave, which must either report the format, where the samples
 * start and how many bytes they take, or give nothing for a malformed or unsupported file. The
 * last tests feed a parsed file into ClipReader, reading it in odd-sized steps both once through
 * and looping. They check that it hands out exactly the bytes from dataOffset to dataOffset +
 * dataBytes.
 */
#include <QtEndian>
#include <gtest/gtest.h>

#include "platform/clipreader.h"
#include "platform/wavedata.h"
#include "support/wavetools.h"

namespace {

// Writes v low byte first, the byte order of every RIFF field, so le16(1) is the bytes 01 00.
QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A chunk is its four-byte id, a 32-bit length and the body. A non-negative claimed replaces the
// true length so a header can misstate its size: chunk("data", kSamples, 100000) still carries
// only 400 bytes.
QByteArray chunk(const char* id, const QByteArray& body, qint64 claimed = -1)
{
    QByteArray c = QByteArray(id, 4) + le32(quint32(claimed < 0 ? body.size() : claimed)) + body;
    // An odd-sized body gets one zero pad byte, keeping the next chunk on an even offset. A
    // claimed length turns the pad off, so the bytes after the body are exactly what the test
    // appends.
    if (body.size() % 2 && claimed < 0)
        c += '\0';
    return c;
}

QByteArray fmtBody(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int blockAlign = -1)
{
    // By default the block align is one frame's bytes, 1 channel × 16 bits / 8 = 2 for kPcm16. A
    // given blockAlign lets a test make it disagree with channels and bits.
    const quint16 align = quint16(blockAlign < 0 ? channels * bits / 8 : blockAlign);
    // The byte rate is rate × align, 44100 × 2 = 88200 for kPcm16, and the six fields make the
    // 16-byte format body.
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

QByteArray riff(const QByteArray& chunks, const char* form = "WAVE")
{
    // The RIFF length counts the form type and the chunks but not the 8-byte RIFF header itself,
    // so the first chunk starts at offset 12.
    const QByteArray body = QByteArray(form, 4) + chunks;
    return "RIFF" + le32(quint32(body.size())) + body;
}

const QByteArray kPcm16 = fmtBody(1, 1, 44100, 16);
const QByteArray kSamples(400, '\x11');  // 200 frames

struct Good {
    const char* name;
    QByteArray file;
    int channels, rate, bits;
    // The expected dataOffset and dataBytes: where the samples begin in the file and how many
    // whole-frame bytes parseWave keeps.
    qsizetype offset, bytes;
};

class WaveParses : public ::testing::TestWithParam<Good> {};

TEST_P(WaveParses, FindsFormatAndSamples)
{
    const Good& g = GetParam();
    const auto info = parseWave(g.file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->channels, g.channels);
    EXPECT_EQ(info->sampleRate, g.rate);
    EXPECT_EQ(info->bitsPerSample, g.bits);
    EXPECT_EQ(info->dataOffset, g.offset);
    EXPECT_EQ(info->dataBytes, g.bytes);
}

// Tag 0xFFFE with a 22-byte extension (valid bits, channel mask, then a subformat whose first two
// bytes are 1) makes a 40-byte format body, so the samples start at 12 + 8 + 40 + 8 = 68.
const QByteArray kExtensiblePcm = le16(0xFFFE) + le16(2) + le32(48000) + le32(48000 * 4) + le16(4) +
                                  le16(16) + le16(22) + le16(16) + le32(3) + le16(1) +
                                  QByteArray(14, '\x01');

// Each offset is 12 for the RIFF header plus every chunk header and padded body before the
// samples, plus the data chunk's own 8. Canonical is 12 + 24 + 8 = 44. PartFrameDropped claims and
// holds 401 bytes, and with an align of 2 only 400 are kept.
INSTANTIATE_TEST_SUITE_P(
    Wave, WaveParses,
    ::testing::Values(
        Good{"Canonical", riff(chunk("fmt ", kPcm16) + chunk("data", kSamples)), 1, 44100, 16, 44, 400},
        // Other chunks, odd-sized ones padded, are stepped over.
        Good{"OtherChunksSkipped",
             riff(chunk("LIST", "INFOabc") + chunk("fmt ", kPcm16) + chunk("fact", le32(200)) +
                  chunk("data", kSamples)),
             1, 44100, 16, 12 + 16 + 24 + 12 + 8, 400},
        Good{"DataBeforeFormat", riff(chunk("data", kSamples) + chunk("fmt ", kPcm16)), 1, 44100, 16, 20, 400},
        Good{"EightBitStereo", riff(chunk("fmt ", fmtBody(1, 2, 11025, 8)) + chunk("data", kSamples)), 2,
             11025, 8, 44, 400},
        Good{"Extensible", riff(chunk("fmt ", kExtensiblePcm) + chunk("data", kSamples)), 2, 48000, 16, 68, 400},
        // A length that claims more than the file holds is cut to what is there.
        Good{"DataClaimsTooMuch", riff(chunk("fmt ", kPcm16) + chunk("data", kSamples, 100000)), 1, 44100, 16,
             44, 400},
        // Half a frame at the end is not played.
        Good{"PartFrameDropped", riff(chunk("fmt ", kPcm16)) + "data" + le32(401) + kSamples + "\x11", 1, 44100,
             16, 44, 400}),
    [](const auto& info) { return std::string(info.param.name); });

struct Bad {
    const char* name;
    QByteArray file;
};

class WaveRefused : public ::testing::TestWithParam<Bad> {};

TEST_P(WaveRefused, GivesNothing)
{
    EXPECT_FALSE(parseWave(GetParam().file));
}

// Each file breaks one rule: no WAVE form, a missing or empty chunk, tag 3, tag 2 or 24-bit
// samples, zero channels or rate, or an align of 3 where 2 × 16 / 8 = 4. Others have a format body
// under 16 bytes, by its length or because the file ends 6 bytes into it.
INSTANTIATE_TEST_SUITE_P(
    Wave, WaveRefused,
    ::testing::Values(
        Bad{"Empty", QByteArray()},
        Bad{"HeaderOnly", QByteArray("RIFF")},
        Bad{"NotWave", riff(chunk("fmt ", kPcm16) + chunk("data", kSamples), "AVI ")},
        Bad{"NoFormat", riff(chunk("data", kSamples))},
        Bad{"NoData", riff(chunk("fmt ", kPcm16))},
        Bad{"EmptyData", riff(chunk("fmt ", kPcm16) + chunk("data", {}))},
        Bad{"FloatSamples", riff(chunk("fmt ", fmtBody(3, 1, 44100, 32)) + chunk("data", kSamples))},
        Bad{"CompressedSamples", riff(chunk("fmt ", fmtBody(2, 1, 44100, 4)) + chunk("data", kSamples))},
        Bad{"TwentyFourBit", riff(chunk("fmt ", fmtBody(1, 1, 44100, 24)) + chunk("data", kSamples))},
        Bad{"NoChannels", riff(chunk("fmt ", fmtBody(1, 0, 44100, 16)) + chunk("data", kSamples))},
        Bad{"RateZero", riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + chunk("data", kSamples))},
        Bad{"BlockAlignWrong", riff(chunk("fmt ", fmtBody(1, 2, 44100, 16, 3)) + chunk("data", kSamples))},
        Bad{"FormatCutShort", riff(chunk("fmt ", kPcm16.left(10)) + chunk("data", kSamples))},
        Bad{"FileEndsInFormat", riff(QByteArray("fmt ") + le32(16) + kPcm16.left(6))},
        // A chunk claiming to run past the end hides everything after it.
        Bad{"HugeChunkFirst", riff(chunk("junk", "xx", 0x7ffffff0) + chunk("fmt ", kPcm16) + chunk("data", kSamples))}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the reader that feeds the sink -----------------------------------------

QByteArray readAllOf(ClipReader& r, qint64 total, qint64 step)
{
    QByteArray out;
    // Stops at total bytes or at the first empty read, so a reader that ends early gives a shorter
    // result instead of looping forever.
    while (out.size() < total) {
        QByteArray part = r.read(qMin(step, total - out.size()));
        if (part.isEmpty())
            break;
        out += part;
    }
    return out;
}

TEST(ClipReader, OneShotGivesTheSamplesOnceThenEnds)
{
    const QByteArray wave = wavetools::makeWave(wavetools::tone(0.01, 440.0), 44100, chunk("LIST", "abcd"));
    const auto info = parseWave(wave);
    ASSERT_TRUE(info);
    ClipReader r(wave, *info, false);
    EXPECT_EQ(r.size(), info->dataBytes);
    // With 1 << 20 as the total, the comparison below passes only if reading stops at the clip's
    // end on an empty read. The 333-byte steps leave a short last read.
    const QByteArray got = readAllOf(r, 1 << 20, 333);
    EXPECT_EQ(got, wave.mid(info->dataOffset, info->dataBytes));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.read(100).size(), 0);
}

TEST(ClipReader, LoopWrapsWithoutAGap)
{
    const QByteArray wave = wavetools::makeWave(wavetools::tone(0.01, 440.0));
    const auto info = parseWave(wave);
    ASSERT_TRUE(info);
    ClipReader r(wave, *info, true);
    const QByteArray samples = wave.mid(info->dataOffset, info->dataBytes);
    // Reads of an odd size straddle the end of the clip in every way.
    const QByteArray got = readAllOf(r, samples.size() * 5 / 2, 777);
    // Two and a half clips' worth must equal the samples repeated back to back, so a gap or
    // repeated byte at any wrap would shift everything after it.
    EXPECT_EQ(got, (samples + samples + samples).left(got.size()));
    EXPECT_EQ(got.size(), samples.size() * 5 / 2);
    // Even after wrapping twice, a looping reader does not report its end.
    EXPECT_FALSE(r.atEnd());
}

TEST(ClipReader, SharesTheClipInsteadOfCopyingIt)
{
    const QByteArray wave = wavetools::makeWave(wavetools::tone(0.5, 440.0));
    ClipReader r(wave, *parseWave(wave), false);
    // Equal data pointers show the reader holds the caller's QByteArray storage, not a deep copy
    // of the clip.
    EXPECT_EQ(r.wave().constData(), wave.constData());
}

}  // namespace
