// The clips the program carries, as the sound table loads them.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "machine/soundtable.h"
#include "platform/wavedata.h"
#include "support/fakes.h"
#include "support/wavetools.h"

using namespace wavetools;

namespace {

struct ClipCase {
    int clip;
    double seconds;  // expected length of the data
    bool loops;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << "clip " << c.clip; }

// Every one-shot clip ends in at least 0.2 s of silence. The knock and the
// click are too short to hold it within their length, so it comes on top.
const ClipCase kClips[] = {
    {101, 5.30, false}, {102, 3.02, false}, {103, 1.39, false}, {104, 11.56, true},
    {105, 22.83, false}, {106, 0.68, false}, {107, 0.35, false}, {108, 1.16, false},
    {109, 0.50, false}, {110, 0.34, false}, {111, 0.57, false}, {112, 12.95, false},
    {113, 0.11 + 0.2, false}, {119, 0.06 + 0.2, false},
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
    ASSERT_GT(s.size(), std::size_t(kRate / 4));
    const auto span = loudSpan(s);
    ASSERT_TRUE(span);
    if (!c.loops) {
        EXPECT_GE(double(s.size() - 1 - span->last) / kRate, 0.2) << "the silent tail is too short";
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

INSTANTIATE_TEST_SUITE_P(Sound, CarriedClip, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::to_string(info.param.clip); });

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
    // A scatter on reel 2: the stop knock, then the absent anticipation clip.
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
