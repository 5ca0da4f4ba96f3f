// The real pacer against real input: a click and a key sent by another X
// client while a pause runs wait in the queue until the pause is over.
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>

#include "platform/pacer.h"

using Clock = std::chrono::steady_clock;

namespace {

bool xdotool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

} // namespace

TEST(EventLoopPacerOnX11, QueuedClickAndKeyWaitForThePauseToEnd)
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Press"), &window);
    button->setFocusPolicy(Qt::NoFocus);  // the key goes on to the text box
    auto* edit = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    layout->addWidget(edit);
    window.resize(300, 120);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    std::optional<Clock::time_point> clicked, typed;
    QObject::connect(button, &QPushButton::clicked, [&] { clicked = Clock::now(); });
    QObject::connect(edit, &QLineEdit::textEdited, [&] { typed = Clock::now(); });

    const QString id = QString::number(window.winId());
    const QPoint centre = button->mapTo(&window, button->rect().center());
    bool sent = false;
    // Inside the pause: timers still run, so this fires while it waits.
    QTimer::singleShot(50, [&] {
        sent = xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id,
                        QString::number(centre.x()), QString::number(centre.y()),
                        QStringLiteral("click"), QStringLiteral("1")})
               && xdotool({QStringLiteral("key"), QStringLiteral("x")});
    });

    EventLoopPacer pacer;
    pacer.pause(800);
    const Clock::time_point pauseEnded = Clock::now();
    ASSERT_TRUE(sent) << "xdotool could not send the input";
    EXPECT_FALSE(clicked) << "the click ran during the pause";
    EXPECT_FALSE(typed) << "the key ran during the pause";

    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked && typed; }, 5000))
        << "the queued input never arrived: click " << bool(clicked) << ", key " << bool(typed);
    EXPECT_GE(*clicked, pauseEnded);
    EXPECT_GE(*typed, pauseEnded);
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
}
