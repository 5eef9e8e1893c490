/*
 * Shows a key enlarged in a modal dialog, beside cautions about printing keys. KeyZoomCanvas keeps
 * the key in a SecureText. It lays the key out with layoutKeyGroups, using metrics measured from a
 * 14-point font and the width it is given, and paints one character per cell. KeyZoomWindow stacks
 * the cautions, a caption, the canvas and a close button. prepare must size the window from the
 * work area before the canvas is laid out and the window shown. Closing through reject reaches
 * done, which blanks the canvas first.
 */
#include "ui/keys/KeyZoomWindow.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "keys/KeySet.h"
#include "ui/WindowPlacement.h"

namespace zorv {

namespace {

const char* const kTitle = QT_TRANSLATE_NOOP("KeyZoomWindow", " Zoom key");
// Each line gets its own wrapped label in the constructor, in this order.
const char* const kCautionLines[] = {
    QT_TRANSLATE_NOOP("KeyZoomWindow", "CAUTION: Direct printing of keys in Windows is not safe."),
    QT_TRANSLATE_NOOP("KeyZoomWindow", "Windows creates temporary files in which the printed content is saved. Then "
                                       "the files are erased but not wiped. "),
    QT_TRANSLATE_NOOP("KeyZoomWindow",
                      "As a result the printed content remains on the hard drive in undefined location."),
};
const char* const kCaption = QT_TRANSLATE_NOOP(
    "KeyZoomWindow", "The key, to be read from left to right, from top to bottom. Displayed in graphic format:");
const char* const kCloseCaption = QT_TRANSLATE_NOOP("KeyZoomWindow", "Close [Esc]");

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Pixel sizes for the canvas and window, except the point size; kCellPadding both widens cells and
// insets the text in them.
constexpr int kCanvasPointSize = 14;
constexpr int kCellPadding = 4;
constexpr int kMargin = 10;
constexpr int kTopSpace = 18;
constexpr int kGroupGap = 16;
constexpr int kRowGap = 14;
constexpr int kBottomSpace = 12;
constexpr int kLeftOffset = 8;
// Taken off the work area's width in prepare, together with the window frame.
constexpr int kNarrowing = 16;

QFont canvasFont(const QWidget& widget)
{
    QFont font = widget.font();
    font.setPointSize(kCanvasPointSize);
    return font;
}

// Cells as wide as the widest printable character, so every key character fits its box.
KeyGridMetrics zoomMetrics(const QFont& font, bool horizontal, int width)
{
    const QFontMetrics measure(font);
    int widest = 0;
    for (int code = 33; code <= 255; ++code)
        widest = std::max(widest, measure.horizontalAdvance(QChar(code)));
    KeyGridMetrics metrics;
    metrics.left = kMargin;
    metrics.top = kTopSpace;
    // If the widest advance is 12 px and the font is 20 px high, cells are 16 px wide and 24 px
    // high.
    metrics.cellWidth = widest + kCellPadding;
    metrics.rowHeight = measure.height() + kCellPadding;
    metrics.groupGap = kGroupGap;
    metrics.rowGap = kRowGap;
    // The canvas width comes from prepare; this leaves kMargin at the right, as left leaves it at
    // the left.
    metrics.rightLimit = width - kMargin;
    metrics.groupsPerRow = horizontal ? 7 : 5;
    return metrics;
}

} // namespace

// The key buffer is sized by the same limit that the key text fields enforce.
KeyZoomCanvas::KeyZoomCanvas(QWidget* parent) : QWidget(parent), m_key(KeySet::kMaxKeyTextLength)
{
    setFont(canvasFont(*this));
    // paintEvent fills its whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KeyZoomCanvas::setKey(std::string_view keyText, bool horizontal, int width)
{
    // Order matters: the boxes depend on the metrics, and the fixed height depends on the boxes.
    m_key.assign(keyText);
    m_metrics = zoomMetrics(font(), horizontal, width);
    m_boxes = layoutKeyGroups(m_key.size(), m_metrics);
    // The canvas is exactly as tall as its rows plus kBottomSpace; the window's height follows
    // from it in prepare.
    setFixedHeight(keyGridBottom(m_boxes, m_metrics) + kBottomSpace);
    update();
}

void KeyZoomCanvas::wipe()
{
    m_key.clear();
    // repaint paints now rather than later, so the blank canvas is on screen before done hides the
    // window.
    repaint();
}

void KeyZoomCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // Blank before setKey and after wipe.
    if (m_key.empty())
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    const std::string_view key = m_key.view();
    // Runs through the key in reading order across all boxes, one character per cell.
    std::size_t next = 0;
    for (const KeyGroupBox& box : m_boxes) {
        const int bottom = box.top + m_metrics.rowHeight;
        int x = box.left;
        for (int cell = 0; cell < box.cells; ++cell, ++next) {
            const QRect place(x + kCellPadding, box.top, m_metrics.cellWidth - kCellPadding, m_metrics.rowHeight);
            painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter,
                             QString(QChar(static_cast<unsigned char>(key[next]))));
            x += m_metrics.cellWidth;
            // The divider sits on the cell's right edge once x has advanced; the last one is also
            // the box's right side.
            painter.drawLine(x, box.top, x, bottom);
        }
        // x now lies past the last cell, so the outline is cells * cellWidth wide.
        painter.drawRect(box.left, box.top, x - box.left, m_metrics.rowHeight);
    }
}

