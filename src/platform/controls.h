#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QKeyEvent;

// The character code a key press gives a form's key handlers: Enter gives 13;
// keys that give no character (arrows, function keys, focus moves, menu
// accelerators) and characters beyond the 16-bit signed range give 0.
int keyAscii(const QKeyEvent* k);

// 3-D style controls: a picture button, an option button grouped by its
// container, a panel and a frame; plus the plain frame, the picture box and
// the image list.

// A button whose face is a picture. It acts on the mouse and on a press made
// in code (setValue); on Space or Enter only where keys press it
// (setPressedByKeys): the main window's key handler owns the space bar.
class SSCommand : public QAbstractButton {
    Q_OBJECT
public:
    explicit SSCommand(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    // The face shown while disabled; without one the picture is greyed.
    void setDisabledPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

    void setCaption(const QString& caption) { setText(caption); update(); }
    QString caption() const { return text(); }
    void setCaptionColor(const QColor& c) { captionColor_ = c; update(); }
    QColor captionColor() const { return captionColor_; }
    void setFaceColor(const QColor& c) { faceColor_ = c; update(); }

    // Setting the Value runs the click at once, to its end, before returning.
    // A disabled button ignores it; a hidden but enabled one takes it.
    void setValue(bool value);

    // A button of a side window, where the player moves the focus with Tab,
    // takes Space and Enter like any push button.
    void setPressedByKeys(bool on) { pressedByKeys_ = on; }

    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    bool pressedByKeys_ = false;
    QPixmap picture_;
    QPixmap disabledPicture_;
    QColor captionColor_ = Qt::black;
    QColor faceColor_;
};

// An option button; selecting one clears the others of the same container.
class SSOption : public QAbstractButton {
    Q_OBJECT
public:
    explicit SSOption(QWidget* parent = nullptr);
    void setCaption(const QString& caption) { setText(caption); update(); }
    QString caption() const { return text(); }
    void setCaptionColor(const QColor& c) { captionColor_ = c; update(); }
    QColor captionColor() const { return captionColor_; }
    bool value() const { return isChecked(); }
    // Selecting in code runs the click at once, to its end, before returning,
    // like a click of the player. A disabled button ignores it; a hidden but
    // enabled one takes it. Clearing the value runs nothing.
    void setValue(bool value);
    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor captionColor_ = Qt::black;
};

// The control Tab (next) or Shift+Tab moves the focus to from `from`, where
// each group of option buttons is one stop: the group's selected button, or
// its first when none is selected. Null when nothing in the window takes it.
QWidget* nextTabStop(QWidget* from, bool next);

// A raised panel with a centred caption.
class SSPanel : public QWidget {
    Q_OBJECT
public:
    explicit SSPanel(QWidget* parent = nullptr);
    void setCaption(const QString& caption) { caption_ = caption; update(); }
    QString caption() const { return caption_; }
    void setColors(const QColor& text, const QColor& back);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
    QColor text_ = Qt::black;
    QColor back_ = Qt::lightGray;
};

// A frame with a caption on its top edge: the 3-D frame (SSFrame), sunk into
// the window, and the plain one (VbFrame), an etched line. Controls inside
// are placed from its top-left corner; option buttons inside form a group.
class CaptionFrame : public QWidget {
    Q_OBJECT
public:
    void setCaption(const QString& caption) { caption_ = caption; update(); }
    QString caption() const { return caption_; }
    void setCaptionColor(const QColor& c) { captionColor_ = c; update(); }
    QColor captionColor() const { return captionColor_; }

protected:
    CaptionFrame(bool threeD, QWidget* parent);
    void paintEvent(QPaintEvent*) override;

private:
    bool threeD_;
    QString caption_;
    QColor captionColor_ = Qt::black;
};

class SSFrame : public CaptionFrame {
    Q_OBJECT
public:
    explicit SSFrame(QWidget* parent = nullptr) : CaptionFrame(true, parent) {}
};

class VbFrame : public CaptionFrame {
    Q_OBJECT
public:
    explicit VbFrame(QWidget* parent = nullptr) : CaptionFrame(false, parent) {}
};

// A picture box: a background colour with a picture drawn unscaled from its
// top-left corner; it clips its children.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    void setBackColor(const QColor& c);
    QColor backColor() const { return back_; }
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor back_ = Qt::white;
    QPixmap picture_;
};

// A label whose caption may size it: an auto-sized label keeps its left and
// top and fits its width and height to the caption.
class VbLabel : public QLabel {
    Q_OBJECT
public:
    explicit VbLabel(QWidget* parent = nullptr);
    void setAutoSize(bool on) { autoSize_ = on; fit(); }
    void setCaption(const QString& caption);
    QString caption() const { return text(); }
    void setTextColor(const QColor& c);

private:
    void fit();
    bool autoSize_ = false;
};

// An ordered, 1-based list of pictures. A list may be given a maker instead
// of its pictures: each is then made the first time it is asked for, so a
// window's start-up does not pay for pictures it shows only later.
class ImageList {
public:
    void add(const QPixmap& p)
    {
        images_.push_back(p);
        made_.push_back(true);
    }
    void setMaker(int count, std::function<QPixmap(int)> make)
    {
        images_.assign(static_cast<size_t>(count), QPixmap());
        made_.assign(static_cast<size_t>(count), false);
        make_ = std::move(make);
    }
    int count() const { return static_cast<int>(images_.size()); }
    // Picture i, 1-based; a missing index gives a null picture.
    QPixmap picture(int i) const
    {
        if (i < 1 || i > count())
            return QPixmap();
        const auto k = static_cast<size_t>(i - 1);
        if (!made_[k]) {
            images_[k] = make_(i);
            made_[k] = true;
        }
        return images_[k];
    }
    void clear()
    {
        images_.clear();
        made_.clear();
        make_ = nullptr;
    }

private:
    mutable std::vector<QPixmap> images_;
    mutable std::vector<bool> made_;
    std::function<QPixmap(int)> make_;
};
