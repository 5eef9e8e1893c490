#pragma once

#include <QMainWindow>

class QPushButton;

namespace zorv {

// The program's main window. For now it only carries its caption and "Exit [Esc]".
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    QPushButton* exitButton() const { return m_exitButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_exitButton = nullptr;
};

} // namespace zorv
