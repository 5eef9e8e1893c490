#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "operations/BrowseList.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace zorv {

class ApplicationContext;

// The folder and file selection window: the user browses folders and puts folders and
// files on the entry list. The location and the filter stay from one opening to the next;
// the adding itself (classes, overlaps, duplicate questions) is the list's AddLines.
class SelectionWindow : public QDialog {
    Q_OBJECT

public:
    // Asks for a folder: parent, title, folder to start in; empty when nothing was chosen.
    using FolderPicker = std::function<QString(QWidget*, const QString&, const QString&)>;

    explicit SelectionWindow(ApplicationContext& context, QWidget* parent = nullptr);

    // Shows the location's content, focuses the list and runs the window modally.
    void showModal();

    const std::string& location() const { return m_location; }
    // The folder browsing starts in (the default folder after start-up and after it changes).
    void setLocation(const std::string& folder) { m_location = folder; }
    void setFolderPicker(FolderPicker picker) { m_folderPicker = std::move(picker); }

    QLineEdit* locationField() const { return m_locationField; }
    QPushButton* newLocationButton() const { return m_newLocationButton; }
    QTreeWidget* browseList() const { return m_list; }
    QLineEdit* filterField() const { return m_filterField; }
    QPushButton* defaultFilterButton() const { return m_defaultFilterButton; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* addAllButton() const { return m_addAllButton; }
    QPushButton* finishButton() const { return m_finishButton; }
    QMenu* popupMenu() const { return m_menu; }
    // The names shown, in order (the parent line included).
    QStringList shownNames() const;

signals:
    // Something went on the entry list: the main list is to be redrawn.
    void listChanged();

public slots:
    void addSelected();
    void addAll();
    void chooseNewLocation();
    void finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void buildLayout();
    void buildMenu();
    void describeControls();
    void connectControls();
    // Rebuilds the list for the current location and shows the location in its field; false
    // (reported, list empty) when memory ran out.
    bool refresh();
    // Makes folder the location and lists it; when that fails the location stays as it was.
    void moveTo(std::string folder);
    void navigate(int row);
    void applyLocationField();
    void applyFilterField();
    void addRows(const std::vector<int>& rows);
    bool memoryTest();
    bool handleListKey(QKeyEvent* event);
    bool handleWindowKey(QKeyEvent* event);

    ApplicationContext& m_context;
    FolderPicker m_folderPicker;
    std::string m_location;
    std::vector<BrowseLine> m_lines;

    QLineEdit* m_locationField = nullptr;
    QPushButton* m_newLocationButton = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_filterLabel = nullptr;
    QLineEdit* m_filterField = nullptr;
    QPushButton* m_defaultFilterButton = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_addAllButton = nullptr;
    QPushButton* m_finishButton = nullptr;
    QLabel* m_statusLine = nullptr;
    QMenu* m_menu = nullptr;
    bool m_sized = false;
};

} // namespace zorv
