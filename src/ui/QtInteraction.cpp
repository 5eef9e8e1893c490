/*
 * Implements the port's three present calls over windows that the constructor creates and that
 * live as long as the port. Progress goes through presentProgress: Started fills and shows the
 * window, Headline refreshes at once, and Detail and Bar refresh only when the interval since the
 * last refresh is over. Inside the interval they set m_changeHeldBack and arm the single-shot
 * m_heldBack instead. A held-back change is shown by showHeldBackProgress, called from that timer
 * or before a question or a text; Finished discards it.
 */
#include "ui/QtInteraction.h"

#include <array>

#include <QCoreApplication>
#include <QWidget>

#include "ui/DisplayText.h"
#include "ui/InformationWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ProgressWindow.h"

namespace zorv {

QtInteraction::QtInteraction()
    : m_messageBox(std::make_unique<MessageBoxWindow>()), m_informationWindow(std::make_unique<InformationWindow>()),
      m_progressWindow(std::make_unique<ProgressWindow>())
{
    // Every abortRequested of the window becomes the port's RequestAbort; the window is the
    // context, so the connection ends with it.
    QObject::connect(m_progressWindow.get(), &ProgressWindow::abortRequested, m_progressWindow.get(),
                     [this] { RequestAbort(); });
    m_heldBack.setSingleShot(true);
    m_heldBack.setInterval(kProgressInterval);
    QObject::connect(&m_heldBack, &QTimer::timeout, m_progressWindow.get(), [this] { showHeldBackProgress(); });
}

QtInteraction::~QtInteraction() = default;

void QtInteraction::setOwner(QWidget& owner)
{
    // One list serves both the reparenting and the destroyed handler, so both always cover the
    // same three windows.
    const std::array<QWidget*, 3> windows = {m_messageBox.get(), m_informationWindow.get(), m_progressWindow.get()};
    // Passing the window's own flags keeps them, since setParent without flags resets them.
    for (QWidget* window : windows)
        window->setParent(&owner, window->windowFlags());
    // The owner is still whole when it says it goes, before it deletes its children: the
    // windows leave it then and stay this port's.
    QObject::connect(&owner, &QObject::destroyed, m_progressWindow.get(), [windows, owner = &owner] {
        for (QWidget* window : windows) {
            // Only a window still parented to this owner is taken back; one moved to another
            // parent meanwhile stays there.
            if (window->parentWidget() == owner)
                window->setParent(nullptr, window->windowFlags());
        }
    });
}

void SetInteractionOwner(Interaction& port, QWidget& owner)
{
    // dynamic_cast gives null for any other kind of port, and then nothing happens.
    if (auto* desktop = dynamic_cast<QtInteraction*>(&port))
        desktop->setOwner(owner);
}

int QtInteraction::presentMessageBox(const std::string& text, int buttons, MessageKind kind)
{
    showHeldBackProgress(); // a question about a file comes with that file's name on show
    return m_messageBox->ask(toDisplayText(text), buttons, kind);
}

void QtInteraction::presentInformation(const std::string& text)
{
    showHeldBackProgress();
    m_informationWindow->showText(toDisplayText(text));
}

void QtInteraction::presentProgress(ProgressEvent event)
{
    ProgressWindow& window = *m_progressWindow;
    // Read again on every event, so the window's refusal to close follows the state step by step.
    window.setMayClose(Progress().mayClose());
    switch (event) {
    case ProgressEvent::Started:
        // The fields are filled before start() shows the window, so it never appears with the
        // previous operation's texts.
        showProgressState();
        window.start();
        refreshProgress();
        return;
    case ProgressEvent::Headline:
        refreshProgress(); // a new stage of the operation shows at once
        return;
    case ProgressEvent::Detail:
    case ProgressEvent::Bar:
        // An invalid clock (no refresh yet) refreshes at once. Example: a refresh at 0 ms and a
        // change at 20 ms: the change is held back and shown by the timer at 70 ms.
        if (m_sinceRefresh.isValid() && !m_sinceRefresh.hasExpired(kProgressInterval.count())) {
            // A running timer keeps its first deadline; restarting it for every change would
            // postpone the display as long as changes keep coming.
            if (!m_heldBack.isActive())
                m_heldBack.start();
            m_changeHeldBack = true;
            return;
        }
        refreshProgress();
        return;
    case ProgressEvent::Finished:
        // Stopping the timer and dropping the flag keeps a late timeout from filling a window that
        // is going away.
        m_heldBack.stop();
        m_changeHeldBack = false;
        window.finish();
        return;
    }
}

void QtInteraction::showProgressState()
{
    const ProgressState& state = Progress();
    m_progressWindow->setHeadline(toDisplayText(state.headline()));
    m_progressWindow->setDetail(toDisplayText(state.detail()));
    m_progressWindow->setBar(state.bar());
}

void QtInteraction::refreshProgress()
{
    m_heldBack.stop();
    m_changeHeldBack = false;
    showProgressState();
    // repaint() paints now, where update() would wait for the event loop that the busy operation
    // is not running.
    m_progressWindow->repaint();
    QCoreApplication::processEvents();
    // The interval is counted from the end of the refresh, after the pending events have run.
    m_sinceRefresh.start();
}

void QtInteraction::showHeldBackProgress()
{
    m_heldBack.stop();
    // Nothing held back: callers may call this before every question or text.
    if (!m_changeHeldBack)
        return;
    m_changeHeldBack = false;
    // Skipped when no operation is running any more.
    if (Progress().running())
        showProgressState();
}

} // namespace zorv
