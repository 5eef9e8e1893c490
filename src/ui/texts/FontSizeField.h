#pragma once

#include <QAbstractSpinBox>

namespace zorv {

// The "Font size" field: the arrows (and the Up and Down keys) step through the pane's
// sizes; a number of up to two characters typed in is applied with Enter or when the field
// is left, and the field then shows the size it chose.
class FontSizeField : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit FontSizeField(QWidget* parent = nullptr);

    int size() const { return m_size; }
    void stepBy(int steps) override;

signals:
    void sizeChosen(int points);

protected:
    StepEnabled stepEnabled() const override;

private:
    void applyTyped();
    void choose(int points);

    int m_size;
};

} // namespace zorv
