#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zorv {

class Interaction;
class KeyCapturePanel;

// The "Key generation" tab's controls: the key size with its arrows, bit label and
// "Default size"; the " Use " group; "Show key" and "Enter key twice"; the buttons that
// generate, type and load a key; and the capture panel. The module window connects them.
class KeyGenerationTab : public QWidget {
    Q_OBJECT

public:
    KeyGenerationTab(Interaction& port, QWidget* parent = nullptr);

    QLineEdit* keySize = nullptr;
    QToolButton* keySizeUp = nullptr;
    QToolButton* keySizeDown = nullptr;
    QLabel* keyBits = nullptr;
    QPushButton* defaultSize = nullptr;
    QGroupBox* useGroup = nullptr;
    QCheckBox* digits = nullptr;
    QCheckBox* lowerLetters = nullptr;
    QCheckBox* upperLetters = nullptr;
    QCheckBox* showKey = nullptr;
    QCheckBox* enterTwice = nullptr;
    // "Generate key [C Ent]", or "Cancel [Esc]" while a key is generated or typed.
    QPushButton* generateKey = nullptr;
    // "Enter key [C Spc]", or "Accept [Ent]" while a key is typed.
    QPushButton* enterKey = nullptr;
    QPushButton* loadKey = nullptr;
    KeyCapturePanel* capture = nullptr;
};

} // namespace zorv
