/*
 * Defines the out-of-line members of the test doubles: draws taken from a script or a seeded
 * engine, a pacer that only counts time, and message box and shell fakes that record each call and
 * return a scripted answer.
 */
#include "support/fakes.h"

#include <QApplication>
#include <QCursor>

void ScriptedRandom::pushStops(std::initializer_list<int> stops)
{
    // The middle of the stop's interval, so Int(22 u) + 1 gives it back.
    for (int s : stops)
        push((s - 0.5) / 22.0);
}

double ScriptedRandom::uniform()
{
    // Every call counts, including those that repeat the last value after the script runs out.
    ++draws_;
    if (!script_.empty()) {
        last_ = script_.front();
        script_.pop_front();
    }
    return last_;
}

double SeededRandom::uniform()
{
    ++draws_;
    // Forced values do not touch the engine, so its seeded sequence resumes unchanged after them.
    if (!forced_.empty()) {
        const double u = forced_.front();
        forced_.pop_front();
        return u;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

void VirtualPacer::waitFor(int ms)
{
    totalPaused += ms;
    // The clock moves before onPause runs, so the hook already sees the new time.
    clock_ += ms;
    pauses.append(ms);
    if (onPause)
        onPause(ms);
}

void VirtualPacer::pumpEvents()
{
    ++eventPumps;
    if (onDoEvents)
        onDoEvents();
}

MessageBoxes::Answer RecordingMessages::show(QWidget* parent, const QString& text, const QString& title,
                                             Icon icon, Buttons buttons, Answer defaultButton)
{
    shown.append({text, title, icon, buttons, defaultButton, parent});
    if (whileShown)
        whileShown();
    return answer;
}

int RecordingShell::open(const QString& address)
{
    const QCursor* pointer = QApplication::overrideCursor();
    // A request counts as busy only when an override cursor is set and its shape is the wait
    // cursor.
    requests.append({address, pointer && pointer->shape() == Qt::WaitCursor});
    return result;
}

TempSettings::TempSettings() : store_(dir_.path())
{
    store_.setValueCheck(&playerValueReadable);
}
