#pragma once
#include <QTimer>
#include <cstdint>

class dak;

// The scatter animation (Timer2) paints its frames on every visible sphinx
// and shows those overlays; the wild animation (Timer4) paints its frames on
// every visible mask and leaves showing them to the win-line display.
class SymbolAnimations {
public:
    explicit SymbolAnimations(dak& window);

    QTimer* Timer2;
    QTimer* Timer4;
    void Timer2_Timer();
    void Timer4_Timer();

    // The wild animation's frame; never reset.
    std::int16_t wildFrame = 0;

private:
    dak& w;
};
