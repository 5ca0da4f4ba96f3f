#pragma once
// Shared by the two programs the start-up benchmark compares: writes, once the
// first frame of a window has been painted, the peak resident memory so far
// (kB) to standard output, then ends the program.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace firstframe {

inline long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The first paint event of the window or of any control in it starts the
// frame; the frame is complete once that event's handling (painting every
// control and flushing to the screen) has returned.
class Watch final : public QObject {
public:
    explicit Watch(QWidget* window) : window_(window) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!seen_ && e->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->window() == window_) {
                seen_ = true;
                QTimer::singleShot(0, qApp, [] {
                    std::printf("painted %ld\n", peakResidentKb());
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            }
        }
        return false;
    }

private:
    QWidget* window_;
    bool seen_ = false;
};

} // namespace firstframe
