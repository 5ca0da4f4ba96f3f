#include <QApplication>
#include <QWidget>

#include "platform/fonts.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installFontSubstitutions();
    QWidget w;
    w.setWindowTitle(QStringLiteral("rozoz_dak"));
    w.setFixedSize(643, 450);
    w.show();
    return app.exec();
}
