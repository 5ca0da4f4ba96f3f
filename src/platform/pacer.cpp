#include "platform/pacer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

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

void Pacer::endProgram()
{
    ending_ = true;
    wakeAll();
}

void EventLoopPacer::waitFor(int ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loops_.append(&loop);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    loops_.removeOne(&loop);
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
