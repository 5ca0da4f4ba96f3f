// The clips the program carries, as the sound table loads them.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "machine/soundtable.h"
#include "platform/wavedata.h"
#include "support/fakes.h"
#include "support/loudness.h"
#include "support/wavetools.h"

using namespace wavetools;

namespace {

struct ClipCase {
    int clip;
    double seconds;  // expected length of the data
    bool loops;
    double quietBy;  // a one-shot has rung down to 40 dB under its loudest by then
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << "clip " << c.clip; }

// A one-shot rings out before the fade that lands it on silence: its last
// 60 ms (a third of it for the two shortest) and a short silence after.
const ClipCase kClips[] = {
    {101, 5.30, false, 5.22}, {102, 3.02, false, 1.89}, {103, 1.39, false, 1.31},
    {104, 11.56, true, 0.0},  {105, 22.83, false, 22.75}, {106, 0.68, false, 0.60},
    {107, 0.35, false, 0.27}, {108, 1.16, false, 1.08}, {109, 0.50, false, 0.42},
    {110, 0.34, false, 0.26}, {111, 0.57, false, 0.49}, {112, 12.95, false, 12.87},
    {113, 0.11, false, 0.06}, {119, 0.06, false, 0.026},
};

class Clips : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        table_ = new SoundClips;
        click_ = new QByteArray;
        table_->load(*click_);
    }
    static void TearDownTestSuite()
    {
        delete table_;
        delete click_;
    }
    static const QByteArray& clip(int n) { return n == kClickClip ? *click_ : table_->clip(n); }

    static SoundClips* table_;
    static QByteArray* click_;
};
SoundClips* Clips::table_ = nullptr;
QByteArray* Clips::click_ = nullptr;

class CarriedClip : public Clips, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(CarriedClip, IsPcmWaveOfItsLength)
{
    const ClipCase& c = GetParam();
    const QByteArray& wave = clip(c.clip);
    ASSERT_FALSE(wave.isEmpty()) << "not loaded";
    EXPECT_EQ(wave, loadClipResource(c.clip));
    const auto info = parseWave(wave);
    ASSERT_TRUE(info) << "not linear PCM WAVE";
    EXPECT_EQ(info->bitsPerSample, 16);
    EXPECT_TRUE(info->sampleRate == 44100 || info->sampleRate == 22050) << info->sampleRate;
    EXPECT_NEAR(info->seconds(), c.seconds, c.seconds * 0.1);
}

TEST_P(CarriedClip, SoundsWithoutClipping)
{
    const std::vector<qint16> s = samplesOf(clip(GetParam().clip));
    ASSERT_FALSE(s.empty());
    const auto loudest = *std::max_element(s.begin(), s.end(), [](qint16 a, qint16 b) {
        return std::abs(int(a)) < std::abs(int(b));
    });
    EXPECT_GT(std::abs(int(loudest)), 32767 / 20) << "too quiet";
    EXPECT_LT(std::abs(int(loudest)), 32767 * 95 / 100) << "too close to clipping";
}

TEST_P(CarriedClip, OneShotEndsInSilenceLoopJoinsItsStart)
{
    const ClipCase& c = GetParam();
    const std::vector<qint16> s = samplesOf(clip(c.clip));
    ASSERT_GT(s.size(), std::size_t(kRate / 20));
    const auto span = loudSpan(s);
    ASSERT_TRUE(span);
    if (!c.loops) {
        // The device plays a clip to its last sample: a little silence is margin enough.
        EXPECT_GE(double(s.size() - 1 - span->last) / kRate, 0.015) << "the silent tail is too short";
        return;
    }
    // Music to the very end, and the step from the last sample back to the
    // first no bigger than the steps inside the clip.
    EXPECT_LT(double(s.size() - 1 - span->last) / kRate, 0.05);
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() * 99 / 100]);
}

TEST_P(CarriedClip, OneShotRingsOutBeforeItsFade)
{
    const ClipCase& c = GetParam();
    if (c.loops)
        return;  // a loop never ends
    const loudness::Levels l = loudness::levels(loudness::toSignal(samplesOf(clip(c.clip))), kRate);
    const double limit = l.loudest() - 40.0;
    double loudestAfter = -INFINITY;
    for (std::size_t i = std::size_t(std::max(0.0, c.quietBy - 0.01) / l.hopSeconds); i < l.db.size(); ++i)
        loudestAfter = std::max(loudestAfter, l.db[i]);
    EXPECT_LE(loudestAfter, limit) << "still ringing at " << c.quietBy << " s";
}

INSTANTIATE_TEST_SUITE_P(Sound, CarriedClip, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::to_string(info.param.clip); });

