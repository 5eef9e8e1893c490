#pragma once

#include <cstdint>

#include <QComboBox>

namespace zorv {

// "Wipe rounds:": the usual counts to choose from, or a count of at most two digits typed
// in. A typed text counts when the box is left or Enter is pressed in it; anything but a
// number from 1 to 99 brings the previous count back. The box always shows the count.
class WipeRoundsBox : public QComboBox {
    Q_OBJECT

public:
    explicit WipeRoundsBox(QWidget* parent = nullptr);

    std::uint16_t rounds() const { return m_rounds; }
    void setRounds(std::uint16_t rounds);
    // Reads the typed text now, as leaving the box would.
    void takeTypedText();

signals:
    // The count was taken (typed, chosen or set), whether it changed or not.
    void roundsTaken(std::uint16_t rounds);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showRounds();

    std::uint16_t m_rounds;
};

} // namespace zorv
