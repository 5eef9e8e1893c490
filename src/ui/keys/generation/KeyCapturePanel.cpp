/*
 * Builds the panel for making a key with the mouse. KeyCaptureArea turns every cursor move over it
 * into a moved signal. KeyCapturePanel places the area beside a vertical progress bar, above three
 * rows of counters. The panel only displays: showCapture copies the progress and the counter texts
 * from a MouseEntropyCapture that is fed elsewhere. Each control gets help through setControlHelp,
 * and each counter's accessible name holds its current value.
 */
#include "ui/keys/generation/KeyCapturePanel.h"

#include <algorithm>
#include <string>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

#include "keys/generation/MouseEntropyCapture.h"
#include "ui/keys/generation/KeyGenerationTexts.h"
#include "ui/shell/ControlHelp.h"

namespace zorv {

namespace {

using keygentext::ControlText;

QString latin(const char* text)
{
    return keygentext::shown(text);
}

// A counter's value, named by its caption for a screen reader.
QLabel* addCounter(QGridLayout& grid, QWidget* parent, Interaction& port, const ControlText& text)
{
    auto* caption = new QLabel(latin(text.caption), parent);
    auto* value = new QLabel(QStringLiteral("0"), parent);
    // At least four digits wide, so the column does not start narrower than that.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    caption->setBuddy(value);
    setControlHelp(*value, port, {latin(text.caption) + QStringLiteral(" 0"), {}, latin(text.help)});
    setControlHelp(*caption, port, {{}, {}, latin(text.help)});
    // Each call appends its row below the rows added before it.
    const int row = grid.rowCount();
    grid.addWidget(caption, row, 0);
    grid.addWidget(value, row, 1);
    return value;
}

// A screen reader reads a counter as its caption and value.
void showCounter(QLabel& counter, const ControlText& text, const std::string& value)
{
    counter.setText(QString::fromStdString(value));
    // Rebuilt on each update, for example the caption plus " 42".
    counter.setAccessibleName(latin(text.caption) + u' ' + counter.text());
}

} // namespace

KeyCaptureArea::KeyCaptureArea(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // With a line width of 0 no border line is drawn.
    setLineWidth(0);
    setFixedSize(kSide, kSide);
    // Moves are reported without a pressed button.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void KeyCaptureArea::mouseMoveEvent(QMouseEvent* event)
{
    // The floating-point position is rounded to whole pixels.
    const QPoint position = event->position().toPoint();
    emit moved(position.x(), position.y());
    QFrame::mouseMoveEvent(event);
}

KeyCapturePanel::KeyCapturePanel(Interaction& port, QWidget* parent) : QWidget(parent)
{
    using namespace keygentext;
    auto* caption = new QLabel(latin(kCaptureArea.caption), this);
    m_area = new KeyCaptureArea(this);
    setControlHelp(*m_area, port, {latin(kCaptureArea.caption), {}, latin(kCaptureArea.help)});
    setControlHelp(*caption, port, {{}, {}, latin(kCaptureArea.help)});

    m_progress = new QProgressBar(this);
    m_progress->setOrientation(Qt::Vertical);
    m_progress->setTextVisible(false);
    // A placeholder range until showCapture gives the real one.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    // As tall as the capture area it stands beside.
    m_progress->setFixedHeight(KeyCaptureArea::kSide);
    setControlHelp(*m_progress, port, {latin(kCaptureProgress.caption), {}, latin(kCaptureArea.help)});

    auto* counters = new QGridLayout;
    m_randomBytes = addCounter(*counters, this, port, kRandomBytes);
    m_cursorStamp = addCounter(*counters, this, port, kCursorStamp);
    m_timeStamp = addCounter(*counters, this, port, kTimeStamp);
    // The stretch column keeps captions and values pressed to the left.
    counters->setColumnStretch(2, 1);

    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(m_area);
    areaRow->addWidget(m_progress);
    areaRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addLayout(areaRow);
    layout->addLayout(counters);
}

void KeyCapturePanel::showCapture(const MouseEntropyCapture& capture)
{
    // The max keeps the range from becoming 0..0, which QProgressBar draws as a busy indicator.
    m_progress->setRange(0, std::max(capture.samplesNeeded(), 1));
    m_progress->setValue(capture.progress());
    showCounter(*m_randomBytes, keygentext::kRandomBytes, capture.randomBytesText());
    showCounter(*m_cursorStamp, keygentext::kCursorStamp, capture.cursorStampText());
    showCounter(*m_timeStamp, keygentext::kTimeStamp, capture.timeStampText());
}

} // namespace zorv
