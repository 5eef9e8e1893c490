#include "ui/InformationWindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTextDocument>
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
    m_memo->setAccessibleName(QCoreApplication::translate("InformationWindow", kCaption).trimmed());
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

    // Close sits in the middle of the window: the columns either side of it are equal.
    auto* bottomRow = new QGridLayout;
    bottomRow->addWidget(m_autoCloseBox, 0, 0, Qt::AlignLeft);
    bottomRow->addWidget(m_closeControls, 0, 1);
    bottomRow->setColumnStretch(0, 1);
    bottomRow->setColumnStretch(2, 1);
    bottomRow->setColumnMinimumWidth(2, m_autoCloseBox->sizeHint().width());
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
    sizeAndCentre(text);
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

// The window is as large as its text needs, up to three quarters of the work area's width
// and all of its height; a longer text scrolls.
void InformationWindow::sizeAndCentre(const QString& text)
{
    const QRect work = workAreaOf(*this);
    const QFontMetrics metrics(m_memo->font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 1;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int textWidth = std::min(widest, work.width() * 3 / 4);
    int rows = 0;
    for (const QString& line : lines)
        rows += std::max(1, (metrics.horizontalAdvance(line) + textWidth - 1) / textWidth);
    const int around = 2 * (m_memo->frameWidth() + static_cast<int>(m_memo->document()->documentMargin()));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_memo);
    // A little room beyond the text (the memo spaces its lines a little wider than the font).
    const QSize memo(textWidth + around + scrollBar, (rows + 2) * metrics.lineSpacing() + around);

    const QMargins margins = layout()->contentsMargins();
    const QSize bottomRow = layout()->itemAt(1)->sizeHint();
    const QSize wanted(std::max(memo.width(), bottomRow.width()) + margins.left() + margins.right(),
                       memo.height() + layout()->spacing() + bottomRow.height() + margins.top() + margins.bottom());
    resize(wanted.boundedTo(work.size() - frameSizeOf(*this)));
    centreInWorkArea(*this);
}

void InformationWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred again now that the window's frame is known.
    centreInWorkArea(*this);
}

} // namespace zorv
