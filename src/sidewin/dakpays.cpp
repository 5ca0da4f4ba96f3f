#include "sidewin/dakpays.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>

#include "art/pictures.h"
#include "machine/dak.h"
#include "platform/controls.h"
#include "platform/desktopwindows.h"
#include "platform/fonts.h"
#include "platform/pacer.h"
#include "platform/twips.h"

dakpays::dakpays(dak& main) : main_(main)
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("PAYTABLE"));
    setWindowIcon(main.pictures.appIcon());
    // Beyond the picture the window shows the desktop's window colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(449, 340);  // 6735 x 5100 twips
    // Kept in front of the machine, which takes no input while this is open.
    setOwner(*this, main);

    btnunloadpays = new SSCommand(this);
    btnunloadpays->setGeometry(twipsRect(5160, 180, 1455, 375));
    btnunloadpays->setFaceColor(QApplication::palette().color(QPalette::Button));
    btnunloadpays->setCaption(QStringLiteral("Close Paytable"));
    btnunloadpays->setCaptionColor(QColor(0, 0, 255));
    btnunloadpays->setFont(vbFont("Comic Sans MS", 9.75, true));
    onEvent(btnunloadpays, &SSCommand::Click, this, [this] { btnunloadpays_Click(); });
}

void dakpays::paintEvent(QPaintEvent*)
{
    // The picture at its natural size from the top-left corner, whatever the
    // window's size.
    QPainter p(this);
    p.drawPixmap(0, 0, main_.pictures.paySchedule());
}

void dakpays::CenterForm(QWidget& frm)
{
    if ((frm.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0)
        placeFrame(frm, QPoint(0, 0));
}

void dakpays::btnunloadpays_Click()
{
    main_.setAvailable(true);
    close();
}

void dakpays::Form_QueryUnload()
{
    main_.setAvailable(true);
    unloaded_ = true;
    hide();
    deleteWhenIdle(this);
}

void dakpays::closeEvent(QCloseEvent* e)
{
    if (!unloaded_)
        Form_QueryUnload();
    e->accept();
}
