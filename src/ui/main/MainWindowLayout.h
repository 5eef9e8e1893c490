#pragma once

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QWidget;

namespace zorv {

class Interaction;
class TextsPanel;
class WipeRoundsBox;

// The controls of the main window, as the layout places them. Each mode shows its own
// panel of action buttons beside the list; the row under the list is shared, each mode
// showing the part of it that it uses.
struct MainWindowControls {
    QGroupBox* listFrame = nullptr;
    QTreeView* list = nullptr;
    std::array<QLabel*, 4> counterLabels{};
    std::array<QLineEdit*, 4> counterFields{};

    QWidget* filesActions = nullptr;
    QPushButton* filesUnselect = nullptr;
    QPushButton* filesSelect = nullptr;
    QPushButton* filesSelectAll = nullptr;
    QPushButton* filesUnselectAll = nullptr;
    QPushButton* encrypt = nullptr;
    QPushButton* wipe = nullptr;

    QWidget* decryptionActions = nullptr;
    QPushButton* decryptionSelect = nullptr;
    QPushButton* decryptionUnselect = nullptr;
    QPushButton* decryptionSelectAll = nullptr;
    QPushButton* decryptionUnselectAll = nullptr;
    QPushButton* decrypt = nullptr;
    QPushButton* decryptionArchiveInfo = nullptr;

    QWidget* updateActions = nullptr;
    QPushButton* updateRemove = nullptr;
    QPushButton* updateOverwrite = nullptr;
    QPushButton* updateClear = nullptr;
    QPushButton* updateClearAll = nullptr;
    QPushButton* update = nullptr;
    QPushButton* updateArchiveInfo = nullptr;
    QPushButton* deleteArchive = nullptr;

    QGroupBox* textsFrame = nullptr;
    TextsPanel* textsPanel = nullptr;
    QWidget* textPane = nullptr;
    QPushButton* generateKey = nullptr;
    QPushButton* files = nullptr;

    QPushButton* addFiles = nullptr;
    QPushButton* openArchive = nullptr;
    QPushButton* texts = nullptr;
    QCheckBox* compress = nullptr;
    QCheckBox* wipeAfter = nullptr;
    QLabel* roundsLabel = nullptr;
    WipeRoundsBox* rounds = nullptr;
    QPushButton* note = nullptr;
    QPushButton* about = nullptr;
    QPushButton* escape = nullptr;

    QLabel* statusLine = nullptr;
};

// Builds the controls into central with their captions, hints, accessible names and
// right-click help (shown through the port).
MainWindowControls BuildMainWindowControls(QWidget& central, Interaction& port);

} // namespace zorv
