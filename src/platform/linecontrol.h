#pragma once
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

class LineCanvas;

// A line drawn on a window's background, beneath every child widget, so a
// picture box over it hides the part it covers. Coordinates in twips.
class LineControl {
public:
    explicit LineControl(LineCanvas* canvas = nullptr) : canvas_(canvas) {}
    void setCanvas(LineCanvas* canvas) { canvas_ = canvas; }

    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    QColor BorderColor = Qt::black;
    int BorderWidth = 6;  // pixels

    void setEnds(int x1, int y1, int x2, int y2);
    void setBorderColor(const QColor& c);
    void setVisible(bool v);
    bool isVisible() const { return visible_; }

private:
    void changed();
    LineCanvas* canvas_;
    bool visible_ = false;
};

// A window's client area: its background picture, drawn unscaled from the
// top-left corner, with the line controls on it.
class LineCanvas : public QWidget {
    Q_OBJECT
public:
    explicit LineCanvas(QWidget* parent = nullptr);
    void setBackground(const QPixmap& picture, const QColor& color);
    void addLine(LineControl* line) { lines_.append(line); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap background_;
    QColor color_ = Qt::white;
    QList<LineControl*> lines_;
};
