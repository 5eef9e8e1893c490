#include "ui/InformationWindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/WindowPlacement.h"

namespace zorv {

namespace {

const char* const kCaption = QT_TRANSLATE_NOOP("InformationWindow", " Information");
const char* const kCloseCaption = QT_TRANSLATE_NOOP("InformationWindow", "Close [Esc]");

bool isClosingKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}

} // namespace

InformationWindow::InformationWindow(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QCoreApplication::translate("InformationWindow", kCaption));
    setMouseTracking(true);

    m_memo = new QPlainTextEdit(this);
    m_memo->setReadOnly(true);
    m_memo->viewport()->setMouseTracking(true);

    m_autoCloseBox = new QCheckBox(QCoreApplication::translate("InformationWindow", "Auto close"), this);
    m_autoCloseBox->setMouseTracking(true);

    m_closeButton = new QPushButton(QCoreApplication::translate("InformationWindow", kCloseCaption), this);
    m_closeButton->setAutoDefault(true);
    m_closeButton->setDefault(true);
    m_autoClosePanel = new QLabel(QCoreApplication::translate("InformationWindow", kCloseCaption), this);
    m_autoClosePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_autoClosePanel->setAlignment(Qt::AlignCenter);
    m_autoClosePanel->setMouseTracking(true);
    m_closeControls = new QStackedWidget(this);
    m_closeControls->addWidget(m_closeButton);
    m_closeControls->addWidget(m_autoClosePanel);
    m_closeControls->setFixedSize(m_closeButton->sizeHint());

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_autoCloseBox);
    bottomRow->addStretch();
    bottomRow->addWidget(m_closeControls);
    bottomRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addLayout(bottomRow);

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_autoCloseBox, &QCheckBox::toggled, this, &InformationWindow::showCloseControl);

    m_memo->installEventFilter(this);
    for (QObject* watched : {static_cast<QObject*>(this), static_cast<QObject*>(m_memo->viewport()),
                             static_cast<QObject*>(m_autoCloseBox), static_cast<QObject*>(m_autoClosePanel)})
        watched->installEventFilter(this);
}

void InformationWindow::showText(const QString& text)
{
    m_memo->setPlainText(text);
    m_mouseHasMoved = false;
    showCloseControl();
    if (autoClose())
        m_memo->setFocus(Qt::OtherFocusReason);
    else
        m_closeButton->setFocus(Qt::OtherFocusReason);
    sizeAndCentre();
    exec();
}

bool InformationWindow::autoClose() const
{
    return m_autoCloseBox->isChecked();
}

void InformationWindow::setAutoClose(bool on)
{
    m_autoCloseBox->setChecked(on);
}

void InformationWindow::done(int result)
{
    // Help texts are harmless, but the lists shown here can name key files.
    m_memo->clear();
    QDialog::done(result);
}

bool InformationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_autoClosePanel) {
        if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && m_mouseHasMoved && autoClose()) {
            accept();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        m_mouseHasMoved = true;
        return false;
    }
    // The read-only memo would page down on Space and swallow Enter; here they close.
    if (watched == m_memo && event->type() == QEvent::KeyPress && isClosingKey(static_cast<QKeyEvent*>(event))) {
        accept();
        return true;
    }
    return false;
}

void InformationWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys reach the window when the focused control leaves them alone; Space on the check
    // box still toggles it, because the box handles Space itself.
    if (isClosingKey(event)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InformationWindow::mousePressEvent(QMouseEvent* event)
{
    // Take the press so that the release (the click) comes back here.
    event->accept();
}

void InformationWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void InformationWindow::showCloseControl()
{
    const bool buttonHadFocus = focusWidget() == m_closeButton;
    m_closeControls->setCurrentWidget(autoClose() ? static_cast<QWidget*>(m_autoClosePanel) : m_closeButton);
    // The panel takes no focus; the keys that close the window keep working in the memo.
    if (buttonHadFocus && autoClose())
        m_memo->setFocus(Qt::OtherFocusReason);
}

void InformationWindow::sizeAndCentre()
{
    const QRect work = workAreaOf(*this);
    const QSize size(std::min(work.width(), std::max(sizeHint().width(), work.width() / 2)),
                     std::min(work.height(), std::max(sizeHint().height(), work.height() / 2)));
    resize(size);
    centreInWorkArea(*this);
}

void InformationWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred again now that the window's frame is known.
    centreInWorkArea(*this);
}

} // namespace zorv
