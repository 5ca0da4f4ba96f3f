/*
 * Builds the real main window over the doubled platform and drives it as a test would. The
 * constructor hands the window the program, the platform and one shared set of pictures, and turns
 * its quit request into a counter. Input goes through QTest, with keys sent to whichever widget
 * holds the focus. Results are read back from the recorded sound requests, a fresh settings store
 * over the test folder and the reels' strips. start() runs Form_Load, which the constructor leaves
 * undone.
 */
#include "support/machinefixture.h"

#include "platform/settingsstore.h"

#include <QApplication>
#include <QTest>

#include "machine/reelwindow.h"

MachineFixture::MachineFixture()
{
    // The pictures come from one static instance, built on the first call and shared by every
    // fixture after it.
    w = std::make_unique<dak>(program, tp.platform, pictures());
    // The quit request only bumps a counter, so a test can count how often it was made while the
    // application goes on.
    w->quitApplication = [this] { ++quits; };
}

MachineFixture::~MachineFixture() = default;

const Pictures& MachineFixture::pictures()
{
    static const Pictures shared(1.0);
    return shared;
}

void MachineFixture::start()
{
    w->Form_Load();
}

int MachineFixture::clipNumber(const QByteArray& wave) const
{
    if (wave.isEmpty())
        return 0;
    // The click sound belongs to the program, not to the numbered clips, so it gets its own
    // number, 119. Clips 101 to 118 are then matched by their bytes, so two clips with the same
    // bytes report the lower number.
    if (wave == program.clickSound)
        return 119;
    for (int n = 101; n <= 118; ++n)
        if (w->soundClips.clip(n) == wave)
            return n;
    return 0;
}

QList<int> MachineFixture::clipsPlayed() const
{
    QList<int> out;
    // Requests other than Play and Loop add nothing. A play of clip 105 then a loop of the click
    // gives {105, -119}, and a wave of none of ours gives 0 either way, since -0 is 0.
    for (const auto& r : tp.sound.requests) {
        if (r.kind == RecordingSound::Kind::Play)
            out.append(clipNumber(r.clip));
        else if (r.kind == RecordingSound::Kind::Loop)
            out.append(-clipNumber(r.clip));
    }
    return out;
}

void MachineFixture::giveCredit(int coins)
{
    program.player.bankCredit = coins;
    // Credit is set outright, not added, and then shown so the display follows the new bank
    // credit.
    w->showCredit();
}

void MachineFixture::scriptSpin(std::initializer_list<int> stops, std::optional<double> payoutDraw)
{
    tp.random.pushStops(stops);
    if (payoutDraw)
        tp.random.push(*payoutDraw);
}

void MachineFixture::activate()
{
    // The wait's result is discarded, so a window that never reports itself active does not fail
    // here.
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w.get());
}

void MachineFixture::click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

namespace {
QWidget* keyTarget(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : window;
}
} // namespace

void MachineFixture::key(char c)
{
    QTest::keyClick(keyTarget(w.get()), c);
}

void MachineFixture::key(Qt::Key k)
{
    QTest::keyClick(keyTarget(w.get()), k);
}

QString MachineFixture::stored(int slot, const QString& key) const
{
    // A store of its own: what the file holds now, whatever was read before.
    return IniSettingsStore(tp.settings.folder())
        .getSetting(QStringLiteral("dak"), QStringLiteral("player") + QString::number(slot), key);
}

std::array<std::int32_t, kReels + 1> MachineFixture::stripTops() const
{
    std::array<std::int32_t, kReels + 1> tops{};
    // Index r holds reel r; index 0 keeps the zero of the value-initialised array.
    for (int r = 1; r <= kReels; ++r)
        tops[static_cast<size_t>(r)] = w->Picture[r]->stripTop();
    return tops;
}
