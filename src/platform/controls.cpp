/*
 * Paints and drives the form controls declared in controls.h: picture buttons, option buttons,
 * panels, captioned frames, picture boxes and labels. Most setters store a value and call
 * update(), and the widget paints from its fields in paintEvent. Both button kinds turn a Value
 * set in code into the same Click signal a mouse click gives, followed by passOnProgramEnding.
 * keyAscii turns key events into the character codes form handlers take. nextTabStop walks the
 * focus chain so that each container's option buttons act as one Tab stop.
 */
#include "platform/controls.h"

#include "platform/pacer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

// Alt or Meta chords and Tab or Backtab give 0. Return and keypad Enter give 13 whatever text they
// carry. Otherwise the first UTF-16 unit of the text is used: 'a' gives 97, and any unit above
// 0x7fff gives 0.
int keyAscii(const QKeyEvent* k)
{
    if (k->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return 0;
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
        return 0;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        return 13;
    const QString t = k->text();
    if (t.isEmpty())
        return 0;
    const char16_t c = t.at(0).unicode();
    return c <= 0x7fff ? c : 0;
}

namespace {

// A locked button must read as locked at a glance: grey and washed out.
QPixmap greyed(const QPixmap& src)
{
    // A null picture comes back unchanged.
    if (src.isNull())
        return src;
    QImage img = src.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            const int g = qGray(c);
            // The grey level g, from 0 to 255, is squeezed into 110 to 200, so nothing stays dark
            // or bright: black gives 110, white 200, and mid-grey 128 gives 110 + 45 = 155. Alpha
            // is kept per pixel.
            const int v = 110 + g * 90 / 255;
            line[x] = qRgba(v, v, v, qAlpha(c));
        }
    }
    QPixmap out = QPixmap::fromImage(img);
    // Keeps the source's device pixel ratio so the grey face is drawn at the same logical size as
    // the picture.
    out.setDevicePixelRatio(src.devicePixelRatio());
    return out;
}

