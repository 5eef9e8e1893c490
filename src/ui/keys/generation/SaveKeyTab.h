#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace zorv {

class Interaction;

// The "Save key" tab's controls: the key file and "Save key", the advanced key saving
// options with their notes, writing the key on paper (printer, orientation, template, zoom)
// and the two buttons for several keys. The module window connects them.
class SaveKeyTab : public QWidget {
    Q_OBJECT

public:
    SaveKeyTab(Interaction& port, QWidget* parent = nullptr);

    QLineEdit* keyFile = nullptr;
    QPushButton* saveKey = nullptr;

    QLineEdit* copies = nullptr;
    QToolButton* copiesUp = nullptr;
    QToolButton* copiesDown = nullptr;
    QPushButton* copiesDefault = nullptr;
    QLineEdit* spacing = nullptr;
    QToolButton* spacingUp = nullptr;
    QToolButton* spacingDown = nullptr;
    QPushButton* spacingDefault = nullptr;
    QCheckBox* withHeader = nullptr;
    QPushButton* noteF2 = nullptr;
    QPushButton* noteF3 = nullptr;

    QLineEdit* printerName = nullptr;
    QPushButton* printer = nullptr;
    QRadioButton* vertical = nullptr;
    QRadioButton* horizontal = nullptr;
    QPushButton* printTemplate = nullptr;
    QPushButton* zoomKey = nullptr;
    QPushButton* noteF1 = nullptr;

    QPushButton* joinKeys = nullptr;
    QPushButton* nextKey = nullptr;
};

} // namespace zorv
