#pragma once
#include <QDialog>

class dak;
class PictureBox;
class QLabel;
class QPushButton;
class SSCommand;

// The about box: the program's name, version and makers, and a button that
// opens the makers' page. The main window stays usable while it is open.
// A single instance, loaded when the menu command opens it and unloaded when
// it closes.
class aboutdak : public QDialog {
    Q_OBJECT
public:
    explicit aboutdak(dak& main);

    PictureBox* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* Label2 = nullptr;
    SSCommand* cmdquovel = nullptr;
    QPushButton* cmdOK = nullptr;  // the default and the cancel button

    void Form_Load();
    // Moves frm to the screen's top-left corner when the main window is in
    // its normal state.
    void centreform(QWidget& frm);
    // The window's outer height, title bar and borders included.
    void setHeightTwips(int twips);

    void cmdOK_Click();
    void cmdquovel_Click();
    void Form_QueryUnload();
    // Closed: gone from the screen and about to be deleted.
    bool unloaded() const { return unloaded_; }

    // The title label's text for an address.
    static QString titleText(const QString& address);

protected:
    void closeEvent(QCloseEvent* e) override;
    // Escape presses OK.
    void reject() override;

private:
    dak& main_;
    bool unloaded_ = false;
};