// Not sunken means raised: light top and left edges, dark bottom and right; sunken swaps the two
// pens. Both colours are half transparent so the face shows through.
void drawBevel(QPainter& p, const QRect& r, bool sunken)
{
    const QColor light(255, 255, 255, 170), dark(0, 0, 0, 150);
    p.setPen(sunken ? dark : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(sunken ? light : dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

SSCommand::SSCommand(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Mouse clicks, click() and key presses all reach the public Click signal through clicked.
    connect(this, &QAbstractButton::clicked, this, &SSCommand::Click);
}

void SSCommand::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void SSCommand::setDisabledPicture(const QPixmap& picture)
{
    disabledPicture_ = picture;
    update();
}

// A false value does nothing. Click is emitted synchronously, so its slots have finished before
// passOnProgramEnding is called.
void SSCommand::setValue(bool value)
{
    if (value && isEnabled()) {
        emit Click();
        passOnProgramEnding();
    }
}

QSize SSCommand::sizeHint() const
{
    // A picture of 160 by 60 device pixels at ratio 2 asks for 80 by 30, the same as the fixed
    // size used without a picture.
    return picture_.isNull() ? QSize(80, 30) : picture_.deviceIndependentSize().toSize();
}

namespace {
bool isEnterKey(const QKeyEvent* e)
{
    // Auto-repeat is excluded so holding Enter clicks once, not once per repeat.
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat();
}
} // namespace

void SSCommand::keyPressEvent(QKeyEvent* e)
{
    if (!pressedByKeys_) {
        // Space and Enter do not press a picture button: skip
        // QAbstractButton's own key handling.
        QWidget::keyPressEvent(e);
        return;
    }
    // QAbstractButton does not click on Enter by itself, so it is handled here. Space goes on to
    // the base class, which presses on key press and clicks on release.
    if (isEnterKey(e)) {
        e->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void SSCommand::keyReleaseEvent(QKeyEvent* e)
{
    // Chosen by the same flag as keyPressEvent so that a Space press and its release reach the
    // same handler.
    if (pressedByKeys_)
        QAbstractButton::keyReleaseEvent(e);
    else
        QWidget::keyReleaseEvent(e);
}

void SSCommand::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    if (faceColor_.isValid())
        p.fillRect(r, faceColor_);
    if (!picture_.isNull()) {
        // The greyed face is made on the first disabled paint and kept in disabledPicture_, so
        // later paints reuse it.
        if (!isEnabled() && disabledPicture_.isNull())
            disabledPicture_ = greyed(picture_);
        const QPixmap& face = isEnabled() ? picture_ : disabledPicture_;
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A pressed face shifts one pixel right and down, as does the caption below, to look
        // pushed in.
        p.drawPixmap(down ? r.translated(1, 1) : r, face);
    }
    // A caption of only whitespace draws nothing. Otherwise it is drawn over the picture, centred
    // and wrapped to the button.
    if (!text().trimmed().isEmpty()) {
        p.setPen(isEnabled() ? captionColor_ : QColor(128, 128, 128));
        p.setFont(font());
        p.drawText(down ? r.translated(1, 1) : r, Qt::AlignCenter | Qt::TextWordWrap, text());
    }
    drawBevel(p, r, down);
    // A picture is the whole face: nothing marks the focus on it.
    if (hasFocus() && picture_.isNull()) {
        QPen pen(QColor(255, 255, 255, 200), 1, Qt::DotLine);
        p.setPen(pen);
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

SSOption::SSOption(QWidget* parent) : QAbstractButton(parent)
{
    // Checkable and auto-exclusive, so Qt itself unchecks the siblings under the same parent when
    // one is checked.
    setCheckable(true);
    setAutoExclusive(true);  // grouped by the parent widget, its container
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &SSOption::Click);
}

void SSOption::setValue(bool value)
{
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
    // lifted for this one call and then restored. This can leave the group with nothing selected.
    if (!value) {
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
        return;
    }
    // Selecting a disabled option changes nothing, not even the check.
    if (!isEnabled())
        return;
    setChecked(true);
    emit Click();
    passOnProgramEnding();
}

QSize SSOption::sizeHint() const
{
    const QFontMetrics fm(font());
    // Caption width plus 20 for the circle and gap. The height is the font height, at least 16,
    // plus 4, so a 13-pixel font gives 20.
    return QSize(fm.horizontalAdvance(text()) + 20, qMax(fm.height(), 16) + 4);
}

void SSOption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = 13;
    // The 13-pixel circle sits 1 pixel in and is centred vertically. The checked dot is inset 4 on
    // every side, leaving 5 pixels.
    const QRect ind(1, (height() - d) / 2, d, d);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawEllipse(ind);
    if (isChecked()) {
        p.setBrush(QColor(20, 20, 20));
        p.setPen(Qt::NoPen);
        p.drawEllipse(ind.adjusted(4, 4, -4, -4));
    }
    p.setPen(isEnabled() ? captionColor_ : QColor(128, 128, 128));
    p.setFont(font());
    // The caption starts 5 pixels after the circle, at x = 18.
    const QRect tr = rect().adjusted(d + 5, 0, 0, 0);
    // A caption longer than the button ends in an ellipsis, not a cut letter.
    const QFontMetrics fm(font());
    const QString shown = fm.elidedText(text(), Qt::ElideRight, tr.width());
    p.drawText(tr, Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (hasFocus()) {
        // Around the caption, or a small box beside the circle when it is bare.
        const QString boxed = shown.isEmpty() ? QStringLiteral(" ") : shown;
        QRect box = fm.boundingRect(tr, Qt::AlignVCenter | Qt::AlignLeft, boxed);
        // Widened 2 pixels left and 1 right, then clipped to the widget so the dotted outline is
        // never cut off at an edge.
        box = box.adjusted(-2, 0, 1, 0).intersected(rect().adjusted(0, 0, -1, -1));
        p.setPen(QPen(QColor(0, 0, 0, 160), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    }
}

namespace {

bool sameGroup(const QWidget* a, const QWidget* b)
{
    // Two option buttons form one group only when they share a parent widget.
    return a && b && qobject_cast<const SSOption*>(a) && qobject_cast<const SSOption*>(b) &&
           a->parentWidget() == b->parentWidget();
}

bool takesTab(const QWidget* w, const QWidget* window)
{
    // The toolkit leaves Tab on one button of a group only, the one that had
    // the focus last: a group's buttons count by their click focus.
    const Qt::FocusPolicy wanted = qobject_cast<const SSOption*>(w) ? Qt::ClickFocus : Qt::TabFocus;
    // The policy must include the wanted flag (StrongFocus has both). The control must also be
    // enabled, visible within the window and inside it.
    return (w->focusPolicy() & wanted) == wanted && w->isEnabled() && w->isVisibleTo(window) &&
           window->isAncestorOf(w);
}

} // namespace

QWidget* nextTabStop(QWidget* from, bool next)
{
    if (!from)
        return nullptr;
    QWidget* window = from->window();
    const auto step = [next](QWidget* w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    // The next stop outside the group `from` belongs to.
    QWidget* w = step(from);
    // Steps past controls that take no Tab and past the rest of from's own group. Coming back
    // round to from means there is no other stop.
    while (w != from && (!takesTab(w, window) || sameGroup(w, from)))
        w = step(w);
    if (w == from)
        return nullptr;
    // A plain control is itself the stop. For an option, the group's checked button wins if it
    // takes Tab.
    if (!qobject_cast<SSOption*>(w))
        return w;
    for (SSOption* o : w->parentWidget()->findChildren<SSOption*>(Qt::FindDirectChildrenOnly))
        if (o->isChecked() && takesTab(o, window))
            return o;
    // Going forwards, the first button met is the group's first in chain order.
    if (next)
        return w;
    // Backwards the group's first button is the last one met.
    QWidget* first = w;
    // Walks on while still in w's group, keeping the last button that takes Tab. The walk also
    // stops on reaching from.
    for (QWidget* m = step(w); m != from && sameGroup(m, w); m = step(m))
        if (takesTab(m, window))
            first = m;
    return first;
}

SSPanel::SSPanel(QWidget* parent) : QWidget(parent) {}

void SSPanel::setColors(const QColor& text, const QColor& back)
{
    text_ = text;
    back_ = back;
    update();
}

void SSPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), back_);
    // Shrunk by one because right() and bottom() are the last pixels inside. Two nested raised
    // bevels give a double raised edge.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    drawBevel(p, r, false);
    drawBevel(p, r.adjusted(1, 1, -1, -1), false);
    p.setPen(text_);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, caption_);
}

CaptionFrame::CaptionFrame(bool threeD, QWidget* parent) : QWidget(parent), threeD_(threeD) {}

void CaptionFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    // The border runs through the middle of the caption's first line.
    const int top = caption_.isEmpty() ? 0 : fm.height() / 2;
    const QRect r = rect().adjusted(0, top, -1, -1);
    const QColor shadow(128, 128, 128), light(255, 255, 255);
    if (threeD_) {
        // Sunk: a dark outer edge at the top and left, a light one at the
        // bottom and right, and the reverse inside.
        p.setPen(shadow);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(light);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const QRect in = r.adjusted(1, 1, -1, -1);
        p.setPen(light);
        p.drawLine(in.topLeft(), in.topRight());
        p.drawLine(in.topLeft(), in.bottomLeft());
        p.setPen(shadow);
        p.drawLine(in.bottomLeft(), in.bottomRight());
        p.drawLine(in.topRight(), in.bottomRight());
    } else {
        // Etched: a dark line with a light one beside it.
        p.setPen(light);
        p.drawRect(r.adjusted(1, 1, 0, 0));
        p.setPen(shadow);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (caption_.isEmpty())
        return;
    // The caption sits 8 pixels in, with 2 pixels of padding each side. Filling it with the
    // widget's background erases the border line behind the text.
    const int x = 8;
    const QRect textRect(x, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
    p.fillRect(textRect, palette().color(backgroundRole()));
    p.setPen(isEnabled() ? captionColor_ : shadow);
    p.setFont(font());
    p.drawText(textRect, Qt::AlignCenter, caption_);
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setBackColor(const QColor& c)
{
    back_ = c;
    update();
}

void PictureBox::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background is filled only where the picture may not cover: no picture, a picture with
    // transparency, or one smaller than the box in either direction. A larger picture is cut at
    // the box's right and bottom.
    if (picture_.isNull() || picture_.hasAlphaChannel()
        || picture_.deviceIndependentSize().width() < width()
        || picture_.deviceIndependentSize().height() < height())
        p.fillRect(rect(), back_);
    if (!picture_.isNull())
        p.drawPixmap(0, 0, picture_);
}

VbLabel::VbLabel(QWidget* parent) : QLabel(parent)
{
    // Plain text, so a caption with angle brackets is never read as rich text.
    setTextFormat(Qt::PlainText);
}

void VbLabel::setCaption(const QString& caption)
{
    setText(caption);
    fit();
}

void VbLabel::setTextColor(const QColor& c)
{
    // Only WindowText changes; the rest of the widget's palette is kept.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

void VbLabel::fit()
{
    // A label not set to auto-size keeps whatever size it has.
    if (!autoSize_)
        return;
    const QFontMetrics fm(font());
    // An empty caption is measured as one space, so the label keeps the font's height and a small
    // width. The width gets 2 extra pixels.
    const QString t = text().isEmpty() ? QStringLiteral(" ") : text();
    resize(fm.horizontalAdvance(t) + 2, fm.height());
}
