#pragma once
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <functional>

// Notices when the display server destroys a top-level window that the
// program did not close itself (another client destroyed it); the toolkit
// would otherwise go on without it. X11 only; elsewhere it never fires.
class WindowDestroyWatch final : public QAbstractNativeEventFilter {
public:
    WindowDestroyWatch(QWidget* window, std::function<void()> onDestroyed);
    ~WindowDestroyWatch() override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> onDestroyed_;
};
