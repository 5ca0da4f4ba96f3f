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
