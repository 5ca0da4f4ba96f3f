/*
 * Tests the about box opened from the menu: its size, place, controls and title text, and each way
 * of closing it. After any close the box is deleted and w().available() is true. Further tests
 * check that it stays open beside play and the pay table, and that its link button hands
 * homePageAddress() to the shell and shows a message box on a failing result. The AboutBox fixture
 * adds to SideWindows a box() that reaches the open box or throws, and AboutBoxClose repeats the
 * closing test once per Close value. The HomePage tests check how homePageAddress chooses between
 * a configured address, an installed README and the source tree's.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/controls.h"
#include "sidewin/sidewindows.h"
#include "sidewin/url.h"

namespace {

struct AboutBox : SideWindows {
    aboutdak& box()
    {
        aboutdak* b = w().aboutBox();
        // With no box open, box() throws instead of dereferencing null, so googletest reports the
        // test as failed with this message and the run goes on.
        if (!b)
            throw std::runtime_error("the about box is not open");
        return *b;
    }
};

enum class Close { Ok, CloseBox, Enter, Escape, EnterOnTheLinkButton };

const char* closeName(Close c)
{
    switch (c) {
    case Close::Ok: return "OkButton";
    case Close::CloseBox: return "CloseBox";
    case Close::Enter: return "Enter";
    case Close::Escape: return "Escape";
    case Close::EnterOnTheLinkButton: return "EnterOnTheLinkButton";
    }
    // Reached only for a value outside the five named ones; the returned text names each
    // instantiated test.
    return "";
}

class AboutBoxClose : public AboutBox, public ::testing::WithParamInterface<Close> {
protected:
    // A key at the control that has the focus in the active box.
    void keyAt(aboutdak& b, QWidget* focus, Qt::Key key)
    {
        // The box is activated and awaited, and the focus is checked, so the key reaches the
        // intended control in the active window. A failing ASSERT here only leaves keyAt, and the
        // test then fails on the box still being visible.
        b.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, key);
    }
    void closeIt(aboutdak& b)
    {
        // Ok clicks the button and CloseBox calls close(). Enter sends Return to cmdOK, and Escape
        // and Key_Enter are both sent with the focus on the link button.
        switch (GetParam()) {
        case Close::Ok: m.click(b.cmdOK); break;
        case Close::CloseBox: b.close(); break;
        case Close::Enter: keyAt(b, b.cmdOK, Qt::Key_Return); break;
        case Close::Escape: keyAt(b, b.cmdquovel, Qt::Key_Escape); break;
        // The default button takes Enter wherever the focus is.
        case Close::EnterOnTheLinkButton: keyAt(b, b.cmdquovel, Qt::Key_Enter); break;
        }
    }
};

} // namespace

TEST_F(AboutBox, MenuOpensItAtTheTopLeftWithItsControls)
{
    openAbout();
    EXPECT_TRUE(w().available());
    ASSERT_NE(w().aboutBox(), nullptr);
    aboutdak& b = box();
    EXPECT_TRUE(b.isVisible());
    EXPECT_FALSE(b.isModal());
    EXPECT_EQ(b.windowTitle(), QStringLiteral("About rozoz_dak"));
    EXPECT_EQ(b.frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(b.frameGeometry().height(), 121);  // 1815 twips, frame included
    EXPECT_EQ(b.width(), 382);                   // 5730 twips
    EXPECT_FALSE(b.windowIcon().isNull());
    EXPECT_FALSE(b.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(b.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(m.tp.sound.requests.isEmpty()) << "the about command is silent";

    struct Place {
        const char* name;
        QWidget* control;
        QRect at;
    };
    // Geometry and visibility are checked control by control, so a failure names the control.
    for (const Place& p : {Place{"picIcon", b.picIcon, {8, 16, 30, 30}},
                           Place{"lblTitle", b.lblTitle, {44, 6, 199, 55}},
                           Place{"cmdOK", b.cmdOK, {272, 24, 84, 23}},
                           Place{"cmdquovel", b.cmdquovel, {160, 64, 181, 22}}}) {
        EXPECT_EQ(p.control->geometry(), p.at) << p.name;
        EXPECT_TRUE(p.control->isVisible()) << p.name;
    }
    EXPECT_EQ(b.picIcon->picture().deviceIndependentSize(), QSizeF(30, 30));
    EXPECT_EQ(b.cmdOK->text(), QStringLiteral("OK"));
    // Being the default button is what lets Enter close the box even with the focus on cmdquovel.
    EXPECT_TRUE(b.cmdOK->isDefault());
    EXPECT_EQ(b.Label2->text(), QStringLiteral("See More Zizoz At :-"));
    // At 180, 960, 2175 x 375 twips, or wider where its text needs it, short
    // of the link button.
    const QRect label = b.Label2->geometry();
    EXPECT_EQ(label.topLeft(), QPoint(12, 64));
    EXPECT_EQ(label.height(), 25);
    EXPECT_GE(label.width(), 145);
    // The width must also hold the text in the label's own font, so a wider font widens the label
    // past 145.
    EXPECT_GE(label.width(), QFontMetrics(b.Label2->font()).horizontalAdvance(b.Label2->text()));
    EXPECT_LT(label.right(), b.cmdquovel->x());
    EXPECT_EQ(b.Label2->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(b.Label2->font().bold());
    EXPECT_EQ(b.cmdquovel->caption(), QStringLiteral("Quovel-Zizoz"));
    EXPECT_FALSE(b.cmdquovel->font().bold());
}

// The command itself makes the main window available (a window opened from
// the menu while the box was open may have taken it).
TEST_F(AboutBox, CommandMakesTheMainWindowAvailable)
{
    // Availability is turned off first, so the test shows that mnuabout_Click itself turns it back
    // on.
    w().setAvailable(false);
    w().mnuabout_Click();
    EXPECT_TRUE(w().available());
    EXPECT_NE(w().aboutBox(), nullptr);
}

// Name and version from the project, the years, the makers and the address.
TEST_F(AboutBox, TitleNamesTheProgramItsVersionMakersAndAddress)
{
    openAbout();
    const QStringList lines = box().lblTitle->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("dak " DAK_EXPECTED_VERSION));
    // One year of the form 20xx, or a range of two such years joined by a hyphen.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\u00a9 20\\d\\d(-20\\d\\d)? the dak developers$"))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(box().lblTitle->toolTip(), homePageAddress());
    // The whole address fits the label, or gives way in its middle.
    const QFontMetrics fm(box().lblTitle->font());
    // If the address is elided with U+2026, the text before the ellipsis must begin it and the
    // text after must end it. With no ellipsis both sections are the whole line, which must then
    // both begin and end the address.
    EXPECT_LE(fm.horizontalAdvance(lines[2]), box().lblTitle->width());
    EXPECT_TRUE(homePageAddress().startsWith(lines[2].section(QChar(0x2026), 0, 0)));
    EXPECT_TRUE(homePageAddress().endsWith(lines[2].section(QChar(0x2026), -1)));
}

TEST_P(AboutBoxClose, ClosesAndMakesTheMainWindowAvailable)
{
    // Whether the main window was available or not when the box closed.
    for (const bool availableBefore : {true, false}) {
        SCOPED_TRACE(availableBefore ? "main window available" : "main window unavailable");
        openAbout();
        // QPointer turns null once the box is deleted, which the check after flushDeletes relies
        // on.
        QPointer<aboutdak> b = w().aboutBox();
        ASSERT_TRUE(b);
        w().setAvailable(availableBefore);
        // Sounds from opening are cleared, so only those of the close count.
        m.tp.sound.clear();
        closeIt(*b);
        EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(w().aboutBox(), nullptr);
        EXPECT_TRUE(w().available());
        EXPECT_TRUE(m.tp.sound.requests.isEmpty());
        EXPECT_TRUE(m.tp.shell.requests.isEmpty()) << "no link opened";
        flushDeletes();
        EXPECT_FALSE(b) << "unloaded";
    }
}

INSTANTIATE_TEST_SUITE_P(AboutBox, AboutBoxClose,
                         ::testing::Values(Close::Ok, Close::CloseBox, Close::Enter, Close::Escape,
                                           Close::EnterOnTheLinkButton),
                         [](const auto& info) { return std::string(closeName(info.param)); });

TEST_F(AboutBox, MainWindowStaysUsableWhileItIsOpen)
{
    openAbout();
    // From 100 credits, a scripted losing spin started by the click on w().play[1] and then one
    // started by the space bar each take 20: 100, then 80, then 60, with the box still open.
    m.giveCredit(100);
    m.scriptSpin(stops::kLosing);
    m.click(w().play[1]);
    EXPECT_EQ(m.program.player.bankCredit, 80);
    EXPECT_TRUE(box().isVisible());
    m.scriptSpin(stops::kLosing);
    m.activate();
    m.key(' ');
    EXPECT_EQ(m.program.player.bankCredit, 60) << "the space bar, with the main window active";
}

// A second "about" shows the same box again, at its height and place.
TEST_F(AboutBox, SecondCommandShowsTheSameBoxAndPlacesItAgain)
{
    openAbout();
    QPointer<aboutdak> first = w().aboutBox();
    // Moved, made taller and hidden, so a second openAbout has its whole placement to undo: the
    // same object, shown, back at 0, 0 and 121 high.
    first->move(120, 90);
    first->setFixedHeight(200);
    first->hide();
    openAbout();
    EXPECT_EQ(w().aboutBox(), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(first->frameGeometry().height(), 121);
}

// centreform looks at the main window's state, not at the box's.
TEST_F(AboutBox, CentreformMovesOnlyWhileTheMainWindowIsNormal)
{
    openAbout();
    struct Case {
        Qt::WindowStates mainState;
        QPoint after;
    };
    // With the main window in no state, frm is moved to 0, 0 although frm itself is minimized.
    // With the main window minimized, frm stays at 50, 60.
    for (const Case c : {Case{Qt::WindowNoState, {0, 0}}, Case{Qt::WindowMinimized, {50, 60}}}) {
        w().setWindowState(c.mainState);
        QWidget frm;
        frm.move(50, 60);
        frm.setWindowState(Qt::WindowMinimized);
        box().centreform(frm);
        EXPECT_EQ(frm.pos(), c.after) << c.mainState;
    }
    // Leaves the main window normal again after the minimized case.
    w().setWindowState(Qt::WindowNoState);
}

// The pay table makes the main window unavailable under the open about box,
// and its close gives it back; the about box closing while the pay table is
// open makes the main window available too.
TEST_F(AboutBox, StaysOpenWhileThePayTableOpensAndCloses)
{
    openAbout();
    openPayTable();
    ASSERT_NE(w().payTable(), nullptr);
    EXPECT_FALSE(w().available());
    EXPECT_TRUE(box().isVisible());
    EXPECT_TRUE(box().cmdOK->isEnabled()) << "the about box still takes input";
    // The pay table's own close button gives availability back while the about box stays shown.
    m.click(w().payTable()->btnunloadpays);
    EXPECT_TRUE(w().available());
    EXPECT_TRUE(box().isVisible());

    openPayTable();
    EXPECT_FALSE(w().available());
    // Second round: closing the about box over the open pay table also restores availability,
    // though the pay table stays.
    m.click(box().cmdOK);
    EXPECT_EQ(w().aboutBox(), nullptr);
    EXPECT_TRUE(w().available());
    EXPECT_NE(w().payTable(), nullptr) << "the pay table stays open";
}

// The link button opens the makers' page through the shell, with the busy
// pointer meanwhile; a failure shows its box, with the default pointer.
TEST_F(AboutBox, LinkOpensThePageAndTellsAFailure)
{
    struct Case {
        int result;
        bool box;
    };
    // The shell's result decides the case: 0 shows no box, and each other tested result (2, 22, 8)
    // shows one whose text ends with that number after two CR LF pairs.
    for (const Case c : {Case{0, false}, Case{2, true}, Case{22, true}, Case{8, true}}) {
        SCOPED_TRACE(c.result);
        openAbout();
        m.tp.shell.requests.clear();
        m.tp.messages.shown.clear();
        m.tp.shell.result = c.result;
        bool defaultPointerWhileShown = false;
        // Runs while the message box is up and records whether no override cursor is set then,
        // meaning the busy pointer was taken away before the box appeared.
        m.tp.messages.whileShown = [&] { defaultPointerWhileShown = !QApplication::overrideCursor(); };
        m.click(box().cmdquovel);

        ASSERT_EQ(m.tp.shell.requests.size(), 1);
        EXPECT_EQ(m.tp.shell.requests[0].address, homePageAddress());
        EXPECT_TRUE(m.tp.shell.requests[0].busyPointer);
        if (c.box) {
            ASSERT_EQ(m.tp.messages.shown.size(), 1);
            const auto& shown = m.tp.messages.shown[0];
            EXPECT_EQ(shown.text, QStringLiteral("error Opening Link to ") + homePageAddress()
                                      + QStringLiteral("\r\n\r\n") + QString::number(c.result));
            EXPECT_EQ(shown.title, QStringLiteral("ExecuteLink"));
            EXPECT_EQ(shown.icon, MessageBoxes::Icon::None);
            EXPECT_EQ(shown.buttons, MessageBoxes::Buttons::Ok);
            EXPECT_EQ(shown.owner, &box());
            EXPECT_TRUE(defaultPointerWhileShown);
        } else {
            EXPECT_TRUE(m.tp.messages.shown.isEmpty());
        }
        // Whatever the result, the click leaves no override cursor behind.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the default pointer after";
        EXPECT_NE(w().aboutBox(), nullptr) << "the box stays open";
        EXPECT_TRUE(m.tp.sound.requests.isEmpty());
    }
}

// The configured address, else the installed README beside the installed
// program, else the source tree's.
TEST(HomePage, ConfiguredAddressElseTheReadmeThatIsThere)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/doc/dak")));
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString installed = prefix.filePath(QStringLiteral("share/doc/dak/README.md"));
    const QString source = QStringLiteral("/src/dak/README.md");
    const QString doc = QStringLiteral("../share/doc/dak");

    // A non-empty configured address wins outright, whatever is installed.
    EXPECT_EQ(homePageAddress(QStringLiteral("https://example.org/dak"), bin, doc, source),
              QStringLiteral("https://example.org/dak"));
    // Nothing exists yet at bin/../share/doc/dak/README.md, so the source tree's file URL is
    // given.
    EXPECT_EQ(homePageAddress(QString(), bin, doc, source),
              QUrl::fromLocalFile(source).toString()) << "nothing installed";
    QFile readme(installed);
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    // Once the README exists at prefix/bin/../share/doc/dak, its file URL is preferred over the
    // source tree's.
    EXPECT_EQ(homePageAddress(QString(), bin, doc, source),
              QUrl::fromLocalFile(installed).toString());
    // With the prefix itself as the program's folder, ../share/doc/dak points outside the prefix,
    // where this test made no README, so the source tree's is used.
    EXPECT_EQ(homePageAddress(QString(), prefix.path(), doc, source),
              QUrl::fromLocalFile(source).toString()) << "a program elsewhere";
}

// Built as it is here, the link opens the source tree's README, which exists.
TEST(HomePage, DefaultIsTheSourceTreesReadmeFromTheBuildFolder)
{
    const QUrl url(homePageAddress());
    // Skipped when the built default is not a local file, as with a configured address.
    if (!url.isLocalFile())
        GTEST_SKIP() << "built with a page of its own: " << url.toString().toStdString();
    EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral("/README.md")));
    EXPECT_TRUE(QFile::exists(url.toLocalFile()));
}
