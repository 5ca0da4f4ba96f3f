#pragma once
#include <QString>

class QWidget;

// Modal message boxes.
class MessageBoxes {
public:
    enum class Icon { None, Information, Critical };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    virtual ~MessageBoxes() = default;
    virtual Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                        Buttons buttons, Answer defaultButton = Answer::Ok) = 0;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                Buttons buttons, Answer defaultButton) override;
    // Lines may end in a lone carriage return; shown one per line.
    static QString displayText(const QString& text);
};
