#include "ui/QtInteraction.h"

#include <QCoreApplication>

#include "ui/DisplayText.h"
#include "ui/InformationWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ProgressWindow.h"

namespace zorv {

QtInteraction::QtInteraction()
    : m_messageBox(std::make_unique<MessageBoxWindow>()), m_informationWindow(std::make_unique<InformationWindow>()),
      m_progressWindow(std::make_unique<ProgressWindow>())
{
    QObject::connect(m_progressWindow.get(), &ProgressWindow::abortRequested, m_progressWindow.get(),
                     [this] { RequestAbort(); });
}

QtInteraction::~QtInteraction() = default;

int QtInteraction::presentMessageBox(const std::string& text, int buttons, MessageKind kind)
{
    return m_messageBox->ask(toDisplayText(text), buttons, kind);
}

void QtInteraction::presentInformation(const std::string& text)
{
    m_informationWindow->showText(toDisplayText(text));
}

void QtInteraction::presentProgress(ProgressEvent event)
{
    const ProgressState& state = Progress();
    ProgressWindow& window = *m_progressWindow;
    window.setMayClose(state.mayClose());
    switch (event) {
    case ProgressEvent::Started:
        window.setHeadline(toDisplayText(state.headline()));
        window.setDetail(QString());
        window.setBar(state.bar());
        window.start();
        break;
    case ProgressEvent::Headline:
        window.setHeadline(toDisplayText(state.headline()));
        break;
    case ProgressEvent::Detail:
        window.setDetail(toDisplayText(state.detail()));
        break;
    case ProgressEvent::Bar:
        window.setBar(state.bar());
        break;
    case ProgressEvent::Finished:
        window.finish();
        return;
    }
    window.repaint();
    QCoreApplication::processEvents();
}

} // namespace zorv
