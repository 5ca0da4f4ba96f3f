/*
 * Builds the about dialog from twip positions and shows the version, the years and the home-page
 * address in its title label. OK, Escape (routed to OK through reject) and the window's close
 * button all end in closeEvent. Its first run hides the dialog, leaves the deletion to
 * deleteWhenIdle and makes the main window available again. The unloaded flag keeps that from
 * running twice.
 */
#include "sidewin/aboutdak.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "art/pictures.h"
#include "machine/dak.h"
#include "platform/controls.h"
#include "platform/desktopwindows.h"
#include "platform/fonts.h"
#include "platform/pacer.h"
#include "platform/twips.h"
#include "sidewin/aboutinfo.h"
#include "sidewin/url.h"

namespace {

// The application's title, as the desktop knows the program.
const char* const kAppTitle = "rozoz_dak";

// Below this the last row of controls would be cut off, whatever the height
// of the window manager's title bar.
constexpr int kLeastClientHeight = 92;

QString years()
{
    // A single year when the build year is not after the first year, otherwise a range from the
    // first year to the build year.
    if (DAK_BUILD_YEAR <= DAK_FIRST_YEAR)
        return QString::number(DAK_FIRST_YEAR);
    return QStringLiteral("%1-%2").arg(DAK_FIRST_YEAR).arg(DAK_BUILD_YEAR);
}

} // namespace

aboutdak::aboutdak(dak& main) : main_(main)
{
    // Closing this dialog never counts toward ending the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(main.pictures.appIcon());
    setFont(vbFont("MS Sans Serif", 8.25, false));
    // 5730 twips is 382 pixels. The height is set separately through setHeightTwips.
    setFixedWidth(px(5730));

    picIcon = new PictureBox(this);
    picIcon->setGeometry(twipsRect(120, 240, 450, 450));
    picIcon->setBackColor(palette().color(QPalette::Window));
    picIcon->setPicture(main.pictures.icon());

    const QString address = homePageAddress();
    lblTitle = new QLabel(this);
    lblTitle->setGeometry(twipsRect(660, 94, 2985, 825));
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette black = lblTitle->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblTitle->setPalette(black);
    // The address may be longer than the label is wide: its middle gives way.
    const QString shown = lblTitle->fontMetrics().elidedText(address, Qt::ElideMiddle,
                                                             lblTitle->width());
    // The full address stays reachable through the tooltip even when the label shows it shortened.
    lblTitle->setText(titleText(shown));
    lblTitle->setToolTip(address);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(twipsRect(4080, 360, 1260, 345));
    cmdOK->setDefault(true);
    onEvent(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    Label2 = new QLabel(QStringLiteral("See More Zizoz At :-"), this);
    Label2->setGeometry(twipsRect(180, 960, 2175, 375));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setFont(vbFont("MS Sans Serif", 9.75, true));
    QPalette blue = Label2->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label2->setPalette(blue);
    // Our stand-in for its face runs a little wider than the original: the
    // label grows to its text, into the gap before the link button.
    Label2->resize(qMax(Label2->width(), Label2->sizeHint().width()), Label2->height());

    cmdquovel = new SSCommand(this);
    cmdquovel->setGeometry(twipsRect(2400, 960, 2715, 333));
    cmdquovel->setFaceColor(palette().color(QPalette::Button));
    cmdquovel->setCaption(QStringLiteral("Quovel-Zizoz"));
    cmdquovel->setCaptionColor(QColor(255, 0, 0));
    cmdquovel->setFont(vbFont("Comic Sans MS", 12, false));
    onEvent(cmdquovel, &SSCommand::Click, this, [this] { cmdquovel_Click(); });

    Form_Load();
}

QString aboutdak::titleText(const QString& address)
{
    // DAK_VERSION is joined to the literal at compile time. %1 takes the years and %2 the address,
    // which may be elided.
    return QStringLiteral("dak " DAK_VERSION "\n\u00a9 %1 the dak developers\n%2")
        .arg(years(), address);
}

void aboutdak::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(kAppTitle));
}

void aboutdak::setHeightTwips(int twips)
{
    // The frame height is kept from going below the least client height, so the controls stay in
    // view.
    setFrameHeight(*this, px(twips), kLeastClientHeight);
}

void aboutdak::centreform(QWidget& frm)
{
    // The main window's state decides, not frm's. A minimized, maximized or full-screen main
    // window leaves frm where it is.
    if ((main_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0)
        placeFrame(frm, QPoint(0, 0));
}

void aboutdak::cmdOK_Click()
{
    // close() runs closeEvent, which unloads the dialog. Availability is then set once more here.
    close();
    main_.setAvailable(true);
}

void aboutdak::cmdquovel_Click()
{
    ExecuteLink(main_.platform, homePageAddress(), this);
}

void aboutdak::Form_QueryUnload()
{
    // The flag is set first, so a close that follows does not unload again. The dialog is not
    // deleted here, because the close event that called this is still running.
    unloaded_ = true;
    hide();
    deleteWhenIdle(this);
    main_.setAvailable(true);
}

void aboutdak::closeEvent(QCloseEvent* e)
{
    if (!unloaded_)
        Form_QueryUnload();
    // Accepting lets the close go ahead after the unload.
    e->accept();
}

void aboutdak::reject()
{
    // QDialog calls reject on Escape, so Escape takes the same path as pressing OK.
    cmdOK->click();
}
