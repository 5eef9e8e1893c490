#pragma once

#include <QMainWindow>

class QPushButton;

namespace zorv {

class ApplicationContext;

// The program's main window. For now it only carries its caption and "Exit [Esc]".
//
// The windows it opens that belong to other families (the selection window, the about
// window) are asked for through signals, which the program's start-up connects; after
// they close it redraws the list with refreshList().
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(ApplicationContext& context, QWidget* parent = nullptr);

    QPushButton* exitButton() const { return m_exitButton; }

signals:
    void selectionWindowRequested();
    void aboutWindowRequested();

public slots:
    // Shows the entry list as it is now (after the selection window changed it, say).
    void refreshList();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ApplicationContext& m_context;
    QPushButton* m_exitButton = nullptr;
};

} // namespace zorv
