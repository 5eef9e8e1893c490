#pragma once

#include <array>
#include <functional>
#include <string>

#include <QDialog>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zorv {

class ApplicationContext;

// The about window: where the program lives, the default folder of every dialog (changed
// here and kept in start-folder.txt), the documentation and the maker's web page.
class AboutWindow : public QDialog {
    Q_OBJECT

public:
    // Asks for a folder: parent, title, folder to start in; empty when nothing was chosen.
    using FolderPicker = std::function<QString(QWidget*, const QString&, const QString&)>;
    // Hands a document or web page to the desktop; false when nothing could open it.
    using UrlOpener = std::function<bool(const QUrl&)>;

    explicit AboutWindow(ApplicationContext& context, QWidget* parent = nullptr);

    // Shows the window modally with the current default folder; returns when it closed.
    void showModal();

    void setFolderPicker(FolderPicker picker) { m_folderPicker = std::move(picker); }
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    // Where the documents are read from (documentFolder() unless a test says otherwise).
    void setDocumentFolder(QString folder) { m_documentFolder = std::move(folder); }
    // Where the default folder is kept (start-folder.txt in the configuration folder).
    void setStartFolderFile(std::string path) { m_startFolderFile = std::move(path); }

    QLineEdit* locationField() const { return m_locationField; }
    QLineEdit* folderField() const { return m_folderField; }
    QPushButton* browseButton() const { return m_browseButton; }
    QPushButton* documentButton(std::size_t index) const { return m_documentButtons.at(index); }
    QLabel* webLink() const { return m_webLink; }
    QPushButton* closeButton() const { return m_closeButton; }

signals:
    // The default folder changed; every dialog starts there from now on.
    void defaultFolderChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    void describeControls();
    void showDefaultFolder();
    // Applies the field's folder; false when it was refused (the message was shown).
    bool applyFolderField();
    void chooseFolder();
    void openDocument(const char* fileName);
    void closeApplyingChange();

    ApplicationContext& m_context;
    std::string m_startFolderFile;
    QString m_documentFolder;
    FolderPicker m_folderPicker;
    UrlOpener m_urlOpener;

    QLineEdit* m_locationField = nullptr;
    QLineEdit* m_folderField = nullptr;
    QPushButton* m_browseButton = nullptr;
    std::array<QPushButton*, 5> m_documentButtons{};
    QLabel* m_webLink = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_statusLine = nullptr;
    bool m_sized = false;
};

} // namespace zorv
