// The options window's controls: every one at its place, with its look and
// its state before any handler runs.
#include <QEvent>
#include <QLineEdit>

#include "art/pictures.h"
#include "machine/dak.h"
#include "platform/fonts.h"
#include "platform/pacer.h"
#include "platform/twips.h"
#include "sidewin/frmdakoptions.h"

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kDarkBlue(0, 0, 192);
const QColor kCaptionText(255, 255, 255);  // system colour 9, the title-bar text
const QColor kNoteText(192, 64, 0);

// Each call builds a fresh font, so no shared font object outlives a change to a control's font.
QFont frameFont() { return vbFont("Comic Sans MS", 9.75, true); }
QFont plainFont() { return vbFont("MS Sans Serif", 8.25, false); }
QFont comicFont() { return vbFont("Comic Sans MS", 8.25, false); }

// Serves both SSFrame and VbFrame, which need only setCaption and setCaptionColor. Every frame
// gets its caption in blue in the bold frame font.
template <class Frame>
Frame* frame(QWidget* parent, QRect at, const char* caption)
{
    auto* f = new Frame(parent);
    f->setGeometry(at);
    f->setFont(frameFont());
    f->setCaption(QString::fromLatin1(caption));
    f->setCaptionColor(kBlue);
    return f;
}

VbLabel* label(QWidget* parent, QRect at, const QFont& font, const QColor& text,
               const QString& caption = {})
{
    auto* l = new VbLabel(parent);
    l->setGeometry(at);
    l->setFont(font);
    l->setTextColor(text);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setCaption(caption);
    return l;
}

// A text that places its last words with a run of blanks keeps them in view
// where this system's face runs wider than the one the window was laid out
// in: its label grows to the right, never shrinks.
void growToText(VbLabel* l)
{
    // Two pixels of slack. A text that advances 260 pixels in a 265-pixel label needs 262, so the
    // label stays as it is; in a 250-pixel label it grows to 262.
    const int needed = QFontMetrics(l->font()).horizontalAdvance(l->text()) + 2;
    if (needed > l->width())
        l->resize(needed, l->height());
}

// A label with a single border on a background of its own. The border's
// light edges take the dark edges' colour: on a white fill they would vanish.
void boxed(VbLabel* l, const QColor& back)
{
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setLineWidth(1);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Light, pal.color(QPalette::Dark));
    l->setPalette(pal);
    l->setAutoFillBackground(true);
}

SSOption* option(QWidget* parent, QRect at, const QFont& font, const QString& caption = {})
{
    auto* o = new SSOption(parent);
    o->setGeometry(at);
    o->setFont(font);
    o->setCaption(caption);
    return o;
}

SSCommand* captionButton(QWidget* parent, QRect at, const QColor& text, const QString& caption = {})
{
    auto* b = new SSCommand(parent);
    b->setGeometry(at);
    b->setFont(frameFont());
    b->setCaptionColor(text);
    b->setFaceColor(b->palette().color(QPalette::Button));
    // Every caption button made here takes the same setting. The delete button's caption is left
    // empty until Form_Load sets it.
    b->setPressedByKeys(true);
    b->setCaption(caption);
    return b;
}

} // namespace

frmdakoptions::frmdakoptions(Program& program_, Platform& platform_, dak& mainWindow_)
    : QWidget(nullptr), program(program_), platform(platform_), mainWindow(mainWindow_)
{
    setWindowTitle(QStringLiteral("Dak Options"));
    // CustomizeWindowHint with only these hints leaves out the minimize and maximize buttons, and
    // the fixed size below leaves the window no resizing either.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(mainWindow.pictures.icon()));
    setFont(plainFont());
    // 9195 by 4530 twips is 613 by 302 pixels.
    setFixedSize(px(9195), px(4530));
    move(0, 0);
    // The tab order links controls, so they must all exist first.
    buildScreen();
    buildTabOrder();
}

frmdakoptions::~frmdakoptions() = default;

