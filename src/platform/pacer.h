#pragma once
#include <QList>
#include <QObject>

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
    // Unwinds the handler when the program has ended meanwhile: for a
    // handler that waited for something else, a message box say.
    void checkpoint() const { unwindIfEnding(); }

protected:
    virtual void waitFor(int ms) = 0;
    virtual void pumpEvents() = 0;
    virtual void wakeAll() {}

private:
    void unwindIfEnding() const;
    bool ending_ = false;
};


namespace handler_detail {
inline int depth = 0;
inline bool endingSeen = false;
// Hands the windows waiting for deletion to the event loop.
void releaseIdle();
} // namespace handler_detail

// Deletes a window once no handler runs any more. A window that closes while
// one of its own handlers waits (in an event pump, under a message box) must
// outlive that handler.
void deleteWhenIdle(QObject* object);

// Runs an event handler; a handler cut short by the program's end stops
// quietly there.
template <class F>
void runHandler(F&& f)
{
    ++handler_detail::depth;
    try {
        f();
    } catch (const ProgramEnding&) {
        handler_detail::endingSeen = true;
    }
    if (--handler_detail::depth == 0) {
        handler_detail::endingSeen = false;
        handler_detail::releaseIdle();
    }
}

// Wires a control's event (a click, a menu command, a timer's tick) to its
// handler, which runs as an event handler: onEvent(play[1], &SSCommand::Click,
// this, [this] { play_Click(1); }).
template <class Sender, class Signal, class Handler>
QMetaObject::Connection onEvent(Sender* sender, Signal signal, QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler] { runHandler(handler); });
}

// After a handler ran inside another one (a press made in code): when the
// program ended in it, the outer handler stops here too instead of going on
// against closed windows.
inline void passOnProgramEnding()
{
    if (handler_detail::endingSeen && handler_detail::depth > 0)
        throw ProgramEnding{};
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
