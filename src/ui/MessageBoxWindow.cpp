/*
 * Builds one reusable modal box with an icon, a plain-text label and a hidden button for each
 * entry of kButtonDisplayOrder, all placed at pixel positions without a layout object. ask()
 * filters the offered bits, sets the title and icon, shows the offered buttons and stores the
 * text. layOut() cuts that text into lines that fit the label and sizes and centres the window.
 * exec() then blocks until answer() or reject() sets m_answer, and the text is cleared afterwards.
 */
#include "ui/MessageBoxWindow.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "ui/MessageLineCutter.h"
#include "ui/WindowPlacement.h"

namespace zorv {

namespace {

// Pixel distances for the hand placement; the window may take kWidthShareOfWorkArea of the work
// area's width, which labelWidth() turns into the label's limit.
constexpr int kMargin = 16;
constexpr int kIconGap = 16;
constexpr int kLabelRightGap = 20;
constexpr int kButtonRowMargin = 24;
constexpr int kButtonGap = 8;
constexpr int kGapAboveButtons = 36;
constexpr int kGapBelowButtons = 10;
constexpr double kWidthShareOfWorkArea = 0.7;

// The engine names the buttons and the kinds of message in English; marked here, they reach
// the translators, and the window shows them translated.
[[maybe_unused]] constexpr const char* kEngineWords[] = {
    QT_TRANSLATE_NOOP("MessageBoxWindow", "OK"),         QT_TRANSLATE_NOOP("MessageBoxWindow", "Yes"),
    QT_TRANSLATE_NOOP("MessageBoxWindow", "No"),         QT_TRANSLATE_NOOP("MessageBoxWindow", "Cancel"),
    QT_TRANSLATE_NOOP("MessageBoxWindow", "Help"),       QT_TRANSLATE_NOOP("MessageBoxWindow", "Retry"),
    QT_TRANSLATE_NOOP("MessageBoxWindow", "Yes to All"), QT_TRANSLATE_NOOP("MessageBoxWindow", "No to All"),
    QT_TRANSLATE_NOOP("MessageBoxWindow", "Break"),      QT_TRANSLATE_NOOP("MessageBoxWindow", "Continue"),
    QT_TRANSLATE_NOOP("MessageBoxWindow", "Ignore"),     QT_TRANSLATE_NOOP("MessageBoxWindow", "Error"),
    QT_TRANSLATE_NOOP("MessageBoxWindow", "Caution"),    QT_TRANSLATE_NOOP("MessageBoxWindow", "Information"),
    QT_TRANSLATE_NOOP("MessageBoxWindow", "Question"),
};

// The union of all showable bits, which ask() uses to drop unknown bits.
int allButtonBits()
{
    int bits = 0;
    for (Button bit : kButtonDisplayOrder)
        bits |= bit;
    return bits;
}

QStyle::StandardPixmap iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case MessageKind::Caution:
        return QStyle::SP_MessageBoxWarning;
    case MessageKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageKind::Question:
        return QStyle::SP_MessageBoxQuestion;
    }
    return QStyle::SP_MessageBoxInformation;
}

} // namespace

MessageBoxWindow::MessageBoxWindow(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    // The style's icon size also fixes the label's left edge at kMargin + icon + kIconGap, which
    // is 64 for a 32-pixel icon.
    m_iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon = new QLabel(this);
    m_icon->setGeometry(kMargin, kMargin, m_iconSize, m_iconSize);
    m_text = new QLabel(this);
    // Paths and file names are shown as they are, never read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMargin(0);
    m_text->setIndent(0);
    m_text->move(kMargin + m_iconSize + kIconGap, kMargin);
    // Buttons are created once, hidden, in display order; m_buttons[i] belongs to
    // kButtonDisplayOrder[i], which button() and showButtons() rely on.
    for (std::size_t i = 0; i < kButtonDisplayOrder.size(); ++i) {
        const Button bit = kButtonDisplayOrder[i];
        auto* button = new QPushButton(QCoreApplication::translate("MessageBoxWindow", ButtonCaption(bit)), this);
        button->setAutoDefault(true);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, bit] { answer(bit); });
        m_buttons[i] = button;
    }
}

int MessageBoxWindow::ask(const QString& text, int buttons, MessageKind kind)
{
    m_answer = 0;
    // Unknown bits are masked off. A set made only of unknown bits becomes 0 and is replaced by
    // OK, so showButtons() always finds a button.
    m_offered = buttons & allButtonBits();
    if (m_offered == 0)
        m_offered = kButtonOk;
    setWindowTitle(QCoreApplication::translate("MessageBoxWindow", MessageKindTitle(kind)));
    m_icon->setPixmap(style()->standardIcon(iconOf(kind), nullptr, this).pixmap(m_iconSize, m_iconSize));
    showButtons();
    // The text is stored, not shown yet: layOut() reads m_pendingText, and showEvent() may lay it
    // out again while exec() runs.
    m_pendingText = text;
    layOut();
    exec();
    // Messages may name files and folders; nothing of them stays behind in the reused box.
    m_text->clear();
    m_pendingText.clear();
    return m_answer;
}