KeyZoomWindow::KeyZoomWindow(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QCoreApplication::translate("KeyZoomWindow", kTitle));
    auto* layout = new QVBoxLayout(this);
    // The lines wrap where a language needs more room than the window's width.
    for (const char* line : kCautionLines)
        layout->addWidget(wrappedLabel(QCoreApplication::translate("KeyZoomWindow", line), this));
    auto* upperRule = new QFrame(this);
    upperRule->setFrameShape(QFrame::HLine);
    layout->addWidget(upperRule);
    layout->addWidget(wrappedLabel(QCoreApplication::translate("KeyZoomWindow", kCaption), this));
    m_canvas = new KeyZoomCanvas(this);
    layout->addWidget(m_canvas);
    m_bottomRule = new QFrame(this);
    m_bottomRule->setFrameShape(QFrame::HLine);
    layout->addWidget(m_bottomRule);
    m_closeButton = new QPushButton(QCoreApplication::translate("KeyZoomWindow", kCloseCaption), this);
    // Not a default button; a key pressed on it reaches the event filter instead.
    m_closeButton->setAutoDefault(false);
    m_closeButton->setAccessibleName(QCoreApplication::translate("KeyZoomWindow", kCloseCaption));
    layout->addWidget(m_closeButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Only the children that exist at this point get the filter; a mouse press on any of them
    // closes the window.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void KeyZoomWindow::prepare(std::string_view keyText, bool horizontal)
{
    // Nearly the full width of the work area, so that long keys need few rows.
    const QRect work = workAreaOf(*this);
    // With a 1920-pixel work area and a 2-pixel frame, the window is 1920 - 16 - 2 = 1902 wide; it
    // is never narrower than 1.
    const int width = std::max(1, work.width() - kNarrowing - frameSizeOf(*this).width());
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // The canvas gets the window width less the layout's margins, for example 1902 - 22 = 1880
    // with 11-pixel margins.
    m_canvas->setKey(keyText, horizontal, width - margins);
    setFixedWidth(width);
    adjustSize();
    // adjustSize takes in the canvas's new fixed height; the height is then capped so the frame
    // still fits the work area.
    const int height = std::min(sizeHint().height(), work.height() - frameSizeOf(*this).height());
    resize(width, height);
    // Vertically centred; the max keeps the top inside the work area when the window fills its
    // height.
    move(work.left() + kLeftOffset, work.top() + std::max(0, (work.height() - height) / 2));
    // The close button has the focus, so a key press closes the window through the filter.
    m_closeButton->setFocus(Qt::OtherFocusReason);
}

void KeyZoomWindow::showKey(std::string_view keyText, bool horizontal)
{
    prepare(keyText, horizontal);
    exec();
}

void KeyZoomWindow::done(int result)
{
    // The drawn key leaves the screen before the window does.
    m_canvas->wipe();
    QDialog::done(result);
}

bool KeyZoomWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Keys count only on the close button; mouse presses count on any filtered child.
    const bool keyOnClose = event->type() == QEvent::KeyPress && watched == m_closeButton;
    const bool click = event->type() == QEvent::MouseButtonPress;
    if (keyOnClose || click) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Covers clicks on the dialog's own surface, which no child filter sees.
void KeyZoomWindow::mousePressEvent(QMouseEvent*)
{
    reject();
}

} // namespace zorv
