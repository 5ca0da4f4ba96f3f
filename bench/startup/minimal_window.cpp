// The yardstick of the start-up benchmark: a Qt Widgets program that shows
// one empty window the size of the machine's client area.
#include <QApplication>
#include <QWidget>

#include "firstframe.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setFixedSize(643, 450);
    firstframe::Watch watch(&w);
    w.show();
    return app.exec();
}
