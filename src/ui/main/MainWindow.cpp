#include "ui/main/MainWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/WindowPlacement.h"

namespace zorv {

MainWindow::MainWindow(ApplicationContext& context, QWidget* parent) : QMainWindow(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("ZORV Data Security"));

    auto* central = new QWidget(this);
    m_exitButton = new QPushButton(QStringLiteral("Exit [Esc]"), central);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_exitButton);
    auto* layout = new QVBoxLayout(central);
    layout->addStretch();
    layout->addLayout(buttonRow);
    setCentralWidget(central);
    connect(m_exitButton, &QPushButton::clicked, this, &QWidget::close);

    const QRect work = workAreaOf(*this);
    resize(work.width() / 2, work.height() / 2);
    centreInWorkArea(*this);
}

void MainWindow::refreshList() {}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace zorv
