// The machine screen: every control of the main window at its place, with
// its look and its state before any handler runs.
#include <QApplication>
#include <QLayout>
#include <QMenuBar>

#include "art/pictures.h"
#include "gamble/gamble.h"
#include "machine/dak.h"
#include "machine/reelwindow.h"
#include "platform/fonts.h"
#include "platform/pacer.h"
#include "platform/twips.h"
#include "sidewin/frmdakoptions.h"
#include "sidewin/aboutdak.h"
#include "sidewin/dakpays.h"
#include "winshow/symbolanimations.h"
#include "winshow/winlinedisplay.h"

namespace {

// Text colour of the three large meters.
const QColor kNavy(0, 0, 128);
const QColor kSystemWindow(255, 255, 255);  // system colour 5, the window background

// Place and size in twips, which twipsRect converts; face picks the enabled and disabled pictures.
struct ButtonSpec {
    int left, top, width, height;
    Face face;
};

} // namespace

// buildTimers must follow buildScreen, because it reads Timer1, Timer2 and Timer4 from the
// win-line display and animation objects made at the end of buildScreen. The filter is installed
// on the whole application so eventFilter sees each key press before the focused control does. The
// destructor removes it again.
dak::dak(Program& program_, Platform& platform_, const Pictures& pictures_, QWidget* parent)
    : QMainWindow(parent), program(program_), platform(platform_), pictures(pictures_)
{
    setWindowTitle(QStringLiteral("rozoz_dak"));
    // CustomizeWindowHint limits the frame to the hints listed, so the window gets a title, a
    // system menu and a close button, and no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(pictures.appIcon());
    setFont(vbFont("Comic Sans MS", 8.25, true));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    buildMenus();
    buildScreen();
    buildTimers();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    qApp->installEventFilter(this);
    // Form_QueryUnload and closeFromOutside call this when it is set, ending the event loop with
    // code 0.
    quitApplication = [] { QCoreApplication::exit(0); };
}

// Deleting a null pointer does nothing, so windows that were never opened need no check.
dak::~dak()
{
    qApp->removeEventFilter(this);
    delete options_;
    delete aboutBox_.data();
    delete payTable_.data();
}

// The "&" marks each item's access-key letter, and each action is routed to its click handler.
void dak::buildMenus()
{
    QMenuBar* bar = menuBar();
    mnuabout = bar->addAction(QStringLiteral("&about"));
    mnuptble = bar->addAction(QStringLiteral("&Paytable"));
    mnuplayer = bar->addAction(QStringLiteral("Options"));
    mnuexit = bar->addAction(QStringLiteral("&exit"));
    onEvent(mnuabout, &QAction::triggered, this, [this] { mnuabout_Click(); });
    onEvent(mnuptble, &QAction::triggered, this, [this] { mnuptble_Click(); });
    onEvent(mnuplayer, &QAction::triggered, this, [this] { mnuplayer_Click(); });
    onEvent(mnuexit, &QAction::triggered, this, [this] { mnuexit_Click(); });
}