// Loudness as a listener hears it (K-weighted; integrated for clips of
// 0.4 s or longer, else the loudest 100 ms), one clip against another.
TEST_F(Clips, LoudnessAgainstTheOtherClips)
{
    struct Case {
        int clip, other;
        double minUnder, maxUnder;  // dB under the other clip
        const char* why;
    };
    const Case cases[] = {
        {113, 109, -INFINITY, 6.0, "the reel stop, five times a spin, is heard beside the smallest win"},
        {108, 110, 1.0, INFINITY, "a lost colour guess is softer than a won one"},
        {108, 111, 1.0, INFINITY, "a lost colour guess is softer than a won one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " against " << c.other << ": " << c.why);
        const double under = loudness::clipLoudness(loudness::toSignal(samplesOf(clip(c.other))), kRate) -
                             loudness::clipLoudness(loudness::toSignal(samplesOf(clip(c.clip))), kRate);
        EXPECT_GE(under, c.minUnder);
        EXPECT_LE(under, c.maxUnder);
    }
}

// A small speaker plays little below 200 Hz: the reel stop is a clack
// between 200 Hz and 3 kHz, sharp, short and without a thump.
TEST_F(Clips, ReelStopClacksWhereASmallSpeakerPlays)
{
    const std::vector<qint16> s = samplesOf(clip(113));
    const loudness::Signal x = loudness::toSignal(s);
    const double full = loudness::loudest(x, kRate);
    const double above200 = loudness::loudest(loudness::filtered(x, loudness::butterworth(kRate, 200, true)), kRate);
    EXPECT_NEAR(full, -20.0, 1.5);
    EXPECT_NEAR(above200, -20.0, 1.5);
    EXPECT_LE(loudness::shareBelow(x, kRate, 40.0), -30.0);
    auto band = loudness::butterworth(kRate, 200, true);
    for (const auto& stage : loudness::butterworth(kRate, 3000, false))
        band.push_back(stage);
    EXPECT_GE(loudness::shareThrough(x, band), -1.5) << "most of it between 200 Hz and 3 kHz";

    const auto span = loudSpan(s);
    ASSERT_TRUE(span);
    EXPECT_LE(double(span->last + 1) / kRate, 0.11);
    // The onset: from the first sound to half the peak.
    int peak = 0;
    for (qint16 v : s)
        peak = std::max(peak, std::abs(int(v)));
    std::size_t half = span->first;
    while (std::abs(int(s[half])) < peak / 2)
        ++half;
    EXPECT_LT(double(half - span->first) / kRate, 0.002);
    // Both ways from the start: the first 2 ms do not push one way only.
    double sum = 0, magnitude = 0;
    for (std::size_t i = span->first; i < span->first + kRate / 500; ++i) {
        sum += s[i];
        magnitude += std::abs(int(s[i]));
    }
    EXPECT_LE(std::abs(sum) / magnitude, 0.3);
}

// "Wah, wah, waah": each note heard on its own, and no glare on top.
TEST_F(Clips, LostColourGuessHasGapsBetweenItsNotesAndASoftTop)
{
    const loudness::Signal x = loudness::toSignal(samplesOf(clip(108)));
    const auto gaps = loudness::quietRuns(loudness::levels(x, kRate), 15.0, 0.04);
    EXPECT_EQ(gaps.size(), 2u);
    EXPECT_LE(loudness::shareThrough(x, loudness::butterworth(kRate, 6000, true)), -28.0);
}

// The feature music cuts the trigger 2 s after it starts: it has ended by then.
TEST_F(Clips, FreeSpinTriggerEndsBeforeTheMusicTakesOver)
{
    const std::vector<qint16> s = samplesOf(clip(102));
    std::size_t last = s.size();
    while (last > 0 && s[last - 1] == 0)
        --last;
    EXPECT_LE(double(last) / kRate, 1.95);
}

TEST_F(Clips, AnticipationClipsAreNotCarried)
{
    for (int n = 114; n <= 118; ++n) {
        EXPECT_TRUE(clip(n).isEmpty()) << n;
        EXPECT_FALSE(table_->loaded(n)) << n;
    }
    for (int n = 120; n <= 122; ++n)
        EXPECT_TRUE(loadClipResource(n).isEmpty()) << n;
}

TEST_F(Clips, EmptyClipMakesNoRequestAndTheStopSoundGoesOn)
{
    // A scatter on reel 2: the stop clack, then the absent anticipation clip.
    RecordingSound sound;
    playSound(sound, clip(113));
    playSound(sound, clip(115));
    loopSound(sound, clip(116));
    ASSERT_EQ(sound.requests.size(), 1);
    EXPECT_EQ(sound.requests[0].kind, RecordingSound::Kind::Play);
    EXPECT_EQ(sound.requests[0].clip, clip(113));
}

TEST_F(Clips, TableHoldsOneCopyOfEachClip)
{
    // Requests pass the table's own buffer, never a copy of it.
    RecordingSound sound;
    playSound(sound, clip(101));
    loopSound(sound, clip(104));
    EXPECT_EQ(sound.requests[0].clip.constData(), clip(101).constData());
    EXPECT_EQ(sound.requests[1].clip.constData(), clip(104).constData());
    EXPECT_EQ(sound.requests[1].kind, RecordingSound::Kind::Loop);
}

}  // namespace
