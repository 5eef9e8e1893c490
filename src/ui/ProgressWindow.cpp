#include "ui/ProgressWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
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
    activateWindow();
    m_cancelButton->setFocus(Qt::OtherFocusReason);
}

void ProgressWindow::finish()
{
    m_mayClose = true;
    // hide(), not close(): a close attempt counts as the user asking to stop.
    hide();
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