int MessageBoxWindow::labelWidth() const
{
    // Example: a 1920-pixel work area gives lround(1344.0) = 1344; with the label at x = 64 and no
    // frame, 1344 − 64 − 20 = 1260.
    const int windowWidth = static_cast<int>(std::lround(workAreaOf(*this).width() * kWidthShareOfWorkArea));
    return windowWidth - m_text->x() - frameSizeOf(*this).width() - kLabelRightGap;
}

QStringList MessageBoxWindow::shownLines() const
{
    const QString text = m_text->text();
    // An empty label gives an empty list, not one empty line, so a closed box reports no lines.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QPushButton* MessageBoxWindow::button(Button bit) const
{
    for (std::size_t i = 0; i < kButtonDisplayOrder.size(); ++i) {
        if (kButtonDisplayOrder[i] == bit)
            return m_buttons[i];
    }
    return nullptr;
}

void MessageBoxWindow::reject()
{
    // Escape and the window's close button both end up here.
    if (!MessageBoxCanBeDismissed(m_offered))
        return;
    m_answer = kButtonCancel;
    QDialog::reject();
}

void MessageBoxWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The frame is known only once the box is on screen; the first box is laid out again with it.
    if (frameSizeOf(*this) != m_layoutFrame)
        layOut();
}

void MessageBoxWindow::showButtons()
{
    QPushButton* first = nullptr;
    for (std::size_t i = 0; i < kButtonDisplayOrder.size(); ++i) {
        QPushButton* button = m_buttons[i];
        const bool offered = (m_offered & kButtonDisplayOrder[i]) != 0;
        button->setVisible(offered);
        button->setDefault(false);
        if (offered && first == nullptr)
            first = button;
    }
    // ask() ensures at least one offered known bit, so first is the leftmost offered button, and
    // it becomes the default and takes the focus.
    first->setDefault(true);
    first->setFocus(Qt::OtherFocusReason);
}

void MessageBoxWindow::layOut()
{
    m_layoutFrame = frameSizeOf(*this);
    const int maxWidth = labelWidth();
    const QFontMetrics metrics(m_text->font());
    const auto fits = [&metrics, maxWidth](const QString& line) {
        // A line break already in the message starts a new line on the label as well.
        const QStringList parts = line.split(QLatin1Char('\n'));
        return std::all_of(parts.cbegin(), parts.cend(),
                           [&](const QString& part) { return metrics.horizontalAdvance(part) <= maxWidth; });
    };
    m_text->setText(cutIntoLines(m_pendingText, fits).join(QLatin1Char('\n')));
    m_text->resize(m_text->sizeHint());
    // bottom() is the last pixel row, so +1 is the first free row below the taller of the label
    // and the icon.
    const int contentBottom = std::max(m_text->geometry().bottom(), m_icon->geometry().bottom()) + 1;

    // Every button is as wide as OK, and OK is made wide enough for the longest caption
    // shown, so that no caption is clipped.
    QPushButton* ok = button(kButtonOk);
    // Width starts from OK's hint even when OK is hidden, so no button is narrower than OK.
    int buttonWidth = ok->sizeHint().width();
    int shown = 0;
    for (QPushButton* button : m_buttons) {
        if (button->isVisibleTo(this)) {
            buttonWidth = std::max(buttonWidth, button->sizeHint().width());
            ++shown;
        }
    }
    const int buttonHeight = ok->sizeHint().height();
    // Example: three buttons 80 wide give 3 × 80 + 2 × 8 = 256 pixels.
    const int rowWidth = shown * buttonWidth + (shown - 1) * kButtonGap;

    const int clientWidth = std::max(rowWidth + kButtonRowMargin, m_text->geometry().right() + 1 + kLabelRightGap);
    const int clientHeight = contentBottom + kGapAboveButtons + buttonHeight + kGapBelowButtons;
    setFixedSize(clientWidth, clientHeight);

    // The row starts 36 − 10 = 26 pixels below the content; with the height above, 20 pixels stay
    // free under the buttons.
    const int buttonTop = contentBottom + kGapAboveButtons - kGapBelowButtons;
    int x = (clientWidth - rowWidth) / 2;
    for (QPushButton* button : m_buttons) {
        button->resize(buttonWidth, buttonHeight);
        if (button->isVisibleTo(this)) {
            button->move(x, buttonTop);
            x += buttonWidth + kButtonGap;
        }
    }
    centreInWorkArea(*this);
}

void MessageBoxWindow::answer(Button bit)
{
    m_answer = bit;
    accept();
}

} // namespace zorv
