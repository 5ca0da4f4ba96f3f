#pragma once
#include <QObject>
#include <initializer_list>

class QSocketNotifier;

// Termination signals turned into an ordinary event: the handler only writes
// the signal's number to a pipe, and the program acts on it in its event loop,
// where saving and closing are safe.
//
// They are caught from just before the program takes what it must let go of
// at its end (its lock) to its last instruction, in two phases. While it
// claims that, a signal is only remembered: the program then ends in order
// when it holds the claim, or as the signal asks when it does not. Once it
// runs, every signal, the first and any that follow while it ends, asks for
// the orderly end. Before they are caught a signal ends the program as it
// ends any: nothing of it is there to leave behind.

// Catches these signals from now on, in the starting phase. Once for the
// whole process; later calls add signals not caught yet. A signal the
// program was started ignoring (under nohup, say) stays ignored.
void catchExitSignals(std::initializer_list<int> which);

// From now on the signals caught ask the running program to end in order.
// Returns the signal that came while it started, if one did (the program
// must then end), or 0.
int endInOrderFromNowOn();

// The signals caught take their default action again; one that came while
// the program started ends it now.
void endAsSignalledFromNowOn();

class ExitSignals final : public QObject {
    Q_OBJECT
public:
    // Catches these signals, as catchExitSignals() does, and reports every
    // one from now on.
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
