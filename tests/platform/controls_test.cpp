#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/twips.h"

// A press in code runs the click at once; a disabled button ignores it, a
// hidden but enabled one takes it.
TEST(PictureButton, ValuePressRunsTheClickUnlessDisabled)
{
    struct Case {
        const char* what;
        bool enabled, visible;
        int clicks;
    };
    const Case cases[] = {
        {"enabled and shown", true, true, 1},
        {"hidden but enabled", true, false, 1},
        {"disabled", false, true, 0},
        {"disabled and hidden", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* b = new SSCommand(&window);
        window.show();
        b->setEnabled(c.enabled);
        b->setVisible(c.visible);
        int clicks = 0;
        QObject::connect(b, &SSCommand::Click, [&] { ++clicks; });
        b->setValue(true);
        EXPECT_EQ(clicks, c.clicks);
        b->setValue(false);  // clearing the value presses nothing
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(PictureButton, ActsOnTheMouseButNeverOnSpaceOrEnter)
{
    QWidget window;
    auto* b = new SSCommand(&window);
    b->resize(90, 40);
    window.show();
    window.activateWindow();
    b->setFocus();
    int clicks = 0;
    QObject::connect(b, &SSCommand::Click, [&] { ++clicks; });
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Select})
        QTest::keyClick(b, key);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    b->setEnabled(false);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// The picture is the whole face: the focus draws nothing on it. A button
// with only a caption still shows where the focus is.
TEST(PictureButton, FocusMarksOnlyAButtonWithoutPicture)
{
    struct Case {
        const char* what;
        bool picture;
        bool focusShows;
    };
    const Case cases[] = {{"picture", true, false}, {"caption only", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* other = new SSCommand(&window);
        auto* b = new SSCommand(&window);
        b->setGeometry(0, 0, 90, 40);
        other->setGeometry(0, 50, 90, 40);
        if (c.picture) {
            QPixmap face(90, 38);
            face.fill(QColor(200, 170, 90));
            b->setPicture(face);
        } else {
            b->setCaption(QStringLiteral("O.K."));
        }
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
        const QImage unfocused = b->grab().toImage();
        QTest::keyClick(other, Qt::Key_Tab);  // the keyboard moves the focus as before
        ASSERT_TRUE(b->hasFocus());
        EXPECT_EQ(b->grab().toImage() != unfocused, c.focusShows);
    }
}

// A caption button of a side window, reached with Tab, takes Space and Enter
// like any push button; the picture buttons of the machine never do.
TEST(PictureButton, KeysPressItOnlyWhereAsked)
{
    for (bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "pressed by keys" : "mouse only");
        QWidget window;
        auto* b = new SSCommand(&window);
        b->setPressedByKeys(byKeys);
        b->resize(90, 40);
        window.show();
        window.activateWindow();
        b->setFocus();
        int clicks = 0;
        QObject::connect(b, &SSCommand::Click, [&] { ++clicks; });
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(b, key);
        EXPECT_EQ(clicks, byKeys ? 3 : 0);
        QTest::keyClick(b, Qt::Key_A);
        EXPECT_EQ(clicks, byKeys ? 3 : 0);
    }
}

TEST(PictureButton, DisabledFaceIsGreyedWhenNoneIsGiven)
{
    QWidget window;
    auto* b = new SSCommand(&window);
    b->resize(20, 20);
    QPixmap red(20, 20);
    red.fill(Qt::red);
    b->setPicture(red);
    window.show();
    const QImage enabled = b->grab().toImage();
    b->setEnabled(false);
    const QImage disabled = b->grab().toImage();
    const QColor on = enabled.pixelColor(10, 10), off = disabled.pixelColor(10, 10);
    EXPECT_GT(on.saturation(), 200);
    EXPECT_LT(off.saturation(), 20);
}

// Option buttons are grouped by their container: selecting one clears the
// others of the same container only; a selection in code runs the click.
TEST(OptionButton, GroupedByContainer)
{
    QWidget window;
    auto* frameA = new QWidget(&window);
    auto* frameB = new QWidget(&window);
    SSOption* a1 = new SSOption(frameA);
    SSOption* a2 = new SSOption(frameA);
    SSOption* b1 = new SSOption(frameB);
    window.show();
    int clicks = 0;
    QObject::connect(a2, &SSOption::Click, [&] { ++clicks; });
    a1->setValue(true);
    b1->setValue(true);
    a2->setValue(true);
    EXPECT_FALSE(a1->value());
    EXPECT_TRUE(a2->value());
    EXPECT_TRUE(b1->value());
    EXPECT_EQ(clicks, 1);
    a2->setValue(false);
    EXPECT_FALSE(a2->value());
}

// Selecting in code follows the rule of the picture buttons: the click runs
// at once unless the button is disabled, also while it is hidden.
TEST(OptionButton, ValueSelectionRunsTheClickUnlessDisabled)
{
    struct Case {
        const char* what;
        bool enabled, visible;
        int clicks;
    };
    const Case cases[] = {
        {"enabled and shown", true, true, 1},
        {"hidden but enabled", true, false, 1},
        {"disabled", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* other = new SSOption(&window);
        auto* o = new SSOption(&window);
        window.show();
        other->setValue(true);
        o->setEnabled(c.enabled);
        o->setVisible(c.visible);
        int clicks = 0;
        bool selectedDuringClick = false;
        QObject::connect(o, &SSOption::Click, [&] {
            ++clicks;
            selectedDuringClick = o->value() && !other->value();
        });
        o->setValue(true);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(o->value(), c.clicks == 1);
        EXPECT_EQ(other->value(), c.clicks == 0);
        EXPECT_EQ(selectedDuringClick, c.clicks == 1) << "the group is settled before the click runs";
        // Selecting it again runs the click again.
        o->setValue(true);
        EXPECT_EQ(clicks, 2 * c.clicks);
    }
}

TEST(Label, AutoSizeKeepsLeftAndTopAndFitsTheCaption)
{
    QWidget window;
    auto* label = new VbLabel(&window);
    label->setGeometry(10, 20, 8, 8);
    label->setAutoSize(true);
    label->setCaption(QStringLiteral("1"));
    const int narrow = label->width();
    label->setCaption(QStringLiteral("1234567890"));
    EXPECT_EQ(label->pos(), QPoint(10, 20));
    EXPECT_GT(label->width(), narrow);

    auto* fixed = new VbLabel(&window);
    fixed->setGeometry(0, 0, 72, 23);
    fixed->setCaption(QStringLiteral("a long caption that does not fit"));
    EXPECT_EQ(fixed->size(), QSize(72, 23));
}

TEST(ImageList, OneBasedAndMadeOnFirstUse)
{
    ImageList list;
    int made = 0;
    list.setMaker(3, [&](int i) {
        ++made;
        QPixmap p(i, i);
        p.fill(Qt::blue);
        return p;
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.picture(2).width(), 2);
    EXPECT_EQ(list.picture(2).width(), 2);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(list.picture(0).isNull());
    EXPECT_TRUE(list.picture(4).isNull());
}

TEST(Twips, FifteenToAPixelWithNeighboursMeeting)
{
    EXPECT_EQ(px(1500), 100);
    EXPECT_EQ(px(-45), -3);
    EXPECT_EQ(px(790), 53);
    // Two controls that meet in twips meet in pixels.
    const QRect left = twipsRect(135, 5490, 1305, 600);
    const QRect right = twipsRect(1440, 5490, 1310, 600);
    EXPECT_EQ(left.right() + 1, right.left());
    EXPECT_EQ(twipsRect(800, 790, 1500, 4500), QRect(53, 53, 100, 300));
}
