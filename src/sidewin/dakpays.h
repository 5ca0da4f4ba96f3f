#pragma once
#include <QWidget>

class dak;
class SSCommand;

// The pay-table window: the pay schedule at its natural size and a button
// that closes the window. The main window takes no input while it is open.
// A single instance, loaded when the menu command opens it and unloaded when
// it closes.
class dakpays : public QWidget {
    Q_OBJECT
public:
    explicit dakpays(dak& main);

    SSCommand* btnunloadpays = nullptr;

    // Moves frm to the screen's top-left corner when it is in its normal state.
    void CenterForm(QWidget& frm);

    void btnunloadpays_Click();
    void Form_QueryUnload();
    // Closed: gone from the screen and about to be deleted.
    bool unloaded() const { return unloaded_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    dak& main_;
    bool unloaded_ = false;
};
