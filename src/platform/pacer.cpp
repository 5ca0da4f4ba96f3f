#include "platform/pacer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <thread>

namespace {
QList<QPointer<QObject>> waitingForIdle;
} // namespace

void deleteWhenIdle(QObject* object)
{
    if (handler_detail::depth == 0)
        object->deleteLater();
    else
        waitingForIdle.append(object);
}

void handler_detail::releaseIdle()
{
    const QList<QPointer<QObject>> ready = std::exchange(waitingForIdle, {});
    for (const QPointer<QObject>& object : ready)
        if (object)
            object->deleteLater();
}

void Pacer::unwindIfEnding() const
{
    if (ending_)
        throw ProgramEnding{};
}

void Pacer::pause(int ms)
{
    unwindIfEnding();
    if (ms > 0)
        waitFor(ms);
    unwindIfEnding();
}

void Pacer::doEvents()
{
    unwindIfEnding();
    pumpEvents();
    unwindIfEnding();
}

double Pacer::clockMs() const
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void Pacer::endProgram()
{
    ending_ = true;
    wakeAll();
}

void EventLoopPacer::waitFor(int ms)
{
    // Qt rounds the time left to a timer up to a whole millisecond each time
    // the loop wakes, and the loop wakes in every frame's pause to paint: the
    // pause would end up to 1 ms late. So the loop ends a millisecond early
    // and the clock finishes the pause.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms - 1);
    loops_.append(&loop);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    loops_.removeOne(&loop);
    if (!ending())
        std::this_thread::sleep_until(deadline);
}

void EventLoopPacer::pumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EventLoopPacer::wakeAll()
{
    for (QEventLoop* loop : loops_)
        loop->quit();
}
