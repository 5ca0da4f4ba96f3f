#pragma once
#include <QObject>
#include <initializer_list>

class QSocketNotifier;

// Termination signals turned into an ordinary event: the handler only writes
// the signal's number to a pipe, and the program acts on it in its event loop,
// where saving and closing are safe.
class ExitSignals final : public QObject {
    Q_OBJECT
public:
    // Catches these signals for as long as the object lives.
    explicit ExitSignals(std::initializer_list<int> which, QObject* parent = nullptr);
    ~ExitSignals() override;

signals:
    void received(int signal);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};

// From this call on, a write to a pipe or a socket whose other end is gone
// (the display's connection, when the display goes) fails with EPIPE instead
// of ending the process: the game still gets to save.
void outliveBrokenPipes();
