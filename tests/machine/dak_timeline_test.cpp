// What a player hears and sees in order: every sound request, pause and event
// pump of a spin, with the credit meter's text wherever it changes.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/machinefixture.h"

namespace {

struct Timeline : StartedMachine {
    QStringList events;
    QString credit;

    void note(const QString& what)
    {
        if (w().PANELBANK->text() != credit) {
            credit = w().PANELBANK->text();
            add(QStringLiteral("credit ") + credit);
        }
        if (!what.isEmpty())
            add(what);
    }
    // Runs of the same entry fold into one with a count.
    void add(const QString& e)
    {
        static const QRegularExpression counted(QStringLiteral("^(.*) x(\\d+)$"));
        if (!events.isEmpty()) {
            const auto m = counted.match(events.last());
            const QString last = m.hasMatch() ? m.captured(1) : events.last();
            if (last == e) {
                const int n = m.hasMatch() ? m.captured(2).toInt() : 1;
                events.last() = e + QStringLiteral(" x") + QString::number(n + 1);
                return;
            }
        }
        events << e;
    }
    void record()
    {
        credit = w().PANELBANK->text();
        m.tp.sound.onRequest = [this](const RecordingSound::Request& r) {
            switch (r.kind) {
            case RecordingSound::Kind::Play: note(QStringLiteral("play ") + QString::number(m.clipNumber(r.clip))); break;
            case RecordingSound::Kind::Loop: note(QStringLiteral("loop ") + QString::number(m.clipNumber(r.clip))); break;
            case RecordingSound::Kind::Stop: note(QStringLiteral("stop")); break;
            }
        };
        m.tp.pacer.onPause = [this](int ms) { note(QStringLiteral("pause ") + QString::number(ms)); };
        m.tp.pacer.onDoEvents = [this] { note(QStringLiteral("events")); };
    }
};

TEST_F(Timeline, LosingSpin)
{
    m.giveCredit(100);
    m.scriptSpin(stops::kLosing);
    record();
    m.click(w().play[1]);
    note({});
    // The bet leaves the credit before the reels turn; a stop sound as each
    // reel lands.
    const QStringList expected = {
        "play 119", "events x3", "credit 80", "events",
        "pause 14 x18", "play 113", "pause 16 x10", "play 113", "pause 18 x10", "play 113",
        "pause 19 x10", "play 113", "pause 20 x10", "play 113", "pause 10 x13",
        "events x2",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(Timeline, FreeSpinTriggerAndTheFirstAutomaticSpin)
{
    m.giveCredit(1000);
    m.scriptSpin(stops::kThreeSphinx, 0.0);
    record();
    m.click(w().play[1]);
    note(QStringLiteral("-- the counter"));
    for (int i = 0; w().Timerwincounter->isActive() && i < 10000; ++i)
        w().Timerwincounter_Timer();
    note(QStringLiteral("-- the automatic spin"));
    m.scriptSpin(stops::kLosing, 0.0);
    w().Timerrespin_Timer();
    note({});
    // The trigger's sound, two seconds, then the feature music in a loop; the
    // automatic spin lets events run before it presses the button, and plays
    // no click and no stop sounds.
    const QStringList expected = {
        "play 119", "events x3", "credit 980", "events",
        "pause 14 x62", "play 113", "pause 16 x10", "play 113", "pause 18 x10", "play 113",
        "pause 19 x10", "play 113", "pause 20 x10", "play 113", "pause 10 x13",
        "events", "play 102", "pause 2000", "loop 104", "events",
        "-- the counter", "events",
        "-- the automatic spin", "events x5",
        "pause 14 x18", "pause 16 x10", "pause 18 x10", "pause 19 x10", "pause 20 x10",
        "pause 10 x13", "events",
    };
    EXPECT_EQ(events, expected);
}

} // namespace