void frmdakoptions::buildScreen()
{
    // Made in the order they stack: a control made later stands in front, so
    // the name box lies over the blanks of its label.
    Framemain = frame<SSFrame>(this, twipsRect(0, 120, 9255, 4335), "Dak Options");

    // The forty blanks leave a gap for the name box, which is made next and so lies in front of
    // it, between "Input Player Name" and "Then Enter".
    lblplayername = label(Framemain, twipsRect(240, 360, 3975, 255), plainFont(), Qt::black,
                          QStringLiteral("Input Player Name") + QString(40, QLatin1Char(' '))
                              + QStringLiteral("Then Enter"));
    growToText(lblplayername);
    player1 = new QLineEdit(Framemain);
    player1->setGeometry(twipsRect(1750, 240, 1455, 375));
    player1->setFont(plainFont());
    player1->setMaxLength(32767);  // no limit of its own: the Enter key judges the length
    // eventFilter passes this box's key presses to player1_KeyPress, which may swallow them by
    // clearing the code.
    player1->installEventFilter(this);

    lblcurrentplayer = label(Framemain, twipsRect(100, 720, 3375, 300), plainFont(), kRed);
    boxed(lblcurrentplayer, kCaptionText);

    for (int n = 1; n <= kPlayerSlots; ++n) {
        // Slot n's top is 1200 plus 360 per slot before it, so slot 1 sits at 1200 and slot 6 at
        // 3000, on the same rows as the statistics boxes.
        auto* slot = option(Framemain, twipsRect(100, 1200 + 360 * (n - 1), 1500, 300),
                            vbFont("MS Sans Serif", 9.75, false), QStringLiteral(" "));
        slot->setCaptionColor(kRed);
        // n is captured by value, so each button reports its own one-based index.
        onEvent(slot, &SSOption::Click, this, [this, n] { machine_Click(n); });
        machine[n] = slot;
    }

    static constexpr std::array<int, kStatLines> statTops = {1200, 1560, 1920, 2280, 2640, 3000};
    std::array<VbLabel*, kStatLines> stats{};
    for (int line = 0; line < kStatLines; ++line) {
        // The games line is 5 twips wider than the other lines.
        const int width = line == kGamesLine ? 2505 : 2500;
        VbLabel* l = label(Framemain, twipsRect(2000, statTops[static_cast<size_t>(line)], width, 300),
                           comicFont(), kDarkBlue);
        boxed(l, Qt::white);
        stats[static_cast<size_t>(line)] = l;
    }
    // Each label is picked by its line constant, not by its place in the loop, so the named
    // pointers follow those constants.
    lblgames = stats[kGamesLine];
    lblwager = stats[kWagerLine];
    lbltotalwon = stats[kWonLine];
    lblwinlose = stats[kWinLoseLine];
    lblreturned = stats[kReturnedLine];
    lblinvested = stats[kInvestedLine];

    Btndeletedetails = captionButton(Framemain, twipsRect(180, 3420, 4335, 375), kBlue);
    onEvent(Btndeletedetails, &SSCommand::Click, this, [this] { Btndeletedetails_Click(); });
    btnokplayer = captionButton(Framemain, twipsRect(960, 3840, 2895, 375), Qt::black,
                                QStringLiteral("O.K. Close and save changes"));
    onEvent(btnokplayer, &SSCommand::Click, this, [this] { btnokplayer_Click(); });

    // The child buttons' places are relative to their frame, not to the window.
    Framecounter = frame<VbFrame>(Framemain, twipsRect(4740, 240, 2055, 1695), "Win Counter");
    for (int i = 1; i <= 2; ++i) {
        SSOption* o = option(Framecounter, twipsRect(120, i == 1 ? 480 : 1080, 1500, 300), plainFont());
        onEvent(o, &SSOption::Click, this, [this, i] { wincounter_Click(i); });
        wincounter[i] = o;
    }

    Framespeed = frame<VbFrame>(Framemain, twipsRect(4740, 1920, 4335, 1575), "Reel Speed");
    for (int i = 0; i <= 4; ++i) {
        // The captions run from 1 to 5 while the indexes run from 0 to 4. Index 2, for example,
        // stands at 120 plus 1200 = 1320 twips and shows "3", and setspeed_Click receives the
        // zero-based index.
        SSOption* o = option(Framespeed, twipsRect(120 + 600 * i, 360, 375, 300), plainFont(),
                             QString::number(i + 1));
        onEvent(o, &SSOption::Click, this, [this, i] { setspeed_Click(i); });
        setspeed[static_cast<size_t>(i)] = o;
    }
    fastslow = label(Framespeed, twipsRect(120, 720, 2895, 255), comicFont(), Qt::black,
                     QStringLiteral("<<<Faster") + QString(30, QLatin1Char(' '))
                         + QStringLiteral("Slower>>>"));
    growToText(fastslow);
    speedlab = label(Framespeed, twipsRect(120, 960, 2535, 375), comicFont(), kBlue);

    Frame1 = frame<VbFrame>(Framemain, twipsRect(6880, 240, 2175, 1695), "Screen Size");
    SSOption1 = option(Frame1, twipsRect(120, 260, 1650, 300), comicFont(),
                       QStringLiteral("800 X 600 Small"));
    onEvent(SSOption1, &SSOption::Click, this, [this] { SSOption1_Click(); });
    SSOption2 = option(Frame1, twipsRect(120, 480, 1650, 300), comicFont(),
                       QStringLiteral("640 X 480  Large"));
    onEvent(SSOption2, &SSOption::Click, this, [this] { SSOption2_Click(); });
    Label5 = label(Frame1, twipsRect(120, 720, 1920, 780), vbFont("Comic Sans MS", 9, false), kNoteText,
                   QStringLiteral("Note:- Some machines  may not support this function."));
    Label5->setWordWrap(true);
    // The text wraps within the width and the height follows it.
    Label5->resize(Label5->width(), Label5->heightForWidth(Label5->width()));

    // A one-based array used at index 1 only, which holds the payout frame that the three payout
    // buttons sit in.
    payout[1] = frame<SSFrame>(Framemain, twipsRect(4740, 3500, 4335, 735), "Payout %");
    static constexpr std::array<int, 3> payLefts = {120, 1080, 1980};
    static constexpr std::array<int, 3> payWidths = {915, 735, 2175};
    static const std::array<QString, 3> payCaptions = {
        QStringLiteral("Realistic"), QStringLiteral("Loose"), QStringLiteral("Looser")};
    for (int i = 0; i <= 2; ++i) {
        const auto k = static_cast<size_t>(i);
        // Each button's left edge and width come from the tables at the same index, so the three
        // sit side by side inside the payout frame.
        SSOption* o = option(payout[1], twipsRect(payLefts[k], 360, payWidths[k], 300), plainFont(),
                             payCaptions[k]);
        onEvent(o, &SSOption::Click, this, [this, i] { Amtpayout_Click(i); });
        Amtpayout[k] = o;
    }
}

// Slots, name box, OK, win counter, speeds, screen size, delete, then payout: the chain Tab
// follows where focusNextPrevChild falls back to QWidget's own handling.
void frmdakoptions::buildTabOrder()
{
    QList<QWidget*> order;
    for (int n = 1; n <= kPlayerSlots; ++n)
        order << machine[n];
    order << player1 << btnokplayer << wincounter[1] << wincounter[2];
    for (int i = 0; i <= 4; ++i)
        order << setspeed[static_cast<size_t>(i)];
    order << SSOption1 << SSOption2 << Btndeletedetails;
    for (int i = 0; i <= 2; ++i)
        order << Amtpayout[static_cast<size_t>(i)];
    // Each control is linked to the one before it, so a list of k controls makes k minus 1 calls
    // and leaves no gap in the chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

std::array<VbLabel*, kStatLines> frmdakoptions::statLabels() const
{
    // The same six pointers that buildScreen set, in the order the header gives them.
    return {lblgames, lblwager, lbltotalwon, lblwinlose, lblreturned, lblinvested};
}
