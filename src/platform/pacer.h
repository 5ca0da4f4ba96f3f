#pragma once
#include <QList>

class QEventLoop;

// Thrown out of pause() and doEvents() once the program is ending, so that
// no further step of an interrupted handler runs against a closed window.
struct ProgramEnding {};

// Fixed pauses and event pumping in the middle of a handler.
class Pacer {
public:
    virtual ~Pacer() = default;

    void pause(int ms);
    void doEvents();

    // A steady clock in milliseconds, for animations that keep to a
    // timetable: a frame that ends late shortens the next pause.
    virtual double clockMs() const;

    // From now on every pause() and doEvents() unwinds its handler.
    void endProgram();
    bool ending() const { return ending_; }

protected:
    virtual void waitFor(int ms) = 0;
    virtual void pumpEvents() = 0;
    virtual void wakeAll() {}

private:
    void unwindIfEnding() const;
    bool ending_ = false;
};

// Runs an event handler; a handler cut short by the program's end stops
// quietly there.
template <class F>
void runHandler(F&& f)
{
    try {
        f();
    } catch (const ProgramEnding&) {
    }
}

// The real pacer: a pause runs a local event loop until a precise timer fires,
// without user input, so the window keeps painting while clicks and keys wait.
class EventLoopPacer final : public Pacer {
protected:
    void waitFor(int ms) override;
    void pumpEvents() override;
    void wakeAll() override;

private:
    QList<QEventLoop*> loops_;
};
