#pragma once
#include <QTimer>
#include <cstdint>

class dak;

// Shows the winning played lines one after another: each line's segments in
// its colour, its badge blinking and the cells of its winning run blinking
// under their overlays. Runs on Timer1 between spins.
class WinLineDisplay {
public:
    explicit WinLineDisplay(dak& window);

    QTimer* Timer1;
    void Timer1_Timer();

    // The line on display; never reset.
    std::int16_t curLine = 0;

private:
    dak& w;
};
