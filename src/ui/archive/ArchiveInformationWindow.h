#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zorv {

class Interaction;
struct ArchiveInformation;
struct OpenArchiveState;

// The archive information window: the file, kind, volumes, sizes, compression and comment
// of an archive, as far as they are known without reading it. Shown for the open archive,
// right after an archive was written, and between the two questions of deleting one (then
// with the deletion warning). Every field is read-only; only "Close [Esc]" acts.
class ArchiveInformationWindow : public QDialog {
    Q_OBJECT

public:
    explicit ArchiveInformationWindow(Interaction& port, QWidget* parent = nullptr);

    // Fills the fields for archive and runs the window modally. justCreated: the archive was
    // just written rather than opened. aboutToBeDeleted: shows the deletion warning while the
    // window is up.
    void showModal(const OpenArchiveState& archive, bool justCreated, bool aboutToBeDeleted = false);
    // The same for fields already described (the writer describes the archive it just wrote).
    void showModal(const ArchiveInformation& information, bool aboutToBeDeleted = false);

    QLabel* nameLabel() const { return m_nameLabel; }
    QLineEdit* nameField() const { return m_nameField; }
    QLineEdit* typeField() const { return m_typeField; }
    QLineEdit* countField() const { return m_countField; }
    QLabel* volumesLabel() const { return m_volumesLabel; }
    QPlainTextEdit* volumesList() const { return m_volumesList; }
    QLineEdit* totalSizeField() const { return m_totalSizeField; }
    QLineEdit* maximumSizeField() const { return m_maximumSizeField; }
    QLineEdit* compressionField() const { return m_compressionField; }
    QPlainTextEdit* commentField() const { return m_commentField; }
    QLabel* warningLine() const { return m_warningLine; }
    QPushButton* closeButton() const { return m_closeButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void fill(const ArchiveInformation& information);

    Interaction& m_port;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLineEdit* m_typeField = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_countField = nullptr;
    QLabel* m_volumesLabel = nullptr;
    QPlainTextEdit* m_volumesList = nullptr;
    QLabel* m_totalSizeLabel = nullptr;
    QLineEdit* m_totalSizeField = nullptr;
    QLabel* m_maximumSizeLabel = nullptr;
    QLineEdit* m_maximumSizeField = nullptr;
    QLabel* m_compressionLabel = nullptr;
    QLineEdit* m_compressionField = nullptr;
    QLabel* m_commentLabel = nullptr;
    QPlainTextEdit* m_commentField = nullptr;
    QLabel* m_warningLine = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_statusLine = nullptr;
};

} // namespace zorv
