#include "ui/ProgressWindow.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/WindowPlacement.h"

namespace zorv {

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("ProgressWindow", "Progress"));
    // The window comes and goes with every operation, often within a moment; if it took the
    // activation, the window manager could hand it to the window after it had closed, and
    // the keyboard would be lost. The keyboard stays where it is and Escape reaches the window
    // from anywhere (eventFilter).
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_headline = new QLabel(this);
    m_headline->setTextFormat(Qt::PlainText);
    m_detail = new QLineEdit(this);
    m_detail->setReadOnly(true);
    m_detail->setFocusPolicy(Qt::NoFocus);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kBarSteps);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_cancelButton = new QPushButton(QCoreApplication::translate("ProgressWindow", "Cancel [Esc]"), this);
    m_cancelButton->setAutoDefault(true);
    m_cancelButton->setDefault(true);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_cancelButton);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_headline);
    layout->addWidget(m_detail);
    layout->addWidget(m_bar);
    layout->addLayout(buttonRow);

    connect(m_cancelButton, &QPushButton::clicked, this, &ProgressWindow::abortRequested);
}

void ProgressWindow::start()
{
    if (!isVisible()) {
        sizeAndCentre();
        show();
    }
    raise();
    m_cancelButton->setFocus(Qt::OtherFocusReason);
    qApp->installEventFilter(this);
}

void ProgressWindow::finish()
{
    m_mayClose = true;
    qApp->removeEventFilter(this);
    // hide(), not close(): a close attempt counts as the user asking to stop.
    hide();
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Escape asks the operation to stop, whichever window has the keyboard, unless a question
    // is open: there Escape answers the question.
    if (event->type() == QEvent::KeyPress && isVisible() && QApplication::activeModalWidget() == nullptr) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            if (!key->isAutoRepeat())
                emit abortRequested();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ProgressWindow::setHeadline(const QString& text)
{
    m_headline->setText(text);
}

void ProgressWindow::setDetail(const QString& text)
{
    m_detail->setText(text);
}

void ProgressWindow::setBar(int steps)
{
    m_bar->setValue(std::clamp(steps, 0, kBarSteps));
}

void ProgressWindow::reject()
{
    // Escape asks the operation to stop; the window itself stays until the operation ends.
    emit abortRequested();
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    if (m_mayClose) {
        event->accept();
        return;
    }
    emit abortRequested();
    event->ignore();
}

void ProgressWindow::sizeAndCentre()
{
    const QRect work = workAreaOf(*this);
    const QSize hint = sizeHint();
    const QSize size(std::min(work.width(), std::max(hint.width(), work.width() / 2)),
                     std::min(work.height(), hint.height()));
    resize(size);
    centreInWorkArea(*this);
}

void ProgressWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred again now that the window's frame is known.
    centreInWorkArea(*this);
}

} // namespace zorv
