/*
 * Shows a modal QMessageBox with plain text, one of three icons and either OK or Yes/No, and maps
 * its result back to an Answer; the local OwnedBox subclass returns keyboard focus to the owning
 * window when the box hides.
 */
#include "platform/messagebox.h"

#include <QMessageBox>

#include "platform/desktopwindows.h"

namespace {

// Gives the keyboard back to its owner as it hides, whichever way it closes
// (a button hides the box without done()).
class OwnedBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void setVisible(bool visible) override
    {
        // Only a visible box that is about to hide hands focus back, so repeated hide calls do
        // nothing more.
        if (!visible && isVisible())
            if (QWidget* owner = parentWidget())
                handFocusToOwner(*this, *owner);
        QMessageBox::setVisible(visible);
    }
};

} // namespace

QString QtMessageBoxes::displayText(const QString& text)
{
    QString t = text;
    // CRLF goes first, so it becomes one newline rather than two; "a\r\nb\r" becomes "a\nb\n",
    // then "a\nb" once trailing newlines are cut.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

MessageBoxes::Answer QtMessageBoxes::show(QWidget* parent, const QString& text, const QString& title,
                                          Icon icon, Buttons buttons, Answer defaultButton)
{
    OwnedBox box(parent);
    box.setText(displayText(text));
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(title);
    keepTitleEmpty(box);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(defaultButton == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
        // Escape and the close button answer No.
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int r = box.exec();
    // The result of exec() is the StandardButton that was pressed; in an OK box every way of
    // closing answers Ok.
    if (buttons == Buttons::YesNo)
        return r == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}
