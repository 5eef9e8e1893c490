#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zorv {

class FontSizeField;
class Interaction;
class TextPane;

// The controls of texts mode: the pane with its options under it, and the column of command
// buttons that the main window places beside it, above its own "Generate key" and "Files".
// Only presentation: TextsMode gives the controls their work.
class TextsPanel : public QWidget {
    Q_OBJECT

public:
    TextsPanel(QWidget* parent, Interaction& port);

    TextPane* pane() const { return m_pane; }
    QWidget* commandColumn() const { return m_commandColumn; }

    QPushButton* encryptButton() const { return m_encrypt; }
    QPushButton* decryptButton() const { return m_decrypt; }
    QPushButton* encryptAndSendButton() const { return m_encryptAndSend; }
    QPushButton* pasteAndDecryptButton() const { return m_pasteAndDecrypt; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* pasteButton() const { return m_paste; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* loadButton() const { return m_load; }
    QPushButton* saveButton() const { return m_save; }
    QCheckBox* wrapTextBox() const { return m_wrapText; }
    QCheckBox* tabInTextBox() const { return m_tabInText; }
    QLabel* fontSizeLabel() const { return m_fontSizeLabel; }
    FontSizeField* fontSizeField() const { return m_fontSize; }

private:
    QWidget* buildCommandColumn(Interaction& port);

    TextPane* m_pane = nullptr;
    QWidget* m_commandColumn = nullptr;
    QPushButton* m_encrypt = nullptr;
    QPushButton* m_decrypt = nullptr;
    QPushButton* m_encryptAndSend = nullptr;
    QPushButton* m_pasteAndDecrypt = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_paste = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_save = nullptr;
    QCheckBox* m_wrapText = nullptr;
    QCheckBox* m_tabInText = nullptr;
    QLabel* m_fontSizeLabel = nullptr;
    FontSizeField* m_fontSize = nullptr;
};

} // namespace zorv