void dak::buildScreen()
{
    // The canvas has a fixed pixel size and a white fill behind the background picture, and it
    // draws the flash line segments added below.
    client = new LineCanvas(this);
    client->setFixedSize(643, 450);
    client->setBackground(pictures.background(), Qt::white);
    setCentralWidget(client);

    // Labels and images lie on the background, beneath every box and button;
    // they are made first so that whatever is made later stands in front.
    const auto meter = [this](int left, int top, int width, int height, Qt::Alignment align,
                              bool autoSize, const QFont& font, const QColor& colour,
                              const QString& caption) {
        // Positions arrive in twips. With autoSize the label grows to fit its caption instead of
        // keeping the given width.
        auto* lab = new VbLabel(client);
        lab->setGeometry(twipsRect(left, top, width, height));
        lab->setAlignment(align | Qt::AlignTop);
        lab->setFont(font);
        lab->setTextColor(colour);
        lab->setCaption(caption);
        lab->setAutoSize(autoSize);
        return lab;
    };
    const QFont meterFont = vbFont("Comic Sans MS", 14.25, true);
    const QFont dollarFont = vbFont("Times New Roman", 9.75, true);
    // The top row of large meters shows coin counts. The small labels at the top edge show dollar
    // text.
    PANELBANK = meter(800, 200, 120, 350, Qt::AlignLeft, true, meterFont, kNavy, QStringLiteral(" "));
    LABWIN = meter(3500, 200, 120, 405, Qt::AlignHCenter, true, meterFont, kNavy, QStringLiteral(" "));
    LABLAST = meter(5200, 200, 1080, 350, Qt::AlignHCenter, false, meterFont, kNavy, QStringLiteral(" "));
    Lblcredit = meter(2040, 0, 1095, 255, Qt::AlignLeft, false, dollarFont, kSystemWindow, QString());
    lblwin = meter(4080, 0, 855, 255, Qt::AlignLeft, false, dollarFont, Qt::white, QString());
    lbllast = meter(6720, 0, 735, 255, Qt::AlignLeft, false, dollarFont, kSystemWindow, QString());
    spinsleft = meter(3810, 5700, 195, 570, Qt::AlignHCenter, true,
                      vbFont("Comic Sans MS", 20.25, true), QColor(0, 0, 255), QString());

    // Made on first use: the first frame needs only the coloured badges, and
    // the animation frames and cards would otherwise slow the start-up down.
    linepics.setMaker(2 * kLines, [this](int k) { return pictures.linePic(k); });
    // The counts are 17 scatter frames, 11 wild frames and 9 cards. linepics holds 2*kLines
    // pictures: the first kLines are the coloured badges, and the next kLines are what
    // payline_Click shows for lines not played.
    ImageList1.setMaker(17, [this](int k) { return pictures.scatterFrame(k); });
    ImageList2.setMaker(11, [this](int k) { return pictures.wildFrame(k); });
    imagelistcards.setMaker(9, [this](int k) { return pictures.card(k); });

    // Line badges, two columns of ten beside the rows where the lines enter
    // and leave the reels.
    static constexpr std::array<int, 10> badgeTops = {720, 1180, 1650, 2110, 2580,
                                                      3040, 3510, 3970, 4440, 4900};
    static constexpr std::array<int, 10> leftColumn = {4, 2, 6, 8, 9, 1, 10, 7, 3, 5};
    static constexpr std::array<int, 10> rightColumn = {12, 14, 18, 11, 15, 17, 20, 13, 16, 19};
    for (size_t i = 0; i < badgeTops.size(); ++i) {
        for (auto [line, left] : {std::pair{leftColumn[i], 120}, std::pair{rightColumn[i], 9100}}) {
            auto* badge = new QLabel(client);
            badge->setGeometry(twipsRect(left, badgeTops[i], 450, 450));
            badge->setPixmap(linepics.picture(line));
            l[line] = badge;
        }
    }

    // Each segment is 6 wide and registered with the canvas so it draws it. It sits at 6700 twips,
    // below the lowest buttons (6090 plus 600), until the win-line display moves it.
    for (LineControl& seg : Lineflash) {
        seg.setCanvas(client);
        seg.BorderWidth = 6;
        seg.setEnds(0, 6700, 600, 6700);  // parked below the buttons
        client->addLine(&seg);
    }

    // Both pictures come from the same face, and the caption is a single space.
    const auto button = [this](const ButtonSpec& b) {
        auto* btn = new SSCommand(client);
        btn->setGeometry(twipsRect(b.left, b.top, b.width, b.height));
        btn->setPicture(pictures.face(b.face, true));
        btn->setDisabledPicture(pictures.face(b.face, false));
        btn->setCaption(QStringLiteral(" "));
        return btn;
    };

    // The take-win button starts hidden and disabled, and takewin_Click hides it again once the
    // free-spin win is taken.
    takewin = button({6840, 5760, 2700, 600, Face::TakeWin});
    takewin->setVisible(false);
    takewin->setEnabled(false);
    onEvent(takewin, &SSCommand::Click, this, [this] { takewin_Click(); });

    // Reel windows with their strips and cell overlays.
    static constexpr OneBased<int, kReels> reelLefts = {0, 800, 2440, 4090, 5750, 7390};
    // reelLefts is one-based, so entry 0 is unused. Reel 1 gets an orange background and an
    // unshifted strip; reels 2 to 5 get red and a strip moved by -45.
    for (int r = 1; r <= kReels; ++r) {
        auto* reel = new ReelWindow(client);
        reel->setGeometry(twipsRect(reelLefts[r], 790, 1500, 4500));
        reel->setBackColor(r == 1 ? QColor(255, 128, 0) : QColor(255, 0, 0));
        // The strip holds kStripPictureCells pictures, looked up per reel through
        // stripPictureCell.
        std::vector<QPixmap> cells;
        for (int k = 0; k < kStripPictureCells; ++k)
            cells.push_back(pictures.symbol(stripPictureCell(r, k)));
        reel->setStrip(std::move(cells));
        reel->moveStrip(r == 1 ? 0 : -45);
        Picture[r] = reel;
        for (Row row : {Row::Top, Row::Middle, Row::Bottom}) {
            auto* overlay = new PictureBox(reel);
            // Each overlay sits kCellTwips times the row's value down its reel. It is hidden and
            // stored under cellNumber(r, row), the index hideCellOverlays walks.
            overlay->setGeometry(twipsRect(0, kCellTwips * static_cast<int>(row), 1500, 1500));
            overlay->setBackColor(kSystemWindow);
            overlay->setVisible(false);
            flasher[cellNumber(r, row)] = overlay;
        }
    }

    // play_Click shows this panel when the total bet exceeds the credit, and the coin buttons hide
    // it.
    pannomoney = new SSPanel(client);
    pannomoney->setGeometry(twipsRect(2280, 2640, 4935, 615));
    pannomoney->setCaption(QStringLiteral("Not enough credit !"));
    pannomoney->setColors(Qt::white, QColor(255, 0, 0));
    pannomoney->setFont(meterFont);
    pannomoney->setVisible(false);

    // The gamble panel starts hidden, and mnuplayer_Click refuses to open options while it is
    // visible.
    pandouble = new PictureBox(client);
    pandouble->setGeometry(twipsRect(3000, 0, 3855, 5355));
    pandouble->setBackColor(QColor(0, 0, 192));
    pandouble->setPicture(pictures.gamblePanel());
    pandouble->setVisible(false);

    // The two rows of buttons share six columns, one per bet button; the
    // coins button takes the line row's sixth.
    static constexpr std::array<int, kBetButtons> rowLefts = {135, 1450, 2770, 4090, 5415, 6735};
    static constexpr std::array<int, kBetButtons> rowWidths = {1305, 1310, 1305, 1310, 1305, 1350};
    static constexpr std::array<Face, kLineButtons> lineFaces = {Face::Play1, Face::Play5, Face::Play10,
                                                                 Face::Play15, Face::Play20};
    static constexpr std::array<Face, kBetButtons> betFaces = {Face::Bet1, Face::Bet2, Face::Bet3,
                                                               Face::Bet5, Face::Bet10, Face::Bet20};
    // Line buttons fill the first five columns of the upper row. Each lambda captures its own
    // one-based i, which payline_Click maps to a line count.
    for (int i = 1; i <= kLineButtons; ++i) {
        const auto k = static_cast<size_t>(i - 1);
        payline[i] = button({rowLefts[k], 5490, rowWidths[k], 600, lineFaces[k]});
        onEvent(payline[i], &SSCommand::Click, this, [this, i] { payline_Click(i); });
    }
    // The coins button sits in the sixth column of the line row, as the column comment says.
    COINSIN = button({6735, 5490, 1350, 600, Face::Coins});
    onEvent(COINSIN, &SSCommand::Click, this, [this] { COINSIN_Click(); });
    for (int i = 1; i <= kBetButtons; ++i) {
        const auto k = static_cast<size_t>(i - 1);
        // The fifth bet button is 1310 twips wide rather than its column's 1305.
        const int width = i == 5 ? 1310 : rowWidths[k];
        play[i] = button({rowLefts[k], 6090, width, 600, betFaces[k]});
        onEvent(play[i], &SSCommand::Click, this, [this, i] { play_Click(i); });
    }
    // The double button starts disabled. bringPlayBack enables it, and mnuplayer_Click disables it
    // again.
    doublebutton = button({8100, 5490, 1400, 1200, Face::DoubleUp});
    doublebutton->setEnabled(false);

    btnfastmoney = button({6720, 300, 1935, 315, Face::FastMoney});
    onEvent(btnfastmoney, &SSCommand::Click, this, [this] { btnfastmoney_Click(); });

    // These are made last, so every control exists when they receive the window. buildTimers then
    // reads their timers.
    winLines = std::make_unique<WinLineDisplay>(*this);
    animations = std::make_unique<SymbolAnimations>(*this);
    gamble = std::make_unique<Gamble>(*this);
}

void dak::buildTimers()
{
    // The timers are copied here so stopWinShow can stop them without reaching into their owners.
    Timer1 = winLines->Timer1;
    Timer2 = animations->Timer2;
    Timer4 = animations->Timer4;

    Timerwincounter = new QTimer(this);
    Timerwincounter->setObjectName(QStringLiteral("Timerwincounter"));
    Timerwincounter->setTimerType(Qt::PreciseTimer);
    // A 1 ms interval with PreciseTimer makes the win counter step as often as the event loop
    // allows.
    Timerwincounter->setInterval(1);
    onEvent(Timerwincounter, &QTimer::timeout, this, [this] { Timerwincounter_Timer(); });

    Timerrespin = new QTimer(this);
    Timerrespin->setObjectName(QStringLiteral("Timerrespin"));
    // This sets the 2000 ms pause before Timerrespin_Timer presses the bet button for the next
    // free spin.
    Timerrespin->setInterval(2000);
    onEvent(Timerrespin, &QTimer::timeout, this, [this] { Timerrespin_Timer(); });
}
